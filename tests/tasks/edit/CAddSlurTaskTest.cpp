// "Add Slur" and "Extend Slur" on a laid-out score, run through the command
// router as the Notes menu runs them.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CSlur.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CNote.h"
#include "notation/DragState.h"
#include "support/RawItems.h"
#include "support/ToolPress.h"
#include "support/TaskFixture.h"
#include "tasks/core/CManualSlurTool.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
    // Command ids as DoCommand takes them. The dashed command files the same kind of slur as the
    // solid one, so the cases below check it for its style alone.
    constexpr int kAddSlur = 0x2573;
    constexpr int kAddDashedSlur = 0x2574;
    constexpr int kExtendSlur = 0x2512;
    // Note values as TNote takes them. In the clocks used here a quarter lasts 480 and a half 960,
    // so a full measure runs from 0 to 1920.
    constexpr int kSlurQuarter = QUARTER_NOTE_INDEX;
    constexpr int kSlurHalf = HALF_NOTE_INDEX;
    using TSlurNote = TaskFixture::TNote;

    // The live slurs of track 0 with the measure each lies in, in order.
    std::vector<std::pair<int, CSlur*>> SlursOf (CScore& score)
    {
        // Slurs come out by measure, then in record order. The pointers lead into the score's own
        // items, so the tests ask again after a command instead of keeping an old one.
        std::vector<std::pair<int, CSlur*>> slurs;
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : score.GetTrkBar (0, b)->GetItems()->GetLiveRecords())
                if (item->m_type == SLUR_OBJ)
                    slurs.emplace_back (b, static_cast<CSlur*> (item));
        return slurs;
    }

    // The slot of the voice-0 note of track 0 at a measure and clock.
    int SlurNoteSlot (CScore& score, int bar, int clock, int voice = 0)
    {
        // The result is used unchecked: there must be a head of that voice at that measure and
        // clock.
        return TaskFixture::HeadAt (score, 0, bar, clock, voice)->m_slot;
    }

    // The highest position a slur above the selected notes must clear.
    int HighestSlurPos (CScore& score, const std::vector<std::pair<int, int>>& notes)
    {
        // Larger staff positions are higher, so the maximum starts below any real one. An empty
        // list would return -32767, so callers pass at least one note.
        int highest = -32767;
        for (const auto& [bar, clock] : notes)
        {
            auto* note = static_cast<CNote*> (TaskFixture::HeadAt (score, 0, bar, clock));
            highest = std::max (highest, note->GetSlurSPos (score.GetTrkBar (0, bar), true, false));
        }
        return highest;
    }

    // The modifier keys are plain globals that the slur command reads when it runs. They are
    // cleared on both sides of each test, so a test that stops early with a key still down can't
    // decide the side of a slur in the next one.
    class AddSlurTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gShiftDown = gAltDown = gCtrlDown = false;
        }
        void TearDown() override
        {
            gShiftDown = gAltDown = gCtrlDown = false;
            TaskFixture::TTaskTest::TearDown();
        }
    };
}

