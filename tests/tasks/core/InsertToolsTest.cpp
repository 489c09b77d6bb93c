// The ottava, pedal and hand-drawn slur tools pressed, dragged and
// released on a laid-out score as the page view drives them, each checked
// through undo and redo byte for byte.

#include "items/CBarre.h"
#include "items/CBend.h"
#include "items/CGrCurve.h"
#include "items/CGrRndRect.h"
#include "items/CGraphic.h"
#include "items/CHarpPed.h"
#include "items/COttava.h"
#include "items/CPedal.h"
#include "items/CSlur.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CNote.h"
#include "notation/CRawHead.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "notation/ToolOptions.h"
#include "support/TaskFixture.h"
#include "support/ToolPress.h"
#include "tasks/core/CBendTool.h"
#include "tasks/core/CGraphicTool.h"
#include "tasks/core/CHarpTool.h"
#include "tasks/core/CManualSlurTool.h"
#include "tasks/core/COttavaTool.h"
#include "tasks/core/CPedalTool.h"
#include "tasks/core/ToolLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    constexpr int TOOL_Q = QUARTER_NOTE_INDEX;

    class InsertToolsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 3, { { 0, 0, 0, TOOL_Q, 72 }, { 0, 1, 0, TOOL_Q, 72 },
                                                 { 0, 1, 480, TOOL_Q, 88 }, { 0, 1, 960, TOOL_Q, 64 },
                                                 { 0, 2, 0, TOOL_Q, 67 } });
        }

        juce::Point<int> PressAt (int bar, int slot, int staffPos) { return ToolPress::PressAt (m_score, bar, slot, staffPos); }

        // The staff of the track in a measure's system.
        CStaff& Staff (int bar) { return *m_score.GetLine (m_score.GetBar (bar)->m_lineIndex)->GetStaff (0); }

        static bool Drive (CDragTask* tool, juce::Point<int> press, const std::vector<juce::Point<int>>& moves)
        {
            return ToolPress::Drive (tool, press, moves);
        }

        // The live items of a type in a measure.
        std::vector<CBarItem*> ItemsOf (int bar, TItemType type) { return ToolPress::ItemsOf (m_score, bar, type); }

        CScore m_score;
    };
}

// The gap past the last note in slots: rounded up, and nothing for a
// measure without a note area.
TEST_F (InsertToolsTest, OttavaGapInSlots)
{
    struct TCase
    {
        int gap;
        int width;
        int slots;
    };
    const TCase cases[] = { { 35, 1000, 36 }, { 112, 2048, 56 }, { 35, 0, 0 }, { 35, -20, 0 }, { 0, 500, 0 } };
    for (const TCase& c : cases)
        EXPECT_EQ (COttavaTool::GapInSlots (c.gap, c.width), c.slots) << c.gap << " over " << c.width;
}

// An up-ottava clears the measure's highest note and ends past its last
// note; a down-ottava lies below the staff.
TEST_F (InsertToolsTest, OttavaAboveTheHighestNote)
{
    const juce::Point<int> press = PressAt (1, 0, 6);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Drive (new COttavaTool (COttavaTool::UP_COMMAND), press, {}));
    });
    auto ottavas = ItemsOf (1, OTTAVA_OBJ);
    ASSERT_EQ (ottavas.size(), 1u);
    const auto& up = static_cast<const COttava&> (*ottavas[0]);
    EXPECT_EQ (up.GetOttavaType(), COttava::OTTAVA_ALTA);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Ottava");

    const CStaff& staff = Staff (1);
    const int lineY = staff.GetTop (0) + up.m_vOffset * static_cast<int> (staff.GetFontSize (0)) / 100;
    for (CBarItem* item : ItemsOf (1, NOTE_OBJ))
    {
        const int headTop = staff.PosToY (reinterpret_cast<const CNote&> (*item).GetOuterSPos (true, false), 0, 0);
        EXPECT_LT (lineY, headTop) << "the line lies above every note";
        EXPECT_GT (up.m_endSlot, item->m_slot) << "the line reaches past every note";
    }
    EXPECT_LE (up.m_vOffset, -COttavaTool::DEFAULT_V_OFFSET);

    const juce::Point<int> low = PressAt (2, 0, -6);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Drive (new COttavaTool (COttavaTool::DOWN_COMMAND), low, {}));
    });
    ottavas = ItemsOf (2, OTTAVA_OBJ);
    ASSERT_EQ (ottavas.size(), 1u);
    EXPECT_EQ (static_cast<const COttava&> (*ottavas[0]).GetOttavaType(), COttava::OTTAVA_BASSA);
    EXPECT_GE (static_cast<const COttava&> (*ottavas[0]).m_vOffset, COttavaTool::DEFAULT_V_OFFSET);
}

