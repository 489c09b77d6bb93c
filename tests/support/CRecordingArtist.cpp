#include "support/CRecordingArtist.h"

#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtistSwap.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <sstream>

namespace
{
    // A flag as a logged number.
    double Flag (bool b)
    {
        return b ? 1.0 : 0.0;
    }
}

// Formats a call as "Name a b c \"text\"".
std::string CRecordingArtist::TCall::ToString() const
{
    std::ostringstream out;
    out << m_name;
    for (const auto a : m_args)
        out << ' ' << a;
    if (m_text.isNotEmpty())
        out << " \"" << m_text.toStdString() << '"';
    return out.str();
}

// Starts with a 10-unit character width and fixed font metrics.
CRecordingArtist::CRecordingArtist()
{
    m_metrics.m_lineHeight = 22.0f;
    m_metrics.m_ascent = 16.0f;
    m_metrics.m_descent = 4.0f;
    m_metrics.m_leading = 2.0f;
}

// Sets the table width of one character.
void CRecordingArtist::SetCharWidth (std::uint16_t code, float width)
{
    m_charWidths[code] = width;
}

// Records one call.
void CRecordingArtist::Log (const char* name, std::vector<double> args, const juce::String& text)
{
    m_calls.push_back ({ name, std::move (args), text, m_depth });
}

// Keeps the calls the tested code made itself.
std::vector<CRecordingArtist::TCall> CRecordingArtist::TopLevel() const
{
    std::vector<TCall> result;
    for (const auto& call : m_calls)
        if (call.m_depth == 0)
            result.push_back (call);
    return result;
}

// Keeps the calls of one name.
std::vector<CRecordingArtist::TCall> CRecordingArtist::Named (const std::string& name) const
{
    std::vector<TCall> result;
    for (const auto& call : m_calls)
        if (call.m_name == name)
            result.push_back (call);
    return result;
}

// Lists every call, indented by depth.
std::string CRecordingArtist::Dump() const
{
    std::string text;
    for (const auto& call : m_calls)
        text += std::string (static_cast<std::size_t> (call.m_depth) * 2, ' ') + call.ToString() + "\n";
    return text;
}

// --- clipping and states

// Answers an empty clip.
void CRecordingArtist::GetClipBounds (CRect& out)
{
    out = {};
}

// Logs the clip and reports that something remains.
bool CRecordingArtist::ClipToRect (const CRect& r)
{
    Log ("ClipToRect", { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height });
    return true;
}

// Logs a saved state.
void CRecordingArtist::SaveState()
{
    Log ("SaveState", {});
}

// Logs a restored state.
void CRecordingArtist::RestoreState()
{
    Log ("RestoreState", {});
}

// Logs a saved graphics state.
void CRecordingArtist::SaveGraphicsState()
{
    Log ("SaveGraphicsState", {});
}

// Logs a restored graphics state.
void CRecordingArtist::RestoreGraphicsState()
{
    Log ("RestoreGraphicsState", {});
}

// Logs a bound context but never keeps it: the recorder draws nothing.
void CRecordingArtist::SetGraphics (juce::Graphics*)
{
    Log ("SetGraphics", {});
}

// Logs a rotation.
void CRecordingArtist::Rotate (int degrees, const CPoint& pivot)
{
    Log ("Rotate", { (double) degrees, (double) pivot.m_x, (double) pivot.m_y });
}

// Logs a picture's destination and source rectangles.
void CRecordingArtist::DrawImage (const juce::Image&, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                                  bool fillAlpha)
{
    Log ("DrawImage", { (double) dx, (double) dy, (double) dw, (double) dh, (double) sx, (double) sy, (double) sw,
                        (double) sh, Flag (fillAlpha) });
}

// --- composed glyph and text operations

// Logs and composes a brace.
void CRecordingArtist::DrawBrace (int x, int yTop, int yBottom, int width)
{
    Composed ("DrawBrace", { (double) x, (double) yTop, (double) yBottom, (double) width }, {},
              [&] { CArtist::DrawBrace (x, yTop, yBottom, width); });
}

// Logs and composes a note symbol.
void CRecordingArtist::DrawNoteSymbol (float x, int y, int valueIndex, bool stemUp)
{
    Composed ("DrawNoteSymbol", { x, (double) y, (double) valueIndex, Flag (stemUp) }, {},
              [&] { CArtist::DrawNoteSymbol (x, y, valueIndex, stemUp); });
}

// Logs and composes a rest.
void CRecordingArtist::DrawRest (float x, int y, int restIndex)
{
    Composed ("DrawRest", { x, (double) y, (double) restIndex }, {}, [&] { CArtist::DrawRest (x, y, restIndex); });
}

