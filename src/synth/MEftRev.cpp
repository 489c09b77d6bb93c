#include "synth/MEftRev.h"

#include "synth/MEftBuf.h"
#include "synth/MEftFilAllpass.h"
#include "synth/MEftFilComb.h"

#include <algorithm>
#include <new>

namespace
{
    // A stage's time in ms for its length at 44100 Hz, in float as the
    // tuned stage lengths were measured.
    float ReverbStageMs (int length)
    {
        return static_cast<float> (length) * 1000.0f / 44100.0f;
    }

    // Room for the stage's time at rates up to 96 kHz.
    int ReverbStageCapacity (int length)
    {
        return length * 96000 / 44100;
    }

    // Makes the stage when missing, sizes, clears and times it.
    template <typename TStage>
    int MakeReverbStage (std::unique_ptr<TStage>& stage, int capacity, float ms)
    {
        if (stage == nullptr)
        {
            stage.reset (new (std::nothrow) TStage());

            if (stage == nullptr)
                return 18;
        }

        int result = stage->Allocate (capacity);

        if (result == 0)
            result = stage->Init();

        if (result == 0)
            stage->SetDelayTime (ms);

        return result;
    }

    enum { kPreLeft, kPreRight, kWetLeft, kWetRight };
}

// One input, two outputs, the stage times of the fixed design.
MEftRev::MEftRev() : MEftBase (1, 2)
{
    for (size_t i = 0; i < kCombCount; ++i)
        for (size_t side = 0; side < 2; ++side)
            m_combTimes[i][side] = ReverbStageMs (kCombLengths[i][side]);

    for (size_t j = 0; j < kAllpassCount; ++j)
        for (size_t side = 0; side < 2; ++side)
            m_allpassTimes[j][side] = ReverbStageMs (kAllpassLengths[j][side]);
}

// The stages and buffers go with the reverberator.
MEftRev::~MEftRev() = default;

// Creates what is missing, clears every line and applies the settings.
int MEftRev::Init()
{
    for (size_t side = 0; side < 2; ++side)
        if (const int result = MakeReverbStage (m_preDelays[side], kPreDelayCapacity, m_preDelayTimes[side]); result != 0)
            return result;

    for (size_t i = 0; i < kCombCount; ++i)
        for (size_t side = 0; side < 2; ++side)
            if (const int result = MakeReverbStage (m_combs[i][side], ReverbStageCapacity (kCombLengths[i][side]),
                                                    m_combTimes[i][side]);
                result != 0)
                return result;

    for (size_t j = 0; j < kAllpassCount; ++j)
    {
        for (size_t side = 0; side < 2; ++side)
        {
            if (const int result = MakeReverbStage (m_allpasses[j][side], ReverbStageCapacity (kAllpassLengths[j][side]),
                                                    m_allpassTimes[j][side]);
                result != 0)
                return result;

            m_allpasses[j][side]->SetGain (0.5f);
        }
    }

    for (auto& buffer : m_work)
        if (buffer != nullptr)
            std::fill (buffer.get(), buffer.get() + m_workSize, 0.0f);

    SetFeedback (m_feedback);
    SetDamping (m_damping);
    return MEftBase::Init();
}

// Every stage keeps its time in ms, so its length follows the rate.
int MEftRev::SetSampleRate (float hertz)
{
    m_sampleRate = hertz;

    for (auto& line : m_preDelays)
        if (line != nullptr)
            if (const int result = line->SetSampleRate (hertz); result != 0)
                return result;

    for (auto& pair : m_combs)
        for (auto& comb : pair)
            if (comb != nullptr)
                if (const int result = comb->SetSampleRate (hertz); result != 0)
                    return result;

    for (auto& pair : m_allpasses)
        for (auto& allpass : pair)
            if (allpass != nullptr)
                if (const int result = allpass->SetSampleRate (hertz); result != 0)
                    return result;

    return 0;
}

// Work buffers of the new size; the delay lines keep their contents.
int MEftRev::SetBlockSize (int samples)
{
    const bool allThere = std::all_of (m_work.begin(), m_work.end(), [] (const auto& b) { return b != nullptr; });

    if (! allThere || samples != m_workSize)
    {
        m_workSize = 0;

        for (auto& buffer : m_work)
        {
            buffer.reset (samples > 0 ? new (std::nothrow) float[static_cast<size_t> (samples)]() : nullptr);

            if (buffer == nullptr)
                return 13;
        }

        m_workSize = samples;
    }

    m_blockSize = samples;
    return 0;
}

