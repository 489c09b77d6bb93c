#include "app/ProgramGlobals.h"
#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/items/CArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/ItemFactory.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "model/items/TError.h"
#include "support/TBigEndianBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
    class StaffTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // A default staff.
        static CStaff DefaultStaff()
        {
            CStaff staff;
            staff.SetDefaults();
            return staff;
        }
    };

    // The staff's "Staff" element as text.
    juce::String StaffXml (const CStaff& staff)
    {
        juce::XmlElement system ("System");
        staff.WriteXml (system);
        return system.getChildElement (0)->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }

    // Reads a "Staff" element text into a default staff.
    CStaff ReadStaff (const juce::String& text)
    {
        CStaff staff;
        staff.SetDefaults();
        auto element = juce::parseXML (text);
        if (element != nullptr)
            staff.ReadXml (*element);
        return staff;
    }

    using TBigEndian = TBigEndianBytes;

    // The body of an old "STAF" record; the extra values of version 4 files only when asked.
    TBigEndian StafBody (int key, int clef, bool withVersion4Values)
    {
        TBigEndian b;
        b.Short (0);
        b.Byte (0).Byte (80);                 // scale percent
        b.Byte (0).Byte (15);                 // font size
        b.Byte (0).Byte (clef);
        b.Byte (key);
        b.Byte (0xFD);                        // slash row at -3
        for (int flag : { 0, 1, 1, 0, 1, 0, 1, 1, 0, 1 })
            b.Byte (flag);
        b.Short (0).Short (0x3C0);            // line map: four lines
        b.Short (120);                        // vOffset: 500 in current units
        for (int i = 0; i < 8; ++i)
            b.Short (120 + 24 * i);           // lyric offsets
        b.Short (-96);                        // chord row: -400
        if (withVersion4Values)
            b.Short (96).Short (0).Short (-144).Short (0);   // dynamics 400, time code -600
        b.Byte (1).Byte (2).Short (12).Short (-12).Short (24).Short (36);
        for (int i = 0; i < 3; ++i)
            b.Byte (0).Byte (0).Short (0).Short (0).Short (0).Short (0);
        return b;
    }

    // A tagged "STAF" record around a body.
    TBigEndian Tagged (const TBigEndian& body, int claimedLength)
    {
        TBigEndian b;
        b.Text ("STAF").Long (claimedLength);
        return b.Append (body);
    }

    // Reads a staff from bytes.
    CStaff ReadMacStaff (const std::vector<std::uint8_t>& bytes)
    {
        CStaff staff;
        CBinStream stream (std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), true));
        staff.ReadMac (nullptr, stream, static_cast<int> (sizeof (CStaff)));
        return staff;
    }
}

// A default staff holds the documented settings.
TEST_F (StaffTest, Defaults)
{
    const CStaff s = DefaultStaff();
    EXPECT_EQ (s.m_type, STAFF_OBJ);
    EXPECT_EQ (s.m_length, 320);
    EXPECT_EQ (s.m_flagsA, 0x0A);
    EXPECT_EQ (s.m_flagsB, 0xF0);
    EXPECT_EQ (s.m_lyricOffsets[0], 500);
    EXPECT_EQ (s.m_lyricOffsets[7], 1900);
    EXPECT_EQ (s.m_dynamicOffsets[3], 400);
    EXPECT_EQ (s.m_chordVOffsets[0], -400);
    EXPECT_EQ (s.m_chordVOffsets[3], -2200);
    EXPECT_EQ (s.m_timeCodeVOffset, -600);
    EXPECT_EQ (s.m_vOffset, CStaff::DEFAULT_STAFF_SPACE + 400);
    EXPECT_EQ (s.m_reserved1, 5);
    EXPECT_EQ (s.m_pointSize, 24);
    EXPECT_EQ (s.m_fontSize, 18);
    EXPECT_EQ (s.m_spaceSize, 96);
    EXPECT_EQ (s.m_headWidth, 6);
    EXPECT_EQ (s.m_stemThickness, 1);
    EXPECT_EQ (s.m_lineMap, 0x7C0);
    EXPECT_EQ (s.m_numChordRows, 1);
    EXPECT_EQ ((std::array<int, 4> { s.m_clefs[0], s.m_clefs[1], s.m_clefs[2], s.m_clefs[3] }),
               (std::array<int, 4> { 0, 1, 1, 0 }));
    EXPECT_EQ (s.m_distance[0], 1000);
    EXPECT_EQ (s.m_distance[1], 1000);
    EXPECT_EQ (s.m_distance[2], 200);
    EXPECT_EQ (s.m_distance[7], 200);
    EXPECT_EQ (s.GetNumLocked(), 0);

    // The record answers through the class table by its type code.
    const CScoreItem& item = s;
    EXPECT_EQ (item.GetSize(), 320);
    EXPECT_EQ (item.GetVOffset(), CStaff::DEFAULT_STAFF_SPACE + 400);

    CStaff engraved;
    engraved.Reset (1500, 1, 900);
    EXPECT_EQ (engraved.m_vOffset, 1300);
    EXPECT_EQ (engraved.m_staffY, 1500);
    EXPECT_EQ (engraved.GetRowCount(), 2);
}

