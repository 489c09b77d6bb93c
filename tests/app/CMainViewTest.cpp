// The main view: its layout numbers per window size, the empty state's zoom
// calls, the side panels' slide and hiding, the timer's automatic save, the
// key chain and the window's drops.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CMiddleContainer.h"
#include "app/CommandIds.h"
#include "app/CPreviewPane.h"
#include "app/CScoreView.h"
#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "commands/CTapeDeck.h"
#include "commands/CListWnd.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentSeams.h"
#include "commands/DocumentLinks.h"
#include "commands/OpenScores.h"
#include "files/ScoreFileOpen.h"
#include "model/items/ExpressionLibrary.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/LoopUntil.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"
#include "ui/graphic/CTrackDataHeader.h"
#include "ui/graphic/CTrackList.h"
#include "ui/graphic/CTrackListCell.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/panels/CLibraryPanel.h"

#include <gtest/gtest.h>

#include <functional>

#include <memory>

namespace
{
    class CMainViewTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gPrefs.m_showBorder = false;
            m_view = std::make_unique<CMainView>();
            m_view->setSize (1600, 1000);
        }

        void TearDown() override
        {
            ResetOpenScores();
            m_view = nullptr;
            ResetProgramGlobals();
        }

        // A new score of the new-score defaults, shown by the main view.
        CScore& OpenNewScore()
        {
            OpenDefaultScore (gOpenScores);
            return *gScore;
        }

        // Calls the timer once (the first tick after construction only sets
        // the period).
        void FirstTick() { m_view->timerCallback(); }

        std::unique_ptr<CMainView> m_view;
    };
}

// The window's width decides the narrow and wide layouts and the bar's
// height; without border and panels the transport starts at x 2 and the
// middle container at 0, as wide as the window.
TEST_F (CMainViewTest, LayoutNumbersByWindowWidth)
{
    struct TCase
    {
        int width;
        bool narrow, wide;
        int barHeight;
    };
    const TCase cases[] = { { 1199, true, false, 50 }, { 1200, false, false, 50 }, { 3399, false, false, 50 },
                            { 3400, false, true, 70 } };

    for (const auto& c : cases)
    {
        m_view->setSize (c.width, 900);
        EXPECT_EQ (gNarrowLayout, c.narrow) << c.width;
        EXPECT_EQ (gWideLayout, c.wide) << c.width;
        EXPECT_EQ (m_view->GetTransport().getHeight(), c.barHeight) << c.width;
        EXPECT_EQ (m_view->GetTransport().getX(), 2) << c.width;
        EXPECT_EQ (m_view->GetTransport().getWidth(), c.width - 4) << c.width;
        EXPECT_EQ (m_view->GetMiddleContainer().getX(), 0) << c.width;
        EXPECT_EQ (m_view->GetMiddleContainer().getWidth(), c.width) << c.width;
        EXPECT_EQ (m_view->GetMiddleContainer().getY(), c.barHeight + 2) << c.width;
    }

    gPrefs.m_showBorder = true;
    m_view->setSize (1600, 900);
    EXPECT_EQ (m_view->GetTransport().getX(), 18);
    EXPECT_EQ (m_view->GetMiddleContainer().getX(), 18);
    EXPECT_EQ (m_view->GetMiddleContainer().getWidth(), 1600 - 36);
}

