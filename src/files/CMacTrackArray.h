#pragma once

// The "TRAK" list of the old Mac score files: one track record per track,
// read into the score's tracks in order.

#include "files/CMacStdArray.h"

class CMacTrackArray : public CMacStdArray
{
public:
    CMacTrackArray();

    // Each record into the track of its index (never more than the score has).
    bool ReadElements (CScore& score, CBinStream& stream) override;
};
