#pragma once

#include "synth/MSynRegionWtbl.h"

#include <array>
#include <memory>

class MWtblReaderBase;

// The regions of one part's current program, refilled by each program
// change through the bank reader and searched by each note. Codes: 0 done,
// 18 a region cannot be made, 29 the bank has no such program.
class MSynRegionsWtbl
{
public:
    static constexpr int kCapacity = 2048;
    static constexpr int kNone = 255;  // bank, LSB and program when nothing is loaded

    MSynRegionsWtbl();
    virtual ~MSynRegionsWtbl();

    // Makes the regions that are missing.
    virtual int Init();
    // Fills the list with the preset's regions at the list's output rate.
    int LoadProgram (const MWtblReaderBase* reader, int bank, int bankLsb, int program, int rhythm);
    // A new output rate reloads a loaded program, whose values depend on it.
    void SetSampleRate (float rate);

    int GetCount() const { return m_count; }
    // Null before Init made the regions.
    const MSynRegionWtbl* GetRegion (int index) const { return m_regionPointers[static_cast<size_t> (index)]; }
    const char* GetProgramName() const { return m_programName; }
    int GetBank() const { return m_bank; }
    int GetBankLsb() const { return m_bankLsb; }
    int GetProgram() const { return m_program; }
    int GetRhythm() const { return m_rhythm; }
    float GetSampleRate() const { return m_sampleRate; }

private:
    // Back to no program: empty, name "-".
    void Clear();

    char m_programName[24] {};
    int m_count = 0;
    // The regions in one block: a synthesizer holds sixteen lists, and
    // made one by one their allocations dominated making it.
    std::unique_ptr<MSynRegionWtbl[]> m_regions;
    std::array<MSynRegionWtbl*, kCapacity> m_regionPointers {};
    const MWtblReaderBase* m_pReader = nullptr;
    int m_bank = kNone;
    int m_bankLsb = kNone;
    int m_program = kNone;
    int m_rhythm = 0;
    float m_sampleRate = 44100.0f;  // Hz
};
