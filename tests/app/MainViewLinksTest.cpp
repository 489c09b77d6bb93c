// The main view's answers to the commands' screen questions: where a
// track's staff lies on the screen, for the Delete Track question's arrow;
// the page commands' and drags' scrolling, the close box, the time pane's
// load figure and the position bubble of a dragged title block; the track
// view and the graphic editor moving together.

#include "app/CAlert.h"
#include "app/CGraphicViewContainer.h"
#include "app/CTrackViewContainer.h"
#include "app/CMainView.h"
#include "app/CTimePane.h"
#include "app/CTransport.h"
#include "app/TransportRemote.h"
#include "audio/CAudioEngine.h"
#include "app/CScoreView.h"
#include "app/CPagePane.h"
#include "app/PageEditing.h"
#include "app/PageMouseState.h"
#include "ui/panels/CInfoPanel.h"
#include "commands/CommandLinks.h"
#include "commands/CurrentScore.h"
#include "commands/EditMenuDispatch.h"
#include "commands/ScoreViewHelpers.h"
#include "commands/OpenScores.h"
#include "commands/ScoreMenuDispatch.h"
#include "commands/TrackMixerOps.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CScoreParts.h"
#include "model/score/CScoreTask.h"
#include "model/score/PartLinks.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/FakeAudioSystem.h"
#include "support/MainViewFixture.h"
#include "support/MouseEvents.h"
#include "tasks/core/CDragTask.h"
#include "tasks/core/CDragTitleTask.h"
#include "ui/controls/DragBubble.h"
#include "ui/graphic/CGraphicViewPort.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CGraphicLane.h"
#include "ui/graphic/CTrackData.h"
#include "ui/graphic/CTrackDataHeader.h"
#include "ui/graphic/CTrackList.h"
#include "ui/graphic/CTrackListCell.h"
#include "ui/graphic/CTrackViewPort.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
    // A task on the main score that only saves its first track-bar.
    class CSaveFirstTrkBarTask : public CScoreTask
    {
    public:
        void DoIt() override { SaveTrkBar (0, 0); }
    };

    class MainViewLinksTest : public MainViewFixture
    {
    protected:
        // The view as a window at the top left of the screen.
        void ShowView (juce::Point<int> at)
        {
            m_view->setTopLeftPosition (at);
            m_view->addToDesktop (0);
            m_view->setVisible (true);
            m_view->resized();
        }
    };
}

// A shown track's centre lies inside its staff's screen area on the page
// pane, a lower track's below it; the view off the screen or not shown
// gives none, and Delete Track points its question at the centre.
TEST_F (MainViewLinksTest, TrackCentreOnTheScreen)
{
    CScore& score = *gScore;
    ASSERT_GE (score.GetNumTracks(), 1);
    score.SetCurPosition (0, 0, 0, -1);

    EXPECT_FALSE (gCommandLinks.trackScreenCentre (0).has_value()) << "view not on the screen";

    ShowView ({ 0, 0 });
    const auto centre = gCommandLinks.trackScreenCentre (0);
    ASSERT_TRUE (centre.has_value());
    CPagePane* pane = gScoreView->GetPagePane (score.GetContext().m_page);
    ASSERT_NE (pane, nullptr);
    juce::Rectangle<int> staff;
    score.GetTrkBar (0, 0)->GetStaffRect (staff, -1);
    EXPECT_TRUE (pane->localAreaToGlobal (staff).contains (*centre));
    EXPECT_TRUE (pane->getScreenBounds().contains (*centre));

    if (score.GetNumTracks() > 1)
    {
        const auto lower = gCommandLinks.trackScreenCentre (1);
        ASSERT_TRUE (lower.has_value());
        EXPECT_GT (lower->y, centre->y);
    }
    EXPECT_FALSE (gCommandLinks.trackScreenCentre (score.GetNumTracks()).has_value());

    std::optional<juce::Point<int>> asked;
    gCommandLinks.askYesNoWithArrow = [&] (const juce::String&, const juce::String&, std::optional<juce::Point<int>> at) {
        asked = at;
        return 0;
    };
    DoTracksCommand (gOpenScores, 0x2301, -1);
    EXPECT_EQ (asked, centre);

    m_view->setTopLeftPosition (-20000, -20000);
    EXPECT_FALSE (gCommandLinks.trackScreenCentre (0).has_value()) << "staff off the display";
    m_view->removeFromDesktop();
}