// Setters keep their limits; clefs, distances and row marks go where they belong.
TEST_F (StaffTest, Setters)
{
    CStaff s = DefaultStaff();
    s.SetDistance (0, 50);
    EXPECT_EQ (s.m_distance[0], 100);
    s.SetClef (5, 3);
    EXPECT_EQ (s.m_clefs[3], 0);
    s.SetClef (3, 1);
    EXPECT_EQ (s.m_clefs[1], 3);
    s.SetScale (300);
    EXPECT_EQ (s.GetScale(), 250);
    s.SetScale (-5);
    EXPECT_EQ (s.GetScale(), 0);
    s.SetPointSize (20);
    EXPECT_EQ (s.m_spaceSize, 80);
    EXPECT_EQ (s.m_fontSize, 15);

    s.m_staffType = 2;
    s.m_clefs[0] = 0;
    s.m_clefs[2] = 10;
    EXPECT_EQ (s.GetClef (CStaff::OSSIA_ABOVE_ROW), 0);
    EXPECT_EQ (s.GetClef (CStaff::OSSIA_BELOW_ROW), 10);
    EXPECT_EQ (s.GetClef (1), 3);
    s.m_clefs[1] = 99;
    EXPECT_EQ (s.GetClef (1), 0);        // a clef outside the table reads as treble

    s.m_staffHidden[1] = 1;
    EXPECT_EQ (s.GetDistance (1), 0);
    EXPECT_EQ (s.GetDistance (0), 100);

    s.SetRowMark (8, 1);                 // the slash row is the first mark byte
    s.SetRowMark (3, 2);                 // chord row 4
    s.SetRowMark (17, 3);                // lyric row 8
    s.SetRowMark (18, 9);                // no such row
    EXPECT_EQ (s.m_rowMarks[0], 1);
    EXPECT_EQ (s.m_rowMarks[18], 2);
    EXPECT_EQ (s.m_rowMarks[9], 3);
    EXPECT_EQ (s.GetRowMark (17), 3);
    EXPECT_EQ (s.GetRowMark (-1), 0);

    int last = -1;
    EXPECT_FALSE (s.GetBracketEnd (last));
    s.m_number = 2;
    s.m_brackets[0].type = 7;
    s.m_brackets[1] = { 1, 3, 0, 0, 0, 0 };
    EXPECT_TRUE (s.GetBracketEnd (last));
    EXPECT_EQ (last, 5);
}

