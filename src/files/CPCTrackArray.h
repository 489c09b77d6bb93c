#pragma once

// The track list of the version-2 score files: records of 240 bytes.

#include "files/CPCStdArray.h"

class CScore;
struct CTrack;

class CPCTrackArray : public CPCStdArray
{
public:
    explicit CPCTrackArray (CScore& score) : m_score (score) {}

    // One track record into the track, reset for the score first: names
    // (8-bit text made UTF-8), offsets, kind and voice count, staff, eight
    // voices (a first voice of volume 255 plays at 96), stems, the start of
    // the drum map with the old head codes recoded; the voice names cleared.
    static void ReadTrack (CScore& score, CTrack& track, CDataFile& file);

protected:
    int GetNumElements() const override;
    bool ReadRecord (CDataFile& file, int index) override;

private:
    CScore& m_score;
};
