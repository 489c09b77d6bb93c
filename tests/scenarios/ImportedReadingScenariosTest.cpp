// Scores from other programs brought in through File > Import and read as
// a player reads the page the program shows: each clef before the note it
// precedes and the notes where the clef in force puts them, across the
// systems; the measures numbered from the first after a pickup; a rolled
// chord's wave left of its heads; a flat in the instrument's names on the
// screen and on paper.

#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CItemInk.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/MusicXmlExportFixture.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>

namespace
{
    class ImportedReadingScenariosTest : public ProgramFixture
    {
    protected:
        // The first page printed to a PDF file, its picture written beside
        // the program to be looked at.
        void KeepPrintedPage (const juce::String& pdfName, const juce::String& pictureName)
        {
            const auto pdf = m_root.getChildFile (pdfName);
            ASSERT_TRUE (PrintToPdf (pdf));
            EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (PdfTools::PagePicture (pdf, 1, 100), pictureName));
        }

        // A page picture read as a player looks at it: the rows of its
        // first staff's five lines and the marks under that staff (to ten
        // spaces under its bottom line), each the box of a run of inked
        // columns, left to right; runs that hang from the bottom line (the
        // clef's tail, a mark printed into the staff) are left out.
        struct TMarksUnderTheStaff
        {
            std::vector<int> lines;
            double space = 0.0;
            std::vector<juce::Rectangle<int>> marks;
        };
        static TMarksUnderTheStaff ReadMarksUnderTheStaff (const juce::Image& page)
        {
            TMarksUnderTheStaff read;
            const auto dark = [&page] (int x, int y) { return page.getPixelAt (x, y).getBrightness() < 0.6f; };
            for (int y = 0; y < page.getHeight() && read.lines.size() < 6; ++y)
            {
                int count = 0;
                for (int x = 0; x < page.getWidth(); ++x)
                    count += dark (x, y) ? 1 : 0;
                const bool line = count > page.getWidth() / 3;
                if (line && (read.lines.empty() || y > read.lines.back() + 1))
                    read.lines.push_back (y);
                else if (line)
                    read.lines.back() = y;
            }
            if (read.lines.size() < 5)
                return read;
            read.lines.resize (5);
            read.space = (read.lines[4] - read.lines[0]) / 4.0;
            const int top = read.lines[4] + 1;
            const int bottom = std::min (page.getHeight(), read.lines[4] + static_cast<int> (10.0 * read.space));
            // Letters of one mark stand closer than a space and a half.
            const int apart = std::max (2, static_cast<int> (1.5 * read.space));
            std::vector<juce::Rectangle<int>> runs;
            int lastInked = -apart - 1;
            for (int x = 0; x < page.getWidth(); ++x)
                for (int y = top; y < bottom; ++y)
                    if (dark (x, y))
                    {
                        if (runs.empty() || x - lastInked > apart)
                            runs.emplace_back (x, y, 1, 1);
                        runs.back() = runs.back().getUnion ({ x, y, 1, 1 });
                        lastInked = x;
                    }
            for (const auto& run : runs)
                if (run.getY() > top)
                    read.marks.push_back (run);
            return read;
        }

