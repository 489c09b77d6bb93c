// The track table of "Hollywood Lines" and "Measure Numbers" under Xvfb:
// its size by form and number of tracks, the "Show" ticks clicked in the
// table with the last ticked track kept, the tick's drawing, and Done and
// Cancel writing (or not) the five Hollywood values.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/TMeterDisplay.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"
#include "ui/itemdialogs/CTrackStateDlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class CTrackStateDlgTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The open dialog of a run, found from inside its modal loop.
        static CTrackStateDlg* Running()
        {
            return gOpenDialogs.isEmpty() ? nullptr : dynamic_cast<CTrackStateDlg*> (gOpenDialogs.getLast());
        }

        // A press and release on a table row at x (the row's own
        // coordinates), as the mouse makes them.
        static void ClickRow (CTrackStateDlg& dialog, int row, int x)
        {
            auto* rowComponent = dialog.m_table.m_list.getComponentForRowNumber (row);
            ASSERT_NE (rowComponent, nullptr);
            const juce::MouseEvent event = MouseEvents::At (*rowComponent, { x, 9 });
            rowComponent->mouseDown (event);
            rowComponent->mouseUp (event);
        }

        // Pixels near the middle of a row's "Show" cell brighter than the
        // row's background: the tick's strokes.
        static int TickPixels (CTrackStateDlg& dialog, int row)
        {
            const juce::Image image = dialog.m_table.createComponentSnapshot (dialog.m_table.getLocalBounds(), true, 1.0f);
            juce::TableHeaderComponent& header = dialog.m_table.GetHeader();
            const juce::Rectangle<int> column = header.getColumnPosition (header.getIndexOfColumnId (CTrackStateDlg::COLUMN_SHOW, true));
            const int cx = 2 + column.getX() + column.getWidth() / 2;
            const int cy = 2 + CDlgTable::HEADER_HEIGHT + row * CDlgTable::ROW_HEIGHT + CDlgTable::ROW_HEIGHT / 2;
            int bright = 0;
            for (int y = cy - 6; y <= cy + 6; ++y)
                for (int x = cx - 6; x <= cx + 8; ++x)
                    bright += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
            return bright;
        }

        CFontTestSetup m_fonts;
        CScore m_score;
    };
}

// 396 wide; 18 a track plus 200 in the Hollywood form, plus 90 otherwise,
// inside the frame's 20 by 50 of border and buttons; the fields exist only
// in the Hollywood form.
TEST_F (CTrackStateDlgTest, SizeFollowsFormAndTracks)
{
    struct Case
    {
        int tracks;
        bool hollywood;
        int height;
    };
    const Case cases[] = {
        { 1, false, 108 }, { 3, false, 144 }, { 3, true, 254 }, { 40, true, 920 }, { 40, false, 810 },
    };
    for (const Case& c : cases)
    {
        CScore score;
        score.BuildStructure (c.tracks, 1, 0);
        TTrackShowFlags flags;
        CTrackStateDlg dialog (score, flags, c.hollywood);
        dialog.BuildControls();
        EXPECT_EQ (dialog.m_frame.getWidth(), 396 + 20) << c.tracks;
        EXPECT_EQ (dialog.m_frame.getHeight(), c.height + 50) << c.tracks << " " << c.hollywood;
        EXPECT_EQ (dialog.m_table.m_numRows, c.tracks);
        EXPECT_EQ (dialog.m_table.getBounds(), juce::Rectangle<int> (8, 10, 284, 18 * c.tracks + 24));
        EXPECT_EQ (dialog.m_values[0].getParentComponent() != nullptr, c.hollywood);
    }
}

