#include "items/SpannerFixture.h"

#include "items/CChord.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/ChordTextLayout.h"
#include "model/items/FileVersion.h"
#include "render/ChordTables.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "support/OldItemRecord.h"
#include "support/PlacementFixture.h"

namespace
{
    // An old chord of a root step and accidental at slot 200.
    RawItems::TBytes NewChord (int root, int accidental = 0, int bass = CChord::NO_BASS, int bassAccidental = 0)
    {
        RawItems::TBytes bytes = RawItems::Record (CHORD_OBJ, CChord::RECORD_LENGTH, 0, 200);
        auto& chord = reinterpret_cast<CChord&> (bytes[0]);
        chord.m_rootStep = static_cast<std::uint8_t> (root);
        chord.SetRootAccidental (accidental);
        chord.m_bassStep = static_cast<std::uint8_t> (bass);
        if (bass != CChord::NO_BASS)
            chord.m_chordFlags |= CChord::HAS_BASS;
        chord.SetBassAccidental (bassAccidental);
        chord.m_velocity = 90;
        return bytes;
    }

    CChord& AsChord (RawItems::TBytes& bytes) { return reinterpret_cast<CChord&> (bytes[0]); }

    class ChordTest : public SpannerFixture::Test
    {
    protected:
        CChord& Put (const RawItems::TBytes& bytes)
        {
            auto items = Fill (TrkBar (0, 0), { bytes });
            LinkBar (0);
            return static_cast<CChord&> (*items[0]);
        }
    };
}

// An unconverted chord draws its root letter and "?": root step 4 is "G?";
// a step past the letters from a file wraps instead of reading past them.
TEST_F (ChordTest, DrawsRootAndQuestionMark)
{
    CChord& chord = Put (NewChord (4));
    m_artist.Clear();
    chord.DrawBody (false);
    auto texts = TopNamed ("TextLeft");
    ASSERT_EQ (texts.size(), 1u);
    EXPECT_EQ (texts[0].m_text, "G?");
    const juce::Point<int> p = chord.GetPosition();
    EXPECT_EQ (texts[0].m_args[0], p.x);
    EXPECT_EQ (texts[0].m_args[1], p.y);
    juce::Rectangle<int> box;
    chord.GetBounds (box);
    EXPECT_EQ (box.getX(), p.x);
    EXPECT_EQ (box.getBottom(), p.y);
    EXPECT_GT (box.getWidth(), 0);

    for (const auto& [step, text] : { std::pair<int, const char*> { 9, "E?" }, { 255, "F?" }, { 7, "C?" } })
    {
        auto bytes = NewChord (step);
        EXPECT_EQ (AsChord (bytes).GetDisplayText(), text) << step;
    }
}

// The respelling table: C, F, E and B by accidental; D, G and A stay
// plain; the bass too when there is one.
TEST (ChordSpelling, CycleEnharmonic)
{
    struct TCase
    {
        int step, accidental, nextStep, nextAccidental;
    };
    const TCase cases[] = {
        { 0, 1, 1, 2 }, { 0, 2, 6, 0 }, { 0, 0, 6, 1 },   // C# Db, Cb B, C B#
        { 3, 1, 4, 2 }, { 3, 2, 2, 0 }, { 3, 0, 2, 1 },   // F# Gb, Fb E, F E#
        { 2, 1, 3, 0 }, { 2, 2, 1, 1 }, { 2, 0, 3, 2 },   // E# F, Eb D#, E Fb
        { 6, 1, 0, 0 }, { 6, 2, 5, 1 }, { 6, 0, 0, 2 },   // B# C, Bb A#, B Cb
        { 1, 1, 2, 2 }, { 1, 2, 0, 1 }, { 1, 0, 1, 0 },   // D# Eb, Db C#, D
        { 5, 1, 6, 2 }, { 4, 0, 4, 0 },
    };
    for (const auto& c : cases)
    {
        int step = c.step, accidental = c.accidental;
        CChord::NextEnharmonic (step, accidental);
        EXPECT_EQ (step, c.nextStep) << c.step << " " << c.accidental;
        EXPECT_EQ (accidental, c.nextAccidental) << c.step << " " << c.accidental;
    }
    auto bytes = NewChord (1, 1, 4, 0);
    AsChord (bytes).CycleEnharmonic();
    EXPECT_EQ (AsChord (bytes).m_rootStep, 2);
    EXPECT_EQ (AsChord (bytes).GetRootAccidental(), 2);
    EXPECT_EQ (AsChord (bytes).m_bassStep, 4);
    auto alone = NewChord (0);
    AsChord (alone).CycleEnharmonic();
    EXPECT_EQ (AsChord (alone).m_bassStep, CChord::NO_BASS);
}

