/*
 * Checks harp pedal items from two sides: the calls their drawing leaves in a recording artist,
 * and the field values that survive XML and the old binary form. HarpPedal builds a raw record,
 * which the drawing tests hand to Fill and then draw through the item they get back, while the XML
 * test views the bytes directly. The drawing tests clear the recorder just before DrawBody, so
 * that the recorded calls belong to that one drawing.
 */
#include "items/SpannerFixture.h"

#include "items/CHarpPed.h"
#include "model/items/FileVersion.h"
#include "support/CRecordingArtist.h"
#include "support/OldItemRecord.h"
#include "support/XmlText.h"

namespace
{
    // A harp pedal item at slot 100 of a display type with its settings.
    RawItems::TBytes HarpPedal (int type, std::array<int, 7> data, int change = 0)
    {
        RawItems::TBytes bytes = RawItems::Record (HARPPED_OBJ, CHarpPed::RECORD_LENGTH, 0, 100);
        // The reference is a view into bytes, so the writes below land in the record that is
        // returned.
        auto& harp = reinterpret_cast<CHarpPed&> (RawItems::Item (bytes));
        harp.m_displayType = static_cast<std::uint8_t> (type);
        harp.m_change = static_cast<std::uint8_t> (change);
        harp.m_vOffset = -300;
        // -1 is a flat, 0 a natural and 1 a sharp; the signed cast keeps the -1.
        for (std::size_t i = 0; i < data.size(); ++i)
            harp.m_data[i] = static_cast<std::int8_t> (data[i]);
        return bytes;
    }

    class HarpPedTest : public SpannerFixture::Test
    {
    };
}

// All naturals: seven marks on the line, the divider between the third and
// the fourth; a flat's mark above, a sharp's below.
TEST_F (HarpPedTest, Diagram)
{
    auto items = Fill (TrkBar (0, 0), { HarpPedal (CHarpPed::DIAGRAM, { 0, 0, 0, 0, 0, 0, 0 }) });
    LinkBar (0);
    m_artist.Clear();
    items[0]->DrawBody (false);
    const auto marks = TopNamed ("FillRectF");
    ASSERT_EQ (marks.size(), 7u) << m_artist.Dump();
    const auto lines = TopNamed ("DrawThickLine");
    ASSERT_EQ (lines.size(), 2u);
    // Relies on drawing order: the horizontal line comes first and gives its y, the divider second
    // and gives its x.
    const double lineY = lines[0].m_args[1];
    const double divider = lines[1].m_args[0];
    for (std::size_t i = 0; i < marks.size(); ++i)
    {
        // Top above the line and bottom (y plus height) below it: a natural's mark straddles the
        // line.
        EXPECT_LT (marks[i].m_args[1], lineY) << i;
        EXPECT_GT (marks[i].m_args[1] + marks[i].m_args[3], lineY) << i;
        EXPECT_EQ (marks[i].m_args[0] < divider, i < 3) << i;
    }

    // Pedal 1 stays natural as the reference height; y grows downwards, so the flat of pedal 0 has
    // the smaller y.
    items = Fill (TrkBar (0, 0), { HarpPedal (CHarpPed::DIAGRAM, { -1, 0, 1, 0, 0, 0, 0 }) });
    m_artist.Clear();
    items[0]->DrawBody (false);
    const auto set = TopNamed ("FillRectF");
    ASSERT_EQ (set.size(), 7u);
    EXPECT_LT (set[0].m_args[1], set[1].m_args[1]);
    EXPECT_GT (set[2].m_args[1], set[1].m_args[1]);
}

