// The page furniture of an imported score: one title line per title and one
// copyright line when a credit repeats the header's words, the tempo's word
// and metronome mark as one mark, and the systems and pages the file's
// print breaks and distances ask for; exported again with one work title,
// one rights and the tempo's words.

#include "items/CTempo.h"
#include "model/score/CBar.h"
#include "model/items/CItemArray.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TTextBlock.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlExportFixture.h"
#include "support/TestEnvironment.h"

#include <vector>

namespace
{
    using MusicXmlPageFurnitureTest = MusicXmlExportFixture::Test;

    // Four parts on a landscape page (7.05 mm to 40 tenths), the title and
    // the rights written both in the header and as credits, staves 65
    // tenths apart, systems 120; two measures a system, two systems a
    // page. The first measure carries "Allegretto" with quarter = 84.
    const char* const HEADER =
        "<work><work-title>Quartet in G</work-title></work>"
        "<identification><creator type=\"composer\">A. Composer</creator>"
        "<rights>Copyright 2026 Someone</rights></identification>"
        "<defaults><scaling><millimeters>7.05</millimeters><tenths>40</tenths></scaling>"
        "<page-layout><page-height>1191</page-height><page-width>1685</page-width>"
        "<page-margins type=\"both\"><left-margin>85</left-margin><right-margin>85</right-margin>"
        "<top-margin>70</top-margin><bottom-margin>70</bottom-margin></page-margins></page-layout>"
        "<system-layout><system-margins><left-margin>100</left-margin><right-margin>0</right-margin></system-margins>"
        "<system-distance>120</system-distance><top-system-distance>150</top-system-distance></system-layout>"
        "<staff-layout><staff-distance>65</staff-distance></staff-layout>"
        "<word-font font-family=\"Staverly Absent Serif\" font-size=\"10\"/></defaults>"
        "<credit page=\"1\"><credit-words default-x=\"842\" default-y=\"1100\" justify=\"center\" valign=\"top\" "
        "font-family=\"Staverly Absent Serif\" font-size=\"22\" font-weight=\"bold\">Quartet in G</credit-words></credit>"
        "<credit page=\"1\"><credit-words default-x=\"1600\" default-y=\"1050\" justify=\"right\" valign=\"bottom\" "
        "halign=\"right\">A. Composer</credit-words></credit>"
        "<credit page=\"1\"><credit-words default-x=\"842\" default-y=\"40\" justify=\"center\" valign=\"bottom\" "
        "font-size=\"8\">Copyright 2026 Someone</credit-words></credit>";

    const char* const PART_LIST =
        "<part-group type=\"start\" number=\"1\"><group-symbol>bracket</group-symbol></part-group>"
        "<score-part id=\"P1\"><part-name>Violin I</part-name><part-abbreviation>Vln. I</part-abbreviation></score-part>"
        "<score-part id=\"P2\"><part-name>Violin II</part-name><part-abbreviation>Vln. II</part-abbreviation></score-part>"
        "<score-part id=\"P3\"><part-name>Viola</part-name><part-abbreviation>Vla.</part-abbreviation></score-part>"
        "<score-part id=\"P4\"><part-name>Violoncello</part-name><part-abbreviation>Vc.</part-abbreviation></score-part>"
        "<part-group type=\"stop\" number=\"1\"/>";

    constexpr int NUM_MEASURES = 8;

