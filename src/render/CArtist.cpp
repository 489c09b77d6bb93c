#include "render/CArtist.h"

#include "music/NoteGlyphTable.h"
#include "music/PitchTables.h"

#include "render/FontTable.h"
#include "render/MusicGlyphs.h"
#include "render/Palette.h"
#include "render/TextHelpers.h"
#include "render/MusicNameTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

CArtist gScreenArtist;
CArtist* gArtist = &gScreenArtist;
bool gPrinting = false;
bool gGrooveSet = false;
bool gExportingImage = false;
std::atomic<bool> gPlaying { false };
bool gDragging = false;
float gNoteNudge = 0.0f;

namespace
{
    // An update area that takes in every page.
    constexpr CRect WHOLE_PAGE_AREA { -1000000, -1000000, 2000000, 2000000 };
}
CRect gUpdateRect = WHOLE_PAGE_AREA;
std::span<TFontMapEntry> gFontMap;

namespace
{
    constexpr float PI_F = 3.14159265358979f;

    // The framework height of a font is this many times its point size.
    constexpr float FONT_HEIGHT_FACTOR = 1.3f;

    // The stack keeps at least this much room once it has shrunk.
    constexpr std::size_t FONT_STACK_MIN_ROOM = 5;

    // Horizontal scales FitTextWidth stays within.
    constexpr float MAX_FIT_SCALE = 100.0f;

    constexpr std::uint16_t GLYPH_QUARTER_UP = 0xE1D5;
    constexpr std::uint16_t GLYPH_QUARTER_DOWN = 0xE1D6;
    constexpr std::uint16_t GLYPH_AUG_DOT = 0xE1E7;
    constexpr std::uint16_t GLYPH_FLAG_16TH_UP = 0xE242;
    constexpr std::uint16_t GLYPH_FLAG_16TH_DOWN = 0xE243;
    constexpr std::uint16_t GLYPH_FLAG_INTERNAL_UP = 0xE250;
    constexpr std::uint16_t GLYPH_FLAG_INTERNAL_DOWN = 0xE251;
    constexpr std::uint16_t GLYPH_FLAT = 0xE260;
    constexpr std::uint16_t GLYPH_SHARP = 0xE262;
    constexpr std::uint16_t GLYPH_REST_DOUBLE_WHOLE = 0xE4E2;
    constexpr std::uint16_t GLYPH_FIRST_REDUCED_DESCENT = 0xE520;

    // Note-value symbols 0-5 (double whole ... sixteenth), stem up and down.
    constexpr std::uint16_t NOTE_SYMBOLS_UP[6] = { 0xE1D0, 0xE1D2, 0xE1D3, 0xE1D5, 0xE1D7, 0xE1D9 };
    constexpr std::uint16_t NOTE_SYMBOLS_DOWN[6] = { 0xE1D0, 0xE1D2, 0xE1D4, 0xE1D6, 0xE1D8, 0xE1DA };

    constexpr int CLEF_TABLATURE = 13;

    // A chord-root token found in a text: its position (-1 none) and glyph.
    struct TAccidentalToken
    {
        int m_pos = -1;
        std::uint16_t m_glyph = 0;
    };

    // Cuts toward zero into the int range (page coordinates stay far inside it).
    int Trunc (double v)
    {
        if (! (v == v))
            return 0;
        return static_cast<int> (std::clamp (v, -2147483648.0, 2147483647.0));
    }

    // Finds the first listed name whose first occurrence ends the text or is
    // followed by a space or a digit ("Bb", "Bb Clarinet", "Bb7"); a letter
    // after it ("Abm", "F#maj7") means it is not a chord root.
    int FindToken (const juce::String& text, const std::array<const char*, 7>& tokens)
    {
        for (const char* token : tokens)
        {
            const int pos = text.indexOf (token);
            if (pos < 0)
                continue;

            const auto next = text[pos + 2];
            if (next == 0 || next == ' ' || (next >= '0' && next <= '9'))
                return pos;
        }
        return -1;
    }

    // Finds the flat token first, then the sharp one.
    TAccidentalToken FindAccidentalToken (const juce::String& text)
    {
        if (const int pos = FindToken (text, gFlatNoteNames); pos >= 0)
            return { pos, GLYPH_FLAT };
        if (const int pos = FindToken (text, gSharpNoteNames); pos >= 0)
            return { pos, GLYPH_SHARP };
        return {};
    }

    // One code point as a string.
    juce::String CharString (std::uint16_t code)
    {
        return juce::String::charToString (static_cast<juce::juce_wchar> (code));
    }

    // The cubic path of a curve record.
    juce::Path CurvePath (const TCurve& c)
    {
        juce::Path path;
        path.startNewSubPath ((float) c.m_x0, (float) c.m_y0);
        path.cubicTo ((float) c.m_x1, (float) c.m_y1, (float) c.m_x2, (float) c.m_y2, (float) c.m_x3, (float) c.m_y3);
        return path;
    }

    // The stroke the groove set asks for: curved and round, else mitered and butt.
    juce::PathStrokeType SetStroke (float thickness)
    {
        return gGrooveSet ? juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                          : juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    }

    // Whether a path has at least one segment.
    bool HasSegments (const juce::Path& path)
    {
        return ! path.isEmpty();
    }
}

namespace
{
    // The contexts lent by open scopes (and the measuring context), each
    // with the number of holders; a handful at most, so a list is searched.
    struct TLiveContext
    {
        const juce::Graphics* graphics = nullptr;
        int holders = 0;
    };

    std::mutex sLiveLock;
    std::vector<TLiveContext> sLiveContexts;
}

// One more holder of the context.
void CArtist::MarkContextLive (const juce::Graphics* graphics)
{
    const std::lock_guard<std::mutex> lock (sLiveLock);
    for (auto& live : sLiveContexts)
        if (live.graphics == graphics)
        {
            ++live.holders;
            return;
        }
    sLiveContexts.push_back ({ graphics, 1 });
}

// One holder fewer; the last one takes the context off the list.
void CArtist::MarkContextGone (const juce::Graphics* graphics)
{
    const std::lock_guard<std::mutex> lock (sLiveLock);
    for (auto it = sLiveContexts.begin(); it != sLiveContexts.end(); ++it)
        if (it->graphics == graphics)
        {
            if (--it->holders <= 0)
                sLiveContexts.erase (it);
            return;
        }
}

// Whether some scope (or the measuring context) still holds the context.
bool CArtist::IsContextLive (const juce::Graphics* graphics)
{
    const std::lock_guard<std::mutex> lock (sLiveLock);
    return std::any_of (sLiveContexts.begin(), sLiveContexts.end(),
                        [graphics] (const TLiveContext& live) { return live.graphics == graphics; });
}

// The bound context, checked against the live ones: a context that outlived
// its scope would be memory of a paint that has ended.
juce::Graphics* CArtist::Context() const
{
    if (m_pGraphics == nullptr || IsContextLive (m_pGraphics))
        return m_pGraphics;
#if ! defined (NDEBUG)
    std::fprintf (stderr, "CArtist: drawing with a context whose scope has ended (a binding escaped its "
                          "CArtistScope)\n");
    std::abort();
#else
    return nullptr;
#endif
}

// Starts with no context, an empty font stack and font id 0.
CArtist::CArtist() = default;

// Frees the font stack.
CArtist::~CArtist() = default;

// Puts the artist back into the state it had after construction.
void CArtist::ResetState()
{
    m_pGraphics = nullptr;
    m_bGroove = false;
    m_pattern = 0;
    m_fontStack = {};
    m_fontId = 0;
    m_fontHeight = 0.0f;
    m_fontStyle = 0;
    m_font.reset();
    m_glyphs.Clear();
}

// ---------------------------------------------------------------------------
// Clipping and states

