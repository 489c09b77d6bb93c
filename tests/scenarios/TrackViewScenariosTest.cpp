// The track view through the assembled program: the data view opened by
// its command, a measure block double-clicked and dragged two measures on
// with the mouse (events through the main window's peer, as the pointer
// sends them): "Move Measures" is filed and the block's mark goes with it;
// the zoom slider's change lays the measures out wider, and the graphic
// editor below takes the same zoom and position. An instrument found in the
// library panel and dragged with the pointer onto the top third of the
// list's first row inserts a track before the first ("Insert Track"). A
// row's output device button changes the track's device from its menu.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CTrackViewContainer.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "model/items/CTrkBar.h"
#include "model/score/BarEditLinks.h"
#include "render/CArtist.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/items/CTrack.h"
#include "prefs/TPrefs.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/graphic/CTrackList.h"
#include "ui/graphic/CTrackListCell.h"
#include "ui/panels/CInfoPanel.h"
#include "ui/panels/CTrackInfoPanel.h"
#include "model/items/CTrackNames.h"
#include "ui/panels/CLibraryItem.h"
#include "ui/panels/CLibraryPanel.h"
#include "ui/graphic/CGraphicViewPort.h"
#include "ui/graphic/CTrackData.h"
#include "ui/graphic/CTrackViewPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace
{
    class TrackViewScenariosTest : public ProgramFixture
    {
    protected:
        // The hand's pace: the time between two events of one gesture.
        static constexpr juce::int64 HAND_STEP_MS = 30;

        // Pointer events at points of a component through the window's peer,
        // each stamped with the time the hand made it. The window system
        // stamps a person's events as they happen, and a busy program reads
        // them late; here the stamps go a hand's step apart from the
        // gesture's first, however long the loop takes between the sends, so
        // that a loaded machine neither splits a double click into two
        // clicks nor crowds a drag's moves onto its press.
        static void Send (juce::Component& component, juce::Point<int> at, juce::ModifierKeys mods, juce::int64 stamp)
        {
            auto* peer = gMainWindow->getPeer();
            ASSERT_NE (peer, nullptr);
            const auto p = peer->getComponent().getLocalPoint (&component, at).toFloat();
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (
                mods.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    stamp);
            RunPostedMessages();
        }

        // The events of one gesture, from now on at the hand's pace.
        static void SendGesture (juce::Component& component,
                                 std::initializer_list<std::pair<juce::Point<int>, juce::ModifierKeys>> events)
        {
            juce::int64 stamp = std::max (juce::Time::currentTimeMillis(), s_nextStamp);
            for (const auto& [at, mods] : events)
            {
                Send (component, at, mods, stamp);
                stamp += HAND_STEP_MS;
            }
            s_nextStamp = stamp;
        }

        // The next gesture stamped beyond a double click's reach from the
        // last one, as a person's pause between two double clicks: its
        // clicks count as a double click of their own.
        static void PauseBetweenGestures() { s_nextStamp += juce::MouseEvent::getDoubleClickTimeout() + HAND_STEP_MS; }

        // The stamp a gesture goes on from: no earlier than the last one's end.
        static inline juce::int64 s_nextStamp = 0;

        static void Drag (juce::Component& component, juce::Point<int> from, juce::Point<int> to)
        {
            const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
            const auto along = [from, to] (int step) { return from + (to - from) * step / 4; };
            SendGesture (component, { { from, {} }, { from, left }, { along (1), left }, { along (2), left },
                                      { along (3), left }, { to, left }, { to, {} } });
        }

        static void DoubleClick (juce::Component& component, juce::Point<int> at)
        {
            const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
            SendGesture (component, { { at, {} }, { at, left }, { at, {} }, { at, left }, { at, {} } });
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

    // The zoom slider at the view's corner dragged: the measures lay out wider.
    const float width = score.GetBar (0)->m_linearWidth;
    ASSERT_TRUE (DragNow (view.m_viewport.m_hSlider, 40)) << view.m_viewport.m_hSlider.getValue();
    EXPECT_EQ (view.m_viewport.GetHorizontalZoom(), 40);
    EXPECT_GT (score.GetBar (0)->m_linearWidth, width);
    // The graphic editor below shows the same measures at the same zoom.
    const CGraphicViewPort& editor = gMainView->GetGraphicContainer().m_viewport;
    EXPECT_EQ (editor.m_hZoom, 40);
    EXPECT_EQ (editor.getViewPositionX(), view.m_viewport.getViewPositionX());
}

// A double click on the markers header plays the loop from its start, and
// another stops the playback; with the preference to play with the panels
// hidden, the transport bar goes for the playback and comes back after it.
TEST_F (TrackViewScenariosTest, DoubleClickOnTheHeaderPlaysTheLoop)
{
    const juce::ScopedValueSetter<bool> hidden (gPrefs.m_playInFullScreen, true);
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
    EXPECT_TRUE (gPlaybackView);
    EXPECT_FALSE (gMainView->GetTransport().isVisible()) << "the panels are hidden for the playback";

    // A pause, so that the next two clicks count as a double click of their own.
    PauseBetweenGestures();
    DoubleClick (view.m_dataHeader, { 300, 10 });
    EXPECT_TRUE (RunLoopUntil ([] { return ! gPlaying.load(); }));
    EXPECT_FALSE (gPlaybackView);
    EXPECT_TRUE (gMainView->GetTransport().isVisible()) << "the panels come back when it stops";
    gLoopOn = false;
}

// An instrument of the library panel dragged with the pointer onto the top
// third of the list's first row: a new track comes before the first, filed as
// "Insert Track", and the list shows one more cell; Undo takes it away.
TEST_F (TrackViewScenariosTest, InstrumentDraggedFromTheLibraryOntoTheListInsertsATrack)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CTrackViewContainer& view = gMainView->GetTrackViewContainer();
    ASSERT_TRUE (RunLoopUntil ([&view] { return view.m_list.isShowing() && view.m_data.getHeight() > 0; }));
    CScore& score = *Score();
    const int tracks = score.GetNumTracks();
    const juce::String firstName = score.GetTrack (0)->m_name;

    ASSERT_TRUE (Perform (CMD_LIBRARY_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return gLibraryPanel != nullptr && gLibraryPanel->isShowing() && gLibraryPanel->m_slidesEnded > 0; }));
    CLibraryPanel& panel = *gLibraryPanel;
    bool clicked = false;
    ScenarioClicks::ClickWithPointer (panel.m_searchBox, [&] { clicked = true; });
    ASSERT_TRUE (RunLoopUntil ([&] { return clicked && panel.m_searchBox.getCurrentTextEditor() != nullptr; }));
    for (const char* key : { "f", "l", "u", "t", "e" })
        PressKey (juce::String (key));
    PressKey ("Return");
    auto selected = [&panel] { return dynamic_cast<CLibraryItem*> (panel.m_tree.getSelectedItem (0)); };
    ASSERT_TRUE (RunLoopUntil ([&] { return selected() != nullptr; }));
    RunPostedMessages();

    // From the middle of the selected row's text to the first row's top third.
    const auto row = selected()->getItemPosition (false);
    auto& tree = panel.m_tree;
    const auto inTree = tree.getViewport()->getViewedComponent()->getLocalPoint (nullptr, juce::Point<int>())
                      - tree.getLocalPoint (nullptr, juce::Point<int>());
    const juce::Point<int> start = tree.localPointToGlobal (juce::Point<int> (row.getX() + 20, row.getCentreY()) - inTree);
    const int height = score.GetTrack (0)->m_trackListHeight;
    const juce::Point<int> target = view.m_list.localPointToGlobal (juce::Point<int> (view.m_list.getWidth() / 2, height / 6));
    ASSERT_TRUE (view.m_list.getScreenBounds().contains (target));
    std::vector<juce::Point<int>> stroke;
    for (int step = 0; step <= 12; ++step)
        stroke.push_back (start + (target - start) * step / 12);
    bool dropped = false;
    ScenarioClicks::PointerStroke (stroke, [&] { dropped = true; });
    ASSERT_TRUE (RunLoopUntil ([&] { return dropped && score.GetNumTracks() == tracks + 1; }, WAIT_LIMIT_MS));
    EXPECT_EQ (score.GetUndoText(), "Undo Insert Track");
    EXPECT_EQ (juce::String (score.GetTrack (1)->m_name), firstName) << "the new track comes before the first";
    EXPECT_TRUE (RunLoopUntil ([&] { return view.m_list.GetCell (tracks).isVisible(); }));

    EXPECT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (score.GetNumTracks(), tracks);
    EXPECT_EQ (juce::String (score.GetTrack (0)->m_name), firstName);
}

