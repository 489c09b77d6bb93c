// Pitched notes: stem direction and length, the chord layout (seconds, dots,
// accidental columns), tie sides, spelling and respelling, accidental room,
// drawing through the artist, hit tests and the items hanging on a note.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CBeam.h"
#include "notation/CNote.h"
#include "notation/ClefKeyIndexes.h"
#include "notation/NoteFixture.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "render/MarkMetrics.h"
#include "model/items/FileVersion.h"
#include "render/FontTable.h"
#include "support/CRecordingArtist.h"
#include "notation/DragState.h"
#include "notation/TPlacement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    // A head wish: position and accidental kind (shown when not 0).
    struct THeadSpec
    {
        int pos;
        int acc = 0;
        bool courtesy = false;
    };

    // A note buffer on a staff, drawn through a recording artist.
    class CNoteTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            NoteFixture::InitBuffer (m_buffer);
            NoteFixture::SetUpStaff (m_staff);
            gChainView.bars = { TChainBar { 100, 1024, 1920 } };
            gArtist = &m_artist;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A quarter note (type 144) with heads at the positions.
        CNote* Note (const std::vector<int>& positions, bool stemUp = true, int valueIndex = 3)
        {
            auto* note = static_cast<CNote*> (NoteFixture::AddNote (m_buffer, positions, NOTE_OBJ));
            note->SetValueIndex (valueIndex);
            note->SetStemUp (stemUp);
            return note;
        }

        // A note whose heads carry shown accidentals.
        CNote* Chord (const std::vector<THeadSpec>& heads, bool stemUp, int valueIndex = 3)
        {
            std::vector<int> positions;
            for (const auto& h : heads)
                positions.push_back (h.pos);
            CNote* note = Note (positions, stemUp, valueIndex);
            for (std::size_t k = 0; k < heads.size(); ++k)
            {
                THeadPart* part = note->GetPart (static_cast<int> (k));
                part->SetAccidental (heads[k].acc);
                part->SetAccBits (THeadPart::SHOW_ACC, heads[k].acc != 0);
                part->SetAccBits (THeadPart::COURTESY, heads[k].courtesy);
            }
            return note;
        }

        // A note of a voice inserted by clock into a track-bar's items.
        static CNote* InsertNote (CItemArray& items, const std::vector<int>& positions, int voice)
        {
            auto bytes = NoteFixture::MakeNoteBytes (positions, NOTE_OBJ);
            auto* record = reinterpret_cast<CBarItem*> (bytes.data());
            record->SetVoice (voice);
            return static_cast<CNote*> (items.InsertItemByClock (*record));
        }

        // The head part at a position (after sorting).
        static const THeadPart* At (const CNote& note, int pos)
        {
            for (int n = 0; n < note.m_numParts; ++n)
                if (note.GetPart (n)->m_sPos == pos)
                    return note.GetPart (n);
            return nullptr;
        }

        CItemArray m_buffer;
        CStaff m_staff;
        CRecordingArtist m_artist;
    };
}

// Automatic stems: below the middle line up, on and above it down; a chord
// by its farther outer head (equal distances down); grace notes always up.
TEST_F (CNoteTest, AutomaticStemDirection)
{
    struct TCase
    {
        std::vector<int> positions;
        bool grace;
        bool up;
    };
    const TCase cases[] = {
        { { 0 }, false, false },  { { -1 }, false, true },      { { 4 }, false, false },
        { { -5, 3 }, false, true }, { { -4, 4 }, false, false }, { { -2, 5 }, false, false },
        { { 3 }, true, true },
    };
    for (const auto& c : cases)
    {
        CNote* note = Note (c.positions, ! c.up);
        note->SetRhythmFlag (CRawHead::GRACE, c.grace);
        note->SetStemDir (0, false);
        EXPECT_EQ (note->StemIsUp(), c.up) << "first head " << c.positions[0];
    }
}

// Modes 1 and 2 force the stem; mode 3 takes the track's voice setting but
// leaves the note alone while another voice of the bar holds items; a slash
// note keeps its stem.
TEST_F (CNoteTest, StemModesAndTrackSetting)
{
    CNote* note = Note ({ 4 }, false);
    note->SetStemDir (1, false);
    EXPECT_TRUE (note->StemIsUp());
    note->SetStemDir (2, false);
    EXPECT_FALSE (note->StemIsUp());

    auto track = std::make_unique<CTrack>();
    track->SetStemDir (0, 1);
    gCurTrack = track.get();
    CTrkBar trkBar;
    trkBar.Initialize (nullptr);
    gCurTrkBar = &trkBar;
    trkBar.m_voiceUsed[0] = 1;
    note->SetStemDir (3, false);
    EXPECT_TRUE (note->StemIsUp());

    trkBar.m_voiceUsed[1] = 1;
    track->SetStemDir (0, 2);
    note->SetStemDir (3, false);
    EXPECT_TRUE (note->StemIsUp()) << "a second voice leaves the note as it is";

    note->SetRhythmFlag (CRawHead::RHYTHMIC, true);
    note->SetStemDir (2, false);
    EXPECT_TRUE (note->StemIsUp());
}

// Stem lengths in quarter spaces.
TEST_F (CNoteTest, StemLengths)
{
    struct TCase
    {
        std::vector<int> positions;
        bool up;
        int index;
        int scale;
        bool grace;
        int height;
        int length;
    };
    const TCase cases[] = {
        { { -2 }, true, 1, 0, false, 0, 0 },          // a whole note has no stem
        { { -2 }, true, 0, 0, false, 5, 0 },          // nor a double whole, stored height or not
        { { -2 }, true, 3, 0, false, 0, 14 },         // an octave
        { { -10 }, true, 4, 0, false, 0, 20 },        // reaches the middle line, no flag room
        { { -2 }, true, 6, 0, false, 0, 17 },         // a thirty-second gets 3 more
        { { -2 }, true, 8, 0, false, 0, 23 },         // a 128th 9 more
        { { -12 }, true, 8, 0, false, 0, 24 },        // far below: no extension
        { { 2 }, true, 3, 0, false, 0, 13 },          // up from above the middle line: one shorter
        { { 10 }, false, 3, 0, false, 0, 20 },        // mirrored
        { { -2 }, false, 3, 0, false, 0, 13 },        // down from below the middle line
        { { -4, 0, 3 }, true, 3, 0, false, 0, 27 },   // to the top head, one shorter above the middle
        { { 3, 0, -4 }, false, 3, 0, false, 0, 27 },  // stem down: head 0 the top, to the lowest
        { { -2 }, true, 3, 75, false, 0, 10 },        // cue size: 4 shorter
        { { -2 }, true, 3, 60, true, 0, 8 },          // grace at 60 %
        { { -2 }, true, 3, 120, false, 0, 17 },       // larger: scaled
        { { -2 }, true, 3, 0, false, -3, 11 },        // stored height added
    };
    for (const auto& c : cases)
    {
        CNote* note = Note (c.positions, c.up, c.index);
        note->m_scalePct = static_cast<std::uint8_t> (c.scale);
        note->SetRhythmFlag (CRawHead::GRACE, c.grace);
        note->SetStemHeight (c.height);
        EXPECT_EQ (note->GetStemLength (false), c.length) << "head " << c.positions[0] << " index " << c.index;
        EXPECT_EQ (note->GetStemLength (true), c.height);
    }
}

// A second with the stem up puts the upper head right of the stem and moves
// the line head's dot down; with the stem down the lower head goes left. A
// unison counts as a second.
TEST_F (CNoteTest, SecondsAndDots)
{
    CNote* up = Note ({ -5, -6 }, true);
    up->SetNumDots (1);
    up->ArrangeHeads();
    EXPECT_EQ (up->GetPart (0)->m_sPos, -6) << "stem up sorts upward";
    EXPECT_EQ (At (*up, -5)->GetHOffset(), 1);
    EXPECT_EQ (At (*up, -6)->GetHOffset(), 0);
    EXPECT_TRUE (up->HasFlag (CRawHead::DOTS_RIGHT));
    EXPECT_EQ (At (*up, -6)->GetDotVOffset(), -1);
    EXPECT_EQ (At (*up, -5)->GetDotVOffset(), 0);

    CNote* down = Note ({ -6, -5 }, false);
    down->ArrangeHeads();
    EXPECT_EQ (down->GetPart (0)->m_sPos, -5) << "stem down sorts downward";
    EXPECT_EQ (At (*down, -6)->GetHOffset(), -1);
    EXPECT_EQ ((At (*down, -6)->m_links >> THeadPart::H_OFFSET_SHIFT) & 3, CNote::H_OFFSET_LEFT);
    EXPECT_FALSE (down->HasFlag (CRawHead::DOTS_RIGHT));
    EXPECT_EQ (At (*down, -6)->GetDotVOffset(), -1);

    CNote* unison = Note ({ 2, 2 }, true);
    unison->ArrangeHeads();
    EXPECT_EQ (unison->GetPart (1)->GetHOffset(), 1);

    // A cluster alternates sides: E F G with the stem up puts only F right.
    CNote* cluster = Note ({ -2, -4, -3 }, true);
    cluster->ArrangeHeads();
    EXPECT_EQ (At (*cluster, -4)->GetHOffset(), 0);
    EXPECT_EQ (At (*cluster, -3)->GetHOffset(), 1);
    EXPECT_EQ (At (*cluster, -2)->GetHOffset(), 0);

    // Apart by a third: no displacement, line heads' dots go up.
    CNote* third = Note ({ 0, 2 }, true);
    third->ArrangeHeads();
    EXPECT_EQ (third->GetPart (0)->GetHOffset() + third->GetPart (1)->GetHOffset(), 0);
    EXPECT_EQ (third->GetPart (0)->GetDotVOffset(), 1);
    EXPECT_FALSE (third->HasFlag (CRawHead::DOTS_RIGHT));

    // Hidden heads sort last and take no part.
    CNote* hidden = Note ({ -5, -6 }, true);
    hidden->GetPart (0)->m_flags |= THeadPart::HIDDEN;
    hidden->ArrangeHeads();
    EXPECT_EQ (hidden->GetPart (1)->m_sPos, -5);
    EXPECT_EQ (hidden->GetPart (0)->GetHOffset(), 0);
}

