#include "ui/palettes/CHeadTools.h"

#include "ui/controls/CLookAndFeel.h"

namespace
{
    // The numbers' height in points in large and small cells.
    constexpr float HEAD_NUMBER_LARGE = 14.0f;
    constexpr float HEAD_NUMBER_SMALL = 12.0f;
    // The baseline lies this far down the cell.
    constexpr float HEAD_NUMBER_BASELINE = 0.7f;
}

// Codes 18 and above count from 0.
juce::String CHeadTools::NumberText (int code)
{
    return code >= FIRST_NUMBER_CODE ? juce::String (code - FIRST_NUMBER_CODE) : juce::String();
}

// Strip icons for the head shapes; the numbers in the colour the cell set.
void CHeadTools::DrawIcon (juce::Graphics& g, int x, int y, int cell)
{
    const int code = m_codes[static_cast<size_t> (cell)];
    if (code < FIRST_NUMBER_CODE)
    {
        CToolBox::DrawIcon (g, x, y, cell);
        return;
    }
    g.setFont (CLookAndFeel::InterfaceFont (m_cellSize == LARGE_CELL_SIZE ? HEAD_NUMBER_LARGE : HEAD_NUMBER_SMALL));
    const int baseline = y + juce::roundToInt (HEAD_NUMBER_BASELINE * static_cast<float> (m_cellSize));
    g.drawSingleLineText (NumberText (code), x + m_cellSize / 2, baseline, juce::Justification::horizontallyCentred);
}