// Gives the context's clip bounds (empty without a context).
void CArtist::GetClipBounds (CRect& out)
{
    if (Context() == nullptr)
    {
        out = {};
        return;
    }

    const auto r = Context()->getClipBounds();
    out = { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
}

// Narrows the clip region; false when nothing remains.
bool CArtist::ClipToRect (const CRect& rect)
{
    if (Context() == nullptr)
        return false;
    return Context()->reduceClipRegion (rect.m_x, rect.m_y, rect.m_width, rect.m_height);
}

// Saves the context state (lazily, on the next change).
void CArtist::SaveState()
{
    if (Context() != nullptr)
        Context()->saveState();
}

// Restores the last saved context state or drops a pending save.
void CArtist::RestoreState()
{
    if (Context() != nullptr)
        Context()->restoreState();
}

// Saves the context state; unlike SaveState the printer does not replace it.
void CArtist::SaveGraphicsState()
{
    if (Context() != nullptr)
        Context()->saveState();
}

// Restores the state saved by SaveGraphicsState.
void CArtist::RestoreGraphicsState()
{
    if (Context() != nullptr)
        Context()->restoreState();
}

// Binds the context that later calls draw into; it takes the artist's font,
// so that a text measures the same with a context bound as without.
void CArtist::SetGraphics (juce::Graphics* graphics)
{
    m_pGraphics = graphics;
    if (m_pGraphics != nullptr && m_font.has_value())
        m_pGraphics->setFont (*m_font);
}

// Rotates all later drawing about the pivot until the state is restored.
void CArtist::Rotate (int degrees, const CPoint& pivot)
{
    if (Context() != nullptr)
        Context()->addTransform (juce::AffineTransform::rotation ((float) degrees * PI_F / 180.0f,
                                                                    (float) pivot.m_x, (float) pivot.m_y));
}

// Screen lengths are page lengths.
float CArtist::ScaleX (float length)
{
    return length;
}

// Screen lengths are page lengths.
float CArtist::ScaleY (float length)
{
    return length;
}

// Draws part of a picture scaled into a rectangle, always from source x 0.
void CArtist::DrawImage (const juce::Image& image, int dx, int dy, int dw, int dh, int, int sy, int sw, int sh,
                         bool fillAlpha)
{
    if (Context() != nullptr && image.isValid())
        Context()->drawImage (image, dx, dy, dw, dh, 0, sy, sw, sh, fillAlpha);
}

// ---------------------------------------------------------------------------
// Fonts

// The font the context draws with, or the artist's own without a context.
juce::Font CArtist::CurrentFont() const
{
    if (Context() != nullptr)
        return Context()->getCurrentFont();
    return m_font.has_value() ? *m_font : MakeArtistFont (m_fontId, m_fontHeight, m_fontStyle);
}

// Selects a font by id, height in points and style; the rotation is the printer's.
void CArtist::SetFont (int fontId, float height, int style, int)
{
    m_font = MakeArtistFont (fontId, height, style);
    m_fontId = static_cast<std::int16_t> (fontId);
    m_fontHeight = height;
    m_fontStyle = static_cast<std::int16_t> (style);

    if (Context() != nullptr)
        Context()->setFont (*m_font);
}

// Selects a saved font state.
void CArtist::SetFontState (const TFontState& state)
{
    SetFont (state.m_fontId, state.m_height, state.m_style, 0);
}

// Selects a font record.
void CArtist::SetFontInfo (const TFontInfo& info)
{
    SetFont (info.m_id, info.m_size, info.m_style, 0);
}

// Keeps the font and style at a new height.
void CArtist::SetFontHeight (float height)
{
    SetFont (m_fontId, height, m_fontStyle, 0);
}

// Sets a percentage of a base height, rounded in whole points.
void CArtist::SetFontHeightPercent (int percent, float baseHeight)
{
    const int p = percent == 0 ? 100 : percent;
    SetFontHeight (static_cast<float> ((static_cast<std::int64_t> (Trunc (baseHeight)) * p + 49) / 100));
}

// Keeps the font and height with a new style.
void CArtist::SetFontStyle (int style)
{
    SetFont (m_fontId, m_fontHeight, style, 0);
}

// Selects the music font in use at a height (-1: its own size) and style (-1: 0).
void CArtist::SetMusicFont (float height, int style)
{
    SetFont (gMusicFont.m_id, height == -1.0f ? static_cast<float> (gMusicFont.m_size) : height,
             style == -1 ? 0 : style, 0);
}

// Selects the default text font.
void CArtist::SetTextFont()
{
    SetFontInfo (gTextFont);
}

// The current font as a record, its height cut to whole points.
TFontInfo CArtist::GetFontInfo()
{
    TFontInfo info;
    info.m_id = m_fontId;
    info.m_size = static_cast<std::int16_t> (Trunc (m_fontHeight));
    info.m_style = static_cast<std::uint8_t> (m_fontStyle);
    return info;
}

// The current font as a state record.
TFontState CArtist::GetFontState()
{
    return { m_fontId, m_fontHeight, m_fontStyle };
}

// Remembers the current font on the stack.
void CArtist::PushFont()
{
    m_fontStack.push_back (GetFontState());
}

// Selects the last pushed font, giving room back when the stack has shrunk.
void CArtist::PopFont()
{
    TFontState state { 0, 0.0f, 0 };

    if (! m_fontStack.empty())
    {
        state = m_fontStack.back();
        m_fontStack.pop_back();

        if (m_fontStack.size() < m_fontStack.capacity() / 2)
        {
            std::vector<TFontState> smaller;
            smaller.reserve (std::max (m_fontStack.size(), FONT_STACK_MIN_ROOM));
            smaller.assign (m_fontStack.begin(), m_fontStack.end());
            m_fontStack.swap (smaller);
        }
    }

    SetFont (state.m_fontId, state.m_height, state.m_style, 0);
}

// Scales the font horizontally in steps of 0.1 until the text fills the width.
void CArtist::FitTextWidth (const juce::String& text, float width)
{
    auto font = CurrentFont();
    const auto measure = [&font, &text]
    {
        const int w = static_cast<int> (std::nearbyint (font.getStringWidthFloat (text)));
        return w < 2 ? 1 : w;
    };

    // A text of no width, or a target narrower than the one-unit floor of the
    // measure, cannot be fitted and would never stop shrinking.
    if (std::nearbyint (font.getStringWidthFloat (text)) <= 0 || ! (width >= 1.0f))
        return;

    float scale = 1.0f;
    font.setHorizontalScale (scale);

    while (measure() < width && scale < MAX_FIT_SCALE)
    {
        scale += 0.1f;
        font.setHorizontalScale (scale);
    }

    while (measure() > width && scale > 0.15f)
    {
        scale -= 0.1f;
        font.setHorizontalScale (scale);
    }

    m_font = font;
    if (Context() != nullptr)
        Context()->setFont (font);
}

// ---------------------------------------------------------------------------
// Colours and patterns

// Sets the colour for everything that follows.
void CArtist::SetColour (juce::Colour colour)
{
    if (Context() != nullptr)
        Context()->setColour (colour);
}

// Sets a palette colour at an alpha; the printer gets it opaque.
void CArtist::SetPaletteColour (int index, float alpha)
{
    const auto colour = GetPaletteColour (index);
    SetColour (gPrinting ? colour : colour.withAlpha (alpha));
}

// Sets a palette colour.
void CArtist::SetPaletteColour (int index)
{
    SetColour (GetPaletteColour (index));
}

// Chooses the paper pattern of the pattern fills.
void CArtist::SetPattern (int pattern)
{
    m_pattern = pattern;
}

// Fills with the paper pattern: white, light grey, or (2-16) a paper picture;
// the paper pictures are not among the program's resources yet and paint white.
void CArtist::SetPatternFill()
{
    if (Context() == nullptr)
        return;

    if (! gPrinting && m_pattern == 1)
        Context()->setColour (juce::Colour (0xFFEEEEEEu));
    else
        Context()->setColour (juce::Colour (0xFFFFFFFFu));
}

// ---------------------------------------------------------------------------
// The font map

// Finds the first entry for the code; an entry whose font is not installed is disabled for good.
CArtist::TMappedGlyph CArtist::MapGlyph (std::uint16_t code)
{
    TMappedGlyph glyph;
    glyph.m_char = code;

    for (auto& entry : gFontMap)
    {
        if (static_cast<std::uint16_t> (entry.m_symbol) != code || code == 0)
            continue;

        if (entry.m_fontId >= gFontNames.size())
        {
            entry.m_symbol = 0;
            entry.m_xOffset = 0;
            entry.m_yOffset = 0;
            return glyph;
        }

        glyph.m_bMapped = true;
        glyph.m_saved = GetFontState();
        glyph.m_char = entry.m_char;
        glyph.m_xOffset = entry.m_xOffset;
        glyph.m_yOffset = entry.m_yOffset;

        if (entry.m_fontId != static_cast<std::uint16_t> (m_fontId))
        {
            // Map sizes are relative to the default music size.
            const float musicSize = gMusicFont.m_size > 0 ? static_cast<float> (gMusicFont.m_size) : m_fontHeight;
            const float height = musicSize > 0.0f ? entry.m_size * m_fontHeight / musicSize : m_fontHeight;
            SetFont (entry.m_fontId, height, m_fontStyle, 0);
        }
        return glyph;
    }

    return glyph;
}

// Shifts by the entry's offsets in 1/96 of the (whole-point) current height.
void CArtist::ApplyMapOffsets (const TMappedGlyph& glyph, float& x, float& y)
{
    if (! glyph.m_bMapped)
        return;

    const std::int64_t h = Trunc (m_fontHeight);
    x += static_cast<float> ((glyph.m_xOffset * h + 24) / 96);
    y -= static_cast<float> ((glyph.m_yOffset * h + 24) / 96);
}

// Selects the font that was current before the entry was applied.
void CArtist::UnmapGlyph (const TMappedGlyph& glyph)
{
    if (glyph.m_bMapped)
        SetFontState (glyph.m_saved);
}

// ---------------------------------------------------------------------------
// Glyphs

// Draws one music glyph through the font map, offsets included.
void CArtist::DrawGlyph (float x, float y, std::uint16_t code)
{
    const auto glyph = MapGlyph (code);
    ApplyMapOffsets (glyph, x, y);
    DrawCharAt (x, y, glyph.m_char);
    UnmapGlyph (glyph);
}

// Draws a mapped glyph aligned by its width and dx.
void CArtist::DrawGlyphAligned (float x, int y, std::uint16_t code, int align, float dx)
{
    const auto glyph = MapGlyph (code);
    float fy = static_cast<float> (y);
    ApplyMapOffsets (glyph, x, fy);

    const float w = GetCharWidthF (glyph.m_char);
    switch (align)
    {
        case 0: x -= (w - dx); break;
        case 2: x -= w; break;
        case 3: x -= dx; break;
        default: break;
    }

    DrawCharAt (x, fy, glyph.m_char);
    UnmapGlyph (glyph);
}

// Draws a glyph, moved by the note nudge on odd positions in the groove look.
void CArtist::DrawGlyphNudged (float x, int y, std::uint16_t code, bool shiftDown)
{
    float fy = static_cast<float> (y);

    if (m_bGroove && ((Trunc (x) & 1) != 0 || (y & 1) != 0))
        fy += shiftDown ? gNoteNudge : -gNoteNudge;

    DrawGlyph (x, fy, code);
}

// Draws an entry of the note glyph table; unknown entries draw nothing.
void CArtist::DrawTableGlyph (float x, int y, int index)
{
    if (index < 0 || index >= NUM_NOTE_GLYPHS || gNoteGlyphTable[index] < 0xE000)
        return;
    DrawGlyph (x, static_cast<float> (y), gNoteGlyphTable[index]);
}

// Draws a rest glyph (0 double whole ... 8 the 128th rest).
void CArtist::DrawRest (float x, int y, int restIndex)
{
    if (restIndex < 0 || restIndex > 8)
        return;
    DrawGlyph (x, static_cast<float> (y), static_cast<std::uint16_t> (GLYPH_REST_DOUBLE_WHOLE + restIndex));
}

// Draws an augmentation dot.
void CArtist::DrawAugDot (float x, int y)
{
    DrawGlyph (x, static_cast<float> (y), GLYPH_AUG_DOT);
}

// Draws a clef at a size and leaves the music font selected at the earlier height.
void CArtist::DrawClef (float x, float y, int clef, int size)
{
    if (clef < 0 || clef >= NUM_CLEFS)
        return;

    const float h = m_fontHeight;

    if (size != 0)
        SetMusicFont (static_cast<float> (Trunc (size * (clef == CLEF_TABLATURE ? 0.425 : 0.75))), 0);

    DrawGlyph (x, y, static_cast<std::uint16_t> (gClefTable[clef].glyph));
    SetMusicFont (h, 0);
}

// Draws a note-value symbol; values past the sixteenth get stacked flags.
void CArtist::DrawNoteSymbol (float x, int y, int valueIndex, bool stemUp)
{
    if (valueIndex < 0)
        return;

    if (valueIndex <= SIXTEENTH_NOTE_INDEX)
    {
        DrawGlyph (x, static_cast<float> (y), (stemUp ? NOTE_SYMBOLS_UP : NOTE_SYMBOLS_DOWN)[valueIndex]);
        return;
    }

    const int w = GetCharWidth (GLYPH_BLACK_NOTEHEAD);
    DrawGlyph (x, static_cast<float> (y), stemUp ? GLYPH_QUARTER_UP : GLYPH_QUARTER_DOWN);

    int fy = Trunc (y - 2.9 * w) + (valueIndex == THIRTY_SECOND_NOTE_INDEX ? w / 2 : w);
    const float fx = static_cast<float> (stemUp ? Trunc (x + w - 1) : Trunc (x));
    DrawGlyphNudged (fx, fy, stemUp ? GLYPH_FLAG_16TH_UP : GLYPH_FLAG_16TH_DOWN, stemUp);

    for (int i = 0; i < valueIndex - SIXTEENTH_NOTE_INDEX; ++i)
    {
        fy += stemUp ? -(2 * w / 3) : 2 * w / 3;
        DrawGlyphNudged (fx, fy, stemUp ? GLYPH_FLAG_INTERNAL_UP : GLYPH_FLAG_INTERNAL_DOWN, stemUp);
    }
}

// Draws the brace glyph stretched between two heights and squeezed to a width.
void CArtist::DrawBrace (int x, int yTop, int yBottom, int width)
{
    if (yTop == yBottom)
        return;

    PushFont();
    SaveState();

    const auto glyph = MapGlyph (MusicGlyphs::BRACE);
    SetFont (m_fontId, static_cast<float> (Trunc ((yBottom - yTop) / 1.3)), m_fontStyle, 0);

    const auto text = CharString (glyph.m_char);
    FitTextWidth (text, static_cast<float> (width));
    TextLeft (static_cast<float> (x), static_cast<float> (yBottom - 1), text);

    RestoreState();
    PopFont();
}

// Repeats a glyph along a line (trills, wavy lines); returns the length drawn.
int CArtist::DrawGlyphLine (CPoint& from, CPoint& to, std::uint16_t code)
{
    CPoint a = from, b = to;
    if (b.m_x < a.m_x)
        std::swap (a, b);

    const double dx = static_cast<double> (b.m_x) - a.m_x;
    const double dy = static_cast<double> (b.m_y) - a.m_y;
    const double distance = std::sqrt (dx * dx + dy * dy);

    if (code == 0)
    {
        DrawThickLine ((float) a.m_x, (float) a.m_y, (float) b.m_x, (float) b.m_y,
                       static_cast<float> (GetGlyphWidth (MusicGlyphs::SINGLE_BARLINE)));
        return Trunc (distance);
    }

    const int angle = Trunc (std::atan2 (dy, dx) * 180.0 / 3.14159);
    const auto glyph = MapGlyph (code);
    const float w = GetCharWidthF (glyph.m_char);

    if (w < 1.0f)
    {
        UnmapGlyph (glyph);
        return 1;
    }

    const auto one = CharString (glyph.m_char);
    juce::String text (one);
    float total = w;
    const float limit = static_cast<float> (Trunc (distance)) - w / 2.0f;

    while (limit > total)
    {
        text += one;
        total += w;
    }

    DrawRotatedText (text, (float) a.m_x, (float) a.m_y, angle);
    UnmapGlyph (glyph);
    return Trunc (total);
}

// ---------------------------------------------------------------------------
// Text

// Draws one line of text starting at x, baseline at y; one character goes
// straight to its glyph, placed as the line's layout would place it.
void CArtist::TextLeft (float x, float y, const juce::String& text)
{
    juce::Graphics* g = Context();
    if (g == nullptr)
        return;
    const juce::Font& font = g->getCurrentFont();
    if (text.length() != 1 || font.isUnderlined())
    {
        g->drawSingleLineText (text, Trunc (x), Trunc (y), juce::Justification::left);
        return;
    }
    const int startX = Trunc (x);
    auto& context = g->getInternalContext();
    if (startX > context.getClipBounds().getRight())
        return;
    const CGlyphLookup::TGlyph& glyph = m_glyphs.Find (font, text[0]);
    if (glyph.glyph >= 0 && ! glyph.whitespace)
        context.drawGlyph (glyph.glyph, juce::AffineTransform::translation (static_cast<float> (startX) + glyph.xOffset,
                                                                             static_cast<float> (Trunc (y))));
}

// Draws one line of text centred on x.
void CArtist::TextCentred (float x, float y, const juce::String& text)
{
    if (Context() != nullptr)
        Context()->drawSingleLineText (text, Trunc (x), Trunc (y), juce::Justification::horizontallyCentred);
}

// Draws one line of text ending at x.
void CArtist::TextRight (float x, float y, const juce::String& text)
{
    if (Context() != nullptr)
        Context()->drawSingleLineText (text, Trunc (x), Trunc (y), juce::Justification::right);
}

// Draws one character in the current font, no font map.
void CArtist::DrawCharAt (float x, float y, std::uint16_t code)
{
    TextLeft (x, y, CharString (code));
}

// Draws one character ending at x + dx.
void CArtist::DrawCharRight (float x, float y, float dx, std::uint16_t code)
{
    TextRight (x + dx, y, CharString (code));
}

// Draws a number starting at x.
void CArtist::DrawNumberLeft (float x, float y, int n)
{
    TextLeft (x, y, IntToText (n));
}

// Draws a number ending at x.
void CArtist::DrawNumberRight (float x, float y, int n)
{
    TextRight (x, y, IntToText (n));
}

// Draws a number centred on x.
void CArtist::DrawNumberCentred (float x, float y, int n)
{
    TextCentred (x, y, IntToText (n));
}

// Draws text rotated by degrees (clockwise on the page) about its start point.
void CArtist::DrawRotatedText (const juce::String& text, float x, float y, int degrees)
{
    SaveState();
    if (Context() != nullptr)
        Context()->addTransform (juce::AffineTransform::rotation ((float) degrees * PI_F / 180.0f, x, y));
    TextLeft (x, y, text);
    RestoreState();
}

// Draws text mirrored about the vertical line through x or the horizontal line through y.
void CArtist::DrawMirroredText (const juce::String& text, float x, float y, bool horizontal)
{
    SaveState();
    if (Context() != nullptr)
        Context()->addTransform (horizontal ? juce::AffineTransform::scale (-1.0f, 1.0f, x, y)
                                              : juce::AffineTransform::scale (1.0f, -1.0f, x, y));
    TextLeft (x, y, text);
    RestoreState();
}

// Draws one character mirrored.
void CArtist::DrawMirroredChar (float x, float y, std::uint16_t code, bool horizontal)
{
    DrawMirroredText (CharString (code), x, y, horizontal);
}

// Draws a chord-root name such as "Bb7" with a raised music flat or sharp.
void CArtist::DrawTextWithAccidental (float x, float y, const juce::String& text, const TFontInfo& font,
                                      int justify, bool large)
{
    const auto token = FindAccidentalToken (text);

    int w = GetStringWidth (text);
    if (token.m_pos >= 0)
        w -= GetCharWidth ('n') / 2;

    if (justify == 1)
        x -= static_cast<float> (w / 2);
    else if (justify == 2)
        x -= static_cast<float> (w);

    if (token.m_pos < 0)
    {
        TextLeft (x, y, text);
        return;
    }

    const auto head = text.substring (0, token.m_pos + 1);
    const int s = GetFontInfo().m_size;
    TextLeft (x, y, head);
    const int gap = std::max (s / 12, 1);
    float u = x + static_cast<float> (GetStringWidth (head) + gap);

    const bool flat = token.m_glyph == GLYPH_FLAT;
    int rise = 0;

    PushFont();
    if (large)
    {
        SetMusicFont (font.m_size * 1.4f, 0);
        rise = flat ? font.m_size / 5 : font.m_size / 2;
    }
    else
    {
        SetMusicFont (font.m_size * 1.3f, 0);
        rise = flat ? (font.m_size * 9) / 32 : (font.m_size * 9) / 16;
    }

    DrawGlyph (u, y - static_cast<float> (rise), token.m_glyph);
    u += static_cast<float> (GetGlyphWidth (token.m_glyph));
    PopFont();

    // The rest follows the token that was found, not another spelling of it.
    const auto rest = text.substring (token.m_pos + 2);
    if (rest.isNotEmpty())
        TextLeft (u, y, rest);
}

// Turns bytes into text, sending the upper half to the private-use area.
juce::String CArtist::MakeString (const char* bytes)
{
    juce::String text;
    if (bytes == nullptr)
        return text;

    for (auto p = reinterpret_cast<const unsigned char*> (bytes); *p != 0; ++p)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (*p < 0x80 ? *p : 0xF000 + *p));
    return text;
}

