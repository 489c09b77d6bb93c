// The drop-down font list under Xvfb: run below a button as the font
// buttons run it, answered by keys and clicks as a person gives them; what
// it hands back and which row it leaves selected.

#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "support/MouseEvents.h"
#include "ui/controls/CFontListBox.h"

#include <functional>

#include <gtest/gtest.h>

namespace
{
    class CFontListBoxTest : public testing::Test
    {
    protected:
        // A known font list: "tahoma" begins with a lower-case letter, so a
        // typed "t" must skip it and find "Times New Roman".
        void SetUp() override
        {
            ResetProgramGlobals();
            gFontNames = { "Arial", "Courier New", "tahoma", "Times New Roman", "Trebuchet", "Verdana" };
            m_window.setBounds (100, 100, 400, 400);
            m_window.addAndMakeVisible (m_button);
            m_button.setBounds (20, 20, 180, 22);
            m_window.addToDesktop (0);
            m_window.setVisible (true);
        }

        void TearDown() override { ResetProgramGlobals(); }

        // Runs the list below the button on a font; once it runs the answer
        // acts on it. The row selected when it ended comes back in selected.
        int RunWith (int fontId, const std::function<void (CFontListBox&)>& answer, int* selected = nullptr)
        {
            juce::Timer::callAfterDelay (40, [answer, selected] {
                auto* list = dynamic_cast<CFontListBox*> (juce::Component::getCurrentlyModalComponent());
                if (list == nullptr)
                {
                    ADD_FAILURE() << "the list is not running";
                    return;
                }
                EXPECT_EQ (list->getBounds(), juce::Rectangle<int> (20, 42, 180, 256));
                answer (*list);
                if (selected != nullptr)
                    *selected = list->getSelectedRow();
                // A list that did not end is ended here, as Escape would.
                if (list->isCurrentlyModal())
                    list->exitModalState (-2);
            });
            return CFontListBox::RunBelow (m_button, fontId);
        }

        static void Type (CFontListBox& list, const juce::KeyPress& key) { list.keyPressed (key); }

        juce::Component m_window;
        juce::TextButton m_button;
    };
}

// Keys: Escape gives -1; Return and the keypad Enter give the selected row
// (with Shift they don't end it); a typed letter selects the first name
// beginning with it upper-cased, and a letter no name begins with leaves
// the selection as it was. -2 stands for "still running".
TEST_F (CFontListBoxTest, KeysEndOrMoveTheSelection)
{
    struct TCase
    {
        const char* what;
        int start;
        std::vector<juce::KeyPress> keys;
        int result, selected;
    };
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const juce::KeyPress enter (juce::KeyPress::returnKey);
    const juce::KeyPress keypadEnter (0x50003);
    const juce::KeyPress shiftEnter (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0);
    const auto typed = [] (char c) { return juce::KeyPress (c, {}, static_cast<juce::juce_wchar> (c)); };

    const TCase cases[] = {
        { "Escape", 1, { escape }, -1, 1 },
        { "Return", 1, { enter }, 1, 1 },
        { "keypad Enter", 4, { keypadEnter }, 4, 4 },
        { "Shift+Return keeps it running", 1, { shiftEnter }, -2, 1 },
        { "t finds Times, not tahoma", 0, { typed ('t'), enter }, 3, 3 },
        { "v", 0, { typed ('v'), enter }, 5, 5 },
        { "a letter no name begins with", 1, { typed ('q') }, -2, 1 },
        { "a digit", 4, { typed ('7') }, -2, 4 },
        { "down arrow", 1, { juce::KeyPress (juce::KeyPress::downKey), enter }, 2, 2 },
    };
    for (const auto& c : cases)
    {
        int selected = -9;
        const int result = RunWith (c.start, [&c] (CFontListBox& list) {
            for (const auto& key : c.keys)
                if (list.isCurrentlyModal())
                    Type (list, key);
        }, &selected);
        EXPECT_EQ (result, c.result < -1 ? -1 : c.result) << c.what;
        EXPECT_EQ (selected, c.selected) << c.what;
    }
}

// Every key is taken, so none reaches the dialog behind the list.
TEST_F (CFontListBoxTest, EveryKeyIsTaken)
{
    CFontListBox list;
    list.setBounds (0, 0, 180, 256);
    for (const auto& key : { juce::KeyPress ('q', {}, 'q'), juce::KeyPress (juce::KeyPress::F5Key), juce::KeyPress ('x', juce::ModifierKeys::ctrlModifier, 0) })
        EXPECT_TRUE (list.keyPressed (key)) << key.getTextDescription();
    EXPECT_EQ (list.getSelectedRow(), -1);
}

// Mouse: a click on a row gives that row at once; a click outside the
// list gives -1 and leaves the font as it was.
TEST_F (CFontListBoxTest, ClicksChooseOrDismiss)
{
    const int clicked = RunWith (0, [] (CFontListBox& list) {
        // The row's own component, under the point a person clicks.
        auto* row = list.getComponentAt (10, 1 + 4 * CFontListBox::ROW_HEIGHT + 8);
        ASSERT_NE (row, nullptr);
        ASSERT_EQ (list.getRowNumberOfComponent (row), 4);
        const auto event = MouseEvents::At (*row, { 10, 8 });
        row->mouseDown (event);
        row->mouseUp (event);
    });
    EXPECT_EQ (clicked, 4);

    const int outside = RunWith (2, [] (CFontListBox& list) {
        list.inputAttemptWhenModal();
        EXPECT_TRUE (list.m_bClickedOutside);
    });
    EXPECT_EQ (outside, -1);
}

// The rows: the menu background behind them, a selected row in the
// selection colour, the names in white from x 5; rows are 16 high.
TEST_F (CFontListBoxTest, RowsPaintInTheThemesColours)
{
    CFontListBox list;
    EXPECT_EQ (list.getName(), "Font List Box");
    EXPECT_EQ (list.getRowHeight(), 16);
    EXPECT_EQ (list.getNumRows(), 6);
    EXPECT_EQ (list.findColour (juce::ListBox::backgroundColourId), juce::Colour (gPrefs.m_theme.menuBackC));
    EXPECT_EQ (list.findColour (juce::ListBox::outlineColourId), juce::Colour (0xffd3d3d3));

    for (const bool selected : { false, true })
    {
        juce::Image image (juce::Image::ARGB, 180, 16, true);
        {
            juce::Graphics g (image);
            list.paintListBoxItem (1, g, 180, 16, selected);
            // A row past the list draws nothing.
            list.paintListBoxItem (6, g, 180, 16, true);
        }
        EXPECT_EQ (image.getPixelAt (170, 1), selected ? juce::Colour (gPrefs.m_theme.panelBackC) : juce::Colours::transparentBlack);
        int white = 0;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 16; ++y)
                white += image.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;
        EXPECT_EQ (white, 0) << "nothing is drawn left of x 5";
        for (int x = 5; x < 120; ++x)
            for (int y = 0; y < 16; ++y)
                white += image.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;
        EXPECT_GT (white, 20);
    }
}
