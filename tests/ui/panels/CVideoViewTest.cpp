// The video view over a real film that the test makes: the window's size
// for each size button, the layout of film, time pane and transport, the
// film found again or refused when opened, the volume in percent, the
// clock's requests carried out by the transport's timer, the buttons, the
// pop-up menu and the film saved with the score.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "audio/VideoRequests.h"
#include "commands/CommandLinks.h"
#include "commands/DocumentLinks.h"
#include "files/CScoreXml.h"
#include "items/CHitPoint.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CScore.h"
#include "support/LoopUntil.h"
#include "support/MouseEvents.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestMovie.h"
#include "ui/panels/CVideoView.h"
#include "ui/panels/TransportControl.h"
#include "ui/panels/VideoOperations.h"

#include <gtest/gtest.h>

namespace
{
    // A window the view sizes, as the video window does (never on screen).
    class CTestVideoWindow : public juce::DocumentWindow
    {
    public:
        CTestVideoWindow() : juce::DocumentWindow ("Video", juce::Colours::black, 0, false) { setTitleBarHeight (20); }
    };

    class VideoViewTest : public testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            gFolder = TestEnvironment::MakeTempFolder ("video-view");
            gFilm = TestMovie::MakeFilm (gFolder, 640, 480, 50);
            gSound = TestMovie::MakeSound (gFolder, 500);
        }

        void SetUp() override
        {
            ResetProgramGlobals();
            gMovieAudioSink = "fakesink";
            ASSERT_TRUE (gFilm.existsAsFile());
            ASSERT_TRUE (gSound.existsAsFile());
            CAlert::StartRecording();
            gDocumentLinks.chooseFile = [this] (const TFileChoice& choice) {
                m_choosers.add (choice.title);
                return m_chosen;
            };
            gCommandLinks.transportCommand = [this] (int id) { m_commands.push_back (id); };
            m_view = CreateVideoView();
            m_view->setSize (320, 240);
            m_window.setContentNonOwned (m_view.get(), true);
        }

        void TearDown() override
        {
            m_window.clearContentComponent();
            m_view.reset();
            gMainScore = nullptr;
            gScore = nullptr;
            ResetProgramGlobals();
        }

        TransportControl& Transport() { return *m_view->m_transport; }

        // A main score of two tracks and four measures, shown.
        void OpenScore()
        {
            ScoreFixture::Build (m_score, 2, 4, 2, 1);
            m_score.RecalcBars();
            gMainScore = &m_score;
            gScore = &m_score;
        }

        // A button's click handled, with everything it posted before.
        static void Click (juce::Button& button)
        {
            button.triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
        }

        static inline juce::File gFolder;
        static inline juce::File gFilm;
        static inline juce::File gSound;

        CTestVideoWindow m_window;
        std::unique_ptr<CVideoView> m_view;
        CScore m_score;
        juce::StringArray m_choosers;
        juce::File m_chosen;
        std::vector<int> m_commands;
    };
}

// The 640 x 480 film at each size, with and without transport and time
// pane: below 320 wide the picture is raised to 320 in proportion; the
// window's content takes the size, the transport the bottom 70 pixels, the
// time pane the top 70 and the film the rest. A sound file has no picture
// and gives 320 x 400 plus the controls.
TEST_F (VideoViewTest, TheWindowTakesTheFilmsSize)
{
    OpenVideo (gFilm.getFullPathName());
    ASSERT_EQ (GetVideoPath(), gFilm.getFullPathName());
    EXPECT_EQ (Transport().GetSizeIndex(), 0);
    EXPECT_EQ (m_view->getWidth(), 320);
    EXPECT_EQ (m_view->getHeight(), 380);
    EXPECT_EQ (m_window.getContentComponent(), m_view.get());
    EXPECT_EQ (m_view->m_timePane.getBounds(), juce::Rectangle<int> (0, 0, 320, 70));
    EXPECT_EQ (m_view->m_movie.getBounds(), juce::Rectangle<int> (0, 70, 320, 240));
    EXPECT_EQ (Transport().getBounds(), juce::Rectangle<int> (0, 310, 320, 70));

    struct TCase { int index; bool controls; bool timePane; int width; int height; };
    const TCase cases[] = {
        { 1, true, true, 320, 380 },   { 2, true, true, 640, 620 },    { 3, true, true, 1280, 1100 },
        { 0, true, false, 320, 310 },  { 2, true, false, 640, 550 },   { 0, false, false, 320, 240 },
        { 2, false, true, 640, 480 },
    };
    for (const TCase& c : cases)
    {
        SetVideoControlsShown (c.controls);
        if (m_view->IsTimePaneShown() != c.timePane)
            ToggleVideoTimePane();
        Transport().SetSize (c.index);
        EXPECT_EQ (m_view->getWidth(), c.width) << c.index << c.controls << c.timePane;
        EXPECT_EQ (m_view->getHeight(), c.height) << c.index << c.controls << c.timePane;
        EXPECT_EQ (Transport().m_sizes[static_cast<size_t> (c.index)].getToggleState(), true);
        EXPECT_EQ (Transport().isVisible(), c.controls);
        EXPECT_EQ (m_view->m_timePane.isVisible(), c.controls && c.timePane);
        // The film keeps its proportions inside what is left.
        const auto film = m_view->m_movie.getBounds();
        EXPECT_EQ (film.getWidth() * 3, film.getHeight() * 4) << c.index;
    }

    SetVideoControlsShown (true);
    if (! m_view->IsTimePaneShown())
        ToggleVideoTimePane();
    OpenVideo (gSound.getFullPathName());
    EXPECT_EQ (m_view->getWidth(), 320);
    EXPECT_EQ (m_view->getHeight(), 400 + 140);
    ToggleVideoTimePane();
    Transport().SetSize (2);
    EXPECT_EQ (m_view->getHeight(), 400 + 70);
}