// Copies own their locked lists; byte copies are revived without one.
TEST_F (StaffTest, LockedListOwnership)
{
    CStaff original = DefaultStaff();
    ASSERT_TRUE (original.AddLocked ({ 1, 2, 3, 4 }));
    ASSERT_TRUE (original.AddLocked ({ 5, 6, 7, 8 }));

    {
        CStaff copy (original);
        EXPECT_EQ (copy.GetNumLocked(), 2);
        EXPECT_NE (copy.m_pLockedList, original.m_pLockedList);
        EXPECT_EQ (copy.GetLocked (1).y, 6);
    }
    EXPECT_EQ (original.GetLocked (0).x, 1);      // the copy's end freed only its own list

    CStaff assigned;
    assigned = original;
    original.ClearLocked();
    EXPECT_EQ (assigned.GetNumLocked(), 2);

    // CopyTo keeps the target's place in its array and gives it its own list.
    CStaff target = DefaultStaff();
    target.m_number = 4;
    target.SetLastElement (true);
    CScoreItem& source = assigned;
    assigned.m_number = 1;
    ASSERT_TRUE (source.CopyTo (target));
    EXPECT_EQ (target.m_number, 4);
    EXPECT_TRUE (target.IsLastElement());
    EXPECT_EQ (target.GetNumLocked(), 2);
    EXPECT_NE (target.m_pLockedList, assigned.m_pLockedList);

    // Moving hands the list over.
    CStaff moved (std::move (target));
    EXPECT_EQ (moved.GetNumLocked(), 2);
    EXPECT_EQ (target.GetNumLocked(), 0);

    // Without memory a copy fails loudly instead of losing the list.
    CRawMemory::FailAfter (0);
    EXPECT_THROW ({ CStaff failed (moved); }, TError);
    CStaff other = DefaultStaff();
    EXPECT_FALSE (static_cast<CScoreItem&> (moved).CopyTo (other));
    CRawMemory::Reset();

    // A raw byte copy is given its class again without the original's list.
    alignas (8) std::uint8_t raw[CStaff::RECORD_SIZE];
    std::memcpy (raw, assigned.GetBytes(), sizeof (raw));
    auto* revived = static_cast<CStaff*> (ReviveItem (STAFF_OBJ, reinterpret_cast<CScoreItem*> (raw)));
    EXPECT_EQ (revived->m_pLockedList, nullptr);
    EXPECT_EQ (revived->GetNumLocked(), 0);
    revived->ReleaseData();
}

// A staff written, read and written again gives the same element, brackets and all.
TEST_F (StaffTest, XmlRoundTrip)
{
    const CStaff plain = DefaultStaff();
    const juce::String plainXml = StaffXml (plain);
    EXPECT_FALSE (plainXml.contains ("Brackets"));
    EXPECT_TRUE (plainXml.startsWith ("<Staff number=\"0\" length=\"312\" status=\"2\" fontSize=\"18\""));
    EXPECT_TRUE (plainXml.contains ("clefs=\"0,1,1,0\""));
    EXPECT_TRUE (plainXml.contains ("staffHidden=\"0,0,0,0,0,0,0,0\""));
    EXPECT_EQ (StaffXml (ReadStaff (plainXml)), plainXml);

    CStaff custom = DefaultStaff();
    custom.m_number = 3;
    custom.SetScale (80);
    custom.SetPointSize (20);
    custom.m_key = 9;
    custom.m_clefs[1] = 3;
    custom.m_flagsA |= CStaff::FLAGA_LOCKED | CStaff::FLAGA_ATONAL;
    custom.m_flagsB &= static_cast<std::uint8_t> (~CStaff::FLAGB_SHOW_CLEF);
    custom.m_flagsB |= CStaff::FLAGB_HIDE_METER;
    custom.m_keySigColor = -1;
    custom.m_lineMap = 0x100;
    custom.m_vOffset = 1234;
    custom.m_barNumOffset = -50;
    custom.m_distance[3] = 450;
    custom.m_repel[1] = 75;
    custom.m_staffHidden[5] = 1;
    custom.m_slashSPos = -3;
    custom.m_timeCodeVOffset = -700;
    custom.m_numChordRows = 3;
    custom.m_chordVOffsets[2] = -1500;
    custom.m_dynamicOffsets[1] = 450;
    custom.m_lyricOffsets[4] = 1350;
    custom.m_brackets[0] = { 1, 2, -10, 10, 120, -60 };
    custom.m_brackets[2] = { 3, 0, 0, 0, 0, 0 };

    const juce::String customXml = StaffXml (custom);
    EXPECT_TRUE (customXml.contains ("<Brackets number=\"2\"><Bracket index=\"0\" type=\"1\" staffSpan=\"2\" "
                                     "topVOffset=\"-10\" botVOffset=\"10\" width=\"120\" hOffset=\"-60\"/>"
                                     "<Bracket index=\"2\""));
    const CStaff readBack = ReadStaff (customXml);
    EXPECT_EQ (StaffXml (readBack), customXml);
    EXPECT_EQ (readBack.m_brackets[2].type, 3);
    EXPECT_EQ (readBack.m_vOffset, 1234);
    EXPECT_EQ (readBack.GetScale(), 80);
}

