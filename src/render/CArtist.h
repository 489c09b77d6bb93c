#pragma once

#include "render/CGlyphLookup.h"
#include "render/CPoint.h"
#include "render/CRect.h"
#include "render/TFontInfo.h"
#include "render/TFontMapEntry.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

// Units used throughout the artist:
// - coordinates are page units (score units, 1/1200 inch at 100 %), y growing
//   downward; text and glyph y is the baseline. The page view sets the zoom
//   transform on the graphics context before it paints;
// - font heights are points; a font of height h is drawn with a framework
//   height of 1.3 x h;
// - glyph codes are 16-bit code points; music symbols use the SMuFL layout of
//   the music font (U+E000 upwards) and go through the score's font map.

// A saved font: the font stack element and the result of GetFontState.
struct TFontState
{
    std::int32_t m_fontId = 0;   // index into gFontNames
    float m_height = 0.0f;       // points
    std::int32_t m_style = 0;    // 1 bold, 2 italic
};

// Measurements of the current font, in points.
struct TFontMetrics
{
    float m_lineHeight = 0.0f;   // 1.1 x the font height
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    float m_charWidth = 0.0f;    // set by GetCharMetrics only
    float m_leading = 0.0f;      // lineHeight - (ascent + descent)
};

// A cubic curve: start, first and second control point, end (page units).
struct TCurve
{
    std::int32_t m_x0 = 0, m_y0 = 0;
    std::int32_t m_x1 = 0, m_y1 = 0;
    std::int32_t m_x2 = 0, m_y2 = 0;
    std::int32_t m_x3 = 0, m_y3 = 0;
};

// An arc: start, control x and height, end (page units).
struct TArc
{
    std::int32_t m_x0 = 0, m_y0 = 0;
    std::int32_t m_xc = 0, m_yc = 0;
    std::int32_t m_x3 = 0, m_y3 = 0;
};

// The one drawing interface of the program. Every score item, bar, staff,
// system and page draws through the artist gArtist points at; nothing in the
// score model talks to the graphics context or the printer directly.
//
// The screen artist draws into a juce::Graphics. Every operation is virtual:
// the printer artist replaces the primitives that must reach paper, and the
// recording artist of the tests logs the calls. The composed operations
// (glyphs through the font map, bar, staff and ledger lines, stems, beams,
// styled lines, enclosures, braces, note symbols, text with accidentals) are
// built on the primitives only, so they reach every artist unchanged.
//
// Drawing with no context bound draws nothing; measuring then uses the
// artist's own current font.
class CArtist
{
public:
    CArtist();
    virtual ~CArtist();

    CArtist (const CArtist&) = delete;
    CArtist& operator= (const CArtist&) = delete;

    // --- clipping and saved states
    virtual void GetClipBounds (CRect& out);
    virtual bool ClipToRect (const CRect& rect);
    virtual void SaveState();
    virtual void RestoreState();

    // --- music glyphs
    virtual void DrawBrace (int x, int yTop, int yBottom, int width);
    // valueIndex 0 double whole, 1 whole, 2 half, 3 quarter, 4 eighth, 5 sixteenth, 6 and up shorter
    virtual void DrawNoteSymbol (float x, int y, int valueIndex, bool stemUp);
    // restIndex 0 double whole ... 8 the 128th rest
    virtual void DrawRest (float x, int y, int restIndex);
    // align 0: x -= (width - dx); 1: as given; 2: right-aligned at x; 3: x -= dx
    virtual void DrawGlyphAligned (float x, int y, std::uint16_t code, int align, float dx);
    virtual void DrawTableGlyph (float x, int y, int index);
    virtual void DrawGlyphNudged (float x, int y, std::uint16_t code, bool shiftDown);
    // position in half spaces from the middle line, positive upward
    virtual void DrawLedgerLines (float x, int yMiddle, int position, float spacing, int width, float thickness);
    virtual void DrawAugDot (float x, int y);
    // clef 0-13 (0 treble, 1 bass, 2-6 C clefs, ..., 13 tablature); size 0 keeps the font
    virtual void DrawClef (float x, float y, int clef, int size);
    // lineMask 0x07C0 = the five normal lines; otherwise bit 0x8000 is 7 spaces above the middle
    virtual void DrawStaffLines (float x, float yMiddle, float width, float spacing, std::int16_t lineMask,
                                 float thickness);
    // kind: 0 thin, 1 double, 2/7 heavy-thin, 3/4 thin-heavy, 8 heavy, 9/10 with bracket ends;
    // align 0 x is the left edge, 1 the centre, 2 the right edge
    virtual void DrawBarline (float x, float yTop, float yBottom, int kind, int align, float thickness);
    virtual void DrawCharAt (float x, float y, std::uint16_t code);
    virtual void DrawGlyph (float x, float y, std::uint16_t code);
    virtual void DrawCharRight (float x, float y, float dx, std::uint16_t code);

