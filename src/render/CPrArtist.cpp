#include "render/CPrArtist.h"

#include "render/FontTable.h"

#include <algorithm>
#include <cmath>

CPrArtist gPrintArtist;
TPrintLinks gPrintLinks;

namespace
{
    // A font of size s is set at a character height of this many s.
    constexpr float PRINT_FONT_HEIGHT = 1.35f;
    // FitTextWidth measures at this many s.
    constexpr float PRINT_FIT_HEIGHT = 1.3f;
    // The screen's framework font is this many s high.
    constexpr float SCREEN_FONT_HEIGHT = 1.3f;
    // The style bits of a font.
    constexpr int STYLE_BOLD = 1;
    constexpr int STYLE_ITALIC = 2;
    // The dash of a dashed line pen, when none is given.
    constexpr int DEFAULT_DASH = 14;

    // Cuts toward zero, NaN to 0.
    int TruncP (double v)
    {
        if (! (v == v))
            return 0;
        return static_cast<int> (std::clamp (v, -2147483648.0, 2147483647.0));
    }

    // A pen width as the device draws it: whole units, at least one.
    double PenWidth (double width)
    {
        return std::max (1, TruncP (width));
    }

    // A solid pen.
    TDevicePen SolidPen (double width, TDevicePen::TCap cap)
    {
        TDevicePen pen;
        pen.width = width;
        pen.cap = cap;
        return pen;
    }

    // The pen ends of the look: round in the groove look, else square.
    TDevicePen::TCap LookCap()
    {
        return gGrooveSet ? TDevicePen::TCap::round : TDevicePen::TCap::square;
    }

    // A straight segment as a path.
    juce::Path Segment (float x0, float y0, float x1, float y1)
    {
        juce::Path path;
        path.startNewSubPath (x0, y0);
        path.lineTo (x1, y1);
        return path;
    }

    // One cubic curve as a path.
    juce::Path Bezier (juce::Point<float> p0, juce::Point<float> p1, juce::Point<float> p2, juce::Point<float> p3)
    {
        juce::Path path;
        path.startNewSubPath (p0);
        path.cubicTo (p1, p2, p3);
        return path;
    }
}

// Made before start-up: no device, clip bounds 0.
CPrArtist::CPrArtist() = default;

// Keeps gArtist, points it here, then sets up the device at the page size.
void CPrArtist::BeginPrinting (CPrintDevice& device, int physicalWidth, int physicalHeight, int offsetX, int offsetY)
{
    int pageWidth = 0, pageHeight = 0;
    if (gPrintLinks.getPageSize)
        gPrintLinks.getPageSize (pageWidth, pageHeight);

    if (gArtist != this)
        m_pSavedArtist = gArtist;
    gArtist = this;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_deviceColour = juce::Colours::black;
    device.SetTextColour (m_deviceColour);
    SetupDevice (device, physicalWidth, physicalHeight, pageWidth, pageHeight);
}

// The whole page as the clip, text unrotated on the baseline-left, the scales.
void CPrArtist::SetupDevice (CPrintDevice& device, int physicalWidth, int physicalHeight, int pageWidth,
                             int pageHeight)
{
    m_pDevice = &device;
    m_textShares.clear();
    m_clip = { 0, 0, pageWidth, pageHeight };
    m_savedClips.clear();
    m_fontRotation = 0;
    device.SetTextAlign (TTextAlign::baselineLeft);
    m_deviceWidth = physicalWidth;
    m_deviceHeight = physicalHeight;
    m_pageWidth = pageWidth;
    m_pageHeight = pageHeight;
    m_xScale = pageWidth > 0 ? static_cast<float> (physicalWidth) / static_cast<float> (pageWidth) : 0.0f;
    m_yScale = pageHeight > 0 ? static_cast<float> (physicalHeight) / static_cast<float> (pageHeight) : 0.0f;
}

