#pragma once

// The system list of the version-2 score files: records of 90 bytes, each
// followed by its staff records of 102 bytes.

#include "files/CPCStdArray.h"

class CScore;
struct CLine;
struct CStaff;

// A coordinate of these files in current units: rescaled from the old unit,
// then divided by 5 (each step truncating toward zero).
int ScalePCCoord (int value);

class CPCLineArray : public CPCStdArray
{
public:
    explicit CPCLineArray (CScore& score) : m_score (score) {}

    // One staff record into a staff reset to its defaults: its offset, the
    // four bracket rows, the eight lyric rows and the chord rows from the
    // top position (that value, − 600, − 1200, − 1800).
    static void ReadStaff (CStaff& staff, CDataFile& file);

protected:
    int GetNumElements() const override;
    // The system fields, then its staves (at most one per track).
    bool ReadRecord (CDataFile& file, int index) override;

private:
    CScore& m_score;
};
