#include "model/score/CStaffMeter.h"

#include "model/items/CTrack.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLineDrawing.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "music/NoteNames.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/SaturatedShort.h"

#include <algorithm>

namespace
{
    // Music glyphs of meters and tuning labels.
    constexpr std::uint16_t GLYPH_DIGIT_0 = 0xE080;
    constexpr std::uint16_t GLYPH_COMMON_TIME = 0xE08A;
    constexpr std::uint16_t GLYPH_CUT_TIME = 0xE08B;
    constexpr std::uint16_t GLYPH_FRACTION_PLUS = 0xE08D;
    constexpr std::uint16_t GLYPH_PAREN_LEFT = 0xE094;
    constexpr std::uint16_t GLYPH_PAREN_RIGHT = 0xE095;
    constexpr std::uint16_t GLYPH_DIGIT_PLUS = 0xE582;
    constexpr std::uint16_t GLYPH_PLUS_GAP = 0xE4A2;
    constexpr std::uint16_t GLYPH_STRING_1 = 0xE834;
    // Clef and line maps of staves whose meter sits half a unit lower.
    constexpr int TAB_CLEF = 13;
    constexpr std::uint16_t TWO_LINES = 0x180;
    constexpr std::uint16_t FOUR_LINES = 0x3C0;
    // Tunings a track keeps; later strings take pitch 0.
    constexpr int TUNED_STRINGS = 8;

    // The glyph width in the current music font.
    int GlyphWidth (std::uint16_t code) { return gArtist->GetGlyphWidth (code); }

    // The height of the digit "4" in the current font.
    int DigitHeight()
    {
        TFontMetrics metrics;
        gArtist->GetCharMetrics (metrics, '4');
        return static_cast<int> (metrics.m_ascent);
    }

    // The alternate meter font of the drawn score's active set at the
    // staff's size (the default music font without a score).
    TFontInfo AlternateMeterFont (const CStaff& staff, int row)
    {
        TFontInfo font = gChainScore != nullptr ? gChainScore->GetActiveFont (TFontSet::ALT_METER) : gMusicFont;
        font.m_size = SaturatedShort (staff.Scale (static_cast<float> (font.m_size), row));
        return font;
    }

    // The music size of a meter in the music font: a quarter larger while
    // the Raziro set is active with its own music font as the default one.
    float MeterMusicSize (float fs, const TMeter& meter)
    {
        const int g = static_cast<int> (3.0f * fs);
        const TFontInfo* second = gSystemDrawLinks.secondMusicFont;
        if (! meter.IsAlternateFont() && gChainScore != nullptr && gChainScore->m_fontType == 1 && second != nullptr
            && gMusicFont.m_id == second->m_id)
            return static_cast<float> (static_cast<int> (static_cast<float> (g) * 1.25f));
        return static_cast<float> (g);
    }
}

// ---------------------------------------------------------------------------
// Digits.

// Each digit as its glyph, each plus as the plus glyph (unless left blank).
int CStaffMeter::DrawMeterDigits (int x, int y, const juce::String& text, int plusY)
{
    for (const juce::juce_wchar c : text)
    {
        if (c >= '0' && c <= '9')
        {
            const auto code = static_cast<std::uint16_t> (GLYPH_DIGIT_0 + (c - '0'));
            gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (y), code);
            x += GlyphWidth (code);
        }
        else if (c == '+')
        {
            if (plusY != -1)
                gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (plusY), GLYPH_DIGIT_PLUS);
            x += GlyphWidth (GLYPH_DIGIT_PLUS);
        }
    }
    return x;
}

// The digits' widths; a plus counts its glyph and half the gap glyph.
int CStaffMeter::MeasureMeterDigits (const juce::String& text)
{
    int width = 0;
    for (const juce::juce_wchar c : text)
    {
        if (c >= '0' && c <= '9')
            width += GlyphWidth (static_cast<std::uint16_t> (GLYPH_DIGIT_0 + (c - '0')));
        else if (c == '+')
            width += GlyphWidth (GLYPH_DIGIT_PLUS) + GlyphWidth (GLYPH_PLUS_GAP) / 2;
    }
    return width;
}

// ---------------------------------------------------------------------------
// Meters.

// Top over bottom, the narrower one centred over the wider: music digits,
// or, in a text font, the strings themselves.
int CStaffMeter::DrawFraction (int x, int topY, int bottomY, int top, int bottom, bool text)
{
    return DrawStacked (x, topY, bottomY, juce::String (top), juce::String (bottom), -1, text);
}

// Two strings over each other, the shorter centred; returns the width.
int CStaffMeter::DrawStacked (int x, int topY, int bottomY, const juce::String& upper, const juce::String& lower,
                              int plusY, bool text)
{
    const int wu = text ? gArtist->GetStringWidth (upper) : MeasureMeterDigits (upper);
    const int wl = text ? gArtist->GetStringWidth (lower) : MeasureMeterDigits (lower);
    const int w = std::max (wu, wl);
    if (text)
    {
        gArtist->TextLeft (static_cast<float> (x + (w - wu) / 2), static_cast<float> (topY), upper);
        gArtist->TextLeft (static_cast<float> (x + (w - wl) / 2), static_cast<float> (bottomY), lower);
        return w;
    }
    DrawMeterDigits (x + (w - wu) / 2, topY, upper, plusY);
    DrawMeterDigits (x + (w - wl) / 2, bottomY, lower, -1);
    return w;
}

