#pragma once

// The Notes menu (0x2500 block) and the note-editing ids of the tool boxes,
// the item context menu, the step-input keys and the eraser: each row's
// requirement on the selection of gScore (a selected item, or a selected
// note, rest or tablature note; a failed one is silent), its task on the
// common path with the "keep" (selection survives) and "all" (whole view
// repainted) flags, and the rows treated apart: Unbeam recorded as 0x2541,
// the "Notate As" names, the tuplet and note-value keys regrouping selected
// beams, Convert to Rest, the Redo Pitches switch (gRedoPitches), Composer
// Tools and Extend Slur.

struct TOpenScoreList;

void DoNotesCommand (TOpenScoreList& list, int id, int parameter);

// Whether the task a Notes command builds exists: false for a task row
// whose class has no maker yet, true for every other id. The menu keeps
// such a command disabled until its class is built.
bool HasNotesTask (int id);

struct CBarItem;

// A double-click on the marks of a note or rest (the page view's last hit
// on its marks): "Edit Mark" begun on the item with command id 0 and run,
// the item's voice the current voice meanwhile.
void EditNoteMarks (CBarItem& item);
