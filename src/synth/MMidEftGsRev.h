#pragma once

#include "synth/MMidEftGs.h"

// The GS reverb parameter block (default macro 4).
class MMidEftGsRev : public MMidEftGs
{
public:
    static constexpr int kDefaultMacro = 4;

    MMidEftGsRev();
    ~MMidEftGsRev() override;

    // Applies column n (0..7) of the reverb macro table; larger n are ignored.
    void SetMacro (int n) override;
    virtual void SetCharacter (int value);
    virtual void SetPreLpf (int value);
    virtual void SetTime (int value);
    virtual void SetDelayFeedback (int value);
    // A value that only the macros set.
    virtual void SetMacroValue (int value);

    int GetCharacter() const { return m_character; }
    int GetPreLpf() const { return m_preLpf; }
    int GetTime() const { return m_time; }
    int GetDelayFeedback() const { return m_delayFeedback; }
    int GetMacroValue() const { return m_macroValue; }

private:
    std::uint8_t m_character = 0;
    std::uint8_t m_preLpf = 0;
    std::uint8_t m_time = 0;
    std::uint8_t m_delayFeedback = 0;
    std::uint8_t m_macroValue = 0;
};
