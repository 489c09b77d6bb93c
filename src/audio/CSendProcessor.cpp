#include "audio/CSendProcessor.h"

// The output processor's work under its own name.
CSendProcessor::CSendProcessor() : COutputProcessor ("Send")
{
}

// "Send Processor", an internal processor with two channels in and out.
void CSendProcessor::fillInPluginDescription (juce::PluginDescription& description) const
{
    FillInternalDescription (description, "Send Processor", "Internal Processor", false, 2, 2);
}