// Tells whether a text holds a chord-root name with "b" or "#".
bool HasAccidentalToken (const juce::String& text)
{
    return FindAccidentalToken (text).m_pos >= 0;
}

// ---------------------------------------------------------------------------
// Measuring

// Width of one character in the current font, unrounded.
float CArtist::GetCharWidthF (std::uint16_t code)
{
    return CurrentFont().getStringWidthFloat (CharString (code));
}

// Width of one character, rounded to the nearest (ties to even).
int CArtist::GetCharWidth (std::uint16_t code)
{
    return Trunc (std::nearbyint (GetCharWidthF (code)));
}

// Width of a string in the current font, rounded.
int CArtist::GetStringWidth (const juce::String& text)
{
    return Trunc (std::nearbyint (CurrentFont().getStringWidthFloat (text)));
}

// Width of a byte string read as Latin-1.
int CArtist::GetStrWidth (const char* bytes)
{
    if (bytes == nullptr)
        return 0;

    juce::String text;
    for (auto p = reinterpret_cast<const unsigned char*> (bytes); *p != 0; ++p)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (*p));
    return GetStringWidth (text);
}

// Width of a music glyph through the font map, rounded.
int CArtist::GetGlyphWidth (std::uint16_t code)
{
    const auto glyph = MapGlyph (code);
    const int w = GetCharWidth (glyph.m_char);
    UnmapGlyph (glyph);
    return w;
}

