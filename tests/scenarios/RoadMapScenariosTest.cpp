// Real files' road maps, pedals and tempo changes brought in through
// File > Import as a person does: the score the program then holds plays a
// written-out ritardando beat by beat and keeps every pedal bracket.

#include "app/CommandIds.h"
#include "items/CExpression.h"
#include "items/CHairpin.h"
#include "items/CJumper.h"
#include "items/CPedal.h"
#include "items/CTextJumper.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "render/CMeasureGraphics.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/MusicXmlFixture.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    class RoadMapScenariosTest : public ProgramFixture
    {
    protected:
        // File > Import of a real-file case copied beside the test; true
        // when the imported score is the current one.
        bool ImportCase (const juce::String& name) { return ImportCopy (MusicXmlFixture::RealFileCase (name)); }
    };
}

// The written-out ritardando plays at 64, 60, 56, 52 and 50 from its five
// beats, and the five pedal brackets of the piano file all reach their
// stops. The window is kept beside the program as import-ritardando.png.
TEST_F (RoadMapScenariosTest, ImportedRitardandoAndPedalsKeepEveryMark)
{
    ASSERT_TRUE (ImportCase ("written-out-ritardando.musicxml"));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-ritardando.png");
    std::vector<std::pair<int, int>> changes;
    for (const TTempoEntry& entry : Score()->m_tempoMap.m_entries)
        if (entry.bar == 0)
            changes.emplace_back (entry.clock, entry.quarterTempo);
    const std::vector<std::pair<int, int>> expected { { 0, 6400 }, { 480, 6000 }, { 960, 5600 }, { 1440, 5200 }, { 1920, 5000 } };
    EXPECT_EQ (changes, expected);

    ASSERT_TRUE (ImportCase ("pedal-lines-every-bar.musicxml"));
    CScore& score = *Score();
    int brackets = 0;
    for (int b = 0; b < score.GetNumBars(); ++b)
        for (CBarItem* item : MusicXmlFixture::Items (*score.GetTrkBar (0, b), PEDAL_OBJ))
            brackets += static_cast<CPedal&> (*item).m_kind == CPedal::NOTCHED && static_cast<CPedal&> (*item).m_endSlot > item->m_slot + 512 ? 1 : 0;
    EXPECT_EQ (brackets, 5);
}