// The inspector and browser take 302 pixels of the middle, the score layout
// panel 303, a left panel the side-panel width.
TEST_F (CMainViewTest, OpenPanelsNarrowTheMiddle)
{
    struct TCase
    {
        int kind;
        int room;
        int left;
    };
    const TCase cases[] = { { CMainView::INSPECTOR_PANEL, 302, 0 },
                            { CMainView::BROWSER_PANEL, 302, 0 },
                            { CMainView::LAYOUT_PANEL, 303, 0 },
                            { CMainView::TOOL_PANEL, 280, 280 },
                            { CMainView::LIBRARY_PANEL, 280, 280 } };

    for (const auto& c : cases)
    {
        CPane& panel = m_view->GetPanel (c.kind);
        panel.ShowPane (true);
        m_view->resized();
        EXPECT_EQ (m_view->GetMiddleContainer().getWidth(), 1600 - c.room) << c.kind;
        EXPECT_EQ (m_view->GetMiddleContainer().getX(), c.left) << c.kind;
        panel.ShowPane (false);
        m_view->resized();
        EXPECT_EQ (m_view->GetMiddleContainer().getWidth(), 1600) << c.kind;
    }

    gPrefs.m_largeTools = true;
    m_view->GetPanel (CMainView::TOOL_PANEL).ShowPane (true);
    m_view->resized();
    EXPECT_EQ (m_view->GetMiddleContainer().getWidth(), 1300);
    EXPECT_EQ (m_view->GetPanel (CMainView::TOOL_PANEL).getWidth(), 298);
}

// A shown score in page view: turning its rulers off moves the viewport 16
// pixels up and left; in the linear view the rulers take no room at all.
TEST_F (CMainViewTest, RulersOffMoveTheViewportUpAndLeft)
{
    CScore& score = OpenNewScore();
    score.m_settings.showRulers = true;
    m_view->resized();
    const auto withRulers = m_view->GetViewport().getPosition();
    EXPECT_EQ (m_view->GetRuler (true).getHeight(), 16);

    score.m_settings.showRulers = false;
    m_view->resized();
    EXPECT_EQ (m_view->GetViewport().getPosition(), withRulers - juce::Point<int> (16, 16));
    EXPECT_EQ (m_view->GetRuler (true).getHeight(), 0);

    score.m_settings.showRulers = true;
    score.m_bLinearView = true;
    m_view->resized();
    EXPECT_EQ (m_view->GetRuler (true).getHeight(), 0);
    EXPECT_EQ (m_view->GetRuler (false).getWidth(), 0);
    score.m_bLinearView = false;
}

// Without a shown score every fit zoom and zoom call leaves a score's zoom
// alone; so do a page scale and a paper height of 0 read from a file.
TEST_F (CMainViewTest, ZoomCallsWithoutAScoreOrWithZeroSizesChangeNothing)
{
    CScore loose;
    loose.BuildStructure (1, 4, 0);
    gScore = &loose;
    for (int mode = 1; mode <= 3; ++mode)
        m_view->ApplyFitZoom (mode);
    m_view->SetZoom (300);
    m_view->ZoomToRect ({ 10, 10, 100, 100 });
    m_view->ZoomToRect ({});
    EXPECT_EQ (loose.m_zoom, 100);
    gScore = nullptr;

    CScore& score = OpenNewScore();
    score.m_zoom = 100;
    score.m_pageScale = 0;
    score.m_paper.height = 0;
    score.m_paper.width = 0;
    for (int mode = 1; mode <= 3; ++mode)
        m_view->ApplyFitZoom (mode);
    EXPECT_EQ (score.m_zoom, 100);
}

// The fit zooms follow the viewport: width fit is vw x 100 / (page width +
// 11) - 25 with the page width in 1/16 units at the page scale.
TEST_F (CMainViewTest, FitWidthZoomFollowsTheViewport)
{
    CScore& score = OpenNewScore();
    score.m_pageScale = 100;
    score.m_settings.landScape = false;
    const int pageWidth = (score.m_paper.width * 100 + 49) / 100 / 16;
    const int vw = m_view->GetViewport().getWidth();
    m_view->ApplyFitZoom (1);
    EXPECT_EQ (score.m_zoom, std::clamp (vw * 100 / (pageWidth + 11) - 25, MIN_ZOOM, MAX_ZOOM));
}