// Reading old and damaged elements: derived sizes, the old vertical offset,
// and no key, clef, count or bracket slot outside the record's tables.
TEST_F (StaffTest, ReadXmlOldAndDamagedElements)
{
    const CStaff sized = ReadStaff ("<Staff pointSize=\"20\" vOffset=\"900\"/>");
    EXPECT_EQ (sized.m_spaceSize, 80);
    EXPECT_EQ (sized.m_vOffset, 900);

    const CStaff old = ReadStaff ("<Staff vOffset=\"1500\"/>");
    EXPECT_EQ (old.m_pointSize, 24);
    EXPECT_EQ (old.m_vOffset, 1100);
    EXPECT_EQ (old.m_clefs[1], 0);           // the list readers clear what they read

    const CStaff damaged = ReadStaff (
        "<Staff pointSize=\"24\" scalePct=\"255\" key=\"20\" clefs=\"99,1,-4,13\" numChordRows=\"9\" bVisible=\"0\">"
        "<brackets number=\"5\">"
        "<Bracket index=\"7\" type=\"5\"/>"
        "<Bracket type=\"2\" staffSpan=\"1\"/>"
        "<Other index=\"3\" width=\"40\"/>"
        "</brackets></Staff>");
    EXPECT_EQ (damaged.m_key, 0);
    EXPECT_EQ (damaged.GetScale(), 250);
    EXPECT_EQ ((std::array<int, 4> { damaged.m_clefs[0], damaged.m_clefs[1], damaged.m_clefs[2], damaged.m_clefs[3] }),
               (std::array<int, 4> { 0, 1, 0, 13 }));
    EXPECT_EQ (damaged.m_numChordRows, 4);
    EXPECT_FALSE (damaged.IsVisible());
    EXPECT_TRUE ((damaged.m_flagsA & CStaff::FLAGA_DRAW_BARLINE) != 0);   // absent flags keep their bits
    EXPECT_EQ (damaged.m_brackets[1].type, 2);   // no index: the child's position
    EXPECT_EQ (damaged.m_brackets[1].staffSpan, 1);
    EXPECT_EQ (damaged.m_brackets[3].width, 40);
    EXPECT_EQ (damaged.m_brackets[0].type, 0);
}

// The old Mac record, tagged, of a file older than version 4: the listed
// fields in their new units; the version-4 values keep their defaults.
TEST_F (StaffTest, ReadMacOldVersion)
{
    gFileVersion = 0x0300;
    const TBigEndian body = StafBody (9, 1, false);
    CStaff s = ReadMacStaff (Tagged (body, static_cast<int> (body.bytes.size())).bytes);

    EXPECT_EQ (s.GetScale(), 80);
    EXPECT_EQ (s.m_fontSize, 15);
    EXPECT_EQ (s.m_oldClef, 1);
    EXPECT_EQ ((std::array<int, 4> { s.m_clefs[0], s.m_clefs[1], s.m_clefs[2], s.m_clefs[3] }),
               (std::array<int, 4> { 1, 1, 1, 1 }));
    EXPECT_EQ (s.m_key, 9);
    EXPECT_EQ (s.m_slashSPos, -3);
    EXPECT_EQ (s.m_flagsA, CStaff::FLAGA_VISIBLE | CStaff::FLAGA_CONNECTED);
    EXPECT_EQ (s.m_flagsB, CStaff::FLAGB_HIDE_CLEF | CStaff::FLAGB_SHOW_LEGERS | CStaff::FLAGB_SHOW_CLEF
                           | CStaff::FLAGB_SHOW_KEY_SIG);
    EXPECT_EQ (s.m_lineMap, 0x3C0);
    EXPECT_EQ (s.m_vOffset, 500);
    EXPECT_EQ (s.m_lyricOffsets[0], 500);
    EXPECT_EQ (s.m_lyricOffsets[1], 600);
    EXPECT_EQ (s.m_numChordRows, 1);
    EXPECT_EQ ((std::array<int, 4> { s.m_chordVOffsets[0], s.m_chordVOffsets[1], s.m_chordVOffsets[2], s.m_chordVOffsets[3] }),
               (std::array<int, 4> { -400, -1000, -1600, -2200 }));
    EXPECT_EQ (s.m_dynamicOffsets[0], 400);
    EXPECT_EQ (s.m_timeCodeVOffset, -600);
    EXPECT_EQ (s.m_brackets[0].type, 1);
    EXPECT_EQ (s.m_brackets[0].staffSpan, 2);
    EXPECT_EQ (s.m_brackets[0].topVOffset, 50);
    EXPECT_EQ (s.m_brackets[0].botVOffset, -50);
    EXPECT_EQ (s.m_brackets[0].width, 100);
    EXPECT_EQ (s.m_brackets[0].hOffset, 150);
    EXPECT_EQ (s.m_length, 320);
    EXPECT_EQ (s.m_staffY, 0);

    // Version 4 files carry the dynamics and time-code rows.
    gFileVersion = 0x0400;
    const TBigEndian body4 = StafBody (9, 1, true);
    CStaff s4 = ReadMacStaff (Tagged (body4, static_cast<int> (body4.bytes.size())).bytes);
    EXPECT_EQ (s4.m_dynamicOffsets[2], 400);
    EXPECT_EQ (s4.m_timeCodeVOffset, -600);
    EXPECT_EQ (s4.m_brackets[0].hOffset, 150);

    // A bare record (no tag) reads the same fields.
    gFileVersion = 0x0300;
    CStaff bare = ReadMacStaff (body.bytes);
    EXPECT_EQ (bare.m_key, 9);
    EXPECT_EQ (bare.m_brackets[0].width, 100);
}

