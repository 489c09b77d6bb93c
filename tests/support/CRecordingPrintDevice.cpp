#include "support/CRecordingPrintDevice.h"

// A sheet of the size with its printable area's offsets.
CRecordingPrintDevice::CRecordingPrintDevice (int width, int height, int offsetX, int offsetY)
    : m_width (width), m_height (height), m_offsetX (offsetX), m_offsetY (offsetY)
{
}

// A call with the state in force.
CRecordingPrintDevice::TCall CRecordingPrintDevice::Make (const std::string& name) const
{
    TCall call;
    call.name = name;
    call.font = m_font;
    call.align = m_align;
    call.colour = m_colour;
    return call;
}

// The calls of one name, in order.
std::vector<CRecordingPrintDevice::TCall> CRecordingPrintDevice::Named (const std::string& name) const
{
    std::vector<TCall> out;
    for (const auto& call : m_calls)
        if (call.name == name)
            out.push_back (call);
    return out;
}

// Logged.
bool CRecordingPrintDevice::StartPage()
{
    m_calls.push_back (Make ("StartPage"));
    return true;
}

// Logged.
bool CRecordingPrintDevice::EndPage()
{
    m_calls.push_back (Make ("EndPage"));
    return true;
}

// Keeps alignment and colour.
void CRecordingPrintDevice::SaveState()
{
    m_saved.emplace_back (m_align, m_colour);
    m_calls.push_back (Make ("Save"));
}

// Brings them back.
void CRecordingPrintDevice::RestoreState()
{
    if (! m_saved.empty())
    {
        m_align = m_saved.back().first;
        m_colour = m_saved.back().second;
        m_saved.pop_back();
    }
    m_calls.push_back (Make ("Restore"));
}

// Logged with the rectangle.
void CRecordingPrintDevice::SetClipRect (juce::Rectangle<double> area)
{
    auto call = Make ("Clip");
    call.bounds = area;
    m_calls.push_back (call);
}

// Logged and kept.
void CRecordingPrintDevice::SelectFont (const TDeviceFont& font)
{
    m_font = font;
    m_calls.push_back (Make ("Font"));
}

// Logged with its point and text.
void CRecordingPrintDevice::DrawText (double x, double y, const juce::String& text)
{
    auto call = Make ("Text");
    call.bounds = { x, y, 0.0, 0.0 };
    call.text = text;
    m_calls.push_back (call);
}

// Characters times the average width.
double CRecordingPrintDevice::MeasureText (const juce::String& text)
{
    return text.length() * GetAverageCharWidth();
}

// Ascent 0.8, descent 0.2 of the height; the widest character the height.
TDeviceFontMetrics CRecordingPrintDevice::GetFontMetrics()
{
    return { 0.8 * m_font.height, 0.2 * m_font.height, m_font.height, m_font.height };
}

// The font's width, else half its height.
double CRecordingPrintDevice::GetAverageCharWidth()
{
    return m_font.width > 0.0 ? m_font.width : m_font.height / 2.0;
}

// Logged with the bounds.
void CRecordingPrintDevice::Fill (const juce::Path& path, juce::Colour colour)
{
    auto call = Make ("Fill");
    call.bounds = path.getBounds().toDouble();
    call.colour = colour;
    m_calls.push_back (call);
}

// Logged with the bounds and pen.
void CRecordingPrintDevice::Stroke (const juce::Path& path, const TDevicePen& pen, juce::Colour colour)
{
    auto call = Make ("Stroke");
    call.bounds = path.getBounds().toDouble();
    call.colour = colour;
    call.pen = pen;
    m_calls.push_back (call);
}

// Logged with the area.
void CRecordingPrintDevice::DrawImage (const juce::Image&, juce::Rectangle<double> area)
{
    auto call = Make ("Image");
    call.bounds = area;
    m_calls.push_back (call);
}