// A left panel slides in in five 10 ms ticks of a fifth of the side-panel
// width: 60 pixels with "LargeTools", 56 without; its hooks are told.
TEST_F (CMainViewTest, LeftPanelSlidesInFiveSteps)
{
    for (const bool large : { true, false })
    {
        gPrefs.m_largeTools = large;
        m_view->resized();
        auto* tools = dynamic_cast<CToolPanel*> (&m_view->GetPanel (CMainView::TOOL_PANEL));
        ASSERT_NE (tools, nullptr);
        const int started = tools->m_slidesStarted;
        m_view->ShowPanel (CMainView::TOOL_PANEL, true);
        const int step = large ? 60 : 56;
        EXPECT_EQ (gSlideStep, step);
        EXPECT_EQ (gSlideCounter, -5);
        EXPECT_EQ (m_view->getTimerInterval(), 10);
        EXPECT_EQ (tools->getWidth(), 0);
        EXPECT_EQ (tools->m_slidesStarted, started + 1);

        for (int tick = 1; tick <= 4; ++tick)
        {
            m_view->SlideStep();
            EXPECT_EQ (tools->getWidth(), tick * step) << large << " tick " << tick;
        }

        // The last step ends the slide, and the layout gives the panel its width.
        m_view->SlideStep();
        EXPECT_EQ (tools->getWidth(), gSidePanelWidth - 2);

        EXPECT_EQ (gSlideCounter, 0);
        EXPECT_EQ (m_view->getTimerInterval(), 100);
        EXPECT_TRUE (tools->isVisible());
        EXPECT_EQ (tools->m_slidesEnded, started + 1);
        EXPECT_TRUE (m_view->m_bToolPanelWanted);

        m_view->ShowPanel (CMainView::TOOL_PANEL, false);
        for (int tick = 0; tick < 5; ++tick)
            m_view->SlideStep();
        EXPECT_FALSE (tools->isVisible());
    }
}

// Asking for the state a panel is in changes nothing: no slide, no flag,
// no tooltip; opening the library hides the tool panel at once.
TEST_F (CMainViewTest, ShowPanelInItsStateChangesNothing)
{
    m_view->OpenToolPanelNow();
    m_view->GetCloseBox().setTooltip ("marker");
    m_view->m_bToolPanelWanted = false;
    m_view->ShowPanel (CMainView::TOOL_PANEL, true);
    m_view->ShowPanel (CMainView::INSPECTOR_PANEL, false);
    EXPECT_EQ (gSlideCounter, 0);
    EXPECT_EQ (gSlidingPanel, nullptr);
    EXPECT_FALSE (m_view->m_bToolPanelWanted);
    EXPECT_EQ (m_view->GetCloseBox().getTooltip(), "marker");

    m_view->ShowPanel (CMainView::LIBRARY_PANEL, true);
    EXPECT_FALSE (m_view->GetPanel (CMainView::TOOL_PANEL).isVisible());
    EXPECT_EQ (gSlidingPanel, &m_view->GetPanel (CMainView::LIBRARY_PANEL));
    EXPECT_EQ (m_view->GetCloseBox().getTooltip(), "Close Score");
}

// Hiding the panels for playback and showing them again restores exactly
// what was there, a hidden bar slider staying hidden.
TEST_F (CMainViewTest, HidePanelsFalseRestoresWhatWasThere)
{
    OpenNewScore();
    m_view->GetPanel (CMainView::INSPECTOR_PANEL).ShowPane (true);
    m_view->GetPanel (CMainView::TOOL_PANEL).ShowPane (true);
    m_view->GetBarSlider().setVisible (false);

    m_view->HidePanels (true);
    for (int kind = CMainView::TOOL_PANEL; kind <= CMainView::INSPECTOR_PANEL; ++kind)
        EXPECT_FALSE (m_view->GetPanel (kind).isVisible()) << kind;
    EXPECT_FALSE (m_view->GetTransport().isVisible());

    m_view->HidePanels (false);
    EXPECT_TRUE (m_view->GetPanel (CMainView::INSPECTOR_PANEL).isVisible());
    EXPECT_TRUE (m_view->GetPanel (CMainView::TOOL_PANEL).isVisible());
    EXPECT_FALSE (m_view->GetPanel (CMainView::LIBRARY_PANEL).isVisible());
    EXPECT_FALSE (m_view->GetPanel (CMainView::LAYOUT_PANEL).isVisible());
    EXPECT_FALSE (m_view->GetPanel (CMainView::BROWSER_PANEL).isVisible());
    EXPECT_FALSE (m_view->GetBarSlider().isVisible());
    EXPECT_TRUE (m_view->GetTransport().isVisible());
    EXPECT_TRUE (m_view->GetCloseBox().isVisible());
}

