/*
 * Two helpers for edits in the graphic editor's lanes: one opens an undo task on the current
 * track-bar, the other turns an arrow key into an onset nudge whose size follows the zoom.
 */
#include "ui/graphic/LaneEditing.h"

#include "commands/CommandState.h"
#include "commands/CurrentScore.h"
#include "commands/EditMenuDispatch.h"
#include "commands/ScoreAccessors.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "tasks/core/CSelect.h"

#include <algorithm>

// The current track and measure saved under the name.
CScoreTask* CreateLaneUndoTask (const juce::String& name)
{
    if (gScore == nullptr)
        return nullptr;
    const TScoreContext& context = GetCurrentContext();
    // A negative current measure is saved as measure 0. The same track and measure serve as both
    // ends, so the task covers one track-bar.
    const int measure = gScore->GetNumBars() > 0 ? std::max (0, context.m_measure) : 0;
    const int track = gScore->GetNumTracks() > 0 ? GetCurrentTrack() : 0;
    CScoreTask* task = CreateUndoTask (name, track, measure, track, measure);
    if (task != nullptr)
        task->m_bRepaintViews = true;
    return task;
}

// The first measure's actual length over its width.
int LaneClocksPerPixel (float zoom)
{
    if (gScore == nullptr || gScore->GetNumBars() <= 0)
        return 0;
    CBar* first = gScore->GetBar (0);
    const float width = first->GetLinearWidth (zoom);
    // The division truncates: 800 clocks over 80 pixels give 10, but 800 over 1000 give 0, which
    // the lower bound raises to 1.
    return std::max (1, static_cast<int> (static_cast<float> (first->GetLinearLength()) / width));
}

// Plain Left or Right with a selection: the shared held-key nudge.
bool NudgeSelection (const juce::KeyPress& key, float zoom)
{
    if (gScore == nullptr || CSelect::Of (*gScore).m_numSelected <= 0)
        return false;
    const auto mods = key.getModifiers();
    // False tells the caller that the key was not taken.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    const int code = key.getKeyCode();
    if (code != juce::KeyPress::leftKey && code != juce::KeyPress::rightKey)
        return false;
    NudgeSelectedItems (code == juce::KeyPress::leftKey ? NUDGE_ONSET_EARLIER : NUDGE_ONSET_LATER, LaneClocksPerPixel (zoom), true);
    return true;
}
