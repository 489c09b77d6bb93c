/*
 * Turns Edit menu ids, nudge keys and navigation ids into actions on the current score. An edit id
 * is tried first as a command that needs no task, then as a nudge, and last as a row of the task
 * table, which names the task class to run. Nudging shares a repeat flag and a time stamp with the
 * score's current task, so a held key continues that task instead of starting another. Navigation
 * bypasses the task table and moves the score's position directly, scrolling through links that
 * may not be installed.
 */
#include "commands/EditMenuDispatch.h"

#include "commands/CommandLinks.h"
#include "commands/CommandRouter.h"
#include "commands/CommandState.h"
#include "commands/CommandTaskRows.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentSeams.h"
#include "commands/ScoreAccessors.h"
#include "commands/TaskMakers.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TChainView.h"
#include "notation/CRawHead.h"
#include "notation/TToolState.h"
#include "tasks/core/CCruise.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CNudgeTask.h"

namespace
{
    constexpr unsigned EDIT_MENU_ALL = ROW_REPAINT_ALL;

    // The four paste variants run the same class and differ in the fixed value, 0 for Paste up to
    // 3 for Paste Special. The visibility pair and the playback pair share both class and fixed
    // value, so within a pair only id and title differ. Copy, 0x2111, has no row because
    // DoWithoutTask handles it.
    const TTaskRow kEditRows[] = {
        { 0x2110, 0x2110, "CDeleteTask", "Cut Items" },
        { 0x2112, 0x2112, "CPasteTask", "Paste", ROW_RECEIVED, RowFixed (0) },
        { 0x2113, 0x2113, "CDeleteTask", "Clear Items" },
        { 0x2114, 0x2114, "CPasteTask", "Paste", ROW_RECEIVED, RowFixed (0) },
        { 0x2120, 0x2120, "CPasteTask", "Merge", ROW_RECEIVED, RowFixed (1) },
        { 0x2121, 0x2121, "CPasteTask", "Paste as cue", ROW_RECEIVED, RowFixed (2) },
        { 0x2122, 0x2122, "CPasteTask", "Paste Special", ROW_RECEIVED, RowFixed (3) },
        { 0x2160, 0x2160, "CVisibleTask", "Make Visible", ROW_RECEIVED, RowFixed (0), TRowNeed::none, EDIT_MENU_ALL },
        { 0x2161, 0x2161, "CVisibleTask", "Make Invisible", ROW_RECEIVED, RowFixed (0), TRowNeed::none, EDIT_MENU_ALL },
        { 0x2162, 0x2162, "CColorTask", "Set Color", ROW_RECEIVED, RowFixed (0) },
        { 0x2163, 0x2163, "CScaleItemTask", "Scale Items" },
        { 0x2170, 0x2170, "CMuteTask", "Disable Playback", ROW_RECEIVED, RowFixed (0) },
        { 0x2171, 0x2171, "CMuteTask", "Enable Playback", ROW_RECEIVED, RowFixed (0) },
        { 0x2172, 0x2172, "COffsetTimeTask", "Edit Playback Time", ROW_RECEIVED, RowFixed (0) },
        { 0x2173, 0x2173, "CModifyCtrlTask", "Modify Controller", ROW_RECEIVED, RowFixed (0) },
        { 0x2175, 0x2175, "CModifyHairpinsTask", "Match Hairpin Values", ROW_RECEIVED, RowFixed (0) },
    };

    constexpr int EDIT_MENU_UNDO = 0x2100;
    constexpr int EDIT_MENU_REDO = 0x2101;
    constexpr int EDIT_MENU_CUT = 0x2110;
    constexpr int EDIT_MENU_COPY = 0x2111;
    constexpr int EDIT_MENU_QUICK_COPY = 0x2114;
    constexpr int EDIT_MENU_SELECT_ALL = 0x2130;
    constexpr int EDIT_MENU_SELECT_TRACK = 0x2131;
    constexpr int EDIT_MENU_SELECT_NONE = 0x2132;
    // Ids in this range and the two find ids are handed on unchanged, so the numbers must agree
    // with those the installed handlers test.
    constexpr int EDIT_MENU_SELECT_BY_KIND_FIRST = 0x2133;
    constexpr int EDIT_MENU_SELECT_BY_KIND_LAST = 0x2143;
    constexpr int EDIT_MENU_FIND_ITEM = 0x2150;
    constexpr int EDIT_MENU_FIND_NEXT = 0x2151;
    constexpr int EDIT_MENU_REPEAT_LAST = 0x2152;
    constexpr int EDIT_MENU_OPEN_INSPECTOR = 0x2164;
    constexpr int EDIT_MENU_EDIT_MIDI_DATA = 0x2174;
    constexpr int EDIT_MENU_NUDGE_LEFT = 0x2190;
    constexpr int EDIT_MENU_NUDGE_RIGHT = 0x2191;
    constexpr int EDIT_MENU_NUDGE_UP = 0x2192;
    constexpr int EDIT_MENU_NUDGE_DOWN = 0x2193;
    // Held nudge keys step at most this often.
    constexpr juce::uint32 EDIT_MENU_NUDGE_INTERVAL_MS = 100;
    // Every staff of a track, for SelectBars.
    constexpr int EDIT_MENU_ALL_STAVES = 8;
    // The page view's hit part of an item's marks.
    constexpr int EDIT_MENU_MARKS_HIT_PART = 3;

