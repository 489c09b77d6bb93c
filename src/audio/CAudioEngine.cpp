#include "audio/CAudioEngine.h"

#include "audio/CEQProcessor.h"
#include "audio/CGMProcessor.h"
#include "audio/CMidi.h"
#include "audio/CMidiInputCallback.h"
#include "audio/CMidiReceiver.h"
#include "audio/CScorePlayer.h"
#include "audio/COutputProcessor.h"
#include "audio/CPluginNode.h"
#include "audio/CPluginNodeState.h"
#include "audio/CReverbProcessor.h"
#include "audio/InternalPluginFormat.h"
#include "audio/Metronome.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "audio/PluginMenus.h"
#include "platform/AudioSystem.h"
#include "platform/CSafeXmlReader.h"
#include "platform/CSilentAudioDevice.h"
#include "platform/CSilentAudioDeviceType.h"
#include "platform/CStartupClock.h"
#include "platform/DataFolders.h"
#include "platform/ScopedCMessages.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "platform/XmlNames.h"
#include "platform/AsciiCase.h"

#include <algorithm>

CAudioEngine* gAudioEngine = nullptr;
TAudioEngineLinks gAudioEngineLinks;
int gExportSampleRate = 44100;
int gExportBits = 16;
int gExportFormat = 1;

namespace
{
    constexpr int LOCAL_CONTROL = 122;
    constexpr int ALL_NOTES_OFF = 123;
    constexpr int FIRST_SYSTEM_PORT = 2;
    constexpr int FIRST_NODE_PORT = 2000;
    constexpr int SECOND_NODE_PORT = 3000;
    constexpr int EFFECT_REVERB = 2000;
    constexpr int EFFECT_EQUALIZER = 2001;
    const char* const GM_PLAYER_PORT_NAMES[2] = { "GM Player 1", "GM Player 2" };
    const char* const GM_USER_NAME = "General MIDI";
    constexpr int RENDER_OFFLINE = 0;
    // The tail of an offline export: over once the master bus has stayed
    // below -90 dBFS for 100 ms, or after 5 s of it at most. A stop waits
    // for it up to 20 s of wall time (a slow plug-in), then cuts it.
    constexpr float TAIL_SILENCE = 3.1623e-5f;
    constexpr double TAIL_QUIET_SECONDS = 0.1;
    constexpr double TAIL_LIMIT_SECONDS = 5.0;
    constexpr juce::uint32 TAIL_WAIT_MS = 20000;
    constexpr int TAIL_DONE_POLL_MS = 5;
    // How often an offline export looks for its playback to begin.
    constexpr int START_POLL_MS = 1;
    constexpr int BARS_PACKED_AHEAD = 2;
    constexpr int PLAY_BLOCK_FALLBACK = 512;

    // The plug-in list's order: by maker, then by name.
    struct TByMaker
    {
        static int compareElements (const juce::PluginDescription& a, const juce::PluginDescription& b)
        {
            if (const int byMaker = a.manufacturerName.compareNatural (b.manufacturerName); byMaker != 0)
                return byMaker;

            return a.name.compareNatural (b.name);
        }
    };

    // Set while a packing the render thread asked for waits on the message thread.
    std::atomic<bool> gPackAsked { false };

    // Has the message thread pack the next bar now instead of at its timer's
    // next beat, once until it has done so: an offline export then renders
    // as fast as the machine can, not a bar per beat of the pack timer.
    void AskForPacking()
    {
        if (gPackAsked.exchange (true))
            return;

        const bool posted = juce::MessageManager::callAsync ([] {
            gPackAsked = false;
            if (gPlaying.load())
                gScorePlayer.Pack (480);
        });

        if (! posted)
            gPackAsked = false;
    }

    // Sorts the known plug-ins by maker, ties by name.
    void SortPluginsByMaker (juce::KnownPluginList& list)
    {
        auto types = list.getTypes();
        TByMaker order;
        types.sort (order, true);
        list.clear();

        for (const auto& type : types)
            list.addType (type);
    }
}

// The current graph's nodes that take MIDI, by node id, each held alive.
struct CAudioEngine::TRouteSet
{
    struct TEntry
    {
        int nodeId = 0;
        juce::AudioProcessorGraph::Node::Ptr node;
        CMidiReceiver* receiver = nullptr;
    };

    std::vector<TEntry> entries;   // by ascending node id
    int gmPlayerNode[2] = { 0, 0 };
};

// Construction in its fixed order: settings and folders, the device, the
// ports, the formats and plug-ins, the player, the device records, the
// device definitions, local control off when asked.
CAudioEngine::CAudioEngine()
    : juce::Thread ("RecordThread"),
      m_player (m_sampleRate),
      m_playHead (m_sampleRate)
{
    m_nodeRemap.fill (-1);
    gAudioEngine = this;
    m_idleGraph = std::make_unique<juce::AudioProcessorGraph>();
    m_routes = std::make_unique<TRouteSet>();
    m_inputCallback = std::make_unique<CMidiInputCallback>();

    BeginStartupStep ("audio engine: settings");
    OpenSettings();
    ReadPluginFolders();
    BeginStartupStep ("audio engine: audio device");
    OpenAudioDevice();
    m_portNames = { GM_PLAYER_PORT_NAMES[0], GM_PLAYER_PORT_NAMES[1] };
    ReadSampleRate();

    // The known plug-ins are read on first need (PluginList), not here.
    BeginStartupStep ("audio engine: plug-in formats");
    m_formatManager.addFormat (new juce::VSTPluginFormat());
    m_formatManager.addFormat (new juce::VST3PluginFormat());
    m_formatManager.addFormat (new InternalPluginFormat());

    m_player.setProcessor (m_idleGraph.get());
    m_deviceManager.addAudioCallback (&m_player);
    m_deviceManager.addMidiInputDeviceCallback ({}, m_inputCallback.get());

    BeginStartupStep ("audio engine: player and metronome");
    CreateMetronome();

    for (int i = 0; i < 2; ++i)
        gMidiOutputRecords.push_back ({ true, true, GM_PLAYER_PORT_NAMES[i], GM_USER_NAME });

    BeginStartupStep ("audio engine: MIDI ports");
    ListMidiOutputs();
    RestoreMidiDevices (*this, gMidiInputRecords, gMidiOutputRecords);

    BeginStartupStep ("audio engine: device definitions");
    LoadDeviceDefinitions();
    m_building = false;

    if (gPrefs.m_localOff)
    {
        for (const auto& output : m_outputs)
            if (output != nullptr)
                output->sendMessageNow (juce::MidiMessage::controllerEvent (1, LOCAL_CONTROL, 0));
    }
}