// Next and previous page put the view port at a page pane's corner, the
// score's end at the far end of the view, its start back at the origin;
// without the view the page commands leave the port alone.
TEST_F (MainViewLinksTest, PageCommandsScrollTheViewPort)
{
    CScore& score = *gScore;
    score.AddBars (score.GetNumBars(), 64);
    m_view->SetZoom (200);
    gScoreView->UpdatePagePanes (&score);
    ASSERT_GE (gScoreView->GetNumPanes(), 2);
    auto& port = m_view->GetViewport();
    const auto page1 = gScoreView->GetPagePane (1)->getPosition();
    ASSERT_NE (page1, juce::Point<int>());

    DoNavigationCommand (0x3708);
    EXPECT_EQ (score.GetContext().m_page, 1);
    EXPECT_EQ (port.getViewPosition(), page1);

    DoNavigationCommand (0x3709);
    EXPECT_EQ (port.getViewPosition(), gScoreView->GetPagePane (0)->getPosition());

    DoNavigationCommand (0x3707);
    const auto end = port.getViewPosition();
    EXPECT_EQ (end.x, gScoreView->getWidth() - port.getViewWidth());
    EXPECT_EQ (end.y, gScoreView->getHeight() - port.getViewHeight());
    EXPECT_GT (end.x + end.y, 0);

    DoNavigationCommand (0x3706);
    EXPECT_EQ (port.getViewPosition(), juce::Point<int>());

    EXPECT_EQ (gCommandLinks.pagePaneOrigin (gScoreView->GetNumPanes()), port.getViewPosition())
        << "a page without a pane keeps the port where it is";
}

// A drag held at the view port's edge scrolls it towards the edge, at
// most the drag's speed a step; a drag inside the port does not.
TEST_F (MainViewLinksTest, DragAtTheEdgeScrollsTheViewPort)
{
    m_view->SetZoom (400);
    auto& port = m_view->GetViewport();
    CPagePane* pane = gScoreView->GetPagePane (0);
    ASSERT_NE (pane, nullptr);
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (image);
    pane->paint (g);
    gToolState.m_tool = 0;
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };

    const auto inPane = [&] (juce::Point<int> inPort) { return pane->getLocalPoint (&port, inPort); };
    const auto press = inPane ({ 100, 100 });
    pane->mouseDown (MouseEvents::At (*pane, press, left));
    pane->mouseDrag (MouseEvents::At (*pane, inPane ({ 300, 300 }), left, 1, press));
    EXPECT_EQ (port.getViewPosition(), juce::Point<int>()) << "inside the port";

    const juce::Point<int> beyond (port.getViewWidth() + 20, port.getViewHeight() + 20);
    pane->mouseDrag (MouseEvents::At (*pane, inPane (beyond), left, 1, press));
    const auto scrolled = port.getViewPosition();
    EXPECT_GT (scrolled.x, 0);
    EXPECT_GT (scrolled.y, 0);
    EXPECT_LE (scrolled.x, CDragTask::SCROLL_SPEED);
    EXPECT_LE (scrolled.y, CDragTask::SCROLL_SPEED);
    pane->mouseUp (MouseEvents::At (*pane, inPane (beyond), left, 1, press));
}

// The close box closes the shown score as File > Close does: at once when
// unchanged; a changed one first asks to save, and Cancel keeps it open.
TEST_F (MainViewLinksTest, CloseBoxClosesTheShownScore)
{
    gPrefs.m_newDialog = false;
    CAlert::StartRecording();
    OpenDefaultScore (gOpenScores);
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 2);
    CCloseBox& box = m_view->GetCloseBox();
    const auto click = [&box] { box.mouseDown (MouseEvents::At (box, { 4, 4 })); };

    click();
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());

    gScore->m_bModified = true;
    CAlert::SetRecordedAnswer (0);
    click();
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1) << "cancelled";
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (CAlert::GetRecorded()[0].startsWith ("Close Score: Save your changes to"));

    CAlert::SetRecordedAnswer (2);
    click();
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0);
    EXPECT_EQ (m_view->GetViewMode(), CMainView::NO_SCORE_MODE);
    CAlert::Reset();
}

