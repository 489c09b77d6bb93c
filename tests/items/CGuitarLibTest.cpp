// The chord library with hand-made factory and user files: reading
// (settings from the factory file only, tunings by index or name, frames,
// no duplicates), saving the user's chords, a save that cannot be written,
// recognition of played pitches, the chords of old chord codes and the
// look-up of typed names; the factory library the program ships, frame by
// frame against the chord tables.

#include "app/ProgramGlobals.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "model/score/CScore.h"
#include "model/items/AlertLinks.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/ChordTunings.h"
#include "render/ChordTables.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>


namespace
{
    juce::StringArray gChordAlerts;

    // A "Frame" of six strings from the lowest string's fret on (the file
    // lists the last string first).
    juce::String Frame (std::initializer_list<int> lowToHigh, int startFret = 0)
    {
        juce::String xml = "<Frame numFrets=\"4\" startFret=\"" + juce::String (startFret) + "\" minNumFrets=\"4\">";
        for (int fret : lowToHigh)
            xml << "<String fretState=\"" << fret << "\" fretPos=\"0\" fingering=\"0\"/>";
        return xml + "</Frame>";
    }

    // The factory file: guitar (by name) with C, C/E, A minor (two frames)
    // and a half-diminished B; an unknown tuning with one chord.
    const juce::String FACTORY =
        "<ChordLibrary majorIndex=\"2\" minorIndex=\"1\" slashStyle=\"1\" baseLine=\"1,0,1\">"
        "<Tuning name=\"guitar\" numStrings=\"6\"><Chords>"
        "<ChordType index=\"0\" name=\"major\">"
        "<Chord root=\"0\" bass=\"0\">" + Frame ({ -1, 3, 2, 0, 1, 0 }) + "</Chord>"
        "<Chord root=\"0\" bass=\"4\">" + Frame ({ 0, 3, 2, 0, 1, 0 }) + "</Chord>"
        "</ChordType>"
        "<ChordType index=\"1\"><Chord root=\"9\" bass=\"9\">" + Frame ({ -1, 0, 2, 2, 1, 0 }) + Frame ({ 5, 7, 7, 5, 5, 5 }, 4) + "</Chord></ChordType>"
        "<ChordType index=\"78\"><Chord root=\"11\" bass=\"11\">" + Frame ({ -1, 2, 3, 2, 3, -1 }) + "</Chord></ChordType>"
        "</Chords></Tuning>"
        "<Tuning name=\"Theremin\" numStrings=\"6\"><Chords><ChordType index=\"0\"><Chord root=\"2\" bass=\"2\">"
        + Frame ({ 1, 1, 1, 1, 1, 1 }) + "</Chord></ChordType></Chords></Tuning>"
        "</ChordLibrary>";

    // The user file: a G chord, and root attributes that must change nothing.
    const juce::String USER =
        "<ChordLibrary majorIndex=\"5\" minorIndex=\"3\"><Tuning index=\"0\" name=\"Guitar\" numStrings=\"6\"><Chords>"
        "<ChordType index=\"0\"><Chord root=\"7\" bass=\"7\" text=\"G\">" + Frame ({ 3, 2, 0, 0, 0, 3 }) + "</Chord></ChordType>"
        "</Chords></Tuning></ChordLibrary>";

    class GuitarLibTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_root = TestEnvironment::MakeTempFolder ("chords");
            CSystemFolders::PointAt (m_root);
            SetProgramNames ("Kestrelbay", "Staverly 5");
            gChordAlerts.clear();
            gAlertLinks.showMessage = [] (const juce::String& m) { gChordAlerts.add (m); };
        }
        void TearDown() override { ResetProgramGlobals(); }

        static void WriteLibrary (bool factory, const juce::String& xml)
        {
            const juce::File file = GetChordLibraryPath (factory);
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml));
        }

        // Both files written and loaded.
        static void LoadBoth()
        {
            WriteLibrary (true, FACTORY);
            WriteLibrary (false, USER);
            gGuitarLib.Load();
        }

        juce::File m_root;
    };
}

