#include "app/CLinearHeader.h"

#include "model/score/CBar.h"
#include "model/score/CScore.h"

namespace
{
    constexpr juce::uint32 SILVER = 0xffc0c0c0;
    constexpr float HEADER_FONT_SIZE = 11.0f;
}

// Transparent to clicks on its lines.
CLinearHeader::CLinearHeader()
{
    setName ("Linear Header");
}

// A line at each measure's left edge, its number centred over it, and a
// closing line after the last.
void CLinearHeader::paint (juce::Graphics& g)
{
    CScore* score = gScore;

    if (score == nullptr)
        return;

    g.setColour (juce::Colour (SILVER));
    g.setFont (HEADER_FONT_SIZE);
    const int h = getHeight();
    int x = 0;

    for (int i = 0; i < score->GetNumBars(); ++i)
    {
        const CBar* bar = score->GetBar (i);
        x = bar->GetLeft() + m_offsetX - getX() + 5;
        g.fillRect (x, 0, 1, h);
        const int middle = x + bar->GetWidth() / 2;
        g.drawText (juce::String::formatted ("%d", i + 1), middle - 30, 0, 60, h - 4, juce::Justification::centredBottom,
                    false);
        x += bar->GetWidth();
    }

    if (score->GetNumBars() > 0)
        g.fillRect (x, 0, 1, h);
}
