// A string quartet written by another notation program, brought in through
// File > Import and printed to a PDF file, read back from the PDF as a
// player would read the page: one title, the copyright on every page, the
// page breaks the file asks for, the tempo mark on one line, measure
// numbers and short names on later systems, and every part's dynamics
// under its own staff.

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "items/CExpression.h"
#include "items/CGuitarFrame.h"
#include "model/items/CTrack.h"
#include "model/items/NoteCodeLinks.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarEntry.h"
#include "platform/CPrintDestinations.h"
#include "render/CArtist.h"
#include "render/ChordTables.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/dialogs/CPrintDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace
{
    // The page rendered at this many pixels an inch, to be looked at and
    // read.
    constexpr int QUARTET_DPI = 100;

    // Ink, the grey of a thin line's smoothed edge included.
    bool Dark (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getBrightness() < 0.75f;
    }

    // A staff as the rendered page shows it: the rows of its top and bottom
    // lines and the space between two lines, in pixels.
    struct TStaffRows
    {
        int top = 0;
        int bottom = 0;
        double space = 0.0;
    };

    // The staves of a rendered page, top to bottom: rows dark across most of
    // the page's width are staff lines, and five lines close together one
    // staff.
    std::vector<TStaffRows> FindStaves (const juce::Image& image)
    {
        std::vector<int> lines;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            int dark = 0;
            for (int x = 0; x < image.getWidth(); ++x)
                dark += Dark (image, x, y) ? 1 : 0;
            if (dark > image.getWidth() / 2 && (lines.empty() || lines.back() < y - 1))
                lines.push_back (y);
        }
        std::vector<TStaffRows> staves;
        for (size_t i = 0; i + 4 < lines.size();)
        {
            const int space = lines[i + 1] - lines[i];
            bool even = true;
            for (size_t k = 1; k < 5; ++k)
                even = even && std::abs (lines[i + k] - lines[i + k - 1] - space) <= 1;
            if (! even)
            {
                ++i;
                continue;
            }
            staves.push_back ({ lines[i], lines[i + 4], (lines[i + 4] - lines[i]) / 4.0 });
            i += 5;
        }
        return staves;
    }

    // The columns of the staff's bar lines, left to right: columns dark from
    // its top line to its bottom line (a stem is shorter than the staff;
    // some clefs are not).
    std::vector<int> FindBarLines (const juce::Image& image, const TStaffRows& staff)
    {
        std::vector<int> columns;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            bool through = true;
            for (int y = staff.top; y <= staff.bottom && through; ++y)
                through = Dark (image, x, y);
            if (through && (columns.empty() || columns.back() < x - 2))
                columns.push_back (x);
        }
        return columns;
    }

    // The dark pixels in a band under the staff, from and to so many spaces
    // below its bottom line, across the columns given.
    int InkUnder (const juce::Image& image, const TStaffRows& staff, int left, int right, double fromSpaces, double toSpaces)
    {
        int ink = 0;
        const int top = staff.bottom + juce::roundToInt (fromSpaces * staff.space);
        const int bottom = std::min (image.getHeight(), staff.bottom + juce::roundToInt (toSpaces * staff.space));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                ink += Dark (image, x, y) ? 1 : 0;
        return ink;
    }

    class ImportScenariosTest : public ProgramFixture
    {
    protected:
        // File > Import with the file chosen in the chooser; true when the
        // imported score is the current one.
        bool Import (const juce::File& source)
        {
            AnswerFileChooser (source);
            if (! Perform (CMD_IMPORT))
                return false;
            RunLoopUntil ([] { return Score() != nullptr; });
            return Score() != nullptr;
        }

        // A page of the PDF rendered, and written beside the program to be
        // looked at.
        juce::Image RenderPage (const juce::File& pdf, int page, const juce::String& name)
        {
            const auto image = PdfTools::PagePicture (pdf, page, QUARTET_DPI);
            if (image.isValid())
                TestEnvironment::WritePictureBesideProgram (image, name);
            return image;
        }

        // The page's words with that text, top to bottom.
        static std::vector<juce::Rectangle<double>> Boxes (const std::vector<PdfTools::TWord>& words, const juce::String& text)
        {
            std::vector<juce::Rectangle<double>> boxes;
            for (const auto& word : words)
                if (word.text == text)
                    boxes.push_back (word.box);
            std::sort (boxes.begin(), boxes.end(), [] (const auto& a, const auto& b) { return a.getY() < b.getY(); });
            return boxes;
        }

        // The page's words, for messages.
        static juce::String List (const std::vector<PdfTools::TWord>& words)
        {
            juce::String text;
            for (const auto& word : words)
                if (word.text.isNotEmpty())
                    text << word.text << " @" << juce::String (word.box.getX(), 1) << "," << juce::String (word.box.getY(), 1) << "  ";
            return text;
        }
    };
}

