/*
 * Draws the text-type rows and turns a press on one into a callback carrying its index. RowBounds
 * is the single source of row geometry: paint draws from it and RowAt hit-tests against it, so
 * what is seen and what is hit agree. Paint and mouseDown both ask RowsAnswered at the moment they
 * run, and no answer is stored.
 */
#include "ui/palettes/CTextSection.h"

#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "ui/palettes/CToolBox.h"

#include <algorithm>

namespace
{
    // The order matters: the index goes to m_onSelect, and CTextPanel's EXPRESSION_TYPE (4) and
    // EXTRACTION_TYPE (5) are positions in this list.
    const char* const TEXTSECTION_ROWS[CTextSection::NUM_ROWS] = { "Measure", "System", "Rehearsal", "Page",
                                                                   "Expression", "Part Extraction" };
    constexpr int TEXTSECTION_FIRST_ROW_Y = 28;
    // Larger than the row height, so 4 pixels between rows hit nothing: row 1 covers y 53 to 73
    // and row 2 starts at 78.
    constexpr int TEXTSECTION_ROW_STEP = 25;
    constexpr int TEXTSECTION_ROW_HEIGHT = 21;
}

// Ten pixels in from each side.
juce::Rectangle<int> CTextSection::RowBounds (int row, int sectionWidth)
{
    // At a width of 20 or less the rectangle is empty and contains no point.
    return { 10, TEXTSECTION_FIRST_ROW_Y + TEXTSECTION_ROW_STEP * row, std::max (0, sectionWidth - 20),
             TEXTSECTION_ROW_HEIGHT };
}

// Rows tested from the first; right and bottom edges outside.
int CTextSection::RowAt (juce::Point<int> point) const
{
    for (int row = 0; row < NUM_ROWS; ++row)
        if (RowBounds (row, getWidth()).contains (point))
            return row;
    return -1;
}

// The table's text.
const char* CTextSection::RowText (int row)
{
    return row >= 0 && row < NUM_ROWS ? TEXTSECTION_ROWS[row] : "";
}

// See the header.
bool CTextSection::RowsAnswered() const
{
    return ! InsertToolRefused();
}

// Rounded rows, the selected one in the selection gradient.
void CTextSection::paint (juce::Graphics& g)
{
    CSectionPane::paint (g);
    const auto& theme = gPrefs.m_theme;
    const bool answered = RowsAnswered();
    for (int row = 0; row < NUM_ROWS; ++row)
    {
        const auto bounds = RowBounds (row, getWidth()).toFloat();
        const bool selected = row == m_selectedRow;
        if (selected)
        {
            const juce::Colour top (theme.toolBoxHiliteC);
            g.setGradientFill (juce::ColourGradient (top, 0.0f, bounds.getY() - 2.0f, top.darker (0.4f), 0.0f,
                                                     bounds.getY() + 15.0f, false));
        }
        else
            g.setColour (juce::Colour (theme.toolBoxBackC));
        g.fillRoundedRectangle (bounds, 4.0f);
        g.setColour (juce::Colour (theme.sectionFrameC));
        g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
        g.setColour (juce::Colour (selected ? theme.toolBoxSelTextC : theme.panelTextC));
        g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::bold));
        g.drawFittedText (TRANS (RowText (row)), static_cast<int> (bounds.getX()) + 4, static_cast<int> (bounds.getY()) - 1,
                          std::max (0, static_cast<int> (bounds.getWidth()) - 8), static_cast<int> (bounds.getHeight()),
                          juce::Justification::centredLeft, 1, 0.7f);
        // Comes last so that the veil fades fill, frame and text together.
        if (! answered)
            CToolBox::DimWaitingCell (g, bounds, 4.0f);
    }
}

// The row pressed goes to the page.
void CTextSection::mouseDown (const juce::MouseEvent& event)
{
    const int row = RowAt (event.getPosition());
    if (row < 0 || ! RowsAnswered())
        return;
    // Stored before the callback, which can therefore read the new row; pressing the selected row
    // again still calls it.
    m_selectedRow = row;
    if (m_onSelect)
        m_onSelect (row);
    repaint();
}