// The accidental columns: the order first, third, second for three signs,
// the pull of a leading natural, a single sign beside a left head, whole
// notes' extra room, courtesy room and the ninth column.
TEST_F (CNoteTest, AccidentalColumns)
{
    struct TCase
    {
        const char* what;
        std::vector<THeadSpec> heads;
        bool up;
        int index;
        std::vector<int> offsets;   // accidental offset by the heads' order above
    };
    const TCase cases[] = {
        { "one sign", { { 0, ACC_SHARP } }, true, 3, { 0 } },
        { "three flats by seconds: first, third, second", { { 2, ACC_FLAT }, { 1, ACC_FLAT }, { 0, ACC_FLAT } }, true, 3,
          { 0, 48, 24 } },
        { "apart by an octave share a column", { { 7, ACC_SHARP }, { 0, ACC_SHARP } }, true, 3, { 0, 0 } },
        { "a sixth apart share a column", { { 5, ACC_SHARP }, { -1, ACC_SHARP } }, true, 3, { 0, 0 } },
        { "a natural five above pulls 24 back", { { 5, ACC_NATURAL }, { 0, ACC_FLAT } }, true, 3, { 0, 0 } },
        { "a natural four above a flat pulls 12", { { 4, ACC_NATURAL }, { 0, ACC_FLAT } }, true, 3, { 0, 12 } },
        { "four above a sharp: no pull", { { 4, ACC_NATURAL }, { 0, ACC_SHARP } }, true, 3, { 0, 24 } },
        { "whole notes: 8 more from the second column", { { 2, ACC_FLAT }, { 0, ACC_FLAT } }, true, 1, { 0, 32 } },
        { "a courtesy sign takes 3, the sign beyond it 24",
          { { 2, ACC_FLAT, true }, { 0, ACC_FLAT } }, true, 3, { 3, 48 } },
        { "beyond a courtesy double flat 54",
          { { 2, ACC_DOUBLE_FLAT, true }, { 0, ACC_FLAT } }, true, 3, { 3, 78 } },
        { "a sharp beside a left head below moves a column (stem down)",
          { { 3, ACC_SHARP }, { 1 }, { 0 } }, false, 3, { 24, 0, 0 } },
        { "a flat keeps its place there", { { 3, ACC_FLAT }, { 1 }, { 0 } }, false, 3, { 0, 0, 0 } },
        { "its own head left of the stem", { { 1 }, { 0, ACC_SHARP } }, false, 3, { 0, 24 } },
    };
    for (const auto& c : cases)
    {
        CNote* note = Chord (c.heads, c.up, c.index);
        note->ArrangeHeads();
        for (std::size_t k = 0; k < c.heads.size(); ++k)
        {
            const THeadPart* h = At (*note, c.heads[k].pos);
            ASSERT_NE (h, nullptr);
            if (c.heads[k].acc != 0)
            {
                EXPECT_EQ (h->m_accOffset, c.offsets[k]) << c.what << ", head at " << c.heads[k].pos;
            }
        }
    }

    // Nine signs in reach of each other: the ninth takes the offset 192.
    std::vector<THeadSpec> nine;
    for (int k = 0; k < 9; ++k)
        nine.push_back ({ k / 2, ACC_SHARP });
    CNote* crowded = Chord (nine, true);
    crowded->ArrangeHeads();
    std::vector<int> offsets;
    for (int n = 0; n < crowded->m_numParts; ++n)
        offsets.push_back (crowded->GetPart (n)->m_accOffset);
    std::sort (offsets.begin(), offsets.end());
    EXPECT_EQ (offsets, (std::vector<int> { 0, 24, 48, 72, 96, 120, 144, 168, 192 }));

    // Forty signs far apart: a column holds 32 ranges, the rest go to the next.
    std::vector<THeadSpec> many;
    for (int k = 0; k < 40; ++k)
        many.push_back ({ -120 + 6 * k, ACC_FLAT });
    CNote* tall = Chord (many, true);
    tall->ArrangeHeads();
    int secondColumn = 0;
    for (int n = 0; n < tall->m_numParts; ++n)
        secondColumn += tall->GetPart (n)->m_accOffset == 24 ? 1 : 0;
    EXPECT_EQ (secondColumn, 8);

    // While the automatic beaming lays a note out, its offsets stay.
    CNote* kept = Chord ({ { 0, ACC_SHARP } }, true);
    kept->GetPart (0)->m_accOffset = 40;
    gAutoBeaming = true;
    kept->ArrangeHeads();
    EXPECT_EQ (kept->GetPart (0)->m_accOffset, 40);
    gAutoBeaming = false;
    kept->ArrangeHeads();
    EXPECT_EQ (kept->GetPart (0)->m_accOffset, 0);
}

// Tie sides: the upper voice above, the second below; one voice by the
// track setting or the stem; chords by their outer heads.
TEST_F (CNoteTest, TieSides)
{
    CTrkBar trkBar;
    trkBar.Initialize (nullptr);
    gCurTrkBar = &trkBar;
    CItemArray& items = *trkBar.GetItems();
    InsertNote (items, { 1 }, 0);
    InsertNote (items, { -3 }, 1);
    auto* upper = static_cast<CNote*> (items.GetFirstRecord());
    auto* lower = static_cast<CNote*> (items.GetRecordAfter (upper));
    if (upper->GetVoice() == 1)
        std::swap (upper, lower);
    ASSERT_EQ (lower->GetVoice(), 1);
    ASSERT_EQ (upper->GetVoice(), 0);
    trkBar.m_voiceUsed[0] = 1;
    trkBar.m_voiceUsed[1] = 1;
    EXPECT_TRUE (upper->GetTieDir (1, 0));
    EXPECT_FALSE (lower->GetTieDir (-3, 0));
    // The voice with the higher notes is the upper one, whatever its number.
    lower->SetPartStaffPos (0, 6);
    EXPECT_TRUE (lower->GetTieDir (6, 0));
    EXPECT_FALSE (upper->GetTieDir (1, 0));

    // The statistics come from the staff's items, not from the voice bytes.
    lower->MarkDeleted();
    CNote* single = Note ({ 2 }, false);
    EXPECT_TRUE (single->GetTieDir (2, 0)) << "stem down: above";
    single->SetStemUp (true);
    EXPECT_FALSE (single->GetTieDir (2, 0));
    EXPECT_TRUE (single->GetTieDir (2, 2));
    EXPECT_FALSE (single->GetTieDir (2, 1));

    CNote* chord = Note ({ -4, 0, 3 }, true);
    chord->ArrangeHeads();
    EXPECT_TRUE (chord->GetTieDir (3, 0)) << "top head";
    EXPECT_FALSE (chord->GetTieDir (-4, 0)) << "bottom head";
    EXPECT_FALSE (chord->GetTieDir (0, 0)) << "middle line, stem up: below";
    EXPECT_TRUE (Note ({ 0 }, false)->GetTieDir (0, 0)) << "middle line, stem down: above";
}

// Pitches from positions under the key and an accidental.
TEST_F (CNoteTest, PitchFromPosition)
{
    struct TCase
    {
        int pos;
        int acc;
        int key;
        int pitch;
        int accOffset;
    };
    const TCase cases[] = {
        { -6, 0, C_MAJOR, 60, 0 }, { -6, ACC_SHARP, C_MAJOR, 61, 0 }, { -6, ACC_FLAT, C_MAJOR, 59, 0 },
        { -6, ACC_DOUBLE_SHARP, C_MAJOR, 62, 0 }, { -6, ACC_DOUBLE_FLAT, C_MAJOR, 58, 24 },
        { 0, 0, F_MAJOR, 70, 0 }, { 0, ACC_NATURAL, F_MAJOR, 71, 0 }, { 0, ACC_FLAT, F_MAJOR, 70, 0 },
        { -3, ACC_NATURAL, D_MAJOR, 65, 0 }, { -3, 0, D_MAJOR, 66, 0 },
    };
    for (const auto& c : cases)
    {
        CNote* note = Note ({ c.pos });
        note->SetHeadPitchFromPos (0, c.acc, TREBLE, c.key);
        EXPECT_EQ (note->GetPart (0)->m_pitch, c.pitch) << "position " << c.pos << " sign " << c.acc;
        EXPECT_EQ (note->GetPart (0)->m_accOffset, c.accOffset);
    }
}

// Explicit spelling: the plain letter altered by the sign alone; courtesy
// signs are locked and stand 12 further out; -1 returns to the key.
TEST_F (CNoteTest, SpellHead)
{
    CNote* note = Note ({ -6 });
    note->SpellHead (0, ACC_DOUBLE_FLAT, false, TREBLE, D_MAJOR);
    EXPECT_EQ (note->GetPart (0)->m_pitch, 58);
    EXPECT_EQ (note->GetPart (0)->m_accOffset, 24);
    EXPECT_FALSE (note->GetPart (0)->IsLocked());

    note->SpellHead (0, ACC_DOUBLE_FLAT, true, TREBLE, D_MAJOR);
    EXPECT_EQ (note->GetPart (0)->m_accOffset, 36);
    EXPECT_TRUE (note->GetPart (0)->IsCourtesy());
    EXPECT_TRUE (note->GetPart (0)->IsLocked());
    EXPECT_EQ (note->GetPart (0)->GetAccidental(), ACC_DOUBLE_FLAT);

    note->SpellHead (0, ACC_NATURAL, false, TREBLE, D_MAJOR);
    EXPECT_EQ (note->GetPart (0)->m_pitch, 60) << "the natural of C in D major is C";

    note->SpellHead (0, -1, false, TREBLE, D_MAJOR);
    EXPECT_EQ (note->GetPart (0)->m_pitch, 61) << "the key's C sharp";
    EXPECT_EQ (note->GetPart (0)->GetAccidental(), 0);
    EXPECT_FALSE (note->GetPart (0)->IsCourtesy());

    // Far positions stay inside the pitch range.
    CNote* high = Note ({ 120 });
    high->SpellHead (0, ACC_SHARP, false, TREBLE, C_MAJOR);
    EXPECT_GE (high->GetPart (0)->m_pitch, 116);
    EXPECT_LE (high->GetPart (0)->m_pitch, 127);
    CNote* low = Note ({ -120 });
    low->SpellHead (0, ACC_FLAT, false, TREBLE, C_MAJOR);
    EXPECT_LE (low->GetPart (0)->m_pitch, 11);
}

