#include "synth/MEftTrnEgVol.h"

#include <cmath>

// Built once: entry k = trunc(min(max(-20 log10((k + 1) / 1280) / 768, 0), 1) × 7680) × 8.
const std::array<std::uint16_t, MEftTrnEgVol::kAttackSteps + 1>& MEftTrnEgVol::AttackTable()
{
    static const std::array<std::uint16_t, kAttackSteps + 1> table = []
    {
        std::array<std::uint16_t, kAttackSteps + 1> values {};

        for (int k = 0; k < kAttackSteps; ++k)
        {
            const double share = std::min (std::max (-20.0 * std::log10 ((k + 1) / 1280.0) / 768.0, 0.0), 1.0);
            values[static_cast<size_t> (k)] = static_cast<std::uint16_t> (static_cast<int> (share * 7680.0) * 8);
        }

        values[kAttackSteps] = 0;
        return values;
    }();

    return table;
}

// The envelope from silence, with the table's step for the attack.
void MEftTrnEgVol::Start (int offset, int delay, int attack, int hold, int decay, int sustainAmount)
{
    MEftTrnEg::Start (kSilence, 0, offset, delay, attack, hold, decay, sustainAmount);
    m_finished = 0;

    if (attack > 0)
    {
        m_tableIncrement = (std::int64_t { kAttackSteps } << m_shift) / attack;
        m_tableAccumulator = -m_tableIncrement;
    }
}

// One attack sample read from the table.
int MEftTrnEgVol::AttackSample()
{
    m_tableAccumulator += m_tableIncrement;
    const auto index = std::clamp<std::int64_t> (m_tableAccumulator >> m_shift, 0, kAttackSteps);
    return Hold (AttackTable()[static_cast<size_t> (index)] + m_offset);
}

// The stages; silence reached in sustain finishes the envelope.
void MEftTrnEgVol::Render (std::int16_t* buffer, int n)
{
    MEftTrnEg::Render (buffer, n);

    if (InSustain() && m_output > kSilence - 1)
        m_finished = 1;
}

// The release; silence reached finishes the envelope.
int MEftTrnEgVol::RenderRelease (std::int16_t* buffer, int n)
{
    const int done = MEftTrnEg::RenderRelease (buffer, n);

    if (m_output > kSilence - 1)
        m_finished = 1;

    return done;
}
