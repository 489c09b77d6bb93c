// Controller data drawn on the page with the mouse: the value band of a
// staff row, the curve's shape while it is drawn, the items a committed
// curve makes and what dragging an item does.

#include "app/CAlert.h"
#include "app/CPagePane.h"
#include "app/PageDataMode.h"
#include "items/CData.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    const juce::ModifierKeys DATA_PRESS { juce::ModifierKeys::leftButtonModifier };
    const juce::ModifierKeys DATA_SHIFT_PRESS { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };

    class PageDataModeTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_pFonts = std::make_unique<CFontTestSetup>();
            TaskFixture::Build (m_score, 1, 2, {});
            CAlert::StartRecording();
            m_pane.SetPage (0, false);
            m_pane.setSize (m_score.GetPageWidth() + 2, m_score.GetPageHeight() + 2);
            juce::Image image (juce::Image::ARGB, 8, 8, true);
            juce::Graphics g (image);
            m_pane.paint (g);
            gToolState.m_tool = 1;
            gToolState.m_tab = 0;
            gToolState.m_cursorState = 7;
            gPrefs.m_quantizeIndex = QUARTER_NOTE_INDEX;
            m_pBar = m_score.GetBar (0);
            m_pStaff = m_score.GetLine (m_pBar->m_lineIndex)->GetStaff (0);
            m_bottom = PageDataMode::BandBottom (*m_pStaff, 0);
            m_span = PageDataMode::BandSpan (*m_pStaff);
        }

        void TearDown() override
        {
            gPlaying = false;
            m_pFonts = nullptr;
            TaskFixture::TTaskTest::TearDown();
        }

        // The first page x of measure bar whose clock is the one asked.
        int XOfClock (int clock, int bar = 0)
        {
            const CBar* measure = m_score.GetBar (bar);
            for (int x = measure->GetLeft() + 1; x < measure->GetRight(); ++x)
                if (measure->XToClock (x) >= clock)
                    return x;
            ADD_FAILURE() << "no x for clock " << clock;
            return measure->GetLeft();
        }

        void Stroke (juce::ModifierKeys mods, juce::Point<int> press, const std::vector<juce::Point<int>>& moves)
        {
            m_pane.mouseDown (MouseEvents::At (m_pane, press, mods));
            juce::Point<int> last = press;
            for (const auto& move : moves)
            {
                m_pane.mouseDrag (MouseEvents::At (m_pane, move, mods, 1, press));
                last = move;
            }
            m_pane.mouseUp (MouseEvents::At (m_pane, last, mods, 1, press));
        }

        std::vector<CData*> DataOf (int controller, int bar = 0)
        {
            std::vector<CData*> found;
            CBarItem* cursor = nullptr;
            while (m_score.GetTrkBar (0, bar)->GetNextItem (cursor, TItemSV { -1, -1 }))
                if (cursor->m_type == CONTROLLER_OBJ && ! cursor->IsDeleted()
                    && static_cast<CData*> (cursor)->GetData1() == controller)
                    found.push_back (static_cast<CData*> (cursor));
            return found;
        }

        void AddData (int controller, int clock, int value)
        {
            alignas (CData) std::uint8_t storage[CData::RECORD_LENGTH] = {};
            auto& data = *reinterpret_cast<CData*> (storage);
            data.Init (CONTROLLER_OBJ, CData::RECORD_LENGTH);
            data.IBarItem (0, clock, 0);
            data.SetData (controller, value);
            m_score.GetTrkBar (0, 0)->InsertItem (data, true);
        }

        juce::String LastUndoName() const
        {
            return m_score.GetUndoTask (m_score.GetNumUndoTasks() - 1)->GetName();
        }

        std::unique_ptr<CFontTestSetup> m_pFonts;
        CScore m_score;
        CPagePane m_pane;
        CBar* m_pBar = nullptr;
        CStaff* m_pStaff = nullptr;
        int m_bottom = 0;
        int m_span = 0;
    };
}