    // --- text
    virtual void DrawRotatedText (const juce::String& text, float x, float y, int degrees);
    virtual void DrawMirroredText (const juce::String& text, float x, float y, bool horizontal);
    virtual void DrawMirroredChar (float x, float y, std::uint16_t code, bool horizontal);
    // justify 0 left, 1 centred, 2 right; large draws a bigger, lower accidental
    virtual void DrawTextWithAccidental (float x, float y, const juce::String& text, const TFontInfo& font,
                                         int justify, bool large);
    // Bytes to text; bytes 0x80-0xFF become U+F080-U+F0FF.
    static juce::String MakeString (const char* bytes);
    // Returns the length drawn (1 when the glyph is narrower than a unit).
    virtual int DrawGlyphLine (CPoint& from, CPoint& to, std::uint16_t code);

    // --- curves and lines
    // kind 0 solid, 1 dashed, 2 dotted; in the groove look the curve's end x is changed
    virtual void DrawCurve (TCurve& curve, float thickness, float dashLength, int kind);
    virtual void DrawArcCurve (const TArc& arc, float thickness, float dashLength, int kind);
    // lineType 0 solid, 1 dashed, 2 dotted
    virtual void StrokeCurve (const TCurve& curve, float thickness, int lineType);
    virtual void DrawDashedLine (float x0, float y0, float x1, float y1, float thickness);
    virtual void DrawRoundLine (float x0, float y0, float x1, float y1, float thickness, bool rounded);
    // style 0 solid, 1 dashed, 2 dotted, 3 and up evenly broken
    virtual void DrawStyledLine (float x0, float y0, float x1, float y1, int style, float thickness);
    virtual void DrawNumberLeft (float x, float y, int n);
    virtual void DrawNumberRight (float x, float y, int n);
    virtual void DrawNumberCentred (float x, float y, int n);
    virtual void TextLeft (float x, float y, const juce::String& text);
    virtual void TextCentred (float x, float y, const juce::String& text);
    virtual void TextRight (float x, float y, const juce::String& text);

    // The context drawn into (not owned; null: nothing is drawn). A context
    // is lent to an artist only through a CArtistScope, for as long as the
    // scope lasts; see IsContextLive.
    juce::Graphics* GetGraphics() const { return Context(); }

    // The contexts that may be drawn into now: those of the scopes that are
    // open and the measuring context. A context counts once per scope that
    // holds it.
    static void MarkContextLive (const juce::Graphics* graphics);
    static void MarkContextGone (const juce::Graphics* graphics);
    static bool IsContextLive (const juce::Graphics* graphics);

