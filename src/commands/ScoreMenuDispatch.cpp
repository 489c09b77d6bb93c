/*
 * Turns menu command ids into work on the current score. Each of the three Do functions first
 * picks out the ids it answers by a direct call, then looks the id up in its own row table and
 * runs the row it finds; an id in neither place does nothing. The tables are constant, so what the
 * commands share is gScore and the entries of gCommandLinks, both read afresh at each command.
 * Commands that change the list of tracks refuse a part, while the lock step gets its refusal from
 * CreateNamedUndoTask.
 */
#include "commands/ScoreMenuDispatch.h"

#include "commands/CommandLinks.h"
#include "commands/CommandTaskRows.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "commands/TrackStateOps.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "tasks/core/CSelect.h"

namespace
{
    // Columns are filled by position, so a row that gives this value must also spell out the
    // columns before it; a row that stops earlier takes the defaults of TTaskRow.
    constexpr unsigned SCORE_MENU_ALL = ROW_REPAINT_ALL;

    // Commands may share a class: 0x2210 and 0x2211 both name CWrapLineTask with the fixed value
    // 0, so only the name and the id handed to RunTaskRow tell them apart. The style-file ids
    // 0x2230 and 0x2231 have no row because DoScoreCommand takes them first.
    const TTaskRow kScoreRows[] = {
        { 0x2200, 0x2200, "CInsertPageTask", "Insert Page", ROW_RECEIVED, RowFixed (1) },
        { 0x2201, 0x2201, "CDeletePageTask", "Delete Page", ROW_RECEIVED, RowFixed (1) },
        { 0x2202, 0x2202, "CInsertPageTask", "Insert Blank Page", ROW_RECEIVED, RowFixed (1) },
        { 0x2210, 0x2210, "CWrapLineTask", "Increase Systems", ROW_RECEIVED, RowFixed (0) },
        { 0x2211, 0x2211, "CWrapLineTask", "Decrease Systems", ROW_RECEIVED, RowFixed (0) },
        { 0x2212, 0x2212, "COptimizeTask", "Hide/Show Staves", ROW_RECEIVED, RowFixed (0) },
        { 0x2220, 0x2220, "CRespaceStavesTask", "Respace Staves" },
        { 0x2221, 0x2221, "CRecalcLayoutTask", "Recalc Layout" },
    };

    // The first two columns bound a run of ids, both ends included: 0x2325 lies in 0x2320-0x2329
    // and finds the last row. The id itself goes on to RunTaskRow, so the ten commands of that row
    // stay distinct.
    const TTaskRow kTracksRows[] = {
        { 0x2302, 0x2302, "CRemapSoundsTask", "Remap Track Playback", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2303, 0x2303, "CExplodeTask", "Explode Track", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2304, 0x2304, "CTrackSetTask", "Track Set", ROW_RECEIVED, RowFixed (0) },
        { 0x2305, 0x2305, "CInstrumentChangeTask", "Instrument Change", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2320, 0x2329, "CApplyTrackSetTask", "Track Set", ROW_RECEIVED, RowFixed (0) },
    };

