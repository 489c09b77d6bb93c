#pragma once

#include "audio/COutputProcessor.h"

// A track or group bus's send to one effect bus: the output processor under
// the name "Send", whose gain is the send level.
class CSendProcessor : public COutputProcessor
{
public:
    CSendProcessor();

    void fillInPluginDescription (juce::PluginDescription& description) const override;
};