// gArtist back as it was; the device and its font are let go.
void CPrArtist::EndPrinting()
{
    if (gArtist == this)
        gArtist = m_pSavedArtist != nullptr ? m_pSavedArtist : &gScreenArtist;
    m_pSavedArtist = nullptr;
    m_pDevice = nullptr;
}

// Everything of a job forgotten, the base state too.
void CPrArtist::ResetPrinting()
{
    ResetState();
    m_clip = {};
    m_savedClips.clear();
    m_xScale = m_yScale = 0.0f;
    m_deviceWidth = m_deviceHeight = 0;
    m_pageWidth = m_pageHeight = 0;
    m_fontRotation = 0;
    m_offsetX = m_offsetY = 0;
    m_pDevice = nullptr;
    m_deviceColour = juce::Colours::black;
    m_pSavedArtist = nullptr;
    m_textShares.clear();
    m_bFitted = false;
}

// x * deviceWidth / pageWidth - offsetX.
float CPrArtist::DevX (float x) const
{
    if (m_pageWidth == 0)
        return 0.0f;
    return x * static_cast<float> (m_deviceWidth) / static_cast<float> (m_pageWidth) - static_cast<float> (m_offsetX);
}

// y * deviceHeight / pageHeight - offsetY.
float CPrArtist::DevY (float y) const
{
    if (m_pageHeight == 0)
        return 0.0f;
    return y * static_cast<float> (m_deviceHeight) / static_cast<float> (m_pageHeight) - static_cast<float> (m_offsetY);
}

// A page box from its converted corners.
juce::Rectangle<float> CPrArtist::DevBox (float x, float y, float w, float h) const
{
    return juce::Rectangle<float>::leftTopRightBottom (DevX (x), DevY (y), DevX (x + w), DevY (y + h));
}

// Scaled, then moved by the offsets: the same conversion as DevX and DevY.
juce::Path CPrArtist::ToDevice (juce::Path path) const
{
    path.applyTransform (juce::AffineTransform::scale (m_xScale, m_yScale)
                             .translated (-static_cast<float> (m_offsetX), -static_cast<float> (m_offsetY)));
    return path;
}

// Fills on the device, if any.
void CPrArtist::DeviceFill (const juce::Path& path, juce::Colour colour)
{
    if (m_pDevice != nullptr)
        m_pDevice->Fill (path, colour);
}

// Strokes in the device colour on the device, if any.
void CPrArtist::DeviceStroke (const juce::Path& path, const TDevicePen& pen)
{
    if (m_pDevice != nullptr)
        m_pDevice->Stroke (path, pen, m_deviceColour);
}

// ---------------------------------------------------------------------------
// Clipping and states

// The stored clip bounds.
void CPrArtist::GetClipBounds (CRect& out)
{
    out = m_clip;
}

// The rectangle becomes the clip bounds and the device's clip region.
bool CPrArtist::ClipToRect (const CRect& rect)
{
    m_clip = rect;
    if (m_pDevice != nullptr)
        m_pDevice->SetClipRect (DevBox ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height)
                                    .toDouble());
    return rect.m_width > 0 && rect.m_height > 0;
}

// Keeps the device's state and the clip bounds that go with it.
void CPrArtist::SaveState()
{
    m_savedClips.push_back (m_clip);
    if (m_pDevice != nullptr)
        m_pDevice->SaveState();
}

// The current font unrotated again, then the device's kept state and the
// clip bounds kept with it: the device takes its clip region back, and
// the bounds a later item narrows its own clip from must be that region,
// not the one the item drawn before it narrowed to.
void CPrArtist::RestoreState()
{
    Rotate (0, {});
    if (! m_savedClips.empty())
    {
        m_clip = m_savedClips.back();
        m_savedClips.pop_back();
    }
    if (m_pDevice != nullptr)
        m_pDevice->RestoreState();
}

// ---------------------------------------------------------------------------
// Text

