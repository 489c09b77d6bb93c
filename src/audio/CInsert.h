#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One mixer bus seen from the audio side: the node ids (of the engine's
// current graph; -1 none) of the nodes that make the strip, and the wiring
// between them. Up to 128 sources feed a chain of up to four effects, which
// ends in the bus's output processor; that feeds the master bus (the master
// bus feeds the graph's audio output). Track and group buses also own one
// send per effect bus, tapping the output. Every change disconnects the
// bus, changes the record and connects it again, so the graph's connections
// always follow the record. Copying copies ids, not nodes. Saved as one
// "INSERT" element (WriteInsert, ReadInsert).
class CInsert
{
public:
    static constexpr int MAX_SOURCES = 128;
    static constexpr int NUM_EFFECT_SLOTS = 4;
    static constexpr int NUM_SENDS = 4;
    static constexpr int NUM_CONTROLLERS = 6;
    static constexpr float NEW_STRIP_GAIN = 0.81f;
    static constexpr float NEW_STRIP_PAN = 0.5f;
    enum TBusType : std::int32_t { trackBus = 0, groupBus = 1, effectBus = 2, masterBus = 3 };

    CInsert() { Init(); }

    // Every field at its start value; the type is left to the creator.
    void Init();
    // Makes and removes the connections the record describes (the output's
    // own connections are made once, by CreateOutputNode); the master bus's
    // also carry the graph's GM Players, which play into it unlisted, and
    // into no other bus: a track bus on a player names it as its source
    // but takes no sound from it (its track acts on its own channel by the
    // channel's controllers), so the player is heard once however many
    // tracks play on it. A MIDI-only bus wires none of its sources.
    void Connect();
    void Disconnect();
    // The id into the first free source slot (a track bus takes channels 0
    // and 1 again); nothing when all 128 are taken.
    void AddSource (int nodeId);
    // Every slot holding the id emptied (every slot for -1).
    void RemoveSource (int nodeId);
    // A new effect of the choice (2000 reverb, 2001 equalizer, else the
    // n-th known effect plug-in) in the slot, the old one removed; nothing
    // for a slot above 3 or when none can be made.
    void SetEffect (int slot, int choice);
    void RemoveEffect (int slot);
    void SetEffectBypass (int slot, bool bypass);
    // Takes source channels 2n and 2n + 1 (one pair of a multi-output instrument).
    void SetSourceChannelPair (int pair);
    void SetBusBypass (bool bypass);
    // Suspends or resumes the output processor.
    void SetMute (bool mute);
    // The output processor's gain and pan, 0-1 (0 without one).
    void SetGain (float gain);
    float GetGain() const;
    void SetPan (float pan);
    float GetPan() const;
    // A send's level, 0-1.
    void SetSendLevel (int send, float level);
    float GetSendLevel (int send) const;
    // The output processor's peaks of its last block.
    void GetMeterLevels (float& left, float& right) const;
    // The first effect slot with a node and no bypass, else the output
    // processor (the bus bypass is not looked at).
    int GetInputNode() const;
    juce::String GetName() const { return m_name; }
    // The output processor (gain 0.81, pan 0.5) and its wiring: to the audio
    // output for the master bus, as a source of the master bus for the
    // others; a track or group bus also gets one send (level 0) per effect
    // bus, feeding that bus.
    void CreateOutputNode();
    // Disconnects the bus and removes its effects and a track bus's
    // instrument, unless a track bus still plays that node.
    void ReleaseNodes();
    // Appends the bus's node ids that name a node of the current graph: its
    // sources, output processor, effects and sends.
    void CollectNodeIds (std::vector<int>& ids) const;

    std::array<std::int32_t, MAX_SOURCES> m_sources {};
    std::int32_t m_outputNode = -1;
    std::int32_t m_leftChannel = 0;
    std::int32_t m_rightChannel = 1;
    std::int32_t m_type = trackBus;
    juce::String m_name;
    std::array<std::int32_t, NUM_EFFECT_SLOTS> m_effects {};
    std::array<std::int32_t, NUM_SENDS> m_sends {};
    std::array<bool, NUM_EFFECT_SLOTS> m_effectBypass {};
    // Volume, pan, reverb send, chorus send, expression, modulation.
    std::array<std::int32_t, NUM_CONTROLLERS> m_controllerValues {};
    std::array<std::int32_t, NUM_CONTROLLERS> m_controllerNumbers {};
    std::int32_t m_faderController = 7;
    bool m_bypass = false;
    bool m_mute = false;
    // Kept for the track's output only, never saved: the built-in player
    // node the bus plays (-1 none: the bus is not on a built-in player),
    // the node or port now feeding it (-1 none), and whether the track
    // changed its source since the mixer last looked.
    std::int32_t m_playerNode = -1;
    std::int32_t m_sourceNode = -1;
    bool m_changed = false;
    // Also never saved: set while the track plays through a MIDI port or a
    // built-in player and has no sound node of its own. The source slots
    // keep what they held (a later change may bring the instrument back),
    // but Connect wires none of them and the engine does not count them as
    // played.
    bool m_midiOnly = false;
    // Per source slot, also never saved: set while the track switched that
    // source off, so Connect leaves it unwired.
    std::array<bool, MAX_SOURCES> m_sourceOff {};

private:
    // Connects (or disconnects) the two channels of one node to another.
    static void Wire (int source, int sourceLeft, int sourceRight, int destination, bool connect);
    // Takes away a GM Player's wire into a bus other than the master bus.
    void UnwirePlayer (int player);
    // A flag change in the bus's fixed order: set, disconnected, the new
    // value, connected.
    void ChangeBypass (bool& flag, bool value);
};

// A new "INSERT" element describing the bus; the caller owns it.
std::unique_ptr<juce::XmlElement> WriteInsert (const CInsert& bus);
// Fills the bus from an "INSERT" element (another tag changes nothing),
// each node id through the engine's saved-id table, and connects it; the
// sources it names are played (the MIDI-only mark is cleared).
void ReadInsert (CInsert& bus, const juce::XmlElement& element);