    // align 0: the coordinate is the top/left edge, 1 the centre, 2 the bottom/right edge
    virtual void DrawHBar (float x0, float y, float x1, float thickness, int align);
    virtual void DrawVBar (float x, float y0, float y1, float thickness, int align);
    virtual void DrawStem (float x, int yA, int yB, bool up, float thickness);
    // start/end: the beam's first and last stem ends; left/right (in and out):
    // the part to draw; level 0 is the main beam, level k lies k × (thickness
    // + gap) away, a third of that at a feathered end (thirdRight,
    // thirdLeft); the two unused flags are ignored.
    virtual void DrawBeam (const CPoint& start, const CPoint& end, CPoint& left, CPoint& right, int thickness,
                           bool unused1, bool unused2, int level, int gap, bool thirdRight, bool thirdLeft);
    virtual void DrawBeamPoints (CPoint& start, CPoint& end, CPoint& left, CPoint& right, int thickness,
                                 bool unused1, bool unused2);
    virtual void FillPath (juce::Path path);
    // lineType 0 solid, 1 dashed (dash 0 = 14, gap 0 = dash / 2), 2 dotted
    virtual void StrokePath (juce::Path path, int lineType, float thickness, int dash, int gap);
    virtual void DrawThickLine (float x0, float y0, float x1, float y1, float thickness);
    virtual void DrawArrow (CPoint& from, CPoint& to, bool straight, float headLength, float thickness);
    virtual void DrawArrowHead (CPoint& base, CPoint& tip, float width, float length, bool barbed, bool filled);
    // shape 0 rectangle, 1 rounded (corner radius cornerOrFill), 2 ellipse,
    // 5 triangle (filled when cornerOrFill is not 0); other shapes draw nothing
    virtual void DrawEnclosure (const CRect& rect, int shape, float unused, int lineType, float cornerOrFill,
                                float thickness, bool pointLeft);
    virtual void DrawRect (const CRect& rect, float thickness);
    virtual void FillRectF (float x, float y, float w, float h);
    virtual void FillRect (const CRect& rect);
    virtual void FillRoundedRect (const CRect& rect, float corner);
    virtual void FillRoundedRectF (float x, float y, float w, float h, float corner);
    virtual void FillEllipse (float x, float y, float w, float h);
    // Paints white, then leaves the colour opaque black.
    virtual void EraseRect (const CRect& rect);
    virtual void FillPatternRect (const CRect& rect);
    virtual void FillPatternEllipse (const CRect& rect);
    virtual void FillPatternRoundedRect (const CRect& rect, float corner);
    virtual void DrawEllipse (const CRect& rect, float thickness);
    virtual void DrawCircle (float x, float y, float diameter, float thickness, bool filled);
    virtual void DrawRoundedRect (const CRect& rect, float corner, float thickness);
    // A selection handle of at most 12 x 12 around (x, y); nothing while printing.
    virtual void DrawHandle (int x, int y, int size, bool filled);

    // --- measuring (page units)
    virtual int GetGlyphWidth (std::uint16_t code);
    virtual int GetCharWidth (std::uint16_t code);
    virtual void GetFontMetrics (TFontMetrics& metrics);
    virtual void GetCharMetrics (TFontMetrics& metrics, std::uint16_t code);
    virtual float GetCharWidthF (std::uint16_t code);
    virtual float GetGlyphWidthF (std::uint16_t code);
    // height 0 keeps the current height
    virtual float GetGlyphWidthAt (float height, std::uint16_t code);
    virtual int GetStringWidth (const juce::String& text);
    // One character per byte, bytes 0x80-0xFF as U+0080-U+00FF.
    virtual int GetStrWidth (const char* bytes);

    // --- fonts and states
    virtual void PushFont();
    // An empty stack selects font id 0 at height 0, style 0.
    virtual void PopFont();
    virtual void SaveGraphicsState();
    virtual void RestoreGraphicsState();
    // The size is the height cut to a whole number.
    virtual TFontInfo GetFontInfo();
    virtual TFontState GetFontState();
    // An id outside gFontNames draws in the fallback font but stays the
    // current id; rotation is used by the printer only.
    virtual void SetFont (int fontId, float height, int style, int rotation);
    virtual void SetFontState (const TFontState& state);
    virtual void SetFontInfo (const TFontInfo& info);
    virtual void SetFontHeight (float height);
    // Scales the context's font horizontally until the text fills width; the
    // next SetFont drops the scaling.
    virtual void FitTextWidth (const juce::String& text, float width);
    // Height (trunc(baseHeight) x percent + 49) / 100; percent 0 means 100.
    virtual void SetFontHeightPercent (int percent, float baseHeight);
    virtual void SetFontStyle (int style);
    virtual void Rotate (int degrees, const CPoint& pivot);
    // Paper pattern: 0 white, 1 light grey, 2-16 paper pictures, other white.
    virtual void SetPattern (int pattern);
    // height -1: gMusicFont's size; style -1: 0
    virtual void SetMusicFont (float height, int style);
    // alpha 0.0-1.0, ignored while printing; indexes outside 0-143 give black
    virtual void SetPaletteColour (int index, float alpha);
    virtual void SetPaletteColour (int index);
    virtual void SetTextFont();
    virtual void SetColour (juce::Colour colour);
    virtual float ScaleX (float length);
    virtual float ScaleY (float length);
    // Draws the source rectangle scaled into the destination; the source x is always 0.
    virtual void DrawImage (const juce::Image& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                            int sh, bool fillAlpha);

