#pragma once

// The selection's side of the undo snapshots: an edit task copies the
// score's selection when it begins, exchanges it on undo and redo, empties
// the copy when the walk deselected everything, and frees it; following a
// tie chain adds heads to the selection. Start-up installs these entries into the
// task links (gTaskLinks).

class CScore;
class CSelect;

// A copy of a selection's range, counts, anchor and press position (its
// repaint list is not copied).
CSelect* CopySelection (const CSelect& selection);

// Puts the selection's entries into gTaskLinks.
void InstallSelectionSnapshotLinks();
