// Scores from other programs brought in through File > Import and read as
// a player reads the page the program shows: each clef before the note it
// precedes and the notes where the clef in force puts them, across the
// systems; the measures numbered from the first after a pickup.

#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/CArtistSwap.h"
#include "render/PageViewGlobals.h"
#include "support/CItemInk.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace
{
    class ImportedReadingScenariosTest : public ProgramFixture
    {
    protected:
        // A file of the test data copied under a name of its own and
        // brought in through File > Import; true when it is the current
        // score.
        bool Import (const juce::File& data, const juce::String& name)
        {
            const auto source = m_root.getChildFile (name);
            if (! data.copyFileTo (source))
                return false;
            const CScore* const previous = Score();
            AnswerFileChooser (source);
            if (! Perform (CMD_IMPORT))
                return false;
            return RunLoopUntil ([previous] { return Score() != nullptr && Score() != previous; });
        }

        // The first page printed to a PDF file, its picture written beside
        // the program to be looked at.
        void KeepPrintedPage (const juce::String& pdfName, const juce::String& pictureName)
        {
            const auto pdf = m_root.getChildFile (pdfName);
            ASSERT_TRUE (PrintToPdf (pdf));
            EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (PdfTools::PagePicture (pdf, 1, 100), pictureName));
        }

        // The shown score's first page drawn as the window draws it, through
        // an artist that answers the real advances of clefs and heads; each
        // system's staff rows of its first track read left to right.
        static std::vector<std::array<juce::String, 2>> ReadFirstPage()
        {
            CRecordingArtist artist;
            return DrawnGlyphBoxes::ReadClefRows (*Score(), 0, artist, false);
        }
    };
}

// A piano part whose lower staff changes clef at a measure's start, at
// beat 2, before a measure's last note, at the second system's first
// measure and twice a beat apart, imported through File > Import: the page
// the window shows reads every clef before its note and the bass clef
// carried on to the third system, which opens with it. The printed page
// is kept beside the program as import-midmeasure-clefs.png.
TEST_F (ImportedReadingScenariosTest, ClefChangesStandBeforeTheirNotes)
{
    ASSERT_TRUE (Import (TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/midmeasure-clefs.musicxml"),
                         "Clef Changes.musicxml"));
    ASSERT_EQ (Score()->GetNumLines(), 3);
    KeepPrintedPage ("Clef Changes.pdf", "import-midmeasure-clefs.png");
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-midmeasure-clefs-window.png");

    const auto systems = ReadFirstPage();
    ASSERT_EQ (systems.size(), 3u);
    EXPECT_EQ (systems[0][1], "F" "nnnn" "G" "nnnn" "nFnnn" "nnnGn" "F");
    EXPECT_EQ (systems[1][1], "F" "nnnn" "nGnFnn" "nnnn" "nnnn");
    EXPECT_EQ (systems[2][1], "F" "nnnn" "nnnn");
    EXPECT_EQ (systems[2][0], "G" "nnnn" "nnnn");
}

// A trumpet part that opens with a one-quarter pickup, imported through
// File > Import and printed: the printed page numbers the second system's
// first measure 3 and shows no number over the pickup, where the number of
// the measure after it stood. The page is kept beside the program as
// import-pickup-numbers.png.
TEST_F (ImportedReadingScenariosTest, PickupStandsUnnumbered)
{
    ASSERT_TRUE (Import (TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/pickup-numbers.musicxml"),
                         "Pickup.musicxml"));
    ASSERT_EQ (Score()->GetNumLines(), 2);
    const auto pdf = m_root.getChildFile ("Pickup.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (PdfTools::PagePicture (pdf, 1, 100), "import-pickup-numbers.png"));
    juce::StringArray numbers;
    for (const auto& word : PdfTools::Words (pdf, 1))
        if (word.text.isNotEmpty() && word.text.containsOnly ("0123456789"))
            numbers.add (word.text);
    EXPECT_EQ (numbers.joinIntoString (" "), "3");
}

// A horn's "fmf" written as letters and an mf beside it, imported through
// File > Import: painted at 400 % as the window paints them, the letters
// stand as tall as the mark (within 2 %), where they stood a fifteenth
// taller. The printed page is kept beside the program as
// import-fmf-size.png.
TEST_F (ImportedReadingScenariosTest, DynamicLettersMatchTheMarks)
{
    ASSERT_TRUE (Import (TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/other-dynamics-fmf.musicxml"),
                         "Horn.musicxml"));
    KeepPrintedPage ("Horn.pdf", "import-fmf-size.png");
    CScore& score = *Score();
    const std::int16_t zoom = score.m_zoom;
    score.m_zoom = 400;
    CPage& page = *score.GetPage (0);
    page.Relayout();
    {
        CRecordingArtist artist;
        const CArtistSwap recording (artist);
        page.Draw();
    }
    CLine& line = *score.GetLine (0);
    line.LinkChain();
    const CStaff& staff = *line.GetStaff (0);
    CItemInk painter ({ 0, staff.GetTop (0), score.GetPageWidth() * 4, static_cast<int> (30.0f * staff.GetSpaceSize (0)) });
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    std::map<int, int> heights;
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        if (item->m_type == TEXT_OBJ || item->m_type == DYNAMIC_OBJ)
        {
            int top = INT_MAX, bottom = INT_MIN;
            for (const auto pixel : painter.Paint (trkBar, *item))
            {
                top = std::min (top, pixel.y);
                bottom = std::max (bottom, pixel.y);
            }
            heights[static_cast<int> (item->m_type)] = bottom - top + 1;
        }
    score.m_zoom = zoom;
    page.Relayout();
    ASSERT_EQ (heights.size(), 2u);
    const int letters = heights[static_cast<int> (TEXT_OBJ)];
    const int mark = heights[static_cast<int> (DYNAMIC_OBJ)];
    EXPECT_LE (std::abs (letters - mark), std::max (1.0, 0.02 * mark)) << "fmf " << letters << " pixels tall, mf " << mark;
}
