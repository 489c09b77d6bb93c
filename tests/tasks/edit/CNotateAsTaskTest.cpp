// "Notate As" on a laid-out score, each variant run through the Notes menu
// and checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CNotateAsTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    constexpr int NTH = HALF_NOTE_INDEX;
    constexpr int NTQ = QUARTER_NOTE_INDEX;
    constexpr int NTE = EIGHTH_NOTE_INDEX;
    constexpr int NTS = SIXTEENTH_NOTE_INDEX;

    // Voice 0 of track 0, measure 0: "N"/"G"/"R", the value index, a dot
    // per dot, "@" and the clock; "~" after a note whose first head ties on.
    std::string NotatedText (CScore& score)
    {
        std::ostringstream text;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        {
            if ((item->m_type != NOTE_OBJ && item->m_type != REST_OBJ) || item->GetVoice() != 0)
                continue;
            const auto& head = *static_cast<CRawHead*> (item);
            if (text.tellp() > 0)
                text << ' ';
            text << (item->m_type == REST_OBJ ? 'R' : head.HasFlag (CRawHead::GRACE) ? 'G' : 'N') << head.GetValueIndex();
            for (int d = 0; d < head.GetNumDots(); ++d)
                text << '.';
            text << '@' << item->m_clock;
            if (item->m_type == NOTE_OBJ && (static_cast<const CRawNote&> (head).GetPart (0)->m_links & THeadPart::TIE_OUT) != 0)
                text << '~';
        }
        return text.str();
    }

    CRawNote& NotatedNoteAt (CScore& score, int clock)
    {
        return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
    }

    int CountTies (CScore& score)
    {
        int ties = 0;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            ties += item->m_type == TIE_OBJ ? 1 : 0;
        return ties;
    }

    void SelectNotatedClocks (CScore& score, const std::vector<int>& clocks)
    {
        for (int clock : clocks)
            TaskFixture::Select (score, 0, 0, clock);
    }

    class NotateAsTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// "Tied Notes": a dotted quarter on the beat gives a quarter tied to an
// eighth, off the beat the other way round; a half gives two quarters; a
// sixty-fourth stays.
TEST_F (NotateAsTaskTest, TiedNotes)
{
    struct TCase
    {
        const char* name;
        std::vector<TaskFixture::TNote> notes;
        int selected;
        const char* expected;
        int ties;
    };
    const std::vector<TCase> cases = {
        { "dotted quarter on the beat", { { 0, 0, 0, NTQ, 72 }, { 0, 0, 480, NTE, 74 }, { 0, 0, 720, NTE, 76 }, { 0, 0, 960, NTH, 77 } },
          0, "N3@0~ N4@480 ", 1 },
        { "dotted quarter off the beat", { { 0, 0, 0, NTE, 71 }, { 0, 0, 240, NTQ, 72 }, { 0, 0, 720, NTE, 76 }, { 0, 0, 960, NTH, 77 } },
          240, "N4@0 N4@240~ N3@480 ", 1 },
        { "half", { { 0, 0, 0, NTH, 72 }, { 0, 0, 960, NTH, 74 } }, 0, "N3@0~ N3@480 N2@960", 1 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, c.notes);
        if (std::string (c.name).find ("dotted") != std::string::npos)
        {
            // The note at the selected clock gets its dot, the next one goes.
            CRawNote& dotted = NotatedNoteAt (score, c.selected);
            dotted.SetNumDots (1);
            TaskFixture::HeadAt (score, 0, 0, c.selected + 480)->MarkDeleted();
            score.GetTrkBar (0, 0)->PurgeDeletedItems();
        }
        TaskFixture::Select (score, 0, 0, c.selected);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CNotateAsTask::CMD_TIED_NOTES, -1); });
        EXPECT_NE (NotatedText (score).find (c.expected), std::string::npos) << NotatedText (score);
        EXPECT_EQ (CountTies (score), c.ties);
        EXPECT_EQ (score.GetCurrentTask()->GetName(), "Notate As Tied Notes");
        gScore = gMainScore = nullptr;
    }

    ResetProgramGlobals();
    CScore shortest;
    TaskFixture::Build (shortest, 1, 1, { { 0, 0, 0, SIXTY_FOURTH_NOTE_INDEX, 72 } });
    TaskFixture::Select (shortest, 0, 0, 0);
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (shortest);
    DoCommand (gOpenScores, CNotateAsTask::CMD_TIED_NOTES, -1);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (shortest)), "");
}

