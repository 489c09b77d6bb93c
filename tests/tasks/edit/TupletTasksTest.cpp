// The tuplet commands on a laid-out score, run through the command router,
// with the tuplet dialog answered by the test.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CTieType.h"
#include "items/CTuplet.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTieTask.h"
#include "tasks/edit/CAddTupletTask.h"
#include "tasks/edit/CEditTupletTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    constexpr int TUPLET = 0x2578;
    constexpr int TRIPLET = 0x2579;
    constexpr int EDIT_TUPLET = 0x3311;

    // What the test's tuplet dialog saw and answers.
    TTupletInfo gSeenInfo;
    int gAnswerTop = 3;
    int gAnswerBottom = 2;
    std::uint8_t gEditedFlags = 0;

    // The dialog: remembers the preset, answers the chosen ratio.
    bool AnswerTupletDialog (TTupletInfo& info)
    {
        gSeenInfo = info;
        info.top = gAnswerTop;
        info.bottom = gAnswerBottom;
        return true;
    }

    // The edit dialog: new style bits and another number, change-all on.
    bool AnswerEditDialog (CBarItem& tuplet, bool& changeAll)
    {
        auto& record = static_cast<CTuplet&> (tuplet);
        record.m_tupletFlags = gEditedFlags;
        record.m_tupletTop = 9;
        changeAll = true;
        return true;
    }

    // The live tuplets of track 0's first measure.
    std::vector<CTuplet*> TupletsOf (CScore& score)
    {
        std::vector<CTuplet*> tuplets;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == TUPLET_OBJ)
                tuplets.push_back (static_cast<CTuplet*> (item));
        return tuplets;
    }

    // n eighths from clock 0, the first count selected.
    void BuildTupletEighths (CScore& score, int n, int count)
    {
        std::vector<TaskFixture::TNote> notes;
        for (int i = 0; i < n; ++i)
            notes.push_back ({ 0, 0, i * 240, EIGHTH_NOTE_INDEX, i % 2 == 0 ? 72 : 74 });
        TaskFixture::Build (score, 1, 1, notes);
        for (int i = 0; i < count; ++i)
            TaskFixture::Select (score, 0, 0, i * 240);
    }

    // Selects the notes at clocks.
    void SelectClocks (CScore& score, std::initializer_list<int> clocks)
    {
        for (const int clock : clocks)
            TaskFixture::Select (score, 0, 0, clock);
    }

    class TupletTasksTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gTupletDialogLinks.runTupletDlg = AnswerTupletDialog;
            gTupletDialogLinks.editTuplet = AnswerEditDialog;
            gSeenInfo = {};
        }
    };
}

// Three eighths with "Triplet": a 3:2 tuplet of eighths over 480 clocks,
// each playing 160; "Triplet" again replaces it rather than stacking one.
TEST_F (TupletTasksTest, TripletOfEighthsAndItsReplacement)
{
    CScore score;
    BuildTupletEighths (score, 8, 3);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    ASSERT_EQ (TupletsOf (score).size(), 1u);
    EXPECT_EQ (TupletsOf (score)[0]->m_tupletTop, 3);
    EXPECT_EQ (TupletsOf (score)[0]->m_tupletBot, 2);
    for (const int clock : { 0, 160, 320 })
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
        ASSERT_NE (note, nullptr) << clock;
        EXPECT_EQ (note->GetValueIndex(), EIGHTH_NOTE_INDEX);
        EXPECT_EQ (note->m_tupletTop, 3);
        EXPECT_EQ (note->m_tupletBot, 2);
        EXPECT_EQ (note->GetPart (0)->m_clocks, 160);
    }
    EXPECT_NE (TaskFixture::HeadAt (score, 0, 0, 480), nullptr) << "the tuplet spans a quarter";
    EXPECT_EQ (gTupletInfo.unit, EIGHTH_NOTE_INDEX);

    SelectClocks (score, { 0, 160, 320 });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    EXPECT_EQ (TupletsOf (score).size(), 1u);
}

// With "Change playback durations" off the triplet's notes move to 0, 160
// and 320 but keep sounding at 0, 240 and 480: each head's offset takes
// the difference, added to the offset it had.
TEST_F (TupletTasksTest, TripletWithoutNewLengthsKeepsTheSound)
{
    CScore score;
    BuildTupletEighths (score, 8, 3);
    static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 240))->GetPart (0)->m_offsetTime = 10;
    const int length = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0))->GetPart (0)->m_clocks;
    gTupletInfo.changePlayback = false;
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    const int clocks[] = { 0, 160, 320 };
    const int sounding[] = { 0, 250, 480 };
    for (int i = 0; i < 3; ++i)
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clocks[i]));
        ASSERT_NE (note, nullptr) << clocks[i];
        EXPECT_EQ (note->m_clock + note->GetPart (0)->m_offsetTime, sounding[i]) << clocks[i];
        EXPECT_EQ (note->GetPart (0)->m_clocks, length) << "lengths stay";
    }
}

