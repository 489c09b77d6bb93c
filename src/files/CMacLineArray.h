#pragma once

// The "LINL" list of the old Mac score files: the list chunk holds only its
// three fields; each system follows as a "LINE" chunk and a "STAF" chunk of
// its staff records. A system whose chunk is missing or empty ends the
// systems there (those after it keep their defaults); the list still
// counts as read.

#include "files/CMacStdArray.h"

struct CLine;
struct CStaff;

class CMacLineArray : public CMacStdArray
{
public:
    CMacLineArray();

    // The list chunk ended after its fields, then the systems.
    bool ReadList (CScore& score, CBinStream& stream) override;

    // Each system into the system of its index, up to the first bad one.
    bool ReadElements (CScore& score, CBinStream& stream) override;

private:
    // One "LINE" and "STAF" pair; false when either chunk is missing or empty.
    static bool ReadSystem (CLine& line, CScore& score, CBinStream& stream);
    // One staff record of a "STAF" chunk.
    static void ReadStaff (CStaff& staff, CBinStream& stream);
};
