#pragma once

// The base of the list readers of the version-2 score files. A list is a
// 12-byte header (a tag that is not checked, a 16-bit value, the 16-bit
// record count, a 32-bit value) followed by its records, which are read
// into the elements the score's structure already holds, in index order.

class CDataFile;

class CPCStdArray
{
public:
    virtual ~CPCStdArray() = default;

    // The header, then the records; false when the header's count is below 0
    // or above the elements there are, or when a record fails.
    bool Read (CDataFile& file);
    // The header's record count (-1 when the file ends inside the header).
    int ReadHeader (CDataFile& file);
    // Reads the records 0 .. count - 1; false at the first that fails.
    bool ReadRecords (CDataFile& file, int count);

protected:
    // The elements the records go into.
    virtual int GetNumElements() const = 0;
    // Reads record i into element i; false when it fails (the file ran out,
    // or a length or count in it cannot be).
    virtual bool ReadRecord (CDataFile& file, int index) = 0;
};
