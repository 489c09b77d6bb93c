// The combo boxes: the pop-up's columns, its separators and ticks, and
// wheel stepping.

#include "app/ProgramGlobals.h"
#include "support/LoopUntil.h"
#include "ui/controls/CComboPopupBox.h"

#include <gtest/gtest.h>

namespace
{
    class CComboBoxTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A wheel event over the box.
    juce::MouseEvent WheelEventOver (juce::Component& box)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, {}, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box,
                                 juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);
    }
}

// Multiples of 32 give n / 32; others trunc(sqrt(n) / 2), one fewer above 128.
TEST_F (CComboBoxTest, PopupColumnsFollowTheEntryCount)
{
    struct TCase
    {
        int entries, columns;
    };

    for (const auto& entry : { TCase { 40, 3 }, TCase { 64, 2 }, TCase { 200, 6 }, TCase { 0, 0 }, TCase { 3, 0 },
                               TCase { 128, 4 }, TCase { 129, 4 }, TCase { 16, 2 } })
        EXPECT_EQ (CComboPopupBox::ColumnsFor (entry.entries), entry.columns) << entry.entries;
}

// Separator items never lead and never repeat; the selected item is ticked.
TEST_F (CComboBoxTest, PopupMenuSkipsLeadingAndDoubledSeparators)
{
    CComboPopupBox box;
    box.addItem ("/n", 1);
    box.addItem ("One", 2);
    box.addItem ("/n", 3);
    box.addItem ("\nsecond", 4);
    box.addItem ("Two", 5);
    box.setSelectedId (5, juce::dontSendNotification);

    juce::StringArray shown;
    std::vector<int> ids;
    int ticked = 0;
    juce::PopupMenu menu = box.BuildMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        shown.add (item.isSeparator ? "-" : item.text);
        ids.push_back (item.itemID);
        ticked += item.isTicked ? item.itemID : 0;
    }

    EXPECT_EQ (shown.joinIntoString ("|"), "One|-|Two");
    EXPECT_EQ (ids.front(), 2);
    EXPECT_EQ (ticked, 5);
}

// A wheel turned up at the first item does nothing; down selects the next.
TEST_F (CComboBoxTest, WheelStepsThroughItems)
{
    CComboBox box;
    box.addItem ("A", 10);
    box.addItem ("B", 20);
    box.setSelectedId (10, juce::dontSendNotification);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    box.mouseWheelMove (WheelEventOver (box), wheel);
    EXPECT_EQ (box.getSelectedId(), 10);

    wheel.deltaY = -1.0f;
    box.mouseWheelMove (WheelEventOver (box), wheel);
    box.mouseWheelMove (WheelEventOver (box), wheel);
    EXPECT_EQ (box.getSelectedId(), 20);
}

// The pop-up runs modally at the box; closed without a choice it leaves the
// selection as it was.
TEST_F (CComboBoxTest, PopupClosedWithoutChoiceKeepsTheSelection)
{
    juce::Component window;
    window.setBounds (100, 100, 300, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    CComboPopupBox box;
    for (int i = 1; i <= 40; ++i)
        box.addItem ("Item " + juce::String (i), i);
    box.setSelectedId (7, juce::dontSendNotification);
    box.setBounds (10, 10, 120, 22);
    window.addAndMakeVisible (box);

    // Another test's window on the same display may take the focus and close
    // the menu first; the closing call is still awaited, so that it is not
    // left pending when the program ends.
    bool closed = false;
    juce::Timer::callAfterDelay (100, [&closed] {
        juce::PopupMenu::dismissAllActiveMenus();
        closed = true;
    });
    box.mouseDown (WheelEventOver (box));
    EXPECT_EQ (box.getSelectedId(), 7);
    EXPECT_TRUE (LoopUntil::Holds ([&closed] { return closed; }));
}
