// Chord names of guitar frames: building, spelling columns, the capo, the
// German letters, cycling and flipping, transposing and re-fingering from
// the chord library, and the room a name takes in note spacing.

#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "model/items/CurrentChain.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // A new frame with no score around it, the standard note names and a
    // library of the default chord only.
    class GuitarFrameNamesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_savedScore = gScore;
            m_savedChain = gChainScore;
            gScore = nullptr;
            gChainScore = nullptr;
            ResetPrefs();
            ResetGuitarLib();
            Frame().InitNew();
        }
        void TearDown() override
        {
            gScore = m_savedScore;
            gChainScore = m_savedChain;
            ResetPrefs();
            ResetGuitarLib();
        }

        CGuitarFrame& Frame() { return reinterpret_cast<CGuitarFrame&> (RawItems::Item (m_bytes)); }

        // The frame as a chord of root, type and bass in two spelling columns.
        CGuitarFrame& Chord (int root, int type, int bass, int rootColumn = 0, int bassColumn = 0)
        {
            CGuitarFrame& frame = Frame();
            frame.m_root = static_cast<std::uint8_t> (root);
            frame.m_chordType = static_cast<std::uint8_t> (type);
            frame.m_bass = static_cast<std::uint8_t> (bass);
            frame.m_enharmonic = static_cast<std::uint8_t> (rootColumn);
            frame.m_bassEnharmonic = static_cast<std::uint8_t> (bassColumn);
            return frame;
        }

        // A library fingering of a chord at a start fret, told apart by its id.
        static void AddFingering (int root, int type, int bass, int startFret, int id)
        {
            CGuitarFrame record = *gGuitarLib.GetChord (0);
            record.m_root = static_cast<std::uint8_t> (root);
            record.m_chordType = static_cast<std::uint8_t> (type);
            record.m_bass = static_cast<std::uint8_t> (bass);
            record.m_startFret = static_cast<std::uint8_t> (startFret);
            record.m_uniqueID = static_cast<std::int16_t> (id);
            record.m_fretPos[0] = static_cast<std::int8_t> (id % 5);
            record.m_fingerPos[1] = 2;
            record.SetName ("lib" + juce::String (id));
            ASSERT_NE (gGuitarLib.AddChord (record), nullptr);
        }

        RawItems::TBytes m_bytes = RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0, 100);
        CScore* m_savedScore = nullptr;
        CScore* m_savedChain = nullptr;
    };
}

// Built names in the spelling columns, with and without the German letters.
TEST_F (GuitarFrameNamesTest, BuiltNamesInTheirColumns)
{
    const struct
    {
        int root, type, bass, rootColumn, bassColumn, noteNames;
        const char* name;
    } cases[] = {
        { 0, 0, 0, 0, 0, 0, "C" },
        { 0, 0, 0, 1, 0, 0, "B#" },
        { 0, 0, 0, 2, 0, 0, "Dbb" },
        { 1, 1, 1, 1, 1, 0, "Dbm" },          // bass equal to the root: no "/"
        { 9, 16, 4, 0, 0, 0, "A7/E" },
        { 6, 42, 1, 1, 1, 0, "Gbm7/Db" },
        { 4, 0, 11, 0, 1, 0, "E/Cb" },
        { 10, 16, 10, 1, 0, 1, "B7" },        // B flat in German letters
        { 11, 1, 11, 0, 0, 1, "Hm" },
        { 0, 0, 0, 1, 0, 1, "H#" },
        { 10, 16, 10, 0, 0, 1, "A#7" },
        { 10, 0, 7, 1, 0, 2, "Bb/G" },        // solfege leaves chord names alone
        { 0, 83, 0, 0, 0, 0, "C7 b13" },
    };
    for (const auto& c : cases)
    {
        gPrefs.m_noteNameType = c.noteNames;
        Chord (c.root, c.type, c.bass, c.rootColumn, c.bassColumn);
        EXPECT_EQ (Frame().GetChordName(), c.name) << c.name;
    }
}

