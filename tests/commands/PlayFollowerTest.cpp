// The play-position follower with a fake play position: the 30-clock
// steps, the play line's x in a multi-measure rest, the stop at the end of
// the score with a reversed loop, punch recording past the end and the
// line hidden after Stop.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "audio/TapeDeckSeams.h"
#include "commands/DocumentLinks.h"
#include "commands/PlayFollower.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    class PlayFollowerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            ScoreFixture::BuildLaidOut (m_score, 1, 6, 3, 2);
            gScore = &m_score;
            gMainScore = &m_score;
            gPlaying = true;
            gPlayState = 1;
            gDocumentLinks.getPlayPosition = [this] (TPlayPosition& position) {
                position = m_play;
                return true;
            };
            gDocumentLinks.placePlayLine = [this] (int page, juce::Rectangle<int> area) {
                m_lines.add (juce::String (page) + " " + area.toString());
            };
            gDocumentLinks.wait = [] (int) {};
            gTapeDeckHandler = [this] (int command) { m_commands.add (command); };
        }
        void TearDown() override
        {
            gScore = nullptr;
            gMainScore = nullptr;
            ResetProgramGlobals();
        }

        CScore m_score;
        TPlayPosition m_play;
        juce::StringArray m_lines;
        juce::Array<int> m_commands;
    };
}

// The line moves once per 30 clocks, beat or measure: the start at 0, 0, 0
// draws nothing, clocks 60 and 89 of one beat draw once, and the line
// stands 5 units left of the played x, 11 wide.
TEST_F (PlayFollowerTest, MovesInStepsOfThirtyClocks)
{
    FollowPlayPosition();
    EXPECT_TRUE (m_lines.isEmpty());

    m_play = { 0, 0, 60, 60 };
    FollowPlayPosition();
    m_play = { 0, 0, 89, 89 };
    FollowPlayPosition();
    ASSERT_EQ (m_lines.size(), 1);
    EXPECT_EQ (m_score.GetContext().m_clock, 60.0);

    const int x = GetPlayLineX (m_score, 0, 60);
    const auto area = juce::Rectangle<int>::fromString (m_lines[0].fromFirstOccurrenceOf (" ", false, false));
    EXPECT_EQ (area.getX(), x - 5);
    EXPECT_EQ (area.getWidth(), 11);

    m_play = { 0, 1, 0, 480 };
    FollowPlayPosition();
    m_play = { 1, 0, 0, 0 };
    FollowPlayPosition();
    EXPECT_EQ (m_lines.size(), 3);
    EXPECT_EQ (m_score.GetContext().m_measure, 1);
}

// In a four-measure rest of 4/4 measures the third measure at clock 0
// stands half-way across the rest's first measure.
TEST_F (PlayFollowerTest, MultiMeasureRestShare)
{
    CBar& first = *m_score.GetBar (1);
    first.m_multiBarAmount = 4;
    for (int m = 2; m <= 4; ++m)
        m_score.GetBar (m)->m_flags |= CBar::HIDDEN;

    const int left = first.GetLeft(), width = first.GetWidth();
    const int total = 4 * 1920;
    EXPECT_EQ (GetPlayLineX (m_score, 3, 0), left + (width * 3840 + total / 2 - 1) / total);
    EXPECT_EQ (GetPlayLineX (m_score, 1, 0), left + (total / 2 - 1) / total);
    EXPECT_EQ (GetPlayLineX (m_score, 4, 1920), left + (width * 7680 + total / 2 - 1) / total);
}

// At the end of the score, stopped, with the loop on and its end before its
// start: the range runs to 0x7FFF, 0x7FFF, the cursor goes to the loop
// start and the tape deck gets Stop.
TEST_F (PlayFollowerTest, EndOfScoreStops)
{
    gPlayState = 0;
    gLoopOn = true;
    m_score.m_loop.m_startBar = 3;
    m_score.m_loop.m_startClock = 480;
    m_score.m_loop.m_endBar = 1;
    m_score.m_loop.m_endClock = 0;
    m_play = { m_score.GetNumBars(), 0, 0, 0 };

    FollowPlayPosition();
    EXPECT_EQ (gPlayRange.startBar, 3);
    EXPECT_EQ (gPlayRange.endBar, 0x7FFF);
    EXPECT_EQ (gPlayRange.endClock, 0x7FFF);
    EXPECT_EQ (m_score.GetContext().m_measure, 3);
    EXPECT_EQ (m_score.GetContext().m_clock, 480.0);
    EXPECT_EQ (m_commands, juce::Array<int> (0x3003));
    EXPECT_TRUE (m_lines.isEmpty());

    // Without the loop the whole score; a position back inside the score
    // after the wait ends the tick quietly.
    gLoopOn = false;
    m_commands.clear();
    FollowPlayPosition();
    EXPECT_EQ (gPlayRange.startBar, 0);
    EXPECT_EQ (gPlayRange.endBar, 0x7FFF);

    int reads = 0;
    gDocumentLinks.getPlayPosition = [&reads, this] (TPlayPosition& position) {
        position = { reads++ == 0 ? m_score.GetNumBars() : 2, 0, 0, 0 };
        return true;
    };
    m_commands.clear();
    FollowPlayPosition();
    EXPECT_TRUE (m_commands.isEmpty());
}

// Punch recording past the last measure appends measures until the play
// position lies inside and keeps following; after Stop the line goes.
TEST_F (PlayFollowerTest, PunchRecordingAppendsAndStopHides)
{
    gPlayState = 2;
    const int bars = m_score.GetNumBars();
    m_play = { bars + 1, 0, 0, 0 };
    FollowPlayPosition();
    EXPECT_EQ (m_score.GetNumBars(), bars + 2);
    EXPECT_EQ (m_score.GetContext().m_measure, bars + 1);
    EXPECT_TRUE (m_commands.isEmpty());
    EXPECT_EQ (m_lines.size(), 1);

    juce::StringArray shown;
    gDocumentLinks.showPlayPosition = [&shown] (int measure, int clock) {
        shown.add (juce::String (measure) + ":" + juce::String (clock));
    };
    GetPlayLine().setVisible (true);
    gPlaying = false;
    FollowPlayPosition();
    EXPECT_FALSE (GetPlayLine().isVisible());
    EXPECT_EQ (shown, juce::StringArray ("-1:0"));

    gExportingAudio = true;
    gPlaying = true;
    FollowPlayPosition();
    EXPECT_EQ (shown.size(), 1);
}
