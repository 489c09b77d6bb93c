#pragma once

#include <array>
#include <memory>
#include <vector>

// The voices' timing tables for one sample rate: timecents to samples (T),
// the GS time curve (G) and its inverse (GI), vibrato delay (D) and rate
// (R) and portamento speed (TP). Voices at one rate share one set; a set
// goes when its last voice lets go, except the set made last, which is
// kept for the next synthesizer.
class MSynVoiceTables
{
public:
    static constexpr int kMinTimecents = -32768;
    static constexpr int kMaxTimecents = 8000;

    explicit MSynVoiceTables (float rate);

    // The set for a rate, shared with every voice at that rate.
    static std::shared_ptr<const MSynVoiceTables> ForRate (float rate);
    // Forgets the table of shared sets and the kept one (sets in use stay
    // with their voices).
    static void ForgetShared();

    float GetRate() const { return m_rate; }
    // Samples of a timecent time, limited to the table.
    int T (int timecents) const;
    int G (int index) const;
    // The GS step of a timecent time.
    int GI (int timecents) const;
    int D (int index) const;
    int R (int index) const;
    int TP (int index) const;
    // Vibrato depth in cents of a GS value.
    static int VD (int index);

private:
    float m_rate;
    std::vector<int> m_t;
    std::vector<unsigned char> m_gi;
    std::array<int, 128> m_g {};
    std::array<int, 128> m_d {};
    std::array<int, 128> m_r {};
    std::array<int, 128> m_tp {};
};