// Text at a converted point with an alignment; baseline-left afterwards.
void CPrArtist::DeviceText (float x, float y, const juce::String& text, TTextAlign align)
{
    if (m_pDevice == nullptr)
        return;

    // The layout placed the text by its width on the screen; a face that
    // prints it wider is narrowed for this text to that width, so that
    // texts set side by side (syllables, words of a line) neither touch
    // nor overlap on paper.
    const float printed = DeviceWidth (text);
    const float screen = ScreenWidth (text);
    const bool narrowed = screen > 0.0f && printed > screen;
    if (narrowed)
    {
        const double average = m_pDevice->GetAverageCharWidth();
        m_pDevice->SelectFont (MakeDeviceFont (ScaleY (PRINT_FONT_HEIGHT * m_fontHeight * TextHeightShare (m_fontId, m_fontStyle)),
                                               static_cast<float> (average * screen / printed), m_fontRotation));
    }

    m_pDevice->SetTextAlign (align);
    m_pDevice->DrawText (DevX (x), DevY (y), text);
    m_pDevice->SetTextAlign (TTextAlign::baselineLeft);

    if (narrowed)
        SelectDeviceFont();
}

// The device width of a text in page units, 0 without a device.
float CPrArtist::DeviceWidth (const juce::String& text)
{
    if (m_pDevice == nullptr || ! (m_xScale > 0.0f))
        return 0.0f;
    return static_cast<float> (m_pDevice->MeasureText (text)) / m_xScale;
}

// The width the screen's font gives a text, page units; 0 for the music
// font and for a font fitted to a width (their glyphs are placed by the
// device's own measure).
float CPrArtist::ScreenWidth (const juce::String& text)
{
    if (m_bFitted || m_fontId == gMusicFont.m_id || text.isEmpty())
        return 0.0f;
    return CurrentFont().getStringWidthFloat (text);
}

// The current font on the device at its printed height and rotation.
void CPrArtist::SelectDeviceFont()
{
    if (m_pDevice != nullptr)
        m_pDevice->SelectFont (MakeDeviceFont (ScaleY (PRINT_FONT_HEIGHT * m_fontHeight * TextHeightShare (m_fontId, m_fontStyle)), 0.0f,
                                               m_fontRotation));
}

// Text starting at the point.
void CPrArtist::TextLeft (float x, float y, const juce::String& text)
{
    DeviceText (x, y, text, TTextAlign::baselineLeft);
}

// Text centred on the point.
void CPrArtist::TextCentred (float x, float y, const juce::String& text)
{
    DeviceText (x, y, text, TTextAlign::baselineCentre);
}

// Text ending at the point.
void CPrArtist::TextRight (float x, float y, const juce::String& text)
{
    DeviceText (x, y, text, TTextAlign::baselineRight);
}

// One character ending at devX (x) + ScaleX (dx).
void CPrArtist::DrawCharRight (float x, float y, float dx, std::uint16_t code)
{
    if (m_pDevice == nullptr)
        return;

    m_pDevice->SetTextAlign (TTextAlign::baselineRight);
    m_pDevice->DrawText (DevX (x) + ScaleX (dx), DevY (y), juce::String::charToString (static_cast<juce::juce_wchar> (code)));
    m_pDevice->SetTextAlign (TTextAlign::baselineLeft);
}

// The font turned by the angle for the text, then straight again.
void CPrArtist::DrawRotatedText (const juce::String& text, float x, float y, int degrees)
{
    SetFont (m_fontId, m_fontHeight, m_fontStyle, degrees);
    TextLeft (x, y, text);
    SetFont (m_fontId, m_fontHeight, m_fontStyle, 0);
}

