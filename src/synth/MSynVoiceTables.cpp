#include "synth/MSynVoiceTables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace
{
    struct TSharedTables
    {
        std::mutex lock;
        std::map<float, std::weak_ptr<const MSynVoiceTables>> byRate;
        // The set last handed out stays while no voice holds it, so that a
        // synthesizer made after the last one went (a score closed, the
        // next opened) takes the same set instead of computing it anew.
        std::shared_ptr<const MSynVoiceTables> last;
    };

    TSharedTables& SharedTables()
    {
        static TSharedTables tables;
        return tables;
    }

    size_t Slot (int index)
    {
        return static_cast<size_t> (std::clamp (index, 0, 127));
    }
}

// Builds every table for the rate.
MSynVoiceTables::MSynVoiceTables (float rate) : m_rate (rate)
{
    const double r = rate;
    m_t.resize (kMaxTimecents - kMinTimecents + 1);

    for (int tc = kMinTimecents; tc <= kMaxTimecents; ++tc)
        m_t[static_cast<size_t> (tc - kMinTimecents)] = static_cast<int> (r * std::pow (2.0, tc / 1200.0));

    for (int j = 0; j < 128; ++j)
    {
        const double f = j == 0 ? 0.0 : j <= 63 ? (std::log10 (j / 64.0) * 5.0 / 12.0 + 1.0) * 3.3 : (j - 64) * 1.1 / 63.0 + 3.3;
        m_g[static_cast<size_t> (j)] = static_cast<int> (std::pow (10.0, f) * r / 1000.0);

        const double delayMs = j == 127 ? 10000.0
                                        : std::log10 (127.0 / (127.0 - j)) * 50000.0 / 12.0 / ((127.0 - j) * 1.3 / 127.0 + 1.0);
        m_d[static_cast<size_t> (j)] = static_cast<int> (delayMs * r / 1000.0);

        const double hertz = j <= 95 ? j * 9.51 / 96.0 : j <= 126 ? (j - 96) * 10.49 / 31.0 + 9.51 : 20.0;
        m_r[static_cast<size_t> (j)] = j == 0 ? 0 : static_cast<int> (r * 0.25 / hertz);

        const double e = j <= 7 ? 2.43 - (j - 1) * 1.003 / 7.0 : j <= 119 ? 1.57 - (j - 1) * 2.57 / 126.0 : (j - 120) * -1.143 / 7.0 - 0.857;
        m_tp[static_cast<size_t> (j)] = j == 0 ? 0 : static_cast<int> (r / (std::pow (10.0, e) * 1000.0) * 128.0);
    }

    m_gi.resize (m_t.size());

    for (size_t i = 0; i < m_t.size(); ++i)
    {
        const int samples = m_t[i];
        const auto above = std::upper_bound (m_g.begin(), m_g.end(), samples);
        m_gi[i] = static_cast<unsigned char> (above == m_g.begin() ? 0 : std::min<long> (above - m_g.begin() - 1, 127));
    }
}

// One set per rate, shared while any voice uses it; the last set made
// is kept besides.
std::shared_ptr<const MSynVoiceTables> MSynVoiceTables::ForRate (float rate)
{
    auto& shared = SharedTables();
    const std::lock_guard<std::mutex> guard (shared.lock);

    if (auto found = shared.byRate[rate].lock())
        return found;

    auto made = std::make_shared<const MSynVoiceTables> (rate);
    shared.byRate[rate] = made;
    shared.last = made;
    return made;
}

// Empties the table of shared sets.
void MSynVoiceTables::ForgetShared()
{
    auto& shared = SharedTables();
    const std::lock_guard<std::mutex> guard (shared.lock);
    shared.byRate.clear();
    shared.last = nullptr;
}

// int(rate × 2^(tc/1200)), tc limited to -32768..8000.
int MSynVoiceTables::T (int timecents) const
{
    return m_t[static_cast<size_t> (std::clamp (timecents, kMinTimecents, kMaxTimecents) - kMinTimecents)];
}

int MSynVoiceTables::G (int index) const
{
    return m_g[Slot (index)];
}

// 0 below the curve, 127 above it, else the step whose span holds T(tc).
int MSynVoiceTables::GI (int timecents) const
{
    if (timecents <= kMinTimecents)
        return 0;
    if (timecents >= kMaxTimecents)
        return 127;
    return m_gi[static_cast<size_t> (timecents - kMinTimecents)];
}

int MSynVoiceTables::D (int index) const
{
    return m_d[Slot (index)];
}

int MSynVoiceTables::R (int index) const
{
    return m_r[Slot (index)];
}

int MSynVoiceTables::TP (int index) const
{
    return m_tp[Slot (index)];
}

// The GS vibrato depth curve, 0..600 cents.
int MSynVoiceTables::VD (int index)
{
    const int i = std::clamp (index, 0, 127);

    if (i <= 97)
        return i * 93 / 98;
    if (i <= 111)
        return static_cast<int> ((i - 98) * 51.0 / 14.0 + 93);
    if (i <= 120)
        return static_cast<int> ((i - 112) * 156.0 / 9.0 + 144);
    if (i <= 126)
        return (i - 121) * 300 / 6 + 300;
    return 600;
}