// Logs and composes an aligned glyph.
void CRecordingArtist::DrawGlyphAligned (float x, int y, std::uint16_t code, int align, float dx)
{
    Composed ("DrawGlyphAligned", { x, (double) y, (double) code, (double) align, dx }, {},
              [&] { CArtist::DrawGlyphAligned (x, y, code, align, dx); });
}

// Logs and composes a table glyph.
void CRecordingArtist::DrawTableGlyph (float x, int y, int index)
{
    Composed ("DrawTableGlyph", { x, (double) y, (double) index }, {},
              [&] { CArtist::DrawTableGlyph (x, y, index); });
}

// Logs and composes a nudged glyph.
void CRecordingArtist::DrawGlyphNudged (float x, int y, std::uint16_t code, bool shiftDown)
{
    Composed ("DrawGlyphNudged", { x, (double) y, (double) code, Flag (shiftDown) }, {},
              [&] { CArtist::DrawGlyphNudged (x, y, code, shiftDown); });
}

// Logs and composes an augmentation dot.
void CRecordingArtist::DrawAugDot (float x, int y)
{
    Composed ("DrawAugDot", { x, (double) y }, {}, [&] { CArtist::DrawAugDot (x, y); });
}

// Logs and composes a clef.
void CRecordingArtist::DrawClef (float x, float y, int clef, int size)
{
    Composed ("DrawClef", { x, y, (double) clef, (double) size }, {}, [&] { CArtist::DrawClef (x, y, clef, size); });
}

// Logs and composes one character.
void CRecordingArtist::DrawCharAt (float x, float y, std::uint16_t code)
{
    Composed ("DrawCharAt", { x, y, (double) code }, {}, [&] { CArtist::DrawCharAt (x, y, code); });
}

// Logs and composes a glyph through the font map.
void CRecordingArtist::DrawGlyph (float x, float y, std::uint16_t code)
{
    Composed ("DrawGlyph", { x, y, (double) code }, {}, [&] { CArtist::DrawGlyph (x, y, code); });
}

// Logs and composes a right-aligned character.
void CRecordingArtist::DrawCharRight (float x, float y, float dx, std::uint16_t code)
{
    Composed ("DrawCharRight", { x, y, dx, (double) code }, {}, [&] { CArtist::DrawCharRight (x, y, dx, code); });
}

// Logs and composes a mirrored character.
void CRecordingArtist::DrawMirroredChar (float x, float y, std::uint16_t code, bool horizontal)
{
    Composed ("DrawMirroredChar", { x, y, (double) code, Flag (horizontal) }, {},
              [&] { CArtist::DrawMirroredChar (x, y, code, horizontal); });
}

// Logs and composes a text with an accidental.
void CRecordingArtist::DrawTextWithAccidental (float x, float y, const juce::String& text, const TFontInfo& font,
                                               int justify, bool large)
{
    Composed ("DrawTextWithAccidental",
              { x, y, (double) font.m_id, (double) font.m_size, (double) font.m_style, (double) justify, Flag (large) },
              text, [&] { CArtist::DrawTextWithAccidental (x, y, text, font, justify, large); });
}

// Logs and composes a glyph line.
int CRecordingArtist::DrawGlyphLine (CPoint& from, CPoint& to, std::uint16_t code)
{
    int result = 0;
    Composed ("DrawGlyphLine", { (double) from.m_x, (double) from.m_y, (double) to.m_x, (double) to.m_y, (double) code },
              {}, [&] { result = CArtist::DrawGlyphLine (from, to, code); });
    return result;
}

// Logs and composes a left-aligned number.
void CRecordingArtist::DrawNumberLeft (float x, float y, int n)
{
    Composed ("DrawNumberLeft", { x, y, (double) n }, {}, [&] { CArtist::DrawNumberLeft (x, y, n); });
}

// Logs and composes a right-aligned number.
void CRecordingArtist::DrawNumberRight (float x, float y, int n)
{
    Composed ("DrawNumberRight", { x, y, (double) n }, {}, [&] { CArtist::DrawNumberRight (x, y, n); });
}

// Logs and composes a centred number.
void CRecordingArtist::DrawNumberCentred (float x, float y, int n)
{
    Composed ("DrawNumberCentred", { x, y, (double) n }, {}, [&] { CArtist::DrawNumberCentred (x, y, n); });
}

// --- text primitives

// Logs rotated text.
void CRecordingArtist::DrawRotatedText (const juce::String& text, float x, float y, int degrees)
{
    Log ("DrawRotatedText", { x, y, (double) degrees }, text);
}