// The quartet's twelve measures come out as the file lays them out, the
// printed pages read back from the PDF: one title, the copyright at the foot
// of each page, the file's system and page breaks, a page number on the
// second page, measure numbers and short names at the later systems'
// starts, and the tempo's word and metronome mark on one line.
TEST_F (ImportScenariosTest, QuartetPrintsAsTheFileLaysItOut)
{
    const auto source = m_root.getChildFile ("Quartet Sketch.xml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("quartet-sketch.xml").copyFileTo (source));
    ASSERT_TRUE (Import (source));
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-quartet-window.png");

    const auto pdf = m_root.getChildFile ("Quartet Sketch.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    RenderPage (pdf, 1, "import-quartet-page1.png");
    RenderPage (pdf, 2, "import-quartet-page2.png");
    EXPECT_EQ (PdfTools::Info (pdf, "Pages"), juce::String ("2")) << "measures 5 and 9 begin a system and a page";

    const auto page1 = PdfTools::Words (pdf, 1);
    const auto page2 = PdfTools::Words (pdf, 2);
    EXPECT_EQ (Boxes (page1, "Quartet").size(), 1u) << List (page1);
    EXPECT_EQ (Boxes (page1, "Copyright").size(), 1u) << List (page1);
    EXPECT_EQ (Boxes (page2, "Copyright").size(), 1u) << List (page2);
    EXPECT_EQ (Boxes (page2, "2").size(), 1u) << "the second page's number: " << List (page2);

    // The systems after the first begin with their measure's number and
    // name each part by its short name.
    EXPECT_EQ (Boxes (page1, "5").size(), 1u) << List (page1);
    EXPECT_EQ (Boxes (page2, "9").size(), 1u) << List (page2);
    EXPECT_EQ (Boxes (page1, "Vln.").size(), 2u) << List (page1);
    EXPECT_EQ (Boxes (page1, "Vc.").size(), 1u) << List (page1);
    EXPECT_EQ (Boxes (page2, "Vla.").size(), 1u) << List (page2);

    // "Allegretto (♩ = 84)": the word first, then the mark, on one line.
    const auto word = PdfTools::WordBounds (pdf, 1, "Allegretto");
    const auto opening = PdfTools::WordBounds (pdf, 1, "(");
    const auto beats = PdfTools::WordBounds (pdf, 1, "84");
    ASSERT_FALSE (word.isEmpty() || opening.isEmpty() || beats.isEmpty()) << List (page1);
    EXPECT_LT (word.getRight(), opening.getX()) << List (page1);
    EXPECT_NEAR (word.getBottom(), beats.getBottom(), 2.0) << List (page1);
}

// Every part's dynamics and hairpins stand under its own staff, at the
// rendered page: the ink under each staff of the first system in the first
// measure (a dynamic at its first beat in every part) and in the third (a
// hairpin in the second and fourth parts), and none far below the last
// staff, where a mark of the last part would fall onto the next system.
TEST_F (ImportScenariosTest, QuartetDynamicsStandUnderTheirOwnStaves)
{
    const auto source = m_root.getChildFile ("Quartet Sketch.xml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("quartet-sketch.xml").copyFileTo (source));
    ASSERT_TRUE (Import (source));
    const auto pdf = m_root.getChildFile ("Quartet Sketch.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto page = RenderPage (pdf, 1, "import-quartet-dynamics.png");
    ASSERT_TRUE (page.isValid());

    const auto staves = FindStaves (page);
    ASSERT_GE (staves.size(), 4u);
    // The system starts where its staff lines do; the bar lines after it
    // are the bass staff's (a treble or alto clef's upright stroke would
    // pass for one).
    int systemLeft = 0;
    while (systemLeft < page.getWidth() && ! Dark (page, systemLeft, staves[3].top))
        ++systemLeft;
    auto bars = FindBarLines (page, staves[3]);
    bars.erase (std::remove_if (bars.begin(), bars.end(), [&] (int x) { return x < systemLeft + 2 * staves[3].space; }), bars.end());
    ASSERT_GE (bars.size(), 3u) << "the ends of measures 1 to 3";
    // Measure 1 from a little after the system's start (past its bracket
    // and the clef's tail), measure 3 between its bar lines.
    const int firstLeft = systemLeft + juce::roundToInt (3 * staves[3].space);
    const int firstRight = bars[0];
    const int thirdLeft = bars[1] + 2;
    const int thirdRight = bars[2] - 2;
    // A dynamic's glyph at this size leaves this many dark pixels and more;
    // a stem reaching into the band leaves a handful.
    constexpr int MARK_INK = 25;
    const char* const parts[] = { "Violin I", "Violin II", "Viola", "Violoncello" };
    for (size_t part = 0; part < 4; ++part)
    {
        SCOPED_TRACE (parts[part]);
        const auto& staff = staves[part];
        // Under the staff, above the next one: from one and a half spaces
        // under the bottom line to five (the next staff stands six and a
        // half spaces away).
        EXPECT_GE (InkUnder (page, staff, firstLeft, firstRight, 1.5, 5.0), MARK_INK) << "no dynamic under the staff";
        if (part == 1 || part == 3)
        {
            EXPECT_GE (InkUnder (page, staff, thirdLeft, thirdRight, 1.0, 5.0), thirdRight - thirdLeft) << "no hairpin under the staff";
        }
    }
    // Nothing of the last part's marks far under its staff, down to the
    // next system's measure number (three spaces over its top line), or the
    // page's foot.
    const auto& last = staves[3];
    const double room = staves.size() > 4 ? (staves[4].top - last.bottom) / last.space - 3.0 : 14.0;
    EXPECT_EQ (InkUnder (page, last, firstLeft, thirdRight, 6.0, room), 0);
}

// The quartet's first page after its dynamics and names are set: "fp" and
// "ppp" at one spot read as two words, and every instrument name of the
// first system lies right of the page's left margin and ends a visible gap
// left of where the system's staves begin (its left line). The page is
// kept beside the program as import-quartet-names.png.
TEST_F (ImportScenariosTest, QuartetNamesAndTwoDynamicsReadApart)
{
    const auto source = m_root.getChildFile ("Quartet Sketch.xml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("quartet-sketch.xml").copyFileTo (source));
    ASSERT_TRUE (Import (source));
    const auto pdf = m_root.getChildFile ("Quartet Sketch.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto page = RenderPage (pdf, 1, "import-quartet-names.png");
    ASSERT_TRUE (page.isValid());
    const auto words = PdfTools::Words (pdf, 1);

    // Under the second violin's staff of the second system, in measure 6:
    // the ink of "fp" and of "ppp" in two runs of columns with blank columns
    // between them (the music font's glyphs have no letters pdftotext could
    // read; the slant of the italic marks narrows the gap their advances
    // leave).
    {
        const auto staves = FindStaves (page);
        ASSERT_GE (staves.size(), 6u);
        const auto& staff = staves[5];
        auto bars = FindBarLines (page, staff);
        ASSERT_GE (bars.size(), 3u);
        const int top = staff.bottom + juce::roundToInt (1.0 * staff.space);
        const int bottom = staff.bottom + juce::roundToInt (5.0 * staff.space);
        std::vector<int> runs;
        int lastInk = -1000;
        for (int x = bars[bars.size() - 4] + 2; x < bars[bars.size() - 3] - 2; ++x)
        {
            bool ink = false;
            for (int y = top; y < bottom && ! ink; ++y)
                ink = Dark (page, x, y);
            if (! ink)
                continue;
            if (x - lastInk > 2)
                runs.push_back (x);
            lastInk = x;
        }
        juce::String found;
        for (int x : bars)
            found << " bar " << x;
        for (int x : runs)
            found << " run " << x;
        EXPECT_EQ (runs.size(), 2u) << "fp and ppp apart:" << found;
    }

    // Points to the rendered page's pixels and back.
    const double pixelsPerPoint = QUARTET_DPI / 72.0;
    // The file's left margin: 80 tenths of 7.05556 mm per 40.
    const double marginPoints = 80.0 * 7.05556 / 40.0 / 25.4 * 72.0;
    const auto staves = FindStaves (page);
    ASSERT_GE (staves.size(), 4u);
    const char* const names[] = { "Violin", "Violin", "Viola", "Violoncello" };
    for (size_t part = 0; part < 4; ++part)
    {
        SCOPED_TRACE (names[part]);
        const auto& staff = staves[part];
        int systemLeft = 0;
        while (systemLeft < page.getWidth() && ! Dark (page, systemLeft, staff.top))
            ++systemLeft;
        // The name whose box stands at this staff's height.
        const double middle = (staff.top + staff.bottom) / 2.0 / pixelsPerPoint;
        juce::Rectangle<double> name;
        for (const auto& box : Boxes (words, names[part]))
            if (std::abs (box.getCentreY() - middle) < 2.0 * staff.space / pixelsPerPoint)
                name = box;
        ASSERT_FALSE (name.isEmpty()) << List (words);
        EXPECT_GE (name.getX(), marginPoints - 0.5);
        // A visible gap between the name and the staves' left line.
        EXPECT_LE (name.getRight(), systemLeft / pixelsPerPoint - 1.0);
    }
}

// File > New, a string quartet from its template with a copyright, printed:
// the furniture an imported score gets comes with it: the short names on
// the later systems, the page number from the second page and the
// copyright on every page. The first page is kept
// beside the program as new-quartet-page1.png.
TEST_F (ImportScenariosTest, NewQuartetPrintsWithItsFurniture)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet", [] (CNewScoreDlg& dialog) {
        TypeInto (dialog.m_textBoxes[0], "New Quartet");
        TypeInto (dialog.m_textBoxes[2], "Copyright 2026 Tester");
    }));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    CScore& score = *Score();
    ASSERT_GE (score.GetNumPages(), 2) << "the template's measures fill more than a page";

    const auto pdf = m_root.getChildFile ("New Quartet.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    RenderPage (pdf, 1, "new-quartet-page1.png");
    const auto page1 = PdfTools::Words (pdf, 1);
    const auto page2 = PdfTools::Words (pdf, 2);
    EXPECT_EQ (Boxes (page1, "Copyright").size(), 1u) << List (page1);
    EXPECT_EQ (Boxes (page2, "Copyright").size(), 1u) << List (page2);
    EXPECT_EQ (Boxes (page2, "2").size(), 1u) << "the second page's number: " << List (page2);
    // The second system names every part by its short name.
    const CLine& second = *score.GetLine (1);
    const auto& secondPage = second.m_pageNumber == 0 ? page1 : page2;
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        const CTrack& track = *score.GetTrack (t);
        const juce::String abbreviation = juce::String::fromUTF8 (track.m_abbr).upToFirstOccurrenceOf (" ", false, false);
        ASSERT_TRUE (abbreviation.isNotEmpty()) << t;
        EXPECT_GE (Boxes (secondPage, abbreviation).size(), 1u) << abbreviation << ": " << List (secondPage);
    }
}

// A quartet whose file gives no print breaks, only its distances, imported
// through File > Import and printed: each full page carries the two systems
// the file's layout leaves room for, as eight staves on the rendered page, the
// second system under the first as far as the file's system distance
// says. The window is kept beside the program as import-unbroken-window.png
// and the first page as import-unbroken-page1.png.
TEST_F (ImportScenariosTest, UnbrokenQuartetFillsEachPageWithTwoSystems)
{
    const auto source = m_root.getChildFile ("Quartet Unbroken.xml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("quartet-unbroken.xml").copyFileTo (source));
    ASSERT_TRUE (Import (source));
    ASSERT_TRUE (ScoreSettled());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-unbroken-window.png");
    CScore& score = *Score();
    // However many systems the measures need, every page but the last
    // holds two, and the last the one or two left.
    const int systems = score.GetNumLines();
    ASSERT_GE (systems, 4);
    ASSERT_EQ (score.GetNumPages(), (systems + 1) / 2);
    for (int p = 0; p < score.GetNumPages(); ++p)
        EXPECT_EQ (score.GetPage (p)->m_numLines, p < score.GetNumPages() - 1 ? 2 : systems - 2 * p) << p;

    const auto pdf = m_root.getChildFile ("Quartet Unbroken.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    EXPECT_EQ (PdfTools::Info (pdf, "Pages"), juce::String (score.GetNumPages()));
    const auto page = RenderPage (pdf, 1, "import-unbroken-page1.png");
    ASSERT_TRUE (page.isValid());
    const auto staves = FindStaves (page);
    ASSERT_EQ (staves.size(), 8u) << "two systems of four staves";
    // 65 tenths between the staves of a system (10.5 spaces top to top),
    // 120 between the systems (16 spaces from the fourth staff's top to the
    // fifth's).
    for (size_t s = 1; s < staves.size(); ++s)
        EXPECT_NEAR ((staves[s].top - staves[s - 1].top) / staves[s].space, s == 4 ? 16.0 : 10.5, 0.5) << "staff " << s;
}

// File > New, a string quartet from its template: every system after the
// first begins with its first measure's number, drawn at the system's
// left end above its top staff, as the page draws it through the
// recording artist.
TEST_F (ImportScenariosTest, NewScoreNumbersTheLaterSystemsAtTheirStarts)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet", [] (CNewScoreDlg& dialog) {
        TypeInto (dialog.m_textBoxes[0], "Numbered Quartet");
    }));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    CScore& score = *Score();
    ASSERT_GE (score.GetNumLines(), 3) << "the template's measures fill several systems";

    for (int p = 0; p < score.GetNumPages(); ++p)
    {
        SCOPED_TRACE ("page " + juce::String (p + 1));
        CRecordingArtist artist;
        CArtist* const before = gArtist;
        gArtist = &artist;
        score.GetPage (p)->Draw();
        gArtist = before;
        std::vector<CRecordingArtist::TCall> texts;
        for (const auto& call : artist.m_calls)
            if (call.m_name == "TextLeft" || call.m_name == "TextCentred" || call.m_name == "TextRight")
                texts.push_back (call);
        const CPage& page = *score.GetPage (p);
        for (int l = std::max (1, static_cast<int> (page.m_topLine)); l < page.m_topLine + page.m_numLines; ++l)
        {
            CLine& line = *score.GetLine (l);
            line.LinkChain();
            const juce::String number (line.m_firstBar + 1);
            const int left = line.GetLeft();
            const int top = line.GetTop();
            const double space = line.GetStaff (0)->GetSpaceSize (0);
            ASSERT_GT (space, 0.0);
            int found = 0;
            for (const auto& call : texts)
                if (call.m_text == number && std::abs (call.m_args[0] - left) < 4 * space && call.m_args[1] < top
                    && call.m_args[1] > top - 6 * space)
                    ++found;
            EXPECT_EQ (found, 1) << "system " << l << " begins with " << number << " at " << left << ", " << top << "\n" << artist.Dump();
        }
    }
}

