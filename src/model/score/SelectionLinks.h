#pragma once

// What the score asks of its selection and of the current-score commands,
// which are built above the model: the selection module and the commands
// install the entries at start-up; until they do, the steps that need them
// are skipped (nothing counts as selected).

class CScore;
struct CBarItem;
struct CTrkBar;

struct TSelectionLinks
{
    // Gives the score its selection record (CScore::m_pSelect), bound and reset.
    void (*makeSelection) (CScore& score) = nullptr;
    // The number of selected items of the score, as last counted.
    int (*countSelected) (CScore& score) = nullptr;
    // The first selected note of the score's selection and its track-bar; null when none.
    CBarItem* (*firstSelectedNote) (CScore& score, CTrkBar** trkBar) = nullptr;
    // Deselects everything of the current score and repaints the views.
    void (*deselectAll)() = nullptr;
    // Adds a head part (WHOLE_ITEM_PART: the item) of an item of a track-bar
    // to the score's selection and repaints the selection's rectangles.
    void (*selectItem) (CScore& score, CBarItem& item, int part, CTrkBar& trkBar) = nullptr;
};

extern TSelectionLinks gSelectionLinks;

// Removes every entry.
void ResetSelectionLinks();
