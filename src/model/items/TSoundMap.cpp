/*
 * Builds a playback table's defaults by zeroing the whole record and then setting the entries that
 * differ.
 */
#include "model/items/TSoundMap.h"

#include <cstring>

// Clears the table and sets the default entries.
void ResetSoundMap (TSoundMap& map, bool forExpressions)
{
    std::memset (&map, 0, sizeof (map));
    TPlayback* e = map.m_entries;
    e[0].m_flags = 4;
    e[0].m_velValue = 30;
    e[1].m_flags = 6;
    e[1].m_durValue = 50;
    e[1].m_velValue = 30;
    e[2].m_flags = 6;
    e[2].m_velValue = 30;
    e[9].m_flags = 2;
    e[9].m_durValue = 50;
    e[10].m_flags = 2;
    e[10].m_durValue = 0;
    e[23].m_flags = 1;
    e[23].m_attackFromValue = -90;
    e[23].m_attackToValue = 0;

    // Technique slots keep their clock offsets and tremolo at 0.
    if (forExpressions)
        return;
    // Entries 24 to 63 keep offsets of 0.
    for (int i = 0; i <= 23; ++i)
    {
        e[i].m_offsetClock[0] = -10;
        e[i].m_offsetClock[1] = -10;
    }
    // Entries 19 to 22 get the tremolo values 4 to 7.
    for (int i = 0; i < 4; ++i)
        e[FIRST_TREMOLO_ARTICULATION + i].m_tremolo = static_cast<std::int8_t> (4 + i);
}
