#pragma once

#include "synth/MWtblReaderBase.h"

#include <memory>

class MWtblReaderSf2;

// The bank reader that the voice manager holds: it probes a bank's header,
// makes the format reader for it and forwards every request to it. Codes:
// those of the file and format readers, 12 not a bank this reader knows,
// 18 the format reader cannot be made; requests give -1 without a bank.
class MWtblReader : public MWtblReaderBase
{
public:
    enum TFormat
    {
        kFormatUnknown = -1,
        kFormatSf2 = 0
    };

    MWtblReader();
    ~MWtblReader() override;

    int Load (const char* path) override;
    // Reads a bank that the caller keeps in memory while it is used.
    int LoadFromMemory (const void* data, int size);
    void Unload();
    int Probe (const char* path);
    int ProbeMemory (const void* data, int size);

    bool IsLoaded() const { return m_bLoaded != 0; }
    int GetFormat() const { return m_format; }
    const MWtblReaderSf2* GetFormatReader() const { return m_pFormatReader.get(); }

    const char* GetBankName() const override;
    int GetLastPresetIndex() const override;
    int FindPreset (int bank, int bankLsb, int program, int rhythm, int* outIndex) const override;
    int GetPresetName (int bank, int bankLsb, int program, int rhythm, char* buffer, int length) const override;
    int GetRegions (int bank, int bankLsb, int program, int rhythm, float rate, MSynRegionWtbl* const* regions,
                    int* outCount, int capacity, char* name) const override;

private:
    bool RenewFormatReader();
    // Answers the format of a 12-byte file header.
    int ProbeHeader (const unsigned char* header);

    std::unique_ptr<MWtblReaderSf2> m_pFormatReader;
    int m_format = kFormatUnknown;
    int m_bLoaded = 0;
};
