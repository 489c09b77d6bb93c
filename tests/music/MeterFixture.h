#pragma once

// The meters the meter tests start from: a zeroed record as a fresh bar
// holds it, a meter of a kind code or of given numbers, and its beam groups.

#include "music/TMeter.h"

#include <array>
#include <cstring>

namespace MeterFixture
{
    // A zeroed meter, as a fresh bar holds it.
    inline TMeter ZeroMeter()
    {
        TMeter meter;
        std::memset (&meter, 0, sizeof (meter));
        return meter;
    }

    // A meter of a kind code.
    inline TMeter MeterOfKind (int kind)
    {
        TMeter meter = ZeroMeter();
        meter.Init (kind, false);
        return meter;
    }

    // A meter of given numbers, derived the way Init derives them.
    inline TMeter MeterOf (int top, int bottom)
    {
        TMeter meter = ZeroMeter();
        meter.m_topNum = static_cast<std::uint8_t> (top);
        meter.m_botNum = static_cast<std::uint8_t> (bottom);
        meter.Init (99, false);
        return meter;
    }

    inline std::array<int, 4> BeamPattern (const TMeter& meter)
    {
        return { meter.m_beamPat[0], meter.m_beamPat[1], meter.m_beamPat[2], meter.m_beamPat[3] };
    }
}
