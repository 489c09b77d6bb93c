#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// Where text stands relative to the point it is drawn at: always on the
// baseline, starting, centred or ending there.
enum class TTextAlign : std::uint8_t
{
    baselineLeft,
    baselineCentre,
    baselineRight
};

// A font as a print device selects it.
struct TDeviceFont
{
    juce::String face;     // typeface name as the program stores it; empty: the device's default
    double height = 0.0;   // character (em) height, device units
    double width = 0.0;    // average character width, device units; 0: the face's own
    int angle = 0;         // baseline angle, tenths of a degree, counter-clockwise on the page
    bool bold = false;
    bool italic = false;

    bool operator== (const TDeviceFont&) const = default;
};

// Measurements of the selected font, device units.
struct TDeviceFontMetrics
{
    double ascent = 0.0;
    double descent = 0.0;
    double height = 0.0;         // ascent + descent
    double maxCharWidth = 0.0;   // the widest advance of the face
};

// A pen for strokes.
struct TDevicePen
{
    enum class TCap : std::uint8_t
    {
        flat,
        square,
        round
    };

    double width = 1.0;            // device units
    TCap cap = TCap::flat;
    std::vector<double> dashes;    // on, off, ... device units; empty: solid
};

// The page a print job draws on, in device units: a fixed number of units
// per inch across the whole sheet, (0, 0) at the printable area's top left
// corner, which lies (offsetX, offsetY) from the sheet's corner. The printer
// artist converts page units to these and sends every mark here.
//
// A device holds one current font, text alignment and colour; SaveState and
// RestoreState keep and bring back the clip, the alignment and the colour
// (the font belongs to the artist, which selects it again when it needs).
class CPrintDevice
{
public:
    virtual ~CPrintDevice() = default;

    // The sheet's size and the printable area's offsets, device units.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetOffsetX() const = 0;
    virtual int GetOffsetY() const = 0;

    // Starts and ends one sheet; false when the sheet could not be started
    // or written.
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;

    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    // Replaces the clip region by the rectangle.
    virtual void SetClipRect (juce::Rectangle<double> area) = 0;

    virtual void SelectFont (const TDeviceFont& font) = 0;
    virtual void SetTextAlign (TTextAlign align) = 0;
    virtual TTextAlign GetTextAlign() const = 0;
    // The colour of text and of fills and strokes that do not name one.
    virtual void SetTextColour (juce::Colour colour) = 0;
    // One line of text at (x, y), by the alignment and the font's angle.
    virtual void DrawText (double x, double y, const juce::String& text) = 0;
    // The advance of one line of text in the selected font.
    virtual double MeasureText (const juce::String& text) = 0;
    virtual TDeviceFontMetrics GetFontMetrics() = 0;
    // The average character width of the selected face at its height.
    virtual double GetAverageCharWidth() = 0;

    virtual void Fill (const juce::Path& path, juce::Colour colour) = 0;
    virtual void Stroke (const juce::Path& path, const TDevicePen& pen, juce::Colour colour) = 0;
    // The whole picture scaled into the rectangle.
    virtual void DrawImage (const juce::Image& image, juce::Rectangle<double> area) = 0;
};
