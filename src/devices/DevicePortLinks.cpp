#include "devices/DevicePortLinks.h"

TDevicePortLinks gDevicePortLinks;

// Through the engine's link; empty without one.
juce::String GetPortName (int port, bool alias)
{
    return gDevicePortLinks.getPortName != nullptr ? gDevicePortLinks.getPortName (port, alias) : juce::String();
}

// Both links empty.
void ResetDevicePortLinks()
{
    gDevicePortLinks = {};
}
