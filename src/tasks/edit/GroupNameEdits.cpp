/*
 * Changes the staff-group names of the main score, with an undo step filed before each change.
 * Both operations find the score through GroupNameScore and turn down a missing score before
 * filing anything. Editing lets the dialog work on a copy and leaves adding a new record to the
 * caller, while deleting changes the score's list itself.
 */
#include "tasks/edit/GroupNameEdits.h"

#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/TGroupName.h"
#include "tasks/edit/CGroupNameTask.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <algorithm>
#include <memory>

namespace
{
    // What the dialog's number fields take.
    constexpr int MAX_GROUP_OFFSET = 800;

    // The main score of the shown one.
    CScore* GroupNameScore()
    {
        // The main score of the shown one goes first; gMainScore serves only when no score is
        // shown. Both callers check the result for null.
        if (gScore != nullptr)
            return gScore->GetMainScore();
        return gMainScore;
    }

    // Every system's staves and name column computed again.
    void UpdateAllLines (CScore& score)
    {
        for (int l = 0; l < score.GetNumLines(); ++l)
            if (CLine* line = score.GetLine (l))
                line->UpdateLayout();
    }

    // A new undo step on the score's list, filed at once.
    void FileGroupNameTask (CScore& score, const juce::String& name)
    {
        auto task = std::make_unique<CGroupNameTask>();
        task->BeginTask (&score, name);
        score.AddUndoTask (task.release());
    }
}

// See the header.
bool EditGroupName (TGroupName& record, bool create, juce::Point<int> screen)
{
    CScore* score = GroupNameScore();
    if (score == nullptr || ! gTrackDialogLinks.runGroupNameDialog)
        return false;
    TGroupName edited = record;
    bool showAbbr = score->m_settings.showGroupAbbr;
    if (! gTrackDialogLinks.runGroupNameDialog (edited, create, showAbbr, screen))
        return false;

    // Filed while the record and both settings still hold their old values, since the record may
    // belong to the score's own list.
    FileGroupNameTask (*score, create ? "Create Group Name" : "Edit Group Name");
    // An entered 950 is stored as 800, and -950 as -800.
    for (std::int32_t* offset : { &edited.nameHOffset, &edited.nameVOffset, &edited.abbrHOffset, &edited.abbrVOffset })
        *offset = std::clamp (*offset, -MAX_GROUP_OFFSET, MAX_GROUP_OFFSET);
    record = edited;
    score->m_settings.showGroupNames = true;
    score->m_settings.showGroupAbbr = showAbbr;
    UpdateAllLines (*score);
    return true;
}

// See the header.
bool DeleteGroupName (int index)
{
    CScore* score = GroupNameScore();
    if (score == nullptr || index < 0 || index >= static_cast<int> (score->GetGroupNames().size()))
        return false;
    FileGroupNameTask (*score, "Remove Group Name");
    score->RemoveGroupName (index);
    if (score->GetGroupNames().empty())
    {
        // Removing the last name switches the column off, so every line's layout is computed again
        // before the lines are re-spaced.
        score->m_settings.showGroupNames = false;
        UpdateAllLines (*score);
    }
    score->RespaceLines();
    return true;
}