// Logs mirrored text.
void CRecordingArtist::DrawMirroredText (const juce::String& text, float x, float y, bool horizontal)
{
    Log ("DrawMirroredText", { x, y, Flag (horizontal) }, text);
}

// Logs left-aligned text.
void CRecordingArtist::TextLeft (float x, float y, const juce::String& text)
{
    Log ("TextLeft", { x, y }, text);
}

// Logs centred text.
void CRecordingArtist::TextCentred (float x, float y, const juce::String& text)
{
    Log ("TextCentred", { x, y }, text);
}

// Logs right-aligned text.
void CRecordingArtist::TextRight (float x, float y, const juce::String& text)
{
    Log ("TextRight", { x, y }, text);
}

// --- composed line operations

// Logs and composes ledger lines.
void CRecordingArtist::DrawLedgerLines (float x, int yMiddle, int position, float spacing, int width, float thickness)
{
    Composed ("DrawLedgerLines", { x, (double) yMiddle, (double) position, spacing, (double) width, thickness }, {},
              [&] { CArtist::DrawLedgerLines (x, yMiddle, position, spacing, width, thickness); });
}

// Logs and composes staff lines.
void CRecordingArtist::DrawStaffLines (float x, float yMiddle, float width, float spacing, std::int16_t lineMask,
                                       float thickness)
{
    Composed ("DrawStaffLines", { x, yMiddle, width, spacing, (double) static_cast<std::uint16_t> (lineMask), thickness },
              {}, [&] { CArtist::DrawStaffLines (x, yMiddle, width, spacing, lineMask, thickness); });
}

// Logs and composes a bar line.
void CRecordingArtist::DrawBarline (float x, float yTop, float yBottom, int kind, int align, float thickness)
{
    Composed ("DrawBarline", { x, yTop, yBottom, (double) kind, (double) align, thickness }, {},
              [&] { CArtist::DrawBarline (x, yTop, yBottom, kind, align, thickness); });
}

// Logs and composes an arc curve.
void CRecordingArtist::DrawArcCurve (const TArc& a, float thickness, float dashLength, int kind)
{
    Composed ("DrawArcCurve",
              { (double) a.m_x0, (double) a.m_y0, (double) a.m_xc, (double) a.m_yc, (double) a.m_x3, (double) a.m_y3,
                thickness, dashLength, (double) kind },
              {}, [&] { CArtist::DrawArcCurve (a, thickness, dashLength, kind); });
}

// Logs and composes a stroked curve.
void CRecordingArtist::StrokeCurve (const TCurve& c, float thickness, int lineType)
{
    Composed ("StrokeCurve",
              { (double) c.m_x0, (double) c.m_y0, (double) c.m_x1, (double) c.m_y1, (double) c.m_x2, (double) c.m_y2,
                (double) c.m_x3, (double) c.m_y3, thickness, (double) lineType },
              {}, [&] { CArtist::StrokeCurve (c, thickness, lineType); });
}

// Logs and composes a styled line.
void CRecordingArtist::DrawStyledLine (float x0, float y0, float x1, float y1, int style, float thickness)
{
    Composed ("DrawStyledLine", { x0, y0, x1, y1, (double) style, thickness }, {},
              [&] { CArtist::DrawStyledLine (x0, y0, x1, y1, style, thickness); });
}

// Logs and composes a stem.
void CRecordingArtist::DrawStem (float x, int yA, int yB, bool up, float thickness)
{
    Composed ("DrawStem", { x, (double) yA, (double) yB, Flag (up), thickness }, {},
              [&] { CArtist::DrawStem (x, yA, yB, up, thickness); });
}

// Logs and composes a beam.
void CRecordingArtist::DrawBeam (const CPoint& start, const CPoint& end, CPoint& left, CPoint& right, int thickness,
                                 bool unused1, bool unused2, int level, int gap, bool thirdRight, bool thirdLeft)
{
    Composed ("DrawBeam",
              { (double) start.m_x, (double) start.m_y, (double) end.m_x, (double) end.m_y, (double) left.m_x,
                (double) left.m_y, (double) right.m_x, (double) right.m_y, (double) thickness, (double) level,
                (double) gap, Flag (thirdRight), Flag (thirdLeft) },
              {}, [&] {
                  CArtist::DrawBeam (start, end, left, right, thickness, unused1, unused2, level, gap, thirdRight,
                                     thirdLeft);
              });
}