// Destruction in its fixed order: local control on when asked, editor
// windows, the player off the device, input, the graphs, the outputs, the
// settings (saved as they go); the thread base waits for its thread.
CAudioEngine::~CAudioEngine()
{
    StopAudioExport();

    if (gPrefs.m_localOn)
        SendLocalControl (true);

    if (gAudioEngineLinks.closeAllPluginWindows)
        gAudioEngineLinks.closeAllPluginWindows();

    stopThread (-1);
    m_deviceManager.removeAudioCallback (&m_player);
    DestroyMetronome();
    m_player.setProcessor (nullptr);
    m_deviceManager.removeMidiInputDeviceCallback ({}, m_inputCallback.get());
    m_deviceManager.closeAudioDevice();

    {
        // No sender reaches a node from here on.
        auto empty = std::make_unique<TRouteSet>();
        const juce::SpinLock::ScopedLockType lock (m_routeLock);
        std::swap (m_routes, empty);
    }

    m_currentGraph = nullptr;

    for (auto& graph : m_scoreGraphs)
    {
        if (graph != nullptr)
        {
            graph->releaseResources();
            graph->clear();
            graph = nullptr;
        }
    }

    for (auto& output : m_outputs)
        output = nullptr;

    m_settings = nullptr;

    if (gAudioEngine == this)
        gAudioEngine = nullptr;
}

// Blocks of the device's size back to back, whatever length of music they
// hold: the sequencer ticks inside the player's callback, so the score plays
// at the speed of rendering, and the window stays responsive because this is
// a thread of its own. Rendering waits for the packer, so a busy message
// thread delays the file but loses no note. Once the score has played to its
// end, or a stop asks for it, the tail is rendered (the last notes' release,
// an effect's decay) and then nothing more, so the file ends after the last
// sound whenever the stop comes.
void CAudioEngine::run()
{
    auto* device = m_deviceManager.getCurrentAudioDevice();
    const int blockSize = device != nullptr ? device->getCurrentBufferSizeSamples() : PLAY_BLOCK_FALLBACK;
    const int numInputs = device != nullptr ? device->getActiveInputChannels().countNumberOfSetBits() : 0;
    const int numOutputs = device != nullptr ? device->getActiveOutputChannels().countNumberOfSetBits() : 2;
    juce::AudioBuffer<float> input (std::max (1, numInputs), blockSize + 32);
    juce::AudioBuffer<float> output (std::max (1, numOutputs), blockSize + 32);
    input.clear();
    output.clear();
    m_tailSamples = -1;
    m_quietSamples = 0;
    // Whether this export has seen the score play: an end left over from an
    // earlier run, before this export's playback starts, is no end of it.
    bool scorePlayed = false;

    while (! threadShouldExit())
    {
        if (m_tailDone.load())
        {
            wait (TAIL_DONE_POLL_MS);
            continue;
        }

        // The file starts with the score: until its playback begins no block
        // is rendered, or the file would open on as much silence as the
        // message thread takes to start it (from a few ms to over a second).
        if (! scorePlayed && ! gPlaying.load() && ! m_tailAsked.load())
        {
            wait (START_POLL_MS);
            continue;
        }

        if (m_tailSamples < 0 && ! WaitForPackedBars())
            break;

        input.clear();
        m_player.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), numInputs,
                                                   output.getArrayOfWritePointers(), numOutputs, blockSize, {});

        const bool ended = gScorePlayer.ended.load();
        scorePlayed = scorePlayed || (gPlaying.load() && ! ended);

        if (m_tailSamples < 0 && (m_tailAsked.load() || (scorePlayed && ended)))
            m_tailSamples = 0;

        if (m_tailSamples >= 0 && CountTailBlock (blockSize))
            m_tailDone = true;
    }
}

// The master bus's peak after the block (what the file received); a muted
// bus is silent.
bool CAudioEngine::CountTailBlock (int blockSize)
{
    auto* bus = m_exportOutput != nullptr ? dynamic_cast<COutputProcessor*> (m_exportOutput->getProcessor()) : nullptr;
    const float peak = bus != nullptr && ! bus->isSuspended() ? std::max (bus->GetPeakLeft(), bus->GetPeakRight()) : 0.0f;
    const double rate = std::max (1.0f, m_sampleRate.load());
    m_tailSamples += blockSize;
    m_quietSamples = peak < TAIL_SILENCE ? m_quietSamples + blockSize : 0;
    return m_quietSamples >= (long long) (TAIL_QUIET_SECONDS * rate) || m_tailSamples >= (long long) (TAIL_LIMIT_SECONDS * rate);
}

// While playing, until the packer is a bar ahead of the one being played or
// has packed the end; the message thread is asked to pack at once. False
// when the thread is asked to stop meanwhile; a stop's tail waits for nothing.
bool CAudioEngine::WaitForPackedBars()
{
    while (gPlaying && ! gScorePlayer.endPacked.load() && gScorePlayer.barsAhead.load() < BARS_PACKED_AHEAD
           && ! m_tailAsked.load())
    {
        if (threadShouldExit())
            return false;

        AskForPacking();
        wait (1);
    }

    return ! threadShouldExit();
}

// The device at the export rate (or the rate it accepts), the player off it
// in the offline mode and the master bus recording; only then the render
// thread starts, so that its first block is in the file. A file that cannot
// be written undoes all of it.
juce::Result CAudioEngine::StartAudioExport (const juce::File& file)
{
    if (gAudioExporting.load())
        StopAudioExport();

    auto setup = m_deviceManager.getAudioDeviceSetup();
    m_savedSampleRate = (float) setup.sampleRate;
    setup.sampleRate = gExportSampleRate;
    m_deviceManager.setAudioDeviceSetup (setup, true);

    const double rate = m_deviceManager.getAudioDeviceSetup().sampleRate;
    m_sampleRate = (float) (int) rate;
    m_offlineExport = gRenderType.load() == RENDER_OFFLINE;

    if (m_offlineExport)
    {
        m_deviceManager.removeAudioCallback (&m_player);
        // Rendered off line, the graph waits for its play order to reach the
        // render thread instead of passing over blocks without playing them
        // (a loaded machine hands the play order over late, and the render
        // thread would write the whole score as silence meanwhile).
        if (m_currentGraph != nullptr)
            m_currentGraph->setNonRealtime (true);
        if (auto* device = m_deviceManager.getCurrentAudioDevice())
            m_player.audioDeviceAboutToStart (device);
    }

    gAudioExporting = true;
    CSilentAudioDevice::WakeClocks();
    auto* output = GetMasterOutput();
    m_exportOutput = output != nullptr ? m_currentGraph->getNodeForId (juce::AudioProcessorGraph::NodeID (
                                             (juce::uint32) m_currentGraph->m_masterInsert.m_outputNode))
                                       : nullptr;
    m_tailAsked = false;
    m_tailDone = false;
    gPackAsked = false;

    auto started = output != nullptr ? output->StartRecording (file, gExportFormat, (int) rate, gExportBits)
                                     : juce::Result::fail (TRANS ("There is no master bus to record."));
    if (started.failed())
    {
        StopAudioExport (false);
        m_exportResult = started;
        return started;
    }

    if (m_offlineExport)
    {
        if (isThreadRunning())
            setPriority (juce::Thread::Priority::highest);
        else
            startThread (juce::Thread::Priority::highest);
    }

    return juce::Result::ok();
}