// A double click on a row's number strip makes its track current and opens
// the inspector on it, as the transport bar's inspector button does.
TEST_F (TrackViewScenariosTest, DoubleClickOnARowsNumberOpensTheInspector)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CTrackViewContainer& view = gMainView->GetTrackViewContainer();
    ASSERT_TRUE (RunLoopUntil ([&view] { return view.m_list.GetCell (2).isShowing(); }));
    CScore& score = *Score();
    ASSERT_TRUE (gInfoPanel == nullptr || ! gInfoPanel->isShowing());

    CTrackListCell& cell = view.m_list.GetCell (2);
    DoubleClick (cell, { 10, cell.getHeight() / 2 });
    EXPECT_EQ (score.GetContext().m_track, 2);
    ASSERT_TRUE (RunLoopUntil ([] { return gInfoPanel != nullptr && gInfoPanel->isShowing(); }));
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gInfoPanel); }));
    EXPECT_EQ (gInfoPanel->m_trackPage.m_nameEdit.getText(), CTrackNames::GetName (*score.GetTrack (2), false));
}

// In the data view, Zoom In and Zoom Out step the track view's zoom (the
// graphic editor's with it), and each is disabled at its end.
TEST_F (TrackViewScenariosTest, ZoomStepsInTheDataView)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CTrackViewContainer& view = gMainView->GetTrackViewContainer();
    ASSERT_TRUE (RunLoopUntil ([&view] { return view.isShowing() && view.m_data.getHeight() > 0; }));
    CTrackViewPort& port = view.m_viewport;
    const CGraphicViewPort& editor = gMainView->GetGraphicContainer().m_viewport;
    const int zoom = port.GetHorizontalZoom();

    ASSERT_TRUE (IsCommandEnabled (CMD_ZOOM_IN));
    ASSERT_TRUE (Perform (CMD_ZOOM_IN));
    EXPECT_EQ (port.GetHorizontalZoom(), zoom + 1);
    EXPECT_EQ (editor.m_hZoom, zoom + 1);

    ASSERT_TRUE (DragNow (port.m_hSlider, CTrackViewPort::MAX_ZOOM)) << port.m_hSlider.getValue();
    EXPECT_FALSE (IsCommandEnabled (CMD_ZOOM_IN));
    ASSERT_TRUE (IsCommandEnabled (CMD_ZOOM_OUT));
    ASSERT_TRUE (Perform (CMD_ZOOM_OUT));
    EXPECT_EQ (port.GetHorizontalZoom(), CTrackViewPort::MAX_ZOOM - 1);
    EXPECT_TRUE (IsCommandEnabled (CMD_ZOOM_IN));
}