TEST_F (GuitarLibTest, ReadingFactoryAndUserFiles)
{
    EXPECT_TRUE (GetChordLibraryPath (true).getFullPathName().endsWith ("Libraries/Chord Symbols/Guitar Frames.xml"));
    EXPECT_TRUE (GetChordLibraryPath (false).getFullPathName().endsWith ("Libraries/UserChordSymbols.xml"));
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 1) << "a new library holds one default chord";
    LoadBoth();
    // C, C/E, Am twice, B half-diminished, D of the unknown tuning, G.
    ASSERT_EQ (gGuitarLib.GetNumRecords(), 7);
    EXPECT_EQ (gGuitarLib.m_spellings[0], 2) << "the factory file's settings";
    EXPECT_EQ (gGuitarLib.m_spellings[1], 1);
    EXPECT_EQ (gGuitarLib.m_slashStyle, 1);
    EXPECT_EQ (gGuitarLib.m_baseLine[2], 1);

    const CGuitarFrame& c = *gGuitarLib.GetChord (0);
    EXPECT_EQ (c.m_tuning, 0) << "\"guitar\" without an index is the guitar tuning";
    EXPECT_EQ (c.m_numStrings, 6);
    EXPECT_EQ (c.m_fretPos[5], -1) << "the first String is the last string: the low E, muted";
    EXPECT_EQ (c.m_fretPos[4], 3);
    EXPECT_TRUE (c.IsFactoryChord());
    EXPECT_EQ (static_cast<std::uint16_t> (c.m_uniqueID), 0x091) << "the mask of the chord type";
    EXPECT_EQ (gGuitarLib.CountChords (9, 9, 1, 0), 2) << "two frames, two records";
    EXPECT_EQ (gGuitarLib.GetChord (3)->m_startFret, 4);
    EXPECT_EQ (gGuitarLib.GetChord (5)->m_tuning, 255) << "a tuning the library lacks";
    const CGuitarFrame& g = *gGuitarLib.GetChord (6);
    EXPECT_FALSE (g.IsFactoryChord());
    EXPECT_EQ (g.GetName(), "G");

    // The user file's root attributes change nothing; reading it again adds nothing.
    ReadChordLibrary (gGuitarLib, false);
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 7);
    EXPECT_EQ (gGuitarLib.m_spellings[0], 2);

    // Reading the factory file again replaces every chord.
    ReadChordLibrary (gGuitarLib, true);
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 6);

    // A missing or unreadable file changes nothing.
    WriteLibrary (false, "<ChordLibrary><Tuning");
    ReadChordLibrary (gGuitarLib, false);
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 6);
}

TEST_F (GuitarLibTest, FindingCountingPitchesAndRemoving)
{
    LoadBoth();
    const CGuitarFrame* first = gGuitarLib.FindFirstChord (9, 9, 1, 0);
    ASSERT_NE (first, nullptr);
    const CGuitarFrame* second = gGuitarLib.FindNextChord (first);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->m_startFret, 4);
    EXPECT_EQ (gGuitarLib.FindNextChord (second), nullptr);
    EXPECT_EQ (gGuitarLib.CountChords (-1, -1, 0, -1), 4);
    EXPECT_EQ (gGuitarLib.GetFrameIndex (*second), 1);

    int index = -2;
    int count = -2;
    EXPECT_TRUE (gGuitarLib.FindChordIndex (*second, index, count));
    EXPECT_EQ (index, 3);
    EXPECT_EQ (count, 1);
    CGuitarFrame other = *second;
    other.m_fretPos[0] = 9;
    EXPECT_FALSE (gGuitarLib.FindChordIndex (other, index, count));
    EXPECT_EQ (index, 3);
    EXPECT_EQ (count, 2);

    // Start fret 4 goes on every fretted string: frets 5 5 5 7 7 5 from the high E.
    EXPECT_EQ (CGuitarLib::GetFramePitches (*second), (std::vector<int> { 85, 80, 76, 73, 68, 61 }));
    CGuitarFrame open = *gGuitarLib.GetChord (2);
    open.m_startFret = 3;
    EXPECT_EQ (CGuitarLib::GetFramePitches (open), (std::vector<int> { 76, 75, 72, 67, 57 })) << "open strings keep their pitch";

    CGuitarFrame removed;
    EXPECT_TRUE (gGuitarLib.RemoveChord (0, removed));
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 7) << "a factory chord stays";
    EXPECT_TRUE (gGuitarLib.RemoveChord (6, removed));
    EXPECT_EQ (removed.GetName(), "G");
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 6);
    EXPECT_FALSE (gGuitarLib.RemoveChord (6, removed));
}