// "Tuplet" presets 5:4 for five notes and keeps the last ratio for four; a
// bottom of 0 from the dialog is refused with nothing changed or filed.
TEST_F (TupletTasksTest, DialogPresetsAndBadRatio)
{
    CScore score;
    BuildTupletEighths (score, 8, 5);
    gAnswerTop = 5;
    gAnswerBottom = 4;
    DoCommand (gOpenScores, TUPLET, 0);
    EXPECT_EQ (gSeenInfo.top, 5);
    EXPECT_EQ (gSeenInfo.bottom, 4);

    gScore = gMainScore = nullptr;
    ResetProgramGlobals();
    gTupletDialogLinks.runTupletDlg = AnswerTupletDialog;
    CScore four;
    BuildTupletEighths (four, 8, 4);
    gTupletInfo.top = 6;
    gTupletInfo.bottom = 4;
    gAnswerTop = 3;
    gAnswerBottom = 0;
    const TaskFixture::TState before = TaskFixture::Capture (four);
    const int filed = four.GetUndoIndex();
    DoCommand (gOpenScores, TUPLET, 0);
    EXPECT_EQ (gSeenInfo.top, 6);
    EXPECT_EQ (gSeenInfo.bottom, 4);
    EXPECT_EQ (four.GetUndoIndex(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (four)), "");
}

// With all voices active the selection also covers a voice none of whose
// items is selected: the tuplet made in the first voice stays undoable.
TEST_F (TupletTasksTest, EmptyVoicePassKeepsTheEditUndoable)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, EIGHTH_NOTE_INDEX, 72 }, { 0, 0, 240, EIGHTH_NOTE_INDEX, 74 },
                                      { 0, 0, 480, EIGHTH_NOTE_INDEX, 72 }, { 0, 0, 720, EIGHTH_NOTE_INDEX, 74 },
                                      { 0, 0, 960, HALF_NOTE_INDEX, 72 },
                                      { 0, 0, 0, HALF_NOTE_INDEX, 60, false, false, false, 1 },
                                      { 0, 0, 960, HALF_NOTE_INDEX, 60, false, false, false, 1 } });
    SelectClocks (score, { 0, 240, 480 });
    score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 1;
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    EXPECT_EQ (TupletsOf (score).size(), 1u);
}

// "Edit Tuplet" with change-all copies the four style bits into every
// tuplet and nothing else (the edited number stays on the dialog's copy).
TEST_F (TupletTasksTest, EditTupletChangeAllCopiesOnlyTheStyleBits)
{
    CScore score;
    BuildTupletEighths (score, 8, 3);
    DoCommand (gOpenScores, TRIPLET, 0);
    SelectClocks (score, { 960, 1200, 1440 });
    DoCommand (gOpenScores, TRIPLET, 0);
    std::vector<CTuplet*> tuplets = TupletsOf (score);
    ASSERT_EQ (tuplets.size(), 2u);
    tuplets[1]->SetFlag (CTuplet::ALWAYS_ABOVE, true);
    const std::uint8_t otherBits = tuplets[1]->m_tupletFlags & ~CEditTupletTask::STYLE_BITS;
    gEditedFlags = CTuplet::HAS_SLUR | CTuplet::SHOW_SECOND | CTuplet::ALWAYS_BELOW;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        item->DeSelect();
    CSelect::Of (score).DeselectItems();
    CSelect::Of (score).AddItem (tuplets[0], 0, score.GetTrkBar (0, 0), false);
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type != TUPLET_OBJ)
            item->DeSelect();

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, EDIT_TUPLET, 0); });
    for (CTuplet* tuplet : TupletsOf (score))
    {
        EXPECT_EQ (tuplet->m_tupletTop, 3);
        EXPECT_EQ (tuplet->m_tupletFlags & CEditTupletTask::STYLE_BITS, CTuplet::HAS_SLUR | CTuplet::SHOW_SECOND);
    }
    EXPECT_EQ (TupletsOf (score)[1]->m_tupletFlags & ~CEditTupletTask::STYLE_BITS, otherBits);
}

