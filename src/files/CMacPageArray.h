#pragma once

// The "PAGE" list of the old Mac score files: one record per page with its
// first system, system count, position values and layout counts.

#include "files/CMacStdArray.h"

struct CPage;

class CMacPageArray : public CMacStdArray
{
public:
    CMacPageArray();

    // Each record into the page of its index (never more than the score has).
    bool ReadElements (CScore& score, CBinStream& stream) override;

private:
    // One page record, the page first made new for the score.
    static void ReadPage (CPage& page, CScore& score, CBinStream& stream);
};