TEST_F (GuitarFrameNamesTest, StoredAndBassOnlyNames)
{
    CGuitarFrame& frame = Chord (0, 15, 0);
    frame.SetName ("C6/9");
    frame.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, true);
    EXPECT_EQ (frame.GetChordName(), "C6/9");
    frame.m_enharmonic = 1;
    EXPECT_EQ (frame.GetChordName(), "B#6/9") << "the 9 after the slash is no bass";

    frame.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, false);
    frame.SetFrameFlag (CGuitarFrame::FLAG_BASS_ONLY, true);
    frame.m_enharmonic = 0;
    frame.m_bass = 6;
    EXPECT_EQ (frame.GetChordName(), "/F#");
    frame.m_bassEnharmonic = 1;
    EXPECT_EQ (frame.GetChordName(), "/F#") << "a bass-only name is built from the sharp names";
}

// Through a capo the name is the sounding chord in the capo's spelling,
// and the root's column is written back.
TEST_F (GuitarFrameNamesTest, CapoShowsTheSoundingChord)
{
    CGuitarFrame& frame = Chord (0, 0, 7);
    frame.m_capo = 2;
    EXPECT_EQ (frame.GetChordName(), "D/A");
    EXPECT_EQ (frame.m_enharmonic, 0);

    Chord (2, 1, 2).m_capo = 1;
    EXPECT_EQ (frame.GetChordName(), "Ebm");
    EXPECT_EQ (frame.m_enharmonic, 1);
    EXPECT_EQ (frame.BuildChordName(), "Ebm") << "building alone gives the same name";

    Chord (9, 16, 9).m_capo = 1;
    gPrefs.m_noteNameType = 1;
    EXPECT_EQ (frame.GetChordName(), "B7") << "A with a capo on 1 sounds B flat, German B";
}

TEST_F (GuitarFrameNamesTest, CyclingAndFlipping)
{
    CGuitarFrame& frame = Chord (0, 0, 1);
    CBarItem& item = frame;
    const int rootColumns[] = { 1, 2, 0, 1 };
    const int bassColumns[] = { 1, 0, 1, 0 };
    for (int i = 0; i < 4; ++i)
    {
        item.Respell();
        EXPECT_EQ (frame.m_enharmonic, rootColumns[i]) << i;
        EXPECT_EQ (frame.m_bassEnharmonic, bassColumns[i]) << i;
    }
    frame.CycleEnharmonic (false, true);
    EXPECT_EQ (frame.m_enharmonic, 1);
    EXPECT_EQ (frame.m_bassEnharmonic, 1);

    // F major spells A sharp as B flat, E major spells D flat as C sharp.
    Chord (10, 0, 10, 0);
    frame.FlipEnharmonic (1);
    EXPECT_EQ (frame.m_enharmonic, 1);
    frame.FlipEnharmonic (1);
    EXPECT_EQ (frame.m_enharmonic, 1) << "already spelled as the key has it";
    Chord (1, 0, 1, 1);
    frame.FlipEnharmonic (11);
    EXPECT_EQ (frame.m_enharmonic, 0);
    Chord (4, 0, 4, 0);
    frame.FlipEnharmonic (2);
    EXPECT_EQ (frame.m_enharmonic, 0) << "a white key never flips";
}