// An array of staves read by the legacy array reader: each staff reads its
// own record through the class table, with its own size as its room.
TEST_F (StaffTest, ReadLegacyArrayOfStaves)
{
    gFileVersion = 0x0300;
    TBigEndian file;
    file.Text ("STFL").Short (2);
    for (int key : { 9, 3 })
    {
        const TBigEndian body = StafBody (key, 1, false);
        const TBigEndian record = Tagged (body, static_cast<int> (body.bytes.size()));
        file.bytes.insert (file.bytes.end(), record.bytes.begin(), record.bytes.end());
    }
    CBinStream stream (std::make_unique<juce::MemoryInputStream> (file.bytes.data(), file.bytes.size(), true));

    CArray<CStaff> staves;
    staves.ReadLegacy (static_cast<CScore*> (nullptr), stream, CBinStream::MakeTag ('S', 'T', 'F', 'L'), 128);
    ASSERT_EQ (staves.GetCount(), 2);
    EXPECT_EQ (staves[0].m_key, 9);
    EXPECT_EQ (staves[1].m_key, 3);
    EXPECT_EQ (staves[1].m_number, 1);
    EXPECT_EQ (staves[1].m_brackets[0].width, 100);
}

// Damaged old records: a key or clef outside the tables reads as C major and
// treble; a block length longer than the file reads zeros; no read leaves the data.
TEST_F (StaffTest, ReadMacDamagedRecord)
{
    gFileVersion = 0x0300;
    const TBigEndian body = StafBody (20, 99, false);
    CStaff s = ReadMacStaff (Tagged (body, 0x7FFFFFFF).bytes);
    EXPECT_EQ (s.m_key, 0);
    EXPECT_EQ (s.m_oldClef, 0);
    EXPECT_EQ (s.m_clefs[2], 0);
    EXPECT_EQ (s.m_brackets[0].width, 100);

    // Cut short after the line map: the rest reads as zero, the defaults of
    // what was never reached are gone the way the record's layout says.
    TBigEndian shortBody;
    shortBody.bytes.assign (body.bytes.begin(), body.bytes.begin() + 24);
    CStaff cut = ReadMacStaff (Tagged (shortBody, 300).bytes);
    EXPECT_EQ (cut.m_lineMap, 0x3C0);
    EXPECT_EQ (cut.m_vOffset, 0);
    EXPECT_EQ (cut.m_lyricOffsets[3], 0);
    EXPECT_EQ (cut.m_brackets[0].type, 0);

    // Storage smaller than a staff record is refused before anything is read.
    CStaff small;
    CBinStream stream (std::make_unique<juce::MemoryInputStream> (body.bytes.data(), body.bytes.size(), true));
    small.m_key = 3;
    EXPECT_THROW (small.ReadMac (nullptr, stream, CStaff::RECORD_SIZE - 1), TError);
    EXPECT_EQ (small.m_key, 3);
    EXPECT_EQ (stream.Tell(), 0);
}

