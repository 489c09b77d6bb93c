#pragma once

#include "synth/MEftFilSvLpGs.h"
#include "synth/MSynVoices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MSynRegionsWtbl;
class MSynVoiceWtbl;
class MWtblReader;

// The voice pool for SoundFont playback: 256 wavetable voices, eight bank
// readers, one region list per part (16 channels of one port) and the two
// work buffers that every voice renders through. A program change fills the
// part's region list; a note starts one voice per matching region, with the
// mono, legato, retrigger and exclusive-class rules.
class MSynVoicesWtbl : public MSynVoices
{
public:
    static constexpr int kReaderCount = 8;
    static constexpr int kChannelCount = 16;

    MSynVoicesWtbl();
    ~MSynVoicesWtbl() override;

    int Init() override;
    int SetSampleRate (float hertz) override;
    int SetBlockSize (int samples) override;
    // Loads the part's program; while the bank fall-back is on, a missing
    // program is looked for in (MSB, 0, p), (0, 0, p) and (0, 0, 0).
    int ProgramChange (const MSynVoiceInfo* info, int bankMsb, int bankLsb, int program) override;
    int NoteOn (const MSynVoiceInfo* info) override;
    // A mono part glides back to, or restarts on, the key still held.
    // The part's key becomes the remaining key when the note restarts.
    virtual int NoteOff (MSynVoiceInfo* info, int remainingKey, int releasedKey);
    using MSynVoices::NoteOff;

    // 22 for an index outside 0..7, -1 without a reader, else the load's code.
    virtual int LoadBank (int index, const char* path);
    virtual void UnloadBank (int index);

    const MSynRegionsWtbl* GetRegions (int channel) const { return m_regions[static_cast<size_t> (channel)].get(); }
    const MWtblReader* GetReader (int index) const { return m_readers[static_cast<size_t> (index)].get(); }
    MSynVoiceWtbl* GetWtblVoice (int index) const;

    // The process-wide bank fall-back switch: on at start, switched off by
    // the synthesizer's host when it is made.
    static void SetBankFallback (bool on);
    static bool GetBankFallback();

protected:
    int CreateVoices() override;
    int GetGroupSize() const override { return MEftFilSvLpGs::kSideBySide; }
    void UseGroupBuffers (MSynVoice& voice, int place) override;

private:
    // Cuts every voice of the owner in states 2..4 that the test picks,
    // from the active and (when asked) then the released list.
    template <typename Pick>
    void CutVoices (const MSynVoiceInfo* owner, bool releasedToo, Pick pick);
    // A part's channel index, or -1 when out of range.
    static int ChannelOf (const MSynVoiceInfo* info);

    std::array<std::unique_ptr<MWtblReader>, kReaderCount> m_readers;
    std::array<std::unique_ptr<MSynRegionsWtbl>, kChannelCount> m_regions;
    std::array<int, kChannelCount> m_bankIndex {};
    std::vector<float> m_voiceBuffer;
    std::vector<std::int16_t> m_modulationBuffer;
    int m_groupStride = 0;   // samples of one place's buffers
};