// File > Import of a score with an octave line over three eighths (its stop
// before the quarter after them) and a pedal line: in the imported score the
// line covers the third eighth and ends before the quarter, and the page,
// printed to a PDF file, is kept beside the program as
// import-octave-line-page1.png (the window as import-octave-line-window.png).
TEST_F (ImportScenariosTest, OctaveLineReachesItsLastNote)
{
    const auto source = m_root.getChildFile ("Octave Line.xml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite").getChildFile ("34c-Font-Size.xml").copyFileTo (source));
    ASSERT_TRUE (Import (source));
    ASSERT_TRUE (ScoreSettled());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-octave-line-window.png");

    CScore& score = *Score();
    constexpr int MEASURE = 5;
    CTrkBar& trkBar = *score.GetTrkBar (0, MEASURE);
    trkBar.LinkChain();
    int third = -1, fourth = -1;
    for (CBarItem* head = nullptr; trkBar.GetNextHead (head, { -1, -1 });)
    {
        if (head->GetClock() == 480)
            third = head->GetSlot();
        if (head->GetClock() == 720)
            fourth = head->GetSlot();
    }
    CBarItem* ottava = nullptr;
    ASSERT_TRUE (trkBar.GetNextItemOfType (ottava, OTTAVA_OBJ, { -1, -1 }));
    ASSERT_GE (third, 0);
    EXPECT_GE (ottava->GetEndSlot(), third);
    EXPECT_LT (ottava->GetEndSlot(), fourth);

    const auto pdf = m_root.getChildFile ("Octave Line.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    EXPECT_TRUE (RenderPage (pdf, 1, "import-octave-line-page1.png").isValid());
}

