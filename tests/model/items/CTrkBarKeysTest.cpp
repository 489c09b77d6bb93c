#include "TrkBarFixture.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBarKeys.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "notation/CRawNote.h"
#include "notation/PitchTables.h"

#include <ostream>

using TrkBarFixture::Note;

namespace
{
    constexpr int G_MAJOR = 8;
    constexpr int BASS_CLEF = 1;
    constexpr int TIE_IN = THeadPart::TIE_IN;
    constexpr int FORCED = THeadPart::LOCK_ACC;

    class TrkBarKeysTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 3);
        }
        // The staff of track 0 in the first system.
        CStaff& Staff() { return *m_score.GetLine (0)->GetStaff (0); }
    };

    // What one head ends with: its accidental code and whether it is shown.
    struct TResult
    {
        int code;
        bool shown;
        friend bool operator== (const TResult&, const TResult&) = default;
        friend void PrintTo (const TResult& r, std::ostream* os) { *os << "{" << r.code << (r.shown ? " shown}" : "}"); }
    };

    // The first head of every note of a track-bar.
    std::vector<TResult> Results (CTrkBar& trkBar)
    {
        std::vector<TResult> out;
        for (CBarItem* item : RawItems::Records (*trkBar.GetItems()))
            if (item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ)
            {
                const THeadPart& part = *static_cast<CRawNote*> (item)->GetPart (0);
                out.push_back ({ part.GetAccidental(), part.ShowsAccidental() });
            }
        return out;
    }

    // A clef item of a staff at a slot.
    RawItems::TBytes Clef (int clock, int slot, int clef, int staff = 0)
    {
        RawItems::TBytes bytes = RawItems::Record (CLEF_OBJ, 24, clock, slot, staff, 0);
        bytes[ClefField::VALUE] = static_cast<std::uint8_t> (clef);
        return bytes;
    }

    // A key signature at a slot.
    RawItems::TBytes KeySig (int clock, int slot, int key, bool courtesy = false)
    {
        RawItems::TBytes bytes = RawItems::Record (KEYSIG_OBJ, 32, clock, slot, 0, 0);
        bytes[KeySigField::VALUE] = static_cast<std::uint8_t> (key);
        bytes[KeySigField::FLAGS] = courtesy ? 0x40 : 0;
        return bytes;
    }
}

// G major on the treble clef: F sharp shows nothing (its code is the key's
// sharp), then a natural, then the sharp again; another octave has its own
// state.
TEST_F (TrkBarKeysTest, GMajorAcrossABar)
{
    Staff().SetKey (G_MAJOR);
    CTrkBar& trkBar = TrkBar (0, 0);
    Fill (trkBar, { Note (0, 0, 3, 0, { { 4, 78 } }),        // F#5
                    Note (480, 256, 3, 0, { { 4, 77 } }),    // F5
                    Note (960, 512, 3, 0, { { 4, 78 } }),    // F#5
                    Note (1440, 768, 3, 0, { { -3, 66 } }) }); // F#4
    CTrkBarKeys (trkBar).RedoAccidentals();
    EXPECT_EQ (Results (trkBar), (std::vector<TResult> { { ACC_SHARP, false }, { ACC_NATURAL, true },
                                                          { ACC_SHARP, true }, { ACC_SHARP, false } }));
}