// Only the user's chords are written; a library of factory chords writes a
// bare root; what is written reads back the same.
TEST_F (GuitarLibTest, SavingTheUsersChords)
{
    WriteLibrary (true, FACTORY);
    ReadChordLibrary (gGuitarLib, true);
    ASSERT_TRUE (SaveChordLibrary (gGuitarLib));
    const auto bare = juce::parseXML (GetChordLibraryPath (false));
    ASSERT_NE (bare, nullptr);
    EXPECT_EQ (bare->getTagName(), "ChordLibrary");
    EXPECT_EQ (bare->getNumChildElements(), 0);

    WriteLibrary (false, USER);
    ReadChordLibrary (gGuitarLib, false);
    CGuitarFrame extra = *gGuitarLib.GetChord (gGuitarLib.GetNumRecords() - 1);
    extra.m_fretPos[0] = 1;
    extra.m_barre[1] = 1;
    extra.m_fingerPos[2] = 3;
    ASSERT_NE (gGuitarLib.AddChord (extra), nullptr);
    ASSERT_TRUE (SaveChordLibrary (gGuitarLib));
    const auto saved = juce::parseXML (GetChordLibraryPath (false));
    ASSERT_NE (saved, nullptr);
    ASSERT_EQ (saved->getNumChildElements(), 1) << "only the guitar tuning holds user chords";
    const juce::XmlElement* chord = saved->getChildElement (0)->getChildByName ("Chords")->getChildElement (0)->getChildElement (0);
    ASSERT_NE (chord, nullptr);
    EXPECT_EQ (chord->getNumChildElements(), 2) << "one Chord of G with its two frames";

    ResetGuitarLib();
    ReadChordLibrary (gGuitarLib, false);
    ASSERT_EQ (gGuitarLib.GetNumRecords(), 3);
    EXPECT_TRUE (gGuitarLib.GetChord (2)->SameChord (extra));
    EXPECT_EQ (gGuitarLib.GetChord (2)->m_fingerPos[2], 3);
}

// A folder that cannot be written keeps the old file and leaves no
// temporary file; the alert says so. A read-only file is replaced.
TEST_F (GuitarLibTest, SaveThatCannotBeWritten)
{
    WriteLibrary (false, USER);
    gGuitarLib.Load();
    const juce::File user = GetChordLibraryPath (false);
    const juce::String before = user.loadFileAsString();
    CGuitarFrame extra = *gGuitarLib.GetChord (1);
    extra.m_fretPos[3] = 2;
    gGuitarLib.AddChord (extra);

    ASSERT_TRUE (user.setReadOnly (true));
    EXPECT_TRUE (SaveChordLibrary (gGuitarLib)) << "a read-only file is made writable and replaced";
    EXPECT_NE (user.loadFileAsString(), before);

    ASSERT_TRUE (user.replaceWithText (before));
    const juce::File folder = user.getParentDirectory();
    if (! TestEnvironment::LockFolder (folder, true))
        GTEST_SKIP() << "the folder cannot be locked here";
    const bool saved = SaveChordLibrary (gGuitarLib);
    TestEnvironment::LockFolder (folder, false);
    EXPECT_FALSE (saved);
    EXPECT_EQ (user.loadFileAsString(), before);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";
    ASSERT_EQ (gChordAlerts.size(), 1);
    EXPECT_TRUE (gChordAlerts[0].contains ("chord library"));
}