    // A part of eight measures of whole notes; the first part carries the
    // print breaks and the tempo.
    juce::String Part (int index)
    {
        const char* clef = index == 3 ? "<sign>F</sign><line>4</line>" : (index == 2 ? "<sign>C</sign><line>3</line>" : "<sign>G</sign><line>2</line>");
        juce::String text = "<part id=\"P" + juce::String (index + 1) + "\">";
        for (int m = 1; m <= NUM_MEASURES; ++m)
        {
            text << "<measure number=\"" << m << "\" width=\"300\">";
            if (m == 1)
            {
                text << "<print><system-layout><system-margins><left-margin>100</left-margin><right-margin>0</right-margin>"
                        "</system-margins><top-system-distance>150</top-system-distance></system-layout>";
                if (index > 0)
                    text << "<staff-layout><staff-distance>65</staff-distance></staff-layout>";
                text << "</print>";
                text << "<attributes><divisions>1</divisions><key><fifths>1</fifths></key><time><beats>4</beats>"
                        "<beat-type>4</beat-type></time><clef>" << clef << "</clef></attributes>";
                if (index == 0)
                    text << "<direction placement=\"above\"><direction-type><words font-family=\"Staverly Absent Face, serif\" font-weight=\"bold\" font-size=\"12\">"
                            "Allegretto</words></direction-type><direction-type><metronome parentheses=\"yes\">"
                            "<beat-unit>quarter</beat-unit><per-minute>84</per-minute></metronome></direction-type>"
                            "<sound tempo=\"84\"/></direction>";
            }
            else if (m % 2 == 1)
            {
                const bool newPage = m == 5;
                text << (newPage ? "<print new-page=\"yes\">" : "<print new-system=\"yes\">")
                     << "<system-layout><system-margins><left-margin>0</left-margin><right-margin>0</right-margin>"
                        "</system-margins>"
                     << (newPage ? "<top-system-distance>70</top-system-distance>" : "<system-distance>120</system-distance>")
                     << "</system-layout>";
                if (index > 0)
                    text << "<staff-layout><staff-distance>65</staff-distance></staff-layout>";
                text << "</print>";
            }
            text << "<note><pitch><step>G</step><octave>" << (index == 3 ? 3 : 4)
                 << "</octave></pitch><duration>4</duration><type>whole</type></note></measure>";
        }
        return text + "</part>";
    }

    juce::String Parts()
    {
        juce::String text;
        for (int p = 0; p < 4; ++p)
            text << Part (p);
        return text;
    }

    // The non-empty lines of a title block.
    juce::StringArray BlockLines (CScore& score, int block)
    {
        TTextBlock text {};
        score.GetTitleText (block, text);
        juce::StringArray lines;
        for (const auto& line : text.m_lines)
            if (line[0] != 0)
                lines.add (juce::String::fromUTF8 (line));
        return lines;
    }

    // The live tempo marks of the score, in measure order.
    std::vector<CTempo*> TempoMarks (CScore& score)
    {
        std::vector<CTempo*> marks;
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CItemArray* items = score.GetBar (b)->GetItems();
            for (CBarItem* cursor = items != nullptr ? items->GetFirstRecord() : nullptr; cursor != nullptr;
                 cursor = items->GetRecordAfter (cursor))
                if (cursor->m_type == TEMPO_OBJ && ! cursor->IsDeleted())
                    marks.push_back (static_cast<CTempo*> (cursor));
        }
        return marks;
    }
}

// A credit that repeats the work title, the composer or the rights is the
// same text placed on the page: each title stays one line, in the credit's
// font (a serif family the system lacks, named so that no machine has it,
// is the serif text font).
TEST_F (MusicXmlPageFurnitureTest, CreditsRepeatingTheHeaderAreOneLine)
{
    ASSERT_EQ (ImportParts (PART_LIST, Parts(), HEADER), 0);
    EXPECT_EQ (BlockLines (*m_score, 0), juce::StringArray ("Quartet in G"));
    TTextBlock title {};
    m_score->GetTitleText (0, title);
    EXPECT_EQ (title.m_fonts[0].m_size, 22);
    EXPECT_EQ (title.m_fonts[0].m_style, 1);
    EXPECT_EQ (title.m_fonts[0].m_id, gFallbackFont.m_id);
    EXPECT_NE (gFallbackFont.m_id, gTextFont.m_id);
    EXPECT_EQ (BlockLines (*m_score, 2), juce::StringArray ("A. Composer"));
    EXPECT_EQ (BlockLines (*m_score, 3), juce::StringArray ("Copyright 2026 Someone"));

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (MusicXmlExportFixture::TextAt (*root, "work/work-title"), "Quartet in G");
    EXPECT_EQ (MusicXmlExportFixture::TextAt (*root, "identification/rights"), "Copyright 2026 Someone");
}