// A film that moved is looked for under its old name, and loads when the
// user finds it (cancelling gives up quietly); a file that is no film is
// refused with the alert; "Open" asks for any video or audio file.
TEST_F (VideoViewTest, OpeningFindsMovedFilmsAndRefusesOthers)
{
    const juce::String moved = gFolder.getChildFile ("gone/film-640x480.avi").getFullPathName();
    OpenVideo (moved);
    EXPECT_EQ (m_choosers, juce::StringArray ("Please find the video film-640x480.avi"));
    EXPECT_EQ (GetVideoPath(), "");
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());

    m_chosen = gFilm;
    OpenVideo (moved);
    EXPECT_EQ (GetVideoPath(), gFilm.getFullPathName());
    EXPECT_NEAR (Transport().m_position.getMaximum(), 2.0, 0.05);
    EXPECT_EQ (Transport().m_volume.getValue(), 100.0);
    OpenVideo (gFolder.getFullPathName());
    EXPECT_EQ (m_choosers.size(), 3);
    EXPECT_EQ (m_choosers[2], "Please find the video " + gFolder.getFileName());

    const juce::File text = gFolder.getChildFile ("cue-list.txt");
    ASSERT_TRUE (text.replaceWithText ("01:00:00:00 opening titles\n"));
    OpenVideo (text.getFullPathName());
    EXPECT_EQ (CAlert::GetRecorded(),
               juce::StringArray ("Could not load the file!: Sorry, the file is not a compatible file!"));
    EXPECT_EQ (GetVideoPath(), "");

    m_chosen = gSound;
    Click (Transport().m_open);
    EXPECT_EQ (m_choosers[m_choosers.size() - 1], "Choose Video or Audio file");
    EXPECT_EQ (GetVideoPath(), gSound.getFullPathName());
}

// The volume in percent is the film's hundredths of a decibel counted
// linearly from -10000; the slider sets the film's volume.
TEST_F (VideoViewTest, VolumeInPercent)
{
    EXPECT_EQ (GetVideoVolume(), 0);
    OpenVideo (gFilm.getFullPathName());
    EXPECT_EQ (GetVideoVolume(), 100);
    struct TCase { int hundredthsOfDb; int percent; };
    for (const TCase c : { TCase { -5000, 50 }, TCase { -10000, 0 }, TCase { -2501, 74 }, TCase { 0, 100 } })
    {
        m_view->m_movie.SetVolume (c.hundredthsOfDb);
        EXPECT_EQ (GetVideoVolume(), c.percent) << c.hundredthsOfDb;
    }
    SetVideoVolume (30);
    EXPECT_EQ (m_view->m_movie.GetVolume(), -7000);
    EXPECT_EQ (Transport().m_volume.getValue(), 30.0);
    Transport().m_volume.setValue (80.0, juce::sendNotificationSync);
    EXPECT_EQ (m_view->m_movie.GetVolume(), -2000);
    EXPECT_EQ (GetVideoVolume(), 80);
}