// An up-ottava whose line was brought down onto the notes is lifted clear
// of the highest head again when it is let go, its sign's baseline and the
// hook that hangs half a space under it over the head's top, and no more
// than two and a half spaces over it; the lift is part of the undo step.
// (The lift once counted staff positions as hundredths of a space and left
// the line a space under the top line.)
TEST_F (InsertToolsTest, OttavaFittedAtRelease)
{
    const juce::Point<int> press = PressAt (1, 0, 6);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        auto* tool = new COttavaTool (COttavaTool::UP_COMMAND);
        tool->MouseDown (press);
        // Where a drag of its line down to the staff's top would leave it.
        static_cast<COttava&> (*ItemsOf (1, OTTAVA_OBJ)[0]).m_vOffset = 0;
        tool->MouseUp (press);
        EXPECT_TRUE (CDragTask::FileReleasedTask (tool));
    });
    const auto ottavas = ItemsOf (1, OTTAVA_OBJ);
    ASSERT_EQ (ottavas.size(), 1u);
    const CStaff& staff = Staff (1);
    const float space = staff.GetSpaceSize (0);
    int highest = -32767;
    for (CBarItem* item : ItemsOf (1, NOTE_OBJ))
        highest = std::max (highest, reinterpret_cast<const CRawHead&> (*item).GetTopScalePos());
    const float headTop = static_cast<float> (staff.PosToY (highest, 0, 0)) - space / 2.0f;
    const float baseline = static_cast<float> (staff.GetTop (0) + static_cast<const COttava&> (*ottavas[0]).m_vOffset * static_cast<int> (staff.GetFontSize (0)) / 100);
    EXPECT_LE (baseline + space / 2.0f, headTop) << "the hook reaches the highest head";
    EXPECT_GE (baseline, headTop - 2.5f * space) << "the line floats over the highest head";
}

// A pedal reaches 700 slots on: into the next measure, except in the score's
// last measure, where it stops at 924.
TEST_F (InsertToolsTest, PedalEnd)
{
    struct TCase
    {
        int slot;
        bool lastBar;
        int endBar;
        int endSlot;
    };
    const TCase cases[] = { { 100, false, 0, 800 }, { 324, false, 0, 1024 }, { 600, false, 1, 276 }, { 600, true, 0, 924 },
                            { 100, true, 0, 800 } };
    for (const TCase& c : cases)
        EXPECT_EQ (CPedalTool::EndOf (c.slot, c.lastBar), std::make_pair (c.endBar, c.endSlot)) << c.slot;

    for (const int bar : { 1, 2 })
    {
        SCOPED_TRACE (bar);
        const juce::Point<int> press = PressAt (bar, 600, -8);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            EXPECT_TRUE (Drive (new CPedalTool (CPedalTool::FIRST_COMMAND), press, {}));
        });
        const auto pedals = ItemsOf (bar, PEDAL_OBJ);
        ASSERT_EQ (pedals.size(), 1u);
        const auto& pedal = static_cast<const CPedal&> (*pedals[0]);
        EXPECT_EQ (pedal.m_endBar, bar == 2 ? 0 : 1);
        EXPECT_EQ (pedal.m_endSlot, bar == 2 ? CPedalTool::LAST_BAR_END : 600 + CPedalTool::SPAN - 1024);
        EXPECT_EQ (pedal.m_endVOffset, -100);
        EXPECT_LE (pedal.m_startSPos, CPedalTool::TOP_POS);
        for (CBarItem* note : ItemsOf (bar, NOTE_OBJ))
            EXPECT_LE (pedal.m_startSPos, reinterpret_cast<const CNote&> (*note).GetOuterSPos (false, false));
    }
}

