#pragma once

#include "platform/CPrintDevice.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;

// A print device that writes a PDF file through cairo: one PDF page per
// sheet, every sheet the same size, UNITS_PER_INCH device units per inch.
// Text is set in the font files the program's font layer uses (the music
// names in the loaded Bravura file, "Arial" and "Times New Roman" in the
// Liberation families, other names as fontconfig finds them) and measured
// with cairo's metrics, so that the file carries real, searchable text.
//
// The file is created when the device is made (IsOpen tells whether that
// worked) and completed by Finish or the destructor.
class CCairoPrintDevice : public CPrintDevice
{
public:
    static constexpr int UNITS_PER_INCH = 600;

    // Creates the file for sheets of width x height device units, the
    // printable area at (offsetX, offsetY); title goes into the document's
    // information.
    CCairoPrintDevice (const juce::File& file, int width, int height, int offsetX, int offsetY,
                       const juce::String& title);
    ~CCairoPrintDevice() override;

    CCairoPrintDevice (const CCairoPrintDevice&) = delete;
    CCairoPrintDevice& operator= (const CCairoPrintDevice&) = delete;

    // Whether the file could be created.
    bool IsOpen() const;
    // Completes the file; false when it could not be written whole.
    bool Finish();
    // What went wrong, in cairo's words; empty while all is well.
    juce::String GetError() const;

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    int GetOffsetX() const override { return m_offsetX; }
    int GetOffsetY() const override { return m_offsetY; }

    bool StartPage() override;
    bool EndPage() override;
    void SaveState() override;
    void RestoreState() override;
    void SetClipRect (juce::Rectangle<double> area) override;
    void SelectFont (const TDeviceFont& font) override;
    void SetTextAlign (TTextAlign align) override { m_align = align; }
    TTextAlign GetTextAlign() const override { return m_align; }
    void SetTextColour (juce::Colour colour) override { m_textColour = colour; }
    void DrawText (double x, double y, const juce::String& text) override;
    double MeasureText (const juce::String& text) override;
    TDeviceFontMetrics GetFontMetrics() override;
    double GetAverageCharWidth() override;
    void Fill (const juce::Path& path, juce::Colour colour) override;
    void Stroke (const juce::Path& path, const TDevicePen& pen, juce::Colour colour) override;
    void DrawImage (const juce::Image& image, juce::Rectangle<double> area) override;

private:
    // The saved part of the state.
    struct TSaved
    {
        TTextAlign align;
        juce::Colour colour;
    };

    // The face for a name and style, found once per device.
    cairo_font_face_t* FindFace (const juce::String& name, bool bold, bool italic);
    // The font's matrix and face on the context (the width as a horizontal scale).
    void ApplyFont();
    // The selected font's face at its height without scaling or angle.
    double NaturalAverageWidth();
    // The music font file's face.
    cairo_font_face_t* MusicFace();
    // The text cut into runs of the selected face and runs of characters
    // only the music font has (the pair's second true).
    std::vector<std::pair<juce::String, bool>> FallbackRuns (const juce::String& text);
    // The advance of such runs at the selected font's size.
    double MeasureRuns (const std::vector<std::pair<juce::String, bool>>& runs);
    // Sets the colour as cairo's source.
    void SetSource (juce::Colour colour);
    // Traces the path on the context.
    void TracePath (const juce::Path& path);

    cairo_surface_t* m_pSurface = nullptr;
    cairo_t* m_pContext = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    bool m_bInPage = false;
    bool m_bFinished = false;
    TTextAlign m_align = TTextAlign::baselineLeft;
    juce::Colour m_textColour { juce::Colours::black };
    TDeviceFont m_font;
    std::vector<TSaved> m_saved;
    std::map<juce::String, cairo_font_face_t*> m_faces;
};
