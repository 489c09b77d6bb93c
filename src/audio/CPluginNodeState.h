#pragma once

// A plug-in node of the engine's current graph as it is saved and made
// again: its "FILTER" element (node id, the plug-in's description, its
// state in Base64, its editor window's place), a saved node made again at
// its saved id from a plug-in this machine knows (a built-in processor by
// name, an outside one only from the known list's own entry, else the
// known build of the same descriptive name and maker), the patch file a
// node's state is appended to, and a saved state given back to a node.
// The engine keeps the calls (CAudioEngine::CreateNodeXml, ...); this
// class does the work and keeps nothing of its own.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class CAudioEngine;
class CAudioProcessorGraph;

class CPluginNodeState
{
public:
    explicit CPluginNodeState (CAudioEngine& engine) : m_engine (engine) {}

    // See CAudioEngine::CreateNodeXml.
    static std::unique_ptr<juce::XmlElement> CreateNodeXml (juce::AudioProcessorGraph::Node& node);
    // See CAudioEngine::CreateNodeFromXml.
    int CreateNodeFromXml (const juce::XmlElement& filter);
    // A built-in processor, or a plug-in made from the known list's own
    // entry of the same file, format and name; null when neither.
    std::unique_ptr<juce::AudioPluginInstance> CreateKnownInstance (const juce::PluginDescription& description);
    // See CAudioEngine::FindReplacementPlugin; the known plug-ins are the list's.
    static bool FindReplacementPlugin (const juce::KnownPluginList& list, juce::PluginDescription& description);
    // See CAudioEngine::SavePatchFile.
    bool SavePatchFile (const juce::File& file, int portId, int nodeId, const juce::String& library,
                        const juce::XmlElement* element);
    // See CAudioEngine::SetPluginStateFromXml.
    bool SetPluginStateFromXml (const juce::XmlElement* element, int nodeId);

private:
    // The engine's current graph, or null.
    CAudioProcessorGraph* Graph() const;

    CAudioEngine& m_engine;
};