// Paper cannot mirror text: it is turned half round instead, about its
// start or, upside down, about its end.
void CPrArtist::DrawMirroredText (const juce::String& text, float x, float y, bool horizontal)
{
    if (horizontal)
    {
        SetFont (m_fontId, m_fontHeight, m_fontStyle, 180);
        TextLeft (x, y, text);
    }
    else
    {
        const float end = x + static_cast<float> (GetStringWidth (text));
        SetFont (m_fontId, m_fontHeight, m_fontStyle, -180);
        TextLeft (end, y, text);
    }
    SetFont (m_fontId, m_fontHeight, m_fontStyle, 0);
}

// ---------------------------------------------------------------------------
// Curves and lines

// A crescent of two cubics over the curve stroked a third of the thickness
// wide, a dashed slur of parallel one-unit strokes, or the base's dots.
void CPrArtist::DrawCurve (TCurve& curve, float thickness, float dashLength, int kind)
{
    if (kind == 2)
    {
        CArtist::DrawCurve (curve, thickness, dashLength, kind);
        return;
    }

    float t = thickness;
    if (gGrooveSet)
        t = 1.6f * t;
    float c = ScaleY (t);

    const juce::Point<float> p0 (DevX ((float) curve.m_x0), DevY ((float) curve.m_y0));
    juce::Point<float> p1 (DevX ((float) curve.m_x1), DevY ((float) curve.m_y1));
    juce::Point<float> p2 (DevX ((float) curve.m_x2), DevY ((float) curve.m_y2));
    const juce::Point<float> p3 (DevX ((float) curve.m_x3), DevY ((float) curve.m_y3));

    if (kind != 1)
    {
        const juce::Point<float> down (0.0f, 1.5f * c);
        juce::Path crescent = Bezier (p0, p1, p2, p3);
        crescent.cubicTo (p2 + down, p1 + down, p0);
        crescent.closeSubPath();
        DeviceFill (crescent, m_deviceColour);
        // The curve itself a third of the thickness wide, as the screen
        // strokes it: the crescent alone thins out to nothing at its tips,
        // which left a printed tie (a broken tie's short second half most)
        // narrower than the screen's.
        DeviceStroke (Bezier (p0, p1, p2, p3), SolidPen (c / 3.0f, TDevicePen::TCap::flat));
        return;
    }

    TDevicePen pen;
    if (gGrooveSet)
    {
        pen.width = PenWidth (0.75f * c);
        pen.dashes = { 3.0 * pen.width, pen.width };
        c = c / 2.0f;
    }
    else
    {
        pen.width = 1.0;
        pen.dashes = { (double) TruncP (3.0f * c), (double) TruncP (3.0f * c) };
    }

    // At most a few hundred strokes: a thickness that is not a number or is
    // absurdly large must not hold the job.
    const int strokes = std::clamp (static_cast<int> (std::ceil (2.0f * c)), 0, 1000);
    for (int i = 0; i < strokes; ++i)
    {
        DeviceStroke (Bezier (p0, p1, p2, p3), pen);
        p1.y += 1.0f;
        p2.y += 1.0f;
    }
}

// A dashed segment: dashes trunc(5f), gaps trunc(4f), width trunc(f), f = ScaleX (t).
void CPrArtist::DrawDashedLine (float x0, float y0, float x1, float y1, float thickness)
{
    const float f = ScaleX (thickness);
    TDevicePen pen = SolidPen (PenWidth (f), TDevicePen::TCap::flat);
    pen.dashes = { (double) TruncP (5.0f * f), (double) TruncP (4.0f * f) };
    DeviceStroke (Segment (DevX (x0), DevY (y0), DevX (x1), DevY (y1)), pen);
}

// One segment with rounded or flat ends.
void CPrArtist::DrawRoundLine (float x0, float y0, float x1, float y1, float thickness, bool rounded)
{
    DeviceStroke (Segment (DevX (x0), DevY (y0), DevX (x1), DevY (y1)),
                  SolidPen (PenWidth (ScaleX (thickness)), rounded ? TDevicePen::TCap::round : TDevicePen::TCap::flat));
}

