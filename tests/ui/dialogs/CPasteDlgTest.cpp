/*
 * Checks the paste options dialog against the global gPasteOptions array, which it reads when
 * built and writes when Done is clicked. One test inspects a dialog that is never run; the others
 * queue a timer callback first, because the run call blocks until that callback clicks a button.
 */
#include "app/ProgramGlobals.h"
#include "tasks/edit/PasteOptions.h"
#include "ui/dialogs/CPasteDlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // The options are global, so they are reset on both sides of each test; Layout sets just two
    // and expects the other four to be off.
    class CPasteDlgTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// 360 x 140 with the label and the six boxes in two columns, each showing
// its option.
TEST_F (CPasteDlgTest, Layout)
{
    // Set before construction, since the boxes are compared without running the dialog.
    gPasteOptions[1] = 1;
    gPasteOptions[4] = 1;
    CPasteDlg dialog;
    EXPECT_EQ (dialog.m_frame.getWidth(), 380);
    EXPECT_EQ (dialog.m_frame.getHeight(), 190);
    EXPECT_EQ (dialog.m_label.getText(), "Include in Paste");
    EXPECT_EQ (dialog.m_label.getBounds(), juce::Rectangle<int> (10, 10, 100, 19));

    struct TBox { const char* text; juce::Rectangle<int> bounds; bool on; };
    // Rows follow option order, down the left column and then the right: index 4 is the second row
    // on the right, at x 110 and y 29 + 16 = 45.
    const TBox boxes[] = {
        { "Notes", { 10, 29, 100, 16 }, false },          { "Chords", { 10, 45, 100, 16 }, true },
        { "Lyrics", { 10, 61, 100, 16 }, false },         { "Meters/Beat Charts", { 110, 29, 130, 16 }, false },
        { "Tempo Changes", { 110, 45, 130, 16 }, true },  { "Measure Text", { 110, 61, 130, 16 }, false },
    };
    for (int i = 0; i < NUM_PASTE_OPTIONS; ++i)
    {
        EXPECT_EQ (dialog.m_boxes[i].getButtonText(), boxes[i].text);
        EXPECT_EQ (dialog.m_boxes[i].getBounds(), boxes[i].bounds) << boxes[i].text;
        EXPECT_EQ (dialog.m_boxes[i].getToggleState(), boxes[i].on) << boxes[i].text;
    }
}

// Done stores the boxes in their order and answers 1; Cancel answers 0
// and keeps the options.
TEST_F (CPasteDlgTest, DoneStoresCancelKeeps)
{
    for (const bool cancel : { true, false })
    {
        // Both passes start from the same options, with only the first on.
        ResetPasteOptions();
        gPasteOptions[0] = 1;
        CPasteDlg dialog;
        juce::Timer::callAfterDelay (30, [&dialog, cancel] {
            dialog.m_boxes[0].setToggleState (false, juce::dontSendNotification);
            dialog.m_boxes[2].setToggleState (true, juce::dontSendNotification);
            dialog.m_boxes[5].setToggleState (true, juce::dontSendNotification);
            dialog.buttonClicked (cancel ? &dialog.m_cancel : &dialog.m_done);
        });
        EXPECT_EQ (dialog.RunWithTitle ("Paste Special"), cancel ? 0 : 1);
        // Done turns 0 off and 2 and 5 on.
        const std::vector<int> expected = cancel ? std::vector<int> { 1, 0, 0, 0, 0, 0 } : std::vector<int> { 0, 0, 1, 0, 0, 1 };
        EXPECT_EQ (std::vector<int> (std::begin (gPasteOptions), std::end (gPasteOptions)), expected) << cancel;
    }
}

// The first "Paste Special" of a run shows all six boxes off.
TEST_F (CPasteDlgTest, FirstRunOfTheProgramHasEveryBoxOff)
{
    // Proves the callback reached its checks, as a failed ASSERT_NE leaves only the lambda.
    bool looked = false;
    juce::Timer::callAfterDelay (60, [&looked] {
        // RunPasteDialog creates its own dialog, so it is fetched from the open list.
        auto* dialog = gOpenDialogs.isEmpty() ? nullptr : dynamic_cast<CPasteDlg*> (gOpenDialogs.getLast());
        ASSERT_NE (dialog, nullptr);
        for (auto& box : dialog->m_boxes)
            EXPECT_FALSE (box.getToggleState()) << box.getButtonText();
        looked = true;
        dialog->buttonClicked (&dialog->m_cancel);
    });
    EXPECT_EQ (RunPasteDialog(), 0);
    EXPECT_TRUE (looked);
}