// A click without movement makes one control-change item of 20 bytes at
// the clicked clock: the bottom line gives 0, the top of the band 127,
// half way 64, a point above the band is held to 127.
TEST_F (PageDataModeTest, ClickInsertsOneItem)
{
    EXPECT_EQ (m_span, m_pStaff->GetBottomLineY (0) - m_pStaff->GetTopLineY (0)) << "a five-line staff's band is its height";
    struct { int y; int value; } const cases[] = {
        { m_bottom, 0 }, { m_bottom - m_span, 127 }, { m_bottom - m_span / 2, 64 }, { m_bottom - 3 * m_span, 127 },
    };
    const int x = XOfClock (700);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const int undo = m_score.GetNumUndoTasks();
        Stroke (DATA_PRESS, { x, c.y }, {});
        const auto made = DataOf (7);
        ASSERT_EQ (made.size(), 1u);
        EXPECT_EQ (made[0]->m_length, 20);
        EXPECT_EQ (static_cast<int> (made[0]->m_type), 171);
        EXPECT_EQ (made[0]->m_clock, m_pBar->XToClock (x));
        EXPECT_EQ (CData::Ops::GetValue (*made[0]), c.value);
        EXPECT_EQ (m_score.GetNumUndoTasks(), undo + 1);
        EXPECT_EQ (LastUndoName(), "Insert Data");
        EXPECT_TRUE (gDataPoints.isEmpty());
        made[0]->MarkDeleted();
        m_score.GetTrkBar (0, 0)->PurgeDeletedItems();
    }
}

// Drawing rightwards and then back left past the start leaves only the
// points from the new left end to the start.
TEST_F (PageDataModeTest, DrawingBackPastTheStartErasesTheRightPart)
{
    const int x0 = XOfClock (960);
    const int y = m_bottom - m_span / 2;
    m_pane.mouseDown (MouseEvents::At (m_pane, { x0, y }, DATA_PRESS));
    for (int dx : { 10, 20, 30, -5, -15 })
        m_pane.mouseDrag (MouseEvents::At (m_pane, { x0 + dx, y - dx }, DATA_PRESS, 1, juce::Point<int> (x0, y)));
    ASSERT_GE (gDataPoints.size(), 2);
    EXPECT_EQ (gDataPoints.getFirst().x, x0 - 15);
    for (const auto& p : gDataPoints)
        EXPECT_LE (p.x, x0);
    EXPECT_EQ (gDataPoints.getLast().x, x0);
    m_pane.mouseUp (MouseEvents::At (m_pane, { x0 - 15, y }, DATA_PRESS, 1, juce::Point<int> (x0, y)));
}

