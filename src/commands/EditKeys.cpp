/*
 * Turns the editing keys into score commands or cursor moves, and keeps the drawn cursor and hover
 * feedback up to date from a timer step. Key handling first asks whether something is selected: a
 * selection goes to the command dispatchers, otherwise the cursor position in the score's context
 * decides what happens. Key handlers change that context, and the timer step compares it with the
 * position last drawn, stored in the same context, to find out whether to repaint. Both entry
 * points work on the current score and return false without one.
 */
#include "commands/EditKeys.h"

#include "commands/CommandRouter.h"
#include "commands/CommandState.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/EditMenuDispatch.h"
#include "commands/NotesMenuDispatch.h"
#include "commands/OpenScores.h"
#include "commands/TrackStateOps.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CNewPitchTask.h"

bool gStepInputOn = false;

namespace
{
    // Clear and the nudges go through DoEditCommand, the octave moves through DoNotesCommand and
    // the deletion through DoCommand, so an id has to stay paired with its dispatcher.
    constexpr int CLEAR_COMMAND = 0x2113;
    constexpr int NUDGE_UP = 0x2192;
    constexpr int NUDGE_DOWN = 0x2193;
    constexpr int OCTAVE_UP = 0x2501;
    constexpr int OCTAVE_DOWN = 0x2502;
    constexpr int DELETE_ITEMS = 0x3406;
    // The hit index that stands for "no index".
    constexpr int NO_HIT_INDEX = -0x7FFF;

    // The guard against the hover update running inside itself.
    bool gInHoverUpdate = false;

    // Erases the note or rest next to the cursor (after it for Delete,
    // before it for Backspace); without one the cursor's slot becomes 0.
    void EraseAdjacent (CScore& score, TScoreContext& position, bool deleteKey)
    {
        const TScoreContext copy = position;
        CTrkBar* trkBar = score.GetTrkBar (position.m_track, position.m_measure);
        int measure = position.m_measure;
        CBarItem* found = nullptr;

        // A missing track-bar leaves found null and so ends in the same branch as a search without
        // a result.
        if (trkBar != nullptr)
        {
            trkBar->LinkChain();
            // With the cursor at slot 5, Delete searches from slot 4 and Backspace from slot 5.
            // The search gets the address of the local measure, so the result may lie in another
            // measure than the cursor.
            found = CTrkBarSearch (*trkBar).FindAdjacentHead (TItemSV { position.m_staff, position.m_voice },
                                                              position.m_hPos - (deleteKey ? 1 : 0), &measure,
                                                              deleteKey);
        }

        if (found == nullptr)
        {
            // The cursor returns to its position on entry, then goes to slot 0 of that measure; no
            // command is sent, so nothing is deleted.
            position = copy;
            position.m_hPos = 0;
            return;
        }

        // DoCommand is given only the command id and 0, so the hit globals and the cursor must
        // point at the found item before the call.
        gHitItem = found;
        gHitIndex = NO_HIT_INDEX;
        gHitPart = 0;
        position.m_measure = measure;
        position.m_clock = found->GetClock();
        position.m_hPos = found->GetSlot();
        DoCommand (gOpenScores, DELETE_ITEMS, 0);
    }

    // Backspace and Delete.
    bool HandleEraseKey (CScore& score, bool deleteKey)
    {
        if (gPlaying)
            return true;

        CSelect& selection = CSelect::Of (score);
        TScoreContext& position = score.GetContext();

        // A selection or marked track-bars win over the cursor; the step-input case applies only
        // on staff 0 with split staves.
        if (selection.CountMarkedTrkBars() != 0 || selection.m_numSelected != 0)
            DoEditCommand (gOpenScores, CLEAR_COMMAND, -1);
        else if (gStepInputOn && gPrefs.m_splitStaves && position.m_staff == 0)
            ClearToAdjacentNote (position, deleteKey);
        else
            EraseAdjacent (score, position, deleteKey);

        // Read after the erase, because EraseAdjacent may have moved the cursor to another
        // measure, and the views must scroll there.
        TScoreContext& now = score.GetContext();
        score.SetCurPosition (now.m_track, now.m_staff, now.m_measure, -1);
        ScrollViewsTo (now.m_track, now.m_measure, now.m_staff, -1);
        return true;
    }

    // Up and Down.
    bool HandleArrowKey (CScore& score, bool up, const juce::ModifierKeys& mods)
    {
        CSelect& selection = CSelect::Of (score);

        // Tested before Shift alone, which would otherwise take Shift+Alt as a nudge. Without a
        // selection the modifiers make no difference.
        if ((mods.isShiftDown() && mods.isAltDown()) || selection.m_numSelected == 0)
        {
            score.DeselectItems();
            StepCursorStaff (up);
            score.GetContext().m_hPos -= 1;
            return true;
        }

        // Shift is tested before Ctrl, so both together nudge.
        if (mods.isShiftDown())
            DoEditCommand (gOpenScores, up ? NUDGE_UP : NUDGE_DOWN, -1);
        else if (mods.isCtrlDown())
            DoNotesCommand (gOpenScores, up ? OCTAVE_UP : OCTAVE_DOWN, -1);
        else
            return false;

        // Reached only after a nudge or octave command; cursor moves and unused keys leave the
        // flag as it was.
        gNudgeRepeat = true;
        return true;
    }
}

// The four keys; everything else is not ours.
bool HandleEditKey (const juce::KeyPress& key)
{
    if (gScore == nullptr)
        return false;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
        return HandleEraseKey (*gScore, code == juce::KeyPress::deleteKey);
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
        return HandleArrowKey (*gScore, code == juce::KeyPress::upKey, key.getModifiers());
    return false;
}

// Cursor, Redo Pitches, hover; true when the cursor moved.
bool EditTimerTick()
{
    if (gScore == nullptr || gWritingScore)
        return false;

    CScore& score = *gScore;
    TScoreContext& position = score.GetContext();

    // Moving from slot 3 to 4 in one measure gives true on this tick and false on the next, once
    // the new slot is recorded.
    const bool moved = position.m_measure != position.m_cursorBar || position.m_track != position.m_cursorTrack
                       || position.m_staff != position.m_cursorStaff || position.m_hPos != position.m_cursorSlot;
    if (moved)
    {
        // Repainting is requested before and after the record changes, so that both the old and
        // the new place are redrawn.
        RepaintCursorArea();
        position.m_cursorBar = position.m_measure;
        position.m_cursorTrack = position.m_track;
        position.m_cursorStaff = position.m_staff;
        position.m_cursorSlot = position.m_hPos;
        RepaintCursorArea();
    }

    if (gPlaying)
        return moved;

    // Redone pitches end the tick here, without a hover update.
    if (gRedoPitches && RedoPitchesFromQueue (score))
        return true;

    if (! gInHoverUpdate && gDocumentLinks.updateHover)
    {
        // Should the hover update lead back into this function, the nested tick skips the hover
        // step instead of recursing.
        gInHoverUpdate = true;
        gDocumentLinks.updateHover();
        gInHoverUpdate = false;
    }
    return moved;
}

// Step input off.
void ResetEditKeys()
{
    gStepInputOn = false;
    // A guard left set would keep every later tick from updating the hover feedback.
    gInHoverUpdate = false;
}