// "Allegretto" beside a metronome mark in one direction is one tempo mark:
// the bold word followed by "(quarter = 84)" on its baseline; the export
// writes the word back beside the metronome.
TEST_F (MusicXmlPageFurnitureTest, TempoWordAndMetronomeAreOneMark)
{
    ASSERT_EQ (ImportParts (PART_LIST, Parts(), HEADER), 0);
    const auto marks = TempoMarks (*m_score);
    ASSERT_EQ (marks.size(), 1u);
    const CTempo& tempo = *marks[0];
    EXPECT_EQ (tempo.GetMetroText(), "Allegretto");
    EXPECT_TRUE (tempo.HasFlag1 (CTempo::SHOW_TEXT));
    EXPECT_TRUE (tempo.HasFlag1 (CTempo::SHOW_METRO));
    EXPECT_TRUE (tempo.HasFlag1 (CTempo::HAS_PAREN));
    EXPECT_EQ (tempo.m_font.m_style, 1);
    EXPECT_EQ (tempo.m_font.m_size, 12);
    EXPECT_EQ (tempo.m_font.m_id, gFallbackFont.m_id);
    EXPECT_EQ (tempo.m_metroFont.m_size, 12);
    EXPECT_EQ (tempo.m_metroVOffset, 0);
    EXPECT_GT (tempo.m_metroHOffset, 0);
    EXPECT_EQ (tempo.GetQuarterTempo(), 8400);

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    auto* measure = MusicXmlExportFixture::PartMeasure (*root, "P1", 1);
    ASSERT_NE (measure, nullptr);
    const auto directions = MusicXmlExportFixture::Children (*measure, "direction");
    ASSERT_EQ (directions.size(), 1u);
    EXPECT_EQ (MusicXmlExportFixture::TextAt (*directions[0], "direction-type/words"), "Allegretto");
    const auto perMinute = MusicXmlExportFixture::Descendants (*directions[0], "per-minute");
    ASSERT_EQ (perMinute.size(), 1u);
    EXPECT_EQ (perMinute[0]->getAllSubText(), "84");
    EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (ExportText()), "");
}

// Two systems on each of two pages, as the print breaks say, with the
// staves 65 tenths apart bottom to top (10.5 spaces top to top).
TEST_F (MusicXmlPageFurnitureTest, PrintBreaksAndDistancesGiveTheSystemsAndPages)
{
    ASSERT_EQ (ImportParts (PART_LIST, Parts(), HEADER), 0);
    CScore& score = *m_score;
    ASSERT_EQ (score.GetNumLines(), 4);
    ASSERT_EQ (score.GetNumPages(), 2);
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ (score.GetPage (p)->m_numLines, 2) << p;
    for (int l = 0; l < 4; ++l)
    {
        CLine& line = *score.GetLine (l);
        EXPECT_EQ (line.m_firstBar, 2 * l) << l;
        EXPECT_EQ (line.m_numBars, 2) << l;
        for (int s = 1; s < 4; ++s)
        {
            const CStaff& above = *line.GetStaff (s - 1);
            const CStaff& staff = *line.GetStaff (s);
            const float spaces = static_cast<float> (staff.GetTop (0) - above.GetTop (0)) / staff.GetSpaceSize (0);
            EXPECT_NEAR (spaces, 10.5f, 0.3f) << "system " << l << " staff " << s;
        }
    }
}

namespace
{
    // The texts a page draws through the recording artist, each with the
    // style of the font set before it, its call and its place.
    struct TDrawnText
    {
        juce::String text;
        std::string call;
        double x = 0.0;
        double y = 0.0;
        int style = 0;
    };

    std::vector<TDrawnText> DrawnTexts (CScore& score, int page)
    {
        CRecordingArtist artist;
        CArtist* const before = gArtist;
        gArtist = &artist;
        gScore = gChainScore = &score;
        score.GetPage (page)->Draw();
        gArtist = before;
        gScore = gChainScore = nullptr;
        std::vector<TDrawnText> texts;
        int style = 0;
        for (const auto& call : artist.m_calls)
        {
            if (call.m_name == "SetFont" && call.m_args.size() >= 3)
                style = static_cast<int> (call.m_args[2]);
            if (call.m_text.isNotEmpty() && call.m_args.size() >= 2
                && (call.m_name == "TextLeft" || call.m_name == "TextRight" || call.m_name == "TextCentred"))
                texts.push_back ({ call.m_text, call.m_name, call.m_args[0], call.m_args[1], style });
        }
        return texts;
    }