// Transposing by an interval keeps one accidental at most; to a key moves
// the degrees, and only when asked.
TEST (ChordSpelling, Transposing)
{
    auto bytes = NewChord (0, 0, 4, 0);
    AsChord (bytes).TransposeToKey (0, 1, 0);
    EXPECT_EQ (AsChord (bytes).m_rootStep, 0);
    AsChord (bytes).TransposeToKey (0, 8, 1);   // C major to G major (one sharp)
    EXPECT_EQ (AsChord (bytes).m_rootStep, 4);
    EXPECT_EQ (AsChord (bytes).m_bassStep, 1);
}

// Diatonic steps in a key: C up a fifth in C major is G; D up a step in G
// major is E; E up a step in G major is F sharp, its bass F following by
// the same whole tone spelled G; whole octaves change nothing.
TEST (ChordSpelling, TransposeBySteps)
{
    auto bytes = NewChord (0);
    CChord& chord = AsChord (bytes);
    chord.TransposeBySteps (4, 0);
    EXPECT_EQ (chord.m_rootStep, 4);
    EXPECT_EQ (chord.GetRootAccidental(), 0);
    chord.TransposeBySteps (7, 0);
    EXPECT_EQ (chord.m_rootStep, 4);

    auto withBass = NewChord (2, 0, 3, 0);       // E/F
    AsChord (withBass).TransposeBySteps (1, 8);  // in G major
    EXPECT_EQ (AsChord (withBass).m_rootStep, 3);
    EXPECT_EQ (AsChord (withBass).GetRootAccidental(), CChord::SHARP);
    EXPECT_EQ (AsChord (withBass).m_bassStep, 4);
    EXPECT_EQ (AsChord (withBass).GetBassAccidental(), 0);
    EXPECT_EQ (CChord::PitchClass (3, CChord::SHARP), 6);
    EXPECT_EQ (CChord::PitchClass (0, CChord::FLAT), 11);
}

namespace
{
    // An old chord in room for a frame, converted; answers the room.
    RawItems::TBytes Converted (RawItems::TBytes chord, int version = 0x0400)
    {
        chord.resize (CGuitarFrame::RECORD_LENGTH, 0);
        EXPECT_TRUE (AsChord (chord).ConvertToFrame (version, CGuitarFrame::RECORD_LENGTH));
        return chord;
    }

    CGuitarFrame& AsFrame (RawItems::TBytes& bytes) { return reinterpret_cast<CGuitarFrame&> (bytes[0]); }
}

