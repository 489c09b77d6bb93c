#pragma once

// The GUI module, for the header that reaches it only through this one.
#include <juce_gui_basics/juce_gui_basics.h>

class CBasePanel : public juce::Component
{
};
