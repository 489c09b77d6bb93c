#include "render/MeterGlyphs.h"

#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>

namespace
{
    constexpr std::uint16_t GLYPH_METER_DIGIT_0 = 0xE080;
    constexpr std::uint16_t GLYPH_METER_PAREN_LEFT = 0xE094;
    constexpr std::uint16_t GLYPH_METER_PAREN_RIGHT = 0xE095;
    constexpr float METER_PAREN_SCALE = 0.75f;

    // The music fonts whose digits are music digits even when text digits
    // are asked for.
    const char* const DIGIT_MUSIC_FONTS[] = { "CorvaneU", "Bravura", "Corvane DodoreD" };

    // Whether the artist's current font is one of those music fonts.
    bool CurrentFontHasMusicDigits()
    {
        const int id = gArtist->GetFontInfo().m_id;
        return std::any_of (std::begin (DIGIT_MUSIC_FONTS), std::end (DIGIT_MUSIC_FONTS),
                            [id] (const char* name) { return GetFontId (name, false) == id; });
    }

    // The width of one meter character, a text character or a music glyph.
    int MeterCharWidth (juce::juce_wchar c, bool textDigits)
    {
        const auto code = static_cast<std::uint16_t> (c);
        return textDigits ? gArtist->GetCharWidth (code) : gArtist->GetGlyphWidth (code);
    }

    // Draws one meter character.
    void DrawMeterChar (int x, int y, juce::juce_wchar c, bool textDigits)
    {
        const auto code = static_cast<std::uint16_t> (c);
        if (textDigits)
            gArtist->DrawCharAt (static_cast<float> (x), static_cast<float> (y), code);
        else
            gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (y), code);
    }

    // The summed widths of a string's characters.
    int MeterStringWidth (const juce::String& text, bool textDigits)
    {
        int width = 0;
        for (const auto c : text)
            width += MeterCharWidth (c, textDigits);
        return width;
    }

    // Draws a string from x, each character at the running x; returns the
    // running x reached.
    int DrawMeterString (int x, int y, const juce::String& text, bool textDigits)
    {
        for (const auto c : text)
        {
            DrawMeterChar (x, y, c, textDigits);
            x += MeterCharWidth (c, textDigits);
        }
        return x;
    }

    // The character of a single digit.
    juce::juce_wchar DigitChar (int n, bool textDigits)
    {
        return static_cast<juce::juce_wchar> ((textDigits ? '0' : GLYPH_METER_DIGIT_0) + n);
    }
}

// The glyph on the middle of the meter, in a music font of 0.75 its height.
int DrawMeterParen (int x, int yTop, int yBottom, bool left)
{
    gArtist->PushFont();
    gArtist->SetMusicFont (static_cast<float> (yBottom - yTop) * METER_PAREN_SCALE, gArtist->GetFontInfo().m_style);
    const std::uint16_t glyph = left ? GLYPH_METER_PAREN_LEFT : GLYPH_METER_PAREN_RIGHT;
    gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (yTop + (yBottom - yTop + 1) / 2), glyph);
    const int result = x + gArtist->GetGlyphWidth (glyph);
    gArtist->PopFont();
    return result;
}

// Single digits centred on the wider one; longer numbers as strings, the
// narrower one a unit right of centred.
int DrawMeterNumbers (int x, int yTop, int yBottom, int top, int bottom, bool textDigits)
{
    if (textDigits && CurrentFontHasMusicDigits())
        textDigits = false;

    if (top >= 0 && top < 10 && bottom >= 0 && bottom < 10)
    {
        const auto c1 = DigitChar (top, textDigits);
        const auto c2 = DigitChar (bottom, textDigits);
        const int w1 = MeterCharWidth (c1, textDigits);
        const int w2 = MeterCharWidth (c2, textDigits);
        const int m = std::max (w1, w2);
        const int centre = x + m / 2;
        DrawMeterChar (centre - w1 / 2, yTop, c1, textDigits);
        if (bottom != 0)
            DrawMeterChar (centre - w2 / 2, yBottom, c2, textDigits);
        return x + m;
    }

    const juce::String upper = MeterNumberText (top, textDigits);
    const juce::String lower = bottom != 0 ? MeterNumberText (bottom, textDigits) : juce::String();
    const int t = MeterStringWidth (upper, textDigits);
    const int b = MeterStringWidth (lower, textDigits);
    const int c = x + std::max (t, b) / 2;
    const int topX = t >= b ? x : c - t / 2 + 1;
    const int bottomX = b >= t ? x : c - b / 2 + 1;
    const int topEnd = DrawMeterString (topX, yTop, upper, textDigits);
    const int bottomEnd = DrawMeterString (bottomX, yBottom, lower, textDigits);
    return std::max ({ x + std::max (t, b), topEnd, bottomEnd });
}

// The decimal digits, in music form shifted to the meter digit glyphs.
juce::String MeterNumberText (int n, bool textDigits)
{
    juce::String text (n);
    if (textDigits)
        return text;
    juce::String music;
    for (const auto c : text)
        music += (c >= '0' && c <= '9') ? static_cast<juce::juce_wchar> (GLYPH_METER_DIGIT_0 + (c - '0')) : c;
    return music;
}
