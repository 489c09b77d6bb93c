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
juce::Rectangle<int> CNewScorePane::GetFrameArea (const juce::Array<juce::Component*>& lists)
{
    juce::Rectangle<int> area;
    for (auto* list : lists)
        if (list != nullptr)
            area = area.isEmpty() ? list->getBounds() : area.getUnion (list->getBounds());
    return area.isEmpty() ? area : area.expanded (2);
}

// The bevel, then the focus ring.
void CNewScorePane::PaintListFrame (juce::Graphics& g, const juce::Array<juce::Component*>& lists)
{
    const juce::Rectangle<int> area = GetFrameArea (lists);
    if (area.isEmpty())
        return;
    juce::LookAndFeel_V2::drawBevel (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 2,
                                     juce::Colours::black, juce::Colours::white, true, true);
    for (auto* list : lists)
    {
        if (list != nullptr && list->hasKeyboardFocus (true))
        {
            g.setColour (juce::Colour (gPrefs.m_theme.accentC).darker (0.4f));
            g.drawRect (area, 2);
            break;
        }
    }
}