// Pre-delay, parallel combs, then allpasses in series, per side; the six
// combs of both sides step side by side.
void MEftRev::Render (const float* input, int n, TEftSweep* sweep)
{
    if (m_workSize <= 0 || n > m_workSize || m_preDelays[0] == nullptr || m_allpasses[kAllpassCount - 1][1] == nullptr)
    {
        if (sweep != nullptr)
            sweep->Run (n);

        return;
    }

    float* const pres[] { m_work[kPreLeft].get(), m_work[kPreRight].get() };
    float* const wets[] { m_work[kWetLeft].get(), m_work[kWetRight].get() };
    std::array<MEftFilComb*, 2 * kCombCount> combs {};

    for (size_t side = 0; side < 2; ++side)
    {
        const float* const ins[] { input };
        float* const pre[] { pres[side] };
        m_preDelays[side]->Process (ins, pre, n);

        for (size_t i = 0; i < kCombCount; ++i)
            combs[side * kCombCount + i] = m_combs[i][side].get();
    }

    if (std::any_of (combs.begin(), combs.end(), [] (const MEftFilComb* c) { return c == nullptr || c->GetCapacity() <= 0; }))
    {
        if (sweep != nullptr)
            sweep->Run (n);

        return;
    }

    MEftFilComb::ProcessSummed (combs.data(), kCombCount, pres, wets, 2, n, sweep);

    for (size_t side = 0; side < 2; ++side)
    {
        float* const wet[] { wets[side] };

        for (size_t j = 0; j < kAllpassCount; ++j)
            m_allpasses[j][side]->ProcessInPlace (wet, n);
    }
}

// Runs Render block by block, so a host block longer than the configured
// size never overruns the work buffers.
void MEftRev::RenderInto (const float* input, float* left, float* right, int n, bool add, TEftSweep* sweep)
{
    if (m_workSize <= 0)
    {
        if (sweep != nullptr)
            sweep->Run (n);

        return;
    }

    for (int done = 0; done < n;)
    {
        const int piece = std::min (n - done, m_workSize);
        Render (input + done, piece, sweep);
        const float* wetLeft = m_work[kWetLeft].get();
        const float* wetRight = m_work[kWetRight].get();

        for (int s = 0; s < piece; ++s)
        {
            left[done + s] = (add ? left[done + s] : 0.0f) + wetLeft[s];
            right[done + s] = (add ? right[done + s] : 0.0f) + wetRight[s];
        }

        done += piece;
    }
}

// Adds the tail to the two outputs.
void MEftRev::ProcessAdd (const float* const* inputs, float* const* outputs, int n)
{
    RenderInto (inputs[0], outputs[0], outputs[1], n, true, nullptr);
}

// Adds the tail to the two outputs and steps the sweep n times.
void MEftRev::ProcessAddStepping (const float* const* inputs, float* const* outputs, int n, TEftSweep& sweep)
{
    RenderInto (inputs[0], outputs[0], outputs[1], n, true, &sweep);
}

// Writes the tail to the two outputs.
void MEftRev::Process (const float* const* inputs, float* const* outputs, int n)
{
    RenderInto (inputs[0], outputs[0], outputs[1], n, false, nullptr);
}

// Stages not made yet hold nothing.
bool MEftRev::IsClear() const
{
    const auto clear = [] (const auto& stage) { return stage == nullptr || stage->IsClear(); };

    for (const auto& pair : m_allpasses)
        if (! std::all_of (pair.begin(), pair.end(), clear))
            return false;

    for (const auto& pair : m_combs)
        if (! std::all_of (pair.begin(), pair.end(), clear))
            return false;

    return std::all_of (m_preDelays.begin(), m_preDelays.end(), clear);
}

// A new pre-delay for one side.
void MEftRev::SetPreDelay (int channel, float ms)
{
    if (channel < 0 || channel > 1)
        return;

    m_preDelayTimes[static_cast<size_t> (channel)] = ms;

    if (m_preDelays[static_cast<size_t> (channel)] != nullptr)
        m_preDelays[static_cast<size_t> (channel)]->SetDelayTime (ms);
}

// A new feedback for all six combs.
void MEftRev::SetFeedback (float feedback)
{
    m_feedback = feedback;

    for (auto& pair : m_combs)
        for (auto& comb : pair)
            if (comb != nullptr)
                comb->SetFeedback (feedback);
}

// A new damping for all six combs.
void MEftRev::SetDamping (float damping)
{
    m_damping = damping;

    for (auto& pair : m_combs)
        for (auto& comb : pair)
            if (comb != nullptr)
                comb->SetDamping (damping);
}

// A comb stage, or nothing before Init.
const MEftFilComb* MEftRev::GetComb (int side, int index) const
{
    return m_combs[static_cast<size_t> (index)][static_cast<size_t> (side)].get();
}

// An allpass stage, or nothing before Init.
const MEftFilAllpass* MEftRev::GetAllpass (int side, int index) const
{
    return m_allpasses[static_cast<size_t> (index)][static_cast<size_t> (side)].get();
}
