#include "synth/MSynVoices.h"

#include "synth/MEftFilSvLpGs.h"

#include "synth/MEftCho.h"
#include "synth/MEftRev.h"
#include "synth/MSynVoice.h"

#include <algorithm>
#include <new>

// Defaults, no voices and no buffers yet.
MSynVoices::MSynVoices() = default;

// The voices, rings, buffers and effects go with the pool.
MSynVoices::~MSynVoices() = default;

// Base voices for a pool used on its own.
int MSynVoices::CreateVoices()
{
    for (auto& voice : m_voices)
    {
        if (voice == nullptr)
            voice.reset (new (std::nothrow) MSynVoice (m_outputCount, m_busCount));

        if (voice == nullptr)
            return 18;
    }

    return 0;
}

// Voices, lists, effects, rate and size; silent rings.
int MSynVoices::Init()
{
    int result = CreateVoices();

    if (result == 0)
        result = ResetLists();

    if (result != 0)
        return result;

    if (m_pReverb == nullptr)
        m_pReverb.reset (new (std::nothrow) MEftRev());

    if (m_pChorus == nullptr)
        m_pChorus.reset (new (std::nothrow) MEftCho());

    if (m_pReverb == nullptr || m_pChorus == nullptr)
        return 18;

    if ((result = m_pReverb->Init()) != 0 || (result = m_pChorus->Init()) != 0)
        return result;

    if ((result = SetSampleRate (m_sampleRate)) != 0 || (result = SetBlockSize (m_blockSize)) != 0)
        return result;

    for (auto& ring : m_rings)
        std::fill (ring.begin(), ring.end(), 0.0f);

    m_ringPosition = 0;
    m_ringInUse = 0;
    m_reverbResting = false;
    m_chorusResting = false;
    for (auto* counter : { &m_renderCounts.pieces, &m_renderCounts.voiceRenders, &m_renderCounts.reverbRuns,
                           &m_renderCounts.reverbRests, &m_renderCounts.chorusRuns, &m_renderCounts.chorusRests })
        counter->store (0, std::memory_order_relaxed);
    return 0;
}

// Every voice initialised; all free in index order.
int MSynVoices::ResetLists()
{
    if (m_polyphony < 0)
        m_polyphony = m_voiceCount;

    for (size_t i = 0; i < m_voices.size(); ++i)
    {
        if (m_voices[i] == nullptr)
            return 18;

        if (const int result = m_voices[i]->Init(); result != 0)
            return result;

        m_free.index[i] = static_cast<int> (i);
        m_active.index[i] = -1;
        m_released.index[i] = -1;
    }

    m_free.count = m_free.capacity = m_polyphony;
    m_active.count = m_released.count = 0;
    m_active.capacity = m_released.capacity = m_polyphony;
    return 0;
}

// Rings of 10 ms at the new rate; every voice and effect follows.
int MSynVoices::SetSampleRate (float hertz)
{
    if (hertz <= 0.0f)
        hertz = 44100.0f;

    m_ringLength = static_cast<int> (hertz * 10.0f / 1000.0f);

    for (auto& ring : m_rings)
    {
        if (hertz != m_ringRate || ring.size() != static_cast<size_t> (m_ringLength))
        {
            try
            {
                ring.assign (static_cast<size_t> (m_ringLength), 0.0f);
            }
            catch (const std::bad_alloc&)
            {
                return 13;
            }
        }
    }

    m_ringRate = hertz;
    m_ringPosition = 0;
    m_ringInUse = 0;
    m_sampleRate = hertz;

    for (auto& voice : m_voices)
        if (voice != nullptr)
            if (const int result = voice->SetSampleRate (hertz); result != 0)
                return result;

    if (m_pReverb != nullptr)
        if (const int result = m_pReverb->SetSampleRate (hertz); result != 0)
            return result;

    if (m_pChorus != nullptr)
        return m_pChorus->SetSampleRate (hertz);

    return 0;
}

// Send buses of the new size; every voice and effect follows.
int MSynVoices::SetBlockSize (int samples)
{
    if (samples < 1)
        samples = 1024;

    for (auto& buffer : m_sendBuffers)
    {
        if (buffer.size() != static_cast<size_t> (samples))
        {
            try
            {
                buffer.assign (static_cast<size_t> (samples), 0.0f);
            }
            catch (const std::bad_alloc&)
            {
                return 13;
            }
        }
    }

    m_blockSize = samples;

    for (auto& voice : m_voices)
        if (voice != nullptr)
            if (const int result = voice->SetBlockSize (samples); result != 0)
                return result;

    if (m_pReverb != nullptr)
        if (const int result = m_pReverb->SetBlockSize (samples); result != 0)
            return result;

    if (m_pChorus != nullptr)
        return m_pChorus->SetBlockSize (samples);

    return 0;
}

