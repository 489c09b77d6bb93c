#pragma once

#include "synth/MEftTrnEg.h"

#include <array>

// The volume envelope, in attenuation units of 1/80 dB (cB × 8): 0 is full
// level, 7680 (96 dB) silence. Its attack steps through a table so that the
// amplitude rises linearly; decay and release are linear in these units.
class MEftTrnEgVol : public MEftTrnEg
{
public:
    static constexpr int kSilence = 7680;
    static constexpr int kAttackSteps = 1280;

    MEftTrnEgVol() = default;

    // Starts from silence towards full level (peak 0).
    void Start (int offset, int delay, int attack, int hold, int decay, int sustainAmount);
    void Render (std::int16_t* buffer, int n) override;
    int RenderRelease (std::int16_t* buffer, int n) override;

    // Set once the level has passed 7679 in sustain or release.
    bool IsFinished() const { return m_finished != 0; }

    // The attack table: entry k is the attenuation of amplitude (k + 1) / 1280.
    static const std::array<std::uint16_t, kAttackSteps + 1>& AttackTable();

protected:
    int AttackSample() override;

private:
    std::int64_t m_tableAccumulator = 0;
    std::int64_t m_tableIncrement = 0;
    int m_finished = 0;
};