// The time pane's load figure is the engine's, in thirtieths; without an
// engine it reads 0. The view's going takes the link, and the engine, with
// it (before the fake audio system goes).
TEST_F (MainViewLinksTest, TimePaneShowsTheEnginesLoad)
{
    ASSERT_TRUE (gTransportLinks.cpuLoad);
    auto& timePane = *m_view->GetTransport().m_pTimePane;
    timePane.Update();
    EXPECT_EQ (timePane.m_digits[CTimePane::KIND_CPU].m_value, 0);

    FakeAudioSystem system { { "B" } };
    system.Install();
    new CAudioEngine();
    EXPECT_EQ (gTransportLinks.cpuLoad(), gAudioEngine->GetCpuUsage());
    timePane.Update();
    EXPECT_EQ (timePane.m_digits[CTimePane::KIND_CPU].m_value, static_cast<int> (gAudioEngine->GetCpuUsage() * 30.0));

    ResetOpenScores();
    m_view = nullptr;
    EXPECT_FALSE (gTransportLinks.cpuLoad);
}

// A title block dragged on a page shows the position bubble on the score
// view, which follows the pointer with its place on the paper and goes at
// the release.
TEST_F (MainViewLinksTest, TitleDragShowsThePositionBubble)
{
    CPagePane* pane = gScoreView->GetPagePane (0);
    ASSERT_NE (pane, nullptr);
    pane->setTopLeftPosition (40, 30);
    gScore->m_context.m_pView = pane;     // as the pane's press leaves it
    auto* task = new CDragTitleTask (0, 0);
    ASSERT_NE (gDragBubble, nullptr);
    EXPECT_EQ (gDragBubble->getParentComponent(), gScoreView);
    EXPECT_TRUE (gDragBubble->isVisible());

    const juce::Point<int> press { 300, 200 };
    const juce::Point<int> moved = press + juce::Point<int> (120, 60);
    task->MouseDown (press);
    task->MouseDrag (moved);
    ASSERT_NE (gDragBubble, nullptr);
    // The page's width stands for the whole sheet: 8.5 inches of Letter paper.
    ASSERT_EQ (gScore->m_paper.width, 10200);
    ASSERT_FALSE (gScore->m_settings.landScape);
    const double inches = static_cast<double> (moved.x) / gScore->GetPageWidth() * 8.5;
    EXPECT_TRUE (gDragBubble->m_text.startsWith ("X = " + juce::String (inches, 2) + "\"")) << gDragBubble->m_text;
    EXPECT_TRUE (gDragBubble->getBounds().intersects (juce::Rectangle<int> (moved + pane->getPosition(), moved + pane->getPosition()).expanded (200)));

    task->MouseUp (moved);
    EXPECT_EQ (gDragBubble, nullptr);
    EXPECT_TRUE (CDragTask::FileReleasedTask (task));
    EXPECT_EQ (gScore->GetUndoText(), "Undo Drag Title Item");
}

// A part of the score is shown in the view at its own zoom; a main-score
// task undone while the part is shown builds the part again from the
// score as it now is and shows that.
TEST_F (MainViewLinksTest, AShownPartFollowsTheMainScore)
{
    CScore& main = *gScore;
    ASSERT_GE (main.GetNumTracks(), 1);
    main.m_pParts = std::make_unique<TPartList> (1);
    TPart& record = main.m_pParts->at (0);
    record.tracks[0].trackId = main.GetTrack (0)->m_uniqueId;
    record.viewPct = 150;

    main.ShowPart (0, false);
    CScore* part = gScore;
    ASSERT_NE (part, &main);
    ASSERT_TRUE (part->IsPartScore());
    EXPECT_EQ (gMainScore, &main);
    EXPECT_EQ (m_view->GetShownScore(), part);
    EXPECT_EQ (part->GetZoom(), 150);

    auto* task = new CSaveFirstTrkBarTask;
    ASSERT_TRUE (task->BeginTask (&main, "Save"));
    main.DoTask (task);
    // Marks the part shown now: a part built again starts at -1.
    gScore->m_curPart = 7;
    ASSERT_TRUE (main.Undo());
    ASSERT_NE (gScore, &main);
    EXPECT_TRUE (gScore->IsPartScore());
    EXPECT_EQ (gScore->m_curPart, -1);
    EXPECT_EQ (main.m_curPart, 0);
    EXPECT_EQ (m_view->GetShownScore(), gScore);

    // Back to the full score.
    main.ShowPart (-1, false);
    EXPECT_EQ (gScore, &main);
    EXPECT_EQ (m_view->GetShownScore(), &main);
}