    // The drawn texts equal to a text.
    std::vector<TDrawnText> Drawn (const std::vector<TDrawnText>& texts, const juce::String& text)
    {
        std::vector<TDrawnText> found;
        for (const auto& drawn : texts)
            if (drawn.text == text)
                found.push_back (drawn);
        return found;
    }
}

// The pages as printed (the first written beside the test program as
// musicxml-quartet-page1.png): the title once; the copyright at the foot of every
// page; the page number from the second page on; a measure number at the
// start of each system; full names on the first system and short ones on
// the later; "Allegretto" in bold, left of "(", "=" and "84" on one
// baseline.
TEST_F (MusicXmlPageFurnitureTest, PagesShowTheirFurniture)
{
    ASSERT_EQ (ImportParts (PART_LIST, Parts(), HEADER), 0);
    CScore& score = *m_score;
    ASSERT_EQ (score.GetNumPages(), 2);
    const auto first = DrawnTexts (score, 0);
    const auto second = DrawnTexts (score, 1);

    EXPECT_EQ (Drawn (first, "Quartet in G").size(), 1u);
    EXPECT_TRUE (Drawn (second, "Quartet in G").empty());
    EXPECT_EQ (Drawn (first, "Copyright 2026 Someone").size(), 1u);
    EXPECT_EQ (Drawn (second, "Copyright 2026 Someone").size(), 1u);
    EXPECT_TRUE (Drawn (first, "1").size() <= 1u);
    EXPECT_EQ (Drawn (second, "2").size(), 1u);

    // Measures 3, 5 and 7 start the later systems.
    EXPECT_EQ (Drawn (first, "3").size(), 1u);
    EXPECT_EQ (Drawn (second, "5").size(), 1u);
    EXPECT_EQ (Drawn (second, "7").size(), 1u);

    for (const char* name : { "Violin I", "Violin II", "Viola", "Violoncello" })
    {
        EXPECT_EQ (Drawn (first, name).size(), 1u) << name;
        EXPECT_TRUE (Drawn (second, name).empty()) << name;
    }
    for (const char* name : { "Vln. I", "Vln. II", "Vla.", "Vc." })
    {
        EXPECT_EQ (Drawn (first, name).size(), 1u) << name;
        EXPECT_EQ (Drawn (second, name).size(), 2u) << name;
    }

    const auto word = Drawn (first, "Allegretto");
    const auto paren = Drawn (first, "(");
    const auto number = Drawn (first, "84");
    ASSERT_EQ (word.size(), 1u);
    ASSERT_EQ (paren.size(), 1u);
    ASSERT_EQ (number.size(), 1u);
    EXPECT_EQ (word[0].style & 1, 1);
    EXPECT_LT (word[0].x, paren[0].x);
    EXPECT_EQ (word[0].y, number[0].y);
    EXPECT_NEAR (paren[0].y, word[0].y, 3.0);

    // For a person to look at: the first page of the quartet.
    const juce::Image image = PaintFirstPage (score);
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "musicxml-quartet-page1.png"));
}

// The suite's layout files break their systems and pages where their
// "print" elements say (a "new-page" on the first measure starts no page).
TEST_F (MusicXmlPageFurnitureTest, SuiteLayoutFilesFollowTheirPrintBreaks)
{
    const struct { const char* file; std::vector<int> systemsPerPage; } cases[] = {
        { "52a-PageLayout.xml", { 2, 1 } },
        { "52b-Breaks.xml", { 2, 1 } },
        { "41k-PartName-Print.xml", { 2 } },
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ (Import (SuiteFile (c.file)), 0) << c.file;
        std::vector<int> systems;
        for (int p = 0; p < m_score->GetNumPages(); ++p)
            systems.push_back (m_score->GetPage (p)->m_numLines);
        EXPECT_EQ (systems, c.systemsPerPage) << c.file;
    }
}
