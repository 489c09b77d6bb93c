#include "synth/MWtblReader.h"

#include "synth/MFileRiff.h"
#include "synth/MWtblReaderSf2.h"

#include <new>

// No format reader yet, format not probed.
MWtblReader::MWtblReader() = default;

// The format reader goes with this reader.
MWtblReader::~MWtblReader() = default;

// Probes when needed, then loads the bank through a new format reader.
int MWtblReader::Load (const char* path)
{
    if (m_format == kFormatUnknown)
    {
        const int result = Probe (path);

        if (result != 0)
            return result;
    }

    if (! RenewFormatReader())
        return 18;

    const int result = m_pFormatReader->Load (path);
    m_bLoaded = result == 0 ? 1 : 0;
    return result;
}

// As Load, over a bank image that the caller keeps.
int MWtblReader::LoadFromMemory (const void* data, int size)
{
    if (m_format == kFormatUnknown)
    {
        const int result = ProbeMemory (data, size);

        if (result != 0)
            return result;
    }

    if (! RenewFormatReader())
        return 18;

    const int result = m_pFormatReader->LoadFromMemory (data, size);
    m_bLoaded = result == 0 ? 1 : 0;
    return result;
}

// Replaces the format reader by a new, empty one; false when refused.
bool MWtblReader::RenewFormatReader()
{
    m_pFormatReader.reset();
    m_bLoaded = 0;
    m_pFormatReader.reset (new (std::nothrow) MWtblReaderSf2());
    return m_pFormatReader != nullptr;
}

// Back to no bank and an unknown format.
void MWtblReader::Unload()
{
    if (m_pFormatReader != nullptr)
        m_pFormatReader->Unload();

    m_format = kFormatUnknown;
    m_bLoaded = 0;
}

// "RIFF", a size and "sfbk" make a SoundFont 2 bank.
int MWtblReader::ProbeHeader (const unsigned char* header)
{
    const auto word = [header] (int at)
    {
        return static_cast<std::uint32_t> (header[at]) | static_cast<std::uint32_t> (header[at + 1]) << 8
               | static_cast<std::uint32_t> (header[at + 2]) << 16 | static_cast<std::uint32_t> (header[at + 3]) << 24;
    };

    if (word (0) == MFileRiff::FourCc ("RIFF") && word (8) == MFileRiff::FourCc ("sfbk"))
    {
        m_format = kFormatSf2;
        return 0;
    }

    m_format = kFormatUnknown;
    return 12;
}

// Reads the first 12 bytes of the file to learn its format.
int MWtblReader::Probe (const char* path)
{
    MFile file;
    int result = file.Open (path);

    if (result != 0)
        return result;

    unsigned char header[12] {};
    result = file.Read (header, 12);
    file.Close();

    if (result != 0)
        return result;

    return ProbeHeader (header);
}

// Learns the format of a bank in memory; an image shorter than its 12-byte
// header is no bank.
int MWtblReader::ProbeMemory (const void* data, int size)
{
    if (data == nullptr)
        return 22;

    if (size < 12)
    {
        m_format = kFormatUnknown;
        return 12;
    }

    return ProbeHeader (static_cast<const unsigned char*> (data));
}

// The loaded bank's name, empty without one.
const char* MWtblReader::GetBankName() const
{
    return m_pFormatReader != nullptr ? m_pFormatReader->GetBankName() : MWtblReaderBase::GetBankName();
}

// Forwarded to the format reader; -1 without one.
int MWtblReader::GetLastPresetIndex() const
{
    return m_pFormatReader != nullptr ? m_pFormatReader->GetLastPresetIndex() : -1;
}

// Forwarded to the format reader; -1 without one.
int MWtblReader::FindPreset (int bank, int bankLsb, int program, int rhythm, int* outIndex) const
{
    return m_pFormatReader != nullptr ? m_pFormatReader->FindPreset (bank, bankLsb, program, rhythm, outIndex) : -1;
}

// Forwarded to the format reader; -1 without one.
int MWtblReader::GetPresetName (int bank, int bankLsb, int program, int rhythm, char* buffer, int length) const
{
    return m_pFormatReader != nullptr ? m_pFormatReader->GetPresetName (bank, bankLsb, program, rhythm, buffer, length)
                                      : -1;
}

// Forwarded to the format reader; -1 without one.
int MWtblReader::GetRegions (int bank, int bankLsb, int program, int rhythm, float rate, MSynRegionWtbl* const* regions,
                             int* outCount, int capacity, char* name) const
{
    return m_pFormatReader != nullptr
               ? m_pFormatReader->GetRegions (bank, bankLsb, program, rhythm, rate, regions, outCount, capacity, name)
               : -1;
}