// Width of a music glyph through the font map; a mapped width is cut to whole units.
float CArtist::GetGlyphWidthF (std::uint16_t code)
{
    const auto glyph = MapGlyph (code);
    float w = GetCharWidthF (glyph.m_char);
    if (glyph.m_bMapped)
        w = static_cast<float> (Trunc (w));
    UnmapGlyph (glyph);
    return w;
}

// Width of a music glyph at another height (0: the current one).
float CArtist::GetGlyphWidthAt (float height, std::uint16_t code)
{
    const auto saved = GetFontState();
    if (height != 0.0f)
        SetFontHeight (height);
    const float w = GetGlyphWidthF (code);
    SetFontState (saved);
    return w;
}

// Line height, ascent, descent and leading of the current font, in points.
void CArtist::GetFontMetrics (TFontMetrics& metrics)
{
    const auto font = CurrentFont();
    metrics.m_lineHeight = 1.1f * font.getHeightInPoints();
    metrics.m_ascent = font.getAscentInPoints();
    metrics.m_descent = font.getDescentInPoints();
    metrics.m_leading = metrics.m_lineHeight - (metrics.m_ascent + metrics.m_descent);
}

// Font metrics plus a character's width; music symbols from U+E520 get tighter bounds.
void CArtist::GetCharMetrics (TFontMetrics& metrics, std::uint16_t code)
{
    GetFontMetrics (metrics);
    metrics.m_charWidth = static_cast<float> (GetCharWidth (code));

    if (m_fontId != gMusicFont.m_id || code < GLYPH_FIRST_REDUCED_DESCENT)
        return;

    if ((code >= 0xE834 && code <= 0xE83D) || (code >= 0xE880 && code <= 0xE889))
    {
        metrics.m_descent = 0.0f;
        metrics.m_ascent *= 0.25f;
    }
    else
    {
        metrics.m_descent *= 0.5f;
    }
}

// ---------------------------------------------------------------------------
// Staff, ledger and bar lines