// The clock's requests wait for the transport's tick: a seek below 0 goes
// to 0, a seek moves the film, its slider and time pane; a start plays the
// film, which then posts its position for the chase; a stop pauses it,
// takes back the chase and moves the score's play position to the film's.
TEST_F (VideoViewTest, RequestsAreCarriedOutOnTheNextTick)
{
    OpenScore();
    OpenVideo (gFilm.getFullPathName());
    CMovieComponent& movie = m_view->m_movie;

    RequestVideoSeek (1000.0);
    EXPECT_EQ (gVideoSeekSeconds.load(), 1.0);
    EXPECT_NEAR (movie.GetPosition(), 0.0, 0.01);
    Transport().Tick();
    EXPECT_EQ (gVideoSeekSeconds.load(), -1.0);
    EXPECT_NEAR (movie.GetPosition(), 1.0, 0.05);
    EXPECT_EQ (Transport().m_position.getValue(), 1.0);
    EXPECT_EQ (m_view->m_timePane.GetTime(), 1.0);
    EXPECT_EQ (m_view->m_timePane.GetText(), "00:00:01:00");
    EXPECT_EQ (gVideoChaseSeconds.load(), -1.0);

    RequestVideoSeek (-250.0);
    EXPECT_EQ (gVideoSeekSeconds.load(), 0.0);
    Transport().Tick();
    EXPECT_NEAR (movie.GetPosition(), 0.0, 0.05);

    RequestVideoStart();
    EXPECT_FALSE (movie.IsPlaying());
    LoopUntil::Holds ([&movie] { return ! gVideoStartRequest.load() && movie.IsPlaying(); });   // the timer's own ticks
    EXPECT_FALSE (gVideoStartRequest.load());
    EXPECT_TRUE (movie.IsPlaying());
    EXPECT_EQ (Transport().GetPlayState(), TransportControl::STATE_PLAYING);
    EXPECT_EQ (Transport().m_play.getButtonText(), "Stop");
    LoopUntil::Holds ([] { return gVideoChaseSeconds.load() > 0.1; });
    EXPECT_GT (gVideoChaseSeconds.load(), 0.1);
    EXPECT_NEAR (gVideoChaseSeconds.load(), Transport().m_position.getValue(), 1e-9);

    m_score.m_context.m_measure = 3;
    RequestVideoStop();
    Transport().Tick();
    EXPECT_FALSE (movie.IsPlaying());
    EXPECT_EQ (Transport().GetPlayState(), TransportControl::STATE_STOPPED);
    EXPECT_EQ (Transport().m_play.getButtonText(), "Play");
    EXPECT_EQ (gVideoChaseSeconds.load(), -1.0);
    EXPECT_EQ (m_score.m_context.m_measure, 0);
    EXPECT_GT (m_score.m_context.m_clock, 0.0);
}

// The play buttons go through the deck's transport commands (play, or stop
// while the film plays; play from the start after the slider went to 0);
// a size button sizes the window; the marker adds a hit point at the film's
// position, or at the cursor's time without a film.
TEST_F (VideoViewTest, ButtonsGoThroughTheDeck)
{
    OpenScore();
    Click (Transport().m_marker);
    ASSERT_EQ (m_score.GetNumHitPoints(), 1);

    OpenVideo (gFilm.getFullPathName());
    m_view->m_movie.SetPosition (1.2);
    Click (Transport().m_play);
    m_view->m_movie.Play();
    Click (Transport().m_play);
    m_view->m_movie.Stop();
    Click (Transport().m_playFromStart);
    EXPECT_EQ (m_commands, (std::vector<int> { 0x3002, 0x3003, 0x3001 }));
    EXPECT_NEAR (m_view->m_movie.GetPosition(), 0.0, 0.05);

    m_view->m_movie.SetPosition (0.8);
    Click (Transport().m_marker);
    ASSERT_EQ (m_score.GetNumHitPoints(), 2);
    const auto record = m_score.GetHitPoint (1);
    EXPECT_NEAR (reinterpret_cast<const CHitPoint*> (record.data())->m_videoPosition, 800.0, 40.0);

    Click (Transport().m_sizes[2]);
    EXPECT_EQ (Transport().GetSizeIndex(), 2);
    EXPECT_EQ (m_view->getWidth(), 640);
    EXPECT_NEAR (m_view->m_movie.GetPosition(), 0.8, 0.05);
}

