// The touch gestures: a quick swipe pans and flings, a slow or short one
// does not; two touches pinch, two on one point zoom nothing; Ctrl and the
// wheel zoom in steps of 5 within 5..800.

#include "app/CMainView.h"
#include "app/Gestures.h"
#include "app/ProgramGlobals.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // A pane that notes the gestures it receives.
    class CGestureRecorder : public CPane
    {
    public:
        void GesturePan (const juce::MouseEvent&, float dx, float dy) override { pans.push_back ({ dx, dy }); }
        void GestureMagnify (const juce::MouseEvent&, float scale, bool) override { scales.push_back (scale); }

        std::vector<juce::Point<float>> pans;
        std::vector<float> scales;
    };

    // A mouse event at a point and time (milliseconds) on the component.
    juce::MouseEvent MakeEvent (juce::Component& component, juce::Point<int> at, juce::int64 timeMs,
                                juce::ModifierKeys mods = {})
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods, 0.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, &component, &component, juce::Time (timeMs), at.toFloat(),
                                 juce::Time (0), 1, false);
    }

    // A pointer as the gestures see it.
    TGestureTouch Touch (int source, bool mouse, juce::Point<int> at, juce::int64 timeMs)
    {
        TGestureTouch touch;
        touch.source = source;
        touch.isMouse = mouse;
        touch.hasPressDuration = false;
        touch.point = at;
        touch.timeMs = timeMs;
        return touch;
    }

    class GesturesTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        CGestureRecorder m_target;
    };
}

// A swipe whose last movement is 30 pixels left, let go 300 ms after the
// press, flings with dx = -50 x 1000 / 300; one of 8 pixels does not, nor
// one let go after 500 ms.
TEST_F (GesturesTest, SwipeAndFling)
{
    struct TCase
    {
        int lastMove;
        juce::int64 release;
        bool flings;
    };
    const TCase cases[] = { { -30, 300, true }, { -8, 300, false }, { -30, 500, false }, { 60, 250, true } };

    for (const auto& c : cases)
    {
        m_target.pans.clear();
        const auto event = MakeEvent (m_target, {}, 0);
        EXPECT_FALSE (GestureDown (Touch (0, true, { 200, 100 }, 0)));
        EXPECT_TRUE (GestureDrag (Touch (0, true, { 198, 100 }, 50), event, m_target, m_target));
        ASSERT_EQ (m_target.pans.size(), 1u);
        EXPECT_EQ (m_target.pans[0], juce::Point<float> (-4.0f, 0.0f));
        EXPECT_TRUE (GestureUp (Touch (0, true, { 198 + c.lastMove, 100 }, c.release), event, m_target));
        ASSERT_EQ (m_target.pans.size(), c.flings ? 2u : 1u) << c.lastMove << " " << c.release;

        if (c.flings)
        {
            const float step = c.lastMove < 0 ? std::min (-50.0f, static_cast<float> (c.lastMove))
                                              : std::max (50.0f, static_cast<float> (c.lastMove));
            EXPECT_FLOAT_EQ (m_target.pans[1].x, step * 1000.0f / static_cast<float> (c.release));
            EXPECT_FLOAT_EQ (m_target.pans[1].y, 0.0f);
        }
    }
}

// A mouse press with no touch under way is left to the component, and so
// is a drag of a timed press (no swipe starts).
TEST_F (GesturesTest, OrdinaryMouseIsLeftAlone)
{
    const auto event = MakeEvent (m_target, {}, 0);
    auto press = Touch (0, true, { 10, 10 }, 0);
    press.hasPressDuration = true;
    EXPECT_FALSE (GestureDown (press));
    press.point = { 40, 10 };
    press.timeMs = 50;
    EXPECT_FALSE (GestureDrag (press, event, m_target, m_target));
    EXPECT_FALSE (GestureUp (press, event, m_target));
    EXPECT_TRUE (m_target.pans.empty());
}

// Two touches pinch by the ratio to the last distance; two touches on one
// point give no reference and zoom nothing.
TEST_F (GesturesTest, PinchAndTouchesOnOnePoint)
{
    const auto event = MakeEvent (m_target, {}, 0);
    EXPECT_TRUE (GestureDown (Touch (1, false, { 100, 100 }, 0)));
    EXPECT_TRUE (GestureDown (Touch (2, false, { 200, 100 }, 0)));
    EXPECT_TRUE (GestureDrag (Touch (2, false, { 300, 100 }, 20), event, m_target, m_target));
    ASSERT_EQ (m_target.scales.size(), 1u);
    EXPECT_FLOAT_EQ (m_target.scales[0], 2.0f);
    EXPECT_TRUE (GestureUp (Touch (1, false, { 100, 100 }, 40), event, m_target));
    EXPECT_TRUE (GestureUp (Touch (2, false, { 300, 100 }, 40), event, m_target));

    m_target.scales.clear();
    EXPECT_TRUE (GestureDown (Touch (1, false, { 150, 150 }, 100)));
    EXPECT_TRUE (GestureDown (Touch (2, false, { 150, 150 }, 100)));
    EXPECT_TRUE (GestureDrag (Touch (2, false, { 150, 150 }, 120), event, m_target, m_target));
    EXPECT_TRUE (m_target.scales.empty());
    EXPECT_TRUE (GestureDrag (Touch (2, false, { 170, 150 }, 140), event, m_target, m_target));
    EXPECT_TRUE (m_target.scales.empty());
    EXPECT_TRUE (GestureDrag (Touch (2, false, { 190, 150 }, 160), event, m_target, m_target));
    ASSERT_EQ (m_target.scales.size(), 1u);
    EXPECT_FLOAT_EQ (m_target.scales[0], 2.0f);
}

// Ctrl and the wheel: up at 800 % does nothing, down gives 795; without
// Ctrl the wheel zooms nothing.
TEST_F (GesturesTest, CtrlWheelZoom)
{
    auto view = std::make_unique<CMainView>();
    view->setSize (1200, 800);
    OpenDefaultScore (gOpenScores);
    CScore& score = *gScore;
    score.m_zoom = 800;
    auto& middle = view->GetMiddleContainer();
    juce::MouseWheelDetails up {};
    up.deltaY = 1.0f;
    juce::MouseWheelDetails down {};
    down.deltaY = -1.0f;
    const auto ctrl = MakeEvent (middle, { 50, 50 }, 0, juce::ModifierKeys::ctrlModifier);

    middle.mouseWheelMove (ctrl, up);
    EXPECT_EQ (score.m_zoom, 800);
    middle.mouseWheelMove (ctrl, down);
    EXPECT_EQ (score.m_zoom, 795);
    middle.mouseWheelMove (MakeEvent (middle, { 50, 50 }, 0), down);
    EXPECT_EQ (score.m_zoom, 795);
    score.m_zoom = 5;
    middle.mouseWheelMove (ctrl, down);
    EXPECT_EQ (score.m_zoom, 5);

    ResetOpenScores();
    view = nullptr;
}