// An organ part whose chords reach from both staves into the gap between
// them, with fff under the upper chord and mf over the lower one, and a
// quartet whose narrow measures put "ppp" and "sfpp" a note apart, each
// imported through File > Import: every page the program shows, drawn
// through the recording artist with the music font's real advances, has
// no mark on a head or on another mark. The organ's printed page is kept
// beside the program as import-organ-dynamics.png and its window as
// import-organ-window.png.
TEST_F (ImportScenariosTest, ImportedDynamicsTouchNeitherNotesNorEachOther)
{
    for (const char* name : { "organ-dynamics.xml", "quartet-unbroken.xml" })
    {
        SCOPED_TRACE (name);
        const auto source = m_root.getChildFile (name);
        ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile (name).copyFileTo (source));
        const CScore* const previous = Score();
        ASSERT_TRUE (Import (source));
        ASSERT_TRUE (RunLoopUntil ([previous] { return Score() != previous; }));
        ASSERT_TRUE (ScoreSettled());
        CScore& score = *Score();
        if (juce::String (name).startsWith ("organ"))
        {
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-organ-window.png");
            const auto pdf = m_root.getChildFile ("Organ.pdf");
            ASSERT_TRUE (PrintToPdf (pdf));
            EXPECT_TRUE (RenderPage (pdf, 1, "import-organ-dynamics.png").isValid());
        }
        for (int p = 0; p < score.GetNumPages(); ++p)
        {
            SCOPED_TRACE ("page " + juce::String (p + 1));
            CPage& page = *score.GetPage (p);
            CLine& line = *score.GetLine (page.m_topLine);
            line.LinkChain();
            const CStaff& staff = *line.GetStaff (0);
            CRecordingArtist artist;
            DrawnGlyphBoxes::UseRealWidths (artist, staff.GetMusicFontSize (0), DrawnGlyphBoxes::DynamicsGlyphs());
            DrawnGlyphBoxes::UseRealWidths (artist, staff.GetMusicFontSize (0), DrawnGlyphBoxes::NoteheadGlyphs());
            const float space = staff.GetSpaceSize (0);
            CArtist* const before = gArtist;
            gArtist = &artist;
            page.Draw();
            gArtist = before;
            EXPECT_EQ (DrawnGlyphBoxes::MarkCollisions (artist, space), juce::String());
        }
    }
}

