#include "ui/panels/DrawPanelTab.h"

#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

namespace
{
    // The height of the gradient and of an unselected cell.
    constexpr int TAB_CELL_HEIGHT = 19;
}

// The gradient runs over the full 19 pixels even where the current tab's
// cell is inset, so both kinds of cell shade alike.
void DrawPanelTab (juce::Graphics& g, int x, int y, int width, bool selected, const juce::String& title)
{
    const auto top = static_cast<float> (y), bottom = static_cast<float> (y + TAB_CELL_HEIGHT);

    if (selected)
    {
        g.setGradientFill (juce::ColourGradient (ThemeColour (TThemeRole::tabSelected1), 0.0f, top,
                                                 ThemeColour (TThemeRole::tabSelected2), 0.0f, bottom, false));
        g.fillRect (x + 1, y + 1, width - 2, TAB_CELL_HEIGHT - 2);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (ThemeColour (TThemeRole::tab1), 0.0f, top,
                                                 ThemeColour (TThemeRole::tab2), 0.0f, bottom, false));
        g.fillRect (x, y, width, TAB_CELL_HEIGHT);
    }

    if (title.isEmpty())
        return;

    g.setColour (juce::Colours::white);
    g.setFont (InterfaceFont (12.0f, juce::Font::bold));
    g.drawSingleLineText (title, x + width / 2, y + 13, juce::Justification::horizontallyCentred);
}
