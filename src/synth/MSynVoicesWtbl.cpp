/*
 * Turns the note and program events of a part into wavetable voices. Init makes the voices,
 * readers and region lists and sizes the shared work buffers before the pool's own Init runs. From
 * there LoadBank fills a reader, ProgramChange fills the channel's region list from the reader
 * that m_bankIndex selects, and NoteOn walks that list to start voices, so a part sounds only
 * after those steps. The voices render through slices of two shared vectors, and their pointers
 * must be handed out again whenever the vectors are reassigned.
 */
#include "synth/MSynVoicesWtbl.h"

#include "synth/MSynRegionsWtbl.h"
#include "synth/MSynVoiceInfo.h"
#include "synth/MSynVoiceWtbl.h"
#include "synth/MWtblReader.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace
{
    // One switch for the whole process. A function-local static is made at its first use, so it is
    // ready even when another static initializer asks for it, and the atomic lets threads set and
    // read it without a lock.
    std::atomic<bool>& BankFallback()
    {
        static std::atomic<bool> on { true };
        return on;
    }
}

// Counts only; Init makes the objects.
MSynVoicesWtbl::MSynVoicesWtbl() = default;

// Region lists, readers and buffers go before the pool's voices.
MSynVoicesWtbl::~MSynVoicesWtbl() = default;

void MSynVoicesWtbl::SetBankFallback (bool on)
{
    BankFallback() = on;
}

bool MSynVoicesWtbl::GetBankFallback()
{
    return BankFallback();
}

// The wavetable voices.
int MSynVoicesWtbl::CreateVoices()
{
    for (auto& voice : m_voices)
    {
        // Voices that exist are kept, so a repeated call fills only the empty places. The nothrow
        // form turns a refused allocation into a null pointer and code 18.
        if (voice == nullptr)
            voice.reset (new (std::nothrow) MSynVoiceWtbl (m_outputCount, m_busCount));

        if (voice == nullptr)
            return 18;
    }

    return 0;
}

// A voice as the wavetable voice it is.
MSynVoiceWtbl* MSynVoicesWtbl::GetWtblVoice (int index) const
{
    // The cast is not checked at run time: it relies on CreateVoices filling the pool with this
    // type, and the index must lie inside m_voices.
    return static_cast<MSynVoiceWtbl*> (m_voices[static_cast<size_t> (index)].get());
}

// Voices, readers and region lists, then the pool.
int MSynVoicesWtbl::Init()
{
    // Voices come first because SetBlockSize, further down, gives buffers only to voices that
    // exist.
    if (const int result = CreateVoices(); result != 0)
        return result;

    for (auto& reader : m_readers)
    {
        if (reader == nullptr)
            reader.reset (new (std::nothrow) MWtblReader());

        if (reader == nullptr)
            return 18;
    }

    for (auto& regions : m_regions)
    {
        if (regions == nullptr)
        {
            regions.reset (new (std::nothrow) MSynRegionsWtbl());

            if (regions == nullptr)
                return 18;

            if (const int result = regions->Init(); result != 0)
                return result;
        }
    }

    if (m_voiceBuffer.empty())
        if (const int result = SetBlockSize (m_blockSize); result != 0)
            return result;

    return MSynVoices::Init();
}

// The pool's rate, then every region list's (a loaded program reloads).
int MSynVoicesWtbl::SetSampleRate (float hertz)
{
    const int result = MSynVoices::SetSampleRate (hertz);

    // The lists get m_sampleRate, the value the pool holds after its own call, and not the hertz
    // argument. This happens whatever code the pool returned.
    for (auto& regions : m_regions)
        if (regions != nullptr)
            regions->SetSampleRate (m_sampleRate);

    return result;
}