// Lets the render thread finish the tail, then stops and joins it before the
// file is finished, so no block is written to a closed writer, and only then
// gives the device its rate and the player back. A second call finds no
// export and does nothing.
void CAudioEngine::StopAudioExport (bool keepFile)
{
    if (! gAudioExporting.load())
        return;

    if (isThreadRunning())
    {
        m_tailAsked = true;
        const auto giveUp = juce::Time::getMillisecondCounter() + TAIL_WAIT_MS;
        while (! m_tailDone.load() && juce::Time::getMillisecondCounter() < giveUp)
            juce::Thread::sleep (1);

        signalThreadShouldExit();
        notify();
        stopThread (-1);
    }

    if (auto* output = GetMasterOutput())
        m_exportResult = output->StopRecording (keepFile);
    if (! keepFile)
        m_exportResult = juce::Result::fail (TRANS ("The export was stopped before the end of the score."));
    m_exportOutput = nullptr;

    auto setup = m_deviceManager.getAudioDeviceSetup();
    setup.sampleRate = m_savedSampleRate;
    m_deviceManager.setAudioDeviceSetup (setup, true);
    m_sampleRate = m_savedSampleRate;
    m_savedSampleRate = 0.0f;
    gAudioExporting = false;

    if (m_offlineExport)
    {
        m_offlineExport = false;
        // Every graph, should the shown score have changed meanwhile.
        for (auto& graph : m_scoreGraphs)
            if (graph != nullptr)
                graph->setNonRealtime (false);
        m_deviceManager.addAudioCallback (&m_player);
        if (auto* device = m_deviceManager.getCurrentAudioDevice())
            m_player.audioDeviceAboutToStart (device);
    }
}

// The output node of the current graph's master bus, when it is an output processor.
COutputProcessor* CAudioEngine::GetMasterOutput() const
{
    if (m_currentGraph == nullptr)
        return nullptr;

    return dynamic_cast<COutputProcessor*> (GetNodeProcessor (m_currentGraph->m_masterInsert.m_outputNode));
}

// "Audio.settings" beside "Preferences.settings", with the same options.
void CAudioEngine::OpenSettings()
{
    m_settings = std::make_unique<CSettingsFile> (GetUserDataFile ("Audio.settings"), GetSettingsOptions());
}

// The ";"-separated folder lists; an empty one takes the default folders.
void CAudioEngine::ReadPluginFolders()
{
    m_vstFolders = juce::FileSearchPath (m_settings->getValue ("pluginPaths"));
    m_vst3Folders = juce::FileSearchPath (m_settings->getValue ("pluginPathsV3"));

    if (m_vstFolders.getNumPaths() == 0)
        AddDefaultPluginFolder (true);
    if (m_vst3Folders.getNumPaths() == 0)
        AddDefaultPluginFolder (false);
}

// The saved device, else the default one, else the silent output; an
// unreadable settings file shows the set-up dialog and opens every MIDI
// input. The error text of a failed open is not shown.
void CAudioEngine::OpenAudioDevice()
{
    if (gAudioSystem.addDeviceTypes)
        gAudioSystem.addDeviceTypes (m_deviceManager);

    const auto state = m_settings->getXmlValue ("audioDeviceState");
    m_deviceManager.initialise (NUM_INPUT_CHANNELS, NUM_OUTPUT_CHANNELS, state.get(), true);
    OpenSilentOutputIfNone();

    if (! m_settings->isValidFile())
    {
        ShowAudioSetupDialog();

        if (gAudioSystem.midiInputNames)
            for (const auto& name : gAudioSystem.midiInputNames())
                EnableMidiInput (name, true);
    }
}

// Every listed output but the "GS Wavetable" ones becomes a port from 2 on,
// opened unless its record says disabled; listing stops at port 253, the
// last entry of m_outputs.
void CAudioEngine::ListMidiOutputs()
{
    if (! gAudioSystem.midiOutputNames)
        return;

    const auto names = gAudioSystem.midiOutputNames();

    for (int k = 0; k < names.size(); ++k)
    {
        const auto& name = names[k];

        if (name.contains ("GS Wavetable"))
            continue;

        const int port = m_portNames.size();

        if (port > LAST_OUTPUT_PORT)
            break;

        m_portNames.add (name);
        const auto record = std::find_if (gMidiOutputRecords.begin(), gMidiOutputRecords.end(),
                                          [&name] (const TMidiDeviceRecord& r) { return r.name == name; });

        if (record != gMidiOutputRecords.end() && ! record->enabled)
            continue;

        if (gAudioSystem.openMidiOutput)
            m_outputs[(size_t) (port + 2)] = gAudioSystem.openMidiOutput (k);
    }
}

// The sequencer ticks in the device's callback, so with no device open
// (no sound card, or none free) playback would stand still under a lit Play
// button. The silent output then takes its place, keeping time itself: the
// position moves and the view follows as with sound, MIDI ports play, and
// Audio Settings still lists the machine's devices to choose. Its choice is
// not kept as the saved device, so a sound card found later is opened.
void CAudioEngine::OpenSilentOutputIfNone()
{
    if (m_deviceManager.getCurrentAudioDevice() != nullptr)
        return;

    const auto& types = m_deviceManager.getAvailableDeviceTypes();
    const bool listed = std::any_of (types.begin(), types.end(), [] (const juce::AudioIODeviceType* type) {
        return type->getTypeName() == CSilentAudioDevice::TYPE_NAME;
    });

    if (! listed)
        m_deviceManager.addAudioDeviceType (std::make_unique<CSilentAudioDeviceType> (true));

    m_deviceManager.setCurrentAudioDeviceType (CSilentAudioDevice::TYPE_NAME, false);

    if (m_deviceManager.getCurrentAudioDevice() == nullptr)
    {
        auto setup = m_deviceManager.getAudioDeviceSetup();
        setup.outputDeviceName = CSilentAudioDevice::DEVICE_NAME;
        setup.inputDeviceName = {};
        m_deviceManager.setAudioDeviceSetup (setup, false);
    }
}

// The open device's rate; 0 with none.
void CAudioEngine::ReadSampleRate()
{
    auto* device = m_deviceManager.getCurrentAudioDevice();
    m_sampleRate = device != nullptr ? (float) device->getCurrentSampleRate() : 0.0f;
}

// The dialog runs modally (when a dialog is installed); its result is kept
// whatever the user did.
void CAudioEngine::ShowAudioSetupDialog()
{
    if (gAudioEngineLinks.runAudioSetupDialog)
        gAudioEngineLinks.runAudioSetupDialog (m_deviceManager);

    OpenSilentOutputIfNone();

    if (auto state = m_deviceManager.createStateXml())
        m_settings->setValue ("audioDeviceState", state.get());

    m_settings->saveIfNeeded();

    if (m_currentGraph != nullptr)
        m_currentGraph->removeIllegalConnections();

    ReadSampleRate();
}

