#include "ui/panels/CDeviceBtn.h"

#include "ui/controls/ControlFonts.h"

// The height by the device name.
void CDeviceBtn::SetTexts (const juce::String& portName, const juce::String& deviceName)
{
    m_portName = portName;
    m_deviceName = deviceName;
    setSize (getWidth(), deviceName.isEmpty() ? ONE_LINE_HEIGHT : TWO_LINE_HEIGHT);
    repaint();
}

// The button's own face (it has no text of its own), then both lines.
void CDeviceBtn::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    CButton::paintButton (g, isMouseOver, isButtonDown);
    const juce::String text = m_deviceName.isEmpty() ? m_portName : m_portName + "\n" + m_deviceName;

    g.setColour (findColour (juce::TextButton::textColourOffId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.setFont (InterfaceFont (13.0f));
    g.drawFittedText (text, getLocalBounds().reduced (4, 1), juce::Justification::centred, 2);
}
