// Key signatures: the symbols a change draws under every cancel type, the
// dispatched behaviour, the element and old Mac records.

#include "app/ProgramGlobals.h"
#include "notation/CKeySig.h"
#include "notation/NoteFixture.h"
#include "music/PitchTables.h"
#include "model/score/CBar.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "support/CRecordingArtist.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    class CKeySigTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_bytes = NoteFixture::Storage (KEYSIG_OBJ, CKeySig::RECORD_LENGTH);
        }
        void TearDown() override { ResetProgramGlobals(); }

        CKeySig& Sig() { return *reinterpret_cast<CKeySig*> (m_bytes.data()); }

        // The symbol count of a change from one key to another.
        int Count (int prevKey, int key, int cancelType, bool atonal = false)
        {
            Sig().m_prevKey = static_cast<std::int8_t> (prevKey);
            Sig().m_key = static_cast<std::int8_t> (key);
            Sig().SetCancelType (cancelType);
            Sig().m_atonal = atonal ? 1 : 0;
            return Sig().GetNumSymbols();
        }

        std::vector<std::uint8_t> m_bytes;
    };
}

// From C every key draws just its own accidentals, whatever the cancel type;
// the extra key draws its three.
TEST_F (CKeySigTest, EveryKeyFromC)
{
    for (int key = 0; key < NUM_KEYS; ++key)
    {
        const int expected = key == 0 ? 0 : (key == 15 ? 3 : (key <= 7 ? key : key - 7));
        for (int cancel = 0; cancel <= 2; ++cancel)
            EXPECT_EQ (Count (0, key, cancel), expected) << "key " << key << " cancel " << cancel;
    }
}

// The same key repeated, or cancel type 0, draws only the new accidentals;
// an atonal bar draws nothing.
TEST_F (CKeySigTest, NoCancelsOrAtonal)
{
    for (int prev = 0; prev < NUM_KEYS; ++prev)
        for (int key = 0; key < NUM_KEYS; ++key)
        {
            const int own = Count (0, key, 0);
            EXPECT_EQ (Count (prev, key, 0), own) << prev << " -> " << key;
            EXPECT_EQ (Count (key, key, 1), own) << key;
            EXPECT_EQ (Count (key, key, 2), own) << key;
            EXPECT_EQ (Count (prev, key, 1, true), 0);
            EXPECT_EQ (Count (prev, key, 2, true), 0);
        }
}

