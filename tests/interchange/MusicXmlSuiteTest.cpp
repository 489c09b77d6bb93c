// Every file of the MusicXML conformance suite (tests/interchange_data/
// musicxml-suite, MIT, its LICENSE beside it) imports without a fault
// under the sanitizers, and a sample of them holds what the file states.

#include "items/CEnding.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "notation/CClef.h"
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
            // Every record stays whole and even in length, so the next one lies aligned.
            for (int t = 0; t < m_score->GetNumTracks(); ++t)
                for (int b = 0; b < m_score->GetNumBars(); ++b)
                    if (CItemArray* items = m_score->GetTrkBar (t, b)->GetItems())
                    {
                        EXPECT_TRUE (items->IsSound()) << file.getFileName();
                        for (CBarItem* r = items->GetFirstRecord(); r != nullptr; r = items->GetRecordAfter (r))
                            EXPECT_EQ (r->m_length % 2, 0) << file.getFileName() << " type " << static_cast<int> (r->m_type);
                    }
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
    // The file's keys run from 11 flats to 11 sharps, each twice (major,
    // minor): the ones beyond seven are skipped, a repeated key adds nothing.
    ASSERT_EQ (Import (SuiteFile ("13a-KeySignatures.xml")), 0);
    std::vector<int> keys;
    for (int b = 0; b < m_score->GetNumBars(); ++b)
        for (CBarItem* item : Items (*m_score->GetTrkBar (0, b), KEYSIG_OBJ))
            keys.push_back (static_cast<CKeySig&> (*item).m_key);
    EXPECT_EQ (keys, (std::vector<int> { 7, 6, 5, 4, 3, 2, 1, 0, 8, 9, 10, 11, 12, 13, 14 }));
}

TEST_F (MusicXmlSuiteTest, MetersAndClefChangesAreThoseOfTheFile)
{
    ASSERT_EQ (Import (SuiteFile ("11a-TimeSignatures.xml")), 0);
    const std::pair<int, int> meters[] = { { 2, 2 }, { 4, 4 }, { 2, 2 }, { 3, 2 }, { 2, 4 }, { 3, 4 },
                                           { 4, 4 }, { 5, 4 }, { 3, 8 }, { 6, 8 }, { 12, 8 } };
    ASSERT_EQ (m_score->GetNumBars(), 11);
    for (int b = 0; b < 11; ++b)
    {
        const TMeter& meter = m_score->GetBar (b)->m_meter;
        EXPECT_EQ (meter.m_topNum, meters[b].first) << b;
        EXPECT_EQ (meter.m_botNum, meters[b].second) << b;
        EXPECT_EQ (meter.IsCommonTime(), b < 2) << b;
    }

    // Each clef change of the file stands at the end of the measure before
    // it; a C clef on the line the file names; the sign "none" names no clef.
    ASSERT_EQ (Import (SuiteFile ("12a-Clefs.xml")), 0);
    EXPECT_EQ (m_score->GetTrack (0)->GetClef(), 0);
    std::vector<int> clefs;
    for (int b = 0; b < m_score->GetNumBars(); ++b)
        for (CBarItem* item : Items (*m_score->GetTrkBar (0, b), CLEF_OBJ))
            clefs.push_back (static_cast<CClef&> (*item).m_index);
    EXPECT_EQ (clefs, (std::vector<int> { 2, 3, 1, 11, 9, 10, 1, 0, 6, 5, 4, 7, 8, 13, 0 }));
}


TEST_F (MusicXmlSuiteTest, SpannersLyricsEndingsAndChordSymbolsOfTheFiles)
{
    // A hand-made chord library of C, E flat and G major.
    gGuitarLib.ClearChords();
    for (int root : { 0, 3, 7 })
    {
        CGuitarFrame record;
        std::memset (static_cast<void*> (&record), 0, sizeof (record));
        record.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
        record.m_root = record.m_bass = static_cast<std::uint8_t> (root);
        record.m_numStrings = 6;
        record.m_uniqueID = static_cast<std::int16_t> (root + 1);
        gGuitarLib.AddChord (record);
    }
    struct TCase
    {
        const char* file;
        TItemType type;
        int count;      // items of the type in track 0
        const char* states;
    };
    const TCase cases[] = {
        { "33b-Spanners-Tie.xml", TIE_OBJ, 1, "one tie across the barline" },
        // The cross-voice slur of measure 3 stops (in voice 1) before it starts
        // (in voice 2, after a backup) and is built all the same.
        { "33c-Spanners-Slurs.xml", SLUR_OBJ, 6, "chained, nested and cross-voice slurs" },
        { "23a-Tuplets.xml", TUPLET_OBJ, 7, "seven tuplets of various ratios" },
        { "61a-Lyrics.xml", LYRIC_OBJ, 7, "seven syllables" },
        { "71a-Chordnames.xml", GUITARFRAME_OBJ, 8, "C twice, E flat, G and D sharp (as E flat) of the library; B, A and the rest built by their kinds" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.states);
        ASSERT_EQ (Import (SuiteFile (c.file)), 0) << c.file;
        int count = 0;
        for (int b = 0; b < m_score->GetNumBars(); ++b)
            count += static_cast<int> (Items (*m_score->GetTrkBar (0, b), c.type).size());
        EXPECT_EQ (count, c.count) << c.file;
    }

    // A first ending over measure 2 closed by a backward repeat, a second
    // over measure 3 left open.
    ASSERT_EQ (Import (SuiteFile ("45b-RepeatWithAlternatives.xml")), 0);
    std::vector<juce::String> texts;
    std::vector<int> ends;
    for (int b = 0; b < m_score->GetNumBars(); ++b)
        if (CItemArray* items = m_score->GetBar (b)->GetItems())
            for (CBarItem* r = items->GetFirstRecord(); r != nullptr; r = items->GetRecordAfter (r))
                if (r->m_type == ENDING_OBJ && ! r->IsDeleted())
                {
                    texts.push_back (juce::String (b) + ":" + static_cast<CEnding&> (*r).GetText());
                    ends.push_back (static_cast<CEnding&> (*r).m_endHeight);
                }
    EXPECT_EQ (texts, (std::vector<juce::String> { "1:1.", "2:2." }));
    EXPECT_EQ (ends, (std::vector<int> { CEnding::NEW_HOOK, 0 }));
    EXPECT_EQ (m_score->GetBar (1)->GetRightType(), 3);
}