// With "SaveMinutes" 5 the automatic save runs on the first tick more than
// 300 seconds after the last one (its time stamp moves), never while
// playing, printing, previewing, opening or quitting.
TEST_F (CMainViewTest, AutoSaveOnTheFirstTickAfterTheInterval)
{
    CScore& score = OpenNewScore();
    gPrefs.m_autoSave = true;
    gPrefs.m_saveMinutes = 5;
    score.m_lastAutoSave = 1000;
    juce::int64 now = 1300;
    gDocumentLinks.now = [&now] { return now; };
    FirstTick();

    m_view->timerCallback();
    EXPECT_EQ (score.m_lastAutoSave, 1000);

    now = 1301;
    struct TBlocker
    {
        const char* name;
        std::function<void (bool)> set;
    };
    const auto flag = [] (bool& value) { return [&value] (bool on) { value = on; }; };
    const TBlocker blockers[] = { { "playing", [] (bool on) { gPlaying = on; } }, { "printing", flag (gPrinting) },
                                  { "preview", flag (gPreviewMode) }, { "opening", flag (gLoadingScore) },
                                  { "quitting", flag (gQuitting) } };

    for (const auto& blocker : blockers)
    {
        blocker.set (true);
        m_view->timerCallback();
        blocker.set (false);
        EXPECT_EQ (score.m_lastAutoSave, 1000) << blocker.name;
    }

    m_view->timerCallback();
    EXPECT_FALSE (gAutoSaving);
    EXPECT_EQ (score.m_lastAutoSave, 1301);

    now = 1500;
    m_view->timerCallback();
    EXPECT_EQ (score.m_lastAutoSave, 1301);

    gPrefs.m_autoSave = false;
    now = 5000;
    m_view->timerCallback();
    EXPECT_EQ (score.m_lastAutoSave, 1301);
}

// Shift+F11 shows the event list window and hides it again; Tab without an
// "Edit MIDI Data" mapping is passed on; the score's handler gets the rest
// and a plain Escape reaches the tool panel first.
TEST_F (CMainViewTest, KeyChain)
{
    CListWnd list;
    const juce::KeyPress shiftF11 (juce::KeyPress::F11Key, juce::ModifierKeys::shiftModifier, 0);
    EXPECT_TRUE (m_view->HandleKey (shiftF11));
    EXPECT_TRUE (list.isVisible());
    EXPECT_TRUE (m_view->HandleKey (shiftF11));
    EXPECT_FALSE (list.isVisible());

    EXPECT_FALSE (m_view->HandleKey (juce::KeyPress (juce::KeyPress::tabKey)));

    juce::StringArray calls;
    gHandleToolPanelKey = [&calls] (const juce::KeyPress& key) {
        calls.add ("tool " + key.getTextDescription());
        return false;
    };
    gHandleScoreKey = [&calls] (const juce::KeyPress& key) {
        calls.add ("score " + key.getTextDescription());
        return true;
    };
    EXPECT_TRUE (m_view->HandleKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (m_view->HandleKey (juce::KeyPress ('a')));
    EXPECT_EQ (calls.joinIntoString (", "), "tool escape, score escape, tool A, score A");
}

// Only a first ".mid" or ".stvx" file is wanted; a drop opens only the
// first of its files, and nothing with four scores open.
TEST_F (CMainViewTest, DroppedFiles)
{
    struct TCase
    {
        juce::StringArray files;
        bool wanted;
    };
    const TCase cases[] = { { { "/a/b.stv" }, false },         { { "/a/b.mid" }, true },
                            { { "/a/b.stvx" }, true },         { { "/a/B.STVX" }, true },
                            { { "/a/b.musicxml" }, false },    { { "/a/b.xml" }, false },
                            { { "/a/b.stv", "/a/c.mid" }, false }, { {}, false } };

    for (const auto& c : cases)
        EXPECT_EQ (m_view->isInterestedInFileDrag (c.files), c.wanted) << c.files.joinIntoString (" ");

    const auto folder = TestEnvironment::MakeTempFolder ("drops");
    juce::StringArray paths;

    for (int i = 0; i < 3; ++i)
    {
        CScore score;
        score.BuildStructure (1, 4, 0);
        const auto file = folder.getChildFile ("drop" + juce::String (i) + ".stvx");
        ASSERT_EQ (SaveScoreFile (score, file), ERROR_NONE);
        paths.add (file.getFullPathName());
    }

    m_view->filesDropped (paths, 10, 10);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_EQ (gScore->GetFilePath(), juce::File (paths[0]));
    EXPECT_EQ (m_view->GetScoreView().GetShownScore(), gScore);

    for (int i = 0; i < 3; ++i)
        OpenDefaultScore (gOpenScores);
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 4);
    m_view->filesDropped (juce::StringArray (paths[1]), 10, 10);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 4);
}

