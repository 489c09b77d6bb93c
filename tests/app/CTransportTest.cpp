// The transport bar: its layout per bar mode, the play buttons per play
// state, the tool keys and their toggle back, the play path's range and
// count-in, loop and replay, the theme-0 glyph colours and the progress bar.

#include "app/CMainView.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "app/ProgramGlobals.h"
#include "commands/CTapeDeck.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"

#include "support/LoopUntil.h"
#include "support/MainViewFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    class CTransportTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            gTapeDeckHandler = [this] (int command) { m_commands.push_back (command); };
        }

        CTransport& Bar() { return m_view->GetTransport(); }

        std::vector<int> m_commands;
    };

    // The sizes of every bar mode: buttons, group gap and time pane, with
    // the time code and the tempo and meter displays on and off.
    TEST (TransportMetricsTest, SizesFollowTheBarMode)
    {
        struct TCase
        {
            bool narrow, wide, undo, timeCode, tempo;
            int w, h, gap, timeWidth, timeHeight;
        };
        const TCase cases[] = {
            { true, false, true, false, false, 28, 28, 2, 190, 42 },
            { true, false, false, false, false, 32, 30, 4, 190, 42 },
            { false, true, true, false, false, 50, 48, 4, 250, 60 },
            { false, false, true, false, false, 40, 30, 4, 190, 42 },
            { false, true, true, true, false, 50, 48, 4, 210, 60 },   // SMPTE: 40 narrower when wide
            { false, false, true, true, false, 40, 30, 4, 170, 42 },  // and 20 otherwise
            { false, true, true, false, true, 50, 48, 4, 310, 60 },
            { false, false, true, true, true, 40, 30, 4, 210, 42 },
        };
        for (const TCase& c : cases)
        {
            const TTransportMetrics m = GetTransportMetrics (c.narrow, c.wide, c.undo, c.timeCode, c.tempo);
            SCOPED_TRACE (testing::Message() << c.narrow << c.wide << c.undo << c.timeCode << c.tempo);
            EXPECT_EQ (m.buttonWidth, c.w);
            EXPECT_EQ (m.buttonHeight, c.h);
            EXPECT_EQ (m.gap, c.gap);
            EXPECT_EQ (m.timeWidth, c.timeWidth);
            EXPECT_EQ (m.timeHeight, c.timeHeight);
        }
    }

    // Zoom steps land on multiples of 5 and stop at 800 and 5 percent.
    TEST (TransportMetricsTest, ZoomStepsByFive)
    {
        EXPECT_EQ (StepZoom (97, true), 100);
        EXPECT_EQ (StepZoom (100, true), 105);
        EXPECT_EQ (StepZoom (800, true), -1);
        EXPECT_EQ (StepZoom (97, false), 90);
        EXPECT_EQ (StepZoom (10, false), 5);
        EXPECT_EQ (StepZoom (7, false), -1);
    }

    // The laid-out bar: buttons overlap by one pixel inside a group, the
    // transport ends 7 pixels before the time pane, and without the undo
    // buttons they are hidden and the time pane's lower bound moves left.
    TEST_F (CTransportTest, LayoutPlacesGroupsAndDropsHiddenUndoButtons)
    {
        CTransport& bar = Bar();
        bar.setSize (1200, 50);
        EXPECT_EQ (bar.m_selectBtn.getBounds(), juce::Rectangle<int> (221, 10, 40, 30));
        EXPECT_EQ (bar.m_insertBtn.getX(), bar.m_selectBtn.getX() + 39);
        EXPECT_TRUE (bar.m_undoBtn.isVisible());
        EXPECT_EQ (bar.m_recordBtn.getRight() + 7, bar.m_timeBounds.getX());
        EXPECT_EQ (bar.m_metronomeBtn.getX(), bar.m_timeBounds.getRight() + 8);
        EXPECT_EQ (bar.m_inspectorBtn.getRight(), 1200 - 7);
        EXPECT_EQ (bar.m_progress.getBounds(), juce::Rectangle<int> (0, 47, 1200, 3));
        EXPECT_EQ (bar.m_stopBtn.getBounds(), bar.m_playStartBtn.getBounds());

        // A bar so narrow that the centred time pane would overlap the tools.
        bar.setSize (700, 50);
        const int withUndo = bar.m_timeBounds.getX();
        EXPECT_EQ (withUndo, bar.m_redoBtn.getRight() + 9 + 4 * 40);
        gPrefs.m_showUndoBtns = false;
        bar.resized();
        EXPECT_FALSE (bar.m_undoBtn.isVisible());
        EXPECT_FALSE (bar.m_redoBtn.isVisible());
        EXPECT_EQ (bar.m_timeBounds.getX(), bar.m_eraserBtn.getX() + 10 + 4 * 40);
        EXPECT_LT (bar.m_timeBounds.getX(), withUndo);

        // Tempo and meter widen the pane, except in a narrow bar.
        gPrefs.m_showTempo = true;
        bar.setSize (1200, 50);
        EXPECT_TRUE (gShowTempoMeter);
        EXPECT_EQ (bar.m_timeBounds.getWidth(), 230);
        gNarrowLayout = true;
        bar.resized();
        EXPECT_FALSE (gShowTempoMeter);
    }

    // Recording, playing and stopped each set the transport buttons.
    TEST_F (CTransportTest, PlayButtonsFollowThePlayState)
    {
        CTransport& bar = Bar();
        gPlayState = 2;
        bar.UpdatePlayButtons();
        EXPECT_TRUE (bar.m_recordBtn.getToggleState());
        EXPECT_TRUE (bar.m_stopBtn.isVisible());
        EXPECT_FALSE (bar.m_playStartBtn.isVisible());
        EXPECT_FALSE (bar.m_playBtn.isEnabled());
        EXPECT_FALSE (bar.m_rewindBtn.isEnabled());

        gPlayState = 0;
        bar.UpdatePlayButtons();
        gPlayState = 1;
        bar.UpdatePlayButtons();
        EXPECT_TRUE (bar.m_playBtn.getToggleState());
        EXPECT_TRUE (bar.m_stopBtn.isVisible());
        EXPECT_FALSE (bar.m_recordBtn.isEnabled());

        gPlayState = 0;
        bar.UpdatePlayButtons();
        EXPECT_FALSE (bar.m_stopBtn.isVisible());
        EXPECT_TRUE (bar.m_playStartBtn.isVisible());
        EXPECT_TRUE (bar.m_recordBtn.isEnabled());
        EXPECT_FALSE (bar.m_recordBtn.getToggleState());
        EXPECT_FALSE (bar.m_playBtn.getToggleState());
        EXPECT_TRUE (bar.m_rewindBtn.isEnabled());
    }

    // A tool's key pressed while the tool is current brings back the one
    // before it; the toggle states follow the tool.
    TEST_F (CTransportTest, ToolKeysToggleBackToThePreviousTool)
    {
        CTransport& bar = Bar();
        bar.SetTool (0, -1);
        bar.DoTransportCommand (CMD_PENCIL_TOOL);
        EXPECT_EQ (gToolState.m_tool, 1);
        EXPECT_TRUE (bar.m_insertBtn.getToggleState());
        EXPECT_FALSE (bar.m_selectBtn.getToggleState());
        bar.DoTransportCommand (CMD_PENCIL_TOOL);
        EXPECT_EQ (gToolState.m_tool, 0);

        bar.DoTransportCommand (CMD_ERASER_TOOL);
        bar.DoTransportCommand (CMD_SELECTION_TOOL);
        EXPECT_EQ (gToolState.m_tool, 0);
        bar.DoTransportCommand (CMD_SELECTION_TOOL);
        EXPECT_EQ (gToolState.m_tool, 2);
        EXPECT_TRUE (bar.m_eraserBtn.getToggleState());

        // The insert tool with the text tab enters text; a controller lights it orange.
        gToolState.m_tab = 1;
        bar.SetTool (1, 7);
        EXPECT_EQ (gToolState.m_kind, 15);
        EXPECT_EQ (bar.m_insertBtn.m_onColour, juce::Colours::orange.darker (0.2f).getARGB());

        // Without a score the keys do nothing.
        ResetOpenScores();
        ASSERT_EQ (gScore, nullptr);
        bar.DoTransportCommand (CMD_ZOOM_TOOL);
        EXPECT_EQ (gToolState.m_tool, 1);
    }

    // With the program's own handler the transport's commands reach the
    // deck: play starts the clock and shows the stop button, stop ends the
    // run and brings the play buttons back.
    TEST_F (CTransportTest, TransportCommandsDriveTheDeck)
    {
        gTapeDeckHandler = HandleDeckCommand;
        ASSERT_NE (gScore, nullptr);
        ASSERT_GT (gScore->GetNumTracks(), 0);
        CTransport& bar = Bar();
        bar.DoTransportCommand (CMD_PLAY);
        EXPECT_EQ (gPlayState.load(), 1);
        EXPECT_TRUE (gPlaying.load());
        EXPECT_TRUE (gTapeDeck->isTimerRunning());
        bar.DoTransportCommand (CMD_STOP);
        EXPECT_EQ (gPlayState.load(), 0);
        EXPECT_FALSE (gPlaying.load());
        EXPECT_FALSE (gTapeDeck->isTimerRunning());
    }

    // Starting from stopped counts in one bar and plays the whole score, or
    // the loop range (to the end when its start is not before its end);
    // "Play" while the sequencer runs stops.
    TEST_F (CTransportTest, PlayPathSetsRangeAndCountIn)
    {
        CTransport& bar = Bar();
        gPrefs.m_countBars = 3;
        bar.DoTransportCommand (CMD_PLAY);
        EXPECT_EQ (gPrefs.m_countBars, 1);
        EXPECT_EQ (gPlayRange.startBar, 0);
        EXPECT_EQ (gPlayRange.endBar, 32767);
        EXPECT_EQ (gPlayRange.endClock, 32767);
        ASSERT_EQ (m_commands, std::vector<int> { CMD_PLAY });

        gLoopOn = true;
        gScore->m_loop = { 2, 480, 2, 480 };
        bar.DoTransportCommand (CMD_PLAY_FROM_START);
        EXPECT_EQ (gPlayRange.startBar, 2);
        EXPECT_EQ (gPlayRange.startClock, 480);
        EXPECT_EQ (gPlayRange.endBar, 32767);
        EXPECT_EQ (gPlayRange.endClock, 32767);
        EXPECT_EQ (gScore->GetContext().m_measure, 2);
        ASSERT_NE (gTapeDeck, nullptr);
        EXPECT_EQ (gTapeDeck->m_playRange[1], 2);
        EXPECT_EQ (gTapeDeck->m_playRange[3], 127);
        EXPECT_EQ (gTapeDeck->m_playRange[4], 32767);

        gScore->m_loop = { 1, 0, 3, 0 };
        bar.DoTransportCommand (CMD_PLAY);
        EXPECT_EQ (gPlayRange.endBar, 3);
        EXPECT_EQ (gPlayRange.endClock, 0);

        // A running transport keeps its range; "Play" becomes "Stop".
        gPlayState = 1;
        gPlaying = true;
        gPrefs.m_countBars = 2;
        m_commands.clear();
        bar.DoTransportCommand (CMD_PLAY);
        EXPECT_EQ (m_commands, std::vector<int> { CMD_STOP });
        EXPECT_EQ (gPrefs.m_countBars, 2);
    }

    // Replay collapses the loop to the cursor; loop pressed while replay is
    // on switches both off; loop alone spans the cursor's measure.
    TEST_F (CTransportTest, LoopAndReplay)
    {
        CTransport& bar = Bar();
        ASSERT_GT (gScore->GetNumBars(), 1);
        gScore->GetContext().m_measure = 1;
        gScore->GetContext().m_clock = 240;
        bar.SetReplay();
        EXPECT_TRUE (gLoopOn);
        EXPECT_TRUE (gReplayOn);
        EXPECT_TRUE (bar.m_loopBtn.getToggleState());
        TTransportRange range;
        range.startTrack = 9;
        bar.GetPlayRange (range);
        EXPECT_EQ (range.startTrack, 9);
        EXPECT_EQ (range.startBar, 1);
        EXPECT_EQ (range.startClock, 240);
        EXPECT_EQ (range.endBar, 1);
        EXPECT_EQ (range.endClock, 240);

        bar.SetLoop();
        EXPECT_FALSE (gLoopOn);
        EXPECT_FALSE (gReplayOn);
        EXPECT_FALSE (bar.m_loopBtn.getToggleState());

        bar.SetLoop();
        EXPECT_TRUE (gLoopOn);
        bar.GetPlayRange (range);
        EXPECT_EQ (range.startBar, 1);
        EXPECT_EQ (range.startClock, 0);
        EXPECT_EQ (range.endBar, 2);

        range.startBar = 4;
        bar.SetPlayRange (range);
        EXPECT_EQ (gScore->m_loop.m_startBar, 4);
    }

    // Theme 0 gives each group its own on colour; other themes the theme's.
    TEST_F (CTransportTest, ThemeZeroOnColours)
    {
        CTransport& bar = Bar();
        gPrefs.m_themeIndex = 0;
        bar.ColoursChanged();
        EXPECT_EQ (bar.m_recordBtn.m_onColour, 0xFFFF0000u);
        EXPECT_EQ (bar.m_loopBtn.m_onColour, 0xFFFFFF00u);
        EXPECT_EQ (bar.m_mixerBtn.m_onColour, 0xFFDA70D6u);
        EXPECT_EQ (bar.m_rewindBtn.m_onColour, 0xFF87CEEBu);
        EXPECT_EQ (bar.m_undoBtn.m_onColour, 0xFF00BFFFu);
        EXPECT_EQ (bar.m_scorePartsBtn.m_onColour, 0xFFFFA500u);
        EXPECT_EQ (bar.m_playBtn.m_onColour, juce::Colours::lime.darker (0.2f).getARGB());
        EXPECT_EQ (bar.m_playBtn.m_offColour, gPrefs.m_theme.buttonTextC);

        gPrefs.m_themeIndex = 2;
        bar.ColoursChanged();
        EXPECT_EQ (bar.m_recordBtn.m_onColour, gPrefs.m_theme.buttonOnTextC);
    }

    // The metronome button flips "ClickInPlay"; the tempo slider never goes
    // below 25 percent; undo follows the main score's undo list.
    TEST_F (CTransportTest, MetronomeTempoAndUndoButtons)
    {
        CTransport& bar = Bar();
        const bool click = gPrefs.m_clickInPlay;
        bar.m_metronomeBtn.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        EXPECT_NE (gPrefs.m_clickInPlay, click);
        EXPECT_EQ (bar.m_metronomeBtn.getToggleState(), gPrefs.m_clickInPlay);

        bar.m_tempoSlider.setValue (150.0, juce::sendNotificationSync);
        EXPECT_EQ (gTempoPercent, 150);

        bar.UpdateUndoButtons();
        EXPECT_FALSE (bar.m_undoBtn.isEnabled());
        EXPECT_FALSE (bar.m_redoBtn.isEnabled());
    }

    // Progress 0 hides the bar; fractions adding past 1 leave it full.
    TEST_F (CTransportTest, ProgressFillsAndHides)
    {
        CTransport& bar = Bar();
        StepProgress (0.6f);
        EXPECT_TRUE (bar.m_progress.isVisible());
        StepProgress (0.6f);
        EXPECT_DOUBLE_EQ (gProgressFraction, 1.0);
        StepProgress (0.0f);
        EXPECT_FALSE (bar.m_progress.isVisible());
        EXPECT_DOUBLE_EQ (gProgressFraction, 0.0);
    }
}
