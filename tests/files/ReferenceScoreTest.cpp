// The committed reference file tests/files_data/reference.stvx reads back as
// exactly the score the program's own editing operations build today
// (ReferenceScore::Build), and saving it, read or freshly built, gives the
// committed bytes again.
//
// When the native format or the building operations change on purpose,
// regenerate the file with
//     STAVERLY_REGENERATE_REFERENCE=1 make test FILTER='ReferenceScoreTest.*'
// and look at the change (the inflated XML text) before committing it.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "files/FileResult.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "support/NativeFileText.h"
#include "support/ReferenceScore.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    // Where the reference file lies in the source tree.
    juce::File ReferenceFile()
    {
        return TestEnvironment::DataFolder ("files").getChildFile (juce::String ("reference") + NATIVE_EXTENSION);
    }

    // Whether this run rewrites the reference file from the builder.
    bool RegenerateRequested()
    {
        const char* value = std::getenv ("STAVERLY_REGENERATE_REFERENCE");
        return value != nullptr && *value != '\0' && std::string (value) != "0";
    }

    // The live records of an item buffer, each as its bytes, without what
    // the file does not hold: the editing state of a record (needs-update,
    // selected, marked; a new tie asks to be placed until the layout does
    // it) and the dot offset of a note without dots (the chord layout sets
    // one on every head, the writer keeps it only where dots are drawn).
    std::vector<std::vector<std::uint8_t>> LiveRecords (CItemArray* items)
    {
        std::vector<std::vector<std::uint8_t>> records;
        if (items == nullptr)
            return records;
        for (const CBarItem* item : items->GetLiveRecords())
        {
            std::vector<std::uint8_t>& bytes = records.emplace_back (item->GetBytes(), item->GetBytes() + item->m_length);
            auto& record = *reinterpret_cast<CBarItem*> (bytes.data());
            record.SetNeedsUpdate (false);
            record.m_flags = static_cast<std::uint8_t> (record.m_flags & ~(BAR_ITEM_SELECTED | BAR_ITEM_MARKED));
            auto& note = static_cast<CRawNote&> (record);
            if ((item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ) && note.GetNumDots() == 0)
                for (int k = 0; k < note.m_numParts; ++k)
                    note.GetPart (k)->SetDotVOffset (0);
        }
        return records;
    }

    // Compares two lists of records one by one and names the first
    // differing byte of each differing record (type, clock, slot, offset).
    void ExpectSameRecords (const std::vector<std::vector<std::uint8_t>>& read,
                            const std::vector<std::vector<std::uint8_t>>& built, const std::string& where)
    {
        ASSERT_EQ (read.size(), built.size()) << where << ": record count";
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            if (read[i] == built[i])
                continue;
            const CBarItem& item = *reinterpret_cast<const CBarItem*> (built[i].data());
            std::ostringstream message;
            message << where << ", record " << i << " (type " << int (item.m_type) << ", clock " << item.m_clock
                    << ", slot " << item.m_slot << "): length " << read[i].size() << " read, " << built[i].size()
                    << " built";
            for (std::size_t b = 0; b < std::min (read[i].size(), built[i].size()); ++b)
                if (read[i][b] != built[i][b])
                {
                    message << "; byte " << b << " is " << int (read[i][b]) << " read, " << int (built[i][b]) << " built";
                    break;
                }
            ADD_FAILURE() << message.str();
        }
    }

    class ReferenceScoreTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            m_folder = TestEnvironment::MakeTempFolder ("reference");
            // Once per run, before the first test reads the file.
            static bool regenerated = false;
            if (RegenerateRequested() && ! regenerated)
            {
                regenerated = true;
                Regenerate();
            }
        }
        void TearDown() override { ResetProgramGlobals(); }

        // Rewrites the committed file from the builder and says so.
        void Regenerate()
        {
            CScore score;
            ReferenceScore::Build (score);
            ASSERT_EQ (WriteScoreFile (score, ReferenceFile()), ERROR_NONE);
            ResetProgramGlobals();
            CAlert::StartRecording();
            std::cout << "[ REGENERATED ] " << ReferenceFile().getFullPathName() << std::endl;
        }

        juce::File m_folder;
    };
}