// The thickness as given: no alignment, no minimum.
void CPrArtist::DrawHBar (float x0, float y, float x1, float thickness, int)
{
    FillRectF (std::min (x0, x1), y, std::abs (x1 - x0), thickness);
}

// Moved by the alignment, no minimum and no opacity change.
void CPrArtist::DrawVBar (float x, float y0, float y1, float thickness, int align)
{
    if (align == 1)
        x -= thickness / 2.0f;
    else if (align == 2)
        x -= thickness;

    FillRectF (x, std::min (y0, y1), thickness, std::abs (y1 - y0) + 1.0f);
}

// The path in device units, filled in the device colour.
void CPrArtist::FillPath (juce::Path path)
{
    DeviceFill (ToDevice (std::move (path)), m_deviceColour);
}

// Dots of 2t every 5t, or a dashed or solid pen of ScaleX (t).
void CPrArtist::StrokePath (juce::Path path, int lineType, float thickness, int dash, int gap)
{
    const float t = thickness;

    if (lineType == 2)
    {
        DotAlongPath (path, 5.0f * t, 2.0f * t);
        return;
    }

    TDevicePen pen = SolidPen (ScaleX (t), LookCap());

    if (lineType == 1)
    {
        const int d = dash != 0 ? dash : DEFAULT_DASH;
        const int g = gap != 0 ? gap : d / 2;
        pen.dashes = { (double) ScaleX ((float) d), (double) ScaleX ((float) g) };
    }

    DeviceStroke (ToDevice (std::move (path)), pen);
}

// A flat-ended segment of at least one unit, moved down by half its width.
void CPrArtist::DrawThickLine (float x0, float y0, float x1, float y1, float thickness)
{
    const float f = std::max (ScaleX (thickness), 1.0f);
    DeviceStroke (Segment (DevX (x0), DevY (y0) + f / 2.0f, DevX (x1), DevY (y1) + f / 2.0f),
                  SolidPen (TruncP (f), TDevicePen::TCap::flat));
}

// The head first, then a quarter-ellipse arc or a straight shaft.
void CPrArtist::DrawArrow (CPoint& from, CPoint& to, bool straight, float headLength, float thickness)
{
    const float c = static_cast<float> (TruncP (0.8 * headLength));
    const bool curved = ! straight && to.m_x != from.m_x && to.m_y != from.m_y;

    CPoint base = from;
    if (curved)
    {
        const int half = std::abs (to.m_y - from.m_y) / 2;
        base = { to.m_x - (to.m_x - from.m_x) / 12, from.m_y < to.m_y ? to.m_y - half : to.m_y + half };
    }
    CPoint tip = to;
    DrawArrowHead (base, tip, c, c, false, true);

    const float fx = DevX ((float) from.m_x), fy = DevY ((float) from.m_y);
    const float tx = DevX ((float) to.m_x), ty = DevY ((float) to.m_y);
    const float d = ScaleX (thickness);

    if (! straight && fx != tx)
    {
        // The screen's quarter ellipse about (from.x, to.y), its end drawn
        // back d units toward from.
        const double toRadians = juce::MathConstants<double>::pi / 180.0;
        double startAngle = 0.0, endAngle = 0.0;
        if (fy > ty)
        {
            startAngle = 180.0;
            endAngle = tx > fx ? 90.0 : 270.0;
        }
        else
        {
            startAngle = 0.0;
            endAngle = tx < fx ? -90.0 : 90.0;
        }

        const float rx = std::abs (tx - fx), ry = std::abs (ty - fy);
        if (ry > 0.0f)
        {
            const double back = std::asin (std::min (1.0, static_cast<double> (d) / ry)) / toRadians;
            endAngle += endAngle > startAngle ? -back : back;
        }

        juce::Path arc;
        arc.addCentredArc (fx, ty, rx, ry, 0.0f, (float) (startAngle * toRadians), (float) (endAngle * toRadians), true);
        DeviceStroke (arc, SolidPen (PenWidth (d), TDevicePen::TCap::flat));
        return;
    }

    const float dx = tx - fx, dy = ty - fy;
    const float length = std::sqrt (dx * dx + dy * dy);
    const float cut = length > 0.0f ? std::min (d, length) / length : 0.0f;
    DeviceStroke (Segment (fx, fy, tx - dx * cut, ty - dy * cut), SolidPen (PenWidth (1.1f * d), TDevicePen::TCap::flat));
}

