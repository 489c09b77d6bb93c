// The time pane: the digit runs of bar, beat and clock, a beat length of 0,
// the tempo text, drop-frame time codes, and the display following the
// cursor and switching to SMPTE, which narrows the transport's pane.

#include "app/CMainView.h"
#include "app/CGotoDlg.h"
#include "app/CTimePane.h"
#include "app/CTransportMenus.h"
#include "app/CTransport.h"
#include "app/ProgramGlobals.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/TimeHelpers.h"

#include "support/MainViewFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

    // The menu's lines: the go-to items only with the sequencer stopped,
    // "Go to Page" only in page view with more than one page; "Tempo and
    // Meter" widens the pane by 40.
    TEST_F (CTimePaneTest, MenuLinesAndTempoSwitch)
    {
        auto ids = []
        {
            std::vector<int> out;
            const juce::PopupMenu menu = CTimePane::BuildMenu();
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (! it.getItem().isSeparator)
                    out.push_back (it.getItem().itemID);
            return out;
        };
        while (gScore->GetNumPages() < 2)
            ASSERT_TRUE (gScore->InsertPageWithSystems (0, true));
        EXPECT_EQ (ids(), (std::vector<int> { 1, 2, 3, 4, 5 }));
        gPlaying = true;
        EXPECT_EQ (ids(), (std::vector<int> { 1, 2, 3 }));
        gPlaying = false;
        gScore->SetLinearView (true, false);
        EXPECT_EQ (ids(), (std::vector<int> { 1, 2, 3, 4 }));
        gScore->SetLinearView (false, false);

        CTransport& bar = m_view->GetTransport();
        CTimePane& pane = *bar.m_pTimePane;
        const int width = pane.getWidth();
        gPrefs.m_showTempo = false;
        OnTransportMenuResult (3, &bar, TRANSPORT_MENU_TIME);
        EXPECT_TRUE (gPrefs.m_showTempo);
        EXPECT_TRUE (gShowTempoMeter);
        EXPECT_EQ (pane.getWidth(), width + 40);
        EXPECT_TRUE (pane.m_digits[CTimePane::KIND_TEMPO].isVisible());
        OnTransportMenuResult (2, &bar, TRANSPORT_MENU_TIME);
        EXPECT_TRUE (gPrefs.m_showTimeCode);
        OnTransportMenuResult (1, &bar, TRANSPORT_MENU_TIME);
        EXPECT_FALSE (gPrefs.m_showTimeCode);
    }

    // A held page arrow steps at once, then every 250 ms, up to the last
    // page; never while playing; released, it stops.
    TEST_F (CTimePaneTest, HeldPageArrowRepeatsEvery250Ms)
    {
        while (gScore->GetNumPages() < 3)
            ASSERT_TRUE (gScore->InsertPageWithSystems (0, true));
        ASSERT_EQ (gScore->GetNumPages(), 3);
        CTimePane& pane = *m_view->GetTransport().m_pTimePane;
        TScoreContext& context = gScore->GetContext();
        gScore->SetCurPosition (0, 0, 0, -1);
        ASSERT_EQ (context.m_page, 0);

        struct TStep
        {
            juce::uint32 now;
            int page;
        };
        pane.m_bPageForwardHeld = true;
        pane.m_nextPageStep = 0;
        const TStep steps[] = { { 1000, 1 }, { 1100, 1 }, { 1249, 1 }, { 1250, 2 }, { 1600, 2 } };
        for (const TStep& s : steps)
        {
            pane.StepHeldPage (s.now);
            EXPECT_EQ (context.m_page, s.page) << s.now;
            EXPECT_EQ (context.m_measure, gScore->GetLineOfPage (s.page));
            EXPECT_EQ (context.m_clock, 0.0);
        }
        pane.m_bPageForwardHeld = false;
        pane.m_bPageBackHeld = true;
        gPlaying = true;
        pane.StepHeldPage (3000);
        EXPECT_EQ (context.m_page, 2);
        gPlaying = false;
        pane.StepHeldPage (3000);
        EXPECT_EQ (context.m_page, 1);
        pane.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                        0.0f, 0.0f, &pane, &pane, juce::Time(), {}, juce::Time(), 1, false));
        pane.StepHeldPage (5000);
        EXPECT_EQ (context.m_page, 1);
    }

    // The go-to dialog: 250 x 130 (its frame 20 wider and 50 higher), the field limited to
    // the bars; Done moves the cursor to the bar at clock 0, Cancel leaves
    // cursor and view alone.
    TEST_F (CTimePaneTest, GoToDialog)
    {
        {
            CGotoDlg dialog (true);
            EXPECT_EQ (dialog.m_frame.getWidth(), 270);
            EXPECT_EQ (dialog.m_frame.getHeight(), 180);
            EXPECT_EQ (dialog.m_label.getText(), "Bar Number");
            EXPECT_EQ (dialog.m_number.getX(), dialog.m_label.getRight() + 6);
            EXPECT_EQ (dialog.m_number.GetValue(), 1);
            EXPECT_EQ (CGotoDlg::GetLimit (true), gScore->GetNumBars());
            EXPECT_EQ (CGotoDlg (false).m_label.getText(), "Page Number");
        }

        struct TCase
        {
            bool cancel;
            int typed, measure;
        };
        const int last = gScore->GetNumBars() - 1;
        ASSERT_GE (last, 2);
        const TCase cases[] = { { true, 2, 0 }, { false, 3, 2 }, { false, 9999, last } };
        for (const TCase& c : cases)
        {
            TScoreContext& context = gScore->GetContext();
            gScore->SetCurPosition (0, 0, 0, -1);
            context.m_clock = 240.0;
            juce::String title;
            juce::Timer::callAfterDelay (30, [&title, c] {
                ASSERT_NE (gCurDlgFrame, nullptr);
                title = gCurDlgFrame->getName();
                auto* dialog = static_cast<CGotoDlg*> (gCurDlgFrame->m_pOwner);
                dialog->m_number.SetValue (c.typed);
                dialog->buttonClicked (c.cancel ? &dialog->m_cancel : &dialog->m_done);
            });
            m_view->GetTransport().m_pTimePane->HandleMenuResult (4);
            EXPECT_EQ (title, "Go to Bar");
            EXPECT_EQ (context.m_measure, c.measure) << c.typed;
            EXPECT_EQ (context.m_clock, c.cancel ? 240.0 : 0.0);
        }
    }
}