// A hit test's tip goes to the page pane the hit record names; an address
// that is no pane of the view is left alone. The view gone, the score's
// views are no longer reached.
TEST_F (MainViewLinksTest, TipsAndRepaintsReachOnlyTheLivePanes)
{
    ASSERT_GT (gScoreView->GetNumPanes(), 0);
    CPagePane* pane = gScoreView->GetPagePane (0);
    ASSERT_NE (pane, nullptr);
    gScoreViewLinks.setTooltip (pane, "Lyrics 1");
    EXPECT_EQ (pane->getTooltip(), "Lyrics 1");
    int other = 0;
    gScoreViewLinks.setTooltip (&other, "Nowhere");
    EXPECT_EQ (pane->getTooltip(), "Lyrics 1");

    gTaskLinks.repaintViews();
    ResetOpenScores();
    m_view = nullptr;
    EXPECT_EQ (gTaskLinks.repaintViews, nullptr);
    EXPECT_FALSE (gScoreViewLinks.setTooltip);
    EXPECT_FALSE (gPartLinks.setViewZoom);
}

// A double click on a track's name moves the cursor to the track and
// slides the inspector in.
TEST_F (MainViewLinksTest, DoubleClickOnATrackNameOpensTheInspector)
{
    ASSERT_NE (gInfoPanel, nullptr);
    ASSERT_FALSE (gInfoPanel->isVisible());
    CPagePane* pane = gScoreView->GetPagePane (0);
    ASSERT_NE (pane, nullptr);
    pane->m_hitKind = CScoreHitTest::HIT_TRACK_NAME;
    gScore->m_context.m_track = 0;
    EXPECT_TRUE (PageEditing::DoubleClickEdit (*pane, { 10, 10 }, nullptr));
    EXPECT_TRUE (gInfoPanel->isVisible());
}

// The commands stop and start the main view's timer through the view's
// own link; the repaint of the page under the mouse reaches a shown view
// safely wherever the mouse is.
TEST_F (MainViewLinksTest, TimerAndPaneUnderTheMouse)
{
    SetMainViewTimer (false);
    EXPECT_FALSE (m_view->isTimerRunning());
    SetMainViewTimer (true);
    EXPECT_TRUE (m_view->isTimerRunning());
    EXPECT_EQ (m_view->getTimerInterval(), 100);

    ShowView ({ 0, 0 });
    ASSERT_NE (gCurrentScoreViews.repaintPaneUnderMouse, nullptr);
    RepaintPaneUnderMouse();
    m_view->removeFromDesktop();
}

