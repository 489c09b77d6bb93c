#pragma once

// The staff-group names of the main score, as the page's group-name menu
// and a double-click on a group name edit them. Each change is one undo
// step filed before the list changes.

#include <juce_graphics/juce_graphics.h>

struct TGroupName;

// The group-name dialog on a record, opened at a screen point ("Create
// Group Name" when create is set, else "Edit Group Name"). On "Done" the
// undo step is filed, the record takes the edited values (offsets within
// -800 to 800), the group-name column is switched on and the abbreviation
// option set; the caller then appends the record or keeps it in place.
// Cancel (or no dialog) changes nothing and answers false.
bool EditGroupName (TGroupName& record, bool create, juce::Point<int> screen);

// Files "Remove Group Name" and removes the record at the index of the main
// score's list; the column is switched off with the last name. False for
// an index outside the list.
bool DeleteGroupName (int index);