// The screen's five-point outline in device units, never rounded.
void CPrArtist::DrawArrowHead (CPoint& base, CPoint& tip, float width, float length, bool barbed, bool filled)
{
    const juce::Path path = ToDevice (ArrowHeadOutline (base, tip, width, length, barbed));

    if (filled)
        DeviceFill (path, m_deviceColour);
    else
        DeviceStroke (path, SolidPen (1.0, TDevicePen::TCap::flat));
}

// ---------------------------------------------------------------------------
// Shapes

// The device box outlined with a pen of ScaleX (t).
void CPrArtist::DrawRect (const CRect& rect, float thickness)
{
    juce::Path path;
    path.addRectangle (DevBox ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height));
    DeviceStroke (path, SolidPen (ScaleX (thickness), TDevicePen::TCap::square));
}

// The device box filled in the device colour.
void CPrArtist::FillRectF (float x, float y, float w, float h)
{
    juce::Path path;
    path.addRectangle (DevBox (x, y, w, h));
    DeviceFill (path, m_deviceColour);
}

// The integer rectangle as FillRectF.
void CPrArtist::FillRect (const CRect& rect)
{
    FillRectF ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height);
}

// The device box with corners of the corner's whole units, not scaled.
void CPrArtist::FillRoundedRectF (float x, float y, float w, float h, float corner)
{
    juce::Path path;
    path.addRoundedRectangle (DevBox (x, y, w, h), static_cast<float> (TruncP (corner)) / 2.0f);
    DeviceFill (path, m_deviceColour);
}

// The ellipse in the device box.
void CPrArtist::FillEllipse (float x, float y, float w, float h)
{
    juce::Path path;
    path.addEllipse (DevBox (x, y, w, h));
    DeviceFill (path, m_deviceColour);
}

// White, the device colour left as it was.
void CPrArtist::EraseRect (const CRect& rect)
{
    juce::Path path;
    path.addRectangle (DevBox ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height));
    DeviceFill (path, juce::Colours::white);
}

// Paper has no pattern: white.
void CPrArtist::FillPatternRect (const CRect& rect)
{
    EraseRect (rect);
}

// A white ellipse.
void CPrArtist::FillPatternEllipse (const CRect& rect)
{
    juce::Path path;
    path.addEllipse (DevBox ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height));
    DeviceFill (path, juce::Colours::white);
}

// A white rounded rectangle, the corner scaled.
void CPrArtist::FillPatternRoundedRect (const CRect& rect, float corner)
{
    juce::Path path;
    path.addRoundedRectangle (DevBox ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height),
                              ScaleX (corner) / 2.0f);
    DeviceFill (path, juce::Colours::white);
}

// The ellipse outlined with a pen of ScaleX (t).
void CPrArtist::DrawEllipse (const CRect& rect, float thickness)
{
    juce::Path path;
    path.addEllipse (DevBox ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height));
    DeviceStroke (path, SolidPen (ScaleX (thickness), TDevicePen::TCap::flat));
}

// A circle of device diameter r about the point, filled or outlined inside it.
void CPrArtist::DrawCircle (float x, float y, float diameter, float thickness, bool filled)
{
    const float r = ScaleX (diameter), w = ScaleX (thickness);
    const float e = (r + 1.0f) / 2.0f;
    const float left = DevX (x) - e + 1.0f, top = DevY (y) - e;
    juce::Path path;

    if (filled)
    {
        path.addEllipse (left, top, r, r);
        DeviceFill (path, m_deviceColour);
        return;
    }

    const float inset = std::max (w / 2.0f, 1.0f);
    const float size = r - static_cast<float> (TruncP (inset)) / 2.0f;
    path.addEllipse (left + inset / 2.0f, top + inset / 2.0f, size, size);
    DeviceStroke (path, SolidPen (w, TDevicePen::TCap::flat));
}

