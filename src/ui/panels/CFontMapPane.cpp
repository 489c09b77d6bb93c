#include "ui/panels/CFontMapPane.h"

#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/panels/CFontMapView.h"

namespace
{
    const juce::Colour fontMapPaneGrey (0xff808080);
    const juce::Colour fontMapPaneDarkGrey (0xff555555);

    // A glyph of a font record at 1.25 times its size, centred on x with
    // its baseline at y.
    void FontMapPaneGlyph (juce::Graphics& g, int fontId, int size, int code, int x, int y)
    {
        TFontInfo info = gMusicFont;
        info.m_id = static_cast<std::int16_t> (fontId);
        info.m_size = static_cast<std::int16_t> (size * 5 / 4);
        g.setFont (MakeFont (info));
        const juce::String text = juce::String::charToString (static_cast<juce::juce_wchar> (code));
        const int w = g.getCurrentFont().getStringWidth (text);
        g.drawSingleLineText (text, x - w / 2, y);
    }
}

// Keys go to the strip.
CFontMapPane::CFontMapPane()
{
    setName ("CFontMapPane");
    setWantsKeyboardFocus (true);
}

// Fifty pixels a cell from position 32.
int CFontMapPane::PositionAt (int x)
{
    return juce::jlimit (FIRST_POSITION, LAST_POSITION, x / CELL_WIDTH + FIRST_POSITION);
}

// Cells with their lines, the default glyphs below and the replacements
// above the middle.
void CFontMapPane::paint (juce::Graphics& g)
{
    const int h = getHeight();
    g.fillAll (juce::Colour (0xffe0e0e0));
    g.setColour (fontMapPaneGrey);
    g.fillRect (0, h / 2, getWidth(), 1);
    if (m_pView == nullptr)
        return;
    for (int p = FIRST_POSITION; p <= LAST_POSITION; ++p)
    {
        const int x = (p - FIRST_POSITION) * CELL_WIDTH;
        g.setColour (fontMapPaneGrey);
        g.fillRect (x, 0, 1, h);
        const bool selected = p == m_selected;
        if (selected)
        {
            g.setColour (juce::Colour (gPrefs.m_theme.accentC));
            g.fillRect (x + 1, 1, CELL_WIDTH - 1, h / 2 - 1);
        }
        g.setColour (fontMapPaneDarkGrey);
        FontMapPaneGlyph (g, gMusicFont.m_id, gMusicFont.m_size, CFontMapView::DefaultGlyph (p), x + CELL_WIDTH / 2,
                          static_cast<int> (1.6f * static_cast<float> (h) / 2.0f));
        const TFontMapEntry& slot = m_pView->m_table[static_cast<std::size_t> (p)];
        if (slot.m_char != 0)
        {
            g.setColour (selected ? juce::Colour (gPrefs.m_theme.accentTextC) : fontMapPaneDarkGrey);
            FontMapPaneGlyph (g, slot.m_fontId, slot.m_size != 0 ? slot.m_size : gMusicFont.m_size, slot.m_char,
                              x + CELL_WIDTH / 2, static_cast<int> (0.75f * static_cast<float> (h) / 2.0f));
        }
    }
}

// Selects the cell; a double click chooses its replacement.
void CFontMapPane::mouseDown (const juce::MouseEvent& event)
{
    if (m_pView == nullptr)
        return;
    const int position = PositionAt (event.x);
    m_pView->Select (position);
    if (event.getNumberOfClicks() > 1)
        m_pView->ChooseReplacement (position);
}

// Delete or Backspace alone unmaps the selected cell.
bool CFontMapPane::keyPressed (const juce::KeyPress& key)
{
    const bool erase = key.getKeyCode() == juce::KeyPress::deleteKey || key.getKeyCode() == juce::KeyPress::backspaceKey;
    const auto mods = key.getModifiers();
    if (erase && m_pView != nullptr && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
        m_pView->ClearSlot (m_selected);
    return true;
}