// The enharmonic cycle by letter and sign; combinations outside the table stay.
TEST_F (CNoteTest, EnharmonicCycle)
{
    struct TCase
    {
        int pos;
        int acc;
        int key;
        int newAcc;
        int newPos;
    };
    const TCase cases[] = {
        { -6, ACC_SHARP, C_MAJOR, ACC_FLAT, -5 },          // C sharp to D flat
        { -5, ACC_FLAT, C_MAJOR, ACC_SHARP, -6 },          // and back
        { -6, 0, C_MAJOR, ACC_SHARP, -7 },                 // C to B sharp
        { -6, ACC_NATURAL, C_MAJOR, ACC_SHARP, -7 },
        { -6, ACC_FLAT, C_MAJOR, 0, -7 },                  // C flat to B
        { -6, ACC_DOUBLE_SHARP, C_MAJOR, 0, -5 },          // C double sharp to D
        { -4, 0, C_MAJOR, ACC_FLAT, -3 },                  // E to F flat
        { -4, ACC_SHARP, C_MAJOR, 0, -3 },                 // E sharp to F
        { -4, ACC_FLAT, C_MAJOR, ACC_SHARP, -5 },          // E flat to D sharp
        { -4, ACC_DOUBLE_SHARP, C_MAJOR, ACC_SHARP, -3 },  // E double sharp to F sharp
        { -4, ACC_DOUBLE_FLAT, C_MAJOR, 0, -5 },           // E double flat to D
        { -2, ACC_SHARP, C_MAJOR, ACC_FLAT, -1 },          // G sharp to A flat
        { -5, ACC_DOUBLE_FLAT, C_MAJOR, 0, -6 },           // D double flat to C
        { -3, 0, D_MAJOR, ACC_FLAT, -2 },                  // the key's F sharp to G flat
        { -2, 0, C_MAJOR, 0, -2 },                         // G natural: no other name
        { -6, ACC_DOUBLE_FLAT, C_MAJOR, ACC_DOUBLE_FLAT, -6 },
    };
    for (const auto& c : cases)
    {
        CNote* note = Note ({ c.pos, 8 });
        note->GetPart (0)->SetAccidental (c.acc);
        note->GetPart (0)->SetSelected (true);
        note->CycleEnharmonic (TREBLE, c.key);
        EXPECT_EQ (note->GetPart (0)->GetAccidental(), c.newAcc) << "position " << c.pos << " sign " << c.acc;
        EXPECT_EQ (note->GetPart (0)->m_sPos, c.newPos) << "position " << c.pos << " sign " << c.acc;
        EXPECT_EQ (note->GetPart (1)->m_sPos, 8) << "unselected heads stay";
    }

    CNote* tab = Note ({ -6 });
    tab->GetPart (0)->SetAccidental (ACC_SHARP);
    tab->SetNoteFlag (CRawNote::TABLATURE, true);
    tab->CycleEnharmonic (TREBLE, C_MAJOR, 0);
    EXPECT_EQ (tab->GetPart (0)->GetAccidental(), ACC_SHARP);
}

// The room of an accidental in hundredths of a space.
TEST_F (CNoteTest, AccidentalWidth)
{
    CNote* note = Chord ({ { 0, ACC_FLAT }, { 4, ACC_SHARP }, { 8, ACC_FLAT, true }, { 10, ACC_SHARP } }, true);
    note->GetPart (3)->SetAccBits (THeadPart::SHOW_ACC, false);
    note->GetPart (1)->m_accOffset = 24;
    const int flat = note->GetAccidentalWidth (0);
    EXPECT_EQ (note->GetAccidentalWidth (1) - flat, 96 + 17) << "a column and half a unit more for a sharp";
    EXPECT_EQ (note->GetAccidentalWidth (2) - flat, 150) << "a courtesy flat";
    EXPECT_EQ (note->GetAccidentalWidth (3), 0) << "not shown";

    note->SetRhythmFlag (CRawHead::GRACE, true);
    note->m_scalePct = 50;
    EXPECT_EQ (note->GetAccidentalWidth (0), (50 * flat + 49) / 100);
}

// A chord with a second and accidentals: the heads on both sides of the
// stem, the accidentals in their columns left of the column, the stem on
// the right from the lowest head to the tip, one flag.
TEST_F (CNoteTest, DrawsChordThroughTheArtist)
{
    m_staff.m_flagsB |= CStaff::FLAGB_SHOW_LEGERS;
    CNote* note = Chord ({ { -6, ACC_SHARP }, { -5, ACC_FLAT }, { -2 } }, true, 4);
    note->ArrangeHeads();
    note->Draw();

    const float x = static_cast<float> (ChainSlotToX (0));
    const float w = m_artist.m_defaultCharWidth;
    const auto glyphs = m_artist.Named ("DrawGlyph");
    std::vector<std::pair<double, double>> heads;
    std::vector<std::tuple<double, double, int>> signs;
    for (const auto& call : glyphs)
    {
        const int code = static_cast<int> (call.m_args[2]);
        if (code == 0xE0A4)
            heads.emplace_back (call.m_args[0], call.m_args[1]);
        if (code == 0xE262 || code == 0xE260)
            signs.emplace_back (call.m_args[0], call.m_args[1], code);
    }
    ASSERT_EQ (heads.size(), 3u) << m_artist.Dump();
    EXPECT_DOUBLE_EQ (heads[0].first, x);
    EXPECT_EQ (heads[0].second, m_staff.PosToY (-6, 0, 0));
    EXPECT_DOUBLE_EQ (heads[1].first, x + w) << "the upper head of the second, right of the stem";
    EXPECT_EQ (heads[1].second, m_staff.PosToY (-5, 0, 0));
    EXPECT_DOUBLE_EQ (heads[2].first, x);

    ASSERT_EQ (signs.size(), 2u);
    const double sharpX = std::get<0> (signs[0]);
    const double flatX = std::get<0> (signs[1]);
    EXPECT_EQ (std::get<2> (signs[0]), 0xE262);
    EXPECT_LT (sharpX, x);
    EXPECT_LT (flatX, x);
    const float space = m_staff.GetSpaceSize (0);
    EXPECT_NEAR (std::abs (sharpX - flatX), space * 96 / 100.0, 1.0) << "one column apart";

    const auto stems = m_artist.Named ("DrawStem");
    ASSERT_EQ (stems.size(), 1u);
    EXPECT_GT (stems[0].m_args[0], x + w / 2) << "right of the column";
    EXPECT_EQ (stems[0].m_args[1], m_staff.PosToY (-6, 0, 0));
    EXPECT_EQ (stems[0].m_args[2], note->GetStemTipY());
    // The stem runs to an octave above the top head less one step: 2 × 4 + 14 quarter spaces from the base.
    EXPECT_NEAR (m_staff.PosToY (-6, 0, 0) - stems[0].m_args[2], space * 22 / 4.0, 1.0);

    int flags = 0;
    for (const auto& call : glyphs)
        flags += call.m_args[2] == 0xE240 ? 1 : 0;
    EXPECT_EQ (flags, 1);
    const auto ledgers = m_artist.Named ("DrawHBar");
    ASSERT_EQ (ledgers.size(), 1u) << "middle C only";
    EXPECT_EQ (ledgers[0].m_args[1], m_staff.PosToY (-6, 0, 0));
}

// Head shapes by type (filled for quarters, open for halves), no glyph for
// a hidden head type or a fret number, parentheses around a marked head,
// and a courtesy sign between its parentheses ending where a plain one would.
TEST_F (CNoteTest, ShapedHeadsAndParentheses)
{
    struct TCase
    {
        int type;
        int valueIndex;
        int glyph;
    };
    const TCase cases[] = {
        { 0, 3, 0xE0A4 }, { 0, 2, 0xE0A3 }, { 0, 1, 0xE0A2 }, { 0, 0, 0xE0A0 }, { 2, 3, 0xE100 },
        { 2, 2, 0xE104 },  { 3, 3, 0xE101 }, { 4, 3, 0xE0A9 }, { 4, 1, 0xE0B3 }, { 17, 3, 0xE0CD },
        { 1, 3, 0 },       { 32, 3, 0 },     { 20, 3, 0xE0A4 },
    };
    for (const auto& c : cases)
    {
        CNote* note = Note ({ 0 }, true, c.valueIndex);
        THeadPart& head = *note->GetPart (0);
        head.m_flags = static_cast<std::uint8_t> (c.type << THeadPart::HEAD_TYPE_SHIFT);
        EXPECT_EQ (note->GetHeadGlyph (head), c.glyph) << "type " << c.type << " value " << c.valueIndex;
    }

    const float x = static_cast<float> (ChainSlotToX (0));
    const float w = m_artist.m_defaultCharWidth;
    CNote* parens = Chord ({ { -2, ACC_FLAT, true } }, true);
    parens->GetPart (0)->SetLinkBits (THeadPart::PAREN, true);
    parens->ArrangeHeads();
    m_artist.Clear();
    parens->Draw();
    std::vector<std::pair<double, int>> drawn;
    for (const auto& call : m_artist.Named ("DrawGlyph"))
        drawn.emplace_back (call.m_args[0], static_cast<int> (call.m_args[2]));
    ASSERT_EQ (drawn.size(), 6u) << m_artist.Dump();
    const float space = m_staff.GetSpaceSize (0);
    const double signEnd = x - space * 12 / 100.0;   // a lone sign stands in column 0
    EXPECT_EQ (drawn[0].second, 0xE26B);
    EXPECT_NEAR (drawn[0].first, signEnd - w, 0.01) << "the closing parenthesis ends where a plain sign would";
    EXPECT_EQ (drawn[1].second, 0xE260);
    EXPECT_NEAR (drawn[1].first, signEnd - 2 * w, 0.01);
    EXPECT_EQ (drawn[2].second, 0xE26A);
    EXPECT_NEAR (drawn[2].first, signEnd - 3 * w, 0.01);
    EXPECT_EQ (drawn[3], (std::pair<double, int> { x, 0xE0A4 }));
    EXPECT_EQ (drawn[4], (std::pair<double, int> { x - w, 0xE0F5 }));
    EXPECT_EQ (drawn[5], (std::pair<double, int> { x + w, 0xE0F6 }));
}