// The main view's teardown deletes the tape deck and the audio engine and
// leaves neither global pointing at them.
TEST_F (CMainViewTest, TeardownClearsTapeDeckAndAudioEngine)
{
    EXPECT_NE (gTapeDeck, nullptr);
    new CAudioEngine();
    ASSERT_NE (gAudioEngine, nullptr);
    m_view = nullptr;
    EXPECT_EQ (gTapeDeck, nullptr);
    EXPECT_EQ (gAudioEngine, nullptr);
    EXPECT_EQ (gMainView, nullptr);
    EXPECT_EQ (gScoreView, nullptr);
}

// The main view loads the expression library its palette and dialog draw
// on: after a reset emptied it, a new main view fills it again, with the
// factory file in place.
TEST_F (CMainViewTest, ConstructionLoadsTheExpressionLibrary)
{
    EXPECT_FALSE (gExpressionLibrary.empty());
    m_view = nullptr;
    ResetProgramGlobals();
    ASSERT_TRUE (gExpressionLibrary.empty());
    m_view = std::make_unique<CMainView>();
    EXPECT_FALSE (gExpressionLibrary.empty());
    EXPECT_TRUE (GetExpressionLibraryPath (true).existsAsFile());
}

// Opening a score shows the score view with its pages; closing the last
// one goes back to the empty state without panes.
TEST_F (CMainViewTest, OpenAndCloseFollowTheScore)
{
    EXPECT_EQ (m_view->GetViewMode(), CMainView::NO_SCORE_MODE);
    CScore& score = OpenNewScore();
    EXPECT_EQ (m_view->GetViewMode(), CMainView::SCORE_VIEW_MODE);
    EXPECT_EQ (m_view->GetShownScore(), &score);
    EXPECT_EQ (m_view->GetScoreView().GetNumPanes(), score.GetNumPages());
    EXPECT_GT (score.GetNumPages(), 0);
    EXPECT_TRUE (m_view->GetScorePane().isVisible());

    ReleaseScore (gOpenScores.m_scores[0]);
    EXPECT_EQ (m_view->GetViewMode(), CMainView::NO_SCORE_MODE);
    EXPECT_EQ (m_view->GetShownScore(), nullptr);
    EXPECT_EQ (m_view->GetScoreView().GetNumPanes(), 0);
    EXPECT_FALSE (m_view->GetScorePane().isVisible());
}

// Making a measure of the shown score current moves the bar slider there
// without telling the slider's listeners.
TEST_F (CMainViewTest, CurrentMeasureMovesTheBarSliderQuietly)
{
    struct CCounter : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider*) override { ++changes; }
        int changes = 0;
    } counter;

    CScore& score = OpenNewScore();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    m_view->GetBarSlider().addListener (&counter);
    score.SetCurPosition (0, -1, 5, -1);
    EXPECT_EQ (static_cast<int> (m_view->GetBarSlider().getValue()), 5);
    ASSERT_TRUE (LoopUntil::MessagesDelivered()) << "a slider's change is told through a message";
    EXPECT_EQ (counter.changes, 0);

    CScore other;
    other.BuildStructure (1, 8, 0);
    other.SetCurPosition (0, -1, 7, -1);
    EXPECT_EQ (static_cast<int> (m_view->GetBarSlider().getValue()), 5);
    m_view->GetBarSlider().removeListener (&counter);
}