// "Trill" on eight alternating sixteenths: one half note with a trill mark
// showing its principal head only; when the next-to-last note dips below
// the trill's two notes, the last two become grace notes after it.
TEST_F (NotateAsTaskTest, Trill)
{
    struct TCase
    {
        const char* name;
        std::vector<int> pitches;
        const char* expected;
        int heads;
    };
    const TCase cases[] = {
        { "alternating", { 74, 72, 74, 72, 74, 72, 74, 72 }, "N2@0 G4@960 G4@960 N2@960", 8 },
        { "with an ending turn", { 74, 72, 74, 72, 74, 72, 71, 72 }, "N2@0 G4@960 G4@960 N2@960", 6 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        std::vector<TaskFixture::TNote> notes;
        for (int i = 0; i < 8; ++i)
            notes.push_back ({ 0, 0, i * 120, NTS, c.pitches[static_cast<std::size_t> (i)] });
        notes.push_back ({ 0, 0, 960, NTH, 77 });
        TaskFixture::Build (score, 1, 1, notes);
        for (int i = 0; i < 8; ++i)
            TaskFixture::Select (score, 0, 0, i * 120);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CNotateAsTask::CMD_TRILL, -1); });
        const std::string text = NotatedText (score);
        const bool ending = c.heads == 6;
        EXPECT_EQ (text, ending ? c.expected : "N2@0 N2@960");
        CRawNote& trill = NotatedNoteAt (score, 0);
        ASSERT_EQ (trill.m_numParts, c.heads);
        int shown = 0;
        for (int n = 0; n < trill.m_numParts; ++n)
            shown += trill.GetPart (n)->IsHidden() ? 0 : 1;
        EXPECT_EQ (shown, 1);
        ASSERT_EQ (trill.GetNumMarks(), 1);
        EXPECT_EQ (trill.GetMark (0)->m_code, CNotateAsTask::TRILL_MARK);
        gScore = gMainScore = nullptr;
    }
}

// "Turn" on five notes whose first is longer than the fifth sets the
// mark's second flag; "Arpeggio" on four rolled notes gives one chord that
// keeps the played onsets.
TEST_F (NotateAsTaskTest, TurnAndArpeggio)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NTQ, 72 }, { 0, 0, 480, NTS, 74 }, { 0, 0, 600, NTS, 72 }, { 0, 0, 720, NTS, 71 },
                                      { 0, 0, 840, NTS, 72 }, { 0, 0, 960, NTH, 77 } });
    SelectNotatedClocks (score, { 0, 480, 600, 720, 840 });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CNotateAsTask::CMD_TURN, -1); });
    CRawNote& turn = NotatedNoteAt (score, 0);
    EXPECT_EQ (turn.GetValueIndex(), NTH);
    ASSERT_EQ (turn.GetNumMarks(), 1);
    EXPECT_EQ (turn.GetMark (0)->m_code, CNotateAsTask::TURN_MARK);
    EXPECT_NE (turn.GetMark (0)->m_flags & TNoteMark::HAS_SECTION, 0);

    gScore = gMainScore = nullptr;
    ResetProgramGlobals();
    CScore rolled;
    TaskFixture::Build (rolled, 1, 1, { { 0, 0, 0, NTS, 60 }, { 0, 0, 120, NTS, 64 }, { 0, 0, 240, NTS, 67 }, { 0, 0, 360, NTS, 72 },
                                       { 0, 0, 480, NTQ, 74 }, { 0, 0, 960, NTH, 77 } });
    for (int clock : { 0, 120, 240, 360 })
        NotatedNoteAt (rolled, clock).GetPart (0)->m_clocks = static_cast<std::uint16_t> (480 - clock);
    SelectNotatedClocks (rolled, { 0, 120, 240, 360 });
    TaskFixture::ExpectUndoRedoExactUnselected (rolled, [&] { DoCommand (gOpenScores, CNotateAsTask::CMD_ARPEGGIO, -1); });
    EXPECT_EQ (NotatedText (rolled), "N3@0 N3@480 N2@960");
    CRawNote& chord = NotatedNoteAt (rolled, 0);
    ASSERT_EQ (chord.m_numParts, 4);
    std::vector<int> onsets;
    for (int n = 0; n < 4; ++n)
        onsets.push_back (chord.GetPart (n)->m_offsetTime + (chord.GetPart (n)->m_pitch == 60 ? 1000 : chord.GetPart (n)->m_pitch == 64 ? 2000 : chord.GetPart (n)->m_pitch == 67 ? 3000 : 4000));
    std::sort (onsets.begin(), onsets.end());
    EXPECT_EQ (onsets, std::vector<int> ({ 1000, 2120, 3240, 4360 }));
    ASSERT_EQ (chord.GetNumMarks(), 1);
    EXPECT_EQ (chord.GetMark (0)->m_code, CNotateAsTask::ARPEGGIO_MARK);
}

