// The Composer Tools dialog's controls write the tool, scale and axis.

#include "app/ProgramGlobals.h"
#include "tasks/edit/ComposerTools.h"
#include "ui/dialogs/CComposerDlg.h"

#include <gtest/gtest.h>

namespace
{
    class ComposerDlgTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// The axis is (height / 2 - y) / 4 within -8..8 in the 80-pixel pane.
TEST_F (ComposerDlgTest, PitchPaneAxisFromY)
{
    CComposerDlg dialog;
    dialog.BuildControls();
    EXPECT_EQ (dialog.m_pitchPane.getWidth(), 80);
    EXPECT_EQ (dialog.m_pitchPane.getX(), 32 + 110 + 4);
    const struct
    {
        int y, axis;
    } cases[] = { { 40, 0 }, { 32, 2 }, { 44, -1 }, { 0, 8 }, { 80, -8 } };
    for (const auto& c : cases)
        EXPECT_EQ (dialog.m_pitchPane.AxisAt (c.y), c.axis) << c.y;
}

// The controls start from the globals; a radio button, a scale or the pane
// chooses their tool.
TEST_F (ComposerDlgTest, ChoicesGoIntoTheGlobals)
{
    gComposerTool = 1;
    gComposerScale = 4;
    CComposerDlg dialog;
    dialog.BuildControls();
    EXPECT_TRUE (dialog.m_toolBtns[1].getToggleState());
    EXPECT_EQ (dialog.m_scaleCombo.getSelectedItemIndex(), 4);
    EXPECT_EQ (dialog.m_scaleCombo.getItemText (2), "Major Pentatonic Scale");

    dialog.m_scaleCombo.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (gComposerScale, 2);
    EXPECT_EQ (gComposerTool, 3);
    EXPECT_TRUE (dialog.m_toolBtns[3].getToggleState());
    EXPECT_FALSE (dialog.m_toolBtns[1].getToggleState());

    dialog.buttonClicked (&dialog.m_toolBtns[0]);
    EXPECT_EQ (gComposerTool, 0);
    // "Dorian" chosen from the list selects "Convert to Scale".
    ASSERT_EQ (dialog.m_scaleCombo.getItemText (1), "Dorian");
    dialog.m_scaleCombo.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (gComposerScale, 1);
    EXPECT_EQ (dialog.m_toolBtns[gComposerTool].getButtonText(), "Convert to Scale");
    EXPECT_TRUE (dialog.m_toolBtns[gComposerTool].getToggleState());
    dialog.buttonClicked (&dialog.m_toolBtns[0]);
    dialog.ChooseTool (2);
    EXPECT_TRUE (dialog.m_toolBtns[2].getToggleState());
}
