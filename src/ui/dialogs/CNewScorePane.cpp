#include "ui/dialogs/CNewScorePane.h"

#include "prefs/TPrefs.h"

// The page's own scroll-bar look.
CNewScorePane::CNewScorePane()
{
    setLookAndFeel (&m_scrollLF);
}

// The look released before the page goes.
CNewScorePane::~CNewScorePane()
{
    setLookAndFeel (nullptr);
}

// Union of the lists, 2 pixels larger on every side.
juce::Rectangle<int> CNewScorePane::GetFrameArea() const
{
    juce::Rectangle<int> area;
    for (auto* list : m_framed)
        if (list != nullptr)
            area = area.isEmpty() ? list->getBounds() : area.getUnion (list->getBounds());
    return area.isEmpty() ? area : area.expanded (2);
}

// Black top left, white bottom right, then the focus ring.
void CNewScorePane::paint (juce::Graphics& g)
{
    const juce::Rectangle<int> area = GetFrameArea();
    if (area.isEmpty())
        return;
    juce::LookAndFeel_V2::drawBevel (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 2,
                                     juce::Colours::black, juce::Colours::white, true, true);
    for (auto* list : m_framed)
    {
        if (list != nullptr && list->hasKeyboardFocus (true))
        {
            g.setColour (juce::Colour (gPrefs.m_theme.accentC).darker (0.4f));
            g.drawRect (area, 2);
            break;
        }
    }
}
