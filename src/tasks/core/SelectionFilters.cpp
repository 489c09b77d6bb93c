#include "tasks/core/SelectionFilters.h"

TNoteFilter gNoteFilter;
TFindFilter gFindFilter;

namespace
{
    // The defaults of the note criteria.
    void SetCriteriaDefaults (TNoteCriteria& notes)
    {
        notes.pitchHigh = 127;
        notes.durationLow = 120;
        notes.durationHigh = 480;
        notes.velocityLow = 1;
        notes.velocityHigh = 127;
        notes.noteValue = 3;
    }
}

// Once per run: the lowest velocity 0 says the defaults were never set.
void InitSelectionFilters()
{
    if (gNoteFilter.notes.velocityLow != 0)
        return;
    SetCriteriaDefaults (gNoteFilter.notes);
    SetCriteriaDefaults (gFindFilter.notes);
}

// Zeroed records.
void ResetSelectionFilters()
{
    gNoteFilter = TNoteFilter {};
    gFindFilter = TFindFilter {};
}
