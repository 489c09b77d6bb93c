// The time pane: the digit runs of bar, beat and clock, a beat length of 0,
// the tempo text, drop-frame time codes, and the display following the
// cursor and switching to SMPTE, which narrows the transport's pane.

#include "app/CMainView.h"
#include "app/CTimePane.h"
#include "app/CTransport.h"
#include "app/ProgramGlobals.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "prefs/TPrefs.h"
#include "render/TimeHelpers.h"

#include "support/MainViewFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // The digit texts of a field as "text@digitsLeft/alpha" pieces.
    juce::String Runs (int kind, int value)
    {
        juce::StringArray parts;
        for (const TDigitRun& run : CTimePane::GetDigitRuns (kind, value))
            parts.add (run.text + "@" + juce::String (run.digitsLeft) + "/" + juce::String (run.alpha, 1));
        return parts.joinIntoString (" ");
    }

    // Bar numbers get dim zeros up to four digits, beats a full zero below
    // 10, clocks three digits.
    TEST (CTimePaneDigitsTest, DigitRunsPerField)
    {
        EXPECT_EQ (Runs (CTimePane::KIND_BAR, 1), "1@0/1.0 0@1/0.2 0@2/0.2 0@3/0.2");
        EXPECT_EQ (Runs (CTimePane::KIND_BAR, 42), "42@0/1.0 0@2/0.2 0@3/0.2");
        EXPECT_EQ (Runs (CTimePane::KIND_BAR, 1000), "1000@0/1.0");
        EXPECT_EQ (Runs (CTimePane::KIND_BAR, 12345), "12345@0/1.0");
        EXPECT_EQ (Runs (CTimePane::KIND_BEAT, 3), "3@0/1.0 0@1/1.0");
        EXPECT_EQ (Runs (CTimePane::KIND_BEAT, 12), "12@0/1.0");
        EXPECT_EQ (Runs (CTimePane::KIND_CLOCK, 5), "005@0/1.0");
    }

    // A measure whose beat length is 0 shows beat 1, clock 0 instead of
    // dividing by zero; a normal one splits the clock.
    TEST (CTimePaneDigitsTest, SplitClockGuardsZeroBeatLength)
    {
        int beat = -1;
        int clock = -1;
        CTimePane::SplitClock (1000.0, 0, beat, clock);
        EXPECT_EQ (beat, 0);
        EXPECT_EQ (clock, 0);
        CTimePane::SplitClock (1000.0, 480, beat, clock);
        EXPECT_EQ (beat, 2);
        EXPECT_EQ (clock, 40);
    }

    // Tempo in its shortest form; drop-frame 29.97 adds 2 frames in minutes
    // that are not multiples of 10.
    TEST (CTimePaneDigitsTest, TempoTextAndDropFrameTimeCode)
    {
        EXPECT_EQ (CTimePane::TempoText (12000), "120");
        EXPECT_EQ (CTimePane::TempoText (12050), "120.5");
        EXPECT_EQ (CTimePane::TempoText (12025), "120.25");
        EXPECT_TRUE (FormatTimeCode (3, 0, 60500).endsWith (":16"));
        EXPECT_TRUE (FormatTimeCode (3, 0, 600500).endsWith (":14"));
        EXPECT_EQ (CTimePane::SmpteText(), "00:00:00:00");
    }

    using CTimePaneTest = MainViewFixture;

    // The fields follow the cursor; a damaged meter shows beat 1, clock 0;
    // tempo and meter come from the cursor's measure.
    TEST_F (CTimePaneTest, FollowsTheCursor)
    {
        CTransport& bar = m_view->GetTransport();
        ASSERT_NE (bar.m_pTimePane, nullptr);
        CTimePane& pane = *bar.m_pTimePane;
        gScore->GetContext().m_measure = 1;
        gScore->GetContext().m_clock = 965.0;
        pane.Update();
        EXPECT_EQ (pane.m_digits[CTimePane::KIND_BAR].m_value, 2);
        EXPECT_EQ (pane.m_digits[CTimePane::KIND_BEAT].m_value, 3);
        EXPECT_EQ (pane.m_digits[CTimePane::KIND_CLOCK].m_value, 5);
        EXPECT_EQ (pane.m_digits[CTimePane::KIND_PAGE].m_value, 1);

        gScore->GetBar (1)->m_meter.m_beatClocks = 0;
        gScore->GetBar (1)->m_tempo = 12050;
        gShowTempoMeter = true;
        pane.Update();
        EXPECT_EQ (pane.m_digits[CTimePane::KIND_BEAT].m_value, 1);
        EXPECT_EQ (pane.m_digits[CTimePane::KIND_CLOCK].m_value, 0);
        EXPECT_EQ (pane.m_digits[CTimePane::KIND_TEMPO].m_value, 12050);
        EXPECT_EQ (pane.m_digits[CTimePane::KIND_METER].m_value, 4);
    }

    // The SMPTE display hides the measure fields and narrows the transport's
    // time pane by 20 pixels; back again restores it.
    TEST_F (CTimePaneTest, SmpteDisplayNarrowsThePane)
    {
        CTransport& bar = m_view->GetTransport();
        CTimePane& pane = *bar.m_pTimePane;
        const int width = pane.getWidth();
        pane.SetTimeCodeDisplay (true);
        EXPECT_TRUE (gPrefs.m_showTimeCode);
        EXPECT_EQ (pane.getWidth(), width - 20);
        EXPECT_TRUE (pane.m_digits[CTimePane::KIND_SMPTE].isVisible());
        EXPECT_FALSE (pane.m_digits[CTimePane::KIND_BAR].isVisible());
        EXPECT_EQ (CTimePane::SmpteText().length(), 11);
        pane.SetTimeCodeDisplay (false);
        EXPECT_EQ (pane.getWidth(), width);
        EXPECT_TRUE (pane.m_digits[CTimePane::KIND_BAR].isVisible());
    }
}