// The device box outlined with rounded corners, no inset.
void CPrArtist::DrawRoundedRect (const CRect& rect, float corner, float thickness)
{
    juce::Path path;
    path.addRoundedRectangle (DevBox ((float) rect.m_x, (float) rect.m_y, (float) rect.m_width, (float) rect.m_height),
                              ScaleX (corner) / 2.0f);
    DeviceStroke (path, SolidPen (ScaleX (thickness), TDevicePen::TCap::flat));
}

// Handles are an editing aid: never on paper.
void CPrArtist::DrawHandle (int, int, int, bool)
{
}

// ---------------------------------------------------------------------------
// Measuring

// The device width of the character in page units, truncated.
int CPrArtist::GetCharWidth (std::uint16_t code)
{
    return TruncP (GetCharWidthF (code));
}

// The screen's measures of the current font, and the device's widest
// advance. Layouts place a text by these (its top, then its baseline an
// ascent below), so a text prints on the rows where the screen draws it;
// the device's own ascent, a share of the height, is smaller than the
// screen's, most of all in the music font, and set the dynamics' letters
// several spaces higher on paper than on the screen.
void CPrArtist::GetFontMetrics (TFontMetrics& metrics)
{
    CArtist::GetFontMetrics (metrics);
    const TDeviceFontMetrics device = m_pDevice != nullptr ? m_pDevice->GetFontMetrics() : TDeviceFontMetrics {};
    const float share = device.height > 0.0 ? m_fontHeight / static_cast<float> (device.height) : 0.0f;
    metrics.m_charWidth = static_cast<float> (device.maxCharWidth) * share;
}

// The device width of the character in page units.
float CPrArtist::GetCharWidthF (std::uint16_t code)
{
    if (m_pDevice == nullptr || ! (m_xScale > 0.0f))
        return 0.0f;
    const auto w = m_pDevice->MeasureText (juce::String::charToString (static_cast<juce::juce_wchar> (code)));
    return static_cast<float> (w) / m_xScale;
}

// The width one line of text prints at, in page units, truncated: the
// device's, or the screen's where the text is narrowed to it.
int CPrArtist::GetStringWidth (const juce::String& text)
{
    const float printed = DeviceWidth (text);
    const float screen = ScreenWidth (text);
    return TruncP (screen > 0.0f ? std::min (printed, screen) : printed);
}

// ---------------------------------------------------------------------------
// Fonts and colours

// The device font of the current id and style.
TDeviceFont CPrArtist::MakeDeviceFont (float characterHeight, float width, int rotation) const
{
    TDeviceFont font;
    font.face = GetFontName (m_fontId);
    font.height = TruncP (characterHeight);
    font.width = width;
    font.angle = -10 * rotation;
    font.bold = (m_fontStyle & STYLE_BOLD) != 0;
    font.italic = (m_fontStyle & STYLE_ITALIC) != 0;
    return font;
}

// The current font at a character height of 1.35 x height and the rotation.
void CPrArtist::SetFont (int fontId, float height, int style, int rotation)
{
    CArtist::SetFont (fontId, height, style, 0);
    m_fontRotation = rotation;
    m_bFitted = false;
    SelectDeviceFont();
}

