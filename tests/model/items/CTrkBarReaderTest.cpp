// Reading a track-bar's items from the binary score format: hand-built
// big-endian "BDAT" blocks, sound and hostile, and the preview reading.

#include "app/CAlert.h"
#include "model/items/CBinStream.h"
#include "model/items/CTrkBarReader.h"
#include "model/items/FileVersion.h"
#include "model/items/TemplatePreview.h"

#include "TrkBarFixture.h"

#include <vector>

namespace
{
    using TBlockBytes = std::vector<std::uint8_t>;

    constexpr int HITPOINT_LENGTH = 120;
    constexpr int HIT_POINT_CODE = ItemTypeCode (HITPOINT_OBJ);
    constexpr int END_CODE = ItemTypeCode (EOB_OBJ);

    void PutBigShort (TBlockBytes& bytes, int value)
    {
        bytes.push_back (static_cast<std::uint8_t> ((value >> 8) & 0xFF));
        bytes.push_back (static_cast<std::uint8_t> (value & 0xFF));
    }

    void PutBigLong (TBlockBytes& bytes, std::int64_t value)
    {
        PutBigShort (bytes, static_cast<int> ((value >> 16) & 0xFFFF));
        PutBigShort (bytes, static_cast<int> (value & 0xFFFF));
    }

    // A record in the old layout: stored length (the record's length - 4),
    // type, scale, the two flag bytes, clock, slot, colour, offset clock and
    // a body of bodyBytes bytes that begins with its marker.
    TBlockBytes OldRecord (int type, int clock, int bodyBytes, int marker, int storedLength = -1)
    {
        TBlockBytes bytes;
        PutBigShort (bytes, storedLength >= 0 ? storedLength : 12 + bodyBytes + 4);
        bytes.push_back (static_cast<std::uint8_t> (type));
        bytes.push_back (0);
        bytes.push_back (0);
        bytes.push_back (0);
        PutBigShort (bytes, clock);
        PutBigShort (bytes, 0);
        bytes.push_back (0);
        bytes.push_back (0);
        for (int i = 0; i < bodyBytes; ++i)
            bytes.push_back (static_cast<std::uint8_t> (i == 0 ? marker : 0));
        return bytes;
    }

    // A hit point (120 bytes) whose body begins with the marker.
    TBlockBytes HitPoint (int clock, int marker)
    {
        return OldRecord (HIT_POINT_CODE, clock, HITPOINT_LENGTH - BAR_ITEM_HEADER_SIZE, marker);
    }

    TBlockBytes EndOfBar()
    {
        return OldRecord (END_CODE, 0, 0, 0);
    }

    // "BDAT", the block length, the count and the records; blockLength -1
    // gives the length of what follows.
    TBlockBytes Block (int count, const std::vector<TBlockBytes>& records, std::int64_t blockLength = -1)
    {
        TBlockBytes body;
        PutBigShort (body, count);
        for (const auto& r : records)
            body.insert (body.end(), r.begin(), r.end());
        TBlockBytes bytes { 'B', 'D', 'A', 'T' };
        PutBigLong (bytes, blockLength >= 0 ? blockLength : static_cast<std::int64_t> (body.size()));
        bytes.insert (bytes.end(), body.begin(), body.end());
        return bytes;
    }

    class CTrkBarReaderTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            CAlert::StartRecording();
            gFileVersion = 0x0400;
            Build (2, 16, 4, 1);
        }

        // Reads the bytes into the track-bar; the bytes behind the block
        // are a marker record the next reader would find.
        void Read (CTrkBar& trkBar, const TBlockBytes& bytes)
        {
            CBinStream stream (std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), true));
            CTrkBarReader (trkBar).ReadItems (&m_score, stream);
        }

        // The type codes and first body bytes of the track-bar's records.
        static std::vector<std::pair<int, int>> Contents (CTrkBar& trkBar)
        {
            std::vector<std::pair<int, int>> out;
            CItemArray& items = *trkBar.GetItems();
            for (CBarItem* r = items.GetFirstRecord(); r != nullptr; r = items.GetRecordAfter (r))
                out.emplace_back (ItemTypeCode (r->m_type), r->m_length > BAR_ITEM_HEADER_SIZE ? r->GetBytes()[20] : -1);
            return out;
        }
    };
}

