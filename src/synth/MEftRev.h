#pragma once

#include "synth/MEftBase.h"
#include "synth/TEftSweep.h"

#include <array>
#include <memory>

class MEftBuf;
class MEftFilAllpass;
class MEftFilComb;

// The synthesizer's fixed reverberator: the mono reverb send becomes a
// stereo tail added to the main outputs. Per side: a pre-delay line, three
// parallel damped combs and four allpasses in series, with stage lengths
// apart left and right for width. Stage times are fixed in ms (lengths
// given at 44100 Hz); each stage holds enough for 96 kHz. Codes: 0 done,
// 13 a buffer cannot be allocated, 18 a stage cannot be made.
class MEftRev : public MEftBase
{
public:
    static constexpr int kCombCount = 3;
    static constexpr int kAllpassCount = 4;
    static constexpr int kPreDelayCapacity = 19200;     // samples

    // Stage lengths in samples at 44100 Hz, left then right.
    static constexpr std::array<std::array<int, 2>, kCombCount> kCombLengths { { { 2232, 2692 }, { 2982, 2522 }, { 3234, 3694 } } };
    static constexpr std::array<std::array<int, 2>, kAllpassCount> kAllpassLengths {
        { { 556, 528 }, { 441, 413 }, { 341, 313 }, { 225, 197 } }
    };

    MEftRev();
    ~MEftRev() override;

    // Makes and clears every stage and buffer, then applies rate and size.
    int Init() override;
    int SetSampleRate (float hertz) override;
    int SetBlockSize (int samples) override;
    // Adds the tail to output channels 0 and 1.
    void ProcessAdd (const float* const* inputs, float* const* outputs, int n) override;
    // Writes the tail to output channels 0 and 1.
    void Process (const float* const* inputs, float* const* outputs, int n) override;
    // ProcessAdd, taking the sweep's n steps beside the combs (a resting
    // chorus's, whose steps alone would cost about as much as the combs).
    void ProcessAddStepping (const float* const* inputs, float* const* outputs, int n, TEftSweep& sweep);
    // Runs the stages over n samples of input (n at most the block size)
    // into the two reverb work buffers; a sweep given is stepped n times.
    virtual void Render (const float* input, int n, TEftSweep* sweep = nullptr);

    // True when every stage holds only zeros: with a silent send it then
    // adds nothing, and as its stages only delay and feed back, leaving it
    // unprocessed changes none of the samples it gives later. The
    // allpasses are asked first: at a tail's end the combs have flushed
    // their lines to zero while the allpasses still halve theirs down
    // through the denormal range for a second or more, so a reverb still
    // ringing answers at its first stage instead of after a scan of every
    // comb's whole line on each quiet piece.
    bool IsClear() const;

    void SetPreDelay (int channel, float ms);
    void SetFeedback (float feedback);
    void SetDamping (float damping);

    // Stage access for checks: side 0 left, 1 right.
    const MEftFilComb* GetComb (int side, int index) const;
    const MEftFilAllpass* GetAllpass (int side, int index) const;

private:
    // Processes in pieces of the block size, adding or writing.
    void RenderInto (const float* input, float* left, float* right, int n, bool add, TEftSweep* sweep);

    std::array<std::array<std::unique_ptr<MEftFilComb>, 2>, kCombCount> m_combs;
    std::array<std::array<float, 2>, kCombCount> m_combTimes {};          // ms
    std::array<std::array<std::unique_ptr<MEftFilAllpass>, 2>, kAllpassCount> m_allpasses;
    std::array<std::array<float, 2>, kAllpassCount> m_allpassTimes {};    // ms
    float m_feedback = 0.684f;
    float m_damping = 0.2f;
    std::array<std::unique_ptr<MEftBuf>, 2> m_preDelays;
    std::array<std::unique_ptr<float[]>, 4> m_work;  // pre-delayed left, right; reverb left, right
    int m_workSize = 0;
    std::array<float, 2> m_preDelayTimes {};        // ms
};
