#pragma once

#include "render/CArtist.h"

#include <map>
#include <string>
#include <vector>

// An artist for tests that draws nothing: it logs every drawing and state call
// with its arguments and answers measurements from a fixed table, so that a
// test can check what an item draws without comparing pixels.
//
// Composed operations (DrawGlyph, DrawBarline, DrawStaffLines, ...) are logged
// and then run as the screen artist runs them, so the primitives they use are
// logged too, one level deeper (m_depth). TopLevel() gives what the code under
// test called itself. Measurements (Get...Width, GetFontMetrics, ...) are not
// logged.
class CScore;

class CRecordingArtist : public CArtist
{
public:
    // One logged call: its name, its numbers in argument order (points and
    // rectangles flattened, flags as 0/1, colours as ARGB), its text if any.
    struct TCall
    {
        std::string m_name;
        std::vector<double> m_args;
        juce::String m_text;
        int m_depth = 0;

        std::string ToString() const;
    };

    CRecordingArtist();

    // The width of a character in every font (default: m_defaultCharWidth).
    void SetCharWidth (std::uint16_t code, float width);

    std::vector<TCall> m_calls;
    float m_defaultCharWidth = 10.0f;
    TFontMetrics m_metrics;   // answered by GetFontMetrics

    // The calls made directly by the code under test.
    std::vector<TCall> TopLevel() const;
    // Every call of one name, at any depth.
    std::vector<TCall> Named (const std::string& name) const;
    // All calls, one per line, indented by depth (for failure messages).
    std::string Dump() const;
    void Clear() { m_calls.clear(); }

    // A page of a score drawn into this artist as the page view draws it:
    // the score made the current one at 100 %, the page laid out again
    // first when asked; the current score and artist are put back after.
    void RecordPage (CScore& score, int page, bool relayout = true);

    // --- clipping and states
    void GetClipBounds (CRect& out) override;
    bool ClipToRect (const CRect& rect) override;
    void SaveState() override;
    void RestoreState() override;
    void SaveGraphicsState() override;
    void RestoreGraphicsState() override;
    void Rotate (int degrees, const CPoint& pivot) override;
    void DrawImage (const juce::Image& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                    bool fillAlpha) override;

    // --- composed glyph and text operations
    void DrawBrace (int x, int yTop, int yBottom, int width) override;
    void DrawNoteSymbol (float x, int y, int valueIndex, bool stemUp) override;
    void DrawRest (float x, int y, int restIndex) override;
    void DrawGlyphAligned (float x, int y, std::uint16_t code, int align, float dx) override;
    void DrawTableGlyph (float x, int y, int index) override;
    void DrawGlyphNudged (float x, int y, std::uint16_t code, bool shiftDown) override;
    void DrawAugDot (float x, int y) override;
    void DrawClef (float x, float y, int clef, int size) override;
    void DrawCharAt (float x, float y, std::uint16_t code) override;
    void DrawGlyph (float x, float y, std::uint16_t code) override;
    void DrawCharRight (float x, float y, float dx, std::uint16_t code) override;
    void DrawMirroredChar (float x, float y, std::uint16_t code, bool horizontal) override;
    void DrawTextWithAccidental (float x, float y, const juce::String& text, const TFontInfo& font, int justify,
                                 bool large) override;
    int DrawGlyphLine (CPoint& from, CPoint& to, std::uint16_t code) override;
    void DrawNumberLeft (float x, float y, int n) override;
    void DrawNumberRight (float x, float y, int n) override;
    void DrawNumberCentred (float x, float y, int n) override;

    // --- text primitives
    void DrawRotatedText (const juce::String& text, float x, float y, int degrees) override;
    void DrawMirroredText (const juce::String& text, float x, float y, bool horizontal) override;
    void TextLeft (float x, float y, const juce::String& text) override;
    void TextCentred (float x, float y, const juce::String& text) override;
    void TextRight (float x, float y, const juce::String& text) override;