    // Back to the start state: no context, empty font stack, font id 0, pattern 0.
    void ResetState();

    // Draw in the groove look: set by the page view while it paints a score
    // whose music-font set is 1, cleared afterwards.
    bool m_bGroove = false;

protected:
    friend class CArtistScope;

    // Binds the context later calls draw into; only a scope does this.
    virtual void SetGraphics (juce::Graphics* graphics);

    // The bound context when it is still live, null when none is bound. An
    // artist that still holds a context whose scope has ended is a fault in
    // the caller: a debug build stops there with a message naming it, a
    // release build draws nothing and measures with the artist's own font.
    juce::Graphics* Context() const;

    // A glyph code after the font map: the character to draw and whether an
    // entry was used (then the saved font is selected again afterwards).
    struct TMappedGlyph
    {
        std::uint16_t m_char = 0;
        bool m_bMapped = false;
        TFontState m_saved;
        std::int16_t m_xOffset = 0;
        std::int16_t m_yOffset = 0;
    };

    // The outline of an arrow head in page units: the notch (a quarter of
    // the length in when barbed), the two barbs across the base and the
    // tip; a tip on its base is moved up one unit first.
    static juce::Path ArrowHeadOutline (const CPoint& base, CPoint& tip, float width, float length, bool barbed);

    // Fills dots of a size along a path, spacing apart from its start (the
    // point at each distance is the dot's top left); nothing for a spacing
    // that is not positive.
    void DotAlongPath (const juce::Path& path, float spacing, float dot);

    // Looks the code up in gFontMap and selects the entry's font.
    TMappedGlyph MapGlyph (std::uint16_t code);
    // Moves a point by the entry's offsets at the current font height.
    void ApplyMapOffsets (const TMappedGlyph& glyph, float& x, float& y);
    // Selects the font saved by MapGlyph when an entry was used.
    void UnmapGlyph (const TMappedGlyph& glyph);

    // The font the context draws with (the artist's own when no context).
    juce::Font CurrentFont() const;
    // Sets the paper-pattern fill on the context.
    void SetPatternFill();

    juce::Graphics* m_pGraphics = nullptr;
    std::int32_t m_pattern = 0;
    std::vector<TFontState> m_fontStack;
    std::int16_t m_fontId = 0;
    float m_fontHeight = 0.0f;
    std::int16_t m_fontStyle = 0;
    // The font last selected (empty until then: no font is made while the
    // statics are built, before the framework runs).
    std::optional<juce::Font> m_font;
    // The glyphs of the characters TextLeft has drawn, by font.
    CGlyphLookup m_glyphs;
};

// Whether a text holds a chord-root name with "b" or "#" that
// DrawTextWithAccidental draws with a music accidental: "Cb" ... "B#" ending
// the text or followed by a space or a digit.
bool HasAccidentalToken (const juce::String& text);

// A translucent steel-blue layout marker of one of the kinds 0-8 (screen only).
void DrawLayoutMarker (float x, float y, float size, int kind, float thickness);

// Brings the artist globals and the screen artist back to their start values.
void ResetArtistGlobals();

// The screen artist, and the artist in use (the screen artist except while a
// print job runs).
extern CArtist gScreenArtist;
extern CArtist* gArtist;

// Set by the print job while it runs: colours ignore alpha, pattern fills are
// white, handles are not drawn, beams are not moved half a unit down.
extern bool gPrinting;
// Set while a page is rendered into a picture file: no handles or editing aids.
extern bool gExportingImage;
// Set while the score plays back: no handles or editing aids. The MIDI
// hub sets and clears it from its clock thread as well, so it is atomic.
extern std::atomic<bool> gPlaying;
// The current score uses music-font set 1: rounded joints and ends on strokes.
extern bool gGrooveSet;
// A mouse-drag edit runs: handles lose their white background.
extern bool gDragging;
// The area being repainted, view units; the page pane sets it before it draws
// a page. Its start value covers every page, so that drawing outside a pane
// (pictures, tests) culls nothing.
extern CRect gUpdateRect;
// Vertical nudge (page units) that note drawing stores before it draws flags.
extern float gNoteNudge;