// A sound block keeps every record in order, closed by its end-of-bar item.
TEST_F (CTrkBarReaderTest, SoundBlockIsReadWhole)
{
    CTrkBar& trkBar = TrkBar (1, 13);
    Read (trkBar, Block (3, { HitPoint (0, 7), HitPoint (480, 8), EndOfBar() }));

    const std::vector<std::pair<int, int>> expected { { HIT_POINT_CODE, 7 }, { HIT_POINT_CODE, 8 }, { END_CODE, -1 } };
    EXPECT_EQ (Contents (trkBar), expected);
    EXPECT_EQ (trkBar.GetItems()->GetSize(), 2 * HITPOINT_LENGTH + BAR_ITEM_HEADER_SIZE);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
    EXPECT_EQ (trkBar.GetScore(), &m_score);
}

// A third record of a code that cannot stand in a bar cuts the buffer after
// the first two, and the user is told which track and measure, from 1.
TEST_F (CTrkBarReaderTest, RecordOfForeignCodeCutsTheBuffer)
{
    CTrkBar& trkBar = TrkBar (1, 13);
    Read (trkBar, Block (4, { HitPoint (0, 7), HitPoint (480, 8), OldRecord (5, 960, 100, 9), EndOfBar() }));

    const std::vector<std::pair<int, int>> expected { { HIT_POINT_CODE, 7 }, { HIT_POINT_CODE, 8 }, { END_CODE, -1 } };
    EXPECT_EQ (Contents (trkBar), expected);
    EXPECT_TRUE (trkBar.GetItems()->IsSound());
    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("Warning: Track 2 measure 14 was damaged and needed repair."));
}

// Hostile blocks: record lengths below the bar-item header, a record that
// runs past its block, and a count far beyond the records. Each is cut
// after the first sound record with one alert, and the buffer stays sound
// (the sanitizer build fails on any write outside it).
TEST_F (CTrkBarReaderTest, HostileBlocksAreCut)
{
    struct TCase
    {
        const char* name;
        TBlockBytes bytes;
    };
    const TBlockBytes good = HitPoint (0, 7);
    const std::vector<TCase> cases {
        { "length 0", Block (3, { good, OldRecord (HIT_POINT_CODE, 0, 100, 9, 0), EndOfBar() }) },
        { "length 19", Block (3, { good, OldRecord (HIT_POINT_CODE, 0, 100, 9, 15), EndOfBar() }) },
        { "past the block", Block (3, { good, OldRecord (HIT_POINT_CODE, 0, 100, 9, 30000), EndOfBar() }) },
        { "block shorter than its records", Block (3, { good, HitPoint (0, 9), EndOfBar() }, 2 + 116 + 40) },
        { "count 30000", Block (30000, { good }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CAlert::Reset();
        CAlert::StartRecording();
        CTrkBar& trkBar = TrkBar (0, 2);
        Read (trkBar, c.bytes);

        const std::vector<std::pair<int, int>> expected { { HIT_POINT_CODE, 7 }, { END_CODE, -1 } };
        EXPECT_EQ (Contents (trkBar), expected);
        EXPECT_TRUE (trkBar.GetItems()->IsSound());
        EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("Warning: Track 1 measure 3 was damaged and needed repair."));
    }
}

// Without the "BDAT" tag its four bytes are dropped and the count follows;
// an old picture record is read and overwritten by the next one.
TEST_F (CTrkBarReaderTest, UntaggedListAndOldPictures)
{
    TBlockBytes bytes { 'X', 'X', 'X', 'X' };
    PutBigShort (bytes, 3);
    for (const auto& r : std::vector<TBlockBytes> { OldRecord (CTrkBarReader::OLD_PICTURE_CODE, 0, 40, 3), HitPoint (0, 8), EndOfBar() })
        bytes.insert (bytes.end(), r.begin(), r.end());

    CTrkBar& trkBar = TrkBar (0, 0);
    Read (trkBar, bytes);

    const std::vector<std::pair<int, int>> expected { { HIT_POINT_CODE, 8 }, { END_CODE, -1 } };
    EXPECT_EQ (Contents (trkBar), expected);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
}

// While a score is only previewed, the measures after the first page read
// nothing and a damaged record shows no alert.
TEST_F (CTrkBarReaderTest, PreviewReadsTheFirstPageOnly)
{
    gPreviewOpen = true;
    CTrkBar& first = TrkBar (1, 1);
    Read (first, Block (3, { HitPoint (0, 7), OldRecord (5, 960, 100, 9), EndOfBar() }));
    const std::vector<std::pair<int, int>> cut { { HIT_POINT_CODE, 7 }, { END_CODE, -1 } };
    EXPECT_EQ (Contents (first), cut);

    CTrkBar& later = TrkBar (1, 13);
    Read (later, Block (2, { HitPoint (0, 7), EndOfBar() }));
    const std::vector<std::pair<int, int>> untouched { { END_CODE, -1 } };
    EXPECT_EQ (Contents (later), untouched);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
}