// Where the slur goes: its ends, its side and its style, one score each.
TEST_F (AddSlurTaskTest, SlurRules)
{
    // One row of the table. The empty functions given for keys and before are skipped. The check
    // gets the slurs as they stand after the undo and redo. A failed ASSERT inside it leaves only
    // that lambda, so the later rows still run.
    struct TCase
    {
        const char* name;
        std::vector<TSlurNote> notes;
        std::vector<std::pair<int, int>> selected;  // bar, clock (voice 0)
        int command;
        std::function<void()> keys;
        std::function<void (CScore&)> before;       // after the build
        std::function<void (CScore&, const std::vector<std::pair<int, CSlur*>>&)> check;
    };
    // Without a key the slur goes below the low notes and above the high ones. The Alt case
    // therefore uses the low set and the Shift case the high set, so that the key has to turn the
    // slur over to pass.
    const std::vector<TSlurNote> fourLow = { { 0, 0, 0, kSlurQuarter, 64 }, { 0, 0, 480, kSlurQuarter, 65 }, { 0, 0, 960, kSlurQuarter, 67 }, { 0, 0, 1440, kSlurQuarter, 65 } };
    const std::vector<TSlurNote> fourHigh = { { 0, 0, 0, kSlurQuarter, 77 }, { 0, 0, 480, kSlurQuarter, 79 }, { 0, 0, 960, kSlurQuarter, 81 }, { 0, 0, 1440, kSlurQuarter, 79 } };
    const std::vector<TCase> cases = {
        { "a lone note takes the next note of its measure",
          fourLow, { { 0, 480 } }, kAddSlur, {}, {},
          [] (CScore& s, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              EXPECT_EQ (slurs[0].second->m_slot, SlurNoteSlot (s, 0, 480));
              // m_endBar counts measures from the slur's own, so 0 means it ends where it starts.
              // The hand-drawn test below checks it as last measure minus first.
              EXPECT_EQ (slurs[0].second->m_endBar, 0);
              EXPECT_EQ (slurs[0].second->m_endSlot, SlurNoteSlot (s, 0, 960));
          } },
        { "a lone last note takes a note at clock 0 of the next measure",
          { { 0, 0, 0, kSlurHalf, 67 }, { 0, 0, 960, kSlurHalf, 67 }, { 0, 1, 0, kSlurQuarter, 69 } }, { { 0, 960 } }, kAddSlur, {}, {},
          [] (CScore& s, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              EXPECT_EQ (slurs[0].second->m_endBar, 1);
              // The end slot is counted inside the measure the slur ends in, not from the slur's
              // start, so it compares directly with the slot of the note in measure 1.
              EXPECT_EQ (slurs[0].second->m_endSlot, SlurNoteSlot (s, 1, 0));
              // The collision pass over the next measure reaches back to the slur's.
              EXPECT_EQ (s.GetTrkBar (0, 1)->m_linkedToPrevious, 1);
              // The link is set on the later measure alone; the measure the slur starts in must
              // not claim one to a measure before it.
              EXPECT_EQ (s.GetTrkBar (0, 0)->m_linkedToPrevious, 0);
          } },
        { "but not a note later in the next measure",
          { { 0, 0, 0, kSlurHalf, 67 }, { 0, 0, 960, kSlurHalf, 67 }, { 0, 1, 0, kSlurQuarter, 69, false, true }, { 0, 1, 480, kSlurQuarter, 69 } },
          { { 0, 960 } }, kAddSlur, {}, {},
          [] (CScore& s, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              EXPECT_EQ (slurs[0].second->m_endBar, 0);
              // Clock 0 of the next measure holds a rest, so there is no note to end on. The slur
              // then stays in its own measure and ends 256 slots, a quarter of a measure's 1024,
              // past the note it starts on.
              EXPECT_EQ (slurs[0].second->m_endSlot, SlurNoteSlot (s, 0, 960) + 256);
              // Heights count 50 to a staff position with negative values upward, so -100 is two
              // positions above the start.
              EXPECT_EQ (slurs[0].second->m_ctrlY0, -100);
          } },
        { "a short slur: control points at 256 and 768, 3 steps over the highest note",
          fourHigh, { { 0, 0 }, { 0, 480 } }, kAddSlur, {}, {},
          [] (CScore& s, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              const CSlur& slur = *slurs[0].second;
              EXPECT_TRUE (slur.IsAbove());
              // These two don't depend on the distance covered: the hand-drawn test expects the
              // same pair for a slur inside one measure and for one that reaches the second
              // measure after its start.
              EXPECT_EQ (slur.m_ctrlX0, 256);
              EXPECT_EQ (slur.m_ctrlX1, 768);
              // The height is measured from the start of the slur. With a start at position 10 and
              // a highest note at 12, it is (10 - 12 - 3) * 50 = -250, which is 3 steps over that
              // note.
              EXPECT_EQ (slur.m_ctrlY0, (slur.m_startSPos - HighestSlurPos (s, { { 0, 0 }, { 0, 480 } }) - 3) * 50);
              EXPECT_EQ (slur.m_ctrlY1, slur.m_ctrlY0);
          } },
        { "a slur of a measure or more: 5 steps over the highest note",
          { { 0, 0, 0, kSlurHalf, 77 }, { 0, 0, 960, kSlurHalf, 81 }, { 0, 1, 0, kSlurHalf, 79 }, { 0, 1, 960, kSlurHalf, 77 } },
          { { 0, 0 }, { 0, 960 }, { 1, 0 } }, kAddSlur, {}, {},
          [] (CScore& s, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              const CSlur& slur = *slurs[0].second;
              // The length in slots, with 1024 to a measure and the end one measure on. From slot
              // 100 to slot 150 of the next measure is 150 + 1024 - 100 = 1074. The two bounds
              // keep this case at a measure or more, where the height grows to 5 steps, but under
              // one and a half, where the control points would move as in the next case.
              ASSERT_GE (slur.m_endSlot + 1024 - slur.m_slot, 1024);
              ASSERT_LT (slur.m_endSlot + 1024 - slur.m_slot, 1536);
              EXPECT_EQ (slur.m_ctrlX0, 256);
              EXPECT_EQ (slur.m_ctrlY0, (slur.m_startSPos - HighestSlurPos (s, { { 0, 0 }, { 0, 960 }, { 1, 0 } }) - 5) * 50);
          } },
        { "a slur of one and a half measures: control points at 204 and 819",
          { { 0, 0, 0, kSlurQuarter, 77 }, { 0, 1, 0, kSlurHalf, 79 }, { 0, 1, 960, kSlurHalf, 77 } }, { { 0, 0 }, { 1, 960 } }, kAddSlur, {}, {},
          [] (CScore&, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              EXPECT_EQ (slurs[0].second->m_endBar, 1);
              // A fifth and four fifths of 1024 with the fraction dropped (204.8 and 819.2), where
              // the shorter slurs have a quarter and three quarters. The control points of a long
              // slur lie nearer its ends.
              EXPECT_EQ (slurs[0].second->m_ctrlX0, 204);
              EXPECT_EQ (slurs[0].second->m_ctrlX1, 819);
          } },
        { "stems up at both ends: below; solid, offset clock 10",
          fourLow, { { 0, 0 }, { 0, 960 } }, kAddSlur, {}, {},
          [] (CScore&, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              EXPECT_FALSE (slurs[0].second->IsAbove());
              EXPECT_EQ (slurs[0].second->m_style, CSlur::STYLE_SOLID);
              // Only the start is delayed: the first entry is 10 and the second stays 0.
              EXPECT_EQ (slurs[0].second->m_playback.m_offsetClock[0], 10);
              EXPECT_EQ (slurs[0].second->m_playback.m_offsetClock[1], 0);
          } },
        { "the dashed command: style 1",
          fourLow, { { 0, 0 }, { 0, 960 } }, kAddDashedSlur, {}, {},
          [] (CScore&, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              EXPECT_EQ (slurs[0].second->m_style, CSlur::STYLE_DASHED);
          } },
        { "Alt puts it above",
          fourLow, { { 0, 0 }, { 0, 960 } }, kAddSlur, [] { gAltDown = true; }, {},
          [] (CScore&, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              EXPECT_TRUE (slurs[0].second->IsAbove());
          } },
        { "Shift puts it below",
          fourHigh, { { 0, 0 }, { 0, 960 } }, kAddSlur, [] { gShiftDown = true; }, {},
          [] (CScore&, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              EXPECT_FALSE (slurs[0].second->IsAbove());
          } },
        { "a lyric in the first measure puts it above",
          fourLow, { { 0, 0 }, { 0, 960 } }, kAddSlur, {},
          [] (CScore& s) {
              // Notes, selection and command are those of the "stems up at both ends" case, which
              // gives a slur below, so only the lyric can account for the change of side. It goes
              // in before the command runs and is no part of what Undo takes back.
              RawItems::TBytes lyric = RawItems::Record (LYRIC_OBJ, 44, 0, 0);
              ASSERT_NE (s.GetTrkBar (0, 0)->InsertItem (RawItems::Item (lyric), true), nullptr);
          },
          [] (CScore&, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              EXPECT_TRUE (slurs[0].second->IsAbove());
          } },
        { "with a second voice the stem decides and Shift is ignored",
          { { 0, 0, 0, kSlurQuarter, 77 }, { 0, 0, 480, kSlurQuarter, 79 }, { 0, 0, 0, kSlurHalf, 60, false, false, false, 1 } },
          { { 0, 0 }, { 0, 480 } }, kAddSlur, [] { gShiftDown = true; }, {},
          [] (CScore& s, const auto& slurs) {
              ASSERT_EQ (slurs.size(), 1u);
              const bool up = static_cast<CNote*> (TaskFixture::HeadAt (s, 0, 0, 0))->StemIsUp();
              // With two voices the rule turns round: a stem up puts the slur above, where in a
              // single voice stems up put it below. The expected side is read from the note's
              // stem, since Shift alone would have asked for below.
              EXPECT_EQ (slurs[0].second->IsAbove(), up);
          } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row starts with no key held; otherwise the Alt of one row would still be down for
        // the Shift row after it.
        gShiftDown = gAltDown = gCtrlDown = false;
        CScore score;
        // Two measures for every row, so that a slur has a next measure to reach even when the
        // notes given leave it empty.
        TaskFixture::Build (score, 1, 2, c.notes);
        if (c.before)
            c.before (score);
        for (const auto& [bar, clock] : c.selected)
            TaskFixture::Select (score, 0, bar, clock);
        if (c.keys)
            c.keys();
        // The command is undone and redone here, and the checks that follow see the redone score.
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, c.command, 0); });
        EXPECT_EQ (score.GetUndoText(), "Undo Add Slur");
        // Adding the slur drops the selection, so the notes it was made from are no longer
        // selected.
        EXPECT_EQ (CSelect::Of (score).m_numSelected, 0);
        c.check (score, SlursOf (score));
    }
}

