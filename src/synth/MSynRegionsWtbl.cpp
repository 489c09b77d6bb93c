#include "synth/MSynRegionsWtbl.h"

#include "synth/MWtblReaderBase.h"

#include <cstring>
#include <new>

// No program yet.
MSynRegionsWtbl::MSynRegionsWtbl()
{
    Clear();
}

// The regions go with the list.
MSynRegionsWtbl::~MSynRegionsWtbl() = default;

// Creates the regions when they do not exist yet.
int MSynRegionsWtbl::Init()
{
    if (m_regions == nullptr)
    {
        m_regions.reset (new (std::nothrow) MSynRegionWtbl[kCapacity]);

        if (m_regions == nullptr)
            return 18;

        for (size_t i = 0; i < m_regionPointers.size(); ++i)
            m_regionPointers[i] = &m_regions[i];
    }

    // The GS vibrato delay table is built here, before any note needs it.
    MSynRegionWtbl::GsVibratoDelay (0);
    return 0;
}

// Asks the reader for the program's regions; a program the bank lacks
// leaves the part silent.
int MSynRegionsWtbl::LoadProgram (const MWtblReaderBase* reader, int bank, int bankLsb, int program, int rhythm)
{
    int count = 0;
    char name[24] {};
    const int result = reader == nullptr || m_regionPointers[0] == nullptr
                           ? 29
                           : reader->GetRegions (bank, bankLsb, program, rhythm, m_sampleRate, m_regionPointers.data(),
                                                 &count, kCapacity, name);

    if (result != 0)
    {
        Clear();
        return 29;
    }

    m_pReader = reader;
    m_bank = bank;
    m_bankLsb = bankLsb;
    m_program = program;
    m_rhythm = rhythm;
    m_count = count;
    std::memcpy (m_programName, name, 20);
    m_programName[20] = '\0';
    return 0;
}

// Reloads the program for the new rate before storing it.
void MSynRegionsWtbl::SetSampleRate (float rate)
{
    const bool loaded = m_pReader != nullptr && m_count > 0 && m_bank != kNone && m_bankLsb != kNone && m_program != kNone;

    if (rate != m_sampleRate && loaded)
    {
        m_sampleRate = rate;
        LoadProgram (m_pReader, m_bank, m_bankLsb, m_program, m_rhythm);
    }

    m_sampleRate = rate;
}

// No program, no regions, name "-".
void MSynRegionsWtbl::Clear()
{
    m_pReader = nullptr;
    m_bank = kNone;
    m_bankLsb = kNone;
    m_program = kNone;
    m_rhythm = 0;
    m_count = 0;
    std::memset (m_programName, 0, sizeof (m_programName));
    m_programName[0] = '-';
}