// Without library fingerings the stored name follows the new root and
// bass and the fingering is cleared; with them the nearest start fret wins.
TEST_F (GuitarFrameNamesTest, SetRootAndBass)
{
    CGuitarFrame& frame = Chord (0, 16, 7);
    frame.SetName ("C#7/G");
    frame.m_startFret = 3;
    frame.m_fretPos[2] = 2;
    frame.m_barre[1] = 1;
    frame.m_fingerPos[0] = 3;
    frame.SetRootAndBass (2, 9);
    EXPECT_EQ (frame.m_root, 2);
    EXPECT_EQ (frame.m_bass, 9);
    EXPECT_EQ (frame.GetName(), "D7/A");
    EXPECT_EQ (frame.m_startFret, 0);
    EXPECT_EQ (frame.m_fretPos[2], 0);
    EXPECT_EQ (frame.m_barre[1], 0);
    EXPECT_EQ (frame.m_fingerPos[0], 0);

    AddFingering (5, 16, 5, 0, 100);
    AddFingering (5, 16, 5, 5, 101);
    AddFingering (5, 16, 5, 8, 102);
    AddFingering (5, 16, 5, 10, 103);
    const int cases[][2] = {
        // start fret now, fingering taken
        { 0, 100 }, { 1, 100 }, { 4, 101 }, { 6, 101 }, { 7, 102 }, { 9, 103 }, { 11, 103 },
    };
    for (const auto& c : cases)
    {
        Chord (0, 16, 0).m_startFret = static_cast<std::uint8_t> (c[0]);
        frame.SetRootAndBass (5, 5);
        EXPECT_EQ (frame.m_uniqueID, c[1]) << c[0];
        EXPECT_EQ (frame.GetName(), "lib" + juce::String (c[1]));
        EXPECT_EQ (frame.m_fingerPos[1], 2);
    }
    // At an equal distance a later entry wins only when its start fret is
    // not 0 and differs from the one chosen (9: fret 10 after fret 8).
    Chord (0, 16, 0).m_startFret = 2;
    frame.SetRootAndBass (5, 5);
    EXPECT_EQ (frame.m_uniqueID, 100) << "fret 0 is 2 away, fret 5 is 3 away";
    AddFingering (5, 16, 5, 4, 104);
    Chord (0, 16, 0).m_startFret = 2;
    frame.SetRootAndBass (5, 5);
    EXPECT_EQ (frame.m_uniqueID, 104) << "fret 4 is as near as fret 0 and comes later";

    // Nothing within three frets: the same place in the new chord's list
    // (0, 5, 8, 10, 4) as the frame's fingering holds in its own chord's.
    AddFingering (7, 16, 7, 0, 200);
    AddFingering (7, 16, 7, 1, 201);
    CGuitarFrame& g = Chord (7, 16, 7);
    g.CopyChord (*gGuitarLib.GetChord (gGuitarLib.GetNumRecords() - 1));
    ASSERT_EQ (gGuitarLib.GetFrameIndex (g), 1);
    g.m_startFret = 15;
    g.SetRootAndBass (5, 5);
    EXPECT_EQ (g.m_uniqueID, 101);
    g.m_fretPos[0] = -1;                   // a fingering the library lacks: the first
    g.m_root = 7;
    g.m_bass = 7;
    g.m_startFret = 15;
    g.SetRootAndBass (5, 5);
    EXPECT_EQ (g.m_uniqueID, 100);
}

// Root and bass move by the mode's measure, in C major without a track-bar.
TEST_F (GuitarFrameNamesTest, TransposingRootAndBass)
{
    const struct
    {
        int root, bass, rootColumn, amount, mode;
        const char* name;
    } cases[] = {
        { 0, 4, 0, 1, 2, "C#/F" },      // semitones, spelled in the key
        { 9, 0, 0, -2, 2, "G/Bb" },
        { 0, 4, 0, 3, 0, "Db/F" },      // a minor second
        { 2, 2, 0, 4, 0, "E" },         // a major second
        { 0, 7, 0, 1, 1, "D/A" },       // one step of the key
        { 11, 11, 0, 3, 1, "E" },
    };
    for (const auto& c : cases)
    {
        CGuitarFrame& frame = Chord (c.root, 0, c.bass, c.rootColumn);
        frame.Transpose (c.amount, c.mode);
        EXPECT_EQ (frame.GetChordName(), c.name) << c.name;
    }

    CGuitarFrame& frame = Chord (0, 16, 7);
    frame.TransposeToKey (0, 9, 0);
    EXPECT_EQ (frame.GetChordName(), "C7/G") << "switched off";
    frame.TransposeToKey (0, 9, 1);
    EXPECT_EQ (frame.GetChordName(), "D7/A");
    frame.TransposeToKey (0, 1, 1);
    EXPECT_EQ (frame.GetChordName(), "G7/D");
}

