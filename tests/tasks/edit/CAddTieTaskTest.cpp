// "Add Tie" on a laid-out score, run through CScore::DoTask.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "items/CTie.h"
#include "model/items/CArray.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTieTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int H = HALF_NOTE_INDEX;
    constexpr int Q = QUARTER_NOTE_INDEX;
    using TNote = TaskFixture::TNote;

    // A tie as the tests read it.
    struct TTieSeen
    {
        // The order of the fields matters, since the tests fill them by position. bar is the
        // measure whose items hold the tie, while endBar counts measures on from there: a tie
        // found in measure 1 that ends in measure 1 has endBar 0, and one from measure 0 into
        // measure 1 has endBar 1.
        int bar, clock, slot, endBar, endSlot, pitch, style;
        friend bool operator== (const TTieSeen&, const TTieSeen&) = default;
        // GoogleTest finds this friend by argument-dependent lookup, so a failed comparison of tie
        // lists prints fields instead of raw bytes.
        friend void PrintTo (const TTieSeen& t, std::ostream* os)
        {
            *os << "{bar " << t.bar << ", clock " << t.clock << ", slot " << t.slot << ", endBar " << t.endBar
                << ", endSlot " << t.endSlot << ", pitch " << t.pitch << ", style " << t.style << "}";
        }
    };

    // The live ties of a track.
    std::vector<TTieSeen> TiesOf (CScore& score, int track)
    {
        // Ties come out by measure and, within a measure, in record order. The tests compare whole
        // vectors, so a tie too many or a changed record order fails as well.
        std::vector<TTieSeen> ties;
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : score.GetTrkBar (track, b)->GetItems()->GetLiveRecords())
                if (item->m_type == TIE_OBJ)
                {
                    const auto& tie = static_cast<const CTie&> (*item);
                    ties.push_back ({ b, tie.m_clock, tie.m_slot, tie.m_endBar, tie.m_endSlot, tie.GetPitch(), tie.m_style });
                }
        return ties;
    }

    // Head h of the note of voice 0 at a clock.
    THeadPart& HeadOf (CScore& score, int bar, int clock, int h = 0)
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, bar, clock));
        EXPECT_NE (note, nullptr);
        return *note->GetPart (h);
    }

    // The slot of the note of voice 0 at a clock.
    int SlotOf (CScore& score, int bar, int clock)
    {
        // Needs a note at that clock. The slot comes from the score itself, which keeps the
        // expected ties free of fixed layout positions.
        return TaskFixture::HeadAt (score, 0, bar, clock)->m_slot;
    }

    // Runs "Add Tie" (or a variant) on the score's selection.
    void AddTie (CScore& score, int command)
    {
        // Not deleted here, as the score still needs the task for undo and redo after this
        // function returns; a local object would be gone by then.
        auto* task = new CAddTieTask;
        task->CommandTask (&score, "Add Tie", command, 0);
        score.DoTask (task);
    }

    class AddTieTaskTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
        }
        // Runs after the test body has ended and its local CScore is destroyed, so no global is
        // left pointing at it for the next test.
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Two selected quarters of one pitch: one tie, tie-out on the first head,
// tie-in with the accidental hidden on the second, the selection as it was,
// "Undo Add Tie"; undo and redo exact; unsaved track-bars null in the
// snapshot.
TEST_F (AddTieTaskTest, TwoQuartersOfOnePitch)
{
    CScore score;
    // Two tracks of two measures. The 72 in measure 1 stays unselected: the second quarter is
    // selected too, yet must not be tied on to it. The note in track 1 gives the snapshot check a
    // track that the task doesn't touch.
    TaskFixture::Build (score, 2, 2, { { 0, 0, 0, Q, 72 }, { 0, 0, 480, Q, 72 }, { 0, 1, 0, Q, 72 }, { 1, 0, 0, Q, 60 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    // Turned on beforehand, so that the check for a hidden accidental below can only pass if the
    // task cleared it.
    HeadOf (score, 0, 480).SetAccBits (THeadPart::SHOW_ACC, true);

    // The score comes out with the tie in place, which the checks that follow rely on.
    TaskFixture::ExpectUndoRedoExact (score, [&] { AddTie (score, CAddTieTask::CMD_TIE); });

    EXPECT_EQ (TiesOf (score, 0),
               (std::vector<TTieSeen> { { 0, 0, SlotOf (score, 0, 0), 0, SlotOf (score, 0, 480), 72, 0 } }));
    EXPECT_TRUE ((HeadOf (score, 0, 0).m_links & THeadPart::TIE_OUT) != 0);
    EXPECT_TRUE ((HeadOf (score, 0, 480).m_links & THeadPart::TIE_IN) != 0);
    EXPECT_FALSE (HeadOf (score, 0, 480).ShowsAccidental());
    EXPECT_TRUE (TaskFixture::HeadAt (score, 0, 0, 0)->IsSelected());
    EXPECT_TRUE (TaskFixture::HeadAt (score, 0, 0, 480)->IsSelected());
    EXPECT_EQ (CSelect::Of (score).m_numSelected, 2);
    EXPECT_EQ (score.GetUndoText(), "Undo Add Tie");

    // Indexed by track, then by measure. Both heads and the new tie lie in track 0, measure 0, so
    // only that track-bar has saved items.
    const CArray<CTrack>* saved = score.GetLastTask()->GetSavedTracks();
    ASSERT_NE (saved, nullptr);
    EXPECT_NE ((*saved)[0].m_trkBars[0].GetItems(), nullptr);
    EXPECT_EQ ((*saved)[0].m_trkBars[1].GetItems(), nullptr);
    EXPECT_EQ ((*saved)[1].m_trkBars[0].GetItems(), nullptr);
}

// The other rules, one score each: which notes are selected, the command,
// and the ties expected in track 0.
TEST_F (AddTieTaskTest, TieRules)
{
    struct TCase
    {
        const char* name;
        std::vector<TNote> notes;
        std::vector<std::pair<int, int>> selected;  // bar, clock
        int command;
        // A function and not a plain list, because the slots are known only once the score exists;
        // it is called after the task has run.
        std::function<std::vector<TTieSeen> (CScore&)> expected;
    };
    // The three trailing flags of a note mark, in order, a further head of the chord, a rest and a
    // grace note.
    TNote rest { 0, 0, 960, Q, 72, false, true };
    TNote grace { 0, 0, 480, EIGHTH_NOTE_INDEX, 72, false, false, true };
    // A stub has no second note, so its free end is a fixed slot. From measure 0 forward it ends
    // at slot 0 with endBar 1. Backward from clock 0 of measure 1 it runs from slot -256 to slot 0
    // with endBar 0. In the last measure there is no next one to reach into, so it ends at slot
    // 1024 with endBar 0.
    const std::vector<TCase> cases = {
        { "next note a rest: a stub into the next measure",
          { { 0, 0, 480, Q, 72 }, rest, { 0, 1, 0, Q, 72 } }, { { 0, 480 } }, CAddTieTask::CMD_TIE,
          [] (CScore& s) { return std::vector<TTieSeen> { { 0, 480, SlotOf (s, 0, 480), 1, 0, 72, 0 } }; } },
        { "a grace note between is skipped",
          { { 0, 0, 0, Q, 72 }, grace, { 0, 0, 480, Q, 72 } }, { { 0, 0 }, { 0, 480 } }, CAddTieTask::CMD_TIE,
          [] (CScore& s) { return std::vector<TTieSeen> { { 0, 0, SlotOf (s, 0, 0), 0, SlotOf (s, 0, 480), 72, 0 } }; } },
        { "clock 0: tied from the previous measure's last note",
          { { 0, 0, 0, H, 72 }, { 0, 0, 960, H, 72 }, { 0, 1, 0, Q, 72 } }, { { 1, 0 } }, CAddTieTask::CMD_TIE,
          [] (CScore& s) { return std::vector<TTieSeen> { { 0, 960, SlotOf (s, 0, 960), 1, SlotOf (s, 1, 0), 72, 0 } }; } },
        { "clock 0 without such a note: a stub from the left edge",
          { { 0, 0, 960, H, 74 }, { 0, 1, 0, Q, 72 } }, { { 1, 0 } }, CAddTieTask::CMD_TIE,
          [] (CScore&) { return std::vector<TTieSeen> { { 1, 0, -256, 0, 0, 72, 0 } }; } },
        { "a chord tied head by head",
          { { 0, 0, 0, Q, 72 }, { 0, 0, 0, Q, 76, true }, { 0, 0, 480, Q, 72 }, { 0, 0, 480, Q, 76, true } },
          { { 0, 0 }, { 0, 480 } }, CAddTieTask::CMD_TIE,
          [] (CScore& s) {
              // Both ties share their slots and differ only in pitch; the 72 is expected before
              // the 76.
              return std::vector<TTieSeen> { { 0, 0, SlotOf (s, 0, 0), 0, SlotOf (s, 0, 480), 72, 0 },
                                             { 0, 0, SlotOf (s, 0, 0), 0, SlotOf (s, 0, 480), 76, 0 } };
          } },
        { "the dotted tie has style 2",
          { { 0, 0, 0, Q, 72 }, { 0, 0, 480, Q, 72 } }, { { 0, 0 }, { 0, 480 } }, CAddTieTask::CMD_DOTTED_TIE,
          [] (CScore& s) { return std::vector<TTieSeen> { { 0, 0, SlotOf (s, 0, 0), 0, SlotOf (s, 0, 480), 72, 2 } }; } },
        { "a stub forward in the last measure ends in its own measure",
          { { 0, 1, 0, Q, 72 }, { 0, 1, 480, Q, 72, false, true } }, { { 1, 0 } }, CAddTieTask::CMD_TIE_FORWARD,
          [] (CScore& s) { return std::vector<TTieSeen> { { 1, 0, SlotOf (s, 1, 0), 0, 1024, 72, 0 } }; } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        // SetUp runs once for the whole test, so each case has to reset the globals itself.
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 2, c.notes);
        for (const auto& [bar, clock] : c.selected)
            TaskFixture::Select (score, 0, bar, clock);
        TaskFixture::ExpectUndoRedoExact (score, [&] { AddTie (score, c.command); });
        EXPECT_EQ (TiesOf (score, 0), c.expected (score));
        // The score dies at the end of this pass, so the globals must let go of it first.
        gScore = gMainScore = nullptr;
    }
}

// A chord met with room for two more records writes two and drops the rest
// (the records never run past 1000).
TEST_F (AddTieTaskTest, RecordsStopAtOneThousand)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, Q, 72 }, { 0, 0, 0, Q, 76, true }, { 0, 0, 0, Q, 79, true },
                                      { 0, 0, 480, Q, 72 }, { 0, 0, 480, Q, 76, true }, { 0, 0, 480, Q, 79, true } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    // This task never goes through DoTask. DoItem is called directly, so the track, track-bar and
    // current item it works on are set by hand.
    CAddTieTask task;
    task.CommandTask (&score, "Add Tie", CAddTieTask::CMD_TIE, 0);
    task.m_curTrack = 0;
    task.m_pTrack = score.GetTrack (0);
    task.m_pTrkBar = score.GetTrkBar (0, 0);
    task.m_pTrkBar->LinkChain();
    // The count and the write pointer must agree. With a limit of 1000 the count starts at 998 and
    // m_pTie points at index 998, leaving room for indexes 998 and 999.
    task.m_numTieNotes = CAddTieTask::MAX_TIE_NOTES - 2;
    task.m_pTie = task.m_tieArray.data() + task.m_numTieNotes;
    task.m_pCurItem = TaskFixture::HeadAt (score, 0, 0, 0);
    task.DoItem();
    EXPECT_EQ (task.m_numTieNotes, CAddTieTask::MAX_TIE_NOTES);
    // The heads are written in order: 72 at index 998, 76 at 999, and 79 finds no room.
    EXPECT_EQ (task.m_tieArray[CAddTieTask::MAX_TIE_NOTES - 1].pitch, 76);
    // The second chord meets a full array, and the count must stay at the limit.
    task.m_pCurItem = TaskFixture::HeadAt (score, 0, 0, 480);
    task.DoItem();
    EXPECT_EQ (task.m_numTieNotes, CAddTieTask::MAX_TIE_NOTES);
}

// Ties between two slash chords are slash ties above the notes, and only
// the one from the chord's first head shows.
TEST_F (AddTieTaskTest, SlashChordsShowOneTie)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, Q, 72 }, { 0, 0, 0, Q, 76, true }, { 0, 0, 480, Q, 72 }, { 0, 0, 480, Q, 76, true } });
    for (const int clock : { 0, 480 })
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
        ASSERT_NE (note, nullptr);
        // Makes sure the two entries at one clock became one chord with two heads, since the loop
        // below sets the type of both.
        ASSERT_EQ (note->m_numParts, 2);
        score.GetTrkBar (0, 0)->LinkChain();
        for (int h = 0; h < 2; ++h)
            note->SetHeadType (2, h);
        // The slash ties expected below depend on this flag, so the test stops here if the head
        // types didn't set it.
        ASSERT_TRUE (note->HasFlag (CRawHead::RHYTHMIC));
        TaskFixture::Select (score, 0, 0, clock);
    }

    TaskFixture::ExpectUndoRedoExact (score, [&] { AddTie (score, CAddTieTask::CMD_TIE); });

    // Two heads still give two tie records. The second is kept but flagged hidden, so both
    // counters must end at 1, and the hidden tie has to be rhythmic and above the notes as well.
    int shown = 0;
    int hidden = 0;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == TIE_OBJ)
        {
            const auto& tie = static_cast<const CTie&> (*item);
            EXPECT_TRUE (tie.IsRhythmic());
            EXPECT_TRUE (tie.IsAbove());
            ((tie.m_flags & BAR_ITEM_HIDDEN) != 0 ? hidden : shown) += 1;
        }
    EXPECT_EQ (shown, 1);
    EXPECT_EQ (hidden, 1);
}