// Draws the staff lines the mask names, each a rectangle with its top on the line.
void CArtist::DrawStaffLines (float x, float yMiddle, float width, float spacing, std::int16_t lineMask,
                              float thickness)
{
    const int sp = Trunc (spacing + 0.499);
    const auto mask = static_cast<std::uint16_t> (lineMask);

    if (mask == 0x07C0)
    {
        for (int i = -2; i <= 2; ++i)
            FillRectF (x, yMiddle + static_cast<float> (i * sp), width, thickness);
        return;
    }

    std::int64_t y = Trunc (yMiddle - 7.0 * sp);
    for (std::uint16_t bit = 0x8000; bit != 0; bit >>= 1, y += sp)
        if ((mask & bit) != 0)
            FillRectF (x, static_cast<float> (y), width, thickness);
}

// Draws the ledger lines a note at a staff position needs above or below the staff.
void CArtist::DrawLedgerLines (float x, int yMiddle, int position, float spacing, int width, float thickness)
{
    const float t = std::max (thickness, 0.25f);
    const int sp = Trunc (spacing + 0.4999);
    const int g = (width + 1) / 3;
    const float left = x - static_cast<float> (g);
    const float length = static_cast<float> (2 * g + width);
    const float corner = t <= 1.0f ? 1.0f : t;

    int count = 0, y = 0, step = 0;
    if (position > 5)
    {
        count = (position - 4) / 2;
        y = yMiddle - 3 * sp;
        step = -sp;
    }
    else if (position < -5)
    {
        count = (-position - 6) / 2 + 1;
        y = yMiddle + 3 * sp;
        step = sp;
    }

    for (int i = 0; i < count; ++i, y += step)
    {
        if (m_bGroove)
            FillRoundedRectF (left, static_cast<float> (y), length, t, corner);
        else
            FillRectF (left, static_cast<float> (y), length, t);
    }
}

// Draws a bar line or a system bracket of one of the kinds.
void CArtist::DrawBarline (float x, float yTop, float yBottom, int kind, int align, float thickness)
{
    const float thin = thickness;

    if (kind == 0)
    {
        DrawVBar (x, yTop, yBottom, thin, align);
        return;
    }

    if (kind != 1 && kind != 2 && kind != 3 && kind != 4 && kind != 7 && kind != 8 && kind != 9 && kind != 10)
        return;

    const int w = GetCharWidth (MusicGlyphs::HEAVY_BARLINE);
    const int h = (w + 1) / 2;

    if (kind == 8)
    {
        DrawVBar (x, yTop, yBottom, static_cast<float> (w), align);
        return;
    }

    if (kind == 1)
    {
        DrawVBar (x, yTop, yBottom, thin, align);
        const float d = static_cast<float> (Trunc (2.0 * thin + h));
        DrawVBar (align == 2 ? x - d : x + d, yTop, yBottom, thin, align);
        return;
    }

    if (kind == 9)
    {
        const float bx = static_cast<float> (align == 1 ? Trunc (x) - h : Trunc (x));
        DrawGlyph (bx, yTop, MusicGlyphs::BRACKET_TOP);
        DrawGlyph (bx, yBottom, MusicGlyphs::BRACKET_BOTTOM);
    }
    else if (kind == 10)
    {
        const int bx = align == 1 ? Trunc (x) + GetCharWidth (MusicGlyphs::HEAVY_BARLINE) / 2 : Trunc (x);
        DrawGlyph (static_cast<float> (bx - GetCharWidth (MusicGlyphs::REVERSE_BRACKET_TOP)), yTop, MusicGlyphs::REVERSE_BRACKET_TOP);
        DrawGlyph (static_cast<float> (bx - GetCharWidth (MusicGlyphs::REVERSE_BRACKET_BOTTOM)), yBottom,
                   MusicGlyphs::REVERSE_BRACKET_BOTTOM);
    }

    const bool heavyFirst = (kind == 2 || kind == 7 || kind == 9);

    CRect heavy { Trunc (x), Trunc (yTop), w + (gPrinting ? 1 : 0), Trunc (yBottom - yTop + 1) };
    if (align == 1)
        heavy.m_x = Trunc (x - h);
    else if (align == 2 && ! heavyFirst)
        heavy.m_x = Trunc (x - w);

    FillRect (heavy);

    const float thinX = heavyFirst ? static_cast<float> (heavy.m_x + heavy.m_width + h)
                                   : static_cast<float> (heavy.m_x) - (static_cast<float> (h) + thin);
    DrawVBar (thinX, yTop, yBottom, thin, 0);
}

// ---------------------------------------------------------------------------
// Bars, stems and beams

// Fills a horizontal bar at least half a unit thick.
void CArtist::DrawHBar (float x0, float y, float x1, float thickness, int align)
{
    const float t = std::max (thickness, 0.5f);
    if (align == 1)
        y -= static_cast<float> (Trunc (t / 2.0f));
    else if (align == 2)
        y -= t;

    FillRectF (std::min (x0, x1), y, std::abs (x1 - x0), t);
}

// Fills a vertical bar; a bar thinner than 0.7 is drawn at that opacity instead.
void CArtist::DrawVBar (float x, float y0, float y1, float thickness, int align)
{
    const float t = std::max (thickness, 0.5f);
    if (align == 1)
        x -= t / 2.0f;
    else if (align == 2)
        x -= t;

    const bool faint = t < 0.7f && Context() != nullptr;
    if (faint)
        Context()->setOpacity (t);

    FillRectF (x, std::min (y0, y1), t, std::abs (y1 - y0) + 1.0f);

    if (faint)
        Context()->setOpacity (1.0f);
}

// Draws a note stem between the note end yA and the free end yB.
void CArtist::DrawStem (float x, int yA, int yB, bool up, float thickness)
{
    float g = thickness;
    if (m_bGroove && (Trunc (x) & 1) == 0)
        g += 0.2f;
    const float corner = std::max (g / 4.0f, 1.0f);

    if (! m_bGroove)
    {
        if (up)
            FillRectF (x - g, (float) yB, g, (float) (yA - yB));
        else
            FillRectF (x, (float) (yA + 1), g, (float) (yB - yA - 2));
        return;
    }

    // The groove look: a slightly tapered, rounded stroke.
    if (up)
    {
        const float xs = x - g;
        const bool odd = (Trunc (xs) & 1) != 0;
        DrawRoundLine (odd ? xs + g : xs - g / 3.0f, (float) yB, xs, (float) yA,
                       odd ? std::max (1.1f * g, 1.0f) : std::max (1.2f * g, 1.0f), true);
        if (odd)
            FillRoundedRectF (xs, (float) yB, g, (float) (yA - yB), corner);
    }
    else
    {
        const bool odd = (Trunc (x) & 1) != 0;
        DrawRoundLine (odd ? x + 1.0f : x, (float) (yA + 1), odd ? x + g : x - g / 2.0f, (float) yB - 1.0f - g,
                       std::max (1.1f * g, 1.0f), true);
        if (odd)
            FillRoundedRectF (x, (float) (yA + 1), g, (float) (yB - yA - 2) - g, corner);
    }
}

// Draws one beam (or a secondary beam at a level) between two stems.
void CArtist::DrawBeam (const CPoint& start, const CPoint& end, CPoint& left, CPoint& right, int thickness, bool,
                        bool, int level, int gap, bool thirdRight, bool thirdLeft)
{
    if (left.m_x != start.m_x || right.m_x != end.m_x)
    {
        left.m_x = std::max (left.m_x, start.m_x);
        right.m_x = std::min (right.m_x, end.m_x);
        left.m_y = CPoint::InterpolateY (end, start, left.m_x);
        right.m_y = CPoint::InterpolateY (end, start, right.m_x);
    }

    if (level != 0)
    {
        // Each end moves by the depth, a feathered end a third as far.
        const std::int64_t d = (static_cast<std::int64_t> (thickness) + gap) * level;
        left.m_y = Trunc (left.m_y + (thirdLeft ? d / 3.0 : static_cast<double> (d)));
        right.m_y = Trunc (right.m_y + (thirdRight ? d / 3.0 : static_cast<double> (d)));
    }

    const float t = static_cast<float> (thickness);
    const float lx = (float) left.m_x, ly = (float) left.m_y, rx = (float) right.m_x, ry = (float) right.m_y;
    juce::Path path;

    if (! m_bGroove)
    {
        const float s = gPrinting ? 0.0f : 0.5f;
        path.startNewSubPath (lx, ly + s);
        path.lineTo (rx + 0.25f, ry + s);
        path.lineTo (rx + 0.25f, ry + t + s);
        path.lineTo (lx, ly + t + s);
        path.closeSubPath();
        FillPath (path);
        return;
    }

    const float o = static_cast<float> (Trunc (0.4 * thickness));
    path.startNewSubPath (lx - o, ly);
    path.lineTo (rx, ry);
    path.lineTo (rx + o / 2.0f, ry + t);
    path.lineTo (lx - o / 2.0f, ly + t);
    path.closeSubPath();
    FillPath (path.createPathWithRoundedCorners (t / 2.0f));
}

