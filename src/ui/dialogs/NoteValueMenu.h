#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The note values from the half note (id 2) to the hundred-twenty-eighth
// (8), the ids being the values' indexes, the current one ticked.
juce::PopupMenu MakeNoteValueMenu (int current);

// Shows the menu at the point (a 10 x 1 target): true with the chosen id
// stored; false, the id unchanged, when it was dismissed.
bool ChooseNoteValue (juce::Point<int> anchor, int& id);

// Stores a menu result (above 0) into the id; whether one was chosen.
bool TakeNoteValueChoice (int result, int& id);
