/*
 * Fills the callback table gMixerLinks with small lambdas that reach the audio engine, the main
 * score and the MIDI hub. Nothing is captured or cached: each call starts from a track or group
 * index, finds the CInsert bus behind it, and goes on to the node number the bus records or the
 * processor at that node. The lookup helpers answer null or -1 when a step of that path is
 * missing, and the lambdas turn this into doing nothing or a neutral answer. Controllers and
 * patches take another path, from the voice record of the track straight to gMidi.
 */
#include "commands/MixerEngineLinks.h"

#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "audio/CMidi.h"
#include "audio/CMidiReceiver.h"
#include "commands/TrackMixerLinks.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"

#include <algorithm>

namespace
{
    // Asked for again on each use, because the engine answers the graph that is current at that
    // moment.
    CAudioProcessorGraph* MixerGraph()
    {
        return gAudioEngine != nullptr ? gAudioEngine->GetCurrentGraph() : nullptr;
    }

    // The mixer bus of a main-score track, or null.
    CInsert* TrackBus (int track)
    {
        // The index counts the tracks of gMainScore, not of gScore, so it means the same track
        // whichever score is current.
        const CTrack* owner = gMainScore != nullptr ? gMainScore->GetTrack (track) : nullptr;
        return owner != nullptr ? owner->GetInsert() : nullptr;
    }

    // A group bus of the current graph, or null.
    CInsert* GroupBus (int group)
    {
        CAudioProcessorGraph* graph = MixerGraph();
        // The index is checked before the element is reached: with four group buses 0 to 3 pass
        // and 4 answers null.
        if (graph == nullptr || group < 0 || group >= static_cast<int> (graph->m_groupInserts.size()))
            return nullptr;
        // Points into the graph's own container, so callers use it at once and do not keep it.
        return &graph->m_groupInserts[static_cast<std::size_t> (group)];
    }

    // The processor of the instrument that plays into a track's bus.
    juce::AudioProcessor* TrackInstrument (int track)
    {
        const CInsert* bus = TrackBus (track);
        if (bus == nullptr || gAudioEngine == nullptr)
            return nullptr;
        // The first source of a track's bus is its instrument. Only a node above 0 is looked up,
        // so both 0 and -1 count as no instrument.
        const int source = bus->m_sources[0];
        return source > 0 ? gAudioEngine->GetNodeProcessor (source) : nullptr;
    }

    // The node of the instrument that plays into a track's bus, -1 none.
    int TrackInstrumentNode (int track)
    {
        const CInsert* bus = TrackBus (track);
        // The stored number is handed on unchecked, so a caller has to test for a node above 0, as
        // midiInputName does.
        return bus != nullptr ? bus->m_sources[0] : -1;
    }

    // A bus wired as its record says, or taken out of the graph's wiring.
    void ConnectBus (CInsert* bus, bool connected)
    {
        if (bus == nullptr)
            return;
        if (connected)
            bus->Connect();
        else
            bus->Disconnect();
    }

    void InstallRoutingEntries()
    {
        gMixerLinks.trackBusNode = [] (int track) {
            const CInsert* bus = TrackBus (track);
            return bus != nullptr ? static_cast<int> (bus->m_outputNode) : -1;
        };
        // A node of -1 is what trackBusNode answers for a track without a bus, so that answer can
        // be passed in here directly.
        gMixerLinks.removeMasterSource = [] (int node) {
            if (gAudioEngine != nullptr && node != -1)
                gAudioEngine->RemoveMasterSource (node);
        };
        gMixerLinks.connectToMaster = [] (int node) {
            if (gAudioEngine != nullptr)
                gAudioEngine->ConnectToMaster (node);
        };
        // The entry takes the group first, the engine the node first; swapping them would still
        // compile, as both are plain numbers.
        gMixerLinks.removeGroupSource = [] (int group, int node) {
            if (gAudioEngine != nullptr && node != -1)
                gAudioEngine->RemoveGroupSource (node, group);
        };
        // Works on the group's own bus and not through the engine, so it needs a current graph
        // that holds this group.
        gMixerLinks.addGroupSource = [] (int group, int node) {
            if (CInsert* bus = GroupBus (group); bus != nullptr && node != -1)
                bus->AddSource (node);
        };
        gMixerLinks.connectTrackBus = [] (int track, bool connected) { ConnectBus (TrackBus (track), connected); };
        gMixerLinks.setEffectBypass = [] (int track, int slot, bool bypass) {
            if (CInsert* bus = TrackBus (track))
                bus->SetEffectBypass (slot, bypass);
        };
        gMixerLinks.setOutputPair = [] (int track, int pair) {
            if (CInsert* bus = TrackBus (track))
                bus->SetSourceChannelPair (pair);
        };
    }