// Notes of two voices selected: one slur for each voice, each from its
// voice's first note to its last, with the notes marked as its ends.
TEST_F (AddSlurTaskTest, OneSlurPerVoice)
{
    CScore score;
    // The trailing 1 puts the two halves in voice 1. Voice 0 has a note at 480 between its ends
    // and voice 1 has none, so a slur that mixed up the voices would take the wrong ends.
    TaskFixture::Build (score, 1, 1,
                        { { 0, 0, 0, kSlurQuarter, 77 }, { 0, 0, 480, kSlurQuarter, 79 }, { 0, 0, 960, kSlurQuarter, 81 },
                          { 0, 0, 0, kSlurHalf, 60, false, false, false, 1 }, { 0, 0, 960, kSlurHalf, 62, false, false, false, 1 } });
    for (const int clock : { 0, 480, 960 })
        TaskFixture::Select (score, 0, 0, clock);
    for (const int clock : { 0, 960 })
        TaskFixture::Select (score, 0, 0, clock, 1);

    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kAddSlur, 0); });

    const auto slurs = SlursOf (score);
    ASSERT_EQ (slurs.size(), 2u);
    std::vector<int> voices;
    for (const auto& [bar, slur] : slurs)
    {
        const int voice = slur->GetItemSV().voice;
        voices.push_back (voice);
        EXPECT_EQ (slur->m_slot, SlurNoteSlot (score, 0, 0, voice));
        EXPECT_EQ (slur->m_endSlot, SlurNoteSlot (score, 0, 960, voice));
        auto* first = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0, voice));
        auto* last = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 960, voice));
        EXPECT_TRUE (first->HasLink (CRawNote::SLUR_OUT));
        EXPECT_TRUE (last->HasLink (CRawNote::SLUR_IN));
    }
    // Sorted because the order in which the two slurs are stored is not part of the rule.
    std::sort (voices.begin(), voices.end());
    EXPECT_EQ (voices, (std::vector<int> { 0, 1 }));
    // The stems decide the sides: voice 0 above, voice 1 below.
    for (const auto& [bar, slur] : slurs)
        EXPECT_EQ (slur->IsAbove(), slur->GetItemSV().voice == 0);
}

