#pragma once

// The page list of the version-2 score files: records of 64 bytes.

#include "files/CPCStdArray.h"

class CScore;

class CPCPageArray : public CPCStdArray
{
public:
    explicit CPCPageArray (CScore& score) : m_score (score) {}

protected:
    int GetNumElements() const override;
    // The first system and system count, the three layout values of the old
    // record (c/5), bars per system and systems per page; not blank.
    bool ReadRecord (CDataFile& file, int index) override;

private:
    CScore& m_score;
};