// Font unit and space by printing, zoom, size and row.
TEST_F (StaffTest, FontUnitAndScaling)
{
    CStaff s = DefaultStaff();

    gPrinting = true;
    EXPECT_FLOAT_EQ (s.GetFontSize (0), 25.0f);
    EXPECT_FLOAT_EQ (s.GetSpaceSize (0), 25.0f);
    EXPECT_FLOAT_EQ (s.GetFontSize (3), 18.75f);
    EXPECT_FLOAT_EQ (s.GetMusicFontSize (0), 75.0f);
    EXPECT_EQ (s.ScaleFont (160, 0), 40);
    EXPECT_EQ (s.ScaleFont (160, 3), 22);          // 0.5625 of the row-0 value
    EXPECT_FLOAT_EQ (s.PageToViewScaled (100, 0), 25.0f);
    EXPECT_EQ (s.GetQuarterUnit(), 6);
    EXPECT_EQ (s.HalfSpacesToView (3, 0), 37);
    EXPECT_EQ (s.ViewToQuarterUnits (25), 4);
    EXPECT_EQ (s.ViewToQuarterUnits (18), 3);

    gPrinting = false;
    gChainView.zoom = 100;
    EXPECT_FLOAT_EQ (s.GetFontSize (0), 7.8125f);
    gChainView.zoom = 5;
    EXPECT_FLOAT_EQ (s.GetFontSize (0), 1.875f);

    s.SetPointSize (12);
    s.SetScale (50);
    EXPECT_FLOAT_EQ (s.GetFontSize (0), 1.0f);    // never below one view unit
    EXPECT_FLOAT_EQ (s.ScaleValue (100.0f), 25.0f);
    EXPECT_FLOAT_EQ (s.GetPageSpace(), 25.0f);

    // The space override gives the space in 4 % steps of the normal one.
    CStaff tab = DefaultStaff();
    tab.m_spaceOverride = 30;
    gPrinting = true;
    EXPECT_FLOAT_EQ (tab.GetSpaceSize (0), 30.0f);
    EXPECT_FLOAT_EQ (tab.GetFontSize (0), 25.0f);
    EXPECT_EQ (tab.GetSpaceValue(), 120);
}

// Rows stack by their distances and repels; the ossia rows stand beyond.
TEST_F (StaffTest, RowTops)
{
    gPrinting = true;
    CStaff s = DefaultStaff();
    s.m_staffType = 2;
    s.m_staffY = 4000;                 // 1000 view units while printing

    EXPECT_EQ (s.GetTop (0), 1000);
    EXPECT_EQ (s.GetTop (1), 1250);
    EXPECT_EQ (s.GetTop (2), 1500);
    EXPECT_EQ (s.GetTop (3), 850);
    EXPECT_EQ (s.GetTop (5), 1650);
    EXPECT_EQ (s.GetTop (-1), 1000);   // the first staff of a system has none before it

    // A row's repel is room above it; row 0's lies above the staff and is
    // in the staff's y, so it moves no row against row 0.
    s.m_repel[0] = 200;
    EXPECT_EQ (s.GetTop (1), 1250);
    s.m_repel[0] = 0;
    s.m_repel[1] = 200;
    EXPECT_EQ (s.GetTop (1), 1300);
    EXPECT_EQ (s.GetTop (2), 1550);

    // A hidden row adds no gap above it, nor its repel to the rows below.
    s.m_repel[1] = 100;
    s.m_repel[2] = 60;
    s.m_staffHidden[1] = 1;
    EXPECT_EQ (s.GetTop (2), 1000 + 60 / 4);
    EXPECT_EQ (s.GetTop (1), 1000 + 100 / 4);            // the hidden row itself keeps its repel
    s.m_repel[2] = 0;
    s.m_staffHidden[5] = 1;
    s.m_repel[5] = 40;
    EXPECT_EQ (s.GetTop (5), 1100 + (1000 + 100 + 40) / 4);   // no distance below row 0's hidden neighbour

    // Staves of a system lie side by side: row -1 asks for the staff before.
    std::array<CStaff, 2> system { DefaultStaff(), DefaultStaff() };
    system[0].m_staffY = 800;
    system[1].m_number = 1;
    system[1].m_staffY = 8000;
    EXPECT_EQ (system[1].GetTop (-1), 200);

    gChainView.topMargin = 150;
    EXPECT_EQ (system[1].GetTop (0), 2150);
}