// Letters: every pedal in one row; only the changed ones for type 3 (none
// when nothing changes); a flat's accidental stands half a size higher.
TEST_F (HarpPedTest, Letters)
{
    // The change byte holds one bit per pedal in the order DCBEFGA: 0x05 sets bits 0 and 2, hence
    // "DB".
    const struct { int type; int change; juce::String letters; } cases[] = {
        { CHarpPed::ONE_ROW, 0, "DCBEFGA" }, { CHarpPed::TWO_ROWS, 0, "DCBEFGA" }, { CHarpPed::CHANGED_ONLY, 0, "" },
        { CHarpPed::CHANGED_ONLY, 0x05, "DB" },
    };
    for (const auto& c : cases)
    {
        auto items = Fill (TrkBar (0, 0), { HarpPedal (c.type, { -1, 0, 1, 0, 0, 0, 0 }, c.change) });
        LinkBar (0);
        m_artist.Clear();
        items[0]->DrawBody (false);
        juce::String letters;
        for (const auto& call : TopNamed ("TextLeft"))
            letters += call.m_text;
        EXPECT_EQ (letters, c.letters) << c.type;
        const auto glyphs = TopNamed ("DrawGlyph");
        // One accidental per letter; stopping here on a mismatch also protects the indexing below.
        ASSERT_EQ (glyphs.size(), static_cast<std::size_t> (letters.length()));
        if (c.type == CHarpPed::ONE_ROW)
        {
            EXPECT_EQ (glyphs[0].m_args[2], CHarpPed::FLAT_GLYPH);
            EXPECT_EQ (glyphs[1].m_args[2], CHarpPed::NATURAL_GLYPH);
            EXPECT_EQ (glyphs[2].m_args[2], CHarpPed::SHARP_GLYPH);
            const int u = static_cast<CHarpPed*> (items[0])->ScaledFontSize() / 2;
            EXPECT_EQ (glyphs[1].m_args[1] - glyphs[0].m_args[1], u);
        }
    }
}

// The element writes, reads and writes again the same; controllers by index.
TEST (HarpPedRecords, XmlAndControllers)
{
    auto bytes = HarpPedal (CHarpPed::TWO_ROWS, { -1, 1, 0, 0, -1, 1, 0 }, 0x42);
    auto& harp = reinterpret_cast<CHarpPed&> (RawItems::Item (bytes));
    harp.m_hOffset = 12;
    // Separate ranges show up a mix-up of the two arrays: entry 7 has controller 27, entry 3 has
    // value 103.
    for (int i = 0; i < CHarpPed::NUM_ENTRIES; ++i)
    {
        harp.SetPlayValue (i, 20 + i);
        harp.SetPlayValue2 (i, 100 + i);
    }
    EXPECT_EQ (harp.GetPlayController (7), 27);
    EXPECT_EQ (harp.GetPlayControllerValue (3), 103);
    auto copy = SpannerFixture::RereadXml (harp, CHarpPed::RECORD_LENGTH, "HarpPedal");
    EXPECT_EQ (reinterpret_cast<CHarpPed&> (copy[0]).m_data[0], -1);
}

// A harp pedal of the binary files: its two offsets in the old unit, the
// rest as stored.
TEST (HarpPedRecords, OldBinaryRecord)
{
    gFileVersion = 0x0400;
    TBigEndianBytes body;
    // An old unit counts 25/6 new ones: 12 becomes 50 and -24 becomes -100.
    body.Short (12).Short (-24).Byte (CHarpPed::TWO_ROWS).Byte (0x05);
    // Gives -1, 0, 1, -1, 0, 1, -1, 0, so entry 0 also proves that the sign survives.
    for (int i = 0; i < 8; ++i)
        body.Byte (i % 3 - 1);
    // The first eight bytes fill m_ctrl and the next eight m_ctrlValue, so m_ctrlValue[7] is 15.
    for (int i = 0; i < 16; ++i)
        body.Byte (i);
    auto room = OldItemRecord::Read (OldItemRecord::Stored (HARPPED_OBJ, body));
    const auto& harp = reinterpret_cast<const CHarpPed&> (room[0]);
    ASSERT_EQ (harp.m_type, HARPPED_OBJ);
    EXPECT_EQ (harp.m_hOffset, 50);
    EXPECT_EQ (harp.m_vOffset, -100);
    EXPECT_EQ (harp.m_displayType, CHarpPed::TWO_ROWS);
    EXPECT_EQ (harp.m_change, 0x05);
    EXPECT_EQ (harp.m_data[0], -1);
    EXPECT_EQ (harp.m_data[2], 1);
    EXPECT_EQ (harp.m_ctrl[1], 1);
    EXPECT_EQ (harp.m_ctrlValue[7], 15);
    EXPECT_EQ (harp.m_length, CHarpPed::RECORD_LENGTH);
    ResetFileVersion();
}