// After an older file is read the symbol marks take the program's id of
// the font name the file's table gives theirs, text marks the default text
// font at 12 points; files before 1280 shrink the sizes to 0.7; deleted
// marks stay.
TEST_F (CNoteTest, ConvertOldFont)
{
    gFontNames = juce::StringArray { "Alpha", "Beta", "Gamma" };
    gTextFont.m_id = 2;
    const TFontStorage table[] = { { 7, "Beta" }, { 8, "Missing" } };
    struct TCase
    {
        int fileVersion;
        int code;
        int fileId;
        bool deleted;
        int id;
        int size;
    };
    const TCase cases[] = {
        { 1280, TNoteMark::CODE_FREE_SYMBOL, 7, false, 1, 20 },
        { 1024, TNoteMark::CODE_FREE_SYMBOL, 7, false, 1, 14 },
        { 1280, 110, 8, false, gFallbackFont.m_id, 20 },
        { 1280, 100, 7, false, 2, 12 },
        { 1024, 100, 7, false, 2, 8 },
        { 1024, TNoteMark::CODE_FREE_SYMBOL, 7, true, 7, 20 },
    };
    for (const auto& c : cases)
    {
        gFileVersion = c.fileVersion;
        CNote* note = Note ({ 0 });
        note = static_cast<CNote*> (note->ToggleMark (m_buffer, NoteFixture::Mark (16)));
        note = static_cast<CNote*> (note->ToggleMark (m_buffer, NoteFixture::Mark (c.code)));
        TNoteMark& mark = *note->GetMark (1);
        mark.SetFont (TFontInfo { static_cast<std::int16_t> (c.fileId), 20, 1, 0 });
        if (c.deleted)
            mark.m_flags |= TNoteMark::DELETED;
        static_cast<CBarItem*> (note)->ConvertOldFont (table);
        EXPECT_EQ (note->GetMark (1)->GetFont().m_id, c.id) << c.code << " " << c.fileVersion;
        EXPECT_EQ (note->GetMark (1)->GetFont().m_size, c.size) << c.code << " " << c.fileVersion;
        EXPECT_EQ (note->GetMark (1)->GetFont().m_style, 1);
    }
}

// A beamed note leaves its stem to the beam, which draws it to the beam line;
// drawing it here too would give two stems.
TEST_F (CNoteTest, BeamedNoteLeavesItsStemToTheBeam)
{
    CNote* note = Chord ({ { -2 } }, true, 4);
    note->SetRhythmFlag (CRawHead::HAS_BEAM, true);
    note->ArrangeHeads();
    note->Draw();
    EXPECT_TRUE (m_artist.Named ("DrawStem").empty()) << m_artist.Dump();
    int flags = 0;
    for (const auto& call : m_artist.Named ("DrawGlyph"))
        flags += call.m_args[2] == 0xE240 ? 1 : 0;
    EXPECT_EQ (flags, 0);
}

// Hits: a head, an accidental, the stem handle of an unbeamed or beamed
// quarter but not of a beamed eighth, and nothing for a hidden note.
TEST_F (CNoteTest, HitTests)
{
    CNote* note = Chord ({ { -6, ACC_SHARP }, { -2 } }, true, 3);
    note->ArrangeHeads();
    note->Draw();
    const int x = ChainSlotToX (0);
    const int y = m_staff.PosToY (-2, 0, 0);
    ASSERT_TRUE (note->PointInside ({ x + 2, y }));
    EXPECT_EQ (gHitPart, 1);
    EXPECT_EQ (gHitArea, HIT_AREA_HEAD);

    const float space = m_staff.GetSpaceSize (0);
    ASSERT_TRUE (note->PointInside ({ x - static_cast<int> (space * 0.62f), m_staff.PosToY (-6, 0, 0) }));
    EXPECT_EQ (gHitPart, 0);
    EXPECT_EQ (gHitArea, HIT_AREA_ACCIDENTAL);

    const auto handle = note->GetStemHandle();
    ASSERT_TRUE (note->PointInside (handle.getCentre()));
    EXPECT_EQ (gHitPart, -2);

    note->SetRhythmFlag (CRawHead::HAS_BEAM, true);
    EXPECT_TRUE (note->PointInside (handle.getCentre()));
    note->SetValueIndex (4);
    gHitPart = 0;
    note->PointInside (note->GetStemHandle().getCentre());
    EXPECT_NE (gHitPart, -2) << "the beam takes a beamed eighth's stem";

    note->SetHidden (true);
    EXPECT_FALSE (note->PointInside ({ x + 2, y }));
}

namespace
{
    // A search over the current track-bar's items: slurs (type 27) for the
    // slur links, ties (30) for tie links, the first that is not deleted.
    CBarItem* FindFirstLive (CTrkBar& trkBar, const CRawNote&, TNoteLink link, int, CTrkBar*& foundIn)
    {
        foundIn = &trkBar;
        // EOB_OBJ: nothing (the walk stops before it).
        const TItemType wanted = link == TNoteLink::SLUR_OUT ? SLUR_OBJ : (link == TNoteLink::TIE_OUT ? TIE_OBJ : EOB_OBJ);
        CItemArray* items = trkBar.GetItems();
        for (CBarItem* item = items->GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
             item = items->GetRecordAfter (item))
            if (item->m_type == wanted && ! item->IsDeleted())
                return item;
        return nullptr;
    }
}

// Collecting finds each slur of a chain once by hiding the found ones, and
// every hiding bit is cleared again; the items at the note's slot follow;
// a missing tie clears its bit unless the head is selected.
TEST_F (CNoteTest, CollectAttachedItemsRestoresDeletedBits)
{
    CTrkBar trkBar;
    trkBar.Initialize (nullptr);
    gCurTrkBar = &trkBar;
    CItemArray& items = *trkBar.GetItems();
    CBarItem slur;
    slur.m_type = SLUR_OBJ;
    items.InsertItemByClock (slur);
    items.InsertItemByClock (slur);
    CBarItem dynamic;
    dynamic.m_type = DYNAMIC_OBJ;
    items.InsertItemByClock (dynamic);
    dynamic.m_slot = 5;
    items.InsertItemByClock (dynamic);
    CNote* note = InsertNote (items, { 0, 2 }, 0);
    note->SetLink (CRawNote::SLUR_OUT, true);
    note->GetPart (0)->SetLinkBits (THeadPart::TIE_OUT, true);
    note->GetPart (1)->SetLinkBits (THeadPart::TIE_OUT, true);
    note->GetPart (1)->SetSelected (true);
    gNoteLinkFinder = &FindFirstLive;
    gHitPart = 7;
    gHitArea = 3;

    auto list = std::make_unique<TAttachedItems>();
    note->CollectAttachedItems (*list, WHOLE_ITEM_PART);
    ASSERT_EQ (list->count, 3);
    EXPECT_EQ (list->entries[0].item->m_type, SLUR_OBJ);
    EXPECT_EQ (list->entries[1].item->m_type, SLUR_OBJ);
    EXPECT_NE (list->entries[0].item, list->entries[1].item);
    EXPECT_EQ (list->entries[2].item->m_type, DYNAMIC_OBJ);
    EXPECT_EQ (list->entries[2].item->GetSlot(), 0);
    EXPECT_EQ (list->entries[0].note, note);
    EXPECT_EQ (list->entries[0].trkBar, &trkBar);
    for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
         item = items.GetRecordAfter (item))
        EXPECT_FALSE (item->IsDeleted()) << "type " << static_cast<int> (item->m_type);
    EXPECT_EQ (note->GetPart (0)->m_links & THeadPart::TIE_OUT, 0) << "missing tie: bit cleared";
    EXPECT_NE (note->GetPart (1)->m_links & THeadPart::TIE_OUT, 0) << "selected head keeps it";
    EXPECT_EQ (gHitPart, 7);
    EXPECT_EQ (gHitArea, 3);

    // A list of capacity 1 keeps the first item only.
    auto small = std::make_unique<TAttachedItems>();
    small->capacity = 1;
    note->CollectAttachedItems (*small, WHOLE_ITEM_PART);
    EXPECT_EQ (small->count, 1);

    // A changed stem flags them for re-layout.
    note->SetStemUp (true);
    note->SetStemDir (2, false);
    int flagged = 0;
    for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
         item = items.GetRecordAfter (item))
        flagged += item->NeedsUpdate() ? 1 : 0;
    EXPECT_EQ (flagged, 3) << "two slurs and the dynamic";
}