// Work buffers of the block size for every voice, then the pool's buses.
int MSynVoicesWtbl::SetBlockSize (int samples)
{
    // Zero and negative sizes become 1024, so the stride is at least one sample.
    if (samples < 1)
        samples = 1024;

    if (samples != m_groupStride || m_modulationBuffer.empty())
    {
        try
        {
            // A voice's buffers for every place of a render group.
            m_voiceBuffer.assign (static_cast<size_t> (samples) * MEftFilSvLpGs::kSideBySide, 0.0f);
            m_modulationBuffer.assign (static_cast<size_t> (samples) * MEftFilSvLpGs::kSideBySide, 0);
            m_groupStride = samples;
        }
        catch (const std::bad_alloc&)
        {
            return 13;
        }
    }

    // Reassigning a vector can move its storage, which would leave old pointers dangling, so every
    // voice is pointed at the start of both buffers again.
    for (auto& voice : m_voices)
        if (voice != nullptr)
            static_cast<MSynVoiceWtbl&> (*voice).SetBuffers (m_voiceBuffer.data(), m_modulationBuffer.data());

    return MSynVoices::SetBlockSize (samples);
}

// The buffers of the group's place: the first place's are every voice's
// between blocks.
void MSynVoicesWtbl::UseGroupBuffers (MSynVoice& voice, int place)
{
    // Both buffers hold the same number of elements per place, so one offset serves both. With a
    // stride of 512, place 2 covers elements 1024 to 1535. The place must be below kSideBySide.
    const auto offset = static_cast<size_t> (m_groupStride) * static_cast<size_t> (place);
    static_cast<MSynVoiceWtbl&> (voice).SetBuffers (m_voiceBuffer.data() + offset, m_modulationBuffer.data() + offset);
}

// 22 outside 0..7, -1 without a reader.
int MSynVoicesWtbl::LoadBank (int index, const char* path)
{
    if (index < 0 || index >= kReaderCount)
        return 22;

    auto& reader = m_readers[static_cast<size_t> (index)];
    return reader == nullptr ? -1 : reader->Load (path);
}

// Forgets a bank; nothing for a bad index.
void MSynVoicesWtbl::UnloadBank (int index)
{
    if (index >= 0 && index < kReaderCount && m_readers[static_cast<size_t> (index)] != nullptr)
        m_readers[static_cast<size_t> (index)]->Unload();
}

// Only port 0 has region lists: channel 3 of port 1 gives -1, not 3. A null info gives -1 as well,
// so callers test the result before they read info.
int MSynVoicesWtbl::ChannelOf (const MSynVoiceInfo* info)
{
    return info == nullptr || info->port != 0 || info->channel < 0 || info->channel >= kChannelCount ? -1 : info->channel;
}

// Fades the part out, then loads the program, falling back while allowed.
int MSynVoicesWtbl::ProgramChange (const MSynVoiceInfo* info, int bankMsb, int bankLsb, int program)
{
    const int channel = ChannelOf (info);

    if (channel < 0 || m_regions[static_cast<size_t> (channel)] == nullptr)
        return 22;

    MSynRegionsWtbl& regions = *m_regions[static_cast<size_t> (channel)];
    const MWtblReader* reader = m_readers[static_cast<size_t> (m_bankIndex[static_cast<size_t> (channel)])].get();
    // NoteOn hands voices pointers to regions of this list, so the part's voices are dealt with
    // before LoadProgram refills it.
    KillAll (info);

    int result = regions.LoadProgram (reader, bankMsb, bankLsb, program, info->rhythm);

    // Any non-zero code starts the fall-back, and the last attempt's code is returned. A request
    // for (8, 3, 40) tries (8, 0, 40), then (0, 0, 40), then (0, 0, 0), with the rhythm flag
    // unchanged throughout.
    if (result != 0 && GetBankFallback())
    {
        result = regions.LoadProgram (reader, bankMsb, 0, program, info->rhythm);

        if (result != 0)
            result = regions.LoadProgram (reader, 0, 0, program, info->rhythm);

        if (result != 0)
            result = regions.LoadProgram (reader, 0, 0, 0, info->rhythm);
    }

    return result;
}