// Logs and composes a beam from point records.
void CRecordingArtist::DrawBeamPoints (CPoint& start, CPoint& end, CPoint& left, CPoint& right, int thickness,
                                       bool unused1, bool unused2)
{
    Composed ("DrawBeamPoints",
              { (double) start.m_x, (double) start.m_y, (double) end.m_x, (double) end.m_y, (double) left.m_x,
                (double) left.m_y, (double) right.m_x, (double) right.m_y, (double) thickness },
              {}, [&] { CArtist::DrawBeamPoints (start, end, left, right, thickness, unused1, unused2); });
}

// Logs and composes an enclosure.
void CRecordingArtist::DrawEnclosure (const CRect& r, int shape, float unused, int lineType, float cornerOrFill,
                                      float thickness, bool pointLeft)
{
    Composed ("DrawEnclosure",
              { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height, (double) shape,
                (double) lineType, cornerOrFill, thickness, Flag (pointLeft) },
              {}, [&] { CArtist::DrawEnclosure (r, shape, unused, lineType, cornerOrFill, thickness, pointLeft); });
}

// Logs and composes a filled rounded rectangle.
void CRecordingArtist::FillRoundedRect (const CRect& r, float corner)
{
    Composed ("FillRoundedRect", { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height, corner }, {},
              [&] { CArtist::FillRoundedRect (r, corner); });
}

// Logs and composes a selection handle.
void CRecordingArtist::DrawHandle (int x, int y, int size, bool filled)
{
    Composed ("DrawHandle", { (double) x, (double) y, (double) size, Flag (filled) }, {},
              [&] { CArtist::DrawHandle (x, y, size, filled); });
}

// --- line and shape primitives

// Logs a curve.
void CRecordingArtist::DrawCurve (TCurve& c, float thickness, float dashLength, int kind)
{
    Log ("DrawCurve", { (double) c.m_x0, (double) c.m_y0, (double) c.m_x1, (double) c.m_y1, (double) c.m_x2,
                        (double) c.m_y2, (double) c.m_x3, (double) c.m_y3, thickness, dashLength, (double) kind });
}

// Logs a dashed line.
void CRecordingArtist::DrawDashedLine (float x0, float y0, float x1, float y1, float thickness)
{
    Log ("DrawDashedLine", { x0, y0, x1, y1, thickness });
}

// Logs a round line.
void CRecordingArtist::DrawRoundLine (float x0, float y0, float x1, float y1, float thickness, bool rounded)
{
    Log ("DrawRoundLine", { x0, y0, x1, y1, thickness, Flag (rounded) });
}

// Logs a horizontal bar.
void CRecordingArtist::DrawHBar (float x0, float y, float x1, float thickness, int align)
{
    Log ("DrawHBar", { x0, y, x1, thickness, (double) align });
}

// Logs a vertical bar.
void CRecordingArtist::DrawVBar (float x, float y0, float y1, float thickness, int align)
{
    Log ("DrawVBar", { x, y0, y1, thickness, (double) align });
}

// Logs a filled path by its bounds.
void CRecordingArtist::FillPath (juce::Path path)
{
    const auto b = path.getBounds();
    Log ("FillPath", { b.getX(), b.getY(), b.getWidth(), b.getHeight() });
}

// Logs a stroked path by its bounds and stroke.
void CRecordingArtist::StrokePath (juce::Path path, int lineType, float thickness, int dash, int gap)
{
    const auto b = path.getBounds();
    Log ("StrokePath", { b.getX(), b.getY(), b.getWidth(), b.getHeight(), (double) lineType, thickness, (double) dash,
                         (double) gap });
}

// Logs a thick line.
void CRecordingArtist::DrawThickLine (float x0, float y0, float x1, float y1, float thickness)
{
    Log ("DrawThickLine", { x0, y0, x1, y1, thickness });
}

// Logs an arrow.
void CRecordingArtist::DrawArrow (CPoint& from, CPoint& to, bool straight, float headLength, float thickness)
{
    Log ("DrawArrow", { (double) from.m_x, (double) from.m_y, (double) to.m_x, (double) to.m_y, Flag (straight),
                        headLength, thickness });
}

// Logs an arrow head.
void CRecordingArtist::DrawArrowHead (CPoint& base, CPoint& tip, float width, float length, bool barbed, bool filled)
{
    Log ("DrawArrowHead", { (double) base.m_x, (double) base.m_y, (double) tip.m_x, (double) tip.m_y, width, length,
                            Flag (barbed), Flag (filled) });
}

// Logs a rectangle outline.
void CRecordingArtist::DrawRect (const CRect& r, float thickness)
{
    Log ("DrawRect", { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height, thickness });
}

// Logs a filled float rectangle.
void CRecordingArtist::FillRectF (float x, float y, float w, float h)
{
    Log ("FillRectF", { x, y, w, h });
}