// The film's right-click menu (a left click opens none) names what its
// items will do and toggles the controls and the time pane; the view is
// laid out again.
TEST_F (VideoViewTest, PopupMenuTogglesControlsAndTimePane)
{
    m_view->setSize (320, 380);
    m_view->m_movie.mouseDown (MouseEvents::At (m_view->m_movie, { 10, 10 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    m_view->m_movie.mouseDown (MouseEvents::At (m_view->m_movie, { 10, 10 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE (LoopUntil::MessagesDelivered()) << "the dismissed menu goes";

    auto texts = [this] {
        juce::StringArray names;
        const juce::PopupMenu menu = m_view->m_movie.BuildMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            names.add (it.getItem().text);
        return names;
    };
    EXPECT_EQ (texts(), juce::StringArray ("Hide Controls", "Hide Time Pane"));
    m_view->m_movie.menuChosen (CShowComponent::MENU_TIME_PANE);
    EXPECT_EQ (texts(), juce::StringArray ("Hide Controls", "Show Time Pane"));
    EXPECT_EQ (m_view->m_movie.getBounds(), juce::Rectangle<int> (0, 0, 320, 310));
    m_view->m_movie.menuChosen (CShowComponent::MENU_CONTROLS);
    EXPECT_EQ (texts(), juce::StringArray ("Show Controls", "Show Time Pane"));
    EXPECT_FALSE (Transport().isVisible());
    EXPECT_EQ (m_view->m_movie.getBounds(), juce::Rectangle<int> (0, 0, 320, 380));
}

// "Video" keeps the film and its volume with the score: written only while
// a film is loaded, read back into a view that has none, and left alone
// while a score is opened for preview. A film that moved since is looked
// for under its old name.
TEST_F (VideoViewTest, TheScoreFileKeepsTheFilm)
{
    CScore score;
    score.BuildStructure (1, 2, 0);
    juce::XmlElement empty ("Score");
    CScoreXml::WriteXml (score, empty);
    EXPECT_EQ (empty.getChildByName ("Video"), nullptr);

    OpenVideo (gFilm.getFullPathName());
    SetVideoVolume (50);
    juce::XmlElement root ("Score");
    CScoreXml::WriteXml (score, root);
    const auto* video = root.getChildByName ("Video");
    ASSERT_NE (video, nullptr);
    EXPECT_EQ (video->getStringAttribute ("path"), gFilm.getFullPathName());
    EXPECT_EQ (video->getIntAttribute ("volume"), 50);
    juce::StringArray sections;
    for (const auto* child : root.getChildIterator())
        sections.add (child->getTagName());
    EXPECT_EQ (sections.indexOf ("Video"), sections.indexOf ("Devices") + 1);

    m_view->m_movie.CloseMovie();
    m_view->m_movie.SetVolume (0);
    gPreviewOpen = true;
    CScore preview;
    ASSERT_EQ (CScoreXml::ReadXml (preview, root), 0);
    EXPECT_EQ (GetVideoPath(), "");
    gPreviewOpen = false;

    CScore read;
    ASSERT_EQ (CScoreXml::ReadXml (read, root), 0);
    EXPECT_EQ (GetVideoPath(), gFilm.getFullPathName());
    EXPECT_EQ (GetVideoVolume(), 50);
    juce::XmlElement again ("Score");
    CScoreXml::WriteXml (read, again);
    EXPECT_TRUE (again.getChildByName ("Video")->isEquivalentTo (video, false));

    m_view->m_movie.CloseMovie();
    root.getChildByName ("Video")->setAttribute ("path", gFolder.getChildFile ("old/cut-3.avi").getFullPathName());
    CScore moved;
    ASSERT_EQ (CScoreXml::ReadXml (moved, root), 0);
    EXPECT_EQ (m_choosers, juce::StringArray ("Please find the video cut-3.avi"));
}

// Refreshing the paused film's frame leaves it where it was, at its end
// too (the step goes back there); without a film nothing happens.
TEST_F (VideoViewTest, RefreshKeepsThePausedFilmsPlace)
{
    RefreshVideoFrame();
    OpenVideo (gFilm.getFullPathName());
    for (const double at : { 0.6, 2.0 })
    {
        Transport().m_position.setValue (at, juce::sendNotificationSync);
        RefreshVideoFrame();
        EXPECT_NEAR (m_view->m_movie.GetPosition(), at, 0.05) << at;
        EXPECT_EQ (Transport().m_position.getValue(), at);
        EXPECT_TRUE (m_view->m_movie.HasFrame());
    }
}

// Without a film the transport's timer sleeps: it starts when a film opens
// and stops at its first tick after the film is closed; a request made
// while no film was open does not start the next film.
TEST_F (VideoViewTest, TheTimerRunsOnlyWithAFilm)
{
    OpenScore();
    EXPECT_FALSE (Transport().IsTicking());
    RequestVideoStart();

    OpenVideo (gFilm.getFullPathName());
    EXPECT_TRUE (Transport().IsTicking());
    Transport().Tick();
    EXPECT_FALSE (m_view->m_movie.IsPlaying()) << "the start was asked of no film";

    m_view->m_movie.CloseMovie();
    Transport().Tick();
    EXPECT_FALSE (Transport().IsTicking());
    EXPECT_EQ (Transport().GetPlayState(), TransportControl::STATE_STOPPED);
}