// Extend Slur moves the end to the next note of the voice in the next
// measure; one Undo gives back the end marks in both measures. A slur with
// no note after its end files nothing.
TEST_F (AddSlurTaskTest, ExtendSlur)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, kSlurHalf, 72 }, { 0, 0, 960, kSlurHalf, 74 }, { 0, 1, 0, kSlurHalf, 76 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 960);
    DoCommand (gOpenScores, kAddSlur, 0);
    ASSERT_EQ (SlursOf (score).size(), 1u);

    CSlur* slur = SlursOf (score)[0].second;
    // Add Slur left nothing selected, so the slur itself is now the whole selection, and Extend
    // Slur works on it and not on a note.
    CSelect::Of (score).AddItem (slur, 0, score.GetTrkBar (0, 0), false);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, kExtendSlur, 0); });
    EXPECT_EQ (score.GetUndoText(), "Undo Extend slur");

    // The slur is looked up again, since the pointer above was taken before the command, its undo
    // and its redo.
    slur = SlursOf (score)[0].second;
    EXPECT_EQ (slur->m_endBar, 1);
    EXPECT_EQ (slur->m_endSlot, SlurNoteSlot (score, 1, 0));
    // The mark must leave the old end note as well as arrive at the new one. They lie in different
    // measures, so Undo has to restore both.
    EXPECT_FALSE (static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 960))->HasLink (CRawNote::SLUR_IN));
    EXPECT_TRUE (static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 1, 0))->HasLink (CRawNote::SLUR_IN));

    // The end is now the last note of the score: nothing follows it.
    const CScoreTask* last = score.GetLastTask();
    const TaskFixture::TState before = TaskFixture::Capture (score);
    DoCommand (gOpenScores, kExtendSlur, 0);
    // The same last task as before shows that nothing was filed for Undo, and the two snapshots
    // show that the score itself did not change.
    EXPECT_EQ (score.GetLastTask(), last);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
}

