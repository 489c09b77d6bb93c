// The tuplet dialog: its two forms, the value radios against the numbers,
// the style picker's cells, and what Done writes back on a tuplet record
// and on the tuplet description. The running dialog is written as
// "TupletDialog.png" beside the test program for a look by eye.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "commands/ScoreAccessors.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "items/CTuplet.h"
#include "model/items/ItemTypes.h"
#include "notation/TTupletInfo.h"
#include "support/RawItems.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CTupletDlg.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    class CTupletDlgTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The index of the radio that is on; -1 for none, -2 for several.
    int RadioOn (const CTupletDlg& dialog)
    {
        int on = -1;
        for (int i = 0; i < CTupletDlg::NUM_VALUES; ++i)
            if (dialog.m_values[static_cast<std::size_t> (i)].getToggleState())
                on = on == -1 ? i : -2;
        return on;
    }
}

// Style index and flag bits agree both ways; a slur wins over a bracket.
TEST_F (CTupletDlgTest, StylesAndFlags)
{
    for (int style = 0; style < 5; ++style)
        EXPECT_EQ (CTupletDlg::StyleOfFlags (CTupletDlg::FlagsOfStyle (style)), style);
    EXPECT_EQ (CTupletDlg::StyleOfFlags (CTuplet::HAS_SLUR | CTuplet::HAS_BRACKET | CTuplet::BREAK_IT), 2);
    EXPECT_EQ (CTupletDlg::StyleOfFlags (CTuplet::SHOW_SECOND | CTuplet::ALWAYS_ABOVE), 0);
}

// A 5:4 tuplet with a broken bracket opens on "Quintuplet" and style 4;
// Done with other numbers, style 1 and "Show 2nd number" writes only the
// style bits and the second-number bit, keeping the ratio and bits 4-7.
TEST_F (CTupletDlgTest, EditingARecordWritesOnlyTheStyle)
{
    RawItems::TBytes bytes = RawItems::Record (TUPLET_OBJ, CTuplet::RECORD_LENGTH, 0, 0);
    auto& tuplet = reinterpret_cast<CTuplet&> (bytes[0]);
    tuplet.m_tupletTop = 5;
    tuplet.m_tupletBot = 4;
    tuplet.m_tupletFlags = CTuplet::HAS_BRACKET | CTuplet::BREAK_IT | CTuplet::ALWAYS_BELOW;

    CTupletDlg dialog;
    dialog.m_pItem = &tuplet;
    dialog.BuildControls();
    EXPECT_EQ (dialog.getHeight(), CTupletDlg::HEIGHT_ITEM);
    EXPECT_EQ (RadioOn (dialog), 3);
    EXPECT_EQ (dialog.m_styles.GetStyle(), 4);
    EXPECT_TRUE (dialog.m_changeAll.isVisible());
    EXPECT_FALSE (dialog.m_changeDurations.isVisible());

    dialog.m_top.SetValue (7);
    dialog.m_styles.SetStyle (1);
    dialog.m_showSecond.setToggleState (true, juce::dontSendNotification);
    dialog.buttonClicked (&dialog.m_showSecond);
    EXPECT_EQ (RadioOn (dialog), 3) << "a check box leaves the radios";
    dialog.buttonClicked (&dialog.m_done);
    EXPECT_EQ (tuplet.m_tupletTop, 5);
    EXPECT_EQ (tuplet.m_tupletBot, 4);
    EXPECT_EQ (tuplet.m_tupletFlags, CTuplet::HAS_SLUR | CTuplet::SHOW_SECOND | CTuplet::ALWAYS_BELOW);
}

// The radios against the numbers: a radio sets both numbers and only
// itself on; typing compares the first number only (3 with 4 shows
// "Triplet"); a number of no radio turns all off.
TEST_F (CTupletDlgTest, ValueRadiosFollowTheNumbers)
{
    TTupletInfo info;
    info.top = 3;
    info.bottom = 2;
    CTupletDlg dialog;
    dialog.m_pInfo = &info;
    dialog.BuildControls();
    EXPECT_EQ (dialog.getHeight(), CTupletDlg::HEIGHT_NEW);
    EXPECT_EQ (RadioOn (dialog), 1);
    EXPECT_EQ (dialog.m_inTimeOf.getText(), "in the time of");
    EXPECT_TRUE (dialog.m_changeDurations.getToggleState());

    dialog.buttonClicked (&dialog.m_values[5]);
    EXPECT_EQ (dialog.m_top.GetValue(), 7);
    EXPECT_EQ (dialog.m_bottom.GetValue(), 4);
    EXPECT_EQ (RadioOn (dialog), 5);

    dialog.m_top.SetValue (3);
    dialog.labelTextChanged (&dialog.m_top);
    EXPECT_EQ (RadioOn (dialog), 1);
    dialog.m_top.SetValue (9);
    dialog.labelTextChanged (&dialog.m_top);
    EXPECT_EQ (RadioOn (dialog), -1);
}