// The MIDI settings dialog, when installed.
void CAudioEngine::ShowMidiSettingsDialog()
{
    if (gAudioEngineLinks.runMidiSettingsDialog)
        gAudioEngineLinks.runMidiSettingsDialog();
}

// Reloads the definitions; the files refused are told, the start-up or
// the change of devices goes on without them.
void CAudioEngine::LoadDeviceDefinitions() const
{
    if (! gAudioEngineLinks.loadDeviceDefinitions)
        return;
    const auto problems = gAudioEngineLinks.loadDeviceDefinitions();
    if (problems.isEmpty() || ! gAudioEngineLinks.showProblem)
        return;
    gAudioEngineLinks.showProblem (TRANS ("Some files of the \"Sound Maps\" folder were not loaded:") + "\n\n"
                                   + problems.joinIntoString ("\n"));
}

// The manager shows the list by name; the menus read it by maker.
void CAudioEngine::ShowPluginManager()
{
    PluginList().sort (juce::KnownPluginList::sortAlphabetically, true);

    if (gAudioEngineLinks.runPluginManager)
        gAudioEngineLinks.runPluginManager();

    LoadDeviceDefinitions();

    SortPluginsByMaker (PluginList());
}

// One controller message to every open output.
void CAudioEngine::SendLocalControl (bool on)
{
    const auto message = juce::MidiMessage::controllerEvent (1, LOCAL_CONTROL, on ? 127 : 0);

    for (const auto& output : m_outputs)
        if (output != nullptr)
            output->sendMessageNow (message);
}

// Ports 0 and 1 through the nodes' queues, the others straight out.
void CAudioEngine::SendAllNotesOff()
{
    for (int port = 0; port < m_portNames.size(); ++port)
    {
        for (int channel = 1; channel <= 16; ++channel)
        {
            const auto message = juce::MidiMessage::controllerEvent (channel, ALL_NOTES_OFF, 0);

            if (port < FIRST_SYSTEM_PORT)
            {
                int nodeId = 0;

                {
                    const juce::SpinLock::ScopedLockType lock (m_routeLock);
                    nodeId = m_routes->gmPlayerNode[port];
                }

                SendToNode (nodeId, 0, message);
            }
            else if (auto* output = GetOutput (port + 2))
            {
                output->sendMessageNow (message);
            }
        }
    }
}

// Clamped to 0..1.
double CAudioEngine::GetCpuUsage() const
{
    return juce::jlimit (0.0, 1.0, m_deviceManager.getCpuUsage());
}

// The machine's default folders for the format.
void CAudioEngine::AddDefaultPluginFolder (bool vst2)
{
    const auto defaults = DefaultPluginFolders (vst2);
    auto& folders = vst2 ? m_vstFolders : m_vst3Folders;

    for (int i = 0; i < defaults.getNumPaths(); ++i)
        folders.add (defaults[i]);
}

// A further callback on the device.
void CAudioEngine::AttachAudioCallback (juce::AudioIODeviceCallback* callback)
{
    m_deviceManager.addAudioCallback (callback);
}

// Off the device.
void CAudioEngine::DetachAudioCallback (juce::AudioIODeviceCallback* callback)
{
    m_deviceManager.removeAudioCallback (callback);
}

// By port id: the GM Player nodes, a system output, or a node by id.
void CAudioEngine::RouteMidiEvent (int port, int bus, const juce::MidiMessage& message)
{
    if (port < 0)
        return;

    int nodeId = 0;

    if (port < FIRST_SYSTEM_PORT)
    {
        const juce::SpinLock::ScopedLockType lock (m_routeLock);
        nodeId = m_routes->gmPlayerNode[port];
    }
    else if (port < FIRST_NODE_PORT)
    {
        if (auto* output = GetOutput (port + 2))
            output->sendMessageNow (message);
        return;
    }
    else
    {
        const int low = port & 0xFFFF;
        nodeId = low >= SECOND_NODE_PORT ? low - SECOND_NODE_PORT : low - FIRST_NODE_PORT;
    }

    SendToNode (nodeId, bus, message);
}

// The node is looked up and given the message under the route lock, so the
// message thread cannot free it in between; a message of a sequencer tick
// goes at the tick's sample in the next block.
bool CAudioEngine::SendToNode (int nodeId, int bus, const juce::MidiMessage& message)
{
    if (nodeId <= 0)
        return false;

    const juce::SpinLock::ScopedLockType lock (m_routeLock);
    const auto& entries = m_routes->entries;
    const auto found = std::lower_bound (entries.begin(), entries.end(), nodeId,
                                         [] (const TRouteSet::TEntry& e, int id) { return e.nodeId < id; });

    if (found == entries.end() || found->nodeId != nodeId || found->receiver == nullptr)
        return false;

    found->receiver->addMidiEvent (bus, message, CAudioProcessorPlayer::GetTickSamplePosition());
    m_player.Wake();
    return true;
}

// The play head's.
void CAudioEngine::SetTempoAndMeter (int tempo, int numerator, int denominator, int frameRateCode)
{
    m_playHead.SetTempoAndMeter (tempo, numerator, denominator, frameRateCode);
}

// The first free slot; the play head starts again even when there is none.
int CAudioEngine::CreateScoreGraph()
{
    m_playHead.ResetTempo();
    const auto free = std::find (m_scoreGraphs.begin(), m_scoreGraphs.end(), nullptr);

    if (free == m_scoreGraphs.end())
        return -1;

    const int slot = (int) (free - m_scoreGraphs.begin());
    *free = std::make_unique<CAudioProcessorGraph>();
    (*free)->setPlayHead (&m_playHead);
    SelectScoreGraph (slot);
    CreateDefaultNodes();
    return slot;
}

// Through the idle graph, so that the player prepares the graph again.
void CAudioEngine::SelectScoreGraph (int slot)
{
    if (! juce::isPositiveAndBelow (slot, NUM_GRAPH_SLOTS) || m_scoreGraphs[(size_t) slot] == nullptr)
        return;

    m_player.setProcessor (m_idleGraph.get());
    m_currentGraph = m_scoreGraphs[(size_t) slot].get();
    m_player.setProcessor (m_currentGraph);
    RefreshRoutes();
}

// The senders lose the graph before the player does and before it goes.
void CAudioEngine::DeleteScoreGraph (int slot)
{
    if (! juce::isPositiveAndBelow (slot, NUM_GRAPH_SLOTS) || m_scoreGraphs[(size_t) slot] == nullptr)
        return;

    auto& graph = m_scoreGraphs[(size_t) slot];

    if (gAudioEngineLinks.closeAllPluginWindows)
        gAudioEngineLinks.closeAllPluginWindows();

    if (graph.get() == m_currentGraph)
    {
        m_currentGraph = nullptr;
        RefreshRoutes();
        m_player.setProcessor (m_idleGraph.get());
    }

    graph->releaseResources();
    graph->clear();
    graph = nullptr;
}