// A slur drawn over a single note keeps its drawn shape; drawn over three
// notes it runs from the first to the last and is fitted to them.
TEST_F (InsertToolsTest, HandDrawnSlur)
{
    const juce::Point<int> single = PressAt (0, 0, 10);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Drive (new CManualSlurTool (CManualSlurTool::SLUR_COMMAND), single, {}));
    });
    auto slurs = ItemsOf (0, SLUR_OBJ);
    ASSERT_EQ (slurs.size(), 1u);
    const auto& drawn = static_cast<const CSlur&> (*slurs[0]);
    EXPECT_EQ (drawn.m_ctrlX0, CManualSlurTool::CTRL_X0);
    EXPECT_EQ (drawn.m_ctrlX1, CManualSlurTool::CTRL_X1);
    EXPECT_EQ (drawn.m_ctrlY0, CManualSlurTool::CTRL_Y);
    EXPECT_EQ (drawn.m_endSlot, drawn.m_slot + CManualSlurTool::START_SPAN);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Slur");

    const std::vector<CBarItem*> notes = ItemsOf (1, NOTE_OBJ);
    ASSERT_EQ (notes.size(), 3u);
    const int firstSlot = notes.front()->m_slot;
    const int lastSlot = notes.back()->m_slot;
    const juce::Point<int> press = PressAt (1, 0, 12);
    CBar& bar = *m_score.GetBar (1);
    const juce::Point<int> end { bar.PosToX (std::min (1023, lastSlot + 20)), press.y };
    const juce::Point<int> middle { (press.x + end.x) / 2, press.y };
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Drive (new CManualSlurTool (CManualSlurTool::DASHED_COMMAND), press, { middle, end }));
    });
    slurs = ItemsOf (1, SLUR_OBJ);
    ASSERT_EQ (slurs.size(), 1u);
    const auto& fitted = static_cast<const CSlur&> (*slurs[0]);
    EXPECT_EQ (fitted.m_slot, firstSlot);
    EXPECT_EQ (fitted.m_endBar, 0);
    EXPECT_EQ (fitted.m_endSlot, lastSlot);
    EXPECT_EQ (fitted.m_style, CSlur::STYLE_DASHED);
    EXPECT_EQ (fitted.m_notePct, 100);
}

// The harp pedal diagram is kept when its dialog ends with Done; a
// cancelled dialog takes it away and files nothing.
TEST_F (InsertToolsTest, HarpPedalDialog)
{
    const int filed = m_score.GetNumUndoTasks();
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    gToolLinks.runHarpPedalDlg = [] (CBarItem&) { return false; };
    const juce::Point<int> refused = PressAt (1, 300, 0);
    EXPECT_FALSE (Drive (new CHarpTool, refused, {}));
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");

    int shown = 0;
    gToolLinks.runHarpPedalDlg = [&] (CBarItem& item) {
        ++shown;
        return item.m_type == HARPPED_OBJ;
    };
    const juce::Point<int> press = PressAt (1, 300, 0);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Drive (new CHarpTool, press, {})); });
    EXPECT_EQ (shown, 1);
    const auto diagrams = ItemsOf (1, HARPPED_OBJ);
    ASSERT_EQ (diagrams.size(), 1u);
    EXPECT_EQ (static_cast<const CHarpPed&> (*diagrams[0]).m_vOffset, CHarpTool::V_OFFSET);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Harp Pedal");
}