// The suite's page of grace notes through File > Import, drawn as the
// window shows it: in every run of grace notes before one main note, each
// grace head stands at least its own width and a clear gap (an eighth of
// a space) right of the one before, and each has a stem up of its own
// there. The window, zoomed to 200 %, is kept beside the program as
// import-grace-notes-window.png.
TEST_F (ImportScenariosTest, GraceNotesOfARunStandApartOnTheImportedPage)
{
    const auto source = m_root.getChildFile ("Grace Notes.xml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite").getChildFile ("24a-GraceNotes.xml").copyFileTo (source));
    ASSERT_TRUE (Import (source));
    ASSERT_TRUE (ScoreSettled());

    CScore& score = *Score();
    ASSERT_GE (score.GetNumPages(), 1);
    CRecordingArtist artist;
    CArtist* const before = gArtist;
    gArtist = &artist;
    score.GetPage (0)->Draw();
    gArtist = before;
    std::vector<CRecordingArtist::TCall> upStems;
    for (const auto& call : artist.TopLevel())
        if (call.m_name == "DrawStem" && call.m_args[3] != 0.0)
            upStems.push_back (call);

    int runs = 0;
    const CPage& page = *score.GetPage (0);
    const CLine& lastLine = *score.GetLine (page.m_topLine + page.m_numLines - 1);
    const int pageEnd = lastLine.m_firstBar + lastLine.GetNumBars (false);
    for (int m = score.GetLine (page.m_topLine)->m_firstBar; m < pageEnd; ++m)
    {
        CTrkBar* trkBar = score.GetTrkBar (0, m);
        CBar* bar = score.GetBar (m);
        if (trkBar == nullptr || bar == nullptr)
            continue;
        const double space = trkBar->GetStaff()->GetSpaceSize (0);
        // The grace heads of the measure by their clock, left to right.
        std::map<int, std::vector<std::pair<double, double>>> byClock;   // clock: (x, head width)
        CBarItem* item = nullptr;
        while (trkBar->GetNextHead (item, { -1, -1 }))
            if (item->IsGrace())
            {
                const auto& note = static_cast<const CRawNote&> (*item);
                byClock[item->GetClock()].emplace_back (
                    bar->PosToX (item->m_slot),
                    CTrkBarEntry::HEAD_WIDTH_IN_SPACES * space * (note.m_scalePct != 0 ? note.m_scalePct : 100) / 100.0);
            }
        for (auto& [clock, heads] : byClock)
        {
            SCOPED_TRACE ("measure " + juce::String (m + 1) + " clock " + juce::String (clock));
            std::sort (heads.begin(), heads.end());
            runs += heads.size() > 1 ? 1 : 0;
            double lastStem = -1.0e9;
            for (std::size_t k = 0; k < heads.size(); ++k)
            {
                const double x = heads[k].first;
                if (k > 0)
                {
                    EXPECT_GE (x - heads[k - 1].first, heads[k].second + space / 8.0) << "grace " << k + 1;
                }
                // Its stem: up, at the right of its head as the artist
                // measures it (m_defaultCharWidth wide).
                const auto stem = std::find_if (upStems.begin(), upStems.end(), [&] (const auto& call) {
                    return std::abs (call.m_args[0] - x - artist.m_defaultCharWidth) <= 1.5;
                });
                ASSERT_NE (stem, upStems.end()) << "grace " << k + 1 << " at " << x << "\n" << artist.Dump();
                EXPECT_GT (stem->m_args[0], lastStem + heads[k].second) << "grace " << k + 1 << " shares a stem";
                lastStem = stem->m_args[0];
            }
        }
    }
    EXPECT_GE (runs, 3) << "the page's runs of grace notes";

    // Shown at twice the size to be looked at.
    ASSERT_TRUE (Perform (CMD_VIEW_ZOOM_FIRST + 9));
    ASSERT_TRUE (ScoreSettled());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-grace-notes-window.png");
}