// "Swing Eighths" on a triplet quarter and eighth gives two straight
// eighths, the second still sounding where it was played; "Reduced Rests"
// on an eighth and an eighth rest gives a quarter.
TEST_F (NotateAsTaskTest, SwingAndReducedRests)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NTQ, 72 }, { 0, 0, 480, NTE, 74 }, { 0, 0, 720, NTE, 74, false, true },
                                      { 0, 0, 960, NTH, 76 } });
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    CRawNote& long1 = NotatedNoteAt (score, 0);
    long1.m_tupletTop = 3;
    long1.m_tupletBot = 2;
    CRawNote& short1 = NotatedNoteAt (score, 480);
    short1.m_tupletTop = 3;
    short1.m_tupletBot = 2;
    short1.m_clock = 320;
    short1.m_slot = static_cast<std::int16_t> (trkBar.ClockToSlot (320));
    const int playedOffset = short1.GetPart (0)->m_offsetTime;
    SelectNotatedClocks (score, { 0, 320 });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CNotateAsTask::CMD_SWING, -1); });
    EXPECT_EQ (NotatedText (score).substr (0, 13), "N4@0 N4@240 R");
    EXPECT_EQ (NotatedNoteAt (score, 240).GetPart (0)->m_offsetTime, playedOffset + 80);
    EXPECT_EQ (NotatedNoteAt (score, 240).m_tupletTop, 0);

    gScore = gMainScore = nullptr;
    ResetProgramGlobals();
    CScore rests;
    TaskFixture::Build (rests, 1, 1, { { 0, 0, 0, NTE, 72 }, { 0, 0, 240, NTE, 72, false, true }, { 0, 0, 480, NTQ, 74 },
                                      { 0, 0, 960, NTH, 76 } });
    SelectNotatedClocks (rests, { 0, 240 });
    TaskFixture::ExpectUndoRedoExactUnselected (rests, [&] { DoCommand (gOpenScores, CNotateAsTask::CMD_REDUCED_RESTS, -1); });
    EXPECT_EQ (NotatedText (rests), "N3@0 N3@480 N2@960");
}

// More selected notes in one voice of a measure than a pass collects:
// "Arpeggio" leaves them all as they were.
TEST_F (NotateAsTaskTest, OversizedFigureIsLeftAlone)
{
    CScore score;
    std::vector<TaskFixture::TNote> notes;
    for (int i = 0; i < 128; ++i)
        notes.push_back ({ 0, 0, i * 15, HUNDRED_TWENTY_EIGHTH_NOTE_INDEX, i % 2 == 0 ? 72 : 74 });
    notes.push_back ({ 0, 0, 480, NTE, 72, false, false, true });
    notes.push_back ({ 0, 0, 960, NTE, 74, false, false, true });
    TaskFixture::Build (score, 1, 1, notes);
    int selected = 0;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ)
        {
            CSelect::Of (score).AddItem (item, CScoreTask::ALL_HEADS, score.GetTrkBar (0, 0), false);
            ++selected;
        }
    ASSERT_GT (selected, CNotateAsTask::MAX_ITEMS);
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
    DoCommand (gOpenScores, CNotateAsTask::CMD_ARPEGGIO, -1);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");
}

