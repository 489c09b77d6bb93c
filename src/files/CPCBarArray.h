#pragma once

// The bar list of the version-2 score files: each record (114 bytes), then
// the bar-level items of the measure (a 16-bit count, a 32-bit byte size
// and that many bytes of item records).

#include "files/CPCStdArray.h"

#include <cstdint>

class CScore;
struct CBar;

class CPCBarArray : public CPCStdArray
{
public:
    explicit CPCBarArray (CScore& score) : m_score (score) {}

    // The bar-level items of one measure from their bytes: the beat chart
    // (in place of the measure's own), bar numbers (the first track then
    // shows bar numbers) and the old jumps as repeats, endings and
    // navigation markers; other kinds are passed over. The walk
    // stops at a record length that is odd, below the header or past 4096
    // or the bytes. Answers the items added.
    static int ConvertBarItems (CScore& score, CBar& bar, const std::uint8_t* bytes, int size);

protected:
    int GetNumElements() const override;
    // The measure with a 4/4 meter first, then the record: the meter (kept
    // only when its numbers give a bar), tempo, widths, the bar-level items.
    bool ReadRecord (CDataFile& file, int index) override;

private:
    CScore& m_score;
};
