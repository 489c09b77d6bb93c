/*
 * Draws a row of note-value cells inside a single button and works out which cell a press or arrow
 * key acts on. Painting and hit testing both take their cells from GetButtonRect, so what is drawn
 * and what can be clicked agree. A press only stores its point; the selection or the dot toggle
 * changes when ClickAt runs with that point, and the repaint it asks for shows the new state.
 */
#include "ui/dialogs/CTempoBtns.h"

#include "render/FontTable.h"
#include "ui/controls/FacePainters.h"

namespace
{
    // The up-stem metronome notes from the double whole to the 128th.
    constexpr juce::juce_wchar METRONOME_NOTES[] = { 0xE1D0, 0xE1D2, 0xE1D3, 0xE1D5, 0xE1D7,
                                                     0xE1D9, 0xE1DB, 0xE1DD, 0xE1DF };
    constexpr juce::juce_wchar QUARTER_NOTE_GLYPH = 0xE1D5;
    constexpr juce::juce_wchar DOT_GLYPH = 0xE4A2;
    constexpr int NUM_METRONOME_NOTES = static_cast<int> (std::size (METRONOME_NOTES));
}

// Seven buttons from the double whole, the dot button last, the first selected.
CTempoBtns::CTempoBtns()
{
    setWantsKeyboardFocus (true);
}

// Cells of width / count centred in the row, each overlapping the one
// before by a pixel.
juce::Rectangle<int> CTempoBtns::GetButtonRect (int index) const
{
    // The clamp keeps the division away from zero and the index inside m_rects. With a width of
    // 150 and 7 buttons, a cell is 21 wide and the row starts at 1, so the cells start at 1, 21,
    // 41 and so on.
    const int count = juce::jlimit (1, MAX_BUTTONS, m_count);
    const int cell = getWidth() / count;
    const int left = (getWidth() - count * cell) / 2;
    return { left + index * (cell - 1), 0, cell, getHeight() };
}

// The faces, the glyphs and the focus mark.
void CTempoBtns::paintButton (juce::Graphics& g, bool, bool)
{
    TFontInfo music = gMusicFont;
    if (m_fontId != -1)
        music.m_id = m_fontId;
    // Seven or more cells are narrower, so their glyphs are drawn smaller.
    music.m_size = static_cast<std::int16_t> (m_count > 6 ? 14 : 16);
    const juce::Font font = MakeFont (music);
    TFontInfo dotInfo = music;
    dotInfo.m_size = 36;
    const juce::Font dotFont = MakeFont (dotInfo);

    const int count = juce::jlimit (1, MAX_BUTTONS, m_count);
    for (int i = 0; i < count; ++i)
    {
        const juce::Rectangle<int> r = GetButtonRect (i);
        m_rects[static_cast<std::size_t> (i)] = r;
        const bool last = i == count - 1;
        const bool dotButton = last && m_bLastCellToggles != 0;
        // The dot cell looks pressed by m_bToggle alone, so it can be down together with a
        // selected note.
        const bool pressed = dotButton ? m_bToggle != 0 : i == m_selected;
        DrawPanelBox (g, r.getX(), r.getY(), r.getWidth(), r.getHeight(), isEnabled(), false, pressed, false, true,
                      i > 0, ! last, true);

        juce::Colour colour = ! isEnabled() ? juce::Colour (0xFFD3D3D3)
                                            : pressed ? juce::Colours::white : juce::Colours::black;
        const float glyphX = static_cast<float> (r.getX() + 8);
        g.setFont (font);
        if (dotButton)
        {
            if (! pressed && isEnabled())
                colour = juce::Colour (0xFF555555);
            g.setColour (colour);
            g.drawSingleLineText (juce::String::charToString (QUARTER_NOTE_GLYPH), static_cast<int> (glyphX), 20);
            g.setFont (dotFont);
            g.drawSingleLineText (juce::String::charToString (DOT_GLYPH), static_cast<int> (glyphX) + 7, 20);
            continue;
        }
        const int value = i + m_firstValue;
        // Cells past the table keep their face but get no glyph: with m_firstValue 4, cell 5 gives
        // value 9, one beyond the last index.
        if (value >= 0 && value < NUM_METRONOME_NOTES)
        {
            g.setColour (colour);
            g.drawSingleLineText (juce::String::charToString (METRONOME_NOTES[value]), static_cast<int> (glyphX),
                                  getHeight() - 5);
        }
    }
    if (hasKeyboardFocus (false))
    {
        g.setColour (juce::Colours::white);
        g.drawRect (getLocalBounds().withTrimmedRight (5), 1);
    }
}

// The point, then the button's own handling.
void CTempoBtns::mouseDown (const juce::MouseEvent& event)
{
    // Stored before the base class runs, so whatever it sets off already finds the new point.
    m_lastPress = event.getPosition();
    CButton::mouseDown (event);
}

// The first button whose cell holds the point.
bool CTempoBtns::ClickAt (juce::Point<int> point)
{
    const int count = juce::jlimit (1, MAX_BUTTONS, m_count);
    for (int i = 0; i < count; ++i)
    {
        // Neighbours share one pixel column, and the search from the left gives it to the left
        // cell.
        if (! GetButtonRect (i).contains (point))
            continue;
        if (i == count - 1 && m_bLastCellToggles != 0)
            m_bToggle = m_bToggle != 0 ? 0 : 1;
        else if (i == m_selected && m_bSecondClickDeselects != 0)
            m_selected = -1;
        else
            m_selected = i;
        repaint();
        return true;
    }
    return false;
}

// Shift, Ctrl and Alt leave the arrows to others.
bool CTempoBtns::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    const int count = juce::jlimit (1, MAX_BUTTONS, m_count);
    // With nothing selected (-1), the right arrow picks cell 0 and the left arrow is refused.
    if (key.getKeyCode() == juce::KeyPress::leftKey && m_selected >= 1)
        --m_selected;
    else if (key.getKeyCode() == juce::KeyPress::rightKey && m_selected < count - 1)
        ++m_selected;
    else
        return false;

    repaint();
    return true;
}