// "Single Note" joins two tied quarters into a half that plays through
// both; "Cue" makes the notes cue-sized and muted, run twice it keeps them
// so.
TEST_F (NotateAsTaskTest, SingleNoteAndCue)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NTQ, 72 }, { 0, 0, 480, NTQ, 72 }, { 0, 0, 960, NTH, 76 } });
    SelectNotatedClocks (score, { 0, 480 });
    DoCommand (gOpenScores, 0x2570, 0);
    ASSERT_EQ (CountTies (score), 1);
    const int played = NotatedNoteAt (score, 0).GetPart (0)->m_clocks + NotatedNoteAt (score, 480).GetPart (0)->m_clocks;
    SelectNotatedClocks (score, { 0, 480 });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CNotateAsTask::CMD_SINGLE_NOTE, -1); });
    EXPECT_EQ (NotatedText (score), "N2@0 N2@960");
    EXPECT_EQ (NotatedNoteAt (score, 0).GetPart (0)->m_clocks, played);
    EXPECT_EQ (CountTies (score), 0);

    for (int run = 0; run < 2; ++run)
    {
        SelectNotatedClocks (score, { 0, 960 });
        DoCommand (gOpenScores, CNotateAsTask::CMD_CUE, -1);
        EXPECT_TRUE (NotatedNoteAt (score, 0).IsCue()) << run;
        EXPECT_TRUE (NotatedNoteAt (score, 960).IsMuted()) << run;
    }
}

// The re-notation's unfiled run: the whole track's note-and-rest pairs are
// merged, nothing is filed and the running task stays the score's.
TEST_F (NotateAsTaskTest, UnfiledReducedRestsOverATrack)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, NTE, 72 }, { 0, 0, 240, NTE, 72, false, true }, { 0, 0, 480, NTQ, 74 },
                                      { 0, 0, 960, NTH, 76 }, { 0, 1, 0, NTE, 72 }, { 0, 1, 240, NTE, 72, false, true },
                                      { 0, 1, 480, NTQ, 74 }, { 0, 1, 960, NTH, 76 } });
    CScoreTask* running = score.GetCurrentTask();
    const int undo = score.GetUndoIndex();
    CNotateAsTask::RunReducedRests (score, 0);
    EXPECT_EQ (NotatedText (score), "N3@0 N3@480 N2@960");
    EXPECT_EQ (score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords().size(), score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords().size());
    EXPECT_EQ (score.GetUndoIndex(), undo);
    EXPECT_EQ (score.GetCurrentTask(), running);
}

// A tie inside the figure is absorbed: the tied head plays from the first
// note's onset and the tie goes; a tie out of the figure starts at the
// combined note.
TEST_F (NotateAsTaskTest, TiesInsideAndOutOfACombinedFigure)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NTE, 72 }, { 0, 0, 240, NTE, 72 }, { 0, 0, 480, NTQ, 76 }, { 0, 0, 960, NTQ, 76 },
                                      { 0, 0, 1440, NTQ, 77 } });
    SelectNotatedClocks (score, { 0, 240 });
    DoCommand (gOpenScores, 0x2570, 0);
    SelectNotatedClocks (score, { 480, 960 });
    DoCommand (gOpenScores, 0x2570, 0);
    ASSERT_EQ (CountTies (score), 2);
    const int secondPlayed = NotatedNoteAt (score, 240).GetPart (0)->m_clocks;
    CSelect::Of (score).DeselectItems();
    SelectNotatedClocks (score, { 0, 240, 480 });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CNotateAsTask::CMD_ARPEGGIO, -1); });
    CRawNote& chord = NotatedNoteAt (score, 0);
    ASSERT_EQ (chord.m_numParts, 2);
    for (int n = 0; n < 2; ++n)
    {
        const THeadPart& head = *chord.GetPart (n);
        if (head.m_pitch == 72)
        {
            EXPECT_EQ (head.m_offsetTime, 0);
            EXPECT_EQ (head.m_clocks, 240 + secondPlayed);
        }
        else
        {
            EXPECT_EQ (head.m_offsetTime, 480);
        }
    }
    EXPECT_EQ (CountTies (score), 1);
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == TIE_OBJ)
        {
            EXPECT_EQ (item->m_slot, chord.m_slot);
        }
}

