#pragma once

// Puts the controls' program-wide links and lists back to their state at
// start: no main view for the colour listeners and the combo boxes' focus,
// no close-score link, no open dialog.
void ResetControlGlobals();
