// Records of the older binary score files: the item operations that read
// them (ReadMacHeader, ReadMacBody, ReadMac), their conversions
// (SwapMacFields, UpgradeMacRecord, ConvertPcHeader), and the item buffer's
// list and record readers (ReadLegacyList, ReadItem), with hand-built
// big-endian streams, hostile ones included.

#include "app/ProgramGlobals.h"
#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/TError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    using TBytes = std::vector<std::uint8_t>;

    // Codes whose records need only the common conversions.
    constexpr TItemType SUFFIX = SUFFIX_OBJ;     // 66-byte records
    constexpr TItemType HITPOINT = HITPOINT_OBJ; // 120-byte records
    constexpr TItemType CONTROLLER = CONTROLLER_OBJ;
    // The body of a 66-byte record: its first and last bytes tell it apart.
    const std::vector<std::uint8_t> SUFFIX_BODY = [] {
        std::vector<std::uint8_t> body (46, 0);
        body.front() = 1;
        body.back() = 4;
        return body;
    }();

    // Old flag bytes, filled from bit 7 down.
    constexpr std::uint8_t OLD_MUTE_IN_STAFF_BYTE = 0x40;   // bit 6 of the first byte
    constexpr std::uint8_t OLD_DELETED = 0x40;              // bit 6 of the second byte
    constexpr std::uint8_t OLD_HIDDEN = 0x08;               // bit 3 of the second byte

    constexpr std::uint32_t TAG_LYRC = CBinStream::MakeTag ('L', 'Y', 'R', 'C');

    // Appends a big-endian 16-bit value.
    void PutShort (TBytes& bytes, int value)
    {
        bytes.push_back (static_cast<std::uint8_t> ((value >> 8) & 0xFF));
        bytes.push_back (static_cast<std::uint8_t> (value & 0xFF));
    }

    // The stored form of a bar item: length (the record length - 4, big-
    // endian), type, scale, the two flag bytes in the old order, clock and
    // slot (big-endian), colour and offset clock unless the header is the
    // old one, then the body.
    struct TStored
    {
        TItemType type = SUFFIX;
        int clock = 0;
        int slot = 0;
        TBytes body = SUFFIX_BODY;
        std::uint8_t staffByte = 0;
        std::uint8_t flags = 0;
        std::uint8_t colour = 0;
        bool oldHeader = false;
        int lengthOverride = -99999;   // the length field as stored, when given

        // The record's bytes in the file.
        TBytes Bytes() const
        {
            const int headerBytes = oldHeader ? 10 : 12;
            const int stored = lengthOverride != -99999 ? lengthOverride
                                                         : headerBytes + static_cast<int> (body.size()) + 4;
            TBytes bytes;
            PutShort (bytes, stored);
            bytes.push_back (static_cast<std::uint8_t> (type));
            bytes.push_back (0);
            bytes.push_back (staffByte);
            bytes.push_back (flags);
            PutShort (bytes, clock);
            PutShort (bytes, slot);
            if (! oldHeader)
            {
                bytes.push_back (colour);
                bytes.push_back (0);
            }
            bytes.insert (bytes.end(), body.begin(), body.end());
            return bytes;
        }
    };

    // A list in the stored form: a big-endian count, then the records.
    TBytes List (int count, const std::vector<TBytes>& records)
    {
        TBytes bytes;
        PutShort (bytes, count);
        for (const auto& r : records)
            bytes.insert (bytes.end(), r.begin(), r.end());
        return bytes;
    }

    // A stream over a copy of the bytes.
    CBinStream StreamOf (const TBytes& bytes)
    {
        return CBinStream (std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), true));
    }

    // A record lying in zeroed storage of a given room, starting as an
    // end-of-bar item.
    class CRoom
    {
    public:
        explicit CRoom (int capacity) : m_bytes (static_cast<std::size_t> (capacity), 0)
        {
            const CBarItem endOfBar;
            std::memcpy (m_bytes.data(), endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);
        }

        CBarItem& Item() { return *reinterpret_cast<CBarItem*> (m_bytes.data()); }
        int Capacity() const { return static_cast<int> (m_bytes.size()); }
        std::uint8_t At (int position) const { return m_bytes[static_cast<std::size_t> (position)]; }

    private:
        TBytes m_bytes;
    };

    // The code of the error a read throws; 0 when it throws none.
    template <class F>
    int ErrorOf (F&& read)
    {
        try
        {
            read();
        }
        catch (const TError& e)
        {
            return e.m_code;
        }
        return 0;
    }

    class OldRecordReadingTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gFileVersion = 0x0400;
        }

        void TearDown() override { ResetProgramGlobals(); }
    };
}

