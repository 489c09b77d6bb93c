#include "app/CMainLookAndFeel.h"

#include "app/CBrowserArrowBtn.h"
#include "prefs/TPrefs.h"
#include "ui/controls/FacePainters.h"

// As the pane look and feel.
CMainLookAndFeel::CMainLookAndFeel() = default;

// The main window's face, enabled with its parent.
void CMainLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const bool enabled = button.isEnabled() && (button.getParentComponent() == nullptr
                                                || button.getParentComponent()->isEnabled());
    DrawMainButtonFace (g, button.getLocalBounds().toFloat(), enabled, shouldDrawButtonAsHighlighted,
                        shouldDrawButtonAsDown);
}

// The text at 14 points centred on (width / 2, height / 2 + 5); grey when
// disabled, else white.
void CMainLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const bool enabled = button.isEnabled() && (button.getParentComponent() == nullptr
                                                || button.getParentComponent()->isEnabled());
    g.setColour (enabled ? juce::Colours::white : juce::Colour (0xff808080));
    g.setFont (InterfaceFont (14.0f));
    g.drawSingleLineText (button.getButtonText(), button.getWidth() / 2, button.getHeight() / 2 + 5,
                          juce::Justification::horizontallyCentred);
}

// The main window's go-up button.
juce::Button* CMainLookAndFeel::createFileBrowserGoUpButton()
{
    return new CBrowserArrowBtn();
}

// The menu background at 90 % and a light outline.
void CMainLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    FillPopupMenu (g, width, height, 0.9f, juce::Colour (0xffe0e0e0), 1.0f);
}

// The tip's size below and to the right of the mouse, kept in the area.
juce::Rectangle<int> CMainLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                        juce::Rectangle<int> parentArea)
{
    const auto size = GetTooltipSize (tipText);
    const int x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (size.x + 12) : screenPos.x + 24;
    const int y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (size.y + 6) : screenPos.y + 6;
    return juce::Rectangle<int> (x, y, size.x, size.y).constrainedWithin (parentArea);
}

// Steel blue, a light grey frame and white text, centred on one line.
void CMainLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (juce::Colour (0xff4682b4));
    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (juce::Colours::white);
    g.setFont (InterfaceFont (13.0f));
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}

// 18 high for one line, 30 for more, 10 wider than the widest line.
juce::Point<int> CMainLookAndFeel::GetTooltipSize (const juce::String& text)
{
    const auto font = InterfaceFont (13.0f);
    juce::StringArray lines;
    lines.addLines (text);

    int widest = 0;
    for (const auto& line : lines)
        widest = juce::jmax (widest, font.getStringWidth (line));

    return { widest + 10, lines.size() > 1 ? 30 : 18 };
}