// Extend Slur on a selected note slurs it to its next note and selects the
// new slur.
TEST_F (AddSlurTaskTest, ExtendSlurFromANote)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kSlurHalf, 72 }, { 0, 0, 960, kSlurHalf, 74 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, kExtendSlur, 0); });
    const auto slurs = SlursOf (score);
    ASSERT_EQ (slurs.size(), 1u);
    EXPECT_EQ (slurs[0].second->m_endSlot, SlurNoteSlot (score, 0, 960));
    // With a note selected there is no slur to extend, so the command files an ordinary "Add Slur"
    // and not an "Extend slur".
    EXPECT_EQ (score.GetUndoText(), "Undo Add Slur");
}

// A new slur plays as the track's "slur" technique says, with its own
// start offset of 10 clocks.
TEST_F (AddSlurTaskTest, NewSlurTakesTheTracksSlurPlayback)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kSlurQuarter, 72 }, { 0, 0, 480, kSlurQuarter, 74 } });
    // The other fields stay zero, so the flag, 105 and channel 3 can reach the slur only from this
    // technique. The offset is left at zero too, and the 10 checked at the end must then come from
    // the slur.
    TPlayback legato {};
    legato.m_flags = TPlayback::DURATION_FLAG;
    legato.m_durValue = 105;
    legato.m_channel = 3;
    score.GetTrack (0)->SetExpressionEvent (5, legato);
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    DoCommand (gOpenScores, kAddSlur, 0);
    const auto slurs = SlursOf (score);
    ASSERT_EQ (slurs.size(), 1u);
    const TPlayback& playback = slurs[0].second->m_playback;
    EXPECT_EQ (playback.m_flags, TPlayback::DURATION_FLAG);
    EXPECT_EQ (playback.m_durValue, 105);
    EXPECT_EQ (playback.m_channel, 3);
    EXPECT_EQ (playback.m_offsetClock[0], 10);
}