template <typename Pick>
void MSynVoicesWtbl::CutVoices (const MSynVoiceInfo* owner, bool releasedToo, Pick pick)
{
    for (MSynVoiceList* list : { &m_active, &m_released })
    {
        // This works because the active list is visited first.
        if (list == &m_released && ! releasedToo)
            break;

        for (int p = 0; p < list->count;)
        {
            MSynVoice& voice = *m_voices[static_cast<size_t> (list->At (p))];

            if (voice.GetOwner() == owner && voice.IsAudible() && pick (voice))
            {
                // The voice is killed while the list still names it at p. After FreeAt, p stays
                // where it is, so that the entry now standing there is tested too.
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

// One voice per region that matches the key and velocity.
int MSynVoicesWtbl::NoteOn (const MSynVoiceInfo* info)
{
    const int channel = ChannelOf (info);

    if (channel < 0 || m_regions[static_cast<size_t> (channel)] == nullptr)
        return 0;

    const MSynRegionsWtbl& regions = *m_regions[static_cast<size_t> (channel)];
    const int key = info->key;
    // A rhythm part uses the key as it comes, since there a key selects an instrument and not a
    // pitch. Other parts match on the shifted key: key 120 with a shift of 12 matches as 127. The
    // cuts below still compare the unshifted key.
    const int matchKey = info->rhythm ? key : std::clamp (key + info->keyShift, 0, 127);
    const bool portamento = info->portamentoOn != 0 && info->portamentoTime >= 1 && info->portamentoTime <= 127
                            && info->portamentoSourceKey < 128;

    for (int r = 0; r < regions.GetCount() && r < MSynRegionsWtbl::kCapacity; ++r)
    {
        const MSynRegionWtbl* region = regions.GetRegion (r);

        if (region->Match (matchKey, info->velocity) != 0)
            continue;

        bool legato = false;

        if (info->mono && ! info->rhythm)
        {
            if (portamento)
            {
                // The search ends at the first voice that answers 1. The value 255 lies above the
                // key range 0..127, so neither argument names a key.
                for (int p = 0; p < m_active.count && ! legato; ++p)
                    legato = GetWtblVoice (m_active.At (p))->Legato (info, 255, 255) == 1;
            }
            else
            {
                // Voices on the same key are spared here, as an earlier region of this very note
                // may have started them. Released voices are left to finish.
                CutVoices (info, false, [key] (const MSynVoice& v) { return v.GetKey() != key; });
            }
        }

        if (info->stacking == 0)
            CutVoices (info, true, [key] (const MSynVoice& v) { return v.GetKey() == key; });

        // Class 0 means no class. Otherwise the part's audible voices of that class are cut
        // whatever their key, even when already released.
        if (region->m_exclusiveClass > 0)
        {
            const int exclusive = region->m_exclusiveClass;
            CutVoices (info, true, [exclusive] (const MSynVoice& v) { return v.GetExclusiveClass() == exclusive; });
        }

        if (legato)
            continue;

        const int voice = AllocateVoice (info);

        // Without a free voice only this region is dropped; the remaining regions are still tried
        // and the note still returns 0.
        if (voice < 0)
            continue;

        GetWtblVoice (voice)->NoteOnRegion (info, region);
        m_active.Append (voice);
    }

    return 0;
}

// Mono parts glide back to, or restart on, the key still held.
int MSynVoicesWtbl::NoteOff (MSynVoiceInfo* info, int remainingKey, int releasedKey)
{
    // A remaining key of 128 or more means that no key is held, so this is an ordinary release, as
    // it is for poly and rhythm parts.
    if (info == nullptr || ! info->mono || info->rhythm || remainingKey >= 128)
        return MSynVoices::NoteOff (info);

    bool accepted = false;

    // There is no early exit: a note can own one voice per matching region, and all of them must
    // be offered the glide.
    for (int p = 0; p < m_active.count; ++p)
        if (GetWtblVoice (m_active.At (p))->Legato (info, remainingKey, releasedKey) == 1)
            accepted = true;

    if (accepted)
        return 0;

    // The release runs while info still holds the old key. NoteOn reads its key from info, so the
    // remaining key has to be stored before that call. The code returned is the release's.
    const int result = MSynVoices::NoteOff (info);
    info->key = remainingKey;
    NoteOn (info);
    return result;
}
