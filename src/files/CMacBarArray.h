#pragma once

// The bar list of the old Mac score files: after the list chunk, each bar
// is a "BAR " chunk with the bar's settings and meter, a chunk of item
// records (placed into the bar itself or into the track-bars of the bar the
// record names), and, as the bar's flags say, a beat chart chunk, a bar
// number chunk and a "BJMP" chunk of jump items. Item records are converted
// from the Mac byte and bit order; deleted records and the item kinds the
// current program does not take from these files are dropped.

#include "files/CMacStdArray.h"

#include <cstdint>
#include <vector>

struct CBar;
struct CBarItem;

class CMacBarArray : public CMacStdArray
{
public:
    CMacBarArray();

    // ReadHeader, then ReadElements.
    bool ReadList (CScore& score, CBinStream& stream) override;

    // Bar by bar; false at the first bar that fails.
    bool ReadElements (CScore& score, CBinStream& stream) override;

private:
    // The flags of the "BAR " chunk that say which chunks follow the items.
    struct TFollowUps
    {
        bool jumpers = false;
        bool beatChart = false;
        bool barNumber = false;
    };

    // One bar with its items and follow-up chunks; false when a chunk that
    // must be there is missing or empty.
    bool ReadBar (CBar& bar, int index, CScore& score, CBinStream& stream);
    // The "BAR " chunk's fields.
    static bool ReadBarFields (CBar& bar, CBinStream& stream, TFollowUps& followUps);
    // The meter record of a bar.
    static void ReadMeter (CBar& bar, CBinStream& stream);
    // The item chunk: every record converted and placed.
    bool ReadItems (CBar& bar, CScore& score, CBinStream& stream);
    // One stored record of the item chunk (its 12-byte header and body).
    void PlaceItem (CBar& bar, CScore& score, const std::uint8_t* record, int length);
    // A multi-measure rest in this bar's track-bar of every track.
    static void AddMultiRests (int index, CScore& score);
    // A chunk whose body holds a 16-bit length at 2 and a record body from
    // 6; its body bytes into the buffer. False for a length of 0 or less.
    bool ReadItemChunk (CBinStream& stream);
    // The beat chart chunk into a beat chart of the bar.
    bool ReadBeatChart (CBar& bar, CBinStream& stream);
    // The bar number chunk into the bar's bar number item.
    bool ReadBarNumber (CBar& bar, CBinStream& stream);
    // The "BJMP" chunk's jump items into the bar.
    bool ReadJumps (CBar& bar, CBinStream& stream);
    // A fresh zeroed scratch record.
    CBarItem& ClearScratch();
    // Copies up to L - 6 bytes of the buffered chunk body (from offset 6)
    // to record offset 20 of the scratch, never past the chunk or the
    // record's room; the bytes copied.
    int CopyChunkBody (int room);

    std::vector<std::uint8_t> m_scratch;
};