// The conversion into a guitar frame: D sharp with code 553 becomes root 3
// with code 1169, sharp spelling; no bass makes the bass the root (no "/");
// a flat root is spelled flat; 1185 keeps its stored name ending in "sus7"
// and shows it as stored; the score's frames are switched off; the place,
// offsets and slot stay.
TEST_F (ChordTest, ConvertsIntoAGuitarFrame)
{
    gChainScore = &m_score;
    m_score.m_settings.showFrames = true;
    gChordSettings.showFrames = true;
    auto sharp = NewChord (1, CChord::SHARP);
    AsChord (sharp).m_chordCode = 553;
    AsChord (sharp).m_vOffset = -120;
    AsChord (sharp).m_hOffset = 40;
    AsChord (sharp).m_chordFlags |= CChord::BASS_BELOW;
    auto frameBytes = Converted (sharp);
    CGuitarFrame& frame = AsFrame (frameBytes);
    EXPECT_EQ (frame.m_type, GUITARFRAME_OBJ);
    EXPECT_EQ (frame.m_length, CGuitarFrame::RECORD_LENGTH);
    EXPECT_EQ (frame.m_root, 3);
    EXPECT_EQ (frame.m_bass, 3);
    EXPECT_EQ (frame.m_uniqueID, 1169);
    EXPECT_EQ (frame.m_enharmonic, 0);
    EXPECT_EQ (frame.m_slot, 200);
    EXPECT_EQ (frame.m_vOffset, -120);
    EXPECT_EQ (frame.m_hOffset, 40);
    EXPECT_EQ (frame.m_bassBelow, 1);
    EXPECT_EQ (frame.m_pageNumber, -1);
    EXPECT_EQ (frame.m_numStrings, CGuitarFrame::NEW_STRINGS);
    EXPECT_TRUE (frame.IsMuted());
    EXPECT_FALSE (frame.GetChordName().contains ("/")) << frame.GetChordName();
    EXPECT_FALSE (m_score.m_settings.showFrames);
    EXPECT_FALSE (gChordSettings.showFrames);

    auto flat = Converted (NewChord (6, CChord::FLAT, 0, 0));
    EXPECT_EQ (AsFrame (flat).m_root, 10);
    EXPECT_EQ (AsFrame (flat).m_bass, 0);
    EXPECT_EQ (AsFrame (flat).m_enharmonic, 1);
    EXPECT_TRUE (AsFrame (flat).GetChordName().contains ("/")) << AsFrame (flat).GetChordName();

    auto sus = NewChord (4);
    AsChord (sus).m_chordCode = CChord::SUS7_CODE;
    auto susFrame = Converted (sus);
    EXPECT_TRUE (AsFrame (susFrame).UsesInternalText());
    EXPECT_EQ (AsFrame (susFrame).GetName(), "Gsus7");
    EXPECT_EQ (AsFrame (susFrame).GetChordName(), "Gsus7");
    EXPECT_EQ (AsFrame (susFrame).m_uniqueID, CChord::SUS7_CODE);

    // Older records: muted, their parentheses dropped; without a frame's
    // room nothing changes.
    auto old = NewChord (0);
    AsChord (old).m_parens = 1;
    auto oldFrame = Converted (old, 0x0300);
    EXPECT_FALSE (AsFrame (oldFrame).ShowsParens());
    EXPECT_TRUE (AsFrame (oldFrame).IsMuted());
    auto tight = NewChord (0);
    EXPECT_FALSE (AsChord (tight).ConvertToFrame (0x0400, CChord::RECORD_LENGTH));
    EXPECT_EQ (AsChord (tight).m_type, CHORD_OBJ);

    const std::pair<int, int> codes[] = { { 265, 145 }, { 545, 145 }, { 1061, 145 }, { 529, 657 }, { 553, 1169 }, { 17, 17 } };
    for (const auto& [from, to] : codes)
        EXPECT_EQ (CChord::RemapChordCode (from), to);
}

// With a library chord of the code's intervals the frame takes that
// fingering (the same root preferred), moved to the chord's root and bass,
// the code as its identity and its name built; the chord's own header
// (staff, slot, clock) and offsets stay. The code remapped first: 265 is
// the major chord's 145.
TEST_F (ChordTest, ConvertsThroughTheChordLibrary)
{
    gChainScore = &m_score;
    CGuitarFrame g = *gGuitarLib.GetChord (0);
    g.m_root = g.m_bass = 7;
    const std::int8_t frets[6] = { 3, 0, 0, 0, 2, 3 };
    std::copy (std::begin (frets), std::end (frets), g.m_fretPos);
    g.m_startFret = 0;
    ASSERT_NE (gGuitarLib.AddChord (g), nullptr);
    ASSERT_EQ (gChordSuffixes[g.m_chordType].intervals, 145) << "the library's default chord is a major one";

    auto old = NewChord (4, 0, 6, 0);
    AsChord (old).m_chordCode = 265;
    AsChord (old).SetStaff (1);
    AsChord (old).m_clock = 480;
    AsChord (old).m_vOffset = -30;
    auto bytes = Converted (old);
    CGuitarFrame& frame = AsFrame (bytes);
    EXPECT_EQ (frame.m_type, GUITARFRAME_OBJ);
    EXPECT_EQ (frame.m_root, 7);
    EXPECT_EQ (frame.m_bass, 11);
    EXPECT_EQ (frame.m_uniqueID, 145);
    EXPECT_TRUE (std::equal (std::begin (frets), std::end (frets), frame.m_fretPos)) << "G's own fingering";
    EXPECT_FALSE (frame.IsFactoryChord());
    EXPECT_FALSE (frame.UsesInternalText());
    EXPECT_EQ (frame.GetName(), "G/B");
    EXPECT_EQ (frame.GetStaff(), 1);
    EXPECT_EQ (frame.m_slot, 200);
    EXPECT_EQ (frame.m_clock, 480);
    EXPECT_EQ (frame.m_vOffset, -30);
    EXPECT_EQ (frame.m_pageNumber, -1);
    EXPECT_TRUE (frame.IsMuted());

    // No library chord of the root: the first one of the intervals, moved.
    auto dBytes = NewChord (1);
    AsChord (dBytes).m_chordCode = 145;
    auto dFrame = Converted (dBytes);
    EXPECT_EQ (AsFrame (dFrame).m_root, 2);
    EXPECT_EQ (AsFrame (dFrame).m_bass, 2);
    EXPECT_EQ (AsFrame (dFrame).GetName(), "D");
}

