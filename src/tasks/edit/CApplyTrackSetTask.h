#pragma once

// "All Tracks" (8992) and the track sets of the Tracks menu (8993-9001):
// applied without a dialog, named "Track Set".

#include "tasks/edit/CTrackSetTask.h"

class CApplyTrackSetTask : public CTrackSetTask
{
public:
    // Saves the score; false for a set the score does not have.
    bool PrepareTask() override;
};