    // The copy, when the clipboard is there.
    void CopySelection()
    {
        if (gCommandLinks.copySelectionToClipboard)
            gCommandLinks.copySelectionToClipboard();
    }

    // The main score of the shown one.
    CScore* EditMainScore()
    {
        // Undo and redo go to the main score even while a part is shown; the shown score serves
        // only when no main score is set.
        if (gMainScore != nullptr)
            return gMainScore;
        return gScore;
    }

    // The first selected item's editor, as a double-click opens it: a note
    // or rest only when it carries marks (then its marks' editor).
    void OpenInspector()
    {
        if (gScore == nullptr)
            return;

        CTrkBar* trkBar = nullptr;
        CBarItem* item = CSelect::Of (*gScore).FindFirstSelectedItem (&trkBar);

        if (item == nullptr || trkBar == nullptr)
            return;

        if (item->IsNoteOrRest())
        {
            // The cast has no run-time check and relies on the IsNoteOrRest test around it.
            if (reinterpret_cast<const CRawHead*> (item)->GetNumMarks() == 0)
                return;

            if (gCommandLinks.setHitPart)
                gCommandLinks.setHitPart (EDIT_MENU_MARKS_HIT_PART);

            gToolState.m_code = 0;
        }

        trkBar->LinkChain();
        // EditAction takes no arguments, so the item is made the context's current one before the
        // call.
        gScore->GetContext().m_pItem = item;
        item->EditAction();
    }

    // A held key extends the running nudge task; a first press begins one.
    // On a part, whose notes are the main score's, the keys only step.
    void Nudge (int id, int parameter)
    {
        if (gScore == nullptr)
            return;

        CScore& score = *gScore;

        // With nothing selected there is nothing to move, so the key steps from note to note
        // instead.
        if (CSelect::Of (score).m_numSelected == 0 || gRedoPitches || score.IsPartScore())
        {
            // The first flag means forward, the second vertical: left gives false, false; right
            // true, false; up false, true; down true, true. DoNavigationCommand uses the same
            // pairs.
            score.HitRawHead (id == EDIT_MENU_NUDGE_RIGHT || id == EDIT_MENU_NUDGE_DOWN, id == EDIT_MENU_NUDGE_UP || id == EDIT_MENU_NUDGE_DOWN,
                              gRedoPitches ? 1 : 0);
            return;
        }

        NudgeSelectedItems (id, parameter, false);
    }

    // The last command again with its own parameter.
    void RepeatLastCommand (TOpenScoreList& list)
    {
        if (gLastCommand == -1)
            return;

        // The flag is true only while DoCommand runs; the setter puts the old value back on every
        // way out, exceptions included.
        const juce::ScopedValueSetter<bool> repeating (gRepeatingCommand, true);
        DoCommand (list, gLastCommand, gLastParam);
    }

