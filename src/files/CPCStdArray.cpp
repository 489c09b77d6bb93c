#include "files/CPCStdArray.h"

#include "files/CDataFile.h"

namespace
{
    constexpr int PC_LIST_BYTES = 12;
}

// Header and records; a count the structure cannot take fails the list.
bool CPCStdArray::Read (CDataFile& file)
{
    const int count = ReadHeader (file);
    if (count < 0 || count > GetNumElements())
        return false;
    return ReadRecords (file, count);
}

// Tag, a value, the count, a value.
int CPCStdArray::ReadHeader (CDataFile& file)
{
    if (file.GetBytesLeft() < PC_LIST_BYTES)
        return -1;
    file.ReadTag();
    file.ReadShort();
    const int count = file.ReadShort();
    file.ReadLong();
    return count;
}

// One record per element, stopping at the first failure.
bool CPCStdArray::ReadRecords (CDataFile& file, int count)
{
    for (int i = 0; i < count; ++i)
        if (! ReadRecord (file, i) || file.HasRunOut())
            return false;
    return true;
}