// Line indices, line positions and heights by line map.
TEST_F (StaffTest, LinesAndHeights)
{
    gPrinting = true;
    CStaff s = DefaultStaff();
    s.m_staffY = 4000;

    EXPECT_EQ (s.GetTopLineY (0), 950);
    EXPECT_EQ (s.GetBottomLineY (0), 1050);
    EXPECT_EQ (s.GetHeight (0), 100);

    for (std::uint16_t map : { std::uint16_t { 0x100 }, std::uint16_t { 0 } })
    {
        s.m_lineMap = map;
        EXPECT_EQ (s.GetTopLineIndex(), 9);
        EXPECT_EQ (s.GetBottomLineIndex(), 7);
        EXPECT_EQ (s.GetHeight (0), 50);
    }

    s.m_lineMap = 0x3C0;               // four lines, the lowest on the middle line's neighbour below
    EXPECT_EQ (s.GetTopLineIndex(), 9);
    EXPECT_EQ (s.GetBottomLineIndex(), 6);
    EXPECT_EQ (s.GetHeight (0), 75);
    s.m_lineMap = 0x8000;
    EXPECT_EQ (s.GetTopLineIndex(), 7);

    s.m_lineMap = CStaff::FIVE_LINES;
    s.m_staffType = 1;
    EXPECT_EQ (s.GetBottomLineY (-1), 1300);
    EXPECT_EQ (s.GetHeight (-1), 350);
    s.m_staffType = 4;
    EXPECT_EQ (s.GetRowCount(), 1);
    EXPECT_EQ (s.GetHeight (-1), 100);
}

// Scale positions to y and back; the y between lines snaps by a fifth of a space.
TEST_F (StaffTest, PositionsAndY)
{
    gPrinting = true;
    CStaff s = DefaultStaff();
    s.m_staffY = 4000;
    const int top = s.GetTop (0);
    EXPECT_EQ (s.PosToY (4, 0, 0), top - 48);
    EXPECT_EQ (s.PosToY (0, 0, 0), top + 2);
    EXPECT_EQ (s.PosToY (0, 0, 40), top + 2 + 10);

    const struct { int dy; int pos; } snaps[] = {
        { 0, 0 }, { -25, 2 }, { -4, 0 }, { -10, 1 }, { 25, -2 }, { 4, 0 }, { 10, -1 }, { -62, 5 },
    };
    for (const auto& c : snaps)
    {
        SCOPED_TRACE (c.dy);
        EXPECT_EQ (s.YToPos (top + c.dy, 0), c.pos);
    }

    // Every position drawn comes back from its y, at any zoom and row.
    for (bool printing : { true, false })
        for (int zoom : { 0, 50, 100, 300 })
            for (int row : { 0, 3 })
            {
                gPrinting = printing;
                gChainView.zoom = zoom;
                if (s.GetRoundedSpace (row) < 2.0f)
                    continue;   // a space of one unit cannot tell lines from spaces
                for (int pos = -14; pos <= 14; ++pos)
                    ASSERT_EQ (s.YToPos (s.PosToY (pos, row, 0), row), pos)
                        << "printing " << printing << " zoom " << zoom << " row " << row;
            }

    gPrinting = true;
    gChainView.zoom = 75;
    std::int16_t fine = 0;
    EXPECT_EQ (s.YToPosClamped (s.PosToY (2, 0, 0) + 3, 0, fine), 2);
    EXPECT_EQ (fine, 12);
    EXPECT_EQ (s.YToPosClamped (s.PosToY (2, 0, 0), 0, fine), 2);
    EXPECT_EQ (fine, 0);

    // A staff scaled to nothing (a damaged size of 0) still answers: its
    // space is one view unit and every y is a position of its own.
    s.m_pointSize = 0;
    EXPECT_EQ (s.YToPosClamped (s.GetTop (0) + 3, 0, fine), -6);
    EXPECT_EQ (fine, 0);
}