// Type 144 is a note and dispatches to its own layout and scaling.
TEST_F (CNoteTest, TypeCodeDispatchesToTheNote)
{
    CNote* note = Note ({ -5, -6 }, true);
    CBarItem* item = note;
    item->ArrangeHeads();
    EXPECT_EQ (note->GetPart (1)->GetHOffset(), 1);

    // Scaling through the dispatcher: selected heads alone when only some
    // are selected, else the note.
    note->GetPart (0)->SetSelected (true);
    item->SetScale (60);
    EXPECT_EQ (note->GetPart (0)->m_scalePct, 60);
    EXPECT_EQ (note->GetPart (1)->m_scalePct, 0);
    EXPECT_EQ (note->m_scalePct, 0);
    note->GetPart (1)->SetSelected (true);
    item->SetScale (75);
    EXPECT_EQ (note->m_scalePct, 75);
    EXPECT_EQ (note->GetPart (1)->m_scalePct, 0);

    auto* raw = NoteFixture::AddNote (m_buffer, { -5, -6 }, RAWNOTE_OBJ);
    raw->SetStemUp (true);
    raw->ArrangeHeads();
    EXPECT_EQ (raw->GetPart (0)->m_sPos, -5) << "raw notes keep their heads as played";
}

// A note's UpdateForNotes is its head layout, reached through the type
// dispatcher by every caller that changed a note's heads, and through the
// marked-item service that start-up installs for a note whose beam went or
// whose accidentals changed: the heads sorted, the second's head across the
// stem in both directions, a sign of a head set left of the stem moved past
// it. A raw note keeps its heads as they are.
TEST_F (CNoteTest, UpdateForNotesLaysOutTheNotesOwnHeads)
{
    ASSERT_NE (gMarkedItemServices.layoutHead, nullptr) << "installed at start-up";
    const struct
    {
        const char* what;
        std::vector<THeadSpec> heads;   // as entered, unsorted
        bool stemUp;
        int firstPos;                   // head part 0 after the layout
        int displacedPos;
        int hOffset;                    // of the displaced head
        int accOffset;                  // of the displaced head's sign
    } cases[] = {
        { "E4 F4, stem up: F4 right", { { -3 }, { -4 } }, true, -4, -3, 1, 0 },
        { "F5 G5, stem down: F5 left", { { 4 }, { 5 } }, false, 5, 4, -1, 0 },
        { "F5 natural G5, stem down: the sign past F5", { { 5 }, { 4, ACC_NATURAL } }, false, 5, 4, -1, CNote::ACC_COLUMN },
        { "E4 F4 sharp, stem up: the sign in place", { { -3, ACC_SHARP }, { -4 } }, true, -4, -3, 1, 0 },
    };
    for (const bool throughService : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (throughService ? ", through the service" : ", dispatched"));
            CNote* note = Chord (c.heads, c.stemUp);
            CBarItem& item = *note;
            if (throughService)
                gMarkedItemServices.layoutHead (item);
            else
                item.UpdateForNotes();
            EXPECT_EQ (note->GetPart (0)->m_sPos, c.firstPos);
            const THeadPart* displaced = At (*note, c.displacedPos);
            ASSERT_NE (displaced, nullptr);
            EXPECT_EQ (displaced->GetHOffset(), c.hOffset);
            EXPECT_EQ (displaced->m_accOffset, c.accOffset);
            for (int n = 0; n < note->m_numParts; ++n)
            {
                if (note->GetPart (n) != displaced)
                {
                    EXPECT_EQ (note->GetPart (n)->GetHOffset(), 0) << "the head beside the stem";
                }
            }
        }

    auto* raw = NoteFixture::AddNote (m_buffer, { -3, -4 }, RAWNOTE_OBJ);
    raw->SetStemUp (true);
    raw->UpdateForNotes();
    EXPECT_EQ (raw->GetPart (0)->m_sPos, -3) << "a raw note keeps its heads as played";
    EXPECT_EQ (raw->GetPart (1)->GetHOffset(), 0);
}

// Stepping a head: chromatic steps take the key's sign, diatonic ones the
// next position; the track's range stops both.
TEST_F (CNoteTest, StepHead)
{
    auto track = std::make_unique<CTrack>();
    track->m_rangeLow = 55;
    track->m_rangeHigh = 62;
    gCurTrack = track.get();

    CNote* note = Note ({ -6 });
    note->SetHeadPitchFromPos (0, 0, TREBLE, C_MAJOR);
    ASSERT_TRUE (note->StepHead (0, TREBLE, C_MAJOR, true, true));
    EXPECT_EQ (note->GetPart (0)->m_pitch, 61);
    EXPECT_EQ (note->GetPart (0)->GetAccidental(), ACC_SHARP);
    EXPECT_TRUE (note->GetPart (0)->ShowsAccidental());
    EXPECT_EQ (note->GetPart (0)->m_sPos, -6);

    ASSERT_TRUE (note->StepHead (0, TREBLE, C_MAJOR, true, false));
    EXPECT_EQ (note->GetPart (0)->m_sPos, -5);
    EXPECT_EQ (note->GetPart (0)->m_pitch, 62);
    EXPECT_FALSE (note->GetPart (0)->ShowsAccidental());

    // At the top of the range nothing moves.
    const auto before = *note->GetPart (0);
    EXPECT_FALSE (note->StepHead (0, TREBLE, C_MAJOR, true, false));
    EXPECT_FALSE (note->StepHead (0, TREBLE, C_MAJOR, true, true));
    EXPECT_EQ (std::memcmp (&before, note->GetPart (0), sizeof before), 0);

    ASSERT_TRUE (note->StepHead (0, TREBLE, C_MAJOR, false, false));
    EXPECT_EQ (note->GetPart (0)->m_pitch, 60);

    track->m_trackType = CTrack::TYPE_TABLATURE;
    EXPECT_FALSE (note->StepHead (0, TREBLE, C_MAJOR, false, false));
}

// On a track shown at written pitch the range is the sounding range less
// the transposition: a B flat instrument (sounding 55-62, two semitones
// below the written notes) steps within written 57-64; shown at concert
// pitch it stops at 62.
TEST_F (CNoteTest, StepHeadOnATransposedTrackUsesTheWrittenRange)
{
    struct TCase
    {
        const char* name;
        bool shownTransposed;
        int pitch;
        bool moves;
    };
    const TCase cases[] = {
        { "written D5 steps up", true, 62, true },
        { "written E5 is the top", true, 64, false },
        { "written A3 is the bottom", true, 57, false },
        { "concert D5 is the top", false, 62, false },
    };
    auto track = std::make_unique<CTrack>();
    track->m_rangeLow = 55;
    track->m_rangeHigh = 62;
    track->m_transposeSteps = -2;
    gCurTrack = track.get();
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        track->m_flags = static_cast<std::uint8_t> (c.shownTransposed ? (track->m_flags | CTrack::TRANSPOSED)
                                                                      : (track->m_flags & ~CTrack::TRANSPOSED));
        CNote* note = Note ({ PitchToScalePos (c.pitch, TREBLE, C_MAJOR) });
        note->GetPart (0)->m_pitch = static_cast<std::uint8_t> (c.pitch);
        const bool up = c.pitch > 60;
        EXPECT_EQ (note->StepHead (0, TREBLE, C_MAJOR, up, true), c.moves);
        EXPECT_EQ (note->GetPart (0)->m_pitch, c.moves ? c.pitch + (up ? 1 : -1) : c.pitch);
    }
}

// A chromatic step on a six-string tablature keeps the pitch and changes
// string (up: the string above), refusing a string tuned above the pitch or
// more than 26 frets below it; with Shift the fret changes by one on its
// string, changing string at fret 0. Diatonic steps do nothing.
TEST_F (CNoteTest, StepHeadOnTablatureChangesStringOrFret)
{
    struct TCase
    {
        const char* name;
        int string, pitch;
        bool up, shift, chromatic;
        bool moves;
        int newString, newPitch;
    };
    const TCase cases[] = {
        { "down from the B string to the G string", 1, 60, false, false, true, true, 2, 60 },
        { "up from the G string to the B string", 2, 60, true, false, true, true, 1, 60 },
        { "up to the E string, tuned above the pitch", 1, 60, true, false, true, false, 1, 60 },
        { "down from the lowest string", 5, 45, false, false, true, false, 5, 45 },
        { "down to a string 27 frets below", 0, 86, false, false, true, false, 0, 86 },
        { "Shift raises the fret", 1, 60, true, true, true, true, 1, 61 },
        { "Shift at fret 0 changes string", 1, 59, false, true, true, true, 2, 59 },
        { "a diatonic step", 1, 60, false, false, false, false, 1, 60 },
    };
    auto track = std::make_unique<CTrack>();
    track->m_trackType = CTrack::TYPE_TABLATURE;
    track->SetNumStrings (6);
    const int tunings[] = { 64, 59, 55, 50, 45, 40 };
    for (int k = 0; k < 6; ++k)
        track->SetTuning (k, tunings[k]);
    track->m_capo = 0;
    gCurTrack = track.get();
    std::int8_t lines[CTrack::MAX_STRINGS] = {};
    ASSERT_EQ (track->GetLinePositions (lines), 6);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CNote* note = Note ({ lines[c.string] });
        THeadPart& head = *note->GetPart (0);
        head.m_pitch = static_cast<std::uint8_t> (c.pitch);
        head.m_flags = static_cast<std::uint8_t> ((head.m_flags & 3)
                                                  | ((THeadPart::FRET_HEAD + c.pitch - tunings[c.string]) << THeadPart::HEAD_TYPE_SHIFT));
        gShiftDown = c.shift;
        EXPECT_EQ (note->StepHead (0, TREBLE, C_MAJOR, c.up, c.chromatic), c.moves);
        gShiftDown = false;
        EXPECT_EQ (head.m_sPos, lines[c.newString]);
        EXPECT_EQ (head.m_pitch, c.newPitch);
        EXPECT_EQ (head.GetHeadType(), THeadPart::FRET_HEAD + c.newPitch - tunings[c.newString]);
    }
}