// A lead sheet of forty measures that its file lays out on one page,
// brought in through File > Import: one page on screen and one printed;
// switched to the linear view and back through Windows > Linear View, the
// same one page, and printed again on one page. The printed pages are kept
// beside the program as import-lead-sheet-page1.png and
// import-lead-sheet-again-page1.png, the window in the linear view as
// import-lead-sheet-linear.png.
TEST_F (ImportScenariosTest, LeadSheetKeepsItsOnePageThroughTheLinearView)
{
    const auto source = m_root.getChildFile ("Evening Walk.musicxml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/lead-sheet-one-page.musicxml").copyFileTo (source));
    ASSERT_TRUE (Import (source));
    CScore& score = *Score();
    EXPECT_EQ (score.GetNumPages(), 1);
    EXPECT_EQ (score.GetPage (0)->m_numLines, 10);
    const auto before = m_root.getChildFile ("Evening Walk.pdf");
    ASSERT_TRUE (PrintToPdf (before));
    EXPECT_EQ (PdfTools::Info (before, "Pages"), juce::String ("1"));
    RenderPage (before, 1, "import-lead-sheet-page1.png");

    ASSERT_TRUE (PickMenuItem ("Alt+w", MENU_WINDOWS, "Linear View"));
    ASSERT_TRUE (RunLoopUntil ([&score] { return score.IsLinearView(); }));
    ASSERT_TRUE (ScoreSettled());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-lead-sheet-linear.png");
    ASSERT_TRUE (PickMenuItem ("Alt+w", MENU_WINDOWS, "Linear View"));
    ASSERT_TRUE (RunLoopUntil ([&score] { return ! score.IsLinearView(); }));
    EXPECT_EQ (score.GetNumPages(), 1);
    EXPECT_EQ (score.GetPage (0)->m_numLines, 10);
    const auto after = m_root.getChildFile ("Evening Walk again.pdf");
    ASSERT_TRUE (PrintToPdf (after));
    EXPECT_EQ (PdfTools::Info (after, "Pages"), juce::String ("1")) << "printed as paginated after the linear view";
    RenderPage (after, 1, "import-lead-sheet-again-page1.png");
}