// The step follows the key's degrees; the accidental is counted round the
// octave, so a B raised in C sharp major is a B sharp, not a B.
TEST_F (GuitarFrameNamesTest, SemitonesSpelledInAKey)
{
    const struct
    {
        int step, accidental, semitones, key, newStep, newAccidental;
    } cases[] = {
        { 0, ACC_NONE, 1, 0, 0, ACC_SHARP },            // C + 1 in C: C#
        { 5, ACC_NONE, 1, 1, 6, ACC_FLAT },             // A + 1 in F: Bb
        { 6, ACC_NONE, 1, 14, 6, ACC_SHARP },           // B + 1 in C#: B#
        { 3, ACC_NONE, -1, 7, 3, ACC_FLAT },            // F - 1 in Cb: Fb
        { 2, ACC_NONE, 0, 0, 2, ACC_NONE },
        { 6, ACC_FLAT, 14, 0, 0, ACC_NONE },            // Bb + 14: C
        { 0, ACC_DOUBLE_SHARP, -2, 0, 0, ACC_NONE },
    };
    for (const auto& c : cases)
    {
        int step = c.step;
        int accidental = c.accidental;
        TransposeBySemitonesInKey (step, accidental, c.semitones, c.key);
        EXPECT_EQ (step, c.newStep) << c.step << " " << c.semitones << " in " << c.key;
        EXPECT_EQ (accidental, c.newAccidental) << c.step << " " << c.semitones << " in " << c.key;
    }
}

TEST_F (GuitarFrameNamesTest, CopyChordKeepsPlaceAndPlayback)
{
    RawItems::TBytes otherBytes = RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 480, 500);
    auto& other = reinterpret_cast<CGuitarFrame&> (RawItems::Item (otherBytes));
    other.InitNew();
    other.m_root = 4;
    other.m_chordType = 42;
    other.m_fretPos[2] = 3;
    other.m_fingerPos[3] = 2;
    other.m_alwaysShow = 1;
    other.m_uniqueID = 77;
    other.m_capo = 3;
    other.m_hOffset = 90;
    other.m_velocity = 20;
    other.SetName ("Em7");
    CGuitarFrame& frame = Frame();
    frame.m_hOffset = -5;
    frame.CopyChord (other);
    EXPECT_TRUE (frame.SameChord (other));
    EXPECT_EQ (frame.m_fingerPos[3], 2);
    EXPECT_EQ (frame.GetName(), "Em7");
    EXPECT_EQ (frame.m_alwaysShow, 1);
    EXPECT_EQ (frame.m_uniqueID, 77);
    EXPECT_EQ (frame.m_capo, 0);
    EXPECT_EQ (frame.m_hOffset, -5);
    EXPECT_EQ (frame.m_velocity, 80);
    EXPECT_EQ (frame.m_clock, 0);
}

// 50 a character before the bass, 75 for a black-key root, a twentieth
// more per point above 12, 100 for a bass with a slash style.
TEST_F (GuitarFrameNamesTest, NameWidthForNoteSpacing)
{
    Chord (1, 42, 4);
    EXPECT_EQ (Frame().GetNameWidth(), 75 + 4 * 50) << "C#m7 without a score";
    Chord (0, 0, 0);
    EXPECT_EQ (Frame().GetNameWidth(), 50);

    CScore score;
    gScore = &score;
    score.m_fontSets[score.m_fontType].m_fonts[TFontSet::GUITAR].m_size = 16;
    Chord (1, 42, 4);
    EXPECT_EQ (Frame().GetNameWidth(), static_cast<int> (275 * 1.2));
    score.m_settings.belowStyle = 1;
    EXPECT_EQ (Frame().GetNameWidth(), static_cast<int> (275 * 1.2) + 100);
    Chord (1, 42, 1);
    EXPECT_EQ (Frame().GetNameWidth(), static_cast<int> (275 * 1.2)) << "no bass, no room for it";
    gScore = nullptr;
}
