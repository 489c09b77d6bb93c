#pragma once

#include "platform/CPrintDevice.h"
#include "render/CArtist.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

// The artist gArtist points at while a print job runs. It draws the
// primitives that must reach paper on a print device (platform/CPrintDevice)
// instead of a graphics context: text and its measuring, fonts (rotated
// ones too), rectangles, ellipses, rounded rectangles, lines, paths,
// curves, arrows, clipping, saved states and pictures. The composed
// operations of CArtist (glyphs through the font map, bar, staff and ledger
// lines, stems, beams, enclosures, braces, note symbols, chord roots) run
// unchanged on top of these. Operations that are not replaced draw on the
// context bound by SetGraphics, which during a job is the measuring context
// (render/CMeasureGraphics): they leave no mark on paper.
//
// Page units become device units by the sheet's size over the page's size,
// so a page fills the whole sheet; the printable area's offsets are taken
// off because the device's origin lies at the printable area's corner:
//   devX (x) = x * deviceWidth / pageWidth - offsetX
//   devY (y) = y * deviceHeight / pageHeight - offsetY
//   ScaleX (v) = v * xScale, ScaleY (v) = v * yScale (device units per page unit)
//
// The printer's own rules: a font of size s has a character height of
// 1.35 s (FitTextWidth measures at 1.3 s); bars have no minimum thickness
// and no opacity change; text is rotated where the screen mirrors it;
// dashed slurs are parallel one-unit strokes; dotted lines use dots of 2t;
// selection handles are never drawn. A font's ascent, descent and line
// height are the screen's (texts are placed by them), widths the device's.
class CPrArtist : public CArtist
{
public:
    CPrArtist();

    // Starts printing on a device whose sheet is physicalWidth x
    // physicalHeight device units, the printable area at (offsetX, offsetY):
    // reads the current score's page size, points gArtist here (keeping the
    // artist it pointed at), makes the colour black and sets up the device.
    void BeginPrinting (CPrintDevice& device, int physicalWidth, int physicalHeight, int offsetX, int offsetY);
    // Binds the device, clips to the whole page, sets the text unrotated on
    // the baseline at the left and computes the scales.
    void SetupDevice (CPrintDevice& device, int physicalWidth, int physicalHeight, int pageWidth, int pageHeight);
    // Points gArtist back at the kept artist and lets go of the device and
    // its font; nothing when printing has not begun.
    void EndPrinting();

    // The conversions of page units to device units.
    float DevX (float x) const;
    float DevY (float y) const;

    CPrintDevice* GetDevice() const { return m_pDevice; }
    juce::Colour GetDeviceColour() const { return m_deviceColour; }
    int GetFontRotation() const { return m_fontRotation; }

    // Back to the state of a printer artist that never printed.
    void ResetPrinting();

    void GetClipBounds (CRect& out) override;
    bool ClipToRect (const CRect& rect) override;
    void SaveState() override;
    void RestoreState() override;
    void DrawCharRight (float x, float y, float dx, std::uint16_t code) override;
    void DrawRotatedText (const juce::String& text, float x, float y, int degrees) override;
    void DrawMirroredText (const juce::String& text, float x, float y, bool horizontal) override;
    void DrawCurve (TCurve& curve, float thickness, float dashLength, int kind) override;
    void DrawDashedLine (float x0, float y0, float x1, float y1, float thickness) override;
    void DrawRoundLine (float x0, float y0, float x1, float y1, float thickness, bool rounded) override;
    void TextLeft (float x, float y, const juce::String& text) override;
    void TextCentred (float x, float y, const juce::String& text) override;
    void TextRight (float x, float y, const juce::String& text) override;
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
    void DrawHandle (int x, int y, int size, bool filled) override;
    int GetCharWidth (std::uint16_t code) override;
    void GetFontMetrics (TFontMetrics& metrics) override;
    float GetCharWidthF (std::uint16_t code) override;
    int GetStringWidth (const juce::String& text) override;
    void SetFont (int fontId, float height, int style, int rotation) override;
    void FitTextWidth (const juce::String& text, float width) override;
    void Rotate (int degrees, const CPoint& pivot) override;
    void SetColour (juce::Colour colour) override;
    float ScaleX (float length) override;
    float ScaleY (float length) override;
    void DrawImage (const juce::Image& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                    bool fillAlpha) override;

private:
    // The device font of the current font at a character height, average
    // width (0 natural) and rotation.
    TDeviceFont MakeDeviceFont (float characterHeight, float width, int rotation) const;
    // The share of the character height that prints a text font as wide
    // as the screen's fonts measure it (1 for the music font).
    float TextHeightShare (int fontId, int style);
    // One line of text at a page point with an alignment, left afterwards;
    // narrowed to its width on the screen when the device's face is wider.
    void DeviceText (float x, float y, const juce::String& text, TTextAlign align);
    // A text's width on the device and on the screen (0 where the screen's
    // measure does not place it), page units.
    float DeviceWidth (const juce::String& text);
    float ScreenWidth (const juce::String& text);
    // Selects the current font on the device at its printed height.
    void SelectDeviceFont();
    // The device box of a page rectangle.
    juce::Rectangle<float> DevBox (float x, float y, float w, float h) const;
    // A path in page units moved to device units.
    juce::Path ToDevice (juce::Path path) const;
    // Fills or strokes on the device when there is one.
    void DeviceFill (const juce::Path& path, juce::Colour colour);
    void DeviceStroke (const juce::Path& path, const TDevicePen& pen);

    CRect m_clip;                       // page units
    std::vector<CRect> m_savedClips;    // the clip at each SaveState not yet restored
    float m_xScale = 0.0f;              // device units per page unit
    float m_yScale = 0.0f;
    std::int32_t m_deviceWidth = 0;     // device units
    std::int32_t m_deviceHeight = 0;
    std::int32_t m_pageWidth = 0;       // page units
    std::int32_t m_pageHeight = 0;
    std::int32_t m_fontRotation = 0;    // degrees, clockwise
    std::int32_t m_offsetX = 0;         // device units
    std::int32_t m_offsetY = 0;
    CPrintDevice* m_pDevice = nullptr;  // not owned

    juce::Colour m_deviceColour { juce::Colours::black };   // always opaque
    std::map<std::pair<int, int>, float> m_textShares;   // by font id and style, while printing
    CArtist* m_pSavedArtist = nullptr;  // gArtist before printing began
    bool m_bFitted = false;             // the font was fitted to a width since it was set
};

// What the printer artist asks of the score above it: the current score's
// page size in view units (while printing: a quarter of the paper's score
// units). Installed by InstallProgramLinks; without it the size is 0 and
// nothing is drawn.
struct TPrintLinks
{
    std::function<void (int& width, int& height)> getPageSize;
};
extern TPrintLinks gPrintLinks;

// The printer artist, made before start-up; it draws only between
// BeginPrinting and EndPrinting.
extern CPrArtist gPrintArtist;

// The printer artist as it was made and no page-size link.
void ResetPrintGlobals();