    // Ids from other ranges are served here too. The rows of 0x3300, 0x330B and 0x330F repeat
    // those of 0x2424, 0x2423 and 0x2431, so a change to one row of such a pair belongs in the
    // other as well. The breaks end at 0x2415 because 0x2416 and 0x2417 are the lock commands.
    const TTaskRow kMeasuresRows[] = {
        { 0x2400, 0x2402, "CInsertMeasureTask", "Insert Measure(s)", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2403, 0x2403, "CInsertMeasureTask", "Delete Measure(s)", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2405, 0x2406, "CWrapBarTask", "Wrap Measure", ROW_RECEIVED, RowFixed (0), TRowNeed::none, SCORE_MENU_ALL },
        { 0x2411, 0x2415, "CBreaksTask", "Enter Break", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2420, 0x2420, "CKeySigTask", "Set Key Signature", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2421, 0x2421, "CMeterTask", "Set Time Signature", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2422, 0x2422, "CTempoTask", "Set Tempo", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2423, 0x2423, "CEditNavigationTask", "Edit Navigation Marker" },
        { 0x330B, 0x330B, "CEditNavigationTask", "Edit Navigation Marker" },
        { 0x2424, 0x2424, "CBarNumberTask", "Set Measure Number", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x3300, 0x3300, "CBarNumberTask", "Set Measure Number", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2425, 0x2425, "CToggleOssiaTask", "Change Ossia Above", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2426, 0x2426, "CToggleOssiaTask", "Change Ossia Below", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2430, 0x2430, "CRebarTask", "Rebar" },
        { 0x2431, 0x2431, "CMultiBarTask", "Create Multi-Measure Rest", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x330F, 0x330F, "CMultiBarTask", "Create Multi-Measure Rest", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2432, 0x2432, "CFillRestTask", "Fill in Rests", ROW_RECEIVED, RowFixed (0) },
        { 0x2433, 0x2433, "CJustifyTask", "Justify", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
        { 0x2434, 0x2434, "CHideRedundantRestTask", "Hide Redundant Rests", ROW_RECEIVED, RowFixed (0) },
        { 0x3408, 0x3408, "CHollywoodTask", "Edit Hollywood Lines", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::none, SCORE_MENU_ALL },
    };

    // A row added for one of these ids would not run, because the Do functions test for them
    // before the lookup, yet HasScoreMenuTask would find it and answer for it.
    constexpr int SCORE_MENU_LOAD_SCORE_STYLE = 0x2230;
    constexpr int SCORE_MENU_SAVE_SCORE_STYLE = 0x2231;
    constexpr int SCORE_MENU_INSERT_TRACK = 0x2300;
    constexpr int SCORE_MENU_DELETE_TRACK = 0x2301;
    constexpr int SCORE_MENU_SOLO_TRACK = 0x2306;
    constexpr int SCORE_MENU_MUTE_TRACK = 0x2307;
    constexpr int SCORE_MENU_CLEAR_SOLO_AND_MUTES = 0x2308;
    constexpr int SCORE_MENU_LOCK_MEASURES = 0x2416;
    constexpr int SCORE_MENU_UNLOCK_MEASURES = 0x2417;

    // Whether track i is marked in the selection or is the current track.
    bool IsTrackChosen (CScore& score, int track)
    {
        // The current track counts even when it is not marked, so solo and mute have something to
        // act on without a selection.
        return CSelect::Of (score).IsTrackMarked (track, true) || score.GetContext().m_track == track;
    }

    // Solo (or mute) of every chosen track inverted one by one, each from
    // its own state, through the track operations.
    void ToggleChosenTracks (bool solo)
    {
        if (gScore == nullptr)
            return;

        CScore& shown = *gScore;
        // A part reaches its main score through m_pParent; a main score has null there and stands
        // for itself.
        CScore& main = shown.m_pParent != nullptr ? *shown.m_pParent : shown;
        const std::uint8_t bit = solo ? CTrack::SOLO : CTrack::MUTE;

        // The count comes from the main score but the tracks and their marks from the shown one,
        // hence the null test before the flags are read.
        for (int i = 0; i < main.GetNumTracks(); ++i)
        {
            CTrack* track = shown.GetTrack (i);

            if (track == nullptr || ! IsTrackChosen (shown, i))
                continue;

            // The new state is the opposite of this track's own bit. With tracks 1 and 2 chosen
            // and only track 1 soloed, track 1 goes off and track 2 goes on; they are not brought
            // to one common state.
            const bool on = (track->m_flags & bit) == 0;

            if (solo)
                SetTrackSolo (i, -1, on, false, main);
            else
                SetTrackMute (i, -1, on, false, shown);
        }
    }

    // Every track's solo, then mute, off.
    void ClearSoloAndMutes()
    {
        if (gScore == nullptr)
            return;

        CScore& score = *gScore;

        // Neither the selection nor the present flags are looked at: each track is sent an
        // explicit off for both switches.
        for (int i = 0; i < score.GetNumTracks(); ++i)
        {
            SetTrackSolo (i, -1, false, false, score);
            SetTrackMute (i, -1, false, false, score);
        }
    }

    // The lock bit of the current measure and of the marked measures, as
    // one filed step named "Lock Measure(s)" for both commands.
    void LockMeasures (bool lock)
    {
        CScoreTask* task = CreateNamedUndoTask ("Lock Measure(s)");

        if (task == nullptr)
            return;

        CScore& score = *task->GetScore();
        // The task was filed with nothing saved, so this save must come before the first flag
        // changes, or Undo would have no earlier state to bring back.
        task->SaveAll();
        task->SetRepaintAll (true);

        // The bit is set or cleared, not inverted, so a bar may be visited twice without harm.
        // That happens when the current measure also lies in the marked range.
        const auto apply = [lock] (CBar* bar) {
            if (bar == nullptr)
                return;
            if (lock)
                bar->m_flags |= CBar::LOCKED;
            else
                bar->m_flags &= static_cast<std::uint8_t> (~CBar::LOCKED);
        };

        apply (score.GetContext().GetBar (score));
        int first = 0;
        int last = -1;

        // Both ends belong to the range: 4 to 6 visits bars 4, 5 and 6. Without a marked range
        // only the current measure changes.
        if (CSelect::Of (score).GetMarkedBarRange (first, last))
            for (int b = first; b <= last; ++b)
                apply (score.GetBar (b));

        task->FinishTask();
    }

    // The centre of the current track on the screen, when it is there.
    std::optional<juce::Point<int>> CurrentTrackCentre (int track)
    {
        // Without the link the answer is an empty optional, which the callers hand on to their
        // dialogs as it is.
        return gCommandLinks.trackScreenCentre ? gCommandLinks.trackScreenCentre (track)
                                               : std::optional<juce::Point<int>>();
    }
}

// The Score rows; the style files without a task.
void DoScoreCommand (TOpenScoreList&, int id, int parameter)
{
    if (id == SCORE_MENU_LOAD_SCORE_STYLE || id == SCORE_MENU_SAVE_SCORE_STYLE)
    {
        const auto& handler = id == SCORE_MENU_LOAD_SCORE_STYLE ? gCommandLinks.loadScoreStyle : gCommandLinks.saveScoreStyle;

        // With no handler installed the command does nothing; the id is used up here either way
        // and does not go on to the table.
        if (handler)
            handler();
        return;
    }

    // FindTaskRow gives null for an id outside the table, and the command then ends without a
    // task.
    if (const TTaskRow* row = FindTaskRow (kScoreRows, id))
        RunTaskRow (*row, id, parameter);
}

// The Tracks rows, the two dialogs and the solo and mute switches.
void DoTracksCommand (TOpenScoreList&, int id, int parameter)
{
    switch (id)
    {
        case SCORE_MENU_INSERT_TRACK: InsertTrackCommand(); return;
        case SCORE_MENU_DELETE_TRACK: DeleteTrackCommand(); return;
        case SCORE_MENU_SOLO_TRACK: ToggleChosenTracks (true); return;
        case SCORE_MENU_MUTE_TRACK: ToggleChosenTracks (false); return;
        case SCORE_MENU_CLEAR_SOLO_AND_MUTES: ClearSoloAndMutes(); return;
        default: break;
    }

    if (const TTaskRow* row = FindTaskRow (kTracksRows, id))
        RunTaskRow (*row, id, parameter);
}

// The Measures rows; Lock and Unlock without a selection task.
void DoMeasuresCommand (TOpenScoreList&, int id, int parameter)
{
    if (id == SCORE_MENU_LOCK_MEASURES || id == SCORE_MENU_UNLOCK_MEASURES)
    {
        // The comparison picks the direction: 0x2416 passes true and locks, 0x2417 passes false
        // and unlocks.
        LockMeasures (id == SCORE_MENU_LOCK_MEASURES);
        return;
    }

    if (const TTaskRow* row = FindTaskRow (kMeasuresRows, id))
        RunTaskRow (*row, id, parameter);
}

// The row of the three tables that holds the id, asked for its maker.
bool HasScoreMenuTask (int id)
{
    // The three tables have no id in common, so the order of the search does not affect the
    // answer. An id found in none leaves the row null, and HasRowMaker still decides what to
    // answer for it.
    const TTaskRow* row = FindTaskRow (kScoreRows, id);

    if (row == nullptr)
        row = FindTaskRow (kTracksRows, id);

    if (row == nullptr)
        row = FindTaskRow (kMeasuresRows, id);

    return HasRowMaker (row);
}

// The chooser in insert mode at the current track, then the new track.
void InsertTrackCommand()
{
    if (gScore == nullptr || gScore->m_pParent != nullptr)
        return;

    TInstrumentChoice choice;
    choice.m_track = gScore->GetContext().m_track;

    // A false answer from the chooser stops the condition there, so the choice is dropped and no
    // track is made.
    if (RunPickInstrumentDlg (choice, true, CurrentTrackCentre (choice.m_track)) && gCommandLinks.insertTrack)
        gCommandLinks.insertTrack (choice);
}

// The question at the current track, then the deletion on Yes.
void DeleteTrackCommand()
{
    if (gScore == nullptr || gScore->m_pParent != nullptr)
        return;

    // The index is read once, so the question, the screen position and the deletion all use the
    // same one, even if the current track changes while the question is open.
    const int index = gScore->GetContext().m_track;
    CTrack* track = gScore->GetTrack (index);

    // Where the question cannot be asked, nothing is deleted.
    if (track == nullptr || ! gCommandLinks.askYesNoWithArrow)
        return;

    // An unnamed track is asked about by the name it is shown with.
    const juce::String question = "Are you sure you want to delete the track named " + CTrackNames::GetName (*track, false) + "?";

    if (gCommandLinks.askYesNoWithArrow ("Delete Track", question, CurrentTrackCentre (index)) == 1
        && gCommandLinks.deleteTrack)
        gCommandLinks.deleteTrack (index);
}