// A bend pressed between two notes of a measure starts at the first, past
// its head, and ends short of the second; a barre of the later codes is a
// barre.
TEST_F (InsertToolsTest, BendBetweenNotes)
{
    const std::vector<CBarItem*> notes = ItemsOf (1, NOTE_OBJ);
    ASSERT_EQ (notes.size(), 3u);
    const int first = notes[0]->m_slot;
    const int second = notes[1]->m_slot;
    gToolState.m_code = CBendTool::FIRST_BEND_CODE + CBend::BEND_UP;
    const juce::Point<int> press = PressAt (1, (first + second) / 2, 2);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Drive (new CBendTool, press, {})); });
    const auto bends = ItemsOf (1, BEND_OBJ);
    ASSERT_EQ (bends.size(), 1u);
    const auto& bend = static_cast<const CBend&> (*bends[0]);
    EXPECT_EQ (bend.m_kind, CBend::BEND_UP);
    EXPECT_EQ (bend.m_slot, first);
    EXPECT_EQ (bend.m_startHOffset, CBendTool::START_H_OFFSET);
    EXPECT_EQ (bend.m_endSlot, second);
    EXPECT_EQ (bend.m_endBar, 0);
    EXPECT_EQ (bend.m_endHOffset, CBendTool::END_H_OFFSET);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Guitar Bend");

    gToolState.m_code = CBendTool::FIRST_BARRE_CODE;
    gToolState.m_sub = 1;
    const juce::Point<int> again = PressAt (2, 500, 2);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Drive (new CBendTool, again, {})); });
    EXPECT_EQ (ItemsOf (2, BARRE_OBJ).size(), 1u);
}

// The guitar palette's codes make their bend kinds: the bends in order,
// the slide a slide (not the first vibrato), the vibrato the first one.
TEST (BendToolKinds, EachCodeMakesItsKind)
{
    const std::pair<int, int> cases[] = { { 16, CBend::PRE_BEND }, { 17, CBend::BEND_UP }, { 22, CBend::TREMOLO_DIP },
                                          { CBendTool::SLIDE_CODE, CTieType::SLIDE_KIND },
                                          { CBendTool::VIBRATO_CODE, CBend::FIRST_VIBRATO } };
    for (const auto& [code, kind] : cases)
        EXPECT_EQ (CBendTool::KindOfCode (code), kind) << code;
}

// Each Graphics palette item makes its shape type in the palette's style;
// the rounded rectangle has its radius, the curve its control points, and
// Ctrl at the release keeps the shape from stretching.
TEST_F (InsertToolsTest, GraphicShapes)
{
    gLineThickness = 24;
    gLineOpaque = 0;
    for (int kind = CGraphic::RECTANGLE; kind <= CGraphic::WEDGE; ++kind)
    {
        SCOPED_TRACE (kind);
        gToolState.m_code = kind;
        gCtrlDown = true;
        const juce::Point<int> press = PressAt (0, 200, 0);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            auto* tool = new CGraphicTool;
            EXPECT_FALSE (gCtrlDown) << "the tool clears the modifier it read";
            tool->MouseDown (press);
            // Ctrl held again at the release of the oval.
            gCtrlDown = kind == CGraphic::OVAL;
            tool->MouseUp (press);
            gCtrlDown = false;
            EXPECT_TRUE (CDragTask::FileReleasedTask (tool));
        });
        const auto shapes = ItemsOf (0, static_cast<TItemType> (CGraphicTool::FIRST_TYPE + kind));
        ASSERT_EQ (shapes.size(), 1u);
        const auto& shape = static_cast<const CGraphic&> (*shapes[0]);
        EXPECT_EQ (shape.m_penWidth, 24);
        EXPECT_EQ (shape.HasFlag (CGraphic::OPAQUE), kind == CGraphic::LINE || kind == CGraphic::WEDGE);
        EXPECT_EQ (shape.HasFlag (CGraphic::STRETCHABLE), kind != CGraphic::OVAL);
        EXPECT_EQ (shape.m_endHOffset, kind == CGraphic::LINE ? 0 : CGraphicTool::END_H_OFFSET);
        if (kind == CGraphic::ROUND_RECT)
        {
            EXPECT_EQ (static_cast<const CGrRndRect&> (shape).m_radius, CGraphicTool::ROUND_RECT_RADIUS);
        }
        if (kind == CGraphic::CURVE)
        {
            const auto& curve = static_cast<const CGrCurve&> (shape);
            EXPECT_EQ (curve.m_midSlot[0], CGraphicTool::CURVE_X0);
            EXPECT_EQ (curve.m_midSlot[1], CGraphicTool::CURVE_X1);
            EXPECT_EQ (curve.m_midVOffset[0], CGraphicTool::CURVE_Y);
        }
        m_score.GetTrkBar (0, 0)->DeleteAllItems();
    }
}
