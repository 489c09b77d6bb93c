// Every file of the MusicXML conformance suite (tests/interchange_data/
// musicxml-suite, MIT, its LICENSE beside it) imports without a fault
// under the sanitizers, and a sample of them holds what the file states.

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlSuiteTest = MusicXmlFixture::Test;
    using MusicXmlFixture::CountNoteHeads;
    using MusicXmlFixture::Items;

    // The clef in effect at the start of a staff of a track's first measure.
    int OpeningClef (CScore& score, int track, int staff)
    {
        int clef = -1;
        int key = -1;
        CTrkBar* trkBar = score.GetTrkBar (track, 0);
        trkBar->LinkChain();
        CTrkBarKeys (*trkBar).GetClefAndKey (0, staff, clef, key, nullptr);
        return clef;
    }
}

TEST_F (MusicXmlSuiteTest, EveryFileImportsAndOnlyTheUnknownPartIsRefused)
{
    const auto files = SuiteFile ("").findChildFiles (juce::File::findFiles, false, "*.xml;*.mxl");
    ASSERT_EQ (files.size(), 166);
    for (const juce::File& file : files)
    {
        const int expected = file.getFileName() == "41h-TooManyParts.xml" ? 3 : 0;
        EXPECT_EQ (Import (file), expected) << file.getFileName();
        if (expected == 0)
        {
            EXPECT_GE (m_score->GetNumTracks(), 1) << file.getFileName();
            EXPECT_GE (m_score->GetNumBars(), 1) << file.getFileName();
            EXPECT_EQ (m_score->GetBar (m_score->GetNumBars() - 1)->GetRightType(), 4) << file.getFileName();
        }
    }
}

TEST_F (MusicXmlSuiteTest, SampleFilesHoldWhatTheyState)
{
    struct TCase
    {
        const char* file;
        int tracks;
        int measures;
        int heads;      // of track 0; -1 not checked
    };
    const TCase cases[] = {
        { "01a-Pitches-Pitches.xml", 1, 27, 108 },
        { "41c-StaffGroups.xml", 25, 1, -1 },
        { "43a-PianoStaff.xml", 1, 1, -1 },
        { "90a-Compressed-MusicXML.mxl", 1, 1, -1 },
        { "02a-Rests-Durations.xml", 1, 6, 0 },
        { "21a-Chord-Basic.xml", 1, 1, -1 },
    };
    for (const TCase& c : cases)
    {
        ASSERT_EQ (Import (SuiteFile (c.file)), 0) << c.file;
        EXPECT_EQ (m_score->GetNumTracks(), c.tracks) << c.file;
        EXPECT_EQ (m_score->GetNumBars(), c.measures) << c.file;
        if (c.heads >= 0)
        {
            EXPECT_EQ (CountNoteHeads (*m_score, 0), c.heads) << c.file;
        }
    }
}

TEST_F (MusicXmlSuiteTest, PianoStaffIsOneTrackOfTwoStavesInTrebleAndBass)
{
    ASSERT_EQ (Import (SuiteFile ("43a-PianoStaff.xml")), 0);
    CTrack* track = m_score->GetTrack (0);
    EXPECT_EQ (track->GetNumStaves(), 2);
    EXPECT_EQ (OpeningClef (*m_score, 0, 0), 0);
    EXPECT_EQ (OpeningClef (*m_score, 0, 1), 1);
    // The first staff's note is on it, the second staff's on the second.
    std::vector<int> staves;
    for (CBarItem* note : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
        staves.push_back (note->GetStaff());
    EXPECT_EQ (staves, (std::vector<int> { 0, 1 }));
}

TEST_F (MusicXmlSuiteTest, FileWithoutDivisionsGivesOneWholeNote)
{
    ASSERT_EQ (Import (SuiteFile ("03e-Rhythm-No-Divisions.xml")), 0);
    const auto notes = Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ);
    ASSERT_EQ (notes.size(), 1u);
    const auto& note = static_cast<CRawNote&> (*notes[0]);
    EXPECT_EQ (note.GetValueIndex(), WHOLE_NOTE_INDEX);
    EXPECT_EQ (note.m_firstPart.m_clocks, 1920);
}

TEST_F (MusicXmlSuiteTest, KeySignaturesStayWithinSevenFlatsAndSharps)
{
    ASSERT_EQ (Import (SuiteFile ("13a-KeySignatures.xml")), 0);
    int signatures = 0;
    for (int b = 0; b < m_score->GetNumBars(); ++b)
        for (CBarItem* item : Items (*m_score->GetTrkBar (0, b), KEYSIG_OBJ))
        {
            const int key = static_cast<CKeySig&> (*item).m_key;
            EXPECT_GE (key, 0);
            EXPECT_LE (key, 14);
            ++signatures;
        }
    // The file's keys of 11 flats to 11 sharps: the 15 of -7..7, less the
    // repeated C major of the major and minor rows.
    EXPECT_GT (signatures, 0);
}
