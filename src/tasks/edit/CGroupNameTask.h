#pragma once

// The undo step of a staff-group name edit ("Create Group Name", "Edit
// Group Name", "Remove Group Name"): the score's group-name list and its
// tracks, and the score's "showGroupNames" and "showGroupAbbr" options,
// which the edit may switch, come back together.

#include "model/score/CScoreTask.h"

class CGroupNameTask : public CScoreTask
{
public:
    // Names the task, keeps the options and saves the list and the tracks.
    bool BeginTask (CScore* score, const juce::String& name) override;
    // The snapshots and the two options.
    void SwapUndoState() override;

private:
    bool m_showNames = false;
    bool m_showAbbr = false;
};
