#include "app/ProgramGlobals.h"
#include "prefs/PreferencesStore.h"
#include "ui/dialogs/CStemDlg.h"

#include <gtest/gtest.h>

namespace
{
    class CStemDlgTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// 280 x 140 (310 for interface language 1), the two choices where they
// belong with the default on, the field showing the height in hundredths
// of a space and "spaces" beside it.
TEST_F (CStemDlgTest, Layout)
{
    std::int32_t height = 15;
    {
        CStemDlg dialog (height);
        EXPECT_EQ (dialog.m_frame.getWidth(), 300);
        EXPECT_EQ (dialog.m_frame.getHeight(), 190);
        EXPECT_EQ (dialog.m_default.getBounds(), juce::Rectangle<int> (16, 40, 150, 16));
        EXPECT_EQ (dialog.m_setTo.getBounds(), juce::Rectangle<int> (16, 64, 150, 16));
        EXPECT_EQ (dialog.m_default.getButtonText(), "Set to default height");
        EXPECT_EQ (dialog.m_setTo.getButtonText(), "Set to");
        EXPECT_TRUE (dialog.m_default.getToggleState());
        EXPECT_FALSE (dialog.m_setTo.getToggleState());
        EXPECT_EQ (dialog.m_value.getWidth(), 30);
        EXPECT_EQ (dialog.m_value.getHeight(), 19);
        EXPECT_EQ (dialog.m_value.GetValue(), 375);
        EXPECT_EQ (dialog.m_value.getText(), "3.75");
        EXPECT_EQ (dialog.m_spaces.getText(), "spaces");
        EXPECT_EQ (dialog.m_spaces.getX(), dialog.m_value.getRight() + 4);
        EXPECT_TRUE (dialog.m_done.isVisible());
        EXPECT_TRUE (dialog.m_cancel.isVisible());
    }
    gLanguageIndex = 1;
    CStemDlg wide (height);
    EXPECT_EQ (wide.m_frame.getWidth(), 330);
}

// The shown value and the stored height convert both ways with their
// rounding: 14 shows 3.50, 15 shows 3.75, and 3.75 stores 15 again.
TEST_F (CStemDlgTest, HundredthsAndQuarterSpaces)
{
    struct TCase { int height; int hundredths; };
    for (const TCase c : { TCase { 14, 350 }, TCase { 15, 375 }, TCase { 1, 25 }, TCase { 0, 0 }, TCase { 77, 1925 } })
    {
        EXPECT_EQ (CStemDlg::HundredthsOfHeight (c.height), c.hundredths) << c.height;
        EXPECT_EQ (CStemDlg::HeightOfHundredths (c.hundredths), c.height) << c.hundredths;
    }
    EXPECT_EQ (CStemDlg::HeightOfHundredths (380), 15);
    EXPECT_EQ (CStemDlg::HeightOfHundredths (388), 16);
}

// Done with the default stores 14; Done with "Set to" stores the typed
// height rounded to quarter spaces (4.10 is 16, 4.13 is 17); Cancel keeps
// the height and answers 0; each choice turns the other off.
TEST_F (CStemDlgTest, AnswersOfTheModalRun)
{
    struct TCase
    {
        bool setTo;
        const char* typed;
        bool cancel;
        int result;
        int height;
    };
    for (const TCase c : { TCase { false, "5.00", false, 1, 14 }, TCase { true, "3.75", false, 1, 15 },
                           TCase { true, "4.10", false, 1, 16 }, TCase { true, "4.13", false, 1, 17 },
                           TCase { true, "5.00", true, 0, 20 } })
    {
        std::int32_t height = 20;
        CStemDlg dialog (height);
        juce::Timer::callAfterDelay (30, [&dialog, c] {
            if (c.setTo)
                dialog.buttonClicked (&dialog.m_setTo);
            EXPECT_NE (dialog.m_default.getToggleState(), dialog.m_setTo.getToggleState());
            dialog.m_value.setText (c.typed, juce::sendNotificationSync);
            dialog.buttonClicked (c.cancel ? &dialog.m_cancel : &dialog.m_done);
        });
        EXPECT_EQ (dialog.RunWithTitle ("Set Stem Height"), c.result);
        EXPECT_EQ (height, c.height) << c.typed;
    }

    std::int32_t height = 20;
    juce::String title;
    juce::Timer::callAfterDelay (30, [&title] {
        ASSERT_NE (gCurDlgFrame, nullptr);
        title = gCurDlgFrame->getName();
        auto* dialog = static_cast<CStemDlg*> (gCurDlgFrame->m_pOwner);
        dialog->buttonClicked (&dialog->m_done);
    });
    EXPECT_EQ (RunStemDialog (height), 1);
    EXPECT_EQ (title, "Set Stem Height");
    EXPECT_EQ (height, 14);
}