    void InstallInstrumentEntries()
    {
        // Counts channels, not pairs: an instrument with one stereo output answers 2.
        gMixerLinks.instrumentOutputs = [] (int track) {
            const juce::AudioProcessor* instrument = TrackInstrument (track);
            return instrument != nullptr ? instrument->getTotalNumOutputChannels() : 0;
        };
        gMixerLinks.instrumentMidiInputs = [] (int track) {
            // The cast gives null both for a missing instrument and for a processor that is no
            // CMidiReceiver, so one test covers the two.
            auto* receiver = dynamic_cast<CMidiReceiver*> (TrackInstrument (track));
            return receiver != nullptr ? receiver->getNumMidiInputBuses() : 0;
        };
        gMixerLinks.midiInputName = [] (int track, int bus) {
            const int node = TrackInstrumentNode (track);
            return node > 0 ? GetPluginPortName (node, bus) : juce::String();
        };
    }

    // A voice's controller and patch go where the player sends its events:
    // the voice's device on bus 0, on the voice's channel.
    void InstallSendEntries()
    {
        gMixerLinks.sendController = [] (const CTrack& track, int voice, int controller, int value) {
            // The voice is checked before it indexes m_voices, and a negative value means there is
            // nothing to send.
            if (gMidi == nullptr || voice < 0 || voice >= CTrack::NUM_VOICES || value < 0)
                return;
            const TTrackVoice& record = track.m_voices[voice];
            // 0xB0 is the MIDI control change status, with the channel in its low four bits:
            // channel 9 gives 0xB9. The value is capped while the controller number is masked, so
            // a value of 200 goes out as 127 but controller 130 would become 2.
            gMidi->SendShortMessage (record.deviceId, 0, 0xB0 | (record.channel & 15), controller & 127, std::min (value, 127));
        };
        gMixerLinks.sendProgram = [] (const CTrack& track, int voice, int patch) {
            if (gMidi == nullptr || voice < 0 || voice >= CTrack::NUM_VOICES)
                return;
            const TTrackVoice& record = track.m_voices[voice];
            // The patch goes to the hub as received; only the channel is cut to 0-15 here.
            gMidi->SendPackedPatch (record.deviceId, 0, record.channel & 15, patch);
        };
    }

    void InstallGroupEntries()
    {
        gMixerLinks.groupBusCount = [] {
            const CAudioProcessorGraph* graph = MixerGraph();
            return graph != nullptr ? static_cast<int> (graph->m_groupInserts.size()) : 0;
        };
        gMixerLinks.groupBusName = [] (int group) {
            const CInsert* bus = GroupBus (group);
            return bus != nullptr ? bus->GetName() : juce::String();
        };
        // The output processor's callback lock, which the audio thread holds
        // while the processor renders.
        gMixerLinks.groupLock = [] (int group) -> const juce::CriticalSection* {
            // The answer is a pointer to a lock that is not yet held: the caller takes it, and
            // must accept null when there is no bus, engine or processor. The lock is part of the
            // processor, so the pointer must not outlive it.
            const CInsert* bus = GroupBus (group);
            juce::AudioProcessor* output = bus != nullptr && gAudioEngine != nullptr
                                               ? gAudioEngine->GetNodeProcessor (bus->m_outputNode)
                                               : nullptr;
            return output != nullptr ? &output->getCallbackLock() : nullptr;
        };
        gMixerLinks.setGroupProcessorMute = [] (int group, bool mute) {
            if (CInsert* bus = GroupBus (group))
                bus->SetMute (mute);
        };
        gMixerLinks.connectGroup = [] (int group, bool connected) { ConnectBus (GroupBus (group), connected); };
    }
}

// See the header.
void InstallMixerEngineLinks()
{
    // The four groups fill different entries, so their order is free, and a second call merely
    // stores the same lambdas again.
    InstallRoutingEntries();
    InstallInstrumentEntries();
    InstallSendEntries();
    InstallGroupEntries();
}
