// The track view through the assembled program: the data view opened by
// its command, a measure block double-clicked and dragged two measures on
// with the mouse (events through the main window's peer, as the pointer
// sends them): "Move Measures" is filed and the block's mark goes with it;
// the zoom slider's change lays the measures out wider, and the graphic
// editor below takes the same zoom and position.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CTrackViewContainer.h"
#include "app/CommandIds.h"
#include "model/items/CTrkBar.h"
#include "model/score/BarEditLinks.h"
#include "render/CArtist.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "ui/graphic/CGraphicViewPort.h"
#include "ui/graphic/CTrackData.h"
#include "ui/graphic/CTrackViewPort.h"

#include <gtest/gtest.h>

namespace
{
    class TrackViewScenariosTest : public ProgramFixture
    {
    protected:
        // Pointer events at points of a component through the window's peer.
        static void Send (juce::Component& component, juce::Point<int> at, juce::ModifierKeys mods)
        {
            auto* peer = gMainWindow->getPeer();
            ASSERT_NE (peer, nullptr);
            const auto p = peer->getComponent().getLocalPoint (&component, at).toFloat();
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (
                mods.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
            RunLoop (30);
        }

        static void Drag (juce::Component& component, juce::Point<int> from, juce::Point<int> to)
        {
            const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
            Send (component, from, {});
            Send (component, from, left);
            for (int step = 1; step <= 4; ++step)
                Send (component, from + (to - from) * step / 4, left);
            Send (component, to, {});
        }

        static void DoubleClick (juce::Component& component, juce::Point<int> at)
        {
            const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
            Send (component, at, {});
            Send (component, at, left);
            Send (component, at, {});
            Send (component, at, left);
            Send (component, at, {});
        }
    };
}

TEST_F (TrackViewScenariosTest, BlockDraggedInTheDataViewMovesItsMeasure)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_TRUE (IsCommandEnabled (CMD_DATA_VIEW));
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CTrackViewContainer& view = gMainView->GetTrackViewContainer();
    ASSERT_TRUE (RunLoopUntil ([&view] { return view.isShowing() && view.m_data.getHeight() > 0; }));
    CScore& score = *Score();
    ASSERT_GE (score.GetNumTracks(), 2);
    ASSERT_GE (score.GetNumBars(), 4);
    EXPECT_EQ (view.m_data.getHeight(), GetTotalTrackHeight());
    EXPECT_EQ (score.GetTrack (0)->m_trackListHeight, 44) << "new tracks take the standard row height";

    // The list's first cells show the tracks.
    for (int t = 0; t < score.GetNumTracks(); ++t)
        EXPECT_TRUE (view.m_list.GetCell (t).isShowing()) << t;
    EXPECT_FALSE (view.m_list.GetCell (score.GetNumTracks()).isVisible());

    auto centre = [&score] (int track, int bar) {
        const CBar& measure = *score.GetBar (bar);
        return juce::Point<int> (static_cast<int> (measure.m_linearX + measure.m_linearWidth / 2), track * 44 + 22);
    };
    DoubleClick (view.m_data, centre (1, 0));
    ASSERT_TRUE (score.GetTrkBar (1, 0)->IsAnyStaffSelected());

    const int before = score.GetNumUndoTasks();
    Drag (view.m_data, centre (1, 0), centre (1, 2));
    EXPECT_EQ (score.GetNumUndoTasks(), before + 1);
    EXPECT_EQ (score.GetUndoText(), "Undo Move Measures");

    // The zoom slider at the view's corner: the measures lay out wider.
    const float width = score.GetBar (0)->m_linearWidth;
    view.m_viewport.m_hSlider.setValue (40, juce::sendNotificationSync);
    EXPECT_EQ (view.m_viewport.GetHorizontalZoom(), 40);
    EXPECT_GT (score.GetBar (0)->m_linearWidth, width);
    // The graphic editor below shows the same measures at the same zoom.
    const CGraphicViewPort& editor = gMainView->GetGraphicContainer().m_viewport;
    EXPECT_EQ (editor.m_hZoom, 40);
    EXPECT_EQ (editor.getViewPositionX(), view.m_viewport.getViewPositionX());
}

// A double click on the markers header plays the loop from its start, and
// another stops the playback.
TEST_F (TrackViewScenariosTest, DoubleClickOnTheHeaderPlaysTheLoop)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CTrackViewContainer& view = gMainView->GetTrackViewContainer();
    ASSERT_TRUE (RunLoopUntil ([&view] { return view.m_dataHeader.isShowing() && view.m_data.getHeight() > 0; }));
    CScore& score = *Score();
    ASSERT_GE (score.GetNumBars(), 4);
    gLoopOn = true;
    score.m_loop = { 1, 0, 3, 0 };

    DoubleClick (view.m_dataHeader, { 300, 10 });
    EXPECT_TRUE (RunLoopUntil ([] { return gPlaying.load(); }));
    EXPECT_GE (score.GetContext().m_measure, 1) << "played from the loop's start";

    // A pause, so that the next two clicks count as a double click of their own.
    RunLoop (1000);
    DoubleClick (view.m_dataHeader, { 300, 10 });
    EXPECT_TRUE (RunLoopUntil ([] { return ! gPlaying.load(); }));
    gLoopOn = false;
}
