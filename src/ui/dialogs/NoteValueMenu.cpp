#include "ui/dialogs/NoteValueMenu.h"

#include "music/PitchTables.h"

// The seven values with their ids.
juce::PopupMenu MakeNoteValueMenu (int current)
{
    const char* const names[] = { "Half Note", "Quarter Note", "Eighth Note", "Sixteenth Note", "Thirty Second Note",
                                  "Sixty Fourth Note", "One Twenty Eighth Note" };
    juce::PopupMenu menu;
    for (int id = HALF_NOTE_INDEX; id <= HUNDRED_TWENTY_EIGHTH_NOTE_INDEX; ++id)
        menu.addItem (id, TRANS (names[id - HALF_NOTE_INDEX]), true, id == current);
    return menu;
}

// A chosen id is kept; 0 (dismissed) changes nothing.
bool TakeNoteValueChoice (int result, int& id)
{
    if (result <= 0)
        return false;
    id = result;
    return true;
}

// The menu run modally at the point.
bool ChooseNoteValue (juce::Point<int> anchor, int& id)
{
    juce::PopupMenu menu = MakeNoteValueMenu (id);
    const int result = menu.showMenu (juce::PopupMenu::Options().withTargetScreenArea ({ anchor.x, anchor.y, 10, 1 }));
    return TakeNoteValueChoice (result, id);
}
