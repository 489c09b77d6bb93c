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

    if (forExpressions)
        return;
    for (int i = 0; i <= 23; ++i)
    {
        e[i].m_offsetClock[0] = -10;
        e[i].m_offsetClock[1] = -10;
    }
    for (int i = 0; i < 4; ++i)
        e[19 + i].m_tremolo = static_cast<std::int8_t> (4 + i);
}

// The articulation entry of a mark code.
int MarkToArticulation (int markCode)
{
    if (markCode == 0)
        return 40;
    if (markCode == 1)
        return 41;
    if (markCode >= 16 && markCode <= 30)
        return markCode - 16;
    if (markCode == 31)
        return 23;
    if (markCode >= 32 && markCode <= 35)
        return markCode - 13;
    if (markCode >= 36 && markCode <= 38)
        return markCode - 20;
    if (markCode == 52)
        return 15;
    if (markCode >= 70 && markCode <= 81)
        return markCode - 45;
    return -1;
}
