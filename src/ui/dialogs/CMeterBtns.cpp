/*
 * Draws a strip of square presets and turns a press into a selection. Painting and hit testing
 * both take their squares from GetButtonRect, so the square seen is the square hit at any strip
 * size. A press stores m_selected before it calls onChoose, so the callback already finds the new
 * selection; code that sets m_selected directly has to repaint the strip itself.
 */
#include "ui/dialogs/CMeterBtns.h"

#include "commands/MeterFields.h"
#include "render/FontTable.h"
#include "ui/controls/FacePainters.h"

namespace
{
    // The numbers each preset shows (0: its own glyph).
    constexpr int METER_PRESET_TOP[CMeterBtns::NUM_BUTTONS] = { 0, 0, 2, 3, 4, 5, 6, 3, 6, 9, 12 };
    // Paired with the table above by index: entry 7 gives 3 over 8. Entries 0 and 1 are not drawn,
    // as those squares show a glyph.
    constexpr int METER_PRESET_BOTTOM[CMeterBtns::NUM_BUTTONS] = { 0, 0, 4, 4, 4, 4, 4, 8, 8, 8, 8 };
    constexpr float METER_GLYPH_SIZE = 20.0f;
    constexpr float METER_DIGIT_SIZE = 15.0f;
}

// Common time selected, no colour override.
CMeterBtns::CMeterBtns()
{
    setWantsKeyboardFocus (false);
}

// Squares of width / 11, centred in the strip.
juce::Rectangle<int> CMeterBtns::GetButtonRect (int index) const
{
    // Integer division can leave up to ten pixels over, which are shared between the two ends: a
    // width of 290 gives squares of 26 and a left margin of 2.
    const int side = getWidth() / NUM_BUTTONS;
    const int left = (getWidth() - side * NUM_BUTTONS) / 2;
    return { left + index * side, (getHeight() - side) / 2, side, side };
}

// Each square a panel box; the glyphs dimmed unless selected.
void CMeterBtns::paintButton (juce::Graphics& g, bool, bool)
{
    TFontInfo music = gMusicFont;
    music.m_size = static_cast<std::int16_t> (METER_GLYPH_SIZE);
    const juce::Font font = MakeFont (music);
    for (int i = 0; i < NUM_BUTTONS; ++i)
    {
        const juce::Rectangle<int> r = GetButtonRect (i);
        m_rects[static_cast<std::size_t> (i)] = r;
        const bool selected = i == m_selected;
        DrawPanelBox (g, r.getX(), r.getY(), r.getWidth(), r.getHeight(), isEnabled(), selected, selected, false, true,
                      i > 0, i < NUM_BUTTONS - 1, false);
        juce::Colour colour = ! isEnabled() ? juce::Colours::grey
                                            : selected ? juce::Colours::white : juce::Colours::black.withAlpha (0.5f);
        // The override beats both the disabled grey and the selection colours. As -1 means none,
        // opaque white (the same 32 bits) cannot be asked for this way.
        if (m_colourOverride != -1)
            colour = juce::Colour (static_cast<juce::uint32> (m_colourOverride));
        g.setColour (colour);
        g.setFont (font);
        if (i < 2)
        {
            g.drawText (juce::String::charToString (i == 0 ? COMMON_TIME_GLYPH : CUT_TIME_GLYPH), r,
                        juce::Justification::centred, false);
            continue;
        }
        TFontInfo digits = music;
        digits.m_size = static_cast<std::int16_t> (METER_DIGIT_SIZE);
        g.setFont (MakeFont (digits));
        // The halves move one pixel towards each other to close up the digits; in a square of 26
        // they cover 1 to 14 and 12 to 25.
        const juce::Rectangle<int> upper = r.withHeight (r.getHeight() / 2).translated (0, 1);
        const juce::Rectangle<int> lower = r.withTrimmedTop (r.getHeight() / 2).translated (0, -1);
        g.drawText (FormatMeterDigits (METER_PRESET_TOP[i], false), upper, juce::Justification::centred, false);
        g.drawText (FormatMeterDigits (METER_PRESET_BOTTOM[i], false), lower, juce::Justification::centred, false);
    }
}

// The first square holding the press becomes the selected preset.
void CMeterBtns::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    for (int i = 0; i < NUM_BUTTONS; ++i)
        if (GetButtonRect (i).contains (event.getPosition()))
        {
            // Pressing the square already selected calls onChoose again, so a preset can be
            // reapplied after its numbers were edited.
            m_selected = i;
            repaint();
            if (onChoose)
                onChoose (i);
            return;
        }
}
