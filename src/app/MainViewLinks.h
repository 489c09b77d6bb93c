#pragma once

// The main view in the links of the layers below it: the colour listeners,
// the open-score operations, the current score's views, the edit tasks', the
// selection's and the hit tests' repaints, the bar slider's quiet follow of
// the current measure, the score accessors' page and panel entries, the
// page commands' and drags' scrolling of the view port, the close box, the
// time pane's load figure, the position bubble of the page-text drags and the
// routes of the panels and repaints. The main view installs them when it is
// made and removes them when it goes: its routes, and the transport bar's
// that it puts in as it builds the bar, are empty again.
void InstallMainViewLinks();
void RemoveMainViewLinks();