// A volume (7) or pan (10) of voice 0 or of all voices (-1) moves the
// track list row's control, clamped to 0-127; another voice or controller
// leaves it; the track's record is not the view's to change. Without
// tracks the call-out area is the fixed 100, 100, 100, 100.
TEST_F (CMainViewTest, TrackControllersAndTheCurrentArea)
{
    EXPECT_EQ (m_view->GetCurrentArea (0, true), juce::Rectangle<int> (100, 100, 100, 100));
    CScore& score = OpenNewScore();
    const CTrack& track = *score.GetTrack (0);
    const int storedVolume = track.m_voices[0].volume;
    CTrackListCell& row = m_view->GetTrackViewContainer().m_list.GetCell (0);
    row.m_volume.setValue (100, juce::dontSendNotification);
    row.m_pan.setValue (64, juce::dontSendNotification);
    struct TCase
    {
        int voice, controller, value;
        int volume, pan;
    };
    const TCase cases[] = { { -1, 7, 90, 90, 64 }, { 3, 10, 20, 90, 64 }, { 0, 10, 200, 90, 127 },
                            { 0, 11, 5, 90, 127 }, { 0, 7, 30, 30, 127 } };

    for (const auto& c : cases)
    {
        m_view->ShowTrackController (0, c.voice, c.controller, c.value);
        EXPECT_EQ (juce::roundToInt (row.m_volume.getValue()), c.volume) << c.voice << " " << c.controller << " " << c.value;
        EXPECT_EQ (juce::roundToInt (row.m_pan.getValue()), c.pan) << c.voice << " " << c.controller << " " << c.value;
    }
    EXPECT_EQ (track.m_voices[0].volume, storedVolume);
}

// The data view button twice: the tool panel that was open comes back with
// the score view.
TEST_F (CMainViewTest, DataViewAndBackRestoresTheToolPanel)
{
    OpenNewScore();
    m_view->OpenToolPanelNow();
    m_view->TogglePanel (CMD_DATA_VIEW);
    EXPECT_EQ (m_view->GetViewMode(), CMainView::DATA_VIEW_MODE);
    EXPECT_FALSE (m_view->GetPanel (CMainView::TOOL_PANEL).isVisible());
    EXPECT_TRUE (m_view->GetTrackViewContainer().isVisible());
    EXPECT_FALSE (m_view->GetScorePane().isVisible());

    m_view->TogglePanel (CMD_DATA_VIEW);
    EXPECT_EQ (m_view->GetViewMode(), CMainView::SCORE_VIEW_MODE);
    EXPECT_TRUE (m_view->GetPanel (CMainView::TOOL_PANEL).isVisible());
    EXPECT_FALSE (m_view->GetTrackViewContainer().isVisible());
}

// With the mixer below the score the split toggle collapses the lower pane
// and then restores the split it remembered.
TEST_F (CMainViewTest, SplitToggleCollapsesAndRestores)
{
    OpenNewScore();
    m_view->ShowMixer (true);
    ASSERT_TRUE (m_view->GetGraphicContainer().isVisible());
    const int upper = m_view->GetScorePane().getHeight();
    const int total = upper + m_view->GetGraphicContainer().getHeight();

    m_view->ToggleSplit();
    EXPECT_GE (m_view->GetScorePane().getHeight(), total - 2);
    m_view->ToggleSplit();
    EXPECT_NEAR (m_view->GetScorePane().getHeight(), upper, 2);
    m_view->ShowMixer (false);
    EXPECT_FALSE (m_view->GetGraphicContainer().isVisible());
}

