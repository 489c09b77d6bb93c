#pragma once

// A component whose module comes through a header of ours.
#include "PanelBase.h"

class CThroughPanel : public juce::Component
{
};
