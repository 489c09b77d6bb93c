#pragma once

#include "synth/MFileMem.h"

class MSynRegionWtbl;

// The common face of the bank readers: an in-memory file with a bank name
// and the preset requests that a format reader answers. Bank bytes are the
// bank select MSB; a rhythm request searches bank 128. Without a loaded bank
// the requests give -1.
class MWtblReaderBase : public MFileMem
{
public:
    static constexpr int kBankNameLength = 128;    // 127 characters and a zero

    MWtblReaderBase();

    virtual const char* GetBankName() const { return m_bankName; }
    // Copies at most length characters of the name and terminates the copy
    // (buffer holds length + 1 chars).
    virtual void CopyBankName (char* buffer, int length) const;
    // Takes at most length characters of text, and never more than 127;
    // text need not be terminated within length.
    virtual void SetBankName (const char* text, int length = kBankNameLength - 1);

    // The index of the terminal preset header.
    virtual int GetLastPresetIndex() const { return -1; }
    // The first preset of the bank and program: 0 and its index, or 29.
    virtual int FindPreset (int bank, int bankLsb, int program, int rhythm, int* outIndex) const;
    virtual int GetPresetName (int bank, int bankLsb, int program, int rhythm, char* buffer, int length) const;
    // Fills up to capacity regions of the preset for playback at rate Hz;
    // the preset's name (20 chars) goes to name when given.
    virtual int GetRegions (int bank, int bankLsb, int program, int rhythm, float rate, MSynRegionWtbl* const* regions,
                            int* outCount, int capacity, char* name) const;

protected:
    char m_bankName[kBankNameLength] {};
};