// Semitones spelled in the key: C up two semitones in C major is D; in F
// major B flat up a semitone is B.
TEST (ChordSpelling, TransposeBySemitones)
{
    auto bytes = NewChord (0, 0, 4, 0);
    AsChord (bytes).TransposeBySemitones (2, 0);
    EXPECT_EQ (AsChord (bytes).m_rootStep, 1);
    EXPECT_EQ (AsChord (bytes).GetRootAccidental(), 0);
    EXPECT_EQ (AsChord (bytes).m_bassStep, 5);
    EXPECT_EQ (CChord::PitchClass (AsChord (bytes).m_rootStep, AsChord (bytes).GetRootAccidental()), 2);
    auto flat = NewChord (6, CChord::FLAT);
    AsChord (flat).TransposeBySemitones (1, 1);
    EXPECT_EQ (CChord::PitchClass (AsChord (flat).m_rootStep, AsChord (flat).GetRootAccidental()), 11);
}

// A horizontal drag waits in the running total, which the position shows;
// a vertical one changes the offset; the drop forgets the total. A nudge
// moves the drawn height.
TEST_F (ChordTest, DragAndNudge)
{
    CChord& chord = Put (NewChord (0));
    const juce::Point<int> before = chord.GetPosition();
    TDragInfo step;
    step.unitDelta[0] = 160;
    step.unitDelta[1] = 30;
    chord.MoveTo (step);
    EXPECT_EQ (gDragDisplacementH, 160);
    EXPECT_EQ (chord.m_hOffset, 0);
    EXPECT_EQ (chord.m_vOffset, 30);
    EXPECT_GT (chord.GetPosition().x, before.x);
    const int y = chord.GetPosition().y;
    chord.Nudge (0, -1);
    EXPECT_LT (chord.GetPosition().y, y);
    EXPECT_EQ (chord.GetPlayVelocity(), 90);
}

// An old binary chord read into room too small for a frame stays a chord:
// the flag byte from the old bit order, the offsets in the old unit.
TEST (ChordRecord, OldBinaryRecord)
{
    gFileVersion = 0x0400;
    TBigEndianBytes body;
    body.Byte (0x21 | 0x80).Byte (1).Short (24).Short (553).Byte (1).Byte (255).Short (-12).Short (480).Byte (4).Byte (4);
    body.Byte (70).Byte (0);
    auto room = OldItemRecord::Read (OldItemRecord::Stored (CHORD_OBJ, body), CGuitarFrame::RECORD_LENGTH - 1);
    const CChord& chord = AsChord (room);
    ASSERT_EQ (chord.m_type, CHORD_OBJ);
    // old bit 7 (has bass) to bit 0; old bits 0-2 (1) to the bass accidental;
    // old bit 5 (1 of bits 3-5: 4) to the root accidental's bit 2.
    EXPECT_EQ (chord.m_chordFlags & CChord::HAS_BASS, CChord::HAS_BASS);
    EXPECT_EQ (chord.GetBassAccidental(), 1);
    EXPECT_EQ (chord.GetRootAccidental(), 4);
    EXPECT_EQ (chord.m_vOffset, 24 * 500 / 120);
    EXPECT_EQ (chord.m_hOffset, -12 * 500 / 120);
    EXPECT_EQ (chord.m_chordCode, 553);
    EXPECT_EQ (chord.m_duration, 480);
    EXPECT_EQ (chord.m_velocity, 70);
    gFileVersion = 0;
}