// Free first; then the longest released; then the part's oldest sounding;
// then the oldest sounding of all.
int MSynVoices::AllocateVoice (const MSynVoiceInfo* owner)
{
    if (m_free.count > 0)
    {
        const int voice = m_free.At (0);
        m_free.RemoveAt (0);
        return voice;
    }

    const auto take = [this] (MSynVoiceList& list, int position)
    {
        const int voice = list.At (position);
        KillVoice (voice);
        list.RemoveAt (position);
        return voice;
    };

    if (m_released.count > 0)
        return take (m_released, 0);

    for (int p = 0; p < m_active.count; ++p)
        if (m_voices[static_cast<size_t> (m_active.At (p))]->GetOwner() == owner)
            return take (m_active, p);

    if (m_active.count > 0)
        return take (m_active, 0);

    return -1;
}

// Renders the voice's fade into the tail rings, from the ring position on.
void MSynVoices::KillVoice (int index)
{
    MSynVoice& voice = *m_voices[static_cast<size_t> (index)];
    const int fade = std::min (voice.FastRelease(), m_ringLength);

    if (fade > 0)
    {
        m_ringInUse = 1;
        int position = m_ringPosition;

        for (int done = 0; done < fade;)
        {
            const int piece = std::min ({ fade - done, m_blockSize, m_ringLength - position });

            if (voice.IsAudible())
            {
                std::array<float*, kBusCount> targets {};

                for (size_t bus = 0; bus < targets.size(); ++bus)
                    targets[bus] = m_rings[bus].data() + position;

                voice.RenderOscillator (piece);
                voice.RenderFilter (piece);
                voice.MixOut (targets.data(), piece);
                voice.SetRendered();
            }

            done += piece;
            position = (position + piece) % m_ringLength;
        }
    }

    voice.SetState (MSynVoice::kIdle);
}

// Starts a voice for the owner's note.
int MSynVoices::NoteOn (const MSynVoiceInfo* owner)
{
    const int voice = AllocateVoice (owner);

    if (voice < 0)
        return 0;

    m_voices[static_cast<size_t> (voice)]->NoteOn (owner);
    return m_active.Append (voice);
}

// Releases the owner's matching voices into the released list.
int MSynVoices::NoteOff (const MSynVoiceInfo* owner)
{
    int result = 0;

    for (int p = 0; p < m_active.count;)
    {
        const int voice = m_active.At (p);

        if (m_voices[static_cast<size_t> (voice)]->NoteOff (owner, 0) == 1)
        {
            if (const int appended = m_released.Append (voice); appended != 0)
                result = appended;

            m_active.RemoveAt (p);
        }
        else
        {
            ++p;
        }
    }

    return result;
}

// The owner's current notes wait for the pedal.
void MSynVoices::HoldNotes (const MSynVoiceInfo* owner)
{
    for (int p = 0; p < m_active.count; ++p)
    {
        MSynVoice& voice = *m_voices[static_cast<size_t> (m_active.At (p))];

        if (voice.GetState() == MSynVoice::kSounding && voice.GetOwner() == owner && owner != nullptr
            && voice.GetKey() == owner->key && voice.GetNoteInstance() + 1 >= owner->noteInstance)
            voice.SetState (MSynVoice::kHeld);
    }
}

// The pedal goes up: held notes of the owner are released.
void MSynVoices::ReleaseHeld (const MSynVoiceInfo* owner)
{
    for (int p = 0; p < m_active.count;)
    {
        const int index = m_active.At (p);
        MSynVoice& voice = *m_voices[static_cast<size_t> (index)];

        if (voice.GetState() == MSynVoice::kHeld && voice.GetOwner() == owner)
        {
            voice.ReleasePitch();
            voice.ReleaseVolume();
            voice.ReleaseFilter();
            m_released.Append (index);
            m_active.RemoveAt (p);
        }
        else
        {
            ++p;
        }
    }
}

// All notes off for the owner.
void MSynVoices::ReleaseAll (const MSynVoiceInfo* owner)
{
    for (int p = 0; p < m_active.count;)
    {
        const int index = m_active.At (p);

        if (m_voices[static_cast<size_t> (index)]->NoteOff (owner, 1) == 1)
        {
            m_released.Append (index);
            m_active.RemoveAt (p);
        }
        else
        {
            ++p;
        }
    }
}

// Moves the voice at a list position to the free list.
void MSynVoices::FreeAt (MSynVoiceList& list, int position)
{
    const int index = list.At (position);
    m_voices[static_cast<size_t> (index)]->SetState (MSynVoice::kIdle);
    m_free.Append (index);
    list.RemoveAt (position);
}