// A Shift curve over four quarter steps makes one item per step with
// values on the straight line; a flat line makes only the first, the
// later steps repeating its value.
TEST_F (PageDataModeTest, StraightCurveOneItemPerStep)
{
    const std::vector<int> clocks { 0, 480, 960, 1440 };
    Stroke (DATA_SHIFT_PRESS, { XOfClock (0), m_bottom - m_span / 4 }, { { XOfClock (480), m_bottom - 10 }, { XOfClock (960), m_bottom - 20 },
                                                             { XOfClock (1440), m_bottom - m_span * 3 / 4 } });
    auto made = DataOf (7);
    ASSERT_EQ (made.size(), clocks.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ (made[i]->m_clock, clocks[i]);
    const int step1 = CData::Ops::GetValue (*made[1]) - CData::Ops::GetValue (*made[0]);
    const int step2 = CData::Ops::GetValue (*made[2]) - CData::Ops::GetValue (*made[1]);
    const int step3 = CData::Ops::GetValue (*made[3]) - CData::Ops::GetValue (*made[2]);
    EXPECT_GT (step1, 10) << "the line, not the drawn points, gives the values";
    // Equal steps, up to the values one pixel of the band covers.
    const int pixel = 128 / m_span + 1;
    EXPECT_LE (std::abs (step2 - step1), pixel);
    EXPECT_LE (std::abs (step3 - step2), pixel);

    for (CData* data : made)
        data->MarkDeleted();
    m_score.GetTrkBar (0, 0)->PurgeDeletedItems();
    const int y = m_bottom - m_span / 4;
    Stroke (DATA_SHIFT_PRESS, { XOfClock (0), y }, { { XOfClock (480), y - 30 }, { XOfClock (960), y + 5 }, { XOfClock (1440), y } });
    made = DataOf (7);
    ASSERT_EQ (made.size(), 1u) << "equal values are not repeated";
    EXPECT_EQ (made[0]->m_clock, 0);
}

// A curve over data of its controller replaces the items between its ends;
// another controller's data stays.
TEST_F (PageDataModeTest, CurveReplacesItsControllerOnly)
{
    AddData (7, 480, 10);
    AddData (11, 480, 20);
    const int y = m_bottom - m_span * 3 / 4;
    Stroke (DATA_PRESS, { XOfClock (0), y }, { { XOfClock (500), y }, { XOfClock (1000), y } });
    const auto volume = DataOf (7);
    ASSERT_FALSE (volume.empty());
    for (const CData* data : volume)
        EXPECT_NE (CData::Ops::GetValue (*data), 10) << "the old item went";
    const auto expression = DataOf (11);
    ASSERT_EQ (expression.size(), 1u);
    EXPECT_EQ (CData::Ops::GetValue (*expression[0]), 20);
}

// Dragging an item onto the clock of another of its controller removes
// the other at the release, as one step "Drag Data Value"; a press and
// release without movement files nothing.
TEST_F (PageDataModeTest, DraggedItemTakesTheOthersClock)
{
    AddData (7, 0, 50);
    AddData (7, 960, 50);
    const juce::Point<int> on { m_pBar->ClockToX (960), m_bottom - 50 * m_span / 128 };
    const int undo = m_score.GetNumUndoTasks();
    Stroke (DATA_PRESS, on, {});
    EXPECT_EQ (m_score.GetNumUndoTasks(), undo);
    EXPECT_EQ (DataOf (7).size(), 2u);

    Stroke (DATA_PRESS, on, { { on.x - 20, on.y - 10 }, { m_pBar->GetLeft() + 1, m_bottom - m_span } });
    const auto left = DataOf (7);
    ASSERT_EQ (left.size(), 1u);
    EXPECT_EQ (left[0]->m_clock, 0);
    EXPECT_EQ (CData::Ops::GetValue (*left[0]), 127) << "the dragged one stays";
    EXPECT_EQ (m_score.GetNumUndoTasks(), undo + 1);
    EXPECT_EQ (LastUndoName(), "Drag Data Value");
}

// While the score plays nothing is drawn or inserted.
TEST_F (PageDataModeTest, NothingWhilePlaying)
{
    gPlaying = true;
    const int undo = m_score.GetNumUndoTasks();
    Stroke (DATA_PRESS, { XOfClock (480), m_bottom - 5 }, { { XOfClock (900), m_bottom - 10 } });
    EXPECT_TRUE (DataOf (7).empty());
    EXPECT_TRUE (gDataPoints.isEmpty());
    EXPECT_EQ (m_score.GetNumUndoTasks(), undo);
}

// A point whose snapped clock passes the end of the score's last measure
// has no measure to go to: it is dropped, the others are kept.
TEST_F (PageDataModeTest, PointPastTheLastMeasureIsDropped)
{
    CBar* last = m_score.GetBar (m_score.GetNumBars() - 1);
    const int y = m_bottom - m_span / 2;
    const int end = last->GetRight() - 1;
    ASSERT_GE (last->XToClock (end) + 239, 1920) << "the end of the measure snaps past it";
    Stroke (DATA_PRESS, { XOfClock (1000, 1), y }, { { XOfClock (1500, 1), y - 8 }, { end, y - 16 } });
    const auto made = DataOf (7, 1);
    ASSERT_FALSE (made.empty());
    for (const CData* data : made)
        EXPECT_LT (data->m_clock, 1920);
    EXPECT_EQ (made.back()->m_clock, 1440);
    EXPECT_TRUE (DataOf (7, 0).empty());
}