// Clicks in the "Show" column invert a track's byte in the opener's
// record; the click that would leave no track ticked is refused with the
// alert sound; clicks in the other columns do nothing.
TEST_F (CTrackStateDlgTest, ShowClicksKeepOneTrackTicked)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> before;
        std::vector<std::pair<int, int>> clicks;   // row, x in the row
        std::vector<std::uint8_t> after;
        int alerts;
    };
    const Case cases[] = {
        { "one track: its tick stays", { 1 }, { { 0, 220 } }, { 1 }, 1 },
        { "three ticked: two cleared, the third refused", { 1, 1, 1 }, { { 0, 220 }, { 2, 220 }, { 1, 220 } }, { 0, 1, 0 }, 1 },
        { "ticking another", { 0, 1, 0 }, { { 2, 200 } }, { 0, 1, 1 }, 0 },
        { "number and name columns do nothing", { 1, 0 }, { { 0, 10 }, { 0, 100 }, { 1, 100 } }, { 1, 0 }, 0 },
        { "none ticked at open: a click ticks", { 0, 0 }, { { 1, 250 } }, { 0, 1 }, 0 },
    };
    for (const Case& c : cases)
    {
        const int alertsBefore = CAlert::GetRecordedSounds();
        CScore score;
        score.BuildStructure (static_cast<int> (c.before.size()), 1, 0);
        TTrackShowFlags flags;
        std::copy (c.before.begin(), c.before.end(), flags.m_show);
        CTrackStateDlg dialog (score, flags, false);
        dialog.BuildControls();
        dialog.m_frame.setVisible (true);
        for (const auto& [row, x] : c.clicks)
            ClickRow (dialog, row, x);
        EXPECT_EQ (std::vector<std::uint8_t> (flags.m_show, flags.m_show + c.after.size()), c.after) << c.name;
        EXPECT_EQ (CAlert::GetRecordedSounds() - alertsBefore, c.alerts) << c.name;
        dialog.m_frame.setVisible (false);
    }
}

// A ticked row draws its tick in the "Show" column, a cleared one nothing;
// the picture of the measure-number form is written to be looked at.
TEST_F (CTrackStateDlgTest, TicksAreDrawnInTheShowColumn)
{
    m_score.BuildStructure (4, 1, 0);
    TTrackShowFlags flags;
    flags.m_show[0] = 1;
    flags.m_show[2] = 1;
    CTrackStateDlg dialog (m_score, flags, false);
    dialog.BuildControls();
    dialog.m_frame.setVisible (true);
    const bool ticked[] = { true, false, true, false };
    for (int row = 0; row < 4; ++row)
    {
        if (ticked[row])
            EXPECT_GT (TickPixels (dialog, row), 4) << row;
        else
            EXPECT_EQ (TickPixels (dialog, row), 0) << row;
    }
    const auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
    TestEnvironment::WritePictureBesideProgram (image, "MeasureNumberTracksDialog.png");
    dialog.m_frame.setVisible (false);
}

// The Hollywood form run on a time signature's block: values typed beyond
// their ranges are stored at the bounds on Done (40 for the thickness
// gives 32), the sixth value stays, and the ticks reach the block.
TEST_F (CTrackStateDlgTest, HollywoodDoneClampsTheValues)
{
    m_score.BuildStructure (3, 2, 0);
    TMeterDisplay display;
    display.Fill (m_score, *m_score.GetBar (0));
    for (int t = 0; t < 3; ++t)
        display.m_trackShow[t] = 1;
    display.m_hollywood[5] = 77;
    juce::Timer::callAfterDelay (60, [] {
        CTrackStateDlg* dialog = Running();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->m_frame.getName(), "Hollywood Lines");
        auto image = dialog->m_frame.createComponentSnapshot (dialog->m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (image, "HollywoodLinesDialog.png");
        ClickRow (*dialog, 1, 220);
        const char* typed[] = { "40", "-50", "80", "-500", "123" };
        for (std::size_t k = 0; k < 5; ++k)
            dialog->m_values[k].setText (typed[k], juce::dontSendNotification);
        dialog->PressDone();
    });
    EXPECT_EQ (RunTrackStateDlg (m_score, display), 1);
    const int expected[6] = { 32, -36, 72, -400, 123, 77 };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (display.m_hollywood[k], expected[k]) << k;
    EXPECT_EQ (display.m_trackShow[1], 0);
}

// Cancel ends the measure-number form with false; the values are not
// written but a tick changed in the table stays changed in the record.
TEST_F (CTrackStateDlgTest, CancelKeepsTheTicksButNotTheValues)
{
    m_score.BuildStructure (2, 1, 0);
    TTrackShowFlags flags;
    flags.m_show[0] = 1;
    flags.m_values[0] = 5;
    juce::Timer::callAfterDelay (60, [] {
        CTrackStateDlg* dialog = Running();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->m_frame.getName(), "Measure Numbers");
        ClickRow (*dialog, 1, 220);
        dialog->buttonClicked (&dialog->m_cancel);
    });
    EXPECT_FALSE (RunTrackShowDlg (m_score, flags, false));
    EXPECT_EQ (flags.m_show[1], 1);
    EXPECT_EQ (flags.m_values[0], 5);
}
