// The shared list box: rows and caption, typed captions selecting rows by
// exact text; the white frames cut from an icon strip.

#include "app/ProgramGlobals.h"
#include "ui/controls/CListBox.h"
#include "ui/controls/FacePainters.h"

#include <gtest/gtest.h>

namespace
{
    // Typing a row's exact text selects it; one differing in case selects
    // nothing; a click shows the row in the caption; the caption sits above.
    TEST (CListBoxTest, CaptionAndRows)
    {
        ResetProgramGlobals();
        juce::Component parent;
        parent.setSize (300, 300);
        CListBox list;
        parent.addAndMakeVisible (list);
        parent.addAndMakeVisible (list.m_caption);
        list.m_rows = { "Piano", "Organ", "Strings" };
        list.updateContent();
        list.setBounds (10, 40, 120, 100);
        EXPECT_EQ (list.m_caption.getBounds(), juce::Rectangle<int> (10, 20, 120, 21));
        EXPECT_EQ (list.getRowHeight(), 15);
        EXPECT_EQ (list.getNumRows(), 3);

        struct TCase
        {
            const char* typed;
            int selected;
        };
        const TCase cases[] = { { "Organ", 1 }, { "strings", -1 }, { "Strings", 2 }, { "", -1 } };
        for (const TCase& c : cases)
        {
            list.deselectAllRows();
            list.m_caption.setText (c.typed, juce::sendNotificationSync);
            EXPECT_EQ (list.getSelectedRow(), c.selected) << c.typed;
        }

        list.listBoxItemClicked (0, juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f,
                                                      0.0f, 0.0f, 0.0f, 0.0f, &list, &list, juce::Time(), {},
                                                      juce::Time(), 1, false));
        EXPECT_EQ (list.m_caption.getText(), "Piano");
        ResetProgramGlobals();
    }

    // Every pixel that is not transparent turns opaque white; the frame is
    // the strip's height square at its index; an index past the strip is empty.
    TEST (CListBoxTest, WhiteStripFrame)
    {
        juce::Image strip (juce::Image::ARGB, 30, 10, true);
        strip.setPixelAt (12, 3, juce::Colour (0x40ff0000));
        strip.setPixelAt (5, 5, juce::Colours::blue);
        const juce::Image frame = GetWhiteStripFrame (strip, 1);
        ASSERT_EQ (frame.getWidth(), 10);
        EXPECT_EQ (frame.getPixelAt (2, 3).getARGB(), 0xffffffffu);
        EXPECT_EQ (frame.getPixelAt (5, 5).getAlpha(), 0);
        EXPECT_FALSE (GetWhiteStripFrame (strip, 3).isValid());
    }
}