// Draws the main beam from four point records.
void CArtist::DrawBeamPoints (CPoint& start, CPoint& end, CPoint& left, CPoint& right, int thickness, bool unused1,
                              bool unused2)
{
    const CPoint s = start, e = end;
    DrawBeam (s, e, left, right, thickness, unused1, unused2, 0, 0, false, false);
}

// ---------------------------------------------------------------------------
// Curves and paths

// Draws a slur or tie curve: a filled crescent, dashes clipped to the crescent, or dots.
void CArtist::DrawCurve (TCurve& curve, float thickness, float dashLength, int kind)
{
    float t = thickness;
    if (m_bGroove)
    {
        curve.m_x3 = Trunc (curve.m_x3 - t);
        t = 2.0f * t;
    }

    const auto& c = curve;
    const auto path = CurvePath (c);

    if (kind == 0)
    {
        if (Context() != nullptr)
            Context()->strokePath (path, juce::PathStrokeType (t / 3.0f, juce::PathStrokeType::mitered,
                                                                 juce::PathStrokeType::butt));

        juce::Path crescent (path);
        crescent.cubicTo ((float) c.m_x2, (float) c.m_y2 + t + 0.5f, (float) c.m_x1, (float) c.m_y1 + t + 0.5f,
                          (float) c.m_x0, (float) c.m_y0);
        crescent.closeSubPath();
        FillPath (crescent);

        if (m_bGroove && Context() != nullptr)
            Context()->strokePath (path, juce::PathStrokeType (t / 2.0f, juce::PathStrokeType::mitered,
                                                                 juce::PathStrokeType::rounded));
        return;
    }

    if (kind == 1)
    {
        const float o = static_cast<float> (m_bGroove ? Trunc (3.0 * t) : Trunc (4.0 * t));
        juce::Path region (path);
        region.lineTo ((float) c.m_x3, (float) c.m_y3 + t / 2.0f);
        region.cubicTo ((float) c.m_x2, (float) c.m_y2 + o, (float) c.m_x1, (float) c.m_y1 + o, (float) c.m_x0,
                        (float) c.m_y0 + t / 2.0f);
        region.lineTo ((float) c.m_x0, (float) c.m_y0);
        region.closeSubPath();

        if (Context() == nullptr)
            return;

        const float d = std::max (dashLength, 6.0f);
        const float dashes[2] = { d / 2.0f, d };
        const juce::PathStrokeType stroke (m_bGroove ? t : 1.25f * t, juce::PathStrokeType::mitered,
                                           juce::PathStrokeType::butt);

        Context()->saveState();
        Context()->reduceClipRegion (region);
        juce::Path dashed;
        stroke.createDashedStroke (dashed, path, dashes, 2);
        Context()->fillPath (dashed);
        Context()->restoreState();
        return;
    }

    if (kind == 2)
        StrokePath (path, 2, t, 0, 0);
}

// Draws a curve built from an arc record.
void CArtist::DrawArcCurve (const TArc& arc, float thickness, float dashLength, int kind)
{
    const int h = (arc.m_xc - arc.m_x0) / 2;
    TCurve curve { arc.m_x0, arc.m_y0, arc.m_x0 + h, arc.m_yc, arc.m_x3 - h, arc.m_yc, arc.m_x3, arc.m_y3 };
    DrawCurve (curve, thickness, dashLength, kind);
}

// Strokes a cubic curve as a solid, dashed or dotted line.
void CArtist::StrokeCurve (const TCurve& curve, float thickness, int lineType)
{
    StrokePath (CurvePath (curve), lineType, thickness, 0, 0);
}

// Fills a path when there is something to fill and somewhere to fill it.
void CArtist::FillPath (juce::Path path)
{
    if (Context() != nullptr && ! Context()->isClipEmpty() && HasSegments (path))
        Context()->fillPath (path);
}

// Strokes a path solid, dashed, or as dots every 5 thicknesses.
void CArtist::StrokePath (juce::Path path, int lineType, float thickness, int dash, int gap)
{
    const float t = thickness;

    if (lineType == 0)
    {
        if (Context() != nullptr)
            Context()->strokePath (path, SetStroke (t));
        return;
    }

    if (lineType == 1)
    {
        const int d = dash != 0 ? dash : 14;
        int g = gap != 0 ? gap : d / 2;
        if (g < 2)
            g = 1;

        if (t / 2.0f > 0.0f && d > 0 && Context() != nullptr)
        {
            const float lengths[2] = { (float) d, (float) g };
            const juce::PathStrokeType stroke (t / 2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
            juce::Path outline;
            stroke.createDashedStroke (outline, path, lengths, 2);
            Context()->strokePath (outline, stroke);
        }
        return;
    }

    if (lineType == 2)
    {
        DotAlongPath (path, 5.0f * t, 1.5f * t);
    }
}

// ---------------------------------------------------------------------------
// Straight lines

// Dots of a size from the path's start, spacing apart, each its box's top left.
void CArtist::DotAlongPath (const juce::Path& path, float spacing, float dot)
{
    // A dot spacing of 0 would never reach the end of the path.
    if (! (spacing > 0.0f))
        return;

    const float length = path.getLength();
    for (float s = 0.0f; s < length; s += spacing)
    {
        const auto p = path.getPointAlongPath (s);
        FillEllipse (p.x, p.y, dot, dot);
    }
}

// Draws a straight line of a thickness; level and plumb lines become rectangles.
void CArtist::DrawThickLine (float x0, float y0, float x1, float y1, float thickness)
{
    if (y0 == y1)
    {
        const float t = std::max (thickness, 0.5f);
        FillRectF (std::min (x0, x1), y0 - static_cast<float> (Trunc (t / 2.0f)), std::abs (x1 - x0), t);
        return;
    }

    if (x0 == x1)
    {
        DrawVBar (x0, y0, y1, thickness, 1);
        return;
    }

    if (Context() != nullptr)
        Context()->drawLine (x0 - 0.5f, y0 - 0.5f, x1 - 0.5f, y1 - 0.5f, 0.75f * thickness);
}

// Draws a dashed line, dashes 5 and gaps 4 thicknesses long.
void CArtist::DrawDashedLine (float x0, float y0, float x1, float y1, float thickness)
{
    // Dashes of no length would never reach the end of the line.
    if (Context() == nullptr || ! (thickness > 0.0f))
        return;

    const float dashes[2] = { 5.0f * thickness, 4.0f * thickness };
    Context()->drawDashedLine (juce::Line<float> (x0, y0, x1, y1), dashes, 2, thickness);
}

// Strokes a straight line with rounded or square ends.
void CArtist::DrawRoundLine (float x0, float y0, float x1, float y1, float thickness, bool rounded)
{
    if (Context() == nullptr)
        return;

    juce::Path path;
    path.startNewSubPath (x0, y0);
    path.lineTo (x1, y1);
    path.closeSubPath();

    const float t = std::max (thickness, 1.0f);
    Context()->strokePath (path, rounded ? juce::PathStrokeType (t, juce::PathStrokeType::curved,
                                                                   juce::PathStrokeType::rounded)
                                           : juce::PathStrokeType (t, juce::PathStrokeType::mitered,
                                                                   juce::PathStrokeType::square));
}

// Draws a solid, dashed, dotted or evenly broken line.
void CArtist::DrawStyledLine (float x0, float y0, float x1, float y1, int style, float thickness)
{
    const double dx = static_cast<double> (x1) - x0, dy = static_cast<double> (y1) - y0;
    const double length = std::sqrt (dx * dx + dy * dy);
    if (length <= 1.0)
        return;

    if (style == 0)
    {
        DrawThickLine (x0, y0, x1, y1, thickness);
        return;
    }

    if (style == 1)
    {
        DrawDashedLine (x0, y0, x1, y1, thickness);
        return;
    }

    const double t = thickness;
    const double period = 6.0 * std::max (t, 1.0);
    const double v = style == 2 ? length - t : length;
    int n = Trunc (v / period);
    if (n <= 0)
        n = 1;
    else if (n >= 3 && n % 2 == 0)
        n -= 1;
    const double step = v / n;

    // The points at 0, step, ... n x step along the line.
    const auto pointAt = [&] (int i, float& px, float& py)
    {
        const double f = (i * step) / length;
        px = static_cast<float> (x0 + dx * f);
        py = static_cast<float> (y0 + dy * f);
    };

    float px = 0.0f, py = 0.0f, qx = 0.0f, qy = 0.0f;
    if (style == 2)
    {
        const float dot = static_cast<float> (period / 4.0);
        for (int i = 0; i <= n; ++i)
        {
            pointAt (i, px, py);
            FillEllipse (px, py, dot, dot);
        }
        return;
    }

    for (int i = 1; i <= n; i += 2)
    {
        pointAt (i - 1, px, py);
        pointAt (i, qx, qy);
        DrawThickLine (px, py, qx, qy, thickness);
    }
}

// ---------------------------------------------------------------------------
// Arrows

// The five-point outline of an arrow head; a tip on its base moves up one unit.
juce::Path CArtist::ArrowHeadOutline (const CPoint& base, CPoint& tip, float width, float length, bool barbed)
{
    if (base == tip)
        tip.m_y -= 1;

    const float tx = (float) tip.m_x, ty = (float) tip.m_y;
    const float dx = tx - (float) base.m_x, dy = ty - (float) base.m_y;
    const float distance = std::sqrt (dx * dx + dy * dy);
    const float len = std::min (length, distance);
    const float ux = dx / distance, uy = dy / distance;

    // The frame: along the line from B (len before the tip), across to its left.
    const float bx = tx - ux * len, by = ty - uy * len;
    const auto at = [&] (float along, float across)
    {
        return juce::Point<float> (bx + ux * along - uy * across, by + uy * along + ux * across);
    };

    const float notch = barbed ? len / 4.0f : 0.0f;
    const float half = width / 2.0f;

    juce::Path path;
    path.startNewSubPath (at (notch, 0.0f));
    path.lineTo (at (0.0f, -half));
    path.lineTo (at (len, 0.0f));
    path.lineTo (at (0.0f, half));
    path.lineTo (at (notch, 0.0f));
    path.closeSubPath();
    return path;
}

// Draws an arrow head of a width and length ending at the tip.
void CArtist::DrawArrowHead (CPoint& base, CPoint& tip, float width, float length, bool barbed, bool filled)
{
    juce::Path path = ArrowHeadOutline (base, tip, width, length, barbed);

    if (gGrooveSet)
        path = path.createPathWithRoundedCorners (width / 4.0f);

    if (filled)
        FillPath (path);
    else if (Context() != nullptr)
        Context()->strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered,
                                                             juce::PathStrokeType::butt));
}

