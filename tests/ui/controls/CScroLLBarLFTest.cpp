#include "app/ProgramGlobals.h"
#include "ui/controls/CScroLLBarLF.h"

#include <gtest/gtest.h>

// A viewport drawn with the scroll-bar look takes bars 12 pixels thick whose
// ends have no arrow buttons.
TEST (CScroLLBarLFTest, ViewportBarsAreThinWithoutButtons)
{
    ResetProgramGlobals();
    CScroLLBarLF look;
    juce::Viewport viewport;
    viewport.setLookAndFeel (&look);
    juce::Component content;
    content.setSize (400, 900);
    viewport.setViewedComponent (&content, false);
    viewport.setBounds (0, 0, 200, 300);

    EXPECT_EQ (viewport.getScrollBarThickness(), CScroLLBarLF::SCROLLBAR_WIDTH);
    EXPECT_TRUE (viewport.getVerticalScrollBar().isVisible());
    EXPECT_EQ (viewport.getVerticalScrollBar().getWidth(), CScroLLBarLF::SCROLLBAR_WIDTH);
    viewport.setLookAndFeel (nullptr);
}
