#pragma once

#include "platform/CPrintDevice.h"

#include <string>
#include <vector>

// A print device for tests that keeps every call instead of drawing: the
// fonts it was given, the text it was asked to draw with the alignment in
// force, and each fill and stroke with its device bounds and colour. Text
// is measured as the character count times the font's average width (or
// half its height when it has none), so that widths follow the font.
class CRecordingPrintDevice : public CPrintDevice
{
public:
    struct TCall
    {
        std::string name;                     // "Fill", "Stroke", "Text", "Font", "Clip", "Save", "Restore", "Image", "StartPage", "EndPage"
        juce::Rectangle<double> bounds;       // device units; a text's start point in x, y
        juce::Colour colour;
        TDevicePen pen;
        TDeviceFont font;                     // the font in force (for "Font", the one selected)
        TTextAlign align = TTextAlign::baselineLeft;
        juce::String text;
    };

    CRecordingPrintDevice (int width, int height, int offsetX, int offsetY);

    std::vector<TCall> m_calls;

    // Every call of a name.
    std::vector<TCall> Named (const std::string& name) const;
    void Clear() { m_calls.clear(); }
    const TDeviceFont& CurrentFont() const { return m_font; }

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
    void SetTextColour (juce::Colour colour) override { m_colour = colour; }
    void DrawText (double x, double y, const juce::String& text) override;
    double MeasureText (const juce::String& text) override;
    TDeviceFontMetrics GetFontMetrics() override;
    double GetAverageCharWidth() override;
    void Fill (const juce::Path& path, juce::Colour colour) override;
    void Stroke (const juce::Path& path, const TDevicePen& pen, juce::Colour colour) override;
    void DrawImage (const juce::Image& image, juce::Rectangle<double> area) override;

private:
    TCall Make (const std::string& name) const;

    int m_width, m_height, m_offsetX, m_offsetY;
    TDeviceFont m_font;
    TTextAlign m_align = TTextAlign::baselineLeft;
    juce::Colour m_colour { juce::Colours::black };
    std::vector<std::pair<TTextAlign, juce::Colour>> m_saved;
};