// A slur drawn by hand over notes takes the shape "Add Slur" gives a slur
// over the same notes (ends, height and offsets), except that it keeps the
// control points of a short slur however long it is.
TEST_F (AddSlurTaskTest, HandDrawnSlurTakesTheCommandsShape)
{
    // The highest note, 88, lies inside both spans and never at an end. The height is right only
    // if the notes between the ends count too.
    const std::vector<TSlurNote> notes = { { 0, 0, 0, kSlurQuarter, 72 }, { 0, 1, 0, kSlurQuarter, 72 },
                                           { 0, 1, 480, kSlurQuarter, 88 }, { 0, 1, 960, kSlurQuarter, 64 },
                                           { 0, 2, 0, kSlurQuarter, 67 } };
    struct TCase
    {
        const char* name;
        // Must list at least one note, in playing order: the first and last entries give the ends,
        // and the command's score has every entry selected.
        std::vector<std::pair<int, int>> covered;   // bar, clock: first to last
        int handCtrlX0, handCtrlX1;
        int commandCtrlX0, commandCtrlX1;
    };
    const TCase cases[] = {
        { "within a measure", { { 1, 0 }, { 1, 480 }, { 1, 960 } }, 256, 768, 256, 768 },
        { "over two measures and more", { { 0, 0 }, { 1, 0 }, { 1, 480 }, { 1, 960 }, { 2, 0 } }, 256, 768, 204, 819 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto [firstBar, firstClock] = c.covered.front();
        const auto [lastBar, lastClock] = c.covered.back();

        CScore drawn;
        TaskFixture::Build (drawn, 1, 3, notes);
        // The drag ends 20 slots past the last note so that it covers it, but stays within the
        // measure, whose last slot is 1023. A note at 500 gives 520; one at 1010 gives 1023 and
        // not 1030.
        const int endSlot = std::min (1023, SlurNoteSlot (drawn, lastBar, lastClock) + 20);
        const juce::Point<int> end = ToolPress::PressAt (drawn, lastBar, endSlot, 14);
        // The press is at the very start of the measure, not on a note. The slur must still begin
        // at the slot of the first covered note, which the comparison of m_slot below checks.
        const juce::Point<int> press = ToolPress::PressAt (drawn, firstBar, 0, 14);
        TaskFixture::ExpectUndoRedoExact (drawn, [&] {
            EXPECT_TRUE (ToolPress::Drive (new CManualSlurTool (CManualSlurTool::SLUR_COMMAND), press, { end }));
        });
        const auto handSlurs = SlursOf (drawn);
        ASSERT_EQ (handSlurs.size(), 1u);
        const CSlur& hand = *handSlurs[0].second;
        EXPECT_TRUE (hand.IsAbove());
        EXPECT_EQ (hand.m_endBar, lastBar - firstBar);
        EXPECT_EQ (hand.m_endSlot, SlurNoteSlot (drawn, lastBar, lastClock));

        // A second score built from the same notes, so that slots and staff positions can be
        // compared one for one with the drawn slur's.
        CScore commanded;
        TaskFixture::Build (commanded, 1, 3, notes);
        for (const auto& [bar, clock] : c.covered)
            TaskFixture::Select (commanded, 0, bar, clock);
        // The drawn slur lies above, so Alt asks the command for the same side. On different sides
        // the heights could not be compared.
        gAltDown = true;
        TaskFixture::ExpectUndoRedoExact (commanded, [&] { DoCommand (gOpenScores, kAddSlur, 0); });
        gAltDown = false;
        const auto commandSlurs = SlursOf (commanded);
        ASSERT_EQ (commandSlurs.size(), 1u);
        const CSlur& command = *commandSlurs[0].second;
        ASSERT_TRUE (command.IsAbove());

        EXPECT_EQ (hand.m_slot, command.m_slot);
        EXPECT_EQ (hand.m_endSlot, command.m_endSlot);
        EXPECT_EQ (hand.m_startSPos, command.m_startSPos);
        EXPECT_EQ (hand.m_endSPos, command.m_endSPos);
        EXPECT_EQ (hand.m_ctrlY0, command.m_ctrlY0);
        EXPECT_EQ (hand.m_ctrlY1, command.m_ctrlY1);
        EXPECT_EQ (hand.m_startVOffset, command.m_startVOffset);
        EXPECT_EQ (hand.m_endVOffset, command.m_endVOffset);
        // The one place where the two may differ. Over the longer span the drawn slur keeps 256
        // and 768 while the command gives 204 and 819; within a measure they agree.
        EXPECT_EQ (hand.m_ctrlX0, c.handCtrlX0);
        EXPECT_EQ (hand.m_ctrlX1, c.handCtrlX1);
        EXPECT_EQ (command.m_ctrlX0, c.commandCtrlX0);
        EXPECT_EQ (command.m_ctrlX1, c.commandCtrlX1);
        EXPECT_NE (hand.m_ctrlY0, CManualSlurTool::CTRL_Y) << "the drawn height gave way to the notes' shape";
    }
}