// The screen's font of height 1.3 x size holds the ascent and the descent,
// so its letters are smaller than a character height of 1.3 x size would
// make them; the layout measures texts (an instrument name's column, a
// tempo word's room) on the screen's fonts. Printed at this share of the
// character height, a text keeps the screen's proportion (1.35 to 1.3)
// and stays in the room measured for it. Measured once per font and style
// on a line of every letter and digit; the music font keeps its height.
float CPrArtist::TextHeightShare (int fontId, int style)
{
    if (fontId == gMusicFont.m_id || m_pDevice == nullptr || ! (m_xScale > 0.0f) || ! (m_yScale > 0.0f))
        return 1.0f;
    const auto key = std::make_pair (fontId, style);
    if (const auto found = m_textShares.find (key); found != m_textShares.end())
        return found->second;
    static const juce::String reference ("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    constexpr float size = 100.0f;
    const float screen = MakeArtistFont (fontId, size, style).getStringWidthFloat (reference);
    m_pDevice->SelectFont (MakeDeviceFont (ScaleY (PRINT_FONT_HEIGHT * size), 0.0f, 0));
    const float printed = static_cast<float> (m_pDevice->MeasureText (reference)) / m_xScale;
    float share = 1.0f;
    if (screen > 0.0f && printed > 0.0f)
        share = std::clamp (screen * PRINT_FONT_HEIGHT / SCREEN_FONT_HEIGHT / printed, 0.5f, 2.0f);
    m_textShares[key] = share;
    return share;
}

// The narrowest whole average width, from 1 up, at which the text is as
// wide as the target (measured at 1.3 x the height); it never narrows below
// width 1. The width is worked out from the text's natural width rather
// than tried one unit at a time: a glyph much narrower than the face's
// average character (the brace) needs an average width many times the
// target, and a count bounded by the target left it a hairline.
void CPrArtist::FitTextWidth (const juce::String& text, float width)
{
    if (m_pDevice == nullptr)
        return;

    const float h = ScaleY (PRINT_FIT_HEIGHT * m_fontHeight);
    const double target = ScaleX (width);
    const auto measureAt = [this, h, &text] (double c) {
        m_pDevice->SelectFont (MakeDeviceFont (h, static_cast<float> (c), m_fontRotation));
        return m_pDevice->MeasureText (text);
    };

    // Width 1 already reaches the target (or the text has no width).
    m_bFitted = true;
    const double atOne = measureAt (1.0);
    if (atOne >= target || atOne <= 0.0)
        return;

    // The text's width grows in proportion to the average width.
    double c = std::max (1.0, std::ceil (target / atOne));
    while (c > 1.0 && measureAt (c - 1.0) >= target)
        c -= 1.0;
    for (int step = 0; step < 4 && measureAt (c) < target; ++step)
        c += 1.0;
}

// The current font turned by the angle; the printer turns text only.
void CPrArtist::Rotate (int degrees, const CPoint&)
{
    SetFont (m_fontId, m_fontHeight, m_fontStyle, degrees);
}

// The colour without its alpha, for text too.
void CPrArtist::SetColour (juce::Colour colour)
{
    m_deviceColour = colour.withAlpha (static_cast<juce::uint8> (0xFF));
    if (m_pDevice != nullptr)
        m_pDevice->SetTextColour (m_deviceColour);
}

// Device units per page unit across.
float CPrArtist::ScaleX (float length)
{
    return length * m_xScale;
}

// Device units per page unit down.
float CPrArtist::ScaleY (float length)
{
    return length * m_yScale;
}

// The whole picture in the converted rectangle; the source part is ignored.
void CPrArtist::DrawImage (const juce::Image& image, int dx, int dy, int dw, int dh, int, int, int, int, bool)
{
    if (m_pDevice == nullptr)
        return;

    const juce::Rectangle<double> area (DevX ((float) dx), DevY ((float) dy), TruncP (ScaleX ((float) dw)),
                                        TruncP (ScaleY ((float) dh)));
    m_pDevice->DrawImage (image, area);
}

// The printer artist as made, the link dropped.
void ResetPrintGlobals()
{
    gPrintArtist.ResetPrinting();
    gPrintLinks = {};
}