// Logs a filled rectangle.
void CRecordingArtist::FillRect (const CRect& r)
{
    Log ("FillRect", { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height });
}

// Logs a filled rounded rectangle.
void CRecordingArtist::FillRoundedRectF (float x, float y, float w, float h, float corner)
{
    Log ("FillRoundedRectF", { x, y, w, h, corner });
}

// Logs a filled ellipse.
void CRecordingArtist::FillEllipse (float x, float y, float w, float h)
{
    Log ("FillEllipse", { x, y, w, h });
}

// Logs an erased rectangle.
void CRecordingArtist::EraseRect (const CRect& r)
{
    Log ("EraseRect", { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height });
}

// Logs a pattern-filled rectangle.
void CRecordingArtist::FillPatternRect (const CRect& r)
{
    Log ("FillPatternRect", { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height });
}

// Logs a pattern-filled ellipse.
void CRecordingArtist::FillPatternEllipse (const CRect& r)
{
    Log ("FillPatternEllipse", { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height });
}

// Logs a pattern-filled rounded rectangle.
void CRecordingArtist::FillPatternRoundedRect (const CRect& r, float corner)
{
    Log ("FillPatternRoundedRect", { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height, corner });
}

// Logs an ellipse outline.
void CRecordingArtist::DrawEllipse (const CRect& r, float thickness)
{
    Log ("DrawEllipse", { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height, thickness });
}

// Logs a circle.
void CRecordingArtist::DrawCircle (float x, float y, float diameter, float thickness, bool filled)
{
    Log ("DrawCircle", { x, y, diameter, thickness, Flag (filled) });
}

// Logs a rounded rectangle outline.
void CRecordingArtist::DrawRoundedRect (const CRect& r, float corner, float thickness)
{
    Log ("DrawRoundedRect",
         { (double) r.m_x, (double) r.m_y, (double) r.m_width, (double) r.m_height, corner, thickness });
}

// --- measuring from the table

// The table width, rounded to the nearest.
int CRecordingArtist::GetCharWidth (std::uint16_t code)
{
    return static_cast<int> (std::nearbyint (GetCharWidthF (code)));
}

// The table width of a character.
float CRecordingArtist::GetCharWidthF (std::uint16_t code)
{
    const auto found = m_charWidths.find (code);
    return found != m_charWidths.end() ? found->second : m_defaultCharWidth;
}

// The sum of the table widths, rounded.
int CRecordingArtist::GetStringWidth (const juce::String& text)
{
    float w = 0.0f;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        w += GetCharWidthF (static_cast<std::uint16_t> (p.getAndAdvance()));
    return static_cast<int> (std::nearbyint (w));
}

// The fixed metrics.
void CRecordingArtist::GetFontMetrics (TFontMetrics& metrics)
{
    const float charWidth = metrics.m_charWidth;
    metrics = m_metrics;
    metrics.m_charWidth = charWidth;
}

// --- fonts, colours

// Logs a pushed font.
void CRecordingArtist::PushFont()
{
    Log ("PushFont", {});
    CArtist::PushFont();
}

// Logs a popped font; the font it selects is logged by SetFont.
void CRecordingArtist::PopFont()
{
    Composed ("PopFont", {}, {}, [&] { CArtist::PopFont(); });
}

// Logs the font selected and keeps it as the current font.
void CRecordingArtist::SetFont (int fontId, float height, int style, int rotation)
{
    Log ("SetFont", { (double) fontId, height, (double) style, (double) rotation });
    CArtist::SetFont (fontId, height, style, rotation);
}

// Logs a fitted text width.
void CRecordingArtist::FitTextWidth (const juce::String& text, float width)
{
    Log ("FitTextWidth", { width }, text);
}

// Logs a colour as its ARGB value.
void CRecordingArtist::SetColour (juce::Colour colour)
{
    Log ("SetColour", { (double) colour.getARGB() });
}

// Logs a paper pattern.
void CRecordingArtist::SetPattern (int pattern)
{
    Log ("SetPattern", { (double) pattern });
    CArtist::SetPattern (pattern);
}

// The score current and this artist in use for the page's drawing only.
void CRecordingArtist::RecordPage (CScore& score, int page, bool relayout)
{
    const juce::ScopedValueSetter<CScore*> current (gScore, &score);
    score.m_zoom = 100;
    CPage* drawn = score.GetPage (page);
    if (drawn == nullptr)
        return;
    if (relayout)
        drawn->Relayout();
    const CArtistSwap recording (*this);
    drawn->Draw();
}