// On a drum track a chromatic step changes the pitch by a semitone without an
// accidental shown, a diatonic step takes the mapped pitch of the next
// position, and transposing walks to the next mapped position with its
// pitch and head (stopping where nothing more is mapped).
TEST_F (CNoteTest, DrumHeadsFollowTheDrumMap)
{
    auto track = std::make_unique<CTrack>();
    track->m_trackType = CTrack::TYPE_DRUM;
    track->m_rangeLow = 0;
    track->m_rangeHigh = 127;
    track->SetDrumPart (0, { 36, 0, -6, 0, 9 });
    track->SetDrumPart (1, { 38, 5, 1, 0, 9 });
    track->SetDrumPart (2, { 40, 0, -5, 0, 9 });
    gCurTrack = track.get();

    CNote* note = Note ({ -6 });
    THeadPart& head = *note->GetPart (0);
    head.m_pitch = 36;
    ASSERT_TRUE (note->StepHead (0, TREBLE, C_MAJOR, true, true));
    EXPECT_EQ (head.m_pitch, 37);
    EXPECT_FALSE (head.ShowsAccidental());
    head.m_pitch = 36;
    head.m_sPos = -6;
    ASSERT_TRUE (note->StepHead (0, TREBLE, C_MAJOR, true, false));
    EXPECT_EQ (head.m_sPos, -5);
    EXPECT_EQ (head.m_pitch, 40);

    head.m_pitch = 36;
    head.m_sPos = -6;
    head.SetSelected (true);
    const struct { int amount, mode, pitch, pos, type; } walks[] = {
        { 2, 1, 40, -5, 0 }, { 3, 0, 38, 1, 5 }, { 1, 1, 38, 1, 5 }, { -1, 1, 40, -5, 0 }, { -4, 0, 36, -6, 0 },
    };
    for (const auto& w : walks)
    {
        note->Transpose (w.amount, w.mode, false, TREBLE, C_MAJOR);
        const THeadPart& moved = *note->GetPart (0);
        EXPECT_EQ (moved.m_pitch, w.pitch) << w.amount;
        EXPECT_EQ (moved.m_sPos, w.pos) << w.amount;
        EXPECT_EQ (moved.GetHeadType(), w.type) << w.amount;
    }
}

// Transposing the selected heads by semitones, by steps in the key and by
// an interval; a pitch that would leave 0-127 stays.
TEST_F (CNoteTest, Transpose)
{
    CNote* note = Note ({ -6, 0 });
    note->GetPart (0)->m_pitch = 60;
    note->GetPart (1)->m_pitch = 126;
    note->GetPart (0)->SetSelected (true);
    note->GetPart (1)->SetSelected (true);
    note->Transpose (2, 2, false, TREBLE, C_MAJOR);
    ASSERT_EQ (note->m_numParts, 2);
    EXPECT_NE (At (*note, -5), nullptr) << "C up a tone is D";
    EXPECT_EQ (At (*note, -5)->m_pitch, 62);
    EXPECT_NE (At (*note, 0), nullptr) << "126 + 2 leaves the range: unchanged";
    EXPECT_EQ (At (*note, 0)->m_pitch, 126);

    CNote* inKey = Note ({ -6 });
    inKey->GetPart (0)->m_pitch = 60;
    inKey->GetPart (0)->SetSelected (true);
    inKey->Transpose (2, 1, false, TREBLE, D_MAJOR);
    EXPECT_EQ (inKey->GetPart (0)->m_sPos, -4);
    EXPECT_EQ (inKey->GetPart (0)->m_pitch, 64) << "a third up from C in D major is E";

    CNote* unselected = Note ({ -6 });
    unselected->GetPart (0)->m_pitch = 60;
    unselected->Transpose (5, 2, false, TREBLE, C_MAJOR);
    EXPECT_EQ (unselected->GetPart (0)->m_pitch, 60);
}

// Moving to a new key: up from C to D major each head keeps its degree
// (F to G, F sharp to G sharp, A to B), whole octaves of the interval move
// position and pitch too; down the heads go to the tonic below.
TEST_F (CNoteTest, TransposeToKey)
{
    struct TCase
    {
        int direction;
        int semitones;
        int acc;
        int pos;        // expected position of the F4 head
        int pitch;      // and its pitch
        int otherPos;   // expected position of the A4 head
        int otherPitch;
    };
    const TCase cases[] = {
        { 1, 2, 0, -2, 67, 0, 71 },
        { 1, 2, ACC_SHARP, -2, 68, 0, 71 },
        { 1, 14, 0, 5, 79, 7, 83 },
        { -1, -10, 0, -9, 55, -7, 59 },
    };
    for (const auto& c : cases)
    {
        CNote* note = Note ({ -3, -1 }, true);
        note->GetPart (0)->m_pitch = static_cast<std::uint8_t> (c.acc == ACC_SHARP ? 66 : 65);
        note->GetPart (0)->SetAccidental (c.acc);
        note->GetPart (1)->m_pitch = 69;
        note->TransposeToKey (C_MAJOR, D_MAJOR, c.direction, c.semitones, TREBLE);
        ASSERT_NE (At (*note, c.pos), nullptr) << c.direction << " " << c.semitones;
        EXPECT_EQ (At (*note, c.pos)->m_pitch, c.pitch);
        EXPECT_EQ (At (*note, c.pos)->GetAccidental(), c.acc);
        ASSERT_NE (At (*note, c.otherPos), nullptr);
        EXPECT_EQ (At (*note, c.otherPos)->m_pitch, c.otherPitch);
    }
}

// Head types: the selected bit stays and the hidden one goes; a fret on
// head 0 makes a tablature note; a slash head makes a slash note with its
// stem down, except on a drum track.
TEST_F (CNoteTest, SetHeadType)
{
    CNote* note = Note ({ 0, 2 }, true);
    note->GetPart (1)->m_flags = THeadPart::SELECTED | THeadPart::HIDDEN;
    note->SetHeadType (2, 1);
    EXPECT_EQ (note->GetPart (1)->GetHeadType(), 2);
    EXPECT_TRUE (note->GetPart (1)->IsSelected());
    EXPECT_FALSE (note->GetPart (1)->IsHidden());
    EXPECT_TRUE (note->HasFlag (CRawHead::RHYTHMIC));
    EXPECT_FALSE (note->StemIsUp());
    EXPECT_FALSE (note->HasNoteFlag (CRawNote::TABLATURE));

    note->SetHeadType (35, 0);
    EXPECT_TRUE (note->HasNoteFlag (CRawNote::TABLATURE)) << "fret 3 on head 0";
    note->SetHeadType (0, 1);
    EXPECT_FALSE (note->HasFlag (CRawHead::RHYTHMIC));

    auto track = std::make_unique<CTrack>();
    track->m_trackType = CTrack::TYPE_DRUM;
    gCurTrack = track.get();
    note->SetStemUp (true);
    note->SetHeadType (2, 1);
    EXPECT_FALSE (note->HasFlag (CRawHead::RHYTHMIC)) << "drum tracks keep their slash bit off";
    EXPECT_TRUE (note->StemIsUp());
    gCurTrack = nullptr;
}

// The head column: the widest shown accidental with its column offset,
// or one head width for a head left of the stem; a scaled head narrows
// its sign; an arpeggio stands left of it all.
TEST_F (CNoteTest, HeadColumnWidth)
{
    gChainView.headWidth = 30;
    const float space = m_staff.GetSpaceSize (0);
    CNote* plain = Note ({ -2, 2 }, true);
    plain->ArrangeHeads();
    EXPECT_EQ (plain->GetHeadColumnWidth (true), 0.0f);

    CNote* second = Note ({ -5, -6 }, false);
    second->ArrangeHeads();
    EXPECT_EQ (second->GetHeadColumnWidth (false), 30.0f) << "C left of the stem";

    CNote* chord = Chord ({ { -6, ACC_SHARP }, { -5, ACC_FLAT } }, true);
    chord->ArrangeHeads();
    EXPECT_FLOAT_EQ (chord->GetHeadColumnWidth (true), space * (100 + 4 * 24) / 100.0f) << "two columns";
    EXPECT_EQ (chord->GetHeadColumnWidth (false), 0.0f) << "accidentals not asked for";
    for (int n = 0; n < chord->m_numParts; ++n)
        chord->GetPart (n)->m_scalePct = 50;
    EXPECT_FLOAT_EQ (chord->GetHeadColumnWidth (true), space * ((196 * 50 + 49) / 100) / 100.0f);

    TNoteMark arpeggio = NoteFixture::Mark (TNoteMark::CODE_ARPEGGIO);
    arpeggio.m_hOffset = 0;
    chord = static_cast<CNote*> (chord->ToggleMark (m_buffer, arpeggio));
    m_artist.Clear();
    chord->DrawMarks (500);
    const auto waves = m_artist.Named ("DrawGlyphLine");
    ASSERT_EQ (waves.size(), 1u);
    EXPECT_EQ (waves[0].m_args[0], 500 - static_cast<int> (chord->GetHeadColumnWidth (true)));
}

