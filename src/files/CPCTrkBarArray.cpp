/*
 * Fills one track's measures with the items of the old files. ReadRecord skips the header, loads
 * the item bytes as one block and passes them to ConvertTrkBarItems, which converts and inserts
 * them one by one.
 */
#include "files/CPCTrkBarArray.h"

#include "files/CDataFile.h"
#include "files/PCItemConversions.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"

#include <vector>

namespace
{
    constexpr int END_ITEM_CODE = 255;
    constexpr int MIN_TRKBAR_HEADER = 2;
}

// The measures of the structure.
int CPCTrkBarArray::GetNumElements() const { return m_score.GetNumBars(); }

// The frame of the record, then its items.
bool CPCTrkBarArray::ReadRecord (CDataFile& file, int index)
{
    CTrkBar* trkBar = m_score.GetTrkBar (m_track, index);
    if (trkBar == nullptr)
        return false;
    const int headerLength = file.ReadShort();
    // The length counts its own two bytes, so 10 means 8 more to skip. Less than 2, or more than
    // the file still has, fails the record.
    if (headerLength < MIN_TRKBAR_HEADER || headerLength - MIN_TRKBAR_HEADER > file.GetBytesLeft())
        return false;
    file.Skip (headerLength - MIN_TRKBAR_HEADER);
    std::vector<std::uint8_t> bytes;
    if (! file.ReadBlock (file.ReadLong(), bytes))
        return false;
    ConvertTrkBarItems (*trkBar, bytes.data(), static_cast<int> (bytes.size()));
    return true;
}

// Record by record until the end item.
int CPCTrkBarArray::ConvertTrkBarItems (CTrkBar& trkBar, const std::uint8_t* bytes, int size)
{
    int inserted = 0;
    ForEachV2Record (bytes, size, [&] (CBarItem& scratch, const std::uint8_t* old, int length) {
        // Returning false ends the walk; true goes on to the next record, also after a kind that
        // was not converted.
        if (old[2] == END_ITEM_CODE)
            return false;
        if (ConvertV2Item (old, length, scratch, CItemArray::LEGACY_SCRATCH_SIZE))
        {
            // A failed insertion leaves by an exception, not as a false result.
            if (trkBar.InsertItem (scratch, true) == nullptr)
                ThrowMemoryError();
            ++inserted;
        }
        return true;
    });
    return inserted;
}
