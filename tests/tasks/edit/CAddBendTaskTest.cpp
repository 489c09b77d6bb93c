// The guitar palette's bend cells on a selected note, run through the
// command router as the palette's insert command runs them.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CBend.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "support/TaskFixture.h"
#include "tasks/core/CMarkTool.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int kBendQuarter = QUARTER_NOTE_INDEX;
    // The item code of the first bend cell of the guitar box.
    constexpr int kFirstBendCell = 16;

    // The live bends of track 0's first measure.
    std::vector<CBend*> BendsOf (CScore& score)
    {
        std::vector<CBend*> bends;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == BEND_OBJ)
                bends.push_back (static_cast<CBend*> (item));
        return bends;
    }

    using AddBendTaskTest = TaskFixture::TTaskTest;
}

// A bend cell with a note selected: a bend (type 33) of the cell's kind to
// the next note, its release point halfway; the slide cell gives a slide
// and makes it the tool's style.
TEST_F (AddBendTaskTest, BendCellOnASelectedNote)
{
    struct TCase
    {
        int parameter;
        int kind;
    };
    for (const TCase c : { TCase { CBend::BEND_RELEASE, CBend::BEND_RELEASE }, TCase { 23, 32 } })
    {
        SCOPED_TRACE (c.parameter);
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, kBendQuarter, 67 }, { 0, 0, 480, kBendQuarter, 69 } });
        TaskFixture::Select (score, 0, 0, 0);
        gToolState.m_tool = CMarkTool::INSERT_TOOL;
        gToolState.m_tab = 0;
        gToolState.m_kind = CMarkTool::GUITAR_PALETTE;
        gToolState.m_code = kFirstBendCell + c.parameter;
        gToolState.m_symbolStyle = 0;

        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, CMarkTool::TOOL_COMMAND, 0); });
        EXPECT_EQ (score.GetUndoText(), "Undo Add Bend");
        const auto bends = BendsOf (score);
        ASSERT_EQ (bends.size(), 1u);
        const CBend& bend = *bends[0];
        EXPECT_EQ (bend.m_kind, c.kind);
        EXPECT_EQ (bend.m_slot, TaskFixture::HeadAt (score, 0, 0, 0)->m_slot);
        EXPECT_EQ (bend.m_endSlot, TaskFixture::HeadAt (score, 0, 0, 480)->m_slot);
        if (c.kind == CBend::BEND_RELEASE)
        {
            ASSERT_EQ (bend.PointCount(), 1);
            EXPECT_EQ (bend.GetPointSlot (0), (bend.m_endSlot - bend.m_slot) / 2);
        }
        else
            EXPECT_EQ (gToolState.m_symbolStyle, 32);
    }
}