// The audio output node, the buses' output nodes (master, tracks, groups,
// effects), then the two GM Player nodes.
bool CAudioEngine::CreateDefaultNodes()
{
    if (m_currentGraph == nullptr)
        return false;

    auto& graph = *m_currentGraph;
    graph.clear();
    graph.m_gmPlayerNode[0] = graph.m_gmPlayerNode[1] = 0;
    using IO = juce::AudioProcessorGraph::AudioGraphIOProcessor;
    graph.m_audioOutputNode = AddNode (std::make_unique<IO> (IO::audioOutputNode));
    graph.m_masterInsert.CreateOutputNode();

    for (auto* buses : { &graph.m_trackInserts, &graph.m_groupInserts, &graph.m_effectInserts })
        for (auto& bus : *buses)
            bus.CreateOutputNode();

    CreateGMPlayerNode (0);
    CreateGMPlayerNode (1);
    return true;
}

// The built-in synthesizer's processor as a node that plays to the master
// bus, with program 0 queued on each channel.
void CAudioEngine::CreateGMPlayerNode (int index)
{
    if (m_currentGraph == nullptr || index < 0 || index > 1)
        return;

    m_currentGraph->m_gmPlayerNode[index] = 0;
    auto processor = std::make_unique<CGMProcessor> (index);
    auto* receiver = processor.get();
    const int nodeId = AddNode (std::move (processor));

    if (nodeId <= 0)
        return;

    m_currentGraph->m_gmPlayerNode[index] = nodeId;
    ConnectToMaster (nodeId);

    for (int channel = 1; channel <= 16; ++channel)
        receiver->addMidiEvent (0, juce::MidiMessage::programChange (channel, 0), 0);

    RefreshRoutes();
}

// Straight into the master bus's first active effect, else its output.
bool CAudioEngine::ConnectToMaster (int nodeId)
{
    if (m_currentGraph == nullptr || nodeId <= 0)
        return false;

    const int input = m_currentGraph->m_masterInsert.GetInputNode();

    if (input <= 0)
        return false;

    using NodeID = juce::AudioProcessorGraph::NodeID;
    const NodeID source ((juce::uint32) nodeId), destination ((juce::uint32) input);
    m_currentGraph->addConnection ({ { source, 0 }, { destination, 0 } });
    return m_currentGraph->addConnection ({ { source, 1 }, { destination, 1 } });
}

// Out of the master bus's sources, rewired.
void CAudioEngine::RemoveMasterSource (int nodeId)
{
    if (m_currentGraph != nullptr)
        m_currentGraph->m_masterInsert.RemoveSource (nodeId);
}

// Out of a group bus's sources, rewired.
void CAudioEngine::RemoveGroupSource (int nodeId, int groupIndex)
{
    if (m_currentGraph == nullptr)
        return;

    if (auto* bus = m_currentGraph->GetInsert (CInsert::groupBus, groupIndex))
        bus->RemoveSource (nodeId);
}

// The built-in reverb (2000) and equalizer (2001) are made here; a choice
// below 2000 is the n-th known effect plug-in, counted over the list's
// effects in its order, as the effect-slot menu numbers them.
int CAudioEngine::CreateEffectNode (int choice)
{
    if (choice == EFFECT_REVERB)
        return AddNode (std::make_unique<CReverbProcessor>(), 0);
    if (choice == EFFECT_EQUALIZER)
        return AddNode (std::make_unique<CEQProcessor>(), 0);
    if (choice < 0)
        return -1;
    const auto types = PluginList().getTypes();
    for (int i = 0, n = choice; i < types.size(); ++i)
        if (! types.getReference (i).isInstrument && n-- == 0)
            return CreatePluginNode (i);
    return -1;
}

// The loader's table.
int CAudioEngine::GetRemappedNodeId (int savedId) const
{
    if (! juce::isPositiveAndBelow (savedId, NUM_NODE_REMAPS))
        return -1;

    return m_nodeRemap[(size_t) savedId];
}

// The framework graph's add, at the asked id when there is one.
int CAudioEngine::AddNode (std::unique_ptr<juce::AudioProcessor> processor, int nodeId)
{
    if (m_currentGraph == nullptr || processor == nullptr || nodeId < 0)
        return -1;

    using NodeID = juce::AudioProcessorGraph::NodeID;
    const auto node = m_currentGraph->addNode (std::move (processor), nodeId > 0 ? NodeID ((juce::uint32) nodeId) : NodeID(),
                                               m_currentGraph->NextChangeKind());

    if (node == nullptr)
        return -1;

    RefreshRoutes();
    return (int) node->nodeID.uid;
}

// Removes the node unless it still serves a track.
void CAudioEngine::RemovePluginNode (int nodeId)
{
    if (nodeId == -1)
        return;

    RemoveNodeIfUnused (nodeId);
}

// Out of the graph and out of the route set, unless a track plays it; the
// node itself is freed when the old route set lets go of it, after the swap.
void CAudioEngine::RemoveNodeIfUnused (int nodeId)
{
    if (m_currentGraph == nullptr || nodeId <= 0)
        return;

    // A MIDI-only bus keeps its old sources for a later change back, but
    // plays none of them.
    const auto& tracks = m_currentGraph->m_trackInserts;
    const bool used = std::any_of (tracks.begin(), tracks.end(), [nodeId] (const CInsert& bus) {
        return ! bus.m_midiOnly && std::find (bus.m_sources.begin(), bus.m_sources.end(), nodeId) != bus.m_sources.end();
    });

    if (! used)
        RemoveGraphNode (nodeId);

    m_currentGraph->removeIllegalConnections();
    RefreshRoutes();
}

// The windows first, then the node.
void CAudioEngine::RemoveGraphNode (int nodeId)
{
    if (m_currentGraph == nullptr)
        return;
    if (gAudioEngineLinks.closeNodeWindows)
        gAudioEngineLinks.closeNodeWindows (nodeId);
    m_currentGraph->removeNode (juce::AudioProcessorGraph::NodeID ((juce::uint32) nodeId));
}

// The audio output, the GM Players and the nodes of every bus: the master,
// group and effect buses, then the track bus of each of gScore's tracks.
std::vector<int> CAudioEngine::CollectNodeIds (const CScore* score) const
{
    if (score == nullptr)
        score = gScore;

    std::vector<int> ids;

    if (m_currentGraph == nullptr)
        return ids;

    const auto take = [this, &ids] (int nodeId)
    {
        if (nodeId > 0 && GetNodeProcessor (nodeId) != nullptr)
            ids.push_back (nodeId);
    };

    take (m_currentGraph->m_audioOutputNode);
    take (m_currentGraph->m_gmPlayerNode[0]);
    take (m_currentGraph->m_gmPlayerNode[1]);
    m_currentGraph->m_masterInsert.CollectNodeIds (ids);

    for (const auto* buses : { &m_currentGraph->m_groupInserts, &m_currentGraph->m_effectInserts })
        for (const auto& bus : *buses)
            bus.CollectNodeIds (ids);

    // Each track's bus by the track's bus index; none outside the array.
    const int numTracks = score != nullptr ? score->GetNumTracks() : 0;
    for (int track = 0; track < numTracks; ++track)
        if (const CInsert* bus = m_currentGraph->GetInsert (0, score->GetTrack (track)->m_engineTrackIndex))
            bus->CollectNodeIds (ids);

    std::sort (ids.begin(), ids.end());
    ids.erase (std::unique (ids.begin(), ids.end()), ids.end());
    return ids;
}