// Changes with naturals: cancel type 2 cancels only what the new key drops,
// type 1 everything when the new key is smaller; both cancel everything on a
// change between sharps and flats or to C.
TEST_F (CKeySigTest, ChangesWithCancels)
{
    const struct { int prev; int key; int cancel; int expected; } cases[] = {
        { 10, 8, 2, 3 },    // three sharps to one: two naturals, one sharp
        { 10, 8, 1, 4 },    // three naturals, one sharp
        { 8, 10, 1, 3 },    // growing: no naturals
        { 8, 10, 2, 3 },
        { 2, 10, 1, 5 },    // two flats to three sharps: two naturals, three sharps
        { 2, 10, 2, 5 },
        { 10, 2, 1, 5 },    // and back
        { 10, 2, 2, 5 },
        { 3, 1, 1, 4 },     // three flats to one
        { 3, 1, 2, 3 },
        { 1, 3, 1, 3 },
        { 9, 0, 1, 2 },     // D major to C: two naturals
        { 9, 0, 2, 2 },
        { 14, 7, 1, 14 },   // seven sharps to seven flats
        { 15, 0, 2, 3 },    // the extra key cancelled
        { 15, 0, 1, 3 },
        { 0, 15, 1, 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Count (c.prev, c.key, c.cancel), c.expected)
            << c.prev << " -> " << c.key << " cancel " << c.cancel;
}

// Reached through the bar-item dispatchers.
TEST_F (CKeySigTest, DispatchedBehaviour)
{
    CBarItem& item = Sig();
    item.SetValue (11);
    EXPECT_EQ (item.GetValue(), 11);
    item.SetValue (-3);
    EXPECT_EQ (item.GetValue(), 0);
    item.SetHOffset (32);
    EXPECT_EQ (item.GetHOffset(), 32);
    item.SetVoice (6);
    EXPECT_EQ (item.GetVoice(), 0);
    EXPECT_FALSE (item.IsMovable());
    EXPECT_FALSE (item.IsRangeSelectable());
}

// Keys, clef and width always; flags, cancel type, atonal and the offset only
// when set; everything comes back, and missing attributes read as 0.
TEST_F (CKeySigTest, Element)
{
    Sig().m_key = 12;
    Sig().m_prevKey = 3;
    Sig().m_concertKey = 10;
    Sig().m_clef = 1;
    Sig().m_numSpaces = 9;
    Sig().SetFlag (CKeySig::COURTESY, true);
    Sig().SetFlag (CKeySig::MINOR, true);
    Sig().SetCancelType (2);
    juce::XmlElement element ("KeySignature");
    Sig().WriteXml (element);
    for (const char* name : { "key", "prevKey", "concertKey", "clef", "numSpaces", "courtesy", "minor", "cancelType" })
        EXPECT_TRUE (element.hasAttribute (name)) << name;
    for (const char* name : { "dontShow", "warning", "beforeBar", "opaque", "atonal", "hOffset" })
        EXPECT_FALSE (element.hasAttribute (name)) << name;

    auto bytes = NoteFixture::Storage (KEYSIG_OBJ, CKeySig::RECORD_LENGTH);
    auto& read = *reinterpret_cast<CKeySig*> (bytes.data());
    read.ReadXml (element);
    EXPECT_EQ (read.m_key, 12);
    EXPECT_EQ (read.m_prevKey, 3);
    EXPECT_EQ (read.m_concertKey, 10);
    EXPECT_EQ (read.m_clef, 1);
    EXPECT_EQ (read.m_numSpaces, 9);
    EXPECT_EQ (read.m_flags2, Sig().m_flags2);

    juce::XmlElement bare ("KeySignature");
    bare.setAttribute ("key", 40);
    read.ReadXml (bare);
    EXPECT_EQ (read.m_key, 0);
    EXPECT_EQ (read.m_prevKey, 0);
    EXPECT_EQ (read.m_flags2, 0);
}

// Old Mac records: flag bits reversed, offsets big-endian in the old units,
// sharp keys one row further on, atonal cleared.
TEST_F (CKeySigTest, OldMacRecord)
{
    auto* bytes = m_bytes.data();
    bytes[20] = 9;        // the old three sharps
    bytes[22] = 3;
    bytes[23] = 0x02;     // courtesy in the old bit order
    bytes[26] = 0x00;
    bytes[27] = 0x18;     // 24 old units
    bytes[30] = 1;
    Sig().SwapMacFields (768, CKeySig::RECORD_LENGTH);
    EXPECT_EQ (Sig().m_key, 10);
    EXPECT_EQ (Sig().m_concertKey, 3);
    EXPECT_TRUE (Sig().HasFlag (CKeySig::COURTESY));
    EXPECT_EQ (Sig().m_hOffset, 24 * 500 / 120);
    EXPECT_EQ (Sig().m_atonal, 0);
}

namespace
{
    // A key signature drawn on a staff that shows key signatures.
    class CKeySigDrawTest : public CKeySigTest
    {
    protected:
        void SetUp() override
        {
            CKeySigTest::SetUp();
            NoteFixture::SetUpStaff (m_staff);
            m_staff.m_flagsB |= CStaff::FLAGB_SHOW_KEY_SIG;
            gChainView.bars = { TChainBar { 100, 1024, 1920 } };
            gArtist = &m_artist;
        }

        // The accidental glyphs drawn, in order.
        std::vector<double> Glyphs()
        {
            m_artist.Clear();
            Sig().Draw();
            std::vector<double> codes;
            for (const auto& call : m_artist.Named ("DrawGlyph"))
                codes.push_back (call.m_args[2]);
            return codes;
        }

        CStaff m_staff;
        CRecordingArtist m_artist;
    };
}

// Three sharps to one with cancel type 1: three naturals then one sharp;
// before the bar line only the sharp; hidden, or on a staff without key
// signatures, nothing.
TEST_F (CKeySigDrawTest, NaturalsAndAccidentals)
{
    Sig().m_prevKey = 10;
    Sig().m_key = 8;
    Sig().SetCancelType (1);
    const auto both = Glyphs();
    EXPECT_EQ (std::count (both.begin(), both.end(), 0xE261), 3) << m_artist.Dump();
    EXPECT_EQ (std::count (both.begin(), both.end(), 0xE262), 1) << m_artist.Dump();

    Sig().SetFlag (CKeySig::BEFORE_BAR, true);
    const auto before = Glyphs();
    EXPECT_EQ (std::count (before.begin(), before.end(), 0xE261), 0);
    EXPECT_EQ (std::count (before.begin(), before.end(), 0xE262), 1);

    Sig().SetFlag (CKeySig::DONT_SHOW, true);
    EXPECT_TRUE (Glyphs().empty());
    Sig().SetFlag (CKeySig::DONT_SHOW, false);
    m_staff.m_flagsB = static_cast<std::uint8_t> (m_staff.m_flagsB & ~CStaff::FLAGB_SHOW_KEY_SIG);
    EXPECT_TRUE (Glyphs().empty());
}

// A courtesy signature stands back from the measure's end; after an end
// repeat 200 sixteenths of a space further.
TEST_F (CKeySigDrawTest, CourtesyPosition)
{
    CBar bar;
    gCurBar = &bar;
    Sig().m_key = 9;
    Sig().SetFlag (CKeySig::COURTESY, true);
    const float plain = Sig().GetDrawX (m_staff);
    EXPECT_NEAR (plain, ChainSlotToX (1024) - (200 + 100) * m_staff.GetSpaceSize (0) / 16.0f, 0.01);
    bar.SetRightType (3);
    EXPECT_NEAR (plain - Sig().GetDrawX (m_staff), 200 * m_staff.GetSpaceSize (0) / 16.0f, 0.01);
    gCurBar = nullptr;

    Sig().SetFlag (CKeySig::COURTESY, false);
    Sig().m_hOffset = 32;
    EXPECT_NEAR (Sig().GetDrawX (m_staff), ChainSlotToX (0) + 2 * m_staff.GetSpaceSize (0), 0.01);
}