// A lead sheet whose file fills its first page down to a copyright of three
// 12-point lines, brought in through File > Import and printed: the page's
// last system goes on to the second page, and on each printed page the last
// system's ink ends before the copyright's first line begins (a row of white
// paper between them). The first printed page is kept beside the program as
// import-copyright-page1.png.
TEST_F (ImportScenariosTest, LastSystemStandsClearOfThePrintedCopyright)
{
    const auto source = m_root.getChildFile ("Footer Room.musicxml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/copyright-under-a-full-page.musicxml").copyFileTo (source));
    ASSERT_TRUE (Import (source));
    const auto pdf = m_root.getChildFile ("Footer Room.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    EXPECT_EQ (PdfTools::Info (pdf, "Pages"), juce::String ("2")) << "the tenth system does not fit above the copyright";
    for (int page = 1; page <= 2; ++page)
    {
        SCOPED_TRACE (page);
        const auto image = RenderPage (pdf, page, "import-copyright-page" + juce::String (page) + ".png");
        ASSERT_TRUE (image.isValid());
        const auto words = PdfTools::Words (pdf, page);
        const auto copyright = Boxes (words, "Copyright");
        ASSERT_EQ (copyright.size(), 1u) << List (words);
        const int textTop = juce::roundToInt (copyright[0].getY() * QUARTET_DPI / 72.0);
        const auto staves = FindStaves (image);
        ASSERT_FALSE (staves.empty());
        // The first row under the last staff with no ink across the page.
        int row = staves.back().bottom + 1;
        for (bool ink = true; ink && row < image.getHeight(); ++row)
        {
            ink = false;
            for (int x = 0; x < image.getWidth() && ! ink; ++x)
                ink = Dark (image, x, row);
        }
        EXPECT_LT (row, textTop) << "the last staff's notes reach into the copyright";
    }
}

