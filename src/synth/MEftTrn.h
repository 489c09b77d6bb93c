#pragma once

#include <algorithm>
#include <cstdint>

// A fixed-point ramp generator, the base of the voices' control signals:
// levels are 16-bit values, the accumulator holds the level × 2^shift.
// The accumulator and its increment are 64-bit, so that a wide glide with a
// large shift cannot overflow.
class MEftTrn
{
public:
    MEftTrn() = default;
    virtual ~MEftTrn() = default;

    // Moves the whole signal to a new bias without restarting it.
    virtual void SetOffset (int offset);

    void SetShift (int shift) { m_shift = shift; }
    int GetShift() const { return m_shift; }
    int GetOffset() const { return m_offset; }
    int GetOutput() const { return m_output; }
    int GetRemaining() const { return m_remaining; }
    std::int64_t GetAccumulator() const { return m_accumulator; }

    // A value as the 16-bit signal carries it.
    static std::int16_t ToSignal (std::int64_t value)
    {
        return static_cast<std::int16_t> (std::clamp<std::int64_t> (value, -32768, 32767));
    }

    // One ramp sample: the accumulator moves by the increment.
    int StepRamp()
    {
        m_accumulator += m_increment;
        m_output = ToSignal (m_accumulator >> m_shift);

        if (m_remaining > 0)
            --m_remaining;

        return m_output;
    }

    // count ramp samples into buffer, as count StepRamp calls would give
    // them; the accumulator stays in a local for the run.
    void StepRamps (std::int16_t* buffer, int count);

protected:
    // count values of a ramp from accumulator (moved on by increment before
    // each) into out, written or added (the sums held to 16 bits); answers
    // the last value.
    static int RampValues (std::int16_t* out, int count, std::int64_t& accumulator, std::int64_t increment, int shift,
                           bool add);

    int m_falling = 0;                  // 1 while the ramp falls
    int m_remaining = 0;                // ramp samples
    std::int64_t m_accumulator = 0;     // level × 2^shift
    std::int64_t m_increment = 0;
    int m_offset = 0;
    int m_output = 0;
    int m_shift = 15;
    int m_rampStart = 0;                // offset included
    int m_rampEnd = 0;                  // offset included
};