// Two swung beats whose off-beat eighth is tied over the beat: straightened,
// the tied pair becomes a syncopated quarter.
TEST_F (NotateAsTaskTest, SwingJoinsATiedOffBeat)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NTQ, 72 }, { 0, 0, 480, NTQ, 74 }, { 0, 0, 960, NTQ, 74 }, { 0, 0, 1440, NTQ, 76 } });
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    // Beat 1: a triplet quarter and eighth; beat 2 the same, shifted.
    const int clocks[4] = { 0, 320, 480, 800 };
    const int order[4] = { 0, 480, 960, 1440 };
    for (int i = 0; i < 4; ++i)
    {
        CRawNote& note = NotatedNoteAt (score, order[i]);
        note.m_tupletTop = 3;
        note.m_tupletBot = 2;
        note.SetValueIndex (i % 2 == 0 ? NTQ : NTE);
        note.m_clock = static_cast<std::int16_t> (clocks[i]);
        note.m_slot = static_cast<std::int16_t> (trkBar.ClockToSlot (clocks[i]));
    }
    SelectNotatedClocks (score, { 320, 480 });
    DoCommand (gOpenScores, 0x2570, 0);
    ASSERT_EQ (CountTies (score), 1);
    CSelect::Of (score).DeselectItems();
    SelectNotatedClocks (score, { 0, 320, 480, 800 });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CNotateAsTask::CMD_SWING, -1); });
    EXPECT_EQ (NotatedText (score).substr (0, 21), "N4@0 N3@240 N4@720") << NotatedText (score);
    EXPECT_EQ (CountTies (score), 0);
}

// Every variant on a busy measure (a chord, a tie, beams, a rest, a dotted
// note): whatever it rewrites, undo and redo give the states back exactly.
TEST_F (NotateAsTaskTest, EveryVariantOnABusyMeasureUndoesExactly)
{
    for (const int command : { CNotateAsTask::CMD_ARPEGGIO, CNotateAsTask::CMD_REDUCED_RESTS, CNotateAsTask::CMD_SWING,
                               CNotateAsTask::CMD_TRILL, CNotateAsTask::CMD_TURN, CNotateAsTask::CMD_CUE,
                               CNotateAsTask::CMD_SINGLE_NOTE, CNotateAsTask::CMD_TIED_NOTES })
    {
        SCOPED_TRACE (command);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, NTE, 72 }, { 0, 0, 0, NTE, 76, true }, { 0, 0, 240, NTE, 74 },
                                          { 0, 0, 480, NTE, 74 }, { 0, 0, 720, NTE, 74, false, true }, { 0, 0, 960, NTQ, 77 },
                                          { 0, 0, 1440, NTE, 79 }, { 0, 0, 1680, NTE, 81 } });
        NotatedNoteAt (score, 960).SetNumDots (1);
        TaskFixture::HeadAt (score, 0, 0, 1440)->MarkDeleted();
        score.GetTrkBar (0, 0)->PurgeDeletedItems();
        SelectNotatedClocks (score, { 240, 480 });
        DoCommand (gOpenScores, 0x2570, 0);
        CSelect::Of (score).DeselectItems();
        SelectNotatedClocks (score, { 0, 240, 480, 720, 960, 1680 });

        const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
        const int undo = score.GetUndoIndex();
        DoCommand (gOpenScores, command, -1);
        const TaskFixture::TState after = TaskFixture::CaptureUnselected (score);
        if (score.GetUndoIndex() == undo)
            continue;
        DoCommand (gOpenScores, 0x2100, 0);
        EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");
        DoCommand (gOpenScores, 0x2101, 0);
        EXPECT_EQ (TaskFixture::Describe (after, TaskFixture::CaptureUnselected (score)), "");
        gScore = gMainScore = nullptr;
    }
}
