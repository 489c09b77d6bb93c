#include "files/CPCTrkBarArray.h"

#include "files/CDataFile.h"
#include "files/PCItemConversions.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"

#include <algorithm>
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
    if (headerLength < MIN_TRKBAR_HEADER || headerLength - MIN_TRKBAR_HEADER > file.GetBytesLeft())
        return false;
    file.Skip (headerLength - MIN_TRKBAR_HEADER);
    const std::int32_t size = file.ReadLong();
    if (file.HasRunOut() || size < 0 || size > file.GetBytesLeft())
        return false;
    std::vector<std::uint8_t> bytes (static_cast<std::size_t> (size));
    file.ReadBytes (bytes.data(), size);
    ConvertTrkBarItems (*trkBar, bytes.data(), size);
    return true;
}

// Record by record until the end item, each in a fresh scratch record.
int CPCTrkBarArray::ConvertTrkBarItems (CTrkBar& trkBar, const std::uint8_t* bytes, int size)
{
    std::vector<std::uint8_t> scratchBytes (CItemArray::LEGACY_SCRATCH_SIZE);
    auto& scratch = *reinterpret_cast<CBarItem*> (scratchBytes.data());
    int inserted = 0;
    for (int at = 0; at < size;)
    {
        const std::uint8_t* old = bytes + at;
        const int length = PCItemLength (old, size - at);
        if (length == 0 || old[2] == END_ITEM_CODE)
            break;
        at += length;
        std::fill (scratchBytes.begin(), scratchBytes.end(), std::uint8_t { 0 });
        if (! ConvertV2Item (old, length, scratch, CItemArray::LEGACY_SCRATCH_SIZE))
            continue;
        if (trkBar.InsertItem (scratch, true) == nullptr)
            ThrowMemoryError();
        ++inserted;
    }
    return inserted;
}
