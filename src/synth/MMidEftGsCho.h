/*
 * Holds seven chorus bytes that a macro fills through the same virtual setters as single edits,
 * while the base class tracks whether one changed since the last macro.
 */
#pragma once

#include "synth/MMidEftGs.h"

// The GS chorus parameter block (default macro 2).
class MMidEftGsCho : public MMidEftGs
{
public:
    static constexpr int kDefaultMacro = 2;

    // Records macro 2 as current but leaves the parameters at 0: feedback becomes 64 only once
    // SetMacro (2) runs.
    MMidEftGsCho();
    ~MMidEftGsCho() override;

    // Applies column n (0..7) of the chorus macro table; larger n are ignored.
    void SetMacro (int n) override;
    // The setters keep the low byte, so 256 stores 0; a changed value marks the block modified
    // until SetMacro applies a macro.
    virtual void SetPreLpf (int value);
    virtual void SetFeedback (int value);
    virtual void SetDelay (int value);
    virtual void SetRate (int value);
    virtual void SetDepth (int value);
    virtual void SetSendToReverb (int value);
    virtual void SetSendToDelay (int value);

    int GetPreLpf() const { return m_preLpf; }
    int GetFeedback() const { return m_feedback; }
    int GetDelay() const { return m_delay; }
    int GetRate() const { return m_rate; }
    int GetDepth() const { return m_depth; }
    int GetSendToReverb() const { return m_sendToReverb; }
    int GetSendToDelay() const { return m_sendToDelay; }

private:
    std::uint8_t m_preLpf = 0;
    std::uint8_t m_feedback = 0;
    std::uint8_t m_delay = 0;
    std::uint8_t m_rate = 0;
    std::uint8_t m_depth = 0;
    std::uint8_t m_sendToReverb = 0;
    std::uint8_t m_sendToDelay = 0;
};
