// "Add Parentheses", "Add Bracket" and "Add Pedal" on a laid-out score,
// run through the command router as the Notes menu runs them.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CGroup.h"
#include "items/CPedal.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CNote.h"
#include "notation/DragState.h"
#include "support/TaskFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int kAddParentheses = 0x3505;
    constexpr int kAddBracket = 0x3507;
    constexpr int kAddPedal = 0x3502;      // the bracket pedal; 0x3503 and 0x3504 the others
    constexpr int kGroupQuarter = QUARTER_NOTE_INDEX;

    // The live items of a type in track 0's first measure.
    template <typename T>
    std::vector<T*> GroupItemsOf (CScore& score, TItemType type)
    {
        std::vector<T*> found;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == type)
                found.push_back (static_cast<T*> (item));
        return found;
    }

    // The note of voice 0 at a clock of track 0's first measure.
    CNote& GroupNoteAt (CScore& score, int clock)
    {
        return *static_cast<CNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
    }

    class AddGroupTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gShiftDown = gAltDown = gCtrlDown = false;
        }
        void TearDown() override
        {
            gCtrlDown = false;
            TaskFixture::TTaskTest::TearDown();
        }
    };
}

// Parentheses on one note toggle the parentheses of its selected heads and
// add no item; done twice the heads are as they were. With Ctrl held a
// parentheses item is added instead.
TEST_F (AddGroupTaskTest, ParenthesesOnOneNoteToggleTheSelectedHeads)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kGroupQuarter, 72 }, { 0, 0, 0, kGroupQuarter, 76, true }, { 0, 0, 480, kGroupQuarter, 74 } });
    // Only the C of the chord selected.
    const auto selectTheC = [&score] {
        TaskFixture::Select (score, 0, 0, 0);
        CNote& chord = GroupNoteAt (score, 0);
        for (int p = 0; p < chord.m_numParts; ++p)
            chord.GetPart (p)->SetSelected (chord.GetPart (p)->m_pitch == 72);
    };
    selectTheC();
    const TaskFixture::TState start = TaskFixture::CaptureUnselected (score);

    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kAddParentheses, 0); });
    EXPECT_EQ (score.GetUndoText(), "Undo Add Parentheses");
    EXPECT_TRUE (GroupItemsOf<CGroup> (score, GROUP_OBJ).empty());
    const CNote& note = GroupNoteAt (score, 0);
    ASSERT_EQ (note.m_numParts, 2);
    for (int p = 0; p < note.m_numParts; ++p)
        EXPECT_EQ ((note.GetPart (p)->m_links & THeadPart::PAREN) != 0, note.GetPart (p)->m_pitch == 72) << "head " << p;

    // The same head again: the parentheses go.
    selectTheC();
    DoCommand (gOpenScores, kAddParentheses, 0);
    EXPECT_EQ (TaskFixture::Describe (start, TaskFixture::CaptureUnselected (score)), "");

    gCtrlDown = true;
    TaskFixture::Select (score, 0, 0, 0);
    DoCommand (gOpenScores, kAddParentheses, 0);
    ASSERT_EQ (GroupItemsOf<CGroup> (score, GROUP_OBJ).size(), 1u);
    EXPECT_EQ (GroupItemsOf<CGroup> (score, GROUP_OBJ)[0]->m_kind, CGroup::PARENTHESES);
}

// A bracket over several notes becomes the bracket with hooks from the
// first to the last; over one note it stays a vertical bracket from just
// above to just below it.
TEST_F (AddGroupTaskTest, BracketSpansSeveralNotesAndStandsBesideOne)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kGroupQuarter, 72 }, { 0, 0, 480, kGroupQuarter, 74 }, { 0, 0, 960, kGroupQuarter, 76 } });
    for (const int clock : { 0, 480, 960 })
        TaskFixture::Select (score, 0, 0, clock);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kAddBracket, 0); });
    EXPECT_EQ (score.GetUndoText(), "Undo Add Bracket");
    auto groups = GroupItemsOf<CGroup> (score, GROUP_OBJ);
    ASSERT_EQ (groups.size(), 1u);
    EXPECT_EQ (groups[0]->m_kind, CGroup::HORIZONTAL_BRACKET);
    EXPECT_EQ (groups[0]->m_slot, GroupNoteAt (score, 0).m_slot);
    EXPECT_EQ (groups[0]->m_endSlot, GroupNoteAt (score, 960).m_slot);
    EXPECT_EQ (groups[0]->m_endHOffset, 132);

    CScore single;
    TaskFixture::Build (single, 1, 1, { { 0, 0, 0, kGroupQuarter, 72 }, { 0, 0, 480, kGroupQuarter, 74 } });
    TaskFixture::Select (single, 0, 0, 480);
    TaskFixture::ExpectUndoRedoExact (single, [&] { DoCommand (gOpenScores, kAddBracket, 0); });
    groups = GroupItemsOf<CGroup> (single, GROUP_OBJ);
    ASSERT_EQ (groups.size(), 1u);
    const CNote& note = GroupNoteAt (single, 480);
    EXPECT_EQ (groups[0]->m_kind, CGroup::VERTICAL_BRACKET);
    EXPECT_EQ (groups[0]->m_endSlot, note.m_slot);
    EXPECT_EQ (groups[0]->m_startSPos, note.GetOuterSPos (true, false));
    EXPECT_EQ (groups[0]->m_endSPos, note.GetOuterSPos (false, false));
}

// A pedal lies at staff position -8 whether the notes are high or low, from
// the first selected note to the last.
TEST_F (AddGroupTaskTest, PedalLiesAtMinusEightWhateverTheNotes)
{
    for (const int pitch : { 60, 84 })
    {
        SCOPED_TRACE (pitch);
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kGroupQuarter, pitch }, { 0, 0, 480, kGroupQuarter, pitch }, { 0, 0, 960, kGroupQuarter, pitch } });
        for (const int clock : { 0, 960 })
            TaskFixture::Select (score, 0, 0, clock);
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kAddPedal, 0); });
        EXPECT_EQ (score.GetUndoText(), "Undo Add Pedal");
        const auto pedals = GroupItemsOf<CPedal> (score, PEDAL_OBJ);
        ASSERT_EQ (pedals.size(), 1u);
        EXPECT_EQ (pedals[0]->m_kind, CPedal::BRACKET);
        EXPECT_EQ (pedals[0]->m_startSPos, -8);
        EXPECT_EQ (pedals[0]->m_endSPos, -8);
        EXPECT_EQ (pedals[0]->m_slot, GroupNoteAt (score, 0).m_slot);
        EXPECT_EQ (pedals[0]->m_endSlot, GroupNoteAt (score, 960).m_slot);
    }
}