// All sound off for the owner: every voice fades out within 10 ms.
void MSynVoices::KillAll (const MSynVoiceInfo* owner)
{
    for (MSynVoiceList* list : { &m_active, &m_released })
    {
        for (int p = 0; p < list->count;)
        {
            if (m_voices[static_cast<size_t> (list->At (p))]->GetOwner() == owner)
            {
                KillVoice (list->At (p));
                FreeAt (*list, p);
            }
            else
            {
                ++p;
            }
        }
    }
}

template <typename Fn>
void MSynVoices::ForEachListed (Fn fn)
{
    for (const MSynVoiceList* list : { &m_active, &m_released })
        for (int p = 0; p < list->count; ++p)
            fn (*m_voices[static_cast<size_t> (list->At (p))]);
}

// Broadcast to the voices that sound or fade.
void MSynVoices::UpdatePitch (const MSynVoiceInfo* owner)
{
    ForEachListed ([owner] (MSynVoice& v) { v.UpdatePitch (owner); });
}

void MSynVoices::UpdateLevels (const MSynVoiceInfo* owner)
{
    ForEachListed ([owner] (MSynVoice& v) { v.UpdateLevels (owner); });
}

void MSynVoices::UpdateVibrato (const MSynVoiceInfo* owner)
{
    ForEachListed ([owner] (MSynVoice& v) { v.UpdateVibrato (owner); });
}

void MSynVoices::UpdateCutoff (const MSynVoiceInfo* owner)
{
    ForEachListed ([owner] (MSynVoice& v) { v.UpdateCutoff (owner); });
}

void MSynVoices::UpdateResonance (const MSynVoiceInfo* owner)
{
    ForEachListed ([owner] (MSynVoice& v) { v.UpdateResonance (owner); });
}

// A reverb switched on again starts from silence.
void MSynVoices::EnableReverb (bool on)
{
    if (on && ! m_reverbOn && m_pReverb != nullptr)
        m_pReverb->Init();

    m_reverbOn = on ? 1 : 0;
    m_reverbResting = false;
}

// A chorus switched on again starts from silence.
void MSynVoices::EnableChorus (bool on)
{
    if (on && ! m_chorusOn && m_pChorus != nullptr)
        m_pChorus->Init();

    m_chorusOn = on ? 1 : 0;
    m_chorusResting = false;
}

// The tail ring's next samples into the front of the bus, cleared as read.
void MSynVoices::DrainRing (size_t bus, float* target, int n)
{
    if (! m_ringInUse || m_ringLength <= 0)
    {
        std::fill (target, target + n, 0.0f);
        return;
    }

    std::vector<float>& ring = m_rings[bus];
    const int count = std::min (n, m_ringLength);
    int position = m_ringPosition;

    for (int i = 0; i < count; ++i)
    {
        target[i] = ring[static_cast<size_t> (position)];
        ring[static_cast<size_t> (position)] = 0.0f;
        position = (position + 1) % m_ringLength;
    }

    std::fill (target + count, target + n, 0.0f);
}

// Renders the voices of both lists, the active and then the released, as
// one sequence: a group may take voices of both, so a few sounding notes
// and a few fading ones share the low-passes' lanes instead of each
// filling a register of their own. Each voice is mixed in the order the
// lists give, as one list after the other. Voices that went idle are freed.
void MSynVoices::RenderLists (int n)
{
    const int groupSize = std::clamp (GetGroupSize(), 1, MEftFilSvLpGs::kSideBySide);
    std::array<MSynVoice*, MEftFilSvLpGs::kSideBySide> group {};
    std::array<MEftFilSvLpGs*, MEftFilSvLpGs::kSideBySide> filters {};
    std::array<float*, MEftFilSvLpGs::kSideBySide> signals {};
    const std::array<MSynVoiceList*, 2> lists { &m_active, &m_released };
    size_t list = 0;
    int p = 0;

    while (list < lists.size())
    {
        int count = 0;

        while (list < lists.size() && count < groupSize)
        {
            if (p >= lists[list]->count)
            {
                ++list;
                p = 0;
                continue;
            }

            MSynVoice& voice = *m_voices[static_cast<size_t> (lists[list]->At (p++))];

            if (voice.IsAudible())
                group[static_cast<size_t> (count++)] = &voice;
        }

        if (count == 0)
            continue;

        Count (m_renderCounts.voiceRenders, count);

        for (int k = 0; k < count; ++k)
        {
            MSynVoice& voice = *group[static_cast<size_t> (k)];
            UseGroupBuffers (voice, k);
            voice.RenderOscillator (n);
            filters[static_cast<size_t> (k)] = voice.PrepareFilter (n, signals[static_cast<size_t> (k)]);
        }

        MEftFilSvLpGs::ProcessSideBySide (filters.data(), signals.data(), count, n);

        for (int k = 0; k < count; ++k)
        {
            group[static_cast<size_t> (k)]->MixOut (m_buses.data(), n);
            group[static_cast<size_t> (k)]->SetRendered();
        }
    }

    for (MSynVoiceList* idleFrom : lists)
    {
        for (int q = 0; q < idleFrom->count;)
        {
            MSynVoice& voice = *m_voices[static_cast<size_t> (idleFrom->At (q))];

            if (voice.GetState() == MSynVoice::kIdle)
            {
                m_free.Append (idleFrom->At (q));
                idleFrom->RemoveAt (q);
            }
            else
            {
                ++q;
            }
        }
    }
}