// A record of the current binary format: the header's flag bytes come in the
// old bit order, the colour follows, the body is copied behind the header,
// and the record takes the length of its class.
TEST_F (OldRecordReadingTest, ReadMacConvertsTheHeader)
{
    TStored stored;
    stored.clock = 960;
    stored.slot = 300;
    stored.staffByte = OLD_MUTE_IN_STAFF_BYTE;
    stored.flags = OLD_HIDDEN | 0x05;   // voice 5
    stored.colour = 3;
    CBinStream stream = StreamOf (stored.Bytes());

    CRoom room (80);
    room.Item().ReadMac (nullptr, stream, room.Capacity());

    const CBarItem& item = room.Item();
    EXPECT_EQ (item.m_type, SUFFIX);
    EXPECT_EQ (item.m_length, 66);
    EXPECT_EQ (item.GetClock(), 960);
    EXPECT_EQ (item.GetSlot(), 300);
    EXPECT_EQ (item.GetVoice(), 5);
    EXPECT_TRUE (item.IsHidden());
    EXPECT_TRUE (item.IsMuted());
    EXPECT_FALSE (item.IsDeleted());
    EXPECT_EQ (item.m_staffByte, 0);
    EXPECT_EQ (item.m_color, 3);
    EXPECT_EQ (room.At (20), 1);
    EXPECT_EQ (room.At (65), 4);
    EXPECT_TRUE (stream.IsAtEnd());
}

// A file before 4.0 stores no colour and offset clock: the record gets them
// as zeros at the colour position and its body still starts at byte 20.
TEST_F (OldRecordReadingTest, OldBinaryHeaderGetsTheColourBytes)
{
    gOldBinaryHeader = true;
    TStored stored;
    stored.oldHeader = true;
    stored.clock = 480;
    CBinStream stream = StreamOf (stored.Bytes());

    CRoom room (80);
    room.Item().ReadMac (nullptr, stream, room.Capacity());

    EXPECT_EQ (room.Item().m_length, 66);
    EXPECT_EQ (room.Item().GetClock(), 480);
    EXPECT_EQ (room.Item().m_color, 0);
    EXPECT_EQ (room.Item().m_offsetClock, 0);
    EXPECT_EQ (room.At (20), 1);
    EXPECT_EQ (room.At (65), 4);
    EXPECT_TRUE (stream.IsAtEnd());
}