// A parenthesis on the middle line.
int CStaffMeter::DrawParen (int x, int row, bool left)
{
    const std::uint16_t code = left ? GLYPH_PAREN_LEFT : GLYPH_PAREN_RIGHT;
    gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (m_staff.PosToY (0, row, 0)), code);
    return GlyphWidth (code);
}

// The main signature (symbol or numbers) and the composite one.
int CStaffMeter::DrawMeter (int x, int row, const TMeter& meter, TBarMeter* record)
{
    CStaff& s = m_staff;
    const float fs = s.GetFontSize (0);
    const int start = x;
    gArtist->PushFont();
    const int colour = meter.m_color <= 1 ? 0 : meter.m_color - 1;
    gArtist->SetPaletteColour (gChainView.showVoiceColors ? colour : 0);
    const float g = MeterMusicSize (fs, meter);
    gArtist->SetMusicFont (g, 0);
    s.m_meterHeight = 0;
    const bool lowered = s.GetClef (row) == TAB_CLEF || s.m_lineMap == TWO_LINES || s.m_lineMap == FOUR_LINES;
    const int m = lowered ? static_cast<int> (fs * 0.5f) : 0;
    const int unit = static_cast<int> (s.Scale (1.0f, row));

    int topY = s.PosToY (2, row, 0) + m / 2;
    int bottomY = static_cast<int> (s.Scale (1.0f, row) * 0.5f + static_cast<float> (m / 2)
                                    + static_cast<float> (s.PosToY (-2, row, 0)));
    s.m_meterHeight = SaturatedShort (2.0f * fs);
    // A meter in the alternate meter font: numbers around the middle line,
    // moved apart by the measure's gaps; text-font numbers stand a digit's
    // height apart.
    bool text = false;
    if (meter.IsAlternateFont())
    {
        const TFontInfo font = AlternateMeterFont (s, row);
        text = ! IsMusicFont (font.m_id);
        gArtist->SetFontInfo (font);
        const int middle = s.GetTop (row);
        const int w = font.m_size;
        const int height = text ? DigitHeight() : w / 2;
        topY = text ? middle : middle - w / 3;
        bottomY = text ? middle + height : middle + w / 3 + unit;
        if (record != nullptr)
        {
            topY -= static_cast<int> (s.Scale (static_cast<float> (4 * record->topGap), 0) / 16.0f);
            bottomY += static_cast<int> (s.Scale (static_cast<float> (4 * record->bottomGap), 0) / 16.0f);
        }
        s.m_meterHeight = static_cast<std::int16_t> (height);
    }

    if (meter.IsShowMain())
    {
        if (meter.IsMainParen())
            x += DrawParen (x, row, true) + unit;
        if (meter.IsCommonTime() || meter.IsCutTime())
        {
            // A text meter font has no such symbol: the music font draws it.
            if (text)
                gArtist->SetMusicFont (g, 0);
            const std::uint16_t code = meter.IsCommonTime() ? GLYPH_COMMON_TIME : GLYPH_CUT_TIME;
            gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (s.PosToY (0, row, 0) + m), code);
            x += GlyphWidth (code) + unit;
            gArtist->SetMusicFont (static_cast<float> (s.m_fontSize), 0);
            gArtist->SetMusicFont (g, 0);
            if (meter.IsAlternateFont())
                gArtist->SetFontInfo (AlternateMeterFont (s, row));
        }
        else
            x += DrawFraction (x, topY, bottomY, meter.m_topNum, meter.m_botNum, text) + unit;
        if (meter.IsMainParen())
            x += DrawParen (x, row, false) + unit;
        if (meter.IsShowComp())
            x += static_cast<int> (fs * 0.5f);
    }

    if (meter.IsShowComp())
    {
        if (meter.IsCompParen())
            x += DrawParen (x, row, true) + unit;
        if (meter.m_compBot[1] != 0 || meter.m_compTop[1] == 0)
        {
            for (int i = 0; i < 3 && meter.m_compTop[i] != 0; ++i)
            {
                if (i > 0 && text)
                {
                    gArtist->TextLeft (static_cast<float> (x), static_cast<float> (s.PosToY (-2, row, 0)), "+");
                    x += gArtist->GetStringWidth ("+");
                }
                else if (i > 0)
                {
                    gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (s.PosToY (0, row, 8)), GLYPH_FRACTION_PLUS);
                    x += GlyphWidth (GLYPH_FRACTION_PLUS) + unit;
                }
                x += DrawFraction (x, topY, bottomY, meter.m_compTop[i],
                                   meter.m_compBot[i] != 0 ? meter.m_compBot[i] : meter.m_compBot[0], text);
            }
        }
        else
        {
            juce::String upper;
            for (int i = 0; i < 3 && meter.m_compTop[i] != 0; ++i)
                upper << (i > 0 ? "+" : "") << juce::String (meter.m_compTop[i]);
            x += DrawStacked (x, topY, bottomY, upper, juce::String (meter.m_compBot[0]), s.PosToY (-1, row, 0), text);
        }
        if (meter.IsCompParen())
            x += DrawParen (x, row, false) + unit;
    }

    if (record != nullptr)
        record->middleX = (start + x) / 2;
    gArtist->PopFont();
    gArtist->SetPaletteColour (0);
    return x - start;
}