    // The commands that build no task of their own; false for the others.
    bool DoWithoutTask (TOpenScoreList& list, int id)
    {
        // A handled id returns true even when no score or link was there to act on, so the caller
        // stops and does not go on to look for a task row.
        switch (id)
        {
            case EDIT_MENU_UNDO:
                if (CScore* main = EditMainScore())
                    main->Undo();
                return true;
            case EDIT_MENU_REDO:
                if (CScore* main = EditMainScore())
                    main->Redo();
                return true;
            case EDIT_MENU_COPY: CopySelection(); return true;
            case EDIT_MENU_SELECT_ALL:
                // Track numbers start at 0 and the last one is included, hence the count less one.
                if (gScore != nullptr)
                    CSelect::Of (*gScore).SelectBars (0, 0, gScore->GetNumTracks() - 1, EDIT_MENU_ALL_STAVES, false);
                return true;
            case EDIT_MENU_SELECT_TRACK:
                if (gScore != nullptr)
                    CSelect::Of (*gScore).SelectBars (GetCurrentTrack(), 0, GetCurrentTrack(), EDIT_MENU_ALL_STAVES, false);
                return true;
            case EDIT_MENU_SELECT_NONE:
                if (gScore != nullptr)
                    CSelect::Of (*gScore).DeselectItems();
                return true;
            case EDIT_MENU_FIND_ITEM:
            case EDIT_MENU_FIND_NEXT:
                if (gScore != nullptr && gCommandLinks.findItem)
                    gCommandLinks.findItem (CSelect::Of (*gScore), id);
                return true;
            case EDIT_MENU_REPEAT_LAST: RepeatLastCommand (list); return true;
            case EDIT_MENU_OPEN_INSPECTOR: OpenInspector(); return true;
            case EDIT_MENU_EDIT_MIDI_DATA:
                gEditMidiData = ! gEditMidiData;
                if (gCurrentScoreViews.repaintScoreView != nullptr)
                    gCurrentScoreViews.repaintScoreView();
                return true;
            default: break;
        }

        if (id >= EDIT_MENU_SELECT_BY_KIND_FIRST && id <= EDIT_MENU_SELECT_BY_KIND_LAST)
        {
            if (gScore != nullptr && gCommandLinks.selectByKind)
                gCommandLinks.selectByKind (CSelect::Of (*gScore), id);
            return true;
        }

        return false;
    }

    // The larger of a measure's nominal and actual lengths.
    int MeasureLength (CBar& bar)
    {
        return bar.GetLength();
    }

    // One clock back or forward over the barlines.
    void StepClock (bool forward)
    {
        // StepClock, ShowPage and PageCount use gScore without a test; DoNavigationCommand has
        // ruled out null before calling them.
        CScore& score = *gScore;
        const int measure = score.GetContext().m_measure;
        CBar* bar = score.GetBar (measure);

        if (bar == nullptr)
            return;

        const int clock = GetCurrentClock() + (forward ? 1 : -1);

        // Stepping back from clock 0 lands on the last clock of the measure before: if that
        // measure is 96 long, on 95. In the first measure the position stays as it is.
        if (clock < 0)
        {
            if (CBar* previous = score.GetBar (measure - 1); previous != nullptr && measure > 0)
                score.SetCurClock (measure - 1, MeasureLength (*previous) - 1);
            return;
        }

        // Valid clocks run from 0 to length less one. In a measure of 96, a step forward from 95
        // gives 96 and so leaves the measure; in the last measure nothing moves.
        if (clock < MeasureLength (*bar))
        {
            score.SetCurClock (measure, clock);
            return;
        }

        if (measure < score.GetNumBars() - 1)
            score.SetCurClock (measure + 1, bar->GetPickupGap());
    }

    // The first measure of a page, made current at its top-left corner.
    void ShowPage (int page)
    {
        CScore& score = *gScore;
        // A negative result from GetLineOfPage falls back to measure 0.
        score.SetCurPosition (0, 0, std::max (0, score.GetLineOfPage (page)), -1);
        score.SetHPos (0);

        if (gCommandLinks.scrollViewPort && gCommandLinks.pagePaneOrigin)
            gCommandLinks.scrollViewPort (gCommandLinks.pagePaneOrigin (page));
    }

    // The page count the navigation moves over (1 in the linear view).
    int PageCount()
    {
        return gScore->IsLinearView() ? 1 : gScore->GetNumPages();
    }
}

// The commands without a task, the nudge keys, then the task rows.
void DoEditCommand (TOpenScoreList& list, int id, int parameter)
{
    if (DoWithoutTask (list, id))
        return;

    if (id >= EDIT_MENU_NUDGE_LEFT && id <= EDIT_MENU_NUDGE_DOWN)
    {
        Nudge (id, parameter);
        return;
    }

    const TTaskRow* row = FindTaskRow (kEditRows, id);

    // The need is tested before the copy below, so a refused command leaves the clipboard as it
    // was.
    if (row == nullptr || ! MeetsRowNeed (row->need))
        return;

    // Cut runs the same delete task as Clear, so the items must be copied before they go. Id
    // 0x2114 copies first too, and its paste task then has the fresh copy to work from.
    if (id == EDIT_MENU_CUT || id == EDIT_MENU_QUICK_COPY)
        CopySelection();

    RunTaskRow (*row, id, parameter);
}