// The node's "FILTER" element; the work is CPluginNodeState's.
std::unique_ptr<juce::XmlElement> CAudioEngine::CreateNodeXml (juce::AudioProcessorGraph::Node& node) const
{
    return CPluginNodeState::CreateNodeXml (node);
}

// A saved node made again; the work is CPluginNodeState's.
int CAudioEngine::CreateNodeFromXml (const juce::XmlElement& filter) { return CPluginNodeState (*this).CreateNodeFromXml (filter); }

// The known build of a 32-bit plug-in; the work is CPluginNodeState's.
bool CAudioEngine::FindReplacementPlugin (juce::PluginDescription& description) const
{
    return CPluginNodeState::FindReplacementPlugin (PluginList(), description);
}

// The processor of a node of the current graph.
juce::AudioProcessor* CAudioEngine::GetNodeProcessor (int nodeId) const
{
    if (m_currentGraph == nullptr || nodeId <= 0)
        return nullptr;

    auto* node = m_currentGraph->getNodeForId (juce::AudioProcessorGraph::NodeID ((juce::uint32) nodeId));
    return node != nullptr ? node->getProcessor() : nullptr;
}

namespace
{
    using TEngineNodeID = juce::AudioProcessorGraph::NodeID;

    // A connection between two nodes' channels, as the framework takes it.
    juce::AudioProcessorGraph::Connection EngineConnection (int sourceNode, int sourceChannel, int destNode, int destChannel)
    {
        return { { TEngineNodeID ((juce::uint32) sourceNode), sourceChannel },
                 { TEngineNodeID ((juce::uint32) destNode), destChannel } };
    }

    // The bus of an array at an index, or null.
    CInsert* BusAt (std::vector<CInsert>& buses, int index)
    {
        return juce::isPositiveAndBelow (index, (int) buses.size()) ? &buses[(size_t) index] : nullptr;
    }
}

// Through the framework, which refuses unknown nodes and channels.
bool CAudioEngine::AddConnection (int sourceNode, int sourceChannel, int destNode, int destChannel)
{
    return m_currentGraph != nullptr && sourceNode > 0 && destNode > 0
        && m_currentGraph->addConnection (EngineConnection (sourceNode, sourceChannel, destNode, destChannel));
}

// False when there was no such connection.
bool CAudioEngine::RemoveConnection (int sourceNode, int sourceChannel, int destNode, int destChannel)
{
    return m_currentGraph != nullptr && sourceNode > 0 && destNode > 0
        && m_currentGraph->removeConnection (EngineConnection (sourceNode, sourceChannel, destNode, destChannel));
}

// False when the node had none.
bool CAudioEngine::DisconnectNode (int nodeId)
{
    return m_currentGraph != nullptr && nodeId > 0 && m_currentGraph->disconnectNode (TEngineNodeID ((juce::uint32) nodeId));
}

// -1 without a graph.
int CAudioEngine::GetAudioOutputNode() const
{
    return m_currentGraph != nullptr ? m_currentGraph->m_audioOutputNode : -1;
}

// Null without a graph.
CInsert* CAudioEngine::GetMasterInsert() const
{
    return m_currentGraph != nullptr ? &m_currentGraph->m_masterInsert : nullptr;
}

// 0 without a graph.
int CAudioEngine::GetNumEffectInserts() const
{
    return m_currentGraph != nullptr ? (int) m_currentGraph->m_effectInserts.size() : 0;
}

// Null outside the array.
CInsert* CAudioEngine::GetEffectInsert (int index) const
{
    return m_currentGraph != nullptr ? BusAt (m_currentGraph->m_effectInserts, index) : nullptr;
}

// A node with a processor.
bool CAudioEngine::NodeHasProcessor (int nodeId) const
{
    return GetNodeProcessor (nodeId) != nullptr;
}

// 0 for no node.
int CAudioEngine::GetNumOutputChannels (int nodeId) const
{
    const auto* processor = GetNodeProcessor (nodeId);
    return processor != nullptr ? processor->getTotalNumOutputChannels() : 0;
}

// The bus reconnects itself around the change.
void CAudioEngine::AddGroupSource (int nodeId, int groupIndex)
{
    if (m_currentGraph != nullptr && nodeId > 0)
        if (auto* bus = BusAt (m_currentGraph->m_groupInserts, groupIndex))
            bus->AddSource (nodeId);
}

// -1 without a graph.
int CAudioEngine::AppendGroupInsert (const CInsert& bus)
{
    if (m_currentGraph == nullptr)
        return -1;
    m_currentGraph->m_groupInserts.push_back (bus);
    return (int) m_currentGraph->m_groupInserts.size() - 1;
}

// Null outside the array.
CInsert* CAudioEngine::GetGroupInsert (int index) const
{
    return m_currentGraph != nullptr ? BusAt (m_currentGraph->m_groupInserts, index) : nullptr;
}

// Both arrays whole; nothing without a graph.
void CAudioEngine::SwapGroupInserts (std::vector<CInsert>& buses)
{
    if (m_currentGraph != nullptr)
        m_currentGraph->m_groupInserts.swap (buses);
}

// Empty without a graph.
std::vector<CInsert> CAudioEngine::CopyGroupInserts() const
{
    return m_currentGraph != nullptr ? m_currentGraph->m_groupInserts : std::vector<CInsert>();
}

// The graph in a slot, or null.
CAudioProcessorGraph* CAudioEngine::GetScoreGraph (int slot) const
{
    return juce::isPositiveAndBelow (slot, NUM_GRAPH_SLOTS) ? m_scoreGraphs[(size_t) slot].get() : nullptr;
}

// Built outside the lock, swapped in under it, the old set freed after.
void CAudioEngine::RefreshRoutes()
{
    auto routes = std::make_unique<TRouteSet>();
    bool onlyOwnProcessors = true;

    if (m_currentGraph != nullptr)
    {
        for (auto* node : m_currentGraph->getNodes())
        {
            auto* processor = node->getProcessor();
            auto* receiver = dynamic_cast<CMidiReceiver*> (processor);

            if (dynamic_cast<CPluginInstance*> (processor) == nullptr
                && dynamic_cast<juce::AudioProcessorGraph::AudioGraphIOProcessor*> (processor) == nullptr)
                onlyOwnProcessors = false;

            if (receiver != nullptr)
                routes->entries.push_back ({ (int) node->nodeID.uid, node, receiver });
        }

        std::sort (routes->entries.begin(), routes->entries.end(),
                   [] (const TRouteSet::TEntry& a, const TRouteSet::TEntry& b) { return a.nodeId < b.nodeId; });
        routes->gmPlayerNode[0] = m_currentGraph->m_gmPlayerNode[0];
        routes->gmPlayerNode[1] = m_currentGraph->m_gmPlayerNode[1];
    }

    {
        const juce::SpinLock::ScopedLockType lock (m_routeLock);
        std::swap (m_routes, routes);
    }

    // An outside plug-in may sound of itself (a drone, its own clock), so a
    // graph that holds one never rests.
    m_player.SetMayRest (onlyOwnProcessors);
}