// Records of files before version 768 are widened by two zero bytes at the
// colour position, except MIDI data, the end-of-bar item, records of Mac
// files and newer versions; a record without room to grow is dropped.
TEST_F (OldRecordReadingTest, UpgradeWidensRecordsBefore768)
{
    struct TCase
    {
        const char* what;
        TItemType type;
        int version;
        bool macFile;
        int capacity;
        bool widened;
        bool dropped;
    };
    const TCase cases[] = {
        { "old record", SUFFIX, 512, false, 64, true, false },
        { "version 768", SUFFIX, 768, false, 64, false, false },
        { "Mac file", SUFFIX, 512, true, 64, false, false },
        { "MIDI data", CONTROLLER, 512, false, 64, false, false },
        { "end of bar", EOB_OBJ, 512, false, 64, false, false },
        { "no room", SUFFIX, 512, false, 24, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        gReadingMacFile = c.macFile;
        CRoom room (c.capacity);
        CBarItem& item = room.Item();
        item.m_type = c.type;
        item.m_length = 24;
        item.m_clock = 240;
        for (int i = 18; i < 24; ++i)
            item.GetBytes()[i] = static_cast<std::uint8_t> (i - 17);   // 1 .. 6

        item.UpgradeMacRecord (c.version, room.Capacity());

        EXPECT_EQ (item.m_length, c.widened ? 26 : 24);
        EXPECT_EQ (item.m_clock, 240);
        if (c.widened)
        {
            EXPECT_EQ (room.At (18), 0);
            EXPECT_EQ (room.At (19), 0);
            EXPECT_EQ (room.At (20), 1);
            EXPECT_EQ (room.At (25), 6);
        }
        else
        {
            EXPECT_EQ (room.At (18), 1);
            EXPECT_EQ (room.At (23), 6);
        }
        EXPECT_EQ ((item.m_flags & BAR_ITEM_DELETED) != 0, c.dropped);
    }
}

// Mac files before 768 are widened when their common fields are converted:
// the staff byte keeps only its needs-update bit, its old mute bit moves to
// the flag byte.
TEST_F (OldRecordReadingTest, SwapMacFieldsBefore768)
{
    gReadingMacFile = true;
    CRoom room (64);
    CBarItem& item = room.Item();
    item.m_type = SUFFIX;
    item.m_length = 24;
    item.m_staffByte = 0x0B;   // needs-update, old mute, staff bits
    item.GetBytes()[18] = 7;

    item.SwapMacFields (512, room.Capacity());

    EXPECT_EQ (item.m_staffByte, BAR_ITEM_NEEDS_UPDATE);
    EXPECT_TRUE (item.IsMuted());
    EXPECT_EQ (item.m_length, 26);
    EXPECT_EQ (room.At (18), 0);
    EXPECT_EQ (room.At (20), 7);

    item.m_staffByte = 0x0B;
    item.SwapMacFields (768, room.Capacity());
    EXPECT_EQ (item.m_staffByte, 0x0B);
    EXPECT_EQ (item.m_length, 26);
}

// The header of the oldest PC format gives mute, hidden, voice, clock and
// slot (the slot kept at most 1023); a record shorter than that header
// changes nothing.
TEST_F (OldRecordReadingTest, ConvertPcHeader)
{
    const std::uint8_t old[] = {
        24, 0,          // length (little-endian)
        ItemTypeCode (SUFFIX), 0,
        0x02,           // flags: mute
        0xB0,           // voice 5, hidden
        0xC0, 0x03,     // clock 960
        0xD0, 0x07,     // slot 2000
    };
    CRoom room (64);
    CBarItem& item = room.Item();
    item.m_type = SUFFIX;
    item.m_length = 24;

    EXPECT_TRUE (item.ConvertPcHeader (old, sizeof (old)));
    EXPECT_TRUE (item.IsMuted());
    EXPECT_TRUE (item.IsHidden());
    EXPECT_EQ (item.GetVoice(), 5);
    EXPECT_EQ (item.GetClock(), 960);
    EXPECT_EQ (item.GetSlot(), MAX_SLOT);

    const std::uint8_t plain[] = { 24, 0, ItemTypeCode (SUFFIX), 0, 0x00, 0x40, 0xF0, 0xFF, 0x05, 0x00 };
    EXPECT_TRUE (item.ConvertPcHeader (plain, sizeof (plain)));
    EXPECT_FALSE (item.IsMuted());
    EXPECT_FALSE (item.IsHidden());
    EXPECT_EQ (item.GetVoice(), 2);
    EXPECT_EQ (item.GetClock(), 0);   // -16 is raised to 0
    EXPECT_EQ (item.GetSlot(), 5);

    EXPECT_FALSE (item.ConvertPcHeader (old, 9));
    EXPECT_FALSE (item.ConvertPcHeader (nullptr, 10));
    EXPECT_EQ (item.GetSlot(), 5);
}

// A legacy list keeps its live records in order and counts them; a deleted
// one is dropped. The list's chunk is ended afterwards.
TEST_F (OldRecordReadingTest, LegacyListKeepsLiveRecordsInOrder)
{
    TStored first;
    first.clock = 0;
    first.slot = 100;
    TStored dropped;
    dropped.clock = 240;
    dropped.flags = OLD_DELETED;
    TStored last;
    last.type = HITPOINT;
    last.clock = 480;
    last.body = TBytes (100, 0x33);

    TBytes chunk = { 'L', 'Y', 'R', 'C' };
    const TBytes list = List (3, { first.Bytes(), dropped.Bytes(), last.Bytes() });
    chunk.push_back (0);
    chunk.push_back (0);
    PutShort (chunk, static_cast<int> (list.size()));
    chunk.insert (chunk.end(), list.begin(), list.end());
    chunk.push_back (0x5A);   // the byte after the chunk
    CBinStream stream = StreamOf (chunk);
    ASSERT_GT (stream.OpenChunk (TAG_LYRC), 0);

    CItemArray array;
    array.ReadLegacyList (nullptr, stream);

    EXPECT_EQ (array.GetCount(), 2);
    EXPECT_EQ (array.CountItems(), 2);
    EXPECT_EQ (array.GetSize(), 66 + 120 + 20);
    EXPECT_TRUE (array.IsSound());
    const CBarItem* a = array.GetItemAt (0);
    const CBarItem* b = array.GetItemAt (1);
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    EXPECT_EQ (a->m_type, SUFFIX);
    EXPECT_EQ (a->GetSlot(), 100);
    EXPECT_EQ (b->m_type, HITPOINT);
    EXPECT_EQ (b->GetClock(), 480);
    EXPECT_EQ (b->GetRecordByte (119), 0x33);
    EXPECT_EQ (array.GetItemAt (2)->m_type, EOB_OBJ);

    // The chunk is over: the next read comes from the file again.
    EXPECT_FALSE (stream.IsChunkExhausted());
    EXPECT_EQ (stream.ReadByte(), 0x5A);
}

// Counts and lengths from the file are never trusted: a negative count reads
// nothing, a count larger than the stream stops at its end, a record longer
// than the scratch record or than the stream is dropped, and the records
// behind an over-long one are still read.
TEST_F (OldRecordReadingTest, LegacyListBoundsHostileCountsAndLengths)
{
    TStored good;
    good.clock = 480;
    TStored tooLong;
    tooLong.body = TBytes (9000, 0x77);   // longer than the scratch record
    TStored pastTheEnd;
    pastTheEnd.lengthOverride = 200;      // the stream holds far less

    struct TCase
    {
        const char* what;
        TBytes bytes;
        int kept;
    };
    const TCase cases[] = {
        { "count -1", List (-1, { good.Bytes() }), 0 },
        { "count 30000, two records", List (30000, { good.Bytes(), good.Bytes() }), 2 },
        { "longer than the scratch", List (2, { tooLong.Bytes(), good.Bytes() }), 1 },
        { "longer than the stream", List (3, { good.Bytes(), pastTheEnd.Bytes() }), 1 },
        { "empty stream", TBytes {}, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CBinStream stream = StreamOf (c.bytes);
        CItemArray array;
        array.ReadLegacyList (nullptr, stream);
        EXPECT_EQ (array.GetCount(), c.kept);
        EXPECT_EQ (array.CountItems(), c.kept);
        EXPECT_TRUE (array.IsSound());
        EXPECT_EQ (array.GetSize(), 66 * c.kept + 20);
        for (int i = 0; i < c.kept; ++i)
            EXPECT_EQ (array.GetItemAt (i)->GetClock(), 480);
    }
}

// Bar-item records whose length is 0 or less, codes that cannot stand in a
// bar and bar items shorter than their header are refused as damaged
// (error 10); the list then stays as it was.
TEST_F (OldRecordReadingTest, LegacyListRefusesRecordsThatAreNoRecords)
{
    TStored negative;
    negative.lengthOverride = -20;
    TStored zero;
    zero.lengthOverride = 0;
    TStored track;
    track.type = TRACK_OBJ;
    TStored shortBarItem;
    shortBarItem.lengthOverride = 12;   // a record of 16 bytes, no whole bar-item header

    struct TCase
    {
        const char* what;
        TBytes record;
        int error;
    };
    const TCase cases[] = {
        { "negative length", negative.Bytes(), ERROR_CORRUPTED_FILE },
        { "zero length", zero.Bytes(), ERROR_CORRUPTED_FILE },
        { "track record", track.Bytes(), ERROR_CORRUPTED_FILE },
        { "short bar item", shortBarItem.Bytes(), ERROR_CORRUPTED_FILE },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CItemArray array;
        const CBarItem endOfBar;
        ASSERT_NE (array.AppendItem (endOfBar), nullptr);
        array.SetCount (7);
        gErrorCode = ERROR_NONE;

        CBinStream stream = StreamOf (List (1, { c.record }));
        EXPECT_EQ (ErrorOf ([&] { array.ReadLegacyList (nullptr, stream); }), c.error);
        EXPECT_EQ (gErrorCode, c.error);
        EXPECT_EQ (array.GetSize(), 20);
        EXPECT_EQ (array.GetCount(), 7);
    }
}

// A list whose buffer cannot be allocated reports a memory error and keeps
// the old buffer.
TEST_F (OldRecordReadingTest, LegacyListMemoryError)
{
    CItemArray array;
    const CBarItem endOfBar;
    ASSERT_NE (array.AppendItem (endOfBar), nullptr);

    TStored good;
    CBinStream stream = StreamOf (List (1, { good.Bytes() }));
    CRawMemory::FailAfter (1);   // the new list's end-of-bar item, not its record
    EXPECT_EQ (ErrorOf ([&] { array.ReadLegacyList (nullptr, stream); }), ERROR_OUT_OF_MEMORY);
    CRawMemory::Reset();
    EXPECT_EQ (array.GetSize(), 20);
    EXPECT_EQ (array.CountItems(), 0);
}

// A record read in place in a buffer never fills more than the bytes left
// behind it: a longer one is cut, marked unreadable and passed over in the
// stream; a code whose class needs more room is refused before it is revived.
TEST_F (OldRecordReadingTest, ReadItemStaysInItsRoom)
{
    TStored fits;
    fits.clock = 480;
    TStored tooLong;
    tooLong.body = TBytes (80, 0x44);   // 100 bytes in an 80-byte room
    TBytes bytes = fits.Bytes();
    const TBytes more = tooLong.Bytes();
    bytes.insert (bytes.end(), more.begin(), more.end());
    bytes.push_back (0x5A);
    CBinStream stream = StreamOf (bytes);

    // One place of 80 bytes: an end-of-bar item stretched over the buffer.
    CItemArray array;
    ASSERT_TRUE (array.SetSize (80));
    std::memset (array.GetData(), 0, 80);
    const CBarItem endOfBar;
    std::memcpy (array.GetData(), endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);
    auto* place = reinterpret_cast<CBarItem*> (array.GetData());
    place->m_length = 80;

    CBarItem* item = array.ReadItem (stream, 0);
    ASSERT_EQ (item, place);
    EXPECT_EQ (item->m_type, SUFFIX);
    EXPECT_EQ (item->m_length, 66);
    EXPECT_EQ (item->GetClock(), 480);
    EXPECT_FALSE (item->IsDeleted());

    place->m_length = 80;
    item = array.ReadItem (stream, 0);
    ASSERT_EQ (item, place);
    EXPECT_EQ (item->m_length, 66);
    EXPECT_TRUE (item->IsDeleted());
    EXPECT_EQ (stream.ReadByte(), 0x5A);   // the cut record's bytes were passed over

    TStored staff;
    staff.type = STAFF_OBJ;
    CBinStream staffStream = StreamOf (staff.Bytes());
    place->m_length = 80;
    EXPECT_EQ (ErrorOf ([&] { array.ReadItem (staffStream, 0); }), ERROR_CORRUPTED_FILE);
    EXPECT_EQ (place->m_type, SUFFIX);   // refused before anything was changed
    EXPECT_EQ (array.ReadItem (staffStream, 5), nullptr);
}