// A "rit." whose direction names no side but whose height lies under the
// staff, brought in through File > Import and printed: the printed "rit."
// stands under the staff (under the instrument name, which is centred on
// the staff), the "a tempo" written over the staff over it. The printed
// page is kept beside the program as import-words-side.png.
TEST_F (RoadMapScenariosTest, RitardandoWrittenUnderTheStaffPrintsUnderIt)
{
    ASSERT_TRUE (ImportCase ("words-side-by-height.musicxml"));
    const auto pdf = m_root.getChildFile ("words-side.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto picture = PdfTools::PagePicture (pdf, 1, 100);
    if (picture.isValid())
        TestEnvironment::WritePictureBesideProgram (picture, "import-words-side.png");
    const auto name = PdfTools::WordBounds (pdf, 1, "Trumpet");
    const auto rit = PdfTools::WordBounds (pdf, 1, "rit.");
    const auto tempo = PdfTools::WordBounds (pdf, 1, "tempo");
    ASSERT_FALSE (name.isEmpty() || rit.isEmpty() || tempo.isEmpty()) << PdfTools::PageText (pdf, 1);
    EXPECT_GT (rit.getY(), name.getBottom()) << "rit. at " << rit.getY() << ", the staff's name at " << name.getY();
    EXPECT_LT (tempo.getBottom(), name.getY());
}

// A lead sheet whose segno, coda and road-map words stand at the spots of
// its chord symbols, brought in through File > Import: in each measure the
// boxes of the words and signs, as the page measures them, keep off the
// chord symbol's box. The window is kept beside the program as
// import-chord-row.png.
TEST_F (RoadMapScenariosTest, ImportedSignsAndWordsStandOverTheChordRow)
{
    ASSERT_TRUE (ImportCase ("chord-row-road-map.musicxml"));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-chord-row.png");
    CScore& score = *Score();
    const CMeasureGraphics::Scope measuring;
    int chords = 0;
    for (int b = 0; b < score.GetNumBars(); ++b)
    {
        SCOPED_TRACE ("measure " + juce::String (b + 1));
        CTrkBar& trkBar = *score.GetTrkBar (0, b);
        trkBar.LinkChain();
        std::vector<juce::Rectangle<int>> chordBoxes, marks;
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        {
            juce::Rectangle<int> box;
            item->GetBounds (box);
            if (item->m_type == GUITARFRAME_OBJ)
                chordBoxes.push_back (box);
            else if (item->m_type == TEXT_OBJ)
                marks.push_back (box);
        }
        if (CItemArray* items = score.GetBar (b)->GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type == TEXTJUMPER_OBJ)
                {
                    juce::Rectangle<int> box;
                    item->GetBounds (box);
                    marks.push_back (box);
                }
        ASSERT_EQ (chordBoxes.size(), 1u);
        ++chords;
        EXPECT_FALSE (marks.empty());
        for (const auto& mark : marks)
            EXPECT_FALSE (mark.intersects (chordBoxes.front())) << mark.toString() << " over the chord symbol at " << chordBoxes.front().toString();
    }
    EXPECT_EQ (chords, 4);
}

// Marks a file writes at one point, brought in through File > Import and
// printed: "Swing" stands over "Fast swing" and its metronome mark,
// "open" over "Solo", "Ballad" over its quarter = 60 and the rehearsal mark
// "B" over "a tempo", each clear of the other. Then a violin's "cresc." and "dim." with dashes: each is a words
// hairpin that runs on to the measure of its dashes' stop. The printed page
// and the window are kept beside the program as import-tempo-words.png and
// import-cresc-dashes.png.
TEST_F (RoadMapScenariosTest, MarksAtOnePointPrintALineApart)
{
    ASSERT_TRUE (ImportCase ("tempo-words-at-one-point.musicxml"));
    const auto pdf = m_root.getChildFile ("tempo-words.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto picture = PdfTools::PagePicture (pdf, 1, 100);
    if (picture.isValid())
        TestEnvironment::WritePictureBesideProgram (picture, "import-tempo-words.png");
    const struct
    {
        const char* nearer;
        const char* further;
    } pairs[] = { { "Fast", "Swing" }, { "Solo", "open" }, { "60", "Ballad" }, { "tempo", "B" } };
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE (pair.further);
        const auto nearer = PdfTools::WordBounds (pdf, 1, pair.nearer);
        const auto further = PdfTools::WordBounds (pdf, 1, pair.further);
        ASSERT_FALSE (nearer.isEmpty() || further.isEmpty()) << PdfTools::PageText (pdf, 1);
        EXPECT_LE (further.getBottom(), nearer.getY()) << pair.further << " at " << further.getY() << ", " << pair.nearer << " at " << nearer.getY();
    }

    ASSERT_TRUE (ImportCase ("cresc-with-dashes.musicxml"));
    RunLoopUntil ([] { return Score() != nullptr && Score()->GetNumBars() == 5; });
    CScore& score = *Score();
    ASSERT_EQ (score.GetNumBars(), 5);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-cresc-dashes.png");
    const struct
    {
        int bar;
        const char* words;
        int endBar;
    } spans[] = { { 0, "cresc.", 1 }, { 2, "dim.", 1 }, { 4, "cresc.", 0 } };
    for (const auto& span : spans)
    {
        SCOPED_TRACE (span.words);
        const auto hairpins = MusicXmlFixture::Items (*score.GetTrkBar (0, span.bar), HAIRPIN_OBJ);
        ASSERT_EQ (hairpins.size(), 1u);
        const auto& hairpin = static_cast<const CHairpin&> (*hairpins.front());
        EXPECT_EQ (hairpin.GetText(), span.words);
        EXPECT_EQ (hairpin.m_endBar, span.endBar);
    }
}

// "Med. swing" in the six forms of the case file, brought in through
// File > Import and printed: six times "Med. swing", no word of the page
// printed over another, the words an offset moves a beat into the whole
// note of measure 2 left of that measure's end (before the words of
// measure 3). The printed page is kept beside the program as
// import-med-swing.png.
TEST_F (RoadMapScenariosTest, MedSwingPrintsInEveryForm)
{
    ASSERT_TRUE (ImportCase ("med-swing-forms.musicxml"));
    const auto pdf = m_root.getChildFile ("med-swing.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto picture = PdfTools::PagePicture (pdf, 1, 100);
    if (picture.isValid())
        TestEnvironment::WritePictureBesideProgram (picture, "import-med-swing.png");
    // The words of letters and figures (the music font's signs read as none).
    std::vector<PdfTools::TWord> words;
    for (const auto& word : PdfTools::Words (pdf, 1))
        if (word.text.containsAnyOf ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
            words.push_back (word);
    std::vector<juce::Rectangle<double>> swings;
    for (const auto& word : words)
        if (word.text == "swing")
            swings.push_back (word.box);
    ASSERT_EQ (swings.size(), 6u) << PdfTools::PageText (pdf, 1);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t k = i + 1; k < words.size(); ++k)
            EXPECT_FALSE (words[i].box.reduced (0.5).intersects (words[k].box.reduced (0.5)))
                << "\"" << words[i].text << "\" over \"" << words[k].text << "\"";
    // Left to right by measure: 1, 2 (moved), 3 (the lower staff), 4, 5, 6.
    std::sort (swings.begin(), swings.end(), [] (const auto& a, const auto& b) { return a.getX() < b.getX(); });
    EXPECT_LT (swings[1].getRight(), swings[2].getX()) << "measure 2's words before measure 3's";
}
// A one-staff piano part whose directions come after a backup and some of
// the second voice's notes, brought in through File > Import: the words
// stand on the beat where the file writes them (after voice 2's first
// quarter, not at the end of voice 1's whole note), as do the pedal lines,
// dynamics and hairpin. The window is kept beside the program as
// import-second-voice-directions.png.
TEST_F (RoadMapScenariosTest, DirectionsAfterASecondVoiceStandOnTheirBeats)
{
    ASSERT_TRUE (ImportCase ("pedal-after-second-voice.musicxml"));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-second-voice-directions.png");
    CScore& score = *Score();
    struct TCase
    {
        const char* what;
        int measure;
        TItemType type;
        std::vector<int> clocks;
    };
    const TCase cases[] = {
        { "a pedal started after two quarters of voice 2", 0, PEDAL_OBJ, { 960 } },
        { "a pedal started before voice 2 with an offset of a quarter", 2, PEDAL_OBJ, { 480 } },
        { "words after a quarter of voice 2", 3, TEXT_OBJ, { 480 } },
        { "p after two quarters, f after three", 3, DYNAMIC_OBJ, { 960, 1440 } },
        { "a crescendo from the p", 3, HAIRPIN_OBJ, { 960 } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<int> clocks;
        for (CBarItem* item : MusicXmlFixture::Items (*score.GetTrkBar (0, c.measure), c.type))
            clocks.push_back (item->GetClock());
        std::sort (clocks.begin(), clocks.end());
        EXPECT_EQ (clocks, c.clocks);
    }
}

// A cello's "rit." with dashes to the next measure, "poco a poco accel."
// with dashes as two directions, and dashes of no words, brought in through
// File > Import and printed: each is an expression that draws its dashed
// line on to its stop, and the printed page holds "rit." once. Then a
// flute's signs at their beats: the coda written after the first note of
// measure 1 stands right of the segno at the measure's start. The printed
// page and the window are kept beside the program as import-dashed-words.png
// and import-signs-at-beats.png.
TEST_F (RoadMapScenariosTest, DashedWordsAndSignsAtTheirBeats)
{
    ASSERT_TRUE (ImportCase ("words-with-dashed-lines.musicxml"));
    RunLoopUntil ([] { return Score() != nullptr && Score()->GetNumBars() == 6; });
    ASSERT_EQ (Score()->GetNumBars(), 6);
    const auto pdf = m_root.getChildFile ("dashed-words.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto picture = PdfTools::PagePicture (pdf, 1, 100);
    if (picture.isValid())
        TestEnvironment::WritePictureBesideProgram (picture, "import-dashed-words.png");
    int rits = 0;
    for (const auto& word : PdfTools::Words (pdf, 1))
        rits += word.text == "rit." ? 1 : 0;
    EXPECT_EQ (rits, 1) << PdfTools::PageText (pdf, 1);
    const struct
    {
        int bar;
        const char* words;
        int endBars;
    } lines[] = { { 0, "rit.", 1 }, { 2, "poco a poco accel.", 1 }, { 4, "", 0 } };
    for (const auto& line : lines)
    {
        SCOPED_TRACE (juce::String ("\"") + line.words + "\"");
        const auto expressions = MusicXmlFixture::Items (*Score()->GetTrkBar (0, line.bar), EXPRESSION_OBJ);
        ASSERT_EQ (expressions.size(), 1u);
        const auto& expression = static_cast<const CExpression&> (*expressions.front());
        EXPECT_EQ (expression.GetText(), line.words);
        EXPECT_EQ (expression.GetLineType(), CExpression::LINE_DASHED);
        EXPECT_EQ (expression.m_endBar, line.endBars);
    }

    ASSERT_TRUE (ImportCase ("signs-at-their-beats.musicxml"));
    RunLoopUntil ([] { return Score() != nullptr && Score()->GetNumBars() == 4; });
    ASSERT_EQ (Score()->GetNumBars(), 4);
    ASSERT_NE (PaintedPagePane (0), nullptr);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-signs-at-beats.png");
    CScore& score = *Score();
    const CMeasureGraphics::Scope measuring;
    juce::Rectangle<int> segno, coda;
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    for (CBarItem* item : score.GetBar (0)->GetItems()->GetLiveRecords())
        if (item->m_type == TEXTJUMPER_OBJ)
        {
            trkBar.LinkChain();
            item->LinkStaff();
            item->GetBounds (static_cast<const CJumper&> (*item).m_kind == CJumper::SEGNO ? segno : coda);
        }
    ASSERT_FALSE (segno.isEmpty() || coda.isEmpty());
    EXPECT_GE (coda.getX(), segno.getRight()) << "segno " << segno.toString() << ", coda " << coda.toString();
}

// A cello's "rit." with dashes and a plain "rit." of the same font on a
// staff the file's scaling makes small, brought in through File > Import
// and printed: the two words print as tall as each other (their boxes
// within 3 %), where the dashed one kept the normal staff's size. Then a
// flute's segno and coda at one point, stacked over the staff: as the
// window draws them, one sign's ink stands over the other's, at most a
// space and a half above it and never into it. The printed pages are kept
// beside the program as import-dashed-words-small-staff.png and
// import-stacked-signs.png.
TEST_F (RoadMapScenariosTest, DashedWordsAndStackedSignsKeepTheirSizes)
{
    ASSERT_TRUE (ImportCase ("dashed-words-on-a-small-staff.musicxml"));
    RunLoopUntil ([] { return Score() != nullptr && Score()->GetNumBars() == 4; });
    ASSERT_EQ (Score()->GetNumBars(), 4);
    const auto pdf = m_root.getChildFile ("dashed-small.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto picture = PdfTools::PagePicture (pdf, 1, 100);
    if (picture.isValid())
        TestEnvironment::WritePictureBesideProgram (picture, "import-dashed-words-small-staff.png");
    std::vector<double> heights;
    for (const auto& word : PdfTools::Words (pdf, 1))
        if (word.text == "rit.")
            heights.push_back (word.box.getHeight());
    ASSERT_EQ (heights.size(), 2u) << PdfTools::PageText (pdf, 1);
    EXPECT_NEAR (heights[0], heights[1], 0.03 * std::max (heights[0], heights[1])) << "the two \"rit.\" printed " << heights[0] << " and " << heights[1] << " points tall";

    ASSERT_TRUE (ImportCase ("jump-signs-stacked.musicxml"));
    RunLoopUntil ([] { return Score() != nullptr && Score()->GetNumBars() == 3 && Score()->GetTrkBar (0, 0)->GetItems() != nullptr; });
    ASSERT_EQ (Score()->GetNumBars(), 3);
    const auto signsPdf = m_root.getChildFile ("stacked-signs.pdf");
    ASSERT_TRUE (PrintToPdf (signsPdf));
    const auto signsPicture = PdfTools::PagePicture (signsPdf, 1, 100);
    if (signsPicture.isValid())
        TestEnvironment::WritePictureBesideProgram (signsPicture, "import-stacked-signs.png");
    CRecordingArtist artist;
    artist.RecordPage (*Score(), 0, false);
    const auto signs = DrawnGlyphBoxes::Boxes (artist, { CTextJumper::SEGNO_GLYPH, CTextJumper::CODA_GLYPH });
    ASSERT_GE (signs.size(), 2u);
    // The first measure's two: the first segno and the coda drawn left of
    // the second measure.
    const auto segno = std::find_if (signs.begin(), signs.end(), [] (const auto& s) { return s.code == CTextJumper::SEGNO_GLYPH; });
    ASSERT_NE (segno, signs.end());
    const auto coda = std::min_element (signs.begin(), signs.end(), [] (const auto& a, const auto& b) {
        return (a.code == CTextJumper::CODA_GLYPH ? a.box.getX() : 1e9f) < (b.code == CTextJumper::CODA_GLYPH ? b.box.getX() : 1e9f);
    });
    ASSERT_EQ (coda->code, CTextJumper::CODA_GLYPH);
    CScore& score = *Score();
    const double space = score.GetLine (0)->GetStaff (0)->GetSpaceSize (0);
    const auto& upper = segno->box.getY() < coda->box.getY() ? segno->box : coda->box;
    const auto& lower = segno->box.getY() < coda->box.getY() ? coda->box : segno->box;
    const double gap = (lower.getY() - upper.getBottom()) / space;
    EXPECT_GT (gap, 0.0) << DrawnGlyphBoxes::Describe (*segno) << " " << DrawnGlyphBoxes::Describe (*coda);
    EXPECT_LE (gap, 1.5) << DrawnGlyphBoxes::Describe (*segno) << " " << DrawnGlyphBoxes::Describe (*coda);
}

// A trumpet's road map with no layout of its own, brought in through
// File > Import and printed: the coda sign at a beat of measure 2 and the
// one beside "To Coda" at the end of measure 3 leave their measures on the
// first system, and the coda section, whose sign opens measure 5, begins
// the second (every measure that held a coda began a system: measure 1 and
// measure 2 each stood alone). Then the stacked signs' three measures share
// one system. The printed page is kept beside the program as
// import-codas-inside-measures.png.
TEST_F (RoadMapScenariosTest, CodasInsideMeasuresKeepTheirSystem)
{
    const auto systems = [] {
        juce::StringArray found;
        for (int l = 0; l < Score()->GetNumLines(); ++l)
            found.add (juce::String (Score()->GetLine (l)->m_firstBar + 1) + "-"
                       + juce::String (Score()->GetLine (l)->m_firstBar + Score()->GetLine (l)->m_numBars));
        return found.joinIntoString (" | ");
    };
    ASSERT_TRUE (ImportCase ("codas-inside-measures.musicxml"));
    RunLoopUntil ([] { return Score() != nullptr && Score()->GetNumBars() == 6; });
    ASSERT_EQ (Score()->GetNumBars(), 6);
    const auto pdf = m_root.getChildFile ("codas.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto picture = PdfTools::PagePicture (pdf, 1, 100);
    if (picture.isValid())
        TestEnvironment::WritePictureBesideProgram (picture, "import-codas-inside-measures.png");
    EXPECT_EQ (systems(), "1-4 | 5-6");

    ASSERT_TRUE (ImportCase ("jump-signs-stacked.musicxml"));
    RunLoopUntil ([] { return Score() != nullptr && Score()->GetNumBars() == 3; });
    EXPECT_EQ (systems(), "1-3");
}
