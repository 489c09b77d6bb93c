#include "ui/panels/CFontCharPane.h"

#include "render/FontTable.h"
#include "ui/panels/CFontMapView.h"

namespace
{
    // A glyph of a font record at twice its size, its left edge at x and
    // its baseline at y.
    void FontCharPaneGlyph (juce::Graphics& g, int fontId, int size, int code, int x, int y)
    {
        TFontInfo info = gMusicFont;
        info.m_id = static_cast<std::int16_t> (fontId);
        info.m_size = static_cast<std::int16_t> (size * 2);
        g.setFont (MakeFont (info));
        g.drawSingleLineText (juce::String::charToString (static_cast<juce::juce_wchar> (code)), x, y);
    }
}

// Named for the tests.
CFontCharPane::CFontCharPane()
{
    setName ("CFontCharPane");
}

// The frame, the guides, the default glyph and the replacement at its
// offset (two pixels a unit).
void CFontCharPane::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffe0e0e0));
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds());
    g.setColour (juce::Colours::grey);
    g.fillRect (0, 90, getWidth(), 1);
    g.fillRect (50, 0, 1, getHeight());
    if (m_pView == nullptr)
        return;
    g.setColour (juce::Colour (0xffc0c0c0));
    FontCharPaneGlyph (g, gMusicFont.m_id, gMusicFont.m_size, CFontMapView::DefaultGlyph (m_selected), 50, 90);
    const TFontMapEntry& slot = m_pView->m_table[static_cast<std::size_t> (m_selected)];
    if (slot.m_char != 0)
    {
        g.setColour (juce::Colours::black);
        FontCharPaneGlyph (g, slot.m_fontId, slot.m_size != 0 ? slot.m_size : gMusicFont.m_size, slot.m_char,
                           50 + 2 * slot.m_xOffset, 90 - 2 * slot.m_yOffset);
    }
}

// Where the drag starts.
void CFontCharPane::mouseDown (const juce::MouseEvent& event)
{
    m_lastMouse = event.getPosition();
}

// The movement since the last position.
void CFontCharPane::mouseDrag (const juce::MouseEvent& event)
{
    const juce::Point<int> at = event.getPosition();
    DragBy (at.x - m_lastMouse.x, m_lastMouse.y - at.y);
    m_lastMouse = at;
}

// Clamped, shown, applied.
void CFontCharPane::DragBy (int dx, int dy)
{
    if (m_pView == nullptr)
        return;
    TFontMapEntry& slot = m_pView->m_table[static_cast<std::size_t> (m_selected)];
    slot.m_xOffset = static_cast<std::int16_t> (juce::jlimit (-OFFSET_LIMIT, OFFSET_LIMIT, slot.m_xOffset + dx));
    slot.m_yOffset = static_cast<std::int16_t> (juce::jlimit (-OFFSET_LIMIT, OFFSET_LIMIT, slot.m_yOffset + dy));
    m_pView->ShowOffsets();
    m_pView->ApplyToScore();
    repaint();
}