// Read with a frame's room, an old chord comes out of the reader as a
// guitar frame of its converted fields, 120 bytes long; the current
// score's frames are switched off. A file before 4.0 also mutes it.
TEST_F (ChordTest, OldBinaryChordIsReadAsAFrame)
{
    gChainScore = &m_score;
    m_score.m_settings.showFrames = true;
    for (const int version : { 0x0400, 0x0300 })
    {
        gFileVersion = version;
        TBigEndianBytes body;
        // Root E flat (old bits 3-5: 2), no bass, code 529.
        body.Byte (0x10).Byte (0).Short (24).Short (529).Byte (2).Byte (255).Short (-12).Short (480).Byte (4).Byte (4);
        body.Byte (70).Byte (0);
        auto room = OldItemRecord::Read (OldItemRecord::Stored (CHORD_OBJ, body));
        const CGuitarFrame& frame = AsFrame (room);
        ASSERT_EQ (frame.m_type, GUITARFRAME_OBJ) << version;
        EXPECT_EQ (frame.m_length, CGuitarFrame::RECORD_LENGTH);
        EXPECT_FALSE (frame.IsMarkedDeleted());
        EXPECT_EQ (frame.m_root, 3);
        EXPECT_EQ (frame.m_bass, 3);
        EXPECT_EQ (frame.m_enharmonic, 1) << "spelled flat";
        EXPECT_EQ (frame.m_uniqueID, 657);
        EXPECT_EQ (frame.m_vOffset, 24 * 500 / 120);
        EXPECT_EQ (frame.m_hOffset, -12 * 500 / 120);
        EXPECT_TRUE (frame.IsMuted());
        EXPECT_FALSE (m_score.m_settings.showFrames);
    }
    gFileVersion = 0;
}

namespace
{
    class ChordPlacementTest : public PlacementFixture::Test
    {
    };
}

// A chord dropped as a box is placed at the box's middle, and drawn again
// with its baseline where the box's bottom was.
TEST_F (ChordPlacementTest, PlacedAtTheBoxMiddle)
{
    CChord& chord = static_cast<CChord&> (Put (NewChord (2), 0, 1));
    const juce::Point<int> left = OnStaff (0, 1, 300);
    const juce::Point<int> right = OnStaff (0, 1, 500);
    TScoreContext start = At (left + juce::Point<int> (0, -40));
    TScoreContext end = At (right + juce::Point<int> (0, -20));
    TDropState drop;
    drop.m_bar = 1;
    CBarItem* placed = chord.PlaceAt (start, end, drop);
    ASSERT_NE (placed, nullptr);
    const auto& back = static_cast<const CChord&> (*placed);
    EXPECT_GT (back.m_slot, 350);
    EXPECT_LT (back.m_slot, 450);
    m_score.GetTrkBar (0, 1)->LinkChain();
    EXPECT_NEAR (back.GetPosition().y, right.y - 20, 1);
}

// A column nudge moves the slot to the measure's next position at another
// x, either way, and never below slot 0.
TEST_F (ChordPlacementTest, ColumnNudgeSnapsToTheNextX)
{
    CChord& chord = static_cast<CChord&> (Put (NewChord (2), 0, 1));
    CBar& bar = *m_score.GetBar (1);
    chord.Nudge (1, 0);
    EXPECT_GT (chord.m_slot, 200);
    EXPECT_NE (bar.PosToX (chord.m_slot), bar.PosToX (200));
    EXPECT_EQ (bar.PosToX (chord.m_slot - 1), bar.PosToX (200));
    const int right = chord.m_slot;
    chord.Nudge (-1, 0);
    EXPECT_LT (chord.m_slot, right);
    EXPECT_EQ (bar.PosToX (chord.m_slot), bar.PosToX (200));
    chord.m_slot = 0;
    chord.Nudge (-3, 0);
    EXPECT_EQ (chord.m_slot, 0);
}
