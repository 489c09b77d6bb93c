#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class CScore;

// A score's printer settings as the print job takes and gives them back:
// a copy is made from the score, the print dialog changes it, and it is
// stored back when the job ran. The codes are the printing system's; the
// program does not interpret them except duplex (see below).
struct TPrinterSettings
{
    static constexpr int PRINTER_NAME_SIZE = 32;

    std::uint8_t landscape = 0;      // nonzero: landscape orientation
    std::int32_t duplex = 0;         // 1 one-sided, 2 long edge, 3 short edge; 0 not chosen
    std::int32_t paperSize = 0;      // the paper size code
    std::int32_t scale = 100;        // percent
    std::int32_t paperSource = 0;    // the paper source code
    char printerName[PRINTER_NAME_SIZE] = {};   // UTF-8, zero-terminated; empty: the default destination

    juce::String GetPrinterName() const;
    // At most 31 bytes of whole characters, always terminated.
    void SetPrinterName (const juce::String& name);

    // The score's stored settings: its page's orientation (landscape when the
    // page as it lies is wider than tall) and its "Printer" values.
    static TPrinterSettings FromScore (const CScore& score);
    // Stores the "Printer" values back into the score; the landscape flag
    // is the score's page layout and stays as it is.
    void StoreInto (CScore& score) const;
};