// A click of the pointer on a row's output device button opens the
// instrument menu; another device chosen from it is filed as "Change
// Track's Instrument", the button shows the new device, and Undo puts the
// track back on its old one.
TEST_F (TrackViewScenariosTest, DeviceButtonsMenuChangesTheTracksDevice)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CTrackViewContainer& view = gMainView->GetTrackViewContainer();
    ASSERT_TRUE (RunLoopUntil ([&view] { return view.m_list.GetCell (1).isShowing(); }));
    CScore& score = *Score();
    CTrackListCell& cell = view.m_list.GetCell (1);
    ASSERT_TRUE (cell.m_device.isShowing());
    ASSERT_TRUE (cell.m_device.isEnabled());
    const int device = score.GetTrack (1)->m_voices[0].deviceId;
    const juce::String shownBefore = cell.m_device.getButtonText();

    // The ports stand in the menu's "MIDI Devices" sub-menu, by name (and
    // the name a person gave the device); the first one that is not the
    // track's is clicked.
    const juce::StringArray ports = gAudioEngine->GetPortNames();
    const auto portOf = [&ports] (const juce::String& entry) {
        for (int i = 0; i < ports.size(); ++i)
            if (entry == ports[i] || entry.startsWith (ports[i] + " - "))
                return i;
        return -1;
    };
    int menus = 0;
    int chosen = -1;
    juce::StringArray offered;
    AnswerModal ("the instrument menu", [&] (juce::Component&) {
        ++menus;
        ScenarioClicks::OpenSubMenus ({ "MIDI Devices" }, [&] (bool shown) {
            // A menu without what is looked for is left with Escape; the
            // test fails below on what it offered.
            if (! shown)
            {
                ScenarioClicks::CloseMenuWithEscape ([] {});
                return;
            }
            offered = ScenarioClicks::ShownMenuEntries();
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "scenario-track-device-menu.png");
            juce::String other;
            for (const auto& entry : offered)
                if (other.isEmpty() && portOf (entry) >= 0 && portOf (entry) != device)
                    other = entry;
            if (other.isEmpty())
            {
                ScenarioClicks::CloseMenuWithEscape ([] {});
                return;
            }
            chosen = portOf (other);
            ScenarioClicks::ClickThroughMenu ({ other }, [] {});
        });
    });
    ASSERT_TRUE (InFront());
    ScenarioClicks::ClickWithPointer (cell.m_device, [] {});
    ASSERT_TRUE (RunLoopUntil ([&] { return menus == 1 && juce::Component::getCurrentlyModalComponent() == nullptr; }));
    ASSERT_NE (chosen, -1) << "the menu offers another port: " << offered.joinIntoString (", ");
    ASSERT_TRUE (RunLoopUntil ([&] { return score.GetTrack (1)->m_voices[0].deviceId == chosen; }));
    EXPECT_EQ (score.GetUndoText(), "Undo Change Track's Instrument");
    juce::String name;
    EXPECT_EQ (cell.m_device.getButtonText(), score.GetTrack (1)->GetSoundName (name, false));
    EXPECT_NE (cell.m_device.getButtonText(), shownBefore);

    EXPECT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (score.GetTrack (1)->m_voices[0].deviceId, device);
}
