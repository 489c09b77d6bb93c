/*
 * Shows sixteen glyph cells in a popover and turns a press into the run's result. CellBounds is
 * the one source of the cell layout: painting and hit testing both use it, so the cells drawn are
 * the cells that react. A cell answers with its index + 1, which keeps 0 free for "None".
 */
#include "ui/controls/CChooseDynamic.h"

#include "render/FontTable.h"
#include "ui/controls/FacePainters.h"

// The position here is the cell index, so reordering the table changes which glyph each result
// stands for.
const std::array<juce::juce_wchar, 16> CChooseDynamic::GLYPHS {
    0xE529, 0xE52A, 0xE52B, 0xE520, 0xE52C, 0xE52D, 0xE522, 0xE52F,
    0xE530, 0xE531, 0xE536, 0xE535, 0xE539, 0xE53B, 0xE534, 0xE537,
};

// 320 x 140, with "None" at the bottom when asked for.
CChooseDynamic::CChooseDynamic (bool showNone)
{
    setSize (320, 140);
    if (showNone)
        AddButton (m_none, this, { getWidth() / 2 - 30, getHeight() - 24, 70, 21 }, 1, TRANS ("None"));
}

// Rows of eight, 35 apart across and 36 down.
juce::Rectangle<int> CChooseDynamic::CellBounds (int index, int width)
{
    // At width 320, index 9 lands at x = 20 + 35 = 55 and y = 36 + 36 = 72. Cells are 36 wide on a
    // step of 35, so neighbours share a one-pixel column.
    return { (width - 280) / 2 + 35 * (index % 8), 36 + 36 * (index / 8), 36, 36 };
}

// Segmented faces, the selected one pressed; glyphs in white or a little
// darker.
void CChooseDynamic::PaintContents (juce::Graphics& g)
{
    TFontInfo info = gMusicFont;
    info.m_size = 16;
    const juce::Font music = MakeFont (info);
    g.setFont (music);

    for (int i = 0; i < 16; ++i)
    {
        const auto cell = CellBounds (i, getWidth());
        const int column = i % 8;
        DrawPanelBox (g, cell.getX(), cell.getY(), cell.getWidth(), cell.getHeight(), true, i == m_selected, false,
                      false, true, column != 0, column != 7, false);

        const juce::String glyph = juce::String::charToString (GLYPHS[static_cast<size_t> (i)]);
        const float glyphWidth = music.getStringWidthFloat (glyph);
        g.setColour (i == m_selected ? juce::Colours::white : juce::Colours::white.darker (0.1f));
        g.drawSingleLineText (glyph, juce::roundToInt (static_cast<float> (cell.getX()) + (37.0f - glyphWidth) / 2.0f),
                              juce::roundToInt (static_cast<float> (cell.getY()) + 21.6f));
    }
}

// The cell pressed ends the run.
void CChooseDynamic::mouseDown (const juce::MouseEvent& event)
{
    CPopover::mouseDown (event);
    // On a column shared by two cells the lower index, the left one, wins.
    for (int i = 0; i < 16; ++i)
        if (CellBounds (i, getWidth()).contains (event.getPosition()))
        {
            m_selected = i;
            Dismiss (i + 1);
            return;
        }
}

// "None".
void CChooseDynamic::buttonClicked (juce::Button*)
{
    Dismiss (0);
}