// Every structure field the file carries, and every live record of every
// measure and track-bar, is the same in the read score as in the built one;
// the built score holds what the builder's header promises.
TEST_F (ReferenceScoreTest, ReadsAsTheBuiltScore)
{
    ASSERT_TRUE (ReferenceFile().existsAsFile()) << ReferenceFile().getFullPathName();
    CScore read;
    ASSERT_EQ (LoadScoreFile (read, ReferenceFile()), ERROR_NONE);
    CScore built;
    ReferenceScore::Build (built);

    ASSERT_EQ (read.GetNumTracks(), ReferenceScore::NUM_TRACKS);
    ASSERT_EQ (read.GetNumBars(), ReferenceScore::NUM_BARS);
    ASSERT_EQ (read.GetNumLines(), built.GetNumLines());
    ASSERT_EQ (read.GetNumPages(), built.GetNumPages());

    for (int t = 0; t < ReferenceScore::NUM_TRACKS; ++t)
    {
        const CTrack& r = *read.GetTrack (t);
        const CTrack& b = *built.GetTrack (t);
        EXPECT_EQ (r.m_uniqueId, b.m_uniqueId) << "track " << t;
        EXPECT_EQ (r.GetClef(), b.GetClef()) << "track " << t;
        EXPECT_EQ (r.GetKey(), b.GetKey()) << "track " << t;
        EXPECT_EQ (r.GetTransposeClef(), b.GetTransposeClef()) << "track " << t;
    }
    for (int m = 0; m < ReferenceScore::NUM_BARS; ++m)
    {
        const CBar& r = *read.GetBar (m);
        const CBar& b = *built.GetBar (m);
        EXPECT_EQ (r.m_number, b.m_number) << "measure " << m;
        EXPECT_EQ (r.m_meter.m_topNum, b.m_meter.m_topNum) << "measure " << m;
        EXPECT_EQ (r.m_meter.m_botNum, b.m_meter.m_botNum) << "measure " << m;
        EXPECT_EQ (std::memcmp (r.m_meter.m_beamPat, b.m_meter.m_beamPat, sizeof (r.m_meter.m_beamPat)), 0) << "measure " << m;
        ExpectSameRecords (LiveRecords (r.GetItems()), LiveRecords (b.GetItems()), "measure " + std::to_string (m));
        for (int t = 0; t < ReferenceScore::NUM_TRACKS; ++t)
            ExpectSameRecords (LiveRecords (read.GetTrkBar (t, m)->GetItems()), LiveRecords (built.GetTrkBar (t, m)->GetItems()),
                               "track " + std::to_string (t) + ", measure " + std::to_string (m));
    }
    for (int l = 0; l < built.GetNumLines(); ++l)
    {
        const CLine& r = *read.GetLine (l);
        const CLine& b = *built.GetLine (l);
        EXPECT_EQ (r.m_firstBar, b.m_firstBar) << "system " << l;
        EXPECT_EQ (r.m_numBars, b.m_numBars) << "system " << l;
        EXPECT_EQ (r.m_pageNumber, b.m_pageNumber) << "system " << l;
        EXPECT_EQ (r.m_numStaves, b.m_numStaves) << "system " << l;
        for (int s = 0; s < b.m_numStaves; ++s)
        {
            EXPECT_EQ (r.GetStaff (s)->GetClef (0), b.GetStaff (s)->GetClef (0)) << "system " << l << ", staff " << s;
            EXPECT_EQ (r.GetStaff (s)->GetKey(), b.GetStaff (s)->GetKey()) << "system " << l << ", staff " << s;
        }
    }
    for (int p = 0; p < built.GetNumPages(); ++p)
    {
        EXPECT_EQ (read.GetPage (p)->m_topLine, built.GetPage (p)->m_topLine) << "page " << p;
        EXPECT_EQ (read.GetPage (p)->m_numLines, built.GetPage (p)->m_numLines) << "page " << p;
    }

    // What the reference promises: beams, a chord, a tie into the next
    // measure, the key change in every track, the clef change of track 2.
    int beams = 0;
    int chords = 0;
    int ties = 0;
    for (int t = 0; t < ReferenceScore::NUM_TRACKS; ++t)
        for (int m = 0; m < ReferenceScore::NUM_BARS; ++m)
            for (const CBarItem* item : built.GetTrkBar (t, m)->GetItems()->GetLiveRecords())
            {
                beams += item->m_type == BEAM_OBJ;
                ties += item->m_type == TIE_OBJ;
                chords += item->m_type == NOTE_OBJ && static_cast<const CRawNote*> (item)->m_numParts > 1;
            }
    EXPECT_GE (beams, 3);
    EXPECT_EQ (chords, 1);
    EXPECT_EQ (ties, 1);
    for (int t = 0; t < ReferenceScore::NUM_TRACKS; ++t)
    {
        bool keySig = false;
        bool clef = false;
        for (const CBarItem* item : built.GetTrkBar (t, ReferenceScore::CHANGE_BAR)->GetItems()->GetLiveRecords())
        {
            keySig = keySig || item->m_type == KEYSIG_OBJ;
            clef = clef || item->m_type == CLEF_OBJ;
        }
        EXPECT_TRUE (keySig) << "track " << t;
        EXPECT_EQ (clef, t == 2) << "track " << t;
    }
    // The second system starts after the changes and opens with them.
    ASSERT_GE (built.GetNumLines(), 2);
    const CLine& second = *built.GetLine (1);
    ASSERT_GT (second.m_firstBar, ReferenceScore::CHANGE_BAR);
    for (int t = 0; t < ReferenceScore::NUM_TRACKS; ++t)
        EXPECT_EQ (second.GetStaff (t)->GetKey(), ReferenceScore::CHANGED_KEY) << "track " << t;
    EXPECT_EQ (second.GetStaff (2)->GetClef (0), ReferenceScore::CHANGED_CLEF);
}

// Saving gives the committed bytes, whether the score was read from the
// committed file or built now; the writer is deterministic (the same text
// through the same zlib settings), so the compressed bytes are compared.
TEST_F (ReferenceScoreTest, SavesTheCommittedBytes)
{
    ASSERT_TRUE (ReferenceFile().existsAsFile()) << ReferenceFile().getFullPathName();
    juce::MemoryBlock committed;
    ASSERT_TRUE (ReferenceFile().loadFileAsData (committed));

    for (const bool fromFile : { true, false })
    {
        SCOPED_TRACE (fromFile ? "read from the committed file" : "built now");
        CScore score;
        if (fromFile)
        {
            ASSERT_EQ (LoadScoreFile (score, ReferenceFile()), ERROR_NONE);
        }
        else
            ReferenceScore::Build (score);
        const juce::File saved = m_folder.getChildFile (juce::String (fromFile ? "Read" : "Built") + NATIVE_EXTENSION);
        ASSERT_EQ (WriteScoreFile (score, saved), ERROR_NONE);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (saved.loadFileAsData (bytes));
        EXPECT_TRUE (bytes == committed) << NativeFileText::FirstDifference (ReferenceFile(), saved);
        ResetProgramGlobals();
        CAlert::StartRecording();
    }
}
