#pragma once

#include "ui/controls/CButton.h"

// The inspector's output device button: the port's name over the device's
// name in one text of height 13 on the program's box face. Setting the
// texts makes it 20 pixels high without a device name and 28 with one.
class CDeviceBtn : public CButton
{
public:
    static constexpr int ONE_LINE_HEIGHT = 20;
    static constexpr int TWO_LINE_HEIGHT = 28;

    // Both texts; the height follows (x, y and width kept).
    void SetTexts (const juce::String& portName, const juce::String& deviceName);

    // The face, then the port name, a line break and the device name.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    juce::String m_portName;
    juce::String m_deviceName;
};
