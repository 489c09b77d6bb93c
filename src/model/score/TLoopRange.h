#pragma once

#include <cstdint>

// The transport's loop: from a clock of its start measure to a clock of
// its end measure (indexes of the score's measures). The first four values
// of the score record.
struct TLoopRange
{
    std::int32_t m_startBar = 0;
    std::int32_t m_startClock = 0;
    std::int32_t m_endBar = 0;
    std::int32_t m_endClock = 0;
};
