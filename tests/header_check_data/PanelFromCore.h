#pragma once

// A component, but only the core module is included.
#include <juce_core/juce_core.h>

class CCorePanel : public juce::Component
{
};
