#pragma once

// A temporary program folder tree for the GM Player's tests: the program's
// names set as start-up sets them and every data folder pointed under a
// new temporary folder, whose shared "Resources" holds "GM Sounds" as the
// test asks (a link to a bank, a file of given bytes, or nothing). The
// folders are put back and the tree deleted with the holder.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

class TGMSoundsFolder
{
public:
    // No "GM Sounds" at all.
    TGMSoundsFolder();
    // "GM Sounds" a link to the bank file.
    explicit TGMSoundsFolder (const juce::File& bank);
    // "GM Sounds" a file of these bytes.
    explicit TGMSoundsFolder (const std::vector<std::uint8_t>& bytes);
    ~TGMSoundsFolder();

    TGMSoundsFolder (const TGMSoundsFolder&) = delete;
    TGMSoundsFolder& operator= (const TGMSoundsFolder&) = delete;

    // Where the GM Player looks for its bank.
    juce::File BankFile() const;

    // The set-up's General MIDI bank, TimGM6mb, or no file when absent.
    static juce::File InstalledBank();

private:
    juce::TemporaryFile m_root;
};