// The present devices, all enabled, merged with the saved state: a saved
// record updates the first present one of its name, or is kept as absent
// and disabled; the inputs present and enabled are opened.
void CAudioEngine::RestoreMidiDevices (CAudioEngine& engine, TMidiDeviceList& inputs, TMidiDeviceList& outputs)
{
    inputs.clear();

    if (gAudioSystem.midiInputNames)
        for (const auto& name : gAudioSystem.midiInputNames())
            inputs.push_back ({ true, true, name, {} });

    outputs.clear();

    for (int port = 0; port < engine.m_portNames.size(); ++port)
        outputs.push_back ({ true, true, engine.m_portNames[port], port < FIRST_SYSTEM_PORT ? GM_USER_NAME : "" });

    if (const auto state = engine.m_settings->getXmlValue ("midiDeviceState"))
    {
        const auto merge = [] (const juce::XmlElement* saved, TMidiDeviceList& list)
        {
            if (saved == nullptr)
                return;

            for (const auto& record : ReadMidiDeviceList (*saved))
            {
                const auto found = std::find_if (list.begin(), list.end(),
                                                 [&record] (const TMidiDeviceRecord& r) { return r.name == record.name; });

                if (found != list.end())
                    *found = { record.enabled, true, record.name, record.userName };
                else
                    list.push_back ({ false, false, record.name, record.userName });
            }
        };

        const auto firstChild = [&state] (juce::StringRef tag) -> const juce::XmlElement*
        {
            for (const auto* child : state->getChildIterator())
                if (AsciiCase::Equal (child->getTagName(), tag))
                    return child;
            return nullptr;
        };

        merge (firstChild ("Inputs"), inputs);
        merge (firstChild ("Outputs"), outputs);
    }

    for (const auto& record : inputs)
        if (record.present && record.enabled)
            engine.EnableMidiInput (record.name, true);
}

// The lists become the program's and are stored; each input follows its flag.
void CAudioEngine::SaveMidiDeviceState (const TMidiDeviceList& inputs, const TMidiDeviceList& outputs)
{
    gMidiInputRecords = inputs;
    gMidiOutputRecords = outputs;

    if (const auto state = CreateMidiDeviceState (inputs, outputs))
        m_settings->setValue ("midiDeviceState", state.get());

    for (const auto& record : inputs)
        EnableMidiInput (record.name, record.enabled);

    m_settings->saveIfNeeded();

    LoadDeviceDefinitions();
}

// Through the machine's input layer.
void CAudioEngine::EnableMidiInput (const juce::String& name, bool enable)
{
    if (gAudioSystem.enableMidiInput)
        gAudioSystem.enableMidiInput (m_deviceManager, name, enable);
}

// The input at that index of the system's list.
void CAudioEngine::EnableMidiInput (int deviceIndex, bool enable)
{
    if (! gAudioSystem.midiInputNames)
        return;

    const auto names = gAudioSystem.midiInputNames();

    if (juce::isPositiveAndBelow (deviceIndex, names.size()))
        EnableMidiInput (names[deviceIndex], enable);
}

// The opened output of an entry.
CMidiOutputPort* CAudioEngine::GetOutput (int entry) const
{
    return juce::isPositiveAndBelow (entry, NUM_OUTPUT_ENTRIES) ? m_outputs[(size_t) entry].get() : nullptr;
}

// Input stops first: a device callback must not reach a deleted engine.
void DeleteAudioEngine()
{
    if (gMidi != nullptr)
        gMidi->StopMidiInput();

    delete gAudioEngine;
    gAudioEngine = nullptr;
}

// Everything of the engine back to start-up.
void ResetAudioEngineGlobals()
{
    DeleteAudioEngine();
    ResetMidiDeviceRecords();
    gAudioExporting = false;
    gExportMono = false;
    gRenderType = 0;
    gExportSampleRate = 44100;
    gExportBits = 16;
    gExportFormat = 1;
    gAudioEngineLinks = TAudioEngineLinks {};
    gPluginMenuLinks = TPluginMenuLinks {};
    ResetAudioSystem();
}

// One list replaced, both written.
void CAudioEngine::SavePluginPaths (int which, const juce::FileSearchPath& folders)
{
    if (which == 1)
        m_vstFolders = folders;
    else if (which == 2)
        m_vst3Folders = folders;

    m_settings->setValue ("pluginPaths", m_vstFolders.toString());
    m_settings->setValue ("pluginPathsV3", m_vst3Folders.toString());
}

// Reads "pluginList" the first time anything asks for the known plug-ins,
// sorted by maker as the menus list them.
// While the engine is built the list stays unread and empty: the sound maps
// loaded then are those of General MIDI and the ports, and the plug-ins'
// maps are loaded with the list.
juce::KnownPluginList& CAudioEngine::PluginList() const
{
    if (! m_pluginListRead && ! m_building)
    {
        m_pluginListRead = true;
        if (auto list = m_settings->getXmlValue ("pluginList"))
            m_pluginList.recreateFromXml (*list);
        SortPluginsByMaker (m_pluginList);

        if (CountInstrumentPlugins() > 0)
            LoadDeviceDefinitions();
    }
    return m_pluginList;
}

// The list's XML form, saved at once so that a scan's findings outlive a
// plug-in that brings the program down.
void CAudioEngine::SavePluginList()
{
    if (const auto xml = PluginList().createXml())
    {
        m_settings->setValue ("pluginList", xml.get());
        m_settings->saveIfNeeded();
    }
}

// Entries marked as instruments.
int CAudioEngine::CountInstrumentPlugins() const
{
    int count = 0;
    for (const auto& type : PluginList().getTypes())
        count += type.isInstrument ? 1 : 0;
    return count;
}

// Entries not marked as instruments.
int CAudioEngine::CountEffectPlugins() const
{
    return PluginList().getNumTypes() - CountInstrumentPlugins();
}

// The k-th instrument's display name and maker.
juce::String CAudioEngine::GetInstrumentPluginName (int k, juce::String& manufacturer, bool descriptive) const
{
    for (const auto& type : PluginList().getTypes())
        if (type.isInstrument && k-- == 0)
        {
            manufacturer = type.manufacturerName;
            return GetPluginDisplayName (type, descriptive);
        }
    return {};
}

