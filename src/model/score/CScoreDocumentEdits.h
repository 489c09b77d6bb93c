#pragma once

// The score's edits across tracks and measures: appending another open
// score, emptying measures, the concert/transposed switch of every track,
// the channel sharing of voices on one device and channel and the search
// for a free channel, removing a bracket slot, the title page, and the
// re-layout wrappers that panels and tasks call. The score keeps the calls
// (CScore::AppendScore, ...); this class does the work and keeps nothing of
// its own. What needs the notation modules comes through gDocumentEditLinks.

#include <cstdint>

class CScore;

class CScoreDocumentEdits
{
public:
    explicit CScoreDocumentEdits (CScore& score) : m_score (score) {}

    // Number of MIDI channels a device offers (the flag set of GetTrackSetFlags).
    static constexpr int NUM_CHANNELS = 16;
    // Device ids from here on are nodes of the score's audio graph.
    static constexpr int FIRST_NODE_DEVICE = 3000;
    static constexpr int FIRST_PLUGIN_DEVICE = 2000;
    // The channel drum sounds play on when no plug-in takes the track.
    static constexpr int DRUM_CHANNEL = 9;

    bool AppendScore (int sourceIndex, int firstTrack, int afterBar);
    void ClearBars (int firstTrack, int firstBar);
    void ToggleTransposed();
    void SyncSharedChannel (int track, int voice);
    int GetTrackSetFlags (int& device, std::uint8_t flags[NUM_CHANNELS]);
    int TrackIdToIndex (int device);
    int GetTrackDeviceId (int track);
    void SetBracketSpan (int slot, int staff);
    bool InsertTitlePage (int page, bool after);

    void Relayout();
    void RelayoutPages();
    void RelayoutNoPaginate();
    void RespaceLines();
    bool UpdateBarAttributes();
    void RebuildBeatCharts();
    bool RespaceBar (int bar);
    void ToggleBeatChartDisplay (bool allBars);

private:
    // Switches a score shown transposed to concert pitch (or back).
    static void ShowAtConcertPitch (CScore& score, bool transposed);
    // The view takes the score's current zoom.
    void ApplyCurrentZoom();

    CScore& m_score;
};