// A table of single bars: tied notes over the barline, bars without key,
// forced accidentals and drum tracks.
TEST_F (TrkBarKeysTest, CasesOfOneBar)
{
    struct TCase
    {
        const char* name;
        int key;
        bool noKey;
        int trackType;
        std::vector<RawItems::TBytes> notes;
        std::vector<TResult> expected;
    };
    const std::vector<TCase> cases = {
        { "tied over the barline, then the same sharp", 0, false, 0,
          { Note (0, 0, 3, 0, { { 4, 78, 0, TIE_IN } }), Note (960, 512, 3, 0, { { 4, 78 } }) },
          { { ACC_SHARP, false }, { ACC_SHARP, true } } },
        { "a tie inside the bar hides the repeat", 0, false, 0,
          { Note (0, 0, 3, 0, { { 4, 78 } }), Note (480, 256, 3, 0, { { 4, 78, 0, TIE_IN } }) },
          { { ACC_SHARP, true }, { ACC_SHARP, false } } },
        { "no key: C sharp, C, and a first plain C", G_MAJOR, true, 0,
          { Note (0, 0, 3, 0, { { 1, 73 } }), Note (480, 256, 3, 0, { { 1, 72 } }), Note (960, 512, 3, 0, { { -6, 60 } }) },
          { { ACC_SHARP, true }, { ACC_NATURAL, true }, { ACC_NATURAL, false } } },
        { "forced accidental on a note of the key", G_MAJOR, false, 0,
          { Note (0, 0, 3, 0, { { -2, 67, 0, 0, FORCED } }) },
          { { ACC_NATURAL, true } } },
        { "drum track", G_MAJOR, false, CTrack::TYPE_DRUM,
          { Note (0, 0, 3, 0, { { 4, 77 } }), Note (480, 256, 3, 0, { { 3, 76, 0, 0, FORCED } }) },
          { { ACC_NATURAL, false }, { ACC_NATURAL, false } } },
        { "double sharp and flat", 0, false, 0,
          { Note (0, 0, 3, 0, { { 4, 79 } }), Note (480, 256, 3, 0, { { 3, 74 } }) },
          { { ACC_DOUBLE_SHARP, true }, { ACC_DOUBLE_FLAT, true } } },
    };
    for (const TCase& c : cases)
    {
        Staff().SetKey (c.key);
        m_score.GetTrack (0)->m_trackType = c.trackType;
        CTrkBar& trkBar = TrkBar (0, 1);
        trkBar.m_noKey = c.noKey ? 1 : 0;
        Fill (trkBar, c.notes);
        CTrkBarKeys (trkBar).RedoAccidentals();
        EXPECT_EQ (Results (trkBar), c.expected) << c.name;
    }
}

// A key signature inside the bar counts from its clock; a courtesy one not
// at all; a clef change moves the positions' meaning.
TEST_F (TrkBarKeysTest, ChangesInsideTheBar)
{
    CTrkBar& trkBar = TrkBar (0, 0);
    Fill (trkBar, { Note (0, 0, 3, 0, { { 4, 78 } }),              // F#5 in C: sharp
                    KeySig (480, 200, G_MAJOR),
                    KeySig (480, 210, 0, true),                    // courtesy: no change
                    Note (960, 512, 3, 0, { { 3, 76 } }),          // E5 in G: nothing
                    Clef (1200, 600, BASS_CLEF),
                    Note (1440, 768, 3, 0, { { 0, 51 } }) });      // the bass clef's middle line D3, sharpened
    CTrkBarKeys (trkBar).RedoAccidentals();
    const auto results = Results (trkBar);
    ASSERT_EQ (results.size(), 3u);
    EXPECT_EQ (results[0], (TResult { ACC_SHARP, true }));
    EXPECT_EQ (results[1], (TResult { 0, false }));
    EXPECT_EQ (results[2], (TResult { ACC_SHARP, true }));

    int clef = -1;
    int key = -1;
    CBarItem* keySig = nullptr;
    EXPECT_EQ (CTrkBarKeys (trkBar).GetClefAndKey (100, 0, clef, key, &keySig), 200);
    EXPECT_EQ (key, 0);
    EXPECT_EQ (CTrkBarKeys (trkBar).GetClefAndKey (1023, 0, clef, key, &keySig), 0);
    EXPECT_EQ (clef, BASS_CLEF);
    EXPECT_EQ (key, G_MAJOR);
    ASSERT_NE (keySig, nullptr);
    EXPECT_EQ (keySig->m_slot, 200);
}

// Clefs and keys of the system's earlier measures reach a later one; a
// clef of another staff does not.
TEST_F (TrkBarKeysTest, GetClefAndKeyWalksTheSystem)
{
    Fill (TrkBar (0, 0), { KeySig (0, 0, 9), Clef (0, 10, BASS_CLEF, 1) });
    Fill (TrkBar (0, 1), { Clef (0, 500, 2) });
    int clef = -1;
    int key = -1;
    EXPECT_EQ (CTrkBarKeys (TrkBar (0, 2)).GetClefAndKey (0, 0, clef, key, nullptr), 2);
    EXPECT_EQ (clef, 2);
    EXPECT_EQ (key, 9);
}

// Positions far outside the staff never index outside the state, and head
// parts of staves the track does not have work with the first staff's clef.
TEST_F (TrkBarKeysTest, ExtremePositionsAndStavesStayInTheTable)
{
    Staff().m_clefs[0] = BASS_CLEF;
    CTrkBar& trkBar = TrkBar (0, 0);
    Fill (trkBar, { Note (0, 0, 3, 0, { { -128, 0 }, { 127, 127, 7 } }),
                    Note (480, 256, 3, 0, { { -128, 1 } }) });
    CTrkBarKeys (trkBar).RedoAccidentals();
    EXPECT_EQ (Results (trkBar).size(), 2u);
}