// Draws a straight arrow, or a quarter-ellipse arrow, with a filled head.
void CArtist::DrawArrow (CPoint& from, CPoint& to, bool straight, float headLength, float thickness)
{
    const float t = thickness;
    const float c = static_cast<float> (Trunc (0.8 * headLength));

    if (straight || from.m_x == to.m_x)
    {
        DrawArrowHead (from, to, c, c, false, true);

        if (from.m_x == to.m_x)
        {
            from.m_x = Trunc (from.m_x - t / 2.0);
            to.m_x = Trunc (to.m_x + t / 2.0);
        }

        const double dx = static_cast<double> (to.m_x) - from.m_x, dy = static_cast<double> (to.m_y) - from.m_y;
        const double length = std::sqrt (dx * dx + dy * dy);
        const double cut = length > 0.0 ? std::min (static_cast<double> (t), length) / length : 0.0;
        DrawThickLine ((float) from.m_x, (float) from.m_y, (float) (to.m_x - dx * cut), (float) (to.m_y - dy * cut),
                       1.1f * t);
        return;
    }

    // Angles run clockwise from twelve o'clock.
    const double toRadians = 3.1415926535 / 180.0;
    double startAngle = 0.0, endAngle = 0.0;
    if (from.m_y > to.m_y)
    {
        startAngle = 180.0;
        endAngle = to.m_x > from.m_x ? 91.0 : 270.0;
    }
    else
    {
        startAngle = 0.0;
        endAngle = to.m_x < from.m_x ? -90.0 : 90.0;
    }

    juce::Path arc;
    arc.addCentredArc ((float) from.m_x, (float) to.m_y, std::abs ((float) (to.m_x - from.m_x)),
                       std::abs ((float) (to.m_y - from.m_y)), 0.0f, (float) (startAngle * toRadians),
                       (float) (endAngle * toRadians), true);

    if (Context() != nullptr)
        Context()->strokePath (arc, SetStroke (t));

    const float g = arc.getLength();
    const auto b = arc.getPointAlongPath (std::max (g - c, 0.0f));
    const auto e = arc.getPointAlongPath (g);
    const float bt = b.getDistanceFrom (e);
    if (! (bt > 0.0f))
        return;

    const auto shift = (e - b) * (t / bt);
    CPoint headBase { Trunc (b.x + shift.x), Trunc (b.y + shift.y) };
    CPoint headTip { Trunc (e.x + shift.x), Trunc (e.y + shift.y) };
    DrawArrowHead (headBase, headTip, c, c, false, true);
}

// ---------------------------------------------------------------------------
// Shapes

// Frames a rectangle with a rectangle, rounded rectangle, ellipse or triangle.
void CArtist::DrawEnclosure (const CRect& rect, int shape, float, int lineType, float cornerOrFill, float thickness,
                             bool pointLeft)
{
    const float t = thickness;
    const float e = (float) rect.m_x - t / 2.0f;
    const float f = (float) rect.m_y - t / 2.0f;
    const float width = std::max ((float) rect.m_width + t, 0.0f);
    const float height = std::max ((float) rect.m_height + t, 0.0f);

    juce::Path path;
    switch (shape)
    {
        case 0:
            path.addRectangle (e, f, width, height);
            break;
        case 1:
            path.addRoundedRectangle (e, f, width, height, cornerOrFill);
            break;
        case 2:
            path.addEllipse (e, f, width, height);
            break;
        case 5:
            if (pointLeft)
            {
                path.startNewSubPath (e + width, f);
                path.lineTo (e, f + height / 2.0f);
                path.lineTo (e + width, f + height);
            }
            else
            {
                path.startNewSubPath (e, f);
                path.lineTo (e + width, static_cast<float> (rect.m_y + rect.m_height / 2));
                path.lineTo (e, f + height);
            }
            path.closeSubPath();

            if (cornerOrFill != 0.0f)
            {
                FillPath (path);
                return;
            }
            break;
        default:
            return;
    }

    if (HasSegments (path))
        StrokePath (path, lineType, t, 0, 0);
}

// Outlines a rectangle inside its bounds.
void CArtist::DrawRect (const CRect& rect, float thickness)
{
    if (Context() != nullptr)
        Context()->drawRect (juce::Rectangle<float> ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width,
                                                       (float) rect.m_height),
                               thickness);
}

// Fills a rectangle given by floats.
void CArtist::FillRectF (float x, float y, float w, float h)
{
    if (Context() != nullptr)
        Context()->fillRect (juce::Rectangle<float> (x, y, w, h));
}

// Fills an integer rectangle.
void CArtist::FillRect (const CRect& rect)
{
    if (Context() != nullptr)
        Context()->fillRect (rect.m_x, rect.m_y, rect.m_width, rect.m_height);
}

// Fills a rounded integer rectangle.
void CArtist::FillRoundedRect (const CRect& rect, float corner)
{
    FillRoundedRectF ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height, corner);
}

// Fills a rounded rectangle.
void CArtist::FillRoundedRectF (float x, float y, float w, float h, float corner)
{
    if (Context() != nullptr)
        Context()->fillRoundedRectangle (x, y, w, h, corner);
}