        // The shown score's first page painted at 200 % by the screen's
        // artist as the window paints it, without the window's selection
        // and page frame (as a page picture is exported).
        static juce::Image PaintedFirstPage()
        {
            CScore& score = *Score();
            const std::int16_t zoom = score.m_zoom;
            score.m_zoom = 200;
            CPage& page = *score.GetPage (0);
            page.Relayout();
            juce::Image picture;
            {
                const juce::ScopedValueSetter<bool> exporting (gExportingImage, true);
                picture = TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight(), [&page] { page.Draw(); });
            }
            score.m_zoom = zoom;
            page.Relayout();
            return picture;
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
    ASSERT_TRUE (ImportCopy (MusicXmlFixture::RealFileCase ("midmeasure-clefs.musicxml"), "Clef Changes.musicxml"));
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
    ASSERT_TRUE (ImportCopy (MusicXmlFixture::RealFileCase ("pickup-numbers.musicxml"), "Pickup.musicxml"));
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
    ASSERT_TRUE (ImportCopy (MusicXmlFixture::RealFileCase ("other-dynamics-fmf.musicxml"), "Horn.musicxml"));
    KeepPrintedPage ("Horn.pdf", "import-fmf-size.png");
    CScore& score = *Score();
    const std::int16_t zoom = score.m_zoom;
    CPage& page = MusicXmlFixture::DrawFirstPageOnce (score, 400);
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

// A horn's "fmf" written as the dynamics' letters under its first note, an
// mf at beat 3 and italic "dolce" words under the staff in measure 2,
// imported through File > Import, shown and printed through File > Print:
// on the printed page (200 dots an inch) as in the window, the three stand
// under the staff, the fmf's letters on the mf's row (their feet within
// half a space), and each mark's ink lies as many spaces under the
// staff's bottom line on paper as on the screen (within a quarter of a
// space). The fmf printed inside the staff, over its note. The pages are
// kept beside the program as import-dynamic-letters-printed.png and
// import-dynamic-letters-window.png.
TEST_F (ImportedReadingScenariosTest, DynamicLettersPrintWhereTheScreenShowsThem)
{
    const auto file = MusicXmlFixture::RealFileCase ("printed-dynamic-letters.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
    ASSERT_TRUE (ImportCopy (file, "Horn letters.musicxml"));
    TestEnvironment::WritePictureBesideProgram (PagePicture (0), "import-dynamic-letters-window.png");
    const juce::Image window = PaintedFirstPage();
    ASSERT_TRUE (window.isValid());
    const auto pdf = m_root.getChildFile ("Horn letters.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const juce::Image printed = PdfTools::PagePicture (pdf, 1, 200);
    ASSERT_TRUE (printed.isValid());
    TestEnvironment::WritePictureBesideProgram (printed, "import-dynamic-letters-printed.png");

    const TMarksUnderTheStaff onScreen = ReadMarksUnderTheStaff (window);
    const TMarksUnderTheStaff onPaper = ReadMarksUnderTheStaff (printed);
    ASSERT_EQ (onScreen.lines.size(), 5u);
    ASSERT_EQ (onPaper.lines.size(), 5u);
    const juce::StringArray names { "fmf", "mf", "dolce" };
    const auto describe = [] (const TMarksUnderTheStaff& read) {
        juce::String text = "lines at " + juce::String (read.lines.front()) + " to " + juce::String (read.lines.back()) + ", marks";
        for (const auto& mark : read.marks)
            text << " (" << mark.toString() << ")";
        return text;
    };
    ASSERT_EQ (onScreen.marks.size(), 3u) << "on the screen: " << describe (onScreen);
    ASSERT_EQ (onPaper.marks.size(), 3u) << "on paper, the fmf under the staff, the mf and dolce: " << describe (onPaper);
    // Spaces under the bottom line.
    const auto under = [] (const TMarksUnderTheStaff& read, int y) { return (y - read.lines[4]) / read.space; };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (names[i]);
        EXPECT_NEAR (under (onPaper, onPaper.marks[(std::size_t) i].getY()), under (onScreen, onScreen.marks[(std::size_t) i].getY()), 0.25) << "its top";
        EXPECT_NEAR (under (onPaper, onPaper.marks[(std::size_t) i].getBottom()), under (onScreen, onScreen.marks[(std::size_t) i].getBottom()), 0.25) << "its foot";
    }
    EXPECT_NEAR (under (onPaper, onPaper.marks[0].getBottom()), under (onPaper, onPaper.marks[1].getBottom()), 0.5) << "fmf's foot against the mf's, printed; "
                                                                                                                        << describe (onPaper) << "; on the screen " << describe (onScreen);
}

// A cello's F2 tied over a system break, imported through File > Import and
// printed through File > Print: on the printed page (300 dots an inch) the
// tie's second half, under the second system's bottom line, is as long in
// staff spaces as the screen draws it (within 0.06 of a space), where its
// tips had thinned out to nothing on paper and left a sliver an eighth of
// a space shorter.
// The page is kept beside the program as import-tie-across-a-break.png.
TEST_F (ImportedReadingScenariosTest, PrintedTieHalfIsAsLongAsOnScreen)
{
    const auto file = MusicXmlFixture::RealFileCase ("tie-across-a-system-break.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
    ASSERT_TRUE (ImportCopy (file, "Cello.musicxml"));
    CScore& score = *Score();
    ASSERT_EQ (score.GetNumLines(), 2);

    // The screen: the second arc drawn, through the real notehead widths.
    double screenSpaces = 0.0;
    {
        const std::int16_t zoom = score.m_zoom;
        const juce::ScopedValueSetter<CScore*> current (gScore, &score);
        score.m_zoom = 100;
        score.GetPage (0)->Relayout();
        CLine& second = *score.GetLine (1);
        second.LinkChain();
        const float space = second.GetStaff (0)->GetSpaceSize (0);
        CRecordingArtist artist;
        DrawnGlyphBoxes::UseRealWidths (artist, second.GetStaff (0)->GetMusicFontSize (0), DrawnGlyphBoxes::NoteheadGlyphs());
        artist.RecordPage (score, 0, false);
        const auto arcs = artist.Named ("DrawArcCurve");
        ASSERT_EQ (arcs.size(), 2u) << artist.Dump();
        // x0 y0 xc yc x3 y3 ...
        screenSpaces = (arcs[1].m_args[4] - arcs[1].m_args[0]) / space;
        score.m_zoom = zoom;
        score.GetPage (0)->Relayout();
    }

    const auto pdf = m_root.getChildFile ("Cello.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const juce::Image page = PdfTools::PagePicture (pdf, 1, 300);
    ASSERT_TRUE (page.isValid());
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (PdfTools::PagePicture (pdf, 1, 100), "import-tie-across-a-break.png"));
    const auto dark = [&page] (int x, int y) { return page.getPixelAt (x, y).getBrightness() < 0.5f; };

    // The staff lines: rows dark over a third of the sheet, one row a line.
    std::vector<int> lines;
    for (int y = 0; y < page.getHeight(); ++y)
    {
        int count = 0;
        for (int x = 0; x < page.getWidth(); ++x)
            count += dark (x, y) ? 1 : 0;
        if (count > page.getWidth() / 3 && (lines.empty() || y > lines.back() + 1))
            lines.push_back (y);
        else if (count > page.getWidth() / 3)
            lines.back() = y;
    }
    ASSERT_EQ (lines.size(), 10u);
    const int bottom = lines[9];
    const double space = (lines[9] - lines[5]) / 4.0;

    // The ink in the band under the second system's bottom line, below the
    // F2's head: the tie's half alone, from its first column on.
    int left = -1, right = -1;
    for (int x = 0; x < page.getWidth(); ++x)
    {
        bool inked = false;
        for (int y = bottom + static_cast<int> (1.1 * space); y < bottom + static_cast<int> (3.0 * space) && ! inked; ++y)
            inked = dark (x, y);
        if (inked && left < 0)
            left = x;
        if (inked)
            right = x;
        else if (left >= 0)
            break;
    }
    ASSERT_GE (left, 0);
    const double printedSpaces = (right - left + 1) / space;
    EXPECT_NEAR (printedSpaces, screenSpaces, 0.06) << "printed " << printedSpaces << " spaces, drawn " << screenSpaces;
}

// A piano's rolled chords (real-file-cases: an arpeggio, one rolled down,
// one up, and a chord marked not to roll) brought in through File > Import:
// the page the window shows has a wave just left of each rolled chord,
// reaching from its lowest head to its highest, with its arrow on the wave,
// clear of the heads; the chord not rolled has none. The imported waves were
// drawn under the heads. The page is kept beside the program as
// import-arpeggio-chords.png.
TEST_F (ImportedReadingScenariosTest, RolledChordsShowTheirWavesLeftOfTheHeads)
{
    ASSERT_TRUE (ImportCopy (MusicXmlFixture::RealFileCase ("arpeggio-chords.musicxml"), "Rolled Chords.musicxml"));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (PagePicture (0), "import-arpeggio-chords.png"));
    constexpr std::uint16_t wave = 0xEAA9, arrowUp = 0xEB78, arrowDown = 0xEB7C;
    CRecordingArtist artist;
    const float musicSize = Score()->GetLine (0)->GetStaff (0)->GetMusicFontSize (0);
    const float space = Score()->GetLine (0)->GetStaff (0)->GetSpaceSize (0);
    DrawnGlyphBoxes::UseRealWidths (artist, musicSize, DrawnGlyphBoxes::NoteheadGlyphs());
    DrawnGlyphBoxes::UseRealWidths (artist, musicSize, { arrowUp, arrowDown });
    artist.RecordPage (*Score(), 0, false);

    // Each chord's heads by their left edge; each wave by its line's x.
    std::map<int, std::pair<float, float>> chords;   // left edge: highest and lowest head middles
    for (const auto& head : DrawnGlyphBoxes::Boxes (artist, DrawnGlyphBoxes::NoteheadGlyphs()))
    {
        const int left = juce::roundToInt (head.box.getX());
        auto [it, added] = chords.try_emplace (left, head.box.getCentreY(), head.box.getCentreY());
        it->second = { std::min (it->second.first, head.box.getCentreY()), std::max (it->second.second, head.box.getCentreY()) };
    }
    ASSERT_EQ (chords.size(), 4u);
    juce::StringArray waves;
    for (const auto& call : artist.Named ("DrawGlyphLine"))
    {
        if (static_cast<std::uint16_t> (call.m_args[4]) != wave)
            continue;
        // The chord the wave stands before: the first whose heads lie right of it.
        const auto chord = chords.upper_bound (static_cast<int> (call.m_args[0]));
        ASSERT_NE (chord, chords.end());
        const float gap = static_cast<float> (chord->first - call.m_args[0]);
        const bool spans = std::max (call.m_args[1], call.m_args[3]) >= chord->second.second
                           && std::min (call.m_args[1], call.m_args[3]) <= chord->second.first + 1.0f;
        waves.add ("chord " + juce::String (std::distance (chords.begin(), chord) + 1) + (gap > space / 4.0f && gap < 2.5f * space ? " left" : " not left")
                   + (spans ? " spanning" : " short"));
    }
    EXPECT_EQ (waves.joinIntoString (", "), "chord 1 left spanning, chord 2 left spanning, chord 3 left spanning");
    const auto arrows = DrawnGlyphBoxes::Boxes (artist, { arrowUp, arrowDown });
    ASSERT_EQ (arrows.size(), 2u);
    EXPECT_EQ (arrows[0].code, arrowDown);
    EXPECT_EQ (arrows[1].code, arrowUp);
    for (const auto& arrow : arrows)
        for (const auto& head : DrawnGlyphBoxes::Boxes (artist, DrawnGlyphBoxes::NoteheadGlyphs()))
            EXPECT_FALSE (DrawnGlyphBoxes::Overlap (arrow, head)) << DrawnGlyphBoxes::Describe (arrow) << " on " << DrawnGlyphBoxes::Describe (head);
}

// A trumpet part named "B♭ Trumpet", "B♭ Tpt." over its second system,
// brought in through File > Import and printed through File > Print: in
// the PDF each name's flat is set in the music font and its letters in
// the names' text font, which has no flat (its empty box for a missing
// character was printed). The window's page and the printed page are kept
// beside the program as import-flat-names-window.png and
// import-flat-names-printed.png.
TEST_F (ImportedReadingScenariosTest, PartNamesShowAndPrintTheirFlat)
{
    const auto file = MusicXmlFixture::RealFileCase ("flat-in-part-names.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
    ASSERT_TRUE (ImportCopy (file, "Trumpet names.musicxml"));
    TestEnvironment::WritePictureBesideProgram (PaintedFirstPage(), "import-flat-names-window.png");
    const auto pdf = m_root.getChildFile ("Trumpet names.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    TestEnvironment::WritePictureBesideProgram (PdfTools::PagePicture (pdf, 1, 200), "import-flat-names-printed.png");

    const juce::String flat = juce::String::charToString (0x266D);
    // The family of the music font file the program carries.
    const juce::String musicFamily = "Bravura";
    juce::StringArray runs;
    int flats = 0;
    for (const auto& run : PdfTools::FontRuns (pdf, 1))
    {
        runs.add (run.text + " in " + run.family);
        if (! run.text.contains (flat))
            continue;
        ++flats;
        EXPECT_EQ (run.text.trim(), flat) << "the flat set in the letters' font";
        EXPECT_TRUE (run.family.containsIgnoreCase (musicFamily)) << run.family;
    }
    EXPECT_EQ (flats, 2) << runs.joinIntoString ("\n");
    for (const char* letters : { "Trumpet", "Tpt." })
    {
        const bool found = std::any_of (runs.begin(), runs.end(), [&] (const juce::String& run) {
            return run.contains (letters) && ! run.containsIgnoreCase (musicFamily);
        });
        EXPECT_TRUE (found) << letters << " in a text font:\n" << runs.joinIntoString ("\n");
    }
}
