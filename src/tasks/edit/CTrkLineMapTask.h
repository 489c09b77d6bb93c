#pragma once

// "Staff Map": which of sixteen staff lines the marked track-bars draw,
// whether that map is in use, whether a clef shows at their end, and two
// offsets; the current track-bar (selected by the task) without marks.
// Track-bars inside the range that carry no mark keep their own map.

#include "tasks/core/CCruise.h"

#include <cstdint>

#pragma pack(push, 1)
// The staff map record of a track-bar, as the dialog edits it.
struct TStaffMap
{
    std::uint8_t use = 0;               // "use": the map is in effect
    std::uint8_t clefAtEnd = 0;         // "clefAtEnd"
    std::int16_t startOffset = 0;       // percent, 0-100
    std::int16_t endOffset = 0;         // percent, 0-100
    std::int16_t lineMap = 0;           // "lineMap": bit 15 the top line .. bit 0; 0x7C0 five lines
};
#pragma pack(pop)

static_assert (sizeof (TStaffMap) == 8);

class CTrkLineMapTask : public CCruise
{
public:
    // The range and the record of its first track-bar, then the dialog;
    // false cancels.
    bool PrepareTask() override;
    void DoIt() override;

    std::int32_t m_firstTrack = 0;
    std::int32_t m_lastTrack = 0;
    std::int32_t m_firstBar = 0;
    std::int32_t m_lastBar = 0;
    TStaffMap m_record;
};