// One block of at most the block size.
void MSynVoices::RenderPiece (float* const* outputs, int n)
{
    m_buses[0] = outputs[0];
    m_buses[1] = outputs[1];
    m_buses[kReverbBus] = m_sendBuffers[0].data();
    m_buses[kChorusBus] = m_sendBuffers[1].data();

    for (size_t bus = 0; bus < m_buses.size(); ++bus)
        DrainRing (bus, m_buses[bus], n);

    if (m_ringInUse)
    {
        if (m_ringLength <= n)
        {
            m_ringPosition = 0;
            m_ringInUse = 0;
        }
        else
        {
            m_ringPosition = (m_ringPosition + n) % m_ringLength;
        }
    }

    RenderLists (n);
    RunEffects (outputs, n);
    Count (m_renderCounts.pieces);
}

// Without a sounding note the effects were most of a piece's work. A clear
// reverb fed silence adds nothing and stays clear wherever its lines stand,
// so it is left alone; a clear chorus likewise, but its sweep moves on as
// it would have, so later reads fall where they would have fallen. Both
// are asked whether they are clear only after a piece with a silent send,
// and the reverb's tail rings to its last non-zero sample before it rests.
// While the reverb runs, a resting chorus's sweep takes its steps in the
// combs' loop: each is a chain of operations that waits on its own last
// step, and one loop lets the processor run them at once.
void MSynVoices::RunEffects (float* const* outputs, int n)
{
    const auto silent = [n] (const float* bus) { return std::all_of (bus, bus + n, [] (float v) { return v == 0.0f; }); };
    const bool chorusQuiet = m_chorusOn && m_pChorus != nullptr && silent (m_buses[kChorusBus]);
    const bool chorusRests = m_chorusResting && chorusQuiet;
    bool chorusSkipped = false;

    if (m_reverbOn && m_pReverb != nullptr)
    {
        const bool quiet = silent (m_buses[kReverbBus]);

        if (m_reverbResting && quiet)
        {
            Count (m_renderCounts.reverbRests);
        }
        else
        {
            const float* const reverbIn[] { m_buses[kReverbBus] };

            if (chorusRests)
            {
                TEftSweep sweep = m_pChorus->GetSweep();
                m_pReverb->ProcessAddStepping (reverbIn, outputs, n, sweep);
                m_pChorus->SkipStepped (sweep, n);
                chorusSkipped = true;
            }
            else
            {
                m_pReverb->ProcessAdd (reverbIn, outputs, n);
            }

            Count (m_renderCounts.reverbRuns);
            m_reverbResting = m_effectsMayRest && quiet && m_pReverb->IsClear();
        }
    }

    if (m_chorusOn && m_pChorus != nullptr)
    {
        if (chorusRests)
        {
            if (! chorusSkipped)
                m_pChorus->Skip (n);

            Count (m_renderCounts.chorusRests);
        }
        else
        {
            const float* const chorusIn[] { m_buses[kChorusBus] };
            m_pChorus->ProcessAdd (chorusIn, outputs, n);
            Count (m_renderCounts.chorusRuns);
            m_chorusResting = m_effectsMayRest && chorusQuiet && m_pChorus->IsClear();
        }
    }
}

// Each count as it stands.
MSynVoices::TRenderCounts MSynVoices::GetRenderCounts() const
{
    TRenderCounts counts;
    counts.pieces = m_renderCounts.pieces.load (std::memory_order_relaxed);
    counts.voiceRenders = m_renderCounts.voiceRenders.load (std::memory_order_relaxed);
    counts.reverbRuns = m_renderCounts.reverbRuns.load (std::memory_order_relaxed);
    counts.reverbRests = m_renderCounts.reverbRests.load (std::memory_order_relaxed);
    counts.chorusRuns = m_renderCounts.chorusRuns.load (std::memory_order_relaxed);
    counts.chorusRests = m_renderCounts.chorusRests.load (std::memory_order_relaxed);
    return counts;
}

// Renders in pieces of the block size, so the send buses never overrun.
void MSynVoices::Render (float* const* outputs, int n)
{
    if (m_sendBuffers[0].empty())
        return;

    for (int done = 0; done < n;)
    {
        const int piece = std::min (n - done, m_blockSize);
        float* const pieceOutputs[] { outputs[0] + done, outputs[1] + done };
        RenderPiece (pieceOutputs, piece);
        done += piece;
    }
}
