#pragma once

// A track's table of 64 playback records (2050 bytes, packed): its
// articulation map, indexed by articulation code, or its expression map,
// indexed by technique slot (0-15).

#include "model/items/TPlayback.h"

#pragma pack(push, 1)

struct TSoundMap
{
    static constexpr int NUM_ENTRIES = 64;

    std::int16_t m_header;
    TPlayback m_entries[NUM_ENTRIES];
};

#pragma pack(pop)

static_assert (sizeof (TSoundMap) == 2050);

// Articulation-map entries with a meaning of their own (TNoteMark::GetArticulation
// gives the entry of each mark code).
constexpr int FIRST_TREMOLO_ARTICULATION = 19;    // 19-22: tremolo of 1-4 strokes
constexpr int MAJOR_TRILL_ARTICULATION = 40;
constexpr int MINOR_TRILL_ARTICULATION = 41;
static_assert (std::is_trivially_copyable_v<TSoundMap>);

// Gives a table its defaults: for articulations (forExpressions false) or for
// the technique slots (true).
void ResetSoundMap (TSoundMap& map, bool forExpressions);