// The picker's cells share their edges: a press on the edge picks the
// left cell, a press outside every cell changes nothing.
TEST_F (CTupletDlgTest, StylePickerCells)
{
    TTupletInfo info;
    CTupletDlg dialog;
    dialog.m_pInfo = &info;
    dialog.BuildControls();
    auto image = dialog.m_styles.createComponentSnapshot (dialog.m_styles.getLocalBounds());
    const juce::Rectangle<int> first = dialog.m_styles.m_cells[0];
    const juce::Rectangle<int> second = dialog.m_styles.m_cells[1];
    ASSERT_EQ (second.getX(), first.getRight() - 1);
    dialog.m_styles.m_pressX = second.getX();
    dialog.m_styles.m_pressY = 10;
    dialog.buttonClicked (&dialog.m_styles);
    EXPECT_EQ (dialog.m_styles.GetStyle(), 0);
    dialog.m_styles.m_pressX = second.getX() + 5;
    dialog.buttonClicked (&dialog.m_styles);
    EXPECT_EQ (dialog.m_styles.GetStyle(), 1);
    dialog.m_styles.m_pressX = 0;
    dialog.buttonClicked (&dialog.m_styles);
    EXPECT_EQ (dialog.m_styles.GetStyle(), 1);
}

// A run on the description: Done stores the numbers, style and boxes;
// Cancel stores nothing.
TEST_F (CTupletDlgTest, RunStoresOnlyOnDone)
{
    for (const bool done : { true, false })
    {
        TTupletInfo info;
        info.top = 3;
        info.bottom = 2;
        CTupletDlg dialog;
        juce::Timer::callAfterDelay (60, [&dialog, done] {
            dialog.buttonClicked (&dialog.m_values[3]);
            dialog.m_styles.SetStyle (2);
            dialog.m_changeDurations.setToggleState (false, juce::dontSendNotification);
            if (done)
            {
                auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
                TestEnvironment::WritePictureBesideProgram (image, "TupletDialog.png");
                dialog.buttonClicked (&dialog.m_done);
            }
            else
                dialog.buttonClicked (&dialog.m_cancel);
        });
        EXPECT_EQ (dialog.Run (nullptr, &info), done ? 1 : 0);
        EXPECT_EQ (info.top, done ? 5 : 3);
        EXPECT_EQ (info.bottom, done ? 4 : 2);
        EXPECT_EQ (info.style, done ? 2 : 4);
        EXPECT_EQ (info.changePlayback, ! done);
    }
}

// Editing a tuplet of the page (on the task's copy of it, its track-bar
// current) points the call-out at the tuplet's screen rectangle.
TEST_F (CTupletDlgTest, EditingRunsAtTheTupletsScreenRectangle)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, EIGHTH_NOTE_INDEX, 72 }, { 0, 0, 240, EIGHTH_NOTE_INDEX, 74 },
                                      { 0, 0, 480, EIGHTH_NOTE_INDEX, 76 }, { 0, 0, 720, EIGHTH_NOTE_INDEX, 77 },
                                      { 0, 0, 960, HALF_NOTE_INDEX, 79 } });
    for (const int clock : { 0, 240, 480 })
        TaskFixture::Select (score, 0, 0, clock);
    DoCommand (gOpenScores, 0x2579, 0);
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    CTuplet* live = nullptr;
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        if (item->m_type == TUPLET_OBJ)
            live = static_cast<CTuplet*> (item);
    ASSERT_NE (live, nullptr);
    gScoreAccessLinks.pageToScreen = [] (const juce::Rectangle<int>& rect) { return rect.translated (40, 60); };
    trkBar.LinkChain();
    juce::Rectangle<int> expected;
    GetItemScreenRect (expected, *live);
    ASSERT_FALSE (expected.isEmpty());

    CTuplet copy;
    std::memcpy (static_cast<void*> (&copy), live, sizeof (CTuplet));
    CTupletDlg dialog;
    juce::Rectangle<int> target;
    juce::Timer::callAfterDelay (60, [&dialog, &target] {
        target = dialog.m_frame.m_target;
        dialog.buttonClicked (&dialog.m_done);
    });
    EXPECT_EQ (dialog.Run (&copy, nullptr), 1);
    EXPECT_EQ (target, expected);
    gScore = gMainScore = nullptr;
}