// A held key walks the running nudge again (its command and amount kept);
// a first press begins one.
void NudgeSelectedItems (int command, int amount, bool repaintViews)
{
    if (gScore == nullptr)
        return;

    // The cast yields null both when no task is current and when the current one is of another
    // kind; either way a new nudge begins below.
    auto* running = dynamic_cast<CCruise*> (gScore->GetCurrentTask());

    if (gNudgeRepeat && running != nullptr && running->m_bContinuable)
    {
        const juce::uint32 now = gMillisecondCounter();

        // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms. A gap of exactly 100 is still dropped, 101 passes. A dropped key leaves the time
        // stamp alone, so fast repeats cannot put off the next step.
        if (now - gLastNudgeTime <= EDIT_MENU_NUDGE_INTERVAL_MS)
            return;

        gLastNudgeTime = now;
        // The Edit menu's nudges note the key that extended them; the
        // onset nudges keep their amount in clocks.
        if (command != CNudgeTask::CMD_ONSET_EARLIER && command != CNudgeTask::CMD_ONSET_LATER)
            running->m_param = command;
        // The same task walks again without a new BeginCommandTask. The amount and repaintViews of
        // this call are not read here; what the first press set stays in force.
        running->CruiseTracks();
        running->FinishTask();
        return;
    }

    CCruise* task = BeginCommandTask ("CNudgeTask", "Nudge", command, amount);

    if (task == nullptr)
        return;

    // Set only once a task exists. From here on, calls take the branch above for as long as the
    // flag stays true and this task stays current.
    gNudgeRepeat = true;
    gLastNudgeTime = gMillisecondCounter();
    // This mark lets the next call recognise the task as one it may extend.
    task->m_bContinuable = true;
    // A repaint the task already asks for is kept, even when the caller wants none.
    task->m_bRepaintViews = task->m_bRepaintViews || repaintViews;
    // The selection must outlive the task: with m_numSelected at 0, the next press in Nudge would
    // step between notes instead of moving the items.
    task->SetAutoDeselect (false);
    RunCommandTask (task, command, amount);
}

// A row's class looked up among the makers.
bool HasEditTask (int id)
{
    const TTaskRow* row = FindTaskRow (kEditRows, id);
    // An id without a row counts as available: Copy, 0x2111, gives true although no task class
    // stands behind it.
    return row == nullptr || FindTaskMaker (row->className) != nullptr;
}

// By the id; nothing without a score.
void DoNavigationCommand (int id)
{
    // This range test also guards the switch's default, which is left with just 0x370A, back, and
    // 0x370B, forward. A new id needs both a wider range and its own case.
    if (gScore == nullptr || id < 0x3700 || id > 0x370B)
        return;

    CScore& score = *gScore;
    const int measure = score.GetContext().m_measure;

    switch (id)
    {
        case 0x3700:
        case 0x3701: score.HitRawHead (id == 0x3701, false, 1); break;
        case 0x3702:
        case 0x3703: score.HitRawHead (id == 0x3703, true, 1); break;
        case 0x3704:
            if (measure > 0)
                score.SelectFirstNoteOfMeasure (GetCurrentTrack(), measure - 1);
            break;
        case 0x3705:
            if (measure < score.GetNumBars() - 1)
                score.SelectFirstNoteOfMeasure (GetCurrentTrack(), measure + 1);
            break;
        case 0x3706:
            score.SetCurPosition (0, 0, 0, -1);
            score.SetHPos (0);
            if (gCommandLinks.scrollViewPort)
                gCommandLinks.scrollViewPort ({ 0, 0 });
            ScrollViewsTo (0, 0, 0, -1);
            break;
        case 0x3707:
            score.SetCurPosition (score.GetNumTracks() - 1, 0, score.GetNumBars() - 1, -1);
            score.SetHPos (0);
            if (gCommandLinks.scrollViewPort && gCommandLinks.viewPortEnd)
                gCommandLinks.scrollViewPort (gCommandLinks.viewPortEnd());
            break;
        // Pages count from 0 and stop at either end: with five pages, next on page 4 stays on 4.
        // In the linear view the last page is 0, so next shows page 0.
        case 0x3708: ShowPage (std::min (GetCurrentPage() + 1, PageCount() - 1)); break;
        case 0x3709: ShowPage (std::max (GetCurrentPage() - 1, 0)); break;
        default: StepClock (id == 0x370B); break;
    }
}

// The dialog through its entry.
void ExportAudio()
{
    if (gCommandLinks.runExportAudio)
        gCommandLinks.runExportAudio ("Export Audio");
}