    // --- composed line operations
    void DrawLedgerLines (float x, int yMiddle, int position, float spacing, int width, float thickness) override;
    void DrawStaffLines (float x, float yMiddle, float width, float spacing, std::int16_t lineMask,
                         float thickness) override;
    void DrawBarline (float x, float yTop, float yBottom, int kind, int align, float thickness) override;
    void DrawArcCurve (const TArc& arc, float thickness, float dashLength, int kind) override;
    void StrokeCurve (const TCurve& curve, float thickness, int lineType) override;
    void DrawStyledLine (float x0, float y0, float x1, float y1, int style, float thickness) override;
    void DrawStem (float x, int yA, int yB, bool up, float thickness) override;
    void DrawBeam (const CPoint& start, const CPoint& end, CPoint& left, CPoint& right, int thickness, bool unused1,
                   bool unused2, int level, int gap, bool thirdRight, bool thirdLeft) override;
    void DrawBeamPoints (CPoint& start, CPoint& end, CPoint& left, CPoint& right, int thickness, bool unused1,
                         bool unused2) override;
    void DrawEnclosure (const CRect& rect, int shape, float unused, int lineType, float cornerOrFill, float thickness,
                        bool pointLeft) override;
    void FillRoundedRect (const CRect& rect, float corner) override;
    void DrawHandle (int x, int y, int size, bool filled) override;

    // --- line and shape primitives
    void DrawCurve (TCurve& curve, float thickness, float dashLength, int kind) override;
    void DrawDashedLine (float x0, float y0, float x1, float y1, float thickness) override;
    void DrawRoundLine (float x0, float y0, float x1, float y1, float thickness, bool rounded) override;
    void DrawHBar (float x0, float y, float x1, float thickness, int align) override;
    void DrawVBar (float x, float y0, float y1, float thickness, int align) override;
    void FillPath (juce::Path path) override;
    void StrokePath (juce::Path path, int lineType, float thickness, int dash, int gap) override;
    void DrawThickLine (float x0, float y0, float x1, float y1, float thickness) override;
    void DrawArrow (CPoint& from, CPoint& to, bool straight, float headLength, float thickness) override;
    void DrawArrowHead (CPoint& base, CPoint& tip, float width, float length, bool barbed, bool filled) override;
    void DrawRect (const CRect& rect, float thickness) override;
    void FillRectF (float x, float y, float w, float h) override;
    void FillRect (const CRect& rect) override;
    void FillRoundedRectF (float x, float y, float w, float h, float corner) override;
    void FillEllipse (float x, float y, float w, float h) override;
    void EraseRect (const CRect& rect) override;
    void FillPatternRect (const CRect& rect) override;
    void FillPatternEllipse (const CRect& rect) override;
    void FillPatternRoundedRect (const CRect& rect, float corner) override;
    void DrawEllipse (const CRect& rect, float thickness) override;
    void DrawCircle (float x, float y, float diameter, float thickness, bool filled) override;
    void DrawRoundedRect (const CRect& rect, float corner, float thickness) override;

    // --- measuring from the table
    int GetCharWidth (std::uint16_t code) override;
    float GetCharWidthF (std::uint16_t code) override;
    int GetStringWidth (const juce::String& text) override;
    void GetFontMetrics (TFontMetrics& metrics) override;

    // --- fonts, colours
    void PushFont() override;
    void PopFont() override;
    void SetFont (int fontId, float height, int style, int rotation) override;
    void FitTextWidth (const juce::String& text, float width) override;
    void SetColour (juce::Colour colour) override;
    void SetPattern (int pattern) override;

protected:
    // Binding a context (through a CArtistScope) is logged too.
    void SetGraphics (juce::Graphics* graphics) override;

private:
    // Adds a call to the log at the current depth.
    void Log (const char* name, std::vector<double> args, const juce::String& text = {});

    // Logs a composed call, then runs the screen artist's version one level deeper.
    template <typename TBase>
    void Composed (const char* name, std::vector<double> args, const juce::String& text, TBase&& base)
    {
        Log (name, std::move (args), text);
        ++m_depth;
        base();
        --m_depth;
    }

    std::map<std::uint16_t, float> m_charWidths;
    int m_depth = 0;
};