// Offsets in percent of the font unit, their inverse and the nudge.
TEST_F (StaffTest, Offsets)
{
    gPrinting = true;
    CStaff s = DefaultStaff();
    s.m_staffY = 4000;
    const int top = s.GetTop (0);
    EXPECT_EQ (s.OffsetToY (0, 0), top);
    EXPECT_EQ (s.OffsetToY (100, 0), top + 26);      // one unit lower than the plain product
    EXPECT_EQ (s.OffsetToY (-100, 0), top - 25);

    for (int y = top - 60; y <= top + 60; ++y)
    {
        ASSERT_EQ (s.OffsetToY (s.YToOffset (y, 0), 0), y);
    }
    EXPECT_EQ (s.PosToOffset (4, 0), -s.YToOffset (s.PosToY (4, 0, 0), 0));
    EXPECT_GT (s.PosToOffset (4, 0), 0);

    EXPECT_EQ (s.NudgeOffset (30, 0), 30);
    EXPECT_EQ (s.NudgeOffset (0, 1), 1);
    gPrinting = false;
    gChainView.zoom = 0;
    EXPECT_EQ (s.NudgeOffset (0, 1), 64);            // one view unit at the smallest zoom
}

// The staff's horizontal extent, bounds, hit test and nearest row.
TEST_F (StaffTest, ExtentAndHits)
{
    gPrinting = true;
    gChainView.leftTextEdge = 100;
    CStaff s = DefaultStaff();
    s.m_staffType = 1;
    s.m_staffY = 4000;
    s.SetIndent (400, 8000);
    EXPECT_EQ (s.GetLeftX(), 200);
    EXPECT_EQ (s.GetRightX(), 2200);
    EXPECT_EQ (s.GetLineLength(), 2000);

    juce::Rectangle<int> bounds;
    s.GetBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (200, 950, 2000, 350));

    int row = -1;
    int part = -1;
    EXPECT_TRUE (s.HitStaff ({ 500, 1000 }, row, &part));
    EXPECT_EQ (row, 0);
    EXPECT_EQ (part, 0);
    EXPECT_TRUE (s.HitStaff ({ 500, 1260 }, row, &part));
    EXPECT_EQ (row, 1);
    EXPECT_FALSE (s.HitStaff ({ 500, 1120 }, row));      // between the staves
    EXPECT_TRUE (s.HitStaff ({ 2202, 1000 }, row));      // within the stem thickness
    EXPECT_FALSE (s.HitStaff ({ 2203, 1000 }, row));

    s.m_staffHidden[1] = 1;
    EXPECT_FALSE (s.HitStaff ({ 500, 1260 }, row));
    s.m_staffHidden[1] = 0;

    s.m_labelRect[0] = 0;
    s.m_labelRect[1] = 0;
    s.m_labelRect[2] = 50;
    s.m_labelRect[3] = 50;
    row = 7;
    EXPECT_TRUE (s.HitStaff ({ 10, 10 }, row, &part));
    EXPECT_EQ (part, 1);
    EXPECT_EQ (row, 7);

    gDragging = true;
    EXPECT_FALSE (s.HitStaff ({ 500, 1000 }, row));

    EXPECT_EQ (s.NearestStaffRow ({ 0, 1000 }), 0);
    EXPECT_EQ (s.NearestStaffRow ({ 0, 1200 }), 1);
    EXPECT_EQ (s.NearestStaffRow ({ 0, 1125 }), 0);      // a tie goes to the first
    s.m_staffHidden[0] = 1;
    s.m_staffHidden[1] = 1;
    EXPECT_EQ (s.NearestStaffRow ({ 0, 1200 }), 0);
}

// Page-unit values do not depend on the zoom.
TEST_F (StaffTest, PageUnitValues)
{
    CStaff s = DefaultStaff();
    s.m_staffType = 1;
    s.m_staffY = 3000;
    s.m_repel[0] = 70;   // above the staff: already in its y
    s.m_repel[1] = 50;
    EXPECT_FLOAT_EQ (s.GetPageSpace(), 100.0f);
    EXPECT_EQ (s.GetTopLinePageY(), 2800);
    EXPECT_FLOAT_EQ (s.GetBottomPageY(), 3000.0f + 1050.0f + 200.0f);

    s.SetScale (50);
    EXPECT_EQ (s.GetTopLinePageY(), 2900);
    EXPECT_FLOAT_EQ (s.GetBottomPageY(), 3000.0f + 525.0f + 100.0f);

    s.m_staffHidden[1] = 1;
    EXPECT_FLOAT_EQ (s.GetBottomPageY(), 3100.0f);

    gChainView.zoom = 300;
    EXPECT_EQ (s.GetTopLinePageY(), 2900);
}