// A mark whose code has no metric row (a damaged file's) is skipped: the
// note draws its accent and nothing for the stray mark.
TEST_F (CNoteTest, MarkWithoutMetricRowIsNotDrawn)
{
    CNote* note = Note ({ -2 }, true);
    note = static_cast<CNote*> (note->ToggleMark (m_buffer, NoteFixture::Mark (16)));
    note = static_cast<CNote*> (note->ToggleMark (m_buffer, NoteFixture::Mark (0)));
    ASSERT_EQ (note->GetNumMarks(), 2);
    note->GetMark (1)->m_code = 60;
    m_artist.Clear();
    note->DrawMarks (500);
    const auto glyphs = m_artist.Named ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (glyphs[0].m_args[2], 0xE4A0 + (note->GetMark (0)->IsDrawnAbove() ? 0 : 1));
}

// Moving a head between the track's staves: the first and the second only,
// and only staves the track has; the position follows the pitch.
TEST_F (CNoteTest, MoveHeadToStaff)
{
    auto track = std::make_unique<CTrack>();
    track->m_trackType = 1;   // two staves
    gCurTrack = track.get();
    ASSERT_EQ (track->GetNumStaves(), 2);

    CNote* note = Note ({ -6 });
    note->GetPart (0)->m_pitch = 60;
    note->MoveHeadToStaff (0, -1, true, TREBLE, C_MAJOR);
    EXPECT_EQ (note->GetPart (0)->GetStaff(), 0) << "no staff above the first";

    note->MoveHeadToStaff (0, 1, true, BASS, C_MAJOR);
    EXPECT_EQ (note->GetPart (0)->GetStaff(), 1);
    EXPECT_EQ (note->GetStaff(), 1);
    EXPECT_EQ (note->GetPart (0)->m_sPos, PitchToScalePos (60, BASS, C_MAJOR));

    note->MoveHeadToStaff (0, 1, true, TREBLE, C_MAJOR);
    EXPECT_EQ (note->GetPart (0)->GetStaff(), 1) << "a third staff is refused";

    track->m_trackType = 0;
    CNote* single = Note ({ -6 });
    single->MoveHeadToStaff (0, 1, true, BASS, C_MAJOR);
    EXPECT_EQ (single->GetPart (0)->GetStaff(), 0) << "a one-staff track has no second staff";
}

// Positions just outside a note: half the stem past the base (one more
// below a stem-down note), the base side away from the stem, the tip head,
// and the outer heads of a whole note.
TEST_F (CNoteTest, OuterPositions)
{
    // Each note is read before the next is added: adding may move the buffer.
    CNote* up = Note ({ -2 }, true);
    EXPECT_EQ (up->GetOuterSPos (true, false), 5);
    EXPECT_EQ (up->GetOuterSPos (false, false), -3);
    CNote* down = Note ({ 2 }, false);
    EXPECT_EQ (down->GetOuterSPos (false, false), -6) << "one further than the mirror case";
    EXPECT_EQ (down->GetOuterSPos (true, false), 3);

    CNote* chord = Note ({ -4, 0, 3 }, true);
    EXPECT_EQ (chord->GetOuterSPos (true, true), 4);

    CNote* whole = Note ({ -4, 3 }, true, 1);
    EXPECT_EQ (whole->GetOuterSPos (true, false), 4);
    EXPECT_EQ (whole->GetOuterSPos (false, false), -5);

    CNote* cue = Note ({ -2 }, true);
    cue->m_scalePct = 50;
    EXPECT_EQ (cue->GetOuterSPos (true, false), -2 + ((10 / 2) * 50 + 49) / 100);
}

namespace
{
    // The beam the anchor tests hand out; null for none.
    CBarItem* gTestBeam = nullptr;

    // Answers the test beam for beam links, nothing else.
    CBarItem* FindTestBeam (CTrkBar& trkBar, const CRawNote&, TNoteLink link, int, CTrkBar*& foundIn)
    {
        foundIn = &trkBar;
        return link == TNoteLink::BEAM ? gTestBeam : nullptr;
    }
}

// Anchors of a beamed note: the beam's line at the note's slot on the stem
// side (positions from the level-0 ends, marks in fiftieths with 60 toward
// up stems), the stem base away from it; a beam bit without a beam is
// cleared when a mark asks. Slur ends stay one lower over an unbeamed
// stem-up note.
TEST_F (CNoteTest, AnchorsOfBeamedNotes)
{
    std::vector<std::uint8_t> beamBytes (CBeam::NATURAL_SIZE, 0);
    auto* beam = reinterpret_cast<CBeam*> (beamBytes.data());
    beam->m_type = BEAM_OBJ;
    beam->m_length = CBeam::NATURAL_SIZE;
    beam->m_numLevels = 1;
    beam->m_startSPos = 8;
    beam->m_endSPos = 4;
    TBeamLevel& level = *beam->GetLevels();
    level.m_startSlot = 0;
    level.m_endSlot = 512;
    level.Set (TBeamLevel::LEFT_UP, true);
    level.Set (TBeamLevel::RIGHT_UP, true);
    gTestBeam = beam;
    gNoteLinkFinder = &FindTestBeam;
    CTrkBar trkBar;
    trkBar.Initialize (nullptr);
    gCurTrkBar = &trkBar;

    CNote* note = Note ({ 0 }, true, 4);
    note->m_slot = 256;
    note->SetRhythmFlag (CRawHead::HAS_BEAM, true);
    EXPECT_EQ (note->GetOuterSPos (true, false), 7) << "halfway from 8 to 4, one above";
    EXPECT_EQ (note->GetOuterSPos (true, true), 1) << "the tip head asked for";
    EXPECT_EQ (note->GetOuterSPos (false, false), -1);
    EXPECT_EQ (note->GetMarkBasePos (true, false), 300);
    EXPECT_EQ (note->GetMarkBasePos (false, false), -50);
    EXPECT_EQ (note->GetSlurSPos (nullptr, true, false), 7) << "beamed: not lowered";

    level.m_startVOffset = 100;
    level.m_endVOffset = -100;
    level.Set (TBeamLevel::RIGHT_UP, false);
    note->m_slot = 512;
    EXPECT_EQ (note->GetOuterSPos (true, false), 4 + (100 - 12) / 50 + 1);
    EXPECT_EQ (note->GetMarkBasePos (true, false), 4 * 50 + 100 - 60);

    // The beam is gone: the stem answers and the bit is repaired.
    gTestBeam = nullptr;
    EXPECT_EQ (note->GetOuterSPos (true, false), note->GetBasePos() + note->GetStemLength (false) / 2);
    EXPECT_EQ (note->GetMarkBasePos (true, false), 50 * (note->GetBasePos() + note->GetStemLength (false) / 2));
    EXPECT_FALSE (note->HasFlag (CRawHead::HAS_BEAM));
    EXPECT_EQ (note->GetSlurSPos (nullptr, true, false), note->GetOuterSPos (true, false) - 1);

    // Stemless notes: two steps out on the side away from the stem.
    CNote* whole = Note ({ -4, 3 }, true, 1);
    EXPECT_EQ (whole->GetMarkBasePos (true, false), 50 * 4);
    EXPECT_EQ (whole->GetMarkBasePos (false, false), 50 * -6);
    gCurTrkBar = nullptr;
}

// A new note from the input position, spelled from a played pitch or a
// clicked position.
TEST_F (CNoteTest, PlacementAndSpellingFromInput)
{
    std::vector<std::uint8_t> storage (CNote::NATURAL_LENGTH, 0);
    auto* note = reinterpret_cast<CNote*> (storage.data());
    TPlacement placement;
    placement.voice = 2;
    placement.clock = 480;
    placement.slot = 256;
    placement.staffPos = -4;
    placement.pitch = 64;
    placement.noteValue = 4;
    placement.numDots = 1;
    placement.stemMode = 0;
    note->InitFromPlacement (placement);
    EXPECT_EQ (note->m_type, NOTE_OBJ);
    EXPECT_EQ (note->m_length, CNote::NATURAL_LENGTH);
    EXPECT_EQ (note->GetVoice(), 2);
    EXPECT_EQ (note->GetSlot(), 256);
    EXPECT_EQ (note->m_numParts, 1);
    EXPECT_EQ (note->GetValueIndex(), 4);
    EXPECT_EQ (note->GetPart (0)->m_pitch, 64);
    EXPECT_EQ (note->GetPart (0)->GetDotVOffset(), 1) << "a dotted note on a line";
    EXPECT_TRUE (note->StemIsUp());

    struct TCase
    {
        int pitch;
        int accidental;
        int key;
        int pos;
        int newPitch;
        int newAcc;
    };
    const TCase cases[] = {
        { 61, 0, C_MAJOR, -6, 61, ACC_SHARP },            // played: the key's spelling, C sharp
        { 61, ACC_FLAT, C_MAJOR, -5, 61, ACC_FLAT },      // asked for a flat: D flat
        { -1, 0, D_MAJOR, -3, 66, 0 },                    // clicked F in D major sounds F sharp
        { -1, ACC_NATURAL, D_MAJOR, -3, 65, ACC_NATURAL },
        { -1, ACC_FLAT, C_MAJOR, -2, 66, ACC_FLAT },      // clicked G flat
    };
    for (const auto& c : cases)
    {
        CNote* head = Note ({ 0 });
        TPlacement input;
        input.pitch = c.pitch;
        input.accidental = c.accidental;
        input.staffPos = c.pos;
        head->SetHeadFromRaw (0, input, TREBLE, c.key);
        EXPECT_EQ (head->GetPart (0)->m_sPos, c.pos) << "pitch " << c.pitch << " sign " << c.accidental;
        EXPECT_EQ (head->GetPart (0)->m_pitch, c.newPitch) << "pitch " << c.pitch << " sign " << c.accidental;
        EXPECT_EQ (head->GetPart (0)->GetAccidental(), c.newAcc) << "pitch " << c.pitch << " sign " << c.accidental;
    }

    // A clicked position takes the sign a head of the voice already has there.
    CTrkBar trkBar;
    trkBar.Initialize (nullptr);
    gCurTrkBar = &trkBar;
    CNote* earlier = InsertNote (*trkBar.GetItems(), { -6 }, 0);
    earlier->GetPart (0)->SetAccidental (ACC_SHARP);
    CNote* later = Note ({ 0 });
    TPlacement click;
    click.staffPos = -6;
    later->SetHeadFromRaw (0, click, TREBLE, C_MAJOR);
    EXPECT_EQ (later->GetPart (0)->GetAccidental(), ACC_SHARP);
    EXPECT_EQ (later->GetPart (0)->m_pitch, 61);
}