// A grace note selected with three eighths stays out of the triplet: the
// tuplet over the eighths leaves it without the tuplet flag and numbers,
// and it still plays before the second eighth.
TEST_F (TupletTasksTest, GraceNoteInsideTheSelectionStaysOutOfTheTriplet)
{
    CScore score;
    std::vector<TaskFixture::TNote> notes;
    for (int i = 0; i < 8; ++i)
        notes.push_back ({ 0, 0, i * 240, EIGHTH_NOTE_INDEX, i % 2 == 0 ? 72 : 74 });
    TaskFixture::TNote grace { 0, 0, 240, EIGHTH_NOTE_INDEX, 77 };
    grace.grace = true;
    notes.push_back (grace);
    TaskFixture::Build (score, 1, 1, notes);
    const auto graceNote = [&]() -> CRawNote* {
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ && static_cast<CRawHead*> (item)->HasFlag (CRawHead::GRACE))
                return static_cast<CRawNote*> (item);
        return nullptr;
    };
    ASSERT_NE (graceNote(), nullptr);
    SelectClocks (score, { 0, 240, 480 });
    CSelect::Of (score).AddItem (graceNote(), CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    ASSERT_EQ (TupletsOf (score).size(), 1u);
    CRawNote* after = graceNote();
    ASSERT_NE (after, nullptr);
    EXPECT_FALSE (after->HasFlag (CRawHead::HAS_TUPLET));
    EXPECT_EQ (after->m_tupletTop, 0);
    EXPECT_EQ (after->m_tupletBot, 0);
    for (const int clock : { 0, 160, 320 })
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
        ASSERT_NE (note, nullptr) << clock;
        EXPECT_TRUE (note->HasFlag (CRawHead::HAS_TUPLET)) << clock;
    }
}

namespace
{
    // A head to play: pitch, performed start from the note's clock, length.
    struct TPlayed
    {
        int pitch;
        int offset;
        int length;
    };

    // A written note found after the task: clock, value, pitches from the
    // lowest, the heads' offsets and lengths.
    struct TWritten
    {
        int clock;
        int value;
        std::vector<int> pitches;
        std::vector<int> offsets;
        std::vector<int> lengths;
    };

    // The live notes of voice 0 of track 0's first measure, in clock order.
    std::vector<TWritten> WrittenNotes (CScore& score)
    {
        std::vector<TWritten> notes;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ)
            {
                const auto& note = *static_cast<CRawNote*> (item);
                TWritten written { note.m_clock, note.m_type == NOTE_OBJ ? note.GetValueIndex() : -1, {}, {}, {} };
                std::vector<int> heads;
                for (int n = 0; n < note.m_numParts; ++n)
                    heads.push_back (n);
                std::sort (heads.begin(), heads.end(),
                           [&] (int a, int b) { return note.GetPart (a)->m_pitch < note.GetPart (b)->m_pitch; });
                for (const int n : heads)
                {
                    written.pitches.push_back (note.GetPart (n)->m_pitch);
                    written.offsets.push_back (note.GetPart (n)->m_offsetTime);
                    written.lengths.push_back (note.GetPart (n)->m_clocks);
                }
                notes.push_back (written);
            }
        std::stable_sort (notes.begin(), notes.end(), [] (const TWritten& a, const TWritten& b) { return a.clock < b.clock; });
        return notes;
    }

    // What a written note list reads as, for comparing with the expected one.
    std::string Describe (const std::vector<TWritten>& notes)
    {
        std::string text;
        for (const TWritten& note : notes)
        {
            text += "@" + std::to_string (note.clock) + " v" + std::to_string (note.value);
            for (std::size_t h = 0; h < note.pitches.size(); ++h)
                text += " " + std::to_string (note.pitches[h]) + "+" + std::to_string (note.offsets[h]) + "/"
                        + std::to_string (note.lengths[h]);
            text += ";";
        }
        return text;
    }

    // Fills a note record's heads with the played ones (naturals).
    void PutHeads (CRawNote& note, const std::vector<TPlayed>& heads)
    {
        for (std::size_t h = 0; h < heads.size(); ++h)
        {
            THeadPart& part = *note.GetPart (static_cast<int> (h));
            part.m_pitch = static_cast<std::uint8_t> (heads[h].pitch);
            part.m_sPos = static_cast<std::int8_t> (TaskFixture::StaffPosOfPitch (heads[h].pitch));
            part.m_onVelocity = 90;
            part.m_offVelocity = 64;
            part.m_clocks = static_cast<std::uint16_t> (heads[h].length);
            part.m_offsetTime = static_cast<std::int16_t> (heads[h].offset);
        }
    }
}

