#pragma once

#include <juce_core/juce_core.h>

// The search of the instrument library's tree, by the items' sequence
// numbers: the text of the last search and the number of the item it found
// (-1 when it found nothing). Both live for the whole run and survive
// rebuilds of the tree.
extern juce::String gSearchText;
extern int gSearchPos;

// Finds the next match of the search box's text after gSearchPos: all
// folders close, the match is selected and it (when a folder) or its parent
// and their parents open. Without a match gSearchPos becomes -1 and the tree
// stays. An empty text, or no library panel, does nothing.
void LibraryFindNext();

// The search back to its start-up state.
void ResetLibrarySearch();