// Dots cycle 0, 1, 2, 3, 0 and every head plays the new duration; a trill
// mark takes its note clocks from the value; an eighth mark is refused.
TEST_F (CNoteTest, DotsAndTrillClocks)
{
    CNote* note = Note ({ -6, 0 });
    note->SetNumDots (2);
    note->CycleDots();
    EXPECT_EQ (note->GetNumDots(), 3);
    EXPECT_EQ (note->GetPart (0)->m_clocks, 900);
    EXPECT_EQ (note->GetPart (1)->m_clocks, 900);
    note->CycleDots();
    EXPECT_EQ (note->GetNumDots(), 0);
    EXPECT_EQ (note->GetPart (1)->m_clocks, 480);

    struct TCase
    {
        int index;
        int given;
        int clocks;
    };
    const TCase cases[] = { { 3, 0, 60 }, { 5, 0, 60 }, { 6, 0, 30 }, { 7, 0, 15 }, { 3, 20, 20 } };
    for (const auto& c : cases)
    {
        CNote* trilled = Note ({ 0 }, true, c.index);
        TNoteMark trill = NoteFixture::Mark (0);
        trill.m_trill.clocks = static_cast<std::uint8_t> (c.given);
        auto* result = static_cast<CNote*> (trilled->ToggleMark (m_buffer, trill));
        ASSERT_NE (result, nullptr);
        ASSERT_EQ (result->GetNumMarks(), 1);
        EXPECT_EQ (result->GetMark (0)->m_trill.clocks, c.clocks) << "value " << c.index;
    }

    CNote* full = Note ({ 0 });
    CRawHead* at = full;
    for (const int code : { 16, 17, 18, 19, 20, 21, 22 })
        at = at->ToggleMark (m_buffer, NoteFixture::Mark (code));
    ASSERT_EQ (at->GetNumMarks(), 7);
    EXPECT_EQ (static_cast<CNote*> (at)->ToggleMark (m_buffer, NoteFixture::Mark (0)), at);
    EXPECT_EQ (at->GetNumMarks(), 7);
}

// A new mark stacks beyond the marks on its side; text marks under the
// lowest text mark.
TEST_F (CNoteTest, StackMark)
{
    CRawHead* at = Note ({ 0 });
    at = at->ToggleMark (m_buffer, NoteFixture::Mark (16));
    at = at->ToggleMark (m_buffer, NoteFixture::Mark (17));
    at = at->ToggleMark (m_buffer, NoteFixture::Mark (18));
    auto* note = static_cast<CNote*> (at);
    TNoteMark* first = note->GetMark (0);
    first->m_flags = TNoteMark::DRAW_ABOVE;
    first->m_vOffset = 40;
    TNoteMark* below = note->GetMark (1);
    below->m_flags = 0;
    below->m_vOffset = 10;
    TNoteMark* fresh = note->GetMark (2);
    fresh->m_vOffset = 0;
    note->StackMark (*fresh, true);
    EXPECT_EQ (fresh->m_vOffset, 190) << "beyond the mark above: 40 + 150";
    fresh->m_vOffset = 0;
    note->StackMark (*fresh, false);
    EXPECT_EQ (fresh->m_vOffset, 0) << "inside the marks below: stays";
    fresh->m_vOffset = 20;
    note->StackMark (*fresh, false);
    EXPECT_EQ (fresh->m_vOffset, 170);
}

// The side of a new mark from its placement kind, the stem, the modifier
// keys and the track's setting; the code's own defaults.
TEST_F (CNoteTest, NewMarkSideAndDefaults)
{
    // A code of each placement kind among the articulations.
    int byKind[5] = { -1, -1, -1, -1, -1 };
    for (int code = 16; code <= 52; ++code)
    {
        const int kind = GetSymbolMetrics (code)->placement;
        if (kind <= 4 && byKind[kind] < 0)
            byKind[kind] = code;
    }
    ASSERT_GE (byKind[1], 0);
    ASSERT_GE (byKind[2], 0);
    ASSERT_GE (byKind[3], 0);
    struct TCase
    {
        int kind;
        bool up;
        bool alt;
        bool shift;
        bool useStem;
        bool flip;
        bool drawAbove;
    };
    const TCase cases[] = {
        { 1, true, false, false, false, false, false },   // opposite the stem: below a stem-up note
        { 1, false, false, false, false, false, true },
        { 2, true, false, false, false, false, true },    // on the stem's side
        { 3, false, false, false, false, false, true },   // always above
        { 1, true, true, false, false, true, true },      // Alt: the other side, drawn above
        { 3, true, false, true, false, true, true },      // Shift: flip as the side
        { 1, true, false, false, true, true, true },      // by the stem: flipped against it
        { 3, false, false, false, true, true, true },
    };
    for (const auto& c : cases)
    {
        CNote* note = Note ({ 0 }, c.up);
        gAltDown = c.alt;
        gShiftDown = c.shift;
        TNoteMark mark = TNoteMark::Make();
        note->SetMark (mark, byKind[c.kind], 0, c.useStem);
        EXPECT_EQ (mark.IsFlipped(), c.flip) << "kind " << c.kind << " up " << c.up;
        EXPECT_EQ (mark.IsDrawnAbove(), c.drawAbove) << "kind " << c.kind << " up " << c.up;
    }
    gAltDown = false;
    gShiftDown = false;

    // A track that wants the voice's stems up draws marks above.
    auto track = std::make_unique<CTrack>();
    track->SetStemDir (0, 1);
    gCurTrack = track.get();
    {
        CNote* note = Note ({ 0 }, true);
        TNoteMark mark = TNoteMark::Make();
        note->SetMark (mark, byKind[1], 0, false);
        EXPECT_TRUE (mark.IsDrawnAbove());
        EXPECT_TRUE (mark.IsFlipped());
    }
    gCurTrack = nullptr;

    struct TTrillCase
    {
        int code;
        int index;
        int clocks;
        bool section;
        int endSlot;
    };
    const TTrillCase trills[] = { { 0, 3, 60, false, 100 }, { 1, 4, 30, false, 100 }, { 2, 5, 15, true, 228 } };
    for (const auto& t : trills)
    {
        CNote* note = Note ({ 0 }, true, t.index);
        note->m_slot = 100;
        TNoteMark mark = TNoteMark::Make();
        note->SetMark (mark, t.code, 0, true);
        EXPECT_EQ (mark.m_trill.clocks, t.clocks) << "trill " << t.code;
        EXPECT_EQ (mark.HasSection(), t.section);
        EXPECT_EQ (mark.m_trill.endSlot, t.endSlot);
        EXPECT_EQ (mark.m_trill.sectionHOffset, t.code <= 1 ? 200 : 0);
    }

    CNote* note = Note ({ 0, 2 }, true);
    TNoteMark arpeggio = TNoteMark::Make();
    note->SetMark (arpeggio, TNoteMark::CODE_ARPEGGIO, 0, true);
    EXPECT_EQ (arpeggio.m_hOffset, -100);
    EXPECT_EQ (arpeggio.m_arpeggio.endVOffset, 75);
    TNoteMark tremolo = TNoteMark::Make();
    note->SetMark (tremolo, 33, 0, true);
    EXPECT_EQ (note->GetPart (0)->m_clocks, 479);
    EXPECT_EQ (note->GetPart (1)->m_clocks, 479);
}

namespace
{
    // The track-bar that FindSlurInLaterBar answers from.
    CTrkBar* gLaterBar = nullptr;

    // A slur search that finds the first live item of the later bar.
    CBarItem* FindSlurInLaterBar (CTrkBar&, const CRawNote&, TNoteLink link, int, CTrkBar*& foundIn)
    {
        foundIn = gLaterBar;
        CBarItem* item = gLaterBar->GetItems()->GetFirstRecord();
        return link == TNoteLink::SLUR_OUT && ! item->IsDeleted() ? item : nullptr;
    }
}

// The bar span of a note is its first trill's; notes are never moved by the
// generic drop; the affected bars reach the attached items' track-bars.
TEST_F (CNoteTest, BarSpanMovableAndAffectedBars)
{
    CRawHead* at = Note ({ 0 });
    EXPECT_EQ (at->GetBarSpan(), 0);
    EXPECT_FALSE (at->IsMovable());
    TNoteMark trill = NoteFixture::Mark (1);
    trill.m_trill.endBar = 2;
    at = at->ToggleMark (m_buffer, NoteFixture::Mark (16));
    at = at->ToggleMark (m_buffer, trill);
    EXPECT_EQ (at->GetBarSpan(), 2);

    CTrkBar here;
    here.InitializeAt (nullptr, 0, 4);
    CTrkBar later;
    later.InitializeAt (nullptr, 0, 6);
    gCurTrkBar = &here;
    CBarItem slur;
    slur.m_type = SLUR_OBJ;
    later.GetItems()->InsertItemByClock (slur);
    CNote* note = InsertNote (*here.GetItems(), { 0 }, 0);
    note->SetLink (CRawNote::SLUR_OUT, true);
    gLaterBar = &later;
    gNoteLinkFinder = &FindSlurInLaterBar;
    int first = -1;
    int last = -1;
    note->GetAffectedBars (first, last);
    EXPECT_EQ (first, 4);
    EXPECT_EQ (last, 6);
    EXPECT_FALSE (later.GetItems()->GetFirstRecord()->IsDeleted());
}