// A selected chord whose heads were played one after another is split at
// the tuplet's member steps: each head (or heads played together) becomes
// its own note of the tuplet, still sounding when it did.
TEST_F (TupletTasksTest, ChordSplitsByRoundedOnset)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 76, true },
                                      { 0, 0, 0, QUARTER_NOTE_INDEX, 79, true },
                                      { 0, 0, 480, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 960, HALF_NOTE_INDEX, 74 } });
    auto* chord = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    ASSERT_EQ (chord->m_numParts, 3);
    // Played as an arpeggio: C at 0, E at 150 (rounds to 160), G at 330.
    for (int n = 0; n < 3; ++n)
    {
        THeadPart& part = *chord->GetPart (n);
        part.m_offsetTime = static_cast<std::int16_t> (part.m_pitch == 72 ? 0 : part.m_pitch == 76 ? 150 : 330);
        part.m_clocks = 140;
    }
    SelectClocks (score, { 0 });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    EXPECT_EQ (Describe (WrittenNotes (score)),
               "@0 v4 72+0/140;@160 v4 76+-10/140;@320 v4 79+10/140;@480 v3 72+0/480;@960 v2 74+0/480;");
    ASSERT_EQ (TupletsOf (score).size(), 1u);
    for (const int clock : { 0, 160, 320 })
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
        ASSERT_NE (note, nullptr) << clock;
        EXPECT_EQ (note->m_tupletTop, 3) << clock;
        EXPECT_EQ (note->m_tupletBot, 2) << clock;
    }
}

// Played (raw) notes made a triplet are written out as notes of the unit,
// one per member step of their onsets: heads played within a step share a
// note, a shortened playback gives each head one member's length and keeps
// the offsets.
TEST_F (TupletTasksTest, RawNotesAreWrittenOutAsTheTuplet)
{
    struct TCase
    {
        const char* name;
        std::vector<std::pair<int, std::vector<TPlayed>>> raw;   // clock, heads
        int value;
        std::string expected;
    };
    const TCase cases[] = {
        { "three eighths, played on the thirds",
          { { 0, { { 72, 0, 150 } } }, { 160, { { 74, 0, 150 } } }, { 320, { { 76, 0, 150 } } } },
          EIGHTH_NOTE_INDEX, "@0 v4 72+0/160;@160 v4 74+0/160;@320 v4 76+0/160;" },
        { "one quarter spread over two steps",
          { { 0, { { 72, 0, 400 }, { 76, 10, 400 }, { 79, 170, 300 } } } },
          QUARTER_NOTE_INDEX, "@0 v4 72+0/400 76+10/400;@160 v4 79+10/300;" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        gScore = gMainScore = nullptr;
        ResetProgramGlobals();
        gTupletDialogLinks.runTupletDlg = AnswerTupletDialog;
        CScore score;
        TaskFixture::Build (score, 1, 1, {});
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        for (const auto& [clock, heads] : c.raw)
        {
            std::vector<RawItems::THead> parts (heads.size());
            RawItems::TBytes bytes = RawItems::Note (clock, trkBar.ClockToSlot (clock), c.value, 0, 0, parts);
            auto& note = reinterpret_cast<CRawNote&> (RawItems::Item (bytes));
            note.m_type = RAWNOTE_OBJ;
            note.SetNoteFlag (CRawNote::RECORDED, true);
            PutHeads (note, heads);
            ASSERT_NE (trkBar.GetItems()->InsertItemByClock (note), nullptr);
        }
        trkBar.LinkChain();
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
            if (item->m_type == RAWNOTE_OBJ)
                CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, &trkBar, false);

        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
        EXPECT_EQ (Describe (WrittenNotes (score)), c.expected);
        ASSERT_EQ (TupletsOf (score).size(), 1u);
        EXPECT_EQ (TupletsOf (score)[0]->m_tupletTop, 3);
    }
}

// A triplet of slash notes repairs their slash-notation spanners: a tie
// between two of them that had lost its slash look is drawn for slash
// notation above the notes again.
TEST_F (TupletTasksTest, SlashNotesHaveTheirTiesRepaired)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, EIGHTH_NOTE_INDEX, 72 }, { 0, 0, 240, EIGHTH_NOTE_INDEX, 72 },
                                      { 0, 0, 480, EIGHTH_NOTE_INDEX, 72 }, { 0, 0, 720, EIGHTH_NOTE_INDEX, 72 },
                                      { 0, 0, 960, HALF_NOTE_INDEX, 72 } });
    for (const int clock : { 0, 240, 480 })
        static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock))->SetHeadType (2, 0);
    SelectClocks (score, { 0, 240 });
    auto* tie = new CAddTieTask;
    tie->CommandTask (&score, "Add Tie", CAddTieTask::CMD_TIE, 0);
    score.DoTask (tie);
    const auto theTie = [&] () -> CTieType& {
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == TIE_OBJ)
                return static_cast<CTieType&> (*item);
        throw std::runtime_error ("no tie");
    };
    ASSERT_TRUE (theTie().IsRhythmic());
    theTie().SetIsRhythmic (false);
    theTie().SetAbove (false);
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        item->DeSelect();
    CSelect::Of (score).DeselectItems();
    SelectClocks (score, { 0, 240, 480 });

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    ASSERT_EQ (TupletsOf (score).size(), 1u);
    EXPECT_TRUE (theTie().IsRhythmic());
    EXPECT_TRUE (theTie().IsAbove());
}