// A piano and cello score whose slurs and ties run across a system break
// and a page break, brought in through File > Import and printed to a PDF
// file: over the cello's staff of each system that its slur continues on
// (the second system of page 1, the first of page 2), the slur's second
// half arches from after the key signature to the second half note; over
// the middle of the measure, between the stems, nothing else stands there.
// The pages are kept beside the program as
// import-slurs-across-breaks-page1.png and -page2.png, the window as
// import-slurs-across-breaks-window.png.
TEST_F (ImportScenariosTest, SlursContinueOnTheNextSystemAndPageInPrint)
{
    const auto source = m_root.getChildFile ("Slurs Across Breaks.musicxml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange")
                     .getChildFile ("real-file-cases/slurs-and-ties-across-breaks.musicxml")
                     .copyFileTo (source));
    ASSERT_TRUE (Import (source));
    ASSERT_TRUE (ScoreSettled());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-slurs-across-breaks-window.png");
    ASSERT_EQ (Score()->GetNumPages(), 2);
    const auto pdf = m_root.getChildFile ("Slurs Across Breaks.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));

    const struct
    {
        int page;
        std::size_t staff;   // the cello's staff of the continuing system
    } cases[] = { { 1, 5 }, { 2, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("page " + juce::String (c.page));
        const auto image = RenderPage (pdf, c.page, "import-slurs-across-breaks-page" + juce::String (c.page) + ".png");
        ASSERT_TRUE (image.isValid());
        const auto staves = FindStaves (image);
        ASSERT_EQ (staves.size(), c.staff + 1);
        const TStaffRows& staff = staves[c.staff];
        const auto bars = FindBarLines (image, staff);
        ASSERT_FALSE (bars.empty());
        // Twelve to twenty-four spaces after the system's left edge, from
        // one to two and a quarter spaces over the staff's top line: above
        // the stems' ends, under the slur's arch.
        const int left = bars.front() + juce::roundToInt (12 * staff.space);
        const int right = bars.front() + juce::roundToInt (24 * staff.space);
        const TStaffRows over { 0, staff.top - juce::roundToInt (2.25 * staff.space), staff.space };
        EXPECT_GT (InkUnder (image, over, left, right, 0.0, 1.25), 0) << "no slur over the cello's first measure";
    }
}

namespace
{
    // The notes and rests the timing asked about while a counter lives.
    int gTimedHeads = 0;
    std::vector<int> (*gProgramHeadPauses) (const CBarItem&) = nullptr;

    // Counts the question, then answers it as the program does.
    std::vector<int> CountTimedHead (const CBarItem& head)
    {
        ++gTimedHeads;
        return gProgramHeadPauses != nullptr ? gProgramHeadPauses (head) : std::vector<int> {};
    }

    // The program's own answer, counted while this lives and put back after.
    class CTimedHeadCounter
    {
    public:
        CTimedHeadCounter()
        {
            gTimedHeads = 0;
            gProgramHeadPauses = gNoteCodeLinks.headPauses;
            gNoteCodeLinks.headPauses = &CountTimedHead;
        }
        ~CTimedHeadCounter()
        {
            gNoteCodeLinks.headPauses = gProgramHeadPauses;
            gProgramHeadPauses = nullptr;
        }
        CTimedHeadCounter (const CTimedHeadCounter&) = delete;
        CTimedHeadCounter& operator= (const CTimedHeadCounter&) = delete;
    };

    // A two-part file of count measures of quarters, written on one system
    // as a file without a layout of its own is.
    juce::String TwoPartFile (int count)
    {
        juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.0\"><part-list>"
                            "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>"
                            "<score-part id=\"P2\"><part-name>Cello</part-name></score-part></part-list>";
        for (const char* id : { "P1", "P2" })
        {
            text << "<part id=\"" << id << "\">";
            for (int m = 0; m < count; ++m)
            {
                text << "<measure number=\"" << (m + 1) << "\">";
                if (m == 0)
                    text << "<attributes><divisions>1</divisions><key><fifths>2</fifths></key><time><beats>4</beats>"
                            "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
                for (const char* step : { "D", "F", "A", "C" })
                    text << "<note><pitch><step>" << step << "</step><octave>5</octave></pitch><duration>1</duration>"
                            "<voice>1</voice><type>quarter</type></note>";
                text << "</measure>";
            }
            text << "</part>";
        }
        return text + "</score-partwise>";
    }
}

// Two files written without a layout, of 16 and of 64 measures, brought in
// through File > Import: the longer one, four times the measures, has its
// notes timed about four times as often (at most 4.4 times) while the
// program reads and shows it (a score recalculated whole for each measure
// read had them timed about ten times as often). Each shows its measures; the
// window with the longer one is kept beside the program as
// import-long-unbroken-window.png.
TEST_F (ImportScenariosTest, ALongerFileCostsEachMeasureNoMore)
{
    int recalculated[2] = {};
    const int sizes[2] = { 16, 64 };
    for (int i = 0; i < 2; ++i)
    {
        const auto source = m_root.getChildFile ("Unbroken " + juce::String (sizes[i]) + ".xml");
        ASSERT_TRUE (source.replaceWithText (TwoPartFile (sizes[i])));
        const CTimedHeadCounter counter;
        ASSERT_TRUE (Import (source));
        ASSERT_TRUE (RunLoopUntil ([&] { return Score() != nullptr && Score()->GetNumBars() == sizes[i]; }));
        recalculated[i] = gTimedHeads;
    }
    ASSERT_TRUE (ScoreSettled());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-long-unbroken-window.png");
    EXPECT_EQ (Score()->GetNumTracks(), 2);
    EXPECT_GT (recalculated[0], 0);
    EXPECT_LE (10 * recalculated[1], 44 * recalculated[0]) << recalculated[0] << " notes recalculated (a count of work, not a time) for 16 measures, " << recalculated[1] << " for 64";
}

// File > Import of brackets the program cannot draw as the file writes
// them: a bracket with an up hook at its start and a down hook at its stop
// keeps the stop's hook alone, a wavy bracket comes in solid, and a bracket
// that never stops is left out. An A-flat chord written "7sus4" whose kind
// says only suspended-fourth comes in as written: the library's 7sus4. The
// window is kept beside the program as import-bracket-ends-window.png.
TEST_F (ImportScenariosTest, BracketsAndASuspendedChordComeInAsTheLinesAndKindsAllow)
{
    const auto source = m_root.getChildFile ("Bracket Ends.xml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("bracket-ends.xml").copyFileTo (source));
    ASSERT_TRUE (Import (source));
    CScore& score = *Score();
    ASSERT_EQ (score.GetNumBars(), 4);
    ASSERT_NE (PaintedPagePane (0), nullptr);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-bracket-ends-window.png");

    // The line items of a measure whose line type is set.
    const auto lines = [&score] (int measure) {
        std::vector<const CExpression*> found;
        CTrkBar& trkBar = *score.GetTrkBar (0, measure);
        trkBar.LinkChain();
        for (CBarItem* item = nullptr; trkBar.GetNextItemOfType (item, EXPRESSION_OBJ, { -1, -1 });)
            if (static_cast<const CExpression*> (item)->GetLineType() != CExpression::LINE_NONE)
                found.push_back (static_cast<const CExpression*> (item));
        return found;
    };
    const auto first = lines (0);
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first[0]->GetEndHook(), CExpression::CAP_DOWN);
    EXPECT_FALSE (first[0]->HasStartHook()) << "the start's up hook is not drawn";
    const auto wavy = lines (2);
    ASSERT_EQ (wavy.size(), 1u);
    EXPECT_EQ (wavy[0]->GetLineType(), CExpression::LINE_SOLID);
    EXPECT_TRUE (lines (3).empty()) << "the bracket that never stops";

    CTrkBar& chordBar = *score.GetTrkBar (0, 1);
    CBarItem* chord = nullptr;
    ASSERT_TRUE (chordBar.GetNextItemOfType (chord, GUITARFRAME_OBJ, { -1, -1 }));
    EXPECT_EQ (GetChordSuffixName (static_cast<const CGuitarFrame*> (chord)->m_chordType), "7 sus4");
}