// With "open graphic data with linear view" on, the strip gets the lower
// container under a splitter only when the container holds a data editor;
// with nothing to show there, the score pane keeps the middle area whole.
TEST_F (CMainViewTest, LinearViewOpensTheLowerContainerOnlyWithData)
{
    CScore& score = OpenNewScore();
    gPrefs.m_linearHasData = false;
    score.m_bLinearView = true;
    auto& graphic = m_view->GetGraphicContainer();
    const int whole = m_view->GetMiddleContainer().getHeight() - 4;

    m_view->SetViewMode (CMainView::SCORE_VIEW_MODE);
    EXPECT_FALSE (graphic.isVisible());
    EXPECT_EQ (m_view->GetScorePane().getHeight(), whole);

    gPrefs.m_linearHasData = true;
    m_view->SetViewMode (CMainView::SCORE_VIEW_MODE);
    EXPECT_TRUE (graphic.isVisible());
    EXPECT_LT (m_view->GetScorePane().getHeight(), whole);

    gPrefs.m_linearHasData = false;
    m_view->SetViewMode (CMainView::SCORE_VIEW_MODE);
    EXPECT_FALSE (graphic.isVisible());
    EXPECT_EQ (m_view->GetScorePane().getHeight(), whole);
    score.m_bLinearView = false;
}

// The preview's fit zoom follows the main view's shorter side, and a paper
// of no height gives none.
TEST_F (CMainViewTest, PreviewFitZoom)
{
    CScore score;
    score.BuildStructure (1, 4, 0);
    gPreviewMode = true;
    m_view->SetShownScore (&score);
    EXPECT_EQ (gPreviewScore, &score);
    EXPECT_EQ (m_view->GetShownScore(), nullptr);
    const int expected = (1000 - 90) * 100 / (score.GetPaperHeight (false) / 16) - 25;
    EXPECT_EQ (score.m_zoom, std::clamp (expected, MIN_ZOOM, MAX_ZOOM));

    score.m_zoom = 100;
    score.m_paper.height = 0;
    m_view->SetShownScore (&score);
    EXPECT_EQ (score.m_zoom, 100);
    m_view->SetShownScore (nullptr);
    gPreviewMode = false;
}

// The main view with a score, rulers on, painted into a picture beside the
// test program: the score area's frame, the rulers and the first page.
TEST_F (CMainViewTest, PictureWithRulers)
{
    CScore& score = OpenNewScore();
    score.m_settings.showRulers = true;
    m_view->setSize (1000, 700);
    m_view->resized();
    const auto image = m_view->createComponentSnapshot (m_view->getLocalBounds());
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "main-view.png"));
    const auto ruler = m_view->GetRuler (true).getScreenBounds();
    EXPECT_EQ (ruler.getHeight(), 16);
    const auto inRuler = m_view->getLocalPoint (&m_view->GetRuler (true), juce::Point<int> (200, 2));
    EXPECT_EQ (image.getPixelAt (inRuler.x, inRuler.y).getBrightness() > 0.6f, true);
}

// The track list header is 40 pixels and 22 for each marker row shown: 150
// with all five; the data viewport starts below it, right of the 280-pixel
// list.
TEST_F (CMainViewTest, TrackHeaderHeightByMarkerRows)
{
    auto& tracks = m_view->GetTrackViewContainer();
    tracks.setSize (900, 500);

    for (const auto& [rows, height] : { std::pair { 0, 40 }, std::pair { 1, 62 }, std::pair { 5, 150 } })
    {
        CTrackDataHeader::SetAllRows (rows == 5);
        gShowMarkers = rows >= 1;
        tracks.resized();
        EXPECT_EQ (tracks.m_listHeader.getHeight(), height) << rows;
        EXPECT_EQ (tracks.m_viewport.getBounds(), juce::Rectangle<int> (280, height, 620, 500 - height)) << rows;
    }
}

