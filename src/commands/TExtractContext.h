#pragma once

// The working state of one part extraction: the main score it reads, the
// part score it builds, the part record and the track map. One extraction
// runs at a time (ExtractPart fills the record and the copying steps read
// it); nothing here is re-entrant.

#include "model/score/TPart.h"

#include <cstdint>

class CScore;

// How one part track is taken from the main score.
struct TExtractTrack
{
    static constexpr int NUM_VOICES = 8;

    // Index of the main-score track whose unique id the part names; -1 when
    // none has it, and the main score's current track is copied instead.
    std::int16_t srcTrack = -1;
    // Voice v of the source goes to voiceMap[v]; -1 drops the voice.
    std::int16_t voiceMap[NUM_VOICES] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    std::int16_t divisi = 0;            // the part track's divisiType is not 0
    std::int16_t splitVoices = 0;       // 0 all voices, n only voice n (1-8)
    std::int16_t showClefs = 1;         // the part's showClefs
};

struct TExtractContext
{
    CScore* mainScore = nullptr;        // read; its alter ids are the only change
    CScore* partScore = nullptr;        // being built, owned by the part record once attached
    TPart* part = nullptr;              // the record being extracted
    int partIndex = -1;
    // The record's values as extraction began.
    bool multiRests = false;
    int minMulti = 0;
    int maxMulti = 0;
    bool leftEdge = false;
    int scale = 100;                    // print scale, percent (the record's 0 reads 100)
    TExtractTrack tracks[TPart::MAX_TRACKS];
    int numTracks = 0;
    int voiceCount = 8;                 // voices of the part track being copied: 1 or 8
    // The part track being copied.
    int curTrack = 0;
    TPartTrack curPartTrack;
    int splitVoice = -1;                // splitVoices - 1; -1 all voices
    bool divisi = false;
    // 0 none, 1 "unison or tutti", 2 "solo": the multiple-parts use of the
    // last expression of a divisi part, which decides whether single notes stay.
    int unisonCount = 0;
    bool running = false;               // an extraction is under way
};

extern TExtractContext gExtract;

// Back to an empty record: no extraction under way.
void ResetExtractContext();
