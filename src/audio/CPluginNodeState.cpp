#include "audio/CPluginNodeState.h"

#include "audio/CAudioEngine.h"
#include "audio/CPluginNode.h"
#include "audio/InternalPluginFormat.h"
#include "model/items/CXmlAttr.h"
#include "platform/CSafeXmlReader.h"
#include "platform/ScopedCMessages.h"

namespace
{
    // The node properties holding its editor window's top-left corner.
    constexpr const char* kEditorPlaceProperties[] = { "uiLastX", "uiLastY" };
}

// The engine's current graph, or null.
CAudioProcessorGraph* CPluginNodeState::Graph() const
{
    return m_engine.GetCurrentGraph();
}

// "FILTER" with the node's id, its plug-in's description and its state in
// Base64; nothing for a processor that is no plug-in instance.
std::unique_ptr<juce::XmlElement> CPluginNodeState::CreateNodeXml (juce::AudioProcessorGraph::Node& node)
{
    auto* plugin = dynamic_cast<juce::AudioPluginInstance*> (node.getProcessor());

    if (plugin == nullptr)
        return nullptr;

    auto element = std::make_unique<juce::XmlElement> ("FILTER");
    element->setAttribute ("nodeId", (int) node.nodeID.uid);
    juce::PluginDescription description;
    plugin->fillInPluginDescription (description);
    element->addChildElement (description.createXml().release());

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    element->createNewChildElement ("STATE")->addTextElement (state.toBase64Encoding());

    // The place of the node's editor window, so that it opens there again
    // when the score is read back.
    for (const char* place : kEditorPlaceProperties)
        if (node.properties.contains (place))
            element->setAttribute (place, (int) node.properties[place]);
    return element;
}

// A saved node made again at its saved id, when its plug-in is one this
// machine knows; the id it received goes into the engine's m_nodeRemap.
int CPluginNodeState::CreateNodeFromXml (const juce::XmlElement& filter)
{
    if (Graph() == nullptr)
        return -1;

    juce::PluginDescription description;
    const auto* saved = CXmlAttr::FindChild (filter, "PLUGIN");

    if (saved == nullptr || ! description.loadFromXml (*saved))
        return -1;

    if (description.pluginFormatName == "AudioUnit")
    {
        for (const auto& type : m_engine.GetPluginList().getTypes())
            if (type.name == description.name && type.descriptiveName == description.descriptiveName)
            {
                description = type;
                break;
            }
    }

    auto instance = CreateKnownInstance (description);

    if (instance == nullptr && FindReplacementPlugin (m_engine.GetPluginList(), description))
        instance = CreateKnownInstance (description);

    const int savedId = filter.getIntAttribute ("nodeId", 0);

    if (instance == nullptr || savedId < 1)
        return -1;

    const double rate = Graph()->getSampleRate();
    const int blockSize = Graph()->getBlockSize();
    int gmIndex = -1;

    if (description.name == "GM Player")
    {
        instance->setPlayConfigDetails (2, 2, rate, blockSize);
        gmIndex = Graph()->m_gmPlayerNode[0] == 0 ? 0 : (Graph()->m_gmPlayerNode[1] == 0 ? 1 : -1);
        if (gmIndex >= 0)
            Graph()->m_gmPlayerNode[gmIndex] = savedId;
    }

    // An outside plug-in is hosted in the node that takes the tracks' MIDI,
    // as it was when the file was written; a built-in processor is its own.
    std::unique_ptr<juce::AudioProcessor> made;
    if (description.pluginFormatName == InternalPluginFormat::FORMAT_NAME)
        made = std::move (instance);
    else
        made = CPluginNode::Host (std::move (instance));
    auto* processor = made.get();
    const int nodeId = m_engine.AddNode (std::move (made), savedId);

    if (nodeId <= 0)
    {
        if (gmIndex >= 0)
            Graph()->m_gmPlayerNode[gmIndex] = 0;
        return -1;
    }

    if (savedId < CAudioEngine::NUM_NODE_REMAPS)
        m_engine.m_nodeRemap[(size_t) savedId] = nodeId;

    if (auto* node = Graph()->getNodeForId (juce::AudioProcessorGraph::NodeID ((juce::uint32) nodeId)))
        for (const char* place : kEditorPlaceProperties)
            if (filter.hasAttribute (place))
                node->properties.set (place, filter.getIntAttribute (place));

    if (const auto* state = CXmlAttr::FindChild (filter, "STATE"))
    {
        juce::MemoryBlock bytes;
        if (bytes.fromBase64Encoding (state->getAllSubText()))
            processor->setStateInformation (bytes.getData(), (int) bytes.getSize());
        processor->prepareToPlay (rate, blockSize);
    }

    return nodeId;
}

