#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

class CScore;
struct CTrack;

// The program a plug-in instrument loads a moment (100 ms) after an
// instrument was chosen for its track: the sample player's preset of the
// port, library, program and patch, applied to the track's plug-in node.
// The load keeps the score and the track's unique id rather than the
// track, which moves when the score's tracks grow: it finds the track when
// it fires and does nothing when the track or its score is gone. Each load
// deletes itself once it has fired.
class CPluginLoadTimer : private juce::Timer
{
public:
    static constexpr int DELAY_MS = 100;

    // Starts a load for the track's voice 0 (nothing for a track that
    // belongs to no score).
    static void Start (CTrack& track, const juce::String& patchName, const juce::String& programName);
    // The pending loads of a score that closes will do nothing.
    static void ForgetScore (const CScore& score);
    // Every pending load dropped (the program-wide reset).
    static void CancelAll();
    static int GetPendingCount();

    ~CPluginLoadTimer() override = default;

private:
    CPluginLoadTimer() = default;

    // Finds the track and applies the preset, then deletes itself.
    void timerCallback() override;
    // The preset applied to the track's node.
    void Load (CTrack& track) const;

    CScore* m_score = nullptr;
    int m_trackId = -1;
    int m_pluginIndex = -1;
    int m_deviceId = 0;
    int m_libraryIndex = 0;
    juce::String m_patchName;
    juce::String m_programName;

    static std::vector<std::unique_ptr<CPluginLoadTimer>>& Pending();
};