// In the data view the track view and the graphic editor show the same
// measures: zooming or scrolling either one brings the other to its zoom
// and left edge; the shared linear zoom follows.
TEST_F (MainViewLinksTest, TrackViewAndGraphicEditorMoveTogether)
{
    m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
    CTrackViewPort& tracks = m_view->GetTrackViewContainer().m_viewport;
    CGraphicViewPort& editor = m_view->GetGraphicContainer().m_viewport;
    ASSERT_TRUE (m_view->GetTrackViewContainer().isVisible());
    ASSERT_TRUE (m_view->GetGraphicContainer().isVisible());
    ASSERT_GT (tracks.getViewWidth(), 0);
    ASSERT_GT (editor.getViewWidth(), 0);

    struct TCase
    {
        const char* what;
        std::function<void()> act;
        int zoom;
        int x;
    };
    const TCase cases[] = {
        { "track view zoom slider", [&] { tracks.m_hSlider.setValue (80, juce::sendNotificationSync); }, 80, -1 },
        { "track view scrolled", [&] { tracks.setViewPosition (400, 0); }, 80, 400 },
        { "editor zoomed", [&] { editor.SetHorizontalZoom (50); }, 50, -1 },
        { "editor scrolled", [&] { editor.setViewPosition (250, editor.getViewPositionY()); }, 50, 250 },
        { "editor zoom step", [&] { editor.ZoomStep (true, true); }, 51, -1 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.act();
        EXPECT_EQ (tracks.GetHorizontalZoom(), c.zoom);
        EXPECT_EQ (editor.m_hZoom, c.zoom);
        EXPECT_EQ (m_view->GetLinearZoom(), c.zoom);
        if (c.x >= 0)
        {
            EXPECT_EQ (tracks.getViewPositionX(), c.x);
        }
        EXPECT_EQ (editor.getViewPositionX(), tracks.getViewPositionX());
    }
}

// An item pressed on the page chooses what the editor's data lane shows: a
// note its velocities, a MIDI data item the controllers (the controller
// kept); other items leave the data type as it was.
TEST_F (MainViewLinksTest, APressedItemChoosesTheEditorsDataType)
{
    CGraphicInfo& info = m_view->GetGraphicContainer().m_info;
    ASSERT_TRUE (gPageMouseLinks.showItemData) << "installed with the graphic editor";
    struct TCase
    {
        const char* what;
        TItemType type;
        int before;
        int after;
    };
    const TCase cases[] = {
        { "note", NOTE_OBJ, CGraphicInfo::DATA_PITCH_BEND, CGraphicInfo::DATA_VELOCITY },
        { "raw note", RAWNOTE_OBJ, CGraphicInfo::DATA_TEMPO, CGraphicInfo::DATA_VELOCITY },
        { "after touch", AFTERTOUCH_OBJ, CGraphicInfo::DATA_VELOCITY, CGraphicInfo::DATA_CONTROLLER },
        { "controller", CONTROLLER_OBJ, CGraphicInfo::DATA_PITCH_BEND, CGraphicInfo::DATA_CONTROLLER },
        { "pitch bend", PITCHBEND_OBJ, CGraphicInfo::DATA_VELOCITY, CGraphicInfo::DATA_CONTROLLER },
        { "rest", REST_OBJ, CGraphicInfo::DATA_PITCH_BEND, CGraphicInfo::DATA_PITCH_BEND },
        { "tempo mark", TEMPO_OBJ, CGraphicInfo::DATA_PROGRAM, CGraphicInfo::DATA_PROGRAM },
        { "the last data code", DATA_LAST_OBJ, CGraphicInfo::DATA_TEMPO, CGraphicInfo::DATA_TEMPO },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        info.m_controller = 11;
        info.SetTrack (c.before, -1);
        ASSERT_EQ (info.m_dataType, c.before);
        gPageMouseLinks.showItemData (static_cast<int> (c.type));
        EXPECT_EQ (info.m_dataType, c.after);
        EXPECT_EQ (info.m_dataTypeBtn.getButtonText(), CGraphicInfo::DataTypeName (c.after));
        EXPECT_EQ (info.m_controller, 11);
    }
}

// A right press on a block opens the graphic editor's menu of that
// track-bar, and its choice acts on that track; the pointer over the blocks
// moves the editor's readout to the measure under it.
TEST_F (MainViewLinksTest, TrackBlocksReachTheGraphicEditorsMenuAndReadout)
{
    m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
    CTrackData& blocks = m_view->GetTrackViewContainer().m_data;
    ASSERT_GT (blocks.getHeight(), 0);
    const int track = gScore->GetNumTracks() - 1;
    const int bar = std::min (2, gScore->GetNumBars() - 1);
    ASSERT_GE (track, 0);
    ASSERT_GT (bar, 0);
    const CBar& measure = *gScore->GetBar (bar);
    const juce::Point<int> at (static_cast<int> (measure.m_linearX + measure.m_linearWidth / 2),
                               CTrackData::RowTop (*gScore, track) + 5);

    juce::StringArray shown;
    gToolMenuLinks.showMenu = [&shown] (const juce::PopupMenu& menu) {
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            shown.add (items.getItem().text);
        return CGraphicInfo::BAR_MENU_SOLO;
    };
    ASSERT_EQ (gScore->GetTrack (track)->m_flags & CTrack::SOLO, 0);
    const int tasks = gScore->GetNumUndoTasks();
    blocks.mouseDown (MouseEvents::At (blocks, at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_TRUE (shown.contains ("Solo Track")) << shown.joinIntoString (", ");
    EXPECT_NE (gScore->GetTrack (track)->m_flags & CTrack::SOLO, 0);
    EXPECT_EQ (gScore->GetContext().m_track, track);
    EXPECT_EQ (gScore->GetNumUndoTasks(), tasks) << "a right press moves nothing";

    gGraphicMousePos.bar = -1;
    blocks.mouseMove (MouseEvents::At (blocks, at));
    EXPECT_EQ (gGraphicMousePos.bar, bar);
    EXPECT_EQ (m_view->GetGraphicContainer().m_info.m_positionLabel.getText(), juce::String (bar + 1) + ":" +
               juce::String (gGraphicMousePos.beat + 1) + ":" + juce::String (gGraphicMousePos.beatClock).paddedLeft ('0', 3));
}

// A right press on the track view's ruler opens the bar-marker menu and its
// choice moves the cursor to that measure; during playback, and below the
// ruler, no menu opens.
TEST_F (MainViewLinksTest, RightPressOnTheRulerOpensTheBarMarkersMenu)
{
    m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
    CTrackDataHeader& header = m_view->GetTrackViewContainer().m_dataHeader;
    ASSERT_GE (gScore->GetNumBars(), 3);
    gScore->GetBar (2)->m_meter.m_topNum = 3;
    int menus = 0;
    gToolMenuLinks.showMenu = [&menus] (const juce::PopupMenu&) {
        ++menus;
        return 3;
    };
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

    struct TCase
    {
        const char* what;
        bool playing;
        int y;
        int menus;
    };
    const TCase cases[] = {
        { "playing", true, 10, 0 },
        { "below the ruler", false, CTrackDataHeader::RULER_HEIGHT + 5, 0 },
        { "on the ruler", false, 10, 1 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        menus = 0;
        gPlaying = c.playing;
        gScore->SetCurPosition (0, 0, 0, -1);
        header.mouseDown (MouseEvents::At (header, { 60, c.y }, right));
        gPlaying = false;
        EXPECT_EQ (menus, c.menus);
        if (c.menus > 0)
        {
            EXPECT_EQ (gScore->GetContext().m_measure, 2);
        }
    }
}

// A jump to a marked measure scrolls both linear views to it.
TEST_F (MainViewLinksTest, MarkerJumpScrollsBothLinearViews)
{
    m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
    CTrackViewPort& tracks = m_view->GetTrackViewContainer().m_viewport;
    CGraphicViewPort& editor = m_view->GetGraphicContainer().m_viewport;
    tracks.m_hSlider.setValue (150, juce::sendNotificationSync);
    tracks.setViewPosition (0, 0);
    ASSERT_EQ (editor.getViewPositionX(), 0);
    const int last = gScore->GetNumBars() - 1;
    const CBar& bar = *gScore->GetBar (last);
    ASSERT_GT (bar.m_linearX, tracks.getViewWidth()) << "the last measure starts out of sight";

    ASSERT_TRUE (gTransportLinks.scrollGraphicViewsToBar);
    MoveCursor (false, 0, last, 0);
    gTransportLinks.scrollGraphicViewsToBar (last);
    for (const juce::Viewport* port : { static_cast<juce::Viewport*> (&tracks), static_cast<juce::Viewport*> (&editor) })
    {
        EXPECT_LE (port->getViewPositionX(), static_cast<int> (bar.m_linearX));
        EXPECT_GT (port->getViewPositionX() + port->getViewWidth(), static_cast<int> (bar.m_linearX));
    }
}

// A deleted track leaves the track view at once: its row's cell hidden and
// the blocks' area as tall as the rows left; the last track gone leaves an
// empty area.
TEST_F (MainViewLinksTest, ADeletedTrackLeavesTheTrackView)
{
    m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
    CTrackViewContainer& view = m_view->GetTrackViewContainer();
    ASSERT_TRUE (gScore->GetNumTracks() > 0);
    while (gScore->GetNumTracks() > 0)
    {
        const int before = gScore->GetNumTracks();
        SCOPED_TRACE (before);
        ASSERT_TRUE (view.m_list.GetCell (before - 1).isVisible());
        ASSERT_TRUE (DeleteTrack (0));
        ASSERT_EQ (gScore->GetNumTracks(), before - 1);
        EXPECT_FALSE (view.m_list.GetCell (before - 1).isVisible());
        EXPECT_EQ (view.m_data.getHeight(), before > 1 ? GetTotalTrackHeight() : 0);
    }
}

// The remote's device-name refresh shows a track's changed playback settings
// in its cell.
TEST_F (MainViewLinksTest, RemoteRefreshShowsTheTracksDeviceSettings)
{
    m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
    CTrackListCell& cell = m_view->GetTrackViewContainer().m_list.GetCell (0);
    ASSERT_TRUE (gRemoteMixerLinks.refreshTrackDeviceName != nullptr);
    gRemoteMixerLinks.refreshTrackDeviceName();
    const juce::String before = cell.m_channel.getButtonText();
    CTrack* track = gScore->GetTrack (0);
    ASSERT_NE (track, nullptr);
    track->m_voices[0].channel = static_cast<std::uint8_t> ((track->GetVoiceChannel (0) + 5) % 16);
    const juce::String after (track->GetVoiceChannel (0) + 1);
    ASSERT_NE (before, after);
    EXPECT_EQ (cell.m_channel.getButtonText(), before);
    gRemoteMixerLinks.refreshTrackDeviceName();
    EXPECT_EQ (cell.m_channel.getButtonText(), after);
}