// The j-th effect's plain name and maker.
juce::String CAudioEngine::GetEffectPluginName (int j, juce::String& manufacturer) const
{
    for (const auto& type : PluginList().getTypes())
        if (! type.isInstrument && j-- == 0)
        {
            manufacturer = type.manufacturerName;
            return type.name;
        }
    return {};
}

// The port name or its record's user name.
juce::String CAudioEngine::GetMidiOutputName (int portId, bool userName) const
{
    if (! juce::isPositiveAndBelow (portId, m_portNames.size()))
        return {};
    if (! userName)
        return m_portNames[portId];
    if (! juce::isPositiveAndBelow (portId, (int) gMidiOutputRecords.size()))
        return {};
    return gMidiOutputRecords[(size_t) portId].userName;
}

// The description the node's plug-in fills in, as a display name.
juce::String CAudioEngine::GetAudioNodeName (int nodeId, bool descriptive) const
{
    if (nodeId < 0 || m_currentGraph == nullptr)
        return {};
    auto* instance = dynamic_cast<juce::AudioPluginInstance*> (GetNodeProcessor (nodeId));
    if (instance == nullptr)
        return {};
    juce::PluginDescription description;
    instance->fillInPluginDescription (description);
    return GetPluginDisplayName (description, descriptive);
}

// Made through the format manager at the graph's rate and block size.
int CAudioEngine::CreatePluginNode (int listIndex)
{
    if (m_currentGraph == nullptr)
        return -1;
    const auto types = PluginList().getTypes();
    if (! juce::isPositiveAndBelow (listIndex, types.size()))
        return -1;

    const auto& type = types.getReference (listIndex);
    juce::String error;
    const ScopedCMessages cMessages; // the framework opens the plug-in's optional .vstxml beside it
    auto instance = m_formatManager.createPluginInstance (type, m_currentGraph->getSampleRate(),
                                                          juce::jmax (1, m_currentGraph->getBlockSize()), error);
    if (instance == nullptr)
        return -1;

    return AddNode (CPluginNode::Host (std::move (instance)), 0);
}

// The description of the node's plug-in made again, as a score file's node
// is (only a known plug-in, or a built-in processor by name); a hosted one
// keeps its wrapper, a built-in one takes the original's channels.
int CAudioEngine::DuplicatePluginNode (int nodeId)
{
    auto* plugin = dynamic_cast<juce::AudioPluginInstance*> (GetNodeProcessor (nodeId));
    if (plugin == nullptr)
        return -1;

    juce::PluginDescription description;
    plugin->fillInPluginDescription (description);
    auto instance = CPluginNodeState (*this).CreateKnownInstance (description);
    if (instance == nullptr)
        return -1;
    if (dynamic_cast<CPluginNode*> (plugin) != nullptr)
        return AddNode (std::make_unique<CPluginNode> (std::move (instance)), 0);
    instance->setPlayConfigDetails (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels(),
                                    m_currentGraph->getSampleRate(), m_currentGraph->getBlockSize());
    return AddNode (std::move (instance), 0);
}

// The bus and its output node.
int CAudioEngine::AddGroupBus()
{
    if (m_currentGraph == nullptr)
        return -1;
    const int index = m_currentGraph->AddGroupInsert();
    if (auto* bus = m_currentGraph->GetInsert (CInsert::groupBus, index))
        bus->CreateOutputNode();
    return index;
}

// Effects, own nodes, then the record.
void CAudioEngine::DeleteGroupBus (int index)
{
    if (m_currentGraph == nullptr)
        return;
    auto* bus = m_currentGraph->GetInsert (CInsert::groupBus, index);
    if (bus == nullptr || index < 0)
        return;
    for (auto& effect : bus->m_effects)
        if (effect != -1)
        {
            RemoveGraphNode (effect);
            effect = -1;
        }
    m_currentGraph->RemoveGroupInsert (index);
}

// The name or descriptive name, " (VST3)" added for that format.
juce::String GetPluginDisplayName (const juce::PluginDescription& description, bool descriptive)
{
    auto name = descriptive ? description.descriptiveName : description.name;
    if (description.pluginFormatName == "VST3")
        name << " (VST3)";
    return name;
}

// The n-th MIDI input of the system.
juce::String GetMidiInputName (int n)
{
    const juce::StringArray names = gAudioSystem.midiInputNames();
    return juce::isPositiveAndBelow (n, names.size()) ? names[n] : juce::String();
}

// "<processor> <bus>", with the two long sampler names shortened.
juce::String GetPluginPortName (int nodeId, int bus)
{
    if (gAudioEngine == nullptr)
        return {};
    auto* processor = gAudioEngine->GetNodeProcessor (nodeId);
    auto* receiver = dynamic_cast<CMidiReceiver*> (processor);
    if (receiver == nullptr)
        return {};
    const auto busName = receiver->getMidiInputBusName (bus);
    if (busName.isEmpty())
        return {};
    auto name = processor->getName();
    if (name == "Vienna Ensemble Pro")
        name = "VE PRO";
    else if (name == "Vienna Instruments Pro")
        name = "VI PRO";
    return name + " " + busName;
}

// The list index of the k-th instrument, made into a node.
int CreateInstrumentPluginNode (int k)
{
    if (gAudioEngine == nullptr)
        return -1;
    const auto types = gAudioEngine->GetPluginList().getTypes();
    for (int i = 0; i < types.size(); ++i)
        if (types.getReference (i).isInstrument && k-- == 0)
            return gAudioEngine->CreatePluginNode (i);
    return -1;
}

// Through the window module above this layer.
juce::Component* CAudioEngine::ShowPluginWindow (int nodeId, const juce::String& title)
{
    if (m_currentGraph == nullptr || nodeId < 0 || ! gAudioEngineLinks.showPluginWindow)
        return nullptr;
    auto* node = m_currentGraph->getNodeForId (juce::AudioProcessorGraph::NodeID ((juce::uint32) nodeId));
    return node != nullptr ? gAudioEngineLinks.showPluginWindow (node, title) : nullptr;
}

// A patch appended to the patch file; the work is CPluginNodeState's.
bool CAudioEngine::SavePatchFile (const juce::File& file, int portId, int nodeId, const juce::String& library,
                                  const juce::XmlElement* element)
{
    return CPluginNodeState (*this).SavePatchFile (file, portId, nodeId, library, element);
}

// A saved state given to a node; the work is CPluginNodeState's.
bool CAudioEngine::SetPluginStateFromXml (const juce::XmlElement* element, int nodeId)
{
    return CPluginNodeState (*this).SetPluginStateFromXml (element, nodeId);
}

// "FILTER" with "STATE", else refused.
bool ApplyPluginPresetFile (const juce::File& file, int nodeId)
{
    const auto root = CSafeXmlReader::ParseFile (file);
    if (root == nullptr || ! AsciiCase::Equal (root->getTagName(), "FILTER") || gAudioEngine == nullptr)
        return false;
    const auto* state = FindChildNamed (*root, "STATE");
    return state != nullptr && gAudioEngine->SetPluginStateFromXml (state, nodeId);
}