// A built-in processor, or an outside plug-in made from the known list's own
// entry of the same file, format and name: a score file never decides what
// native code is loaded. Null when neither.
std::unique_ptr<juce::AudioPluginInstance> CPluginNodeState::CreateKnownInstance (const juce::PluginDescription& description)
{
    if (description.pluginFormatName == InternalPluginFormat::FORMAT_NAME)
    {
        // Made by name straight from the format: the framework's lookup
        // asks for a file, which built-in processors do not have.
        for (int i = 0; i < m_engine.GetFormatManager().getNumFormats(); ++i)
            if (auto* internal = dynamic_cast<InternalPluginFormat*> (m_engine.GetFormatManager().getFormat (i)))
                return internal->CreateInstance (description);

        return nullptr;
    }

    const juce::PluginDescription* known = nullptr;

    const auto types = m_engine.GetPluginList().getTypes();
    for (const auto& type : types)
        if (known == nullptr && type.fileOrIdentifier == description.fileOrIdentifier
            && type.pluginFormatName == description.pluginFormatName && type.name == description.name)
            known = &type;

    if (known == nullptr || Graph() == nullptr)
        return nullptr;

    juce::String error;
    const ScopedCMessages cMessages; // the framework opens the plug-in's optional .vstxml beside it
    return m_engine.GetFormatManager().createPluginInstance (*known, Graph()->getSampleRate(),
                                                            Graph()->getBlockSize(), error);
}

// A 32-bit plug-in's 64-bit build: "x86" becomes "x64" in the name, and the
// known plug-in of the same descriptive name and maker is taken.
bool CPluginNodeState::FindReplacementPlugin (const juce::KnownPluginList& list, juce::PluginDescription& description)
{
    if (! description.name.contains ("x64"))
    {
        if (description.name.contains ("x86"))
            description.name = description.name.replace ("x86", "x64");
        else if (description.name == "UVIWorkstationVST")
            description.name = "UVIWorkstationVSTx64";
    }

    // Of the plug-ins of that descriptive name and maker, the one of the new
    // name first: the first of them may be the very build that failed.
    const auto types = list.getTypes();
    const juce::PluginDescription* found = nullptr;

    for (const auto& type : types)
        if (type.descriptiveName == description.descriptiveName && type.manufacturerName == description.manufacturerName)
            if (found == nullptr || (type.name == description.name && found->name != description.name))
                found = &type;

    if (found == nullptr)
        return false;

    description = *found;
    return true;
}

// Read, append, write beside, replace.
bool CPluginNodeState::SavePatchFile (const juce::File& file, int portId, int nodeId, const juce::String& library,
                                  const juce::XmlElement* element)
{
    std::unique_ptr<juce::XmlElement> root;
    if (file.existsAsFile())
    {
        root = CSafeXmlReader::ParseFile (file);
        if (root == nullptr)
            return false;
    }
    else
        root = std::make_unique<juce::XmlElement> ("Patches");

    juce::String device;
    juce::AudioProcessor* processor = nullptr;
    if (portId > 1999)
    {
        processor = m_engine.GetNodeProcessor (nodeId);
        if (processor != nullptr)
        {
            device = m_engine.GetAudioNodeName (nodeId);
            if (device.isEmpty())
                return false;
        }
    }
    else
        device = m_engine.GetMidiOutputName (portId, false);

    auto* patch = root->createNewChildElement ("Patch");
    auto* info = patch->createNewChildElement ("Info");
    info->setAttribute ("name", file.getFileNameWithoutExtension());
    info->setAttribute ("device", device);
    info->setAttribute ("library", library);
    if (element != nullptr)
        patch->addChildElement (new juce::XmlElement (*element));
    if (processor != nullptr)
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        patch->createNewChildElement ("State")->addTextElement (state.toBase64Encoding());
    }

    const ScopedCMessages cMessages;
    juce::TemporaryFile temporary (file);
    if (! root->writeTo (temporary.getFile(), juce::XmlElement::TextFormat()))
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}

// Decoded, then given to the node's processor, which is prepared again.
bool CPluginNodeState::SetPluginStateFromXml (const juce::XmlElement* element, int nodeId)
{
    if (nodeId == -1 || element == nullptr)
        return false;

    juce::MemoryBlock state;
    state.fromBase64Encoding (element->getAllSubText());
    auto* processor = m_engine.GetNodeProcessor (nodeId);
    if (processor == nullptr || Graph() == nullptr)
        return false;

    processor->setStateInformation (state.getData(), (int) state.getSize());
    processor->prepareToPlay (Graph()->getSampleRate(), Graph()->getBlockSize());
    return true;
}