// Root position, an inversion, a doubled root and a slash bass.
TEST_F (GuitarLibTest, RecognisingPlayedPitches)
{
    LoadBoth();
    const struct
    {
        std::vector<int> pitches;
        int index, root, bass;
        std::int32_t mask;
    } cases[] = {
        { { 60, 64, 67 }, 0, 0, 0, 0x091 },
        { { 67, 60, 64 }, 0, 0, 0, 0x091 },          // played in any order
        { { 64, 67, 72 }, 1, 0, 4, 0x091 },          // first inversion: C/E
        { { 60, 64, 67, 72 }, 0, 0, 0, 0x091 },      // the doubled root is still C
        { { 57, 60, 64 }, 2, 9, 9, 0x089 },
        { { 71, 74, 77, 81 }, -1, 0, 0, 0 },         // half-diminished: type 43 asked for, the library has 78
        { { 62 }, -1, 0, 0, 0 },
        { { 61, 62, 63 }, -1, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        int root = -1;
        int bass = -1;
        std::int32_t mask = -1;
        EXPECT_EQ (RecognizeChord (c.pitches, root, bass, mask), c.index) << c.pitches.front();
        if (c.index < 0)
            continue;
        EXPECT_EQ (root, c.root) << c.pitches.front();
        EXPECT_EQ (bass, c.bass) << c.pitches.front();
        EXPECT_EQ (mask, c.mask) << c.pitches.front();
    }
    EXPECT_EQ (FindChordByNotes ({ 64, 67, 72 }), -1) << "E is no root of these";

    // With the score's half-diminished setting the same pitches find type 78.
    CScore score;
    score.m_settings.halfDim = true;
    gScore = &score;
    int root = -1;
    int bass = -1;
    std::int32_t mask = 0;
    EXPECT_EQ (RecognizeChord ({ 71, 74, 77, 81 }, root, bass, mask), 4);
    EXPECT_EQ (mask, 0x449);
    gScore = nullptr;
    EXPECT_EQ (FindChordByNotes (71, { 71, 74, 77, 81, 83 }), 4) << "five pitches always name type 78";
    EXPECT_EQ (FindChordByNotes (72, { 64, 67, 72 }), 1);
}

TEST_F (GuitarLibTest, OldChordCodesAndTypedNames)
{
    LoadBoth();
    CGuitarFrame frame;
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    frame.InitNew();
    EXPECT_TRUE (ComposeChordSuffix (frame, 0, 4, 0x091));
    EXPECT_EQ (frame.m_bass, 4);
    EXPECT_EQ (frame.m_fretPos[5], 0) << "the C/E fingering";
    EXPECT_FALSE (frame.IsFactoryChord());
    EXPECT_TRUE (ComposeChordSuffix (frame, 5, 5, 0x091));
    EXPECT_EQ (frame.m_root, 5) << "the first major chord, moved to F";
    EXPECT_FALSE (ComposeChordSuffix (frame, 0, 0, 0xAD1));
    EXPECT_EQ (frame.GetName(), "Cm9(add13)");
    EXPECT_TRUE (frame.UsesInternalText());
    EXPECT_FALSE (ComposeChordSuffix (frame, 2, 7, 0x1234));
    EXPECT_EQ (frame.GetName(), "D?/G");

    const struct
    {
        const char* name;
        bool found;
        int index;
    } names[] = {
        { "C", true, 0 }, { "C/E", true, 1 }, { "Am", true, 2 }, { "Aminor", true, 2 }, { "am", true, 2 },
        { "B#/Fb", true, 1 }, { "Dm", false, -1 }, { "", false, -1 }, { "Cxyz", false, -1 },
    };
    for (const auto& n : names)
    {
        ResetChordRecognition();
        EXPECT_EQ (FindChordByName (n.name), n.found) << n.name;
        EXPECT_EQ (gCurChordIndex, n.index) << n.name;
    }
}

namespace
{
    // The factory library the build puts beside the program, copied into
    // the test's own data folder and read alone.
    void LoadShippedLibrary()
    {
        const juce::File shipped = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                       .getSiblingFile ("data")
                                       .getChildFile (gMakerName)
                                       .getChildFile (gAppName)
                                       .getChildFile ("Libraries/Chord Symbols/Guitar Frames.xml");
        ASSERT_TRUE (shipped.existsAsFile()) << shipped.getFullPathName();
        const juce::File file = GetChordLibraryPath (true);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (shipped.copyFileTo (file));
        ReadChordLibrary (gGuitarLib, true);
    }

    // The row of the suffix table with that name.
    int SuffixNamed (const char* name)
    {
        for (int i = 0; i < NUM_CHORD_SUFFIXES; ++i)
            if (juce::String (gChordSuffixes[static_cast<std::size_t> (i)].name) == name)
                return i;
        return -1;
    }
}

// Every chord type a guitarist reaches for has frames on all twelve roots;
// every frame sounds only tones of its chord, sounds its root and leaves
// out nothing but the fifth; its frets lie on the grid it shows (open
// strings only at the nut), and a finger stands under exactly the strings
// pressed down.
TEST_F (GuitarLibTest, TheShippedLibraryPlaysItsChords)
{
    LoadShippedLibrary();
    ASSERT_GT (gGuitarLib.GetNumRecords(), 12 * 15);

    for (const char* name : { "major", "minor", "7", "major7", "minor7", "minor7 b5", "dim", "dim7", "aug", "sus2",
                              "sus4", "6", "minor6", "9", "add9" })
    {
        const int type = SuffixNamed (name);
        ASSERT_GE (type, 0) << name;
        for (int root = 0; root < 12; ++root)
            EXPECT_GE (gGuitarLib.CountChords (root, root, type, 0), 1) << name << " on " << root;
    }

    for (int i = 0; i < gGuitarLib.GetNumRecords(); ++i)
    {
        const CGuitarFrame& frame = *gGuitarLib.GetChord (i);
        const std::int32_t mask = gChordSuffixes[frame.m_chordType].intervals;
        const juce::String what = GetChordSuffixName (frame.m_chordType) + " on " + juce::String (frame.m_root)
                                  + ", frame at " + juce::String (frame.m_startFret);
        EXPECT_EQ (frame.m_tuning, 0) << what;
        EXPECT_TRUE (frame.IsFactoryChord()) << what;
        EXPECT_EQ (frame.m_bass, frame.m_root) << what;
        EXPECT_EQ (frame.m_uniqueID, mask) << what;

        std::int32_t sounding = 0;
        for (const int pitch : CGuitarLib::GetFramePitches (frame))
            sounding |= 1 << ((pitch - frame.m_root + 120) % 12);
        EXPECT_EQ (sounding & ~mask, 0) << what << ": a note outside the chord";
        EXPECT_NE (sounding & 1, 0) << what << ": no root";
        EXPECT_EQ (mask & ~sounding & ~0x080, 0) << what << ": a chord tone other than the fifth is missing";

        for (int s = 0; s < frame.m_numStrings; ++s)
        {
            const int fret = frame.m_fretPos[s];
            EXPECT_TRUE (fret >= -1 && fret <= frame.m_numFrets) << what << ", string " << s;
            EXPECT_FALSE (fret == 0 && frame.m_startFret != 0) << what << ": an open string away from the nut";
            // Fingers are kept in drawing order, the lowest string first.
            const int finger = frame.m_fingerPos[frame.m_numStrings - 1 - s];
            EXPECT_EQ (finger != 0, fret >= 1) << what << ", string " << s;
            EXPECT_TRUE (finger >= 0 && finger <= 5) << what << ", string " << s;
        }
    }

    // The open C is C's first frame: x 3 2 0 1 0, fingers 3, 2 and 1 from
    // the left (stored as digit + 1); the barre F covers all six strings.
    const CGuitarFrame* c = gGuitarLib.FindFirstChord (0, 0, 0, 0);
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->m_startFret, 0);
    const std::int8_t cFrets[] = { 0, 1, 0, 2, 3, -1 };
    const std::int8_t cFingers[] = { 0, 4, 3, 0, 2, 0 };
    EXPECT_TRUE (std::equal (std::begin (cFrets), std::end (cFrets), c->m_fretPos));
    EXPECT_TRUE (std::equal (std::begin (cFingers), std::end (cFingers), c->m_fingerPos));
    const CGuitarFrame* f = gGuitarLib.FindFirstChord (5, 5, 0, 0);
    ASSERT_NE (f, nullptr);
    EXPECT_EQ (f->m_barre[0], 1);
    EXPECT_EQ (f->m_barre[5], 1);

    // A played C major triad and A minor seventh find their frames.
    int root = -1, bass = -1;
    std::int32_t mask = 0;
    const int triad = RecognizeChord ({ 60, 64, 67 }, root, bass, mask);
    ASSERT_GE (triad, 0);
    EXPECT_EQ (gGuitarLib.GetChord (triad)->m_chordType, 0);
    EXPECT_EQ (gGuitarLib.GetChord (triad)->m_root, 0);
    const int minorSeventh = RecognizeChord ({ 57, 64, 67, 72 }, root, bass, mask);
    ASSERT_GE (minorSeventh, 0);
    EXPECT_EQ (gGuitarLib.GetChord (minorSeventh)->m_chordType, SuffixNamed ("minor7"));
    EXPECT_EQ (root, 9);
}
