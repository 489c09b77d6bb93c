// The pen commands on a selection holding a slur, a pedal line and a
// rectangle, run through the command router as the tool panel's pen menus
// send them.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CGraphic.h"
#include "items/CPedal.h"
#include "items/CSlur.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CPenTask.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int kPenDotted = 13593;
    constexpr int kPenTwoPoints = 13599;
    constexpr int kPenOpaque = 13607;
    constexpr int kPenArrowAtEnd = 13610;

    // The first live item of a type in track 0's first measure.
    template <typename T>
    T& PenItem (CScore& score, TItemType type)
    {
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == type)
                return *static_cast<T*> (item);
        throw std::runtime_error ("no such item");
    }

    class PenTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        // Two notes with a slur, a pedal line and a rectangle in measure 0,
        // the three items selected.
        void BuildPenScore (CScore& score)
        {
            constexpr int quarter = QUARTER_NOTE_INDEX;
            TaskFixture::Build (score, 1, 1, { { 0, 0, 0, quarter, 72 }, { 0, 0, 480, quarter, 74 } });
            CTrkBar& trkBar = *score.GetTrkBar (0, 0);
            RawItems::TBytes slur = RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, 0, 0, 0, 300, 2, 3, 72);
            RawItems::TBytes pedal = RawItems::Spanner (PEDAL_OBJ, CPedal::RECORD_LENGTH, 0, 0, 0, 600, -8, -8, 0);
            RawItems::TBytes rect = RawItems::Record (GR_RECT_OBJ, 76, 0, 100);
            for (RawItems::TBytes* bytes : { &slur, &pedal, &rect })
                ASSERT_NE (trkBar.InsertItem (RawItems::Item (*bytes), true), nullptr);
            CSelect& selection = CSelect::Of (score);
            for (const TItemType type : { SLUR_OBJ, PEDAL_OBJ, GR_RECT_OBJ })
                selection.AddItem (&PenItem<CBarItem> (score, type), 0, &trkBar, false);
        }
    };
}

// "Dotted": the slur and the rectangle dotted, the pedal line solid. The
// two-point entry: the slur alone, the pedal line and the rectangle 32
// sixteenths thick. "Opaque" and the end arrow: only the rectangle.
TEST_F (PenTaskTest, EachItemTakesWhatItCanDraw)
{
    CScore score;
    BuildPenScore (score);
    PenItem<CPedal> (score, PEDAL_OBJ).m_style = CTieType::STYLE_DASHED;

    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kPenDotted, 0); });
    EXPECT_EQ (score.GetUndoText(), "Undo Pen Task");
    EXPECT_EQ (PenItem<CSlur> (score, SLUR_OBJ).m_style, CTieType::STYLE_DOTTED);
    EXPECT_EQ (PenItem<CPedal> (score, PEDAL_OBJ).m_style, CTieType::STYLE_SOLID);
    EXPECT_EQ (PenItem<CGraphic> (score, GR_RECT_OBJ).m_penStyle, 2);
    EXPECT_EQ (CSelect::Of (score).m_numSelected, 3) << "the selection stays";

    const std::uint8_t slurWidth = PenItem<CSlur> (score, SLUR_OBJ).m_penWidth;
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, kPenTwoPoints, 0); });
    EXPECT_EQ (PenItem<CSlur> (score, SLUR_OBJ).m_penWidth, slurWidth);
    EXPECT_EQ (PenItem<CPedal> (score, PEDAL_OBJ).m_penWidth, 32);
    EXPECT_EQ (PenItem<CGraphic> (score, GR_RECT_OBJ).m_penWidth, 32);

    const std::vector<std::uint8_t> slurBytes (PenItem<CSlur> (score, SLUR_OBJ).GetBytes(),
                                               PenItem<CSlur> (score, SLUR_OBJ).GetBytes() + CSlur::RECORD_LENGTH);
    DoCommand (gOpenScores, kPenOpaque, 0);
    DoCommand (gOpenScores, kPenArrowAtEnd, 0);
    EXPECT_EQ (std::vector<std::uint8_t> (PenItem<CSlur> (score, SLUR_OBJ).GetBytes(),
                                          PenItem<CSlur> (score, SLUR_OBJ).GetBytes() + CSlur::RECORD_LENGTH),
               slurBytes);
    const CGraphic& rect = PenItem<CGraphic> (score, GR_RECT_OBJ);
    EXPECT_TRUE (rect.HasFlag (CGraphic::OPAQUE));
    EXPECT_FALSE (rect.HasFlag (CGraphic::START_ARROW));
    EXPECT_TRUE (rect.HasFlag (CGraphic::END_ARROW));
}

// The thickness of each entry of the thickness menu, in 1/16 point.
TEST (PenTaskThicknessTest, MenuEntriesGiveTheirThickness)
{
    const int expected[] = { 0, 4, 8, 12, 16, 32, 48, 64, 80, 96, 112, 128 };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (CPenTask::ThicknessOf (13594 + i), expected[i]) << i;
    EXPECT_EQ (CPenTask::ThicknessOf (13593), -1);
    EXPECT_EQ (CPenTask::ThicknessOf (13606), -1);
}