// Twelve scaled units for a meter of music-font numbers; in the alternate
// meter font half its size (a music font) or the height of a digit.
int CStaffMeter::MeasureMeter (const TMeter& meter)
{
    if (! meter.IsAlternateFont())
        return static_cast<int> (m_staff.Scale (12.0f, 0));
    const TFontInfo font = AlternateMeterFont (m_staff, 0);
    if (IsMusicFont (font.m_id))
        return font.m_size / 2;
    gArtist->PushFont();
    gArtist->SetFontInfo (font);
    const int height = DigitHeight();
    gArtist->PopFont();
    return height;
}

// Above or below the meter of the track's last staff.
int CStaffMeter::GetMeterLabelY (const TBarMeter& record, bool above)
{
    const CStaff& s = m_staff;
    const int row = s.GetRowCount() - 1;
    const int h = s.m_meterHeight;
    const int offset = static_cast<int> (s.Scale (static_cast<float> (4 * record.vOffset), 0) / 16.0f);
    if (above)
        return s.GetTop (row) - static_cast<int> (s.Scale (static_cast<float> (4 * record.topGap), 0) / 16.0f) - h - offset;
    return s.GetTop (row) + h + static_cast<int> (s.Scale (static_cast<float> (4 * record.bottomGap), 0) / 16.0f) + offset;
}

// ---------------------------------------------------------------------------
// Tuning labels.

// The strings' numbers, "=" and the open strings' names, in one column, or
// two when there are more than three strings.
void CStaffMeter::DrawTabLabel (const CTrack& track)
{
    CStaff& s = m_staff;
    const float fs = s.GetFontSize (0);
    const int n = track.GetNumStrings();
    const int c = static_cast<int> (2.0f * fs);
    gArtist->PushFont();
    gArtist->SetMusicFont (fs * 3.0f * 0.85f, 0);
    int T = s.GetTopLineY (0) - n * c - static_cast<int> (s.Scale (static_cast<float> (s.m_tuningLabelOffset[1]), 0) / 16.0f);
    if (n >= 4)
        T += n * c / 2;
    const int x0 = s.GetLeftX() + c / 2 + static_cast<int> (s.Scale (static_cast<float> (s.m_tuningLabelOffset[0]), 0) / 16.0f);
    const int inset = static_cast<int> (s.Scale (1.6f, 0));
    const int second = n > 3 ? (n + 1) / 2 : n;
    const int columnStep = static_cast<int> (2.75f * static_cast<float> (c));
    for (int i = 0; i < n; ++i)
    {
        const int column = i >= second ? 1 : 0;
        const int j = column == 0 ? i : i - second;
        gArtist->DrawGlyph (static_cast<float> (x0 + column * columnStep), static_cast<float> (T + inset + j * c),
                            static_cast<std::uint16_t> (GLYPH_STRING_1 + i));
    }
    const int x1 = x0 + inset + GlyphWidth (GLYPH_STRING_1);

    TFontInfo font = gTextFont;
    font.m_size = SaturatedShort (s.Scale (static_cast<float> (font.m_size), 0));
    gArtist->SetFontInfo (font);
    s.m_labelRect[0] = x0;
    s.m_labelRect[1] = T - c;
    s.m_labelRect[2] = 10 * c;
    s.m_labelRect[3] = c;
    const int equalsWidth = gArtist->GetStringWidth ("=");
    int lastY = T;
    for (int i = 0; i < n; ++i)
    {
        const int column = i >= second ? 1 : 0;
        const int j = column == 0 ? i : i - second;
        const int y = T + j * c;
        const int x = x1 + column * columnStep;
        gArtist->TextLeft (static_cast<float> (x), static_cast<float> (y), "=");
        const int pitch = i < TUNED_STRINGS ? track.m_tunings[i] : 0;
        const juce::String name = GetPitchName (pitch, 0, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C4).removeCharacters ("-0123456789");
        gArtist->DrawTextWithAccidental (static_cast<float> (x + equalsWidth), static_cast<float> (y), name, font, 0, false);
        lastY = std::max (lastY, y);
    }
    const int lastX1 = x1 + (n > 3 ? columnStep : 0);
    s.m_labelRect[2] = lastX1 + c - x0;
    s.m_labelRect[3] = lastY + 2 - s.m_labelRect[1];
    gArtist->PopFont();
}
