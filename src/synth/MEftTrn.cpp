#include "synth/MEftTrn.h"

// The ramp's ends and the accumulator move with the offset.
void MEftTrn::SetOffset (int offset)
{
    const int delta = offset - m_offset;
    m_offset = offset;
    m_rampStart += delta;
    m_rampEnd += delta;
    m_accumulator += static_cast<std::int64_t> (delta) * (std::int64_t { 1 } << m_shift);
}
