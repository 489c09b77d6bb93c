#pragma once

// The track-bar list of one track in the version-2 score files: one record
// per measure, each a 16-bit header length n, n − 2 bytes not used, a
// 32-bit byte size s and s bytes of item records closed by an item of type
// 255.

#include "files/CPCStdArray.h"

#include <cstdint>

class CScore;
struct CTrkBar;

class CPCTrkBarArray : public CPCStdArray
{
public:
    CPCTrkBarArray (CScore& score, int track) : m_score (score), m_track (track) {}

    // The item records of one track-bar from their bytes: the kinds carried
    // over are converted (ConvertV2Item) and inserted at their clocks. The
    // walk stops at the end item, at the end of the bytes and at a record
    // length that cannot be one. Answers the items inserted.
    static int ConvertTrkBarItems (CTrkBar& trkBar, const std::uint8_t* bytes, int size);

protected:
    int GetNumElements() const override;
    bool ReadRecord (CDataFile& file, int index) override;

private:
    CScore& m_score;
    int m_track;
};