// Fills the ellipse inside a box.
void CArtist::FillEllipse (float x, float y, float w, float h)
{
    if (Context() == nullptr)
        return;

    Context()->saveState();
    Context()->fillEllipse (x, y, w, h);
    Context()->restoreState();
}

// Paints a rectangle white and leaves the colour black.
void CArtist::EraseRect (const CRect& rect)
{
    SetColour (juce::Colour (0xFFFFFFFFu));
    FillRect (rect);
    SetColour (juce::Colour (0xFF000000u));
}

// Fills a rectangle with the paper pattern (plain white on paper).
void CArtist::FillPatternRect (const CRect& rect)
{
    if (gPrinting)
    {
        EraseRect (rect);
        return;
    }

    if (Context() == nullptr)
        return;

    Context()->saveState();
    SetPatternFill();
    Context()->fillRect (rect.m_x, rect.m_y, rect.m_width, rect.m_height);
    Context()->restoreState();
}

// Fills an ellipse with the paper pattern.
void CArtist::FillPatternEllipse (const CRect& rect)
{
    if (Context() == nullptr)
        return;

    Context()->saveState();
    SetPatternFill();
    Context()->fillEllipse ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height);
    Context()->restoreState();
}

// Fills a rounded rectangle with the paper pattern.
void CArtist::FillPatternRoundedRect (const CRect& rect, float corner)
{
    if (Context() == nullptr)
        return;

    Context()->saveState();
    SetPatternFill();
    Context()->fillRoundedRectangle ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width,
                                       (float) rect.m_height, corner);
    Context()->restoreState();
}

// Outlines the ellipse inside a rectangle.
void CArtist::DrawEllipse (const CRect& rect, float thickness)
{
    if (Context() != nullptr)
        Context()->drawEllipse ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height,
                                  thickness);
}

// Draws a circle centred on (x, y), filled or outlined.
void CArtist::DrawCircle (float x, float y, float diameter, float thickness, bool filled)
{
    const float e = (diameter + 1.0f) / 2.0f;
    const float left = diameter < 1.0f ? x - e - 1.0f : x - e;
    const float d = std::max (diameter, 1.0f);

    if (filled)
    {
        FillEllipse (left, y - e + 1.0f, d, d);
        return;
    }

    const float f = std::max (thickness / 2.0f, 1.0f);
    const float size = d - static_cast<float> (Trunc (f) / 2);
    if (Context() != nullptr)
        Context()->drawEllipse (left + f / 2.0f, y - e + f / 2.0f, size, size, f);
}

// Outlines a rounded rectangle drawn just inside the rectangle.
void CArtist::DrawRoundedRect (const CRect& rect, float corner, float thickness)
{
    if (Context() == nullptr)
        return;

    const auto r = juce::Rectangle<float> ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width,
                                           (float) rect.m_height)
                       .reduced (thickness / 2.0f);
    Context()->drawRoundedRectangle (r, corner, thickness);
}

// Draws a selection handle on a white ground (none while dragging, nothing on paper).
void CArtist::DrawHandle (int x, int y, int size, bool filled)
{
    if (gPrinting)
        return;

    const int c = std::min (size, 6);
    const CRect r { x - c, y - c, 2 * c, 2 * c };

    if (! gDragging)
    {
        SaveGraphicsState();
        SetColour (juce::Colour (0xFFFFFFFFu));
        FillRect (r);
        RestoreGraphicsState();
    }

    if (filled)
        FillRect (r);
    else
        DrawRect (r, 1.0f);
}

// ---------------------------------------------------------------------------
// Layout markers and program-wide state

// Draws one of the steel-blue markers bar drawing puts on screen for layout settings.
void DrawLayoutMarker (float x, float y, float size, int kind, float thickness)
{
    CArtist& a = *gArtist;
    const int r = Trunc (6.0 * size);
    const int s = r / 2;
    const int u = Trunc (7.0 * size);
    const float fr = (float) r, fs = (float) s, fu = (float) u;
    const float barY = y - size / 2.0f;

    // A filled arrow head from a base point to a tip.
    const auto head = [&a, fu, fr] (int bx, int by, int tx, int ty)
    {
        CPoint base { bx, by };
        CPoint tip { tx, ty };
        a.DrawArrowHead (base, tip, fu, fr, false, true);
    };

    a.SaveGraphicsState();
    a.SetColour (juce::Colour (0xFF4682B4u).withAlpha (0.25f));

    const int iy = Trunc (y);
    switch (kind)
    {
        case 0:
            head (Trunc (x - fr), iy, Trunc (x - fr) - r, iy);
            a.DrawHBar ((float) Trunc (x - fr), barY, x - 1.0f, thickness, 0);
            break;
        case 1:
            a.DrawHBar (x, barY, (float) (Trunc (x + fr) - 1), thickness, 0);
            head (Trunc (x + fr), iy, Trunc (x + fr) + r, iy);
            break;
        case 2:
            a.DrawHBar ((float) (Trunc (x - fr) - r), barY, (float) (Trunc (x - fr) - 1), thickness, 0);
            head (Trunc (x - fr), iy, Trunc (x), iy);
            head (Trunc (x) + r, iy, Trunc (x), iy);
            a.DrawHBar ((float) (Trunc (x) + r), barY, (float) (Trunc (x) + 2 * r), thickness, 0);
            break;
        case 3:
        {
            const int e = Trunc (0.8 * r);
            a.DrawVBar (x - fs, y - (float) e, barY, thickness, 0);
            a.DrawHBar (x - fs, barY, x + (float) e, thickness, 0);
            head (Trunc (x + (float) e), iy, Trunc (x + (float) e) + r, iy);
            break;
        }
        case 4:
            a.DrawVBar (x, barY + thickness, y - fr, thickness, 0);
            a.DrawHBar (x + thickness - 1.0f, barY, x - fr, thickness, 0);
            head (Trunc (x - fr), iy, Trunc (x - fr) - r, iy);
            break;
        case 5:
            a.DrawHBar (x, y, x + fs, thickness, 0);
            a.DrawVBar (x, y, y + fs, thickness, 0);
            break;
        case 6:
        {
            const float xs = x - fs + size / 2.0f;
            const float m = (float) Trunc (fs + xs - size);
            a.DrawHBar (xs, y, m, size, 0);
            a.DrawVBar (m, y, y + fs, size, 0);
            break;
        }
        case 7:
        {
            const float n = y - fr;
            const float h = (float) Trunc (x);
            const float e = (float) Trunc (h - 2.5 * size);
            const float q = (float) Trunc (n + 2.5 * size);
            const float k = (float) Trunc (1.75 * r + n);
            const float x0 = x - 1.3f * fr;
            const float w = thickness / 2.0f;

            juce::Path path;
            path.startNewSubPath (e, n + 0.75f);
            path.lineTo (h, q);
            path.lineTo (h, k);
            path.lineTo (x0, k);
            path.lineTo (x0, n);
            path.lineTo (e - w, n);
            path.lineTo (e - w, q);
            path.lineTo (h - w, q);
            if (auto* g = a.GetGraphics())
                g->strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered,
                                                           juce::PathStrokeType::square));
            break;
        }
        default:
        {
            if (kind < 8)
                break;

            const float t = 0.65f * thickness;
            const float s0 = x + t / 2.0f + t / 4.0f;
            const float rx = (fs - t - t / 2.0f) / 2.0f;
            const float cy = y - (float) (s / 2) + fs / 2.0f;

            juce::Path arc;
            arc.addCentredArc (s0 + rx, cy, rx, fs / 2.0f, 0.0f, -PI_F / 2.0f, PI_F / 2.0f, true);
            if (auto* g = a.GetGraphics())
                g->strokePath (arc, juce::PathStrokeType (t, juce::PathStrokeType::mitered,
                                                          juce::PathStrokeType::butt));
            a.FillRect ({ Trunc (x), Trunc (y), s, Trunc (0.75 * s) });
            break;
        }
    }

    a.RestoreGraphicsState();
}

// Points gArtist back at the screen artist and clears the drawing globals.
void ResetArtistGlobals()
{
    gScreenArtist.ResetState();
    gArtist = &gScreenArtist;
    gPrinting = false;
    gGrooveSet = false;
    gExportingImage = false;
    gPlaying = false;
    gDragging = false;
    gNoteNudge = 0.0f;
    gUpdateRect = WHOLE_PAGE_AREA;
    gFontMap = {};
}