// The page's zoom tool, the select tool's Alt band and the hand reach the
// shown view: a click zooms in one step, with Ctrl out one step, a band
// zooms so that it fills the viewport, and a hand drag with nothing
// grabbed scrolls the view by the movement.
TEST_F (CMainViewTest, PageZoomAndHandScrollMoveTheView)
{
    CScore& score = OpenNewScore();
    m_view->SetZoom (100);
    ASSERT_NE (gScoreView, nullptr);
    CPagePane* pane = gScoreView->GetPagePane (0);
    ASSERT_NE (pane, nullptr);
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (image);
    pane->paint (g);

    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    const juce::ModifierKeys leftCtrl = left.withFlags (juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys leftAlt = left.withFlags (juce::ModifierKeys::altModifier);
    const juce::Point<int> margin (4, 4);
    auto drag = [pane] (juce::Point<int> from, juce::Point<int> to, juce::ModifierKeys mods) {
        pane->mouseDown (MouseEvents::At (*pane, from, mods));
        if (to != from)
            pane->mouseDrag (MouseEvents::At (*pane, to, mods, 1, from));
        pane->mouseUp (MouseEvents::At (*pane, to, mods, 1, from));
    };

    gToolState.m_tool = 5;
    drag (margin, margin, left);
    EXPECT_EQ (score.GetZoom(), 105);
    drag (margin, margin, leftCtrl);
    EXPECT_EQ (score.GetZoom(), 100);

    // A band a quarter of the viewport's width and height zooms about four times.
    gToolState.m_tool = 0;
    const auto& port = m_view->GetViewport();
    const juce::Point<int> from (60, 60);
    const juce::Point<int> to = from + juce::Point<int> (port.getWidth() / 4, port.getHeight() / 4);
    drag (from, to, leftAlt);
    EXPECT_GT (score.GetZoom(), 300);
    EXPECT_LE (score.GetZoom(), 400);

    pane = gScoreView->GetPagePane (0);
    ASSERT_NE (pane, nullptr);
    pane->paint (g);
    gToolState.m_tool = 4;
    const auto before = port.getViewPosition();
    drag ({ 300, 300 }, { 300, 210 }, left);
    EXPECT_EQ (port.getViewPosition().y, before.y + 90);
    EXPECT_EQ (port.getViewPosition().x, before.x);
}

// The background picture drawn from the copies kept per size looks as the
// picture stretched at each paint: sizes in turn (a third size pushes out
// the older of the two kept), at an offset and at twice the device scale.
TEST_F (CMainViewTest, BackgroundFromKeptCopiesLooksAsAStretch)
{
    const juce::Image& background = m_view->GetBackgroundPicture();
    ASSERT_TRUE (background.isValid());
    struct TCase { int width; int height; float scale; };
    const TCase cases[] = { { 300, 200, 1.0f }, { 640, 360, 1.0f }, { 300, 200, 1.0f }, { 123, 457, 1.0f },
                            { 640, 360, 1.0f }, { 300, 200, 2.0f }, { 300, 200, 1.0f } };

    for (const auto& c : cases)
    {
        const auto paint = [&c] (const std::function<void (juce::Graphics&, juce::Rectangle<int>)>& draw) {
            juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (c.width + 20) * c.scale),
                               juce::roundToInt (static_cast<float> (c.height + 20) * c.scale), true);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            draw (g, { 7, 5, c.width, c.height });
            return image;
        };
        const auto kept = paint ([this] (juce::Graphics& g, juce::Rectangle<int> area) {
            m_view->DrawBackgroundPicture (g, area);
        });
        const auto stretched = paint ([&background] (juce::Graphics& g, juce::Rectangle<int> area) {
            g.drawImage (background, area.toFloat());
        });

        int unequal = 0;
        for (int y = 0; y < kept.getHeight(); ++y)
            for (int x = 0; x < kept.getWidth(); ++x)
                unequal += kept.getPixelAt (x, y) != stretched.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (unequal, 0) << c.width << "x" << c.height << " at " << c.scale;
        EXPECT_NE (kept.getPixelAt (juce::roundToInt (10 * c.scale), juce::roundToInt (10 * c.scale)).getAlpha(), 0);
    }
}
