// Files of the MusicXML test suite (tests/interchange_data/musicxml-suite)
// brought in through File > Import in the real main window, printed, and
// read back from the score the program then holds and from the page it
// draws: clefs inside measures, a pickup and implicit measures, chord
// symbols with their degrees, the directions file's marks, chained and
// nested slurs. Each printed page is kept beside the program as
// suite-<file>-<page>.png for a person to look at.

#include "app/CommandIds.h"
#include "items/CExpression.h"
#include "items/CGuitarFrame.h"
#include "items/CJumper.h"
#include "items/COttava.h"
#include "items/CPedal.h"
#include "items/CTextJumper.h"
#include "items/CTieType.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "platform/CInstalledFonts.h"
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
    class ImportedSuiteScenariosTest : public ProgramFixture
    {
    protected:
        // A suite file copied beside the test and brought in through
        // File > Import; true when it is the current score.
        bool ImportSuiteFile (const juce::String& name)
        {
            const auto source = m_root.getChildFile (name);
            if (! TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite").getChildFile (name).copyFileTo (source))
                return false;
            const CScore* const previous = Score();
            AnswerFileChooser (source);
            if (! Perform (CMD_IMPORT))
                return false;
            return RunLoopUntil ([previous] { return Score() != nullptr && Score() != previous; });
        }

        // The score printed through File > Print to a PDF file, each page's
        // inked part at 200 dots an inch written beside the program as
        // suite-<stem>-<page>.png; the number of pages printed.
        int KeepPrintedPages (const juce::String& stem)
        {
            const auto pdf = m_root.getChildFile (stem + ".pdf");
            if (! PrintToPdf (pdf))
                return 0;
            const int pages = PdfTools::Info (pdf, "Pages").getIntValue();
            for (int page = 1; page <= pages; ++page)
                EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (InkedPart (PdfTools::PagePicture (pdf, page, 200)),
                                                                         "suite-" + stem + "-" + juce::String (page) + ".png"));
            m_pdf = pdf;
            return pages;
        }

        // The part of a page picture that holds its dark pixels, with a
        // margin; the whole picture when it has none.
        static juce::Image InkedPart (const juce::Image& page)
        {
            juce::Rectangle<int> ink;
            for (int y = 0; y < page.getHeight(); ++y)
                for (int x = 0; x < page.getWidth(); ++x)
                    if (page.getPixelAt (x, y).getBrightness() < 0.5f)
                        ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
            if (ink.isEmpty())
                return page;
            return page.getClippedImage (ink.expanded (20).getIntersection (page.getBounds()));
        }

        // The live items of a type in the first track, measure by measure.
        static std::vector<std::vector<CBarItem*>> ItemsByMeasure (TItemType type)
        {
            std::vector<std::vector<CBarItem*>> found;
            for (int b = 0; b < Score()->GetNumBars(); ++b)
                found.push_back (MusicXmlFixture::Items (*Score()->GetTrkBar (0, b), type));
            return found;
        }

        // The clocks of the live items of a type in the first track, one
        // list a measure.
        static std::vector<std::vector<int>> ClocksByMeasure (TItemType type)
        {
            std::vector<std::vector<int>> clocks;
            for (const auto& items : ItemsByMeasure (type))
            {
                clocks.emplace_back();
                for (CBarItem* item : items)
                    clocks.back().push_back (item->GetClock());
            }
            return clocks;
        }

        // The outline of a music-font sign at 100 points, as text.
        static juce::String GlyphOutline (std::uint16_t code)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (juce::Font (CInstalledFonts::MusicFontNames()[0], 100.0f, juce::Font::plain), juce::String::charToString (code), 0.0f, 0.0f);
            juce::Path path;
            glyphs.createPath (path);
            return path.toString();
        }

        juce::File m_pdf;
    };
}

// The file's four measures: a whole rest, then two C5 quarters under the
// treble clef and two under a mezzo-soprano C clef that an implicit measure
// brings in (one measure of the page), then a treble clef again before the
// third quarter of the last measure. The page reads each clef just before
// its notes, and the clefs stand at their clocks.
TEST_F (ImportedSuiteScenariosTest, MidMeasureClefs)
{
    ASSERT_TRUE (ImportSuiteFile ("46c-Midmeasure-Clef.xml"));
    EXPECT_EQ (KeepPrintedPages ("46c"), 1);
    ASSERT_EQ (Score()->GetNumBars(), 4);
    EXPECT_EQ (ClocksByMeasure (CLEF_OBJ), (std::vector<std::vector<int>> { {}, {}, { 960 }, { 960 } }));
    CRecordingArtist artist;
    const auto systems = DrawnGlyphBoxes::ReadClefRows (*Score(), 0, artist, false);
    ASSERT_EQ (systems.size(), 1u);
    EXPECT_EQ (systems[0][0], "G" "nn" "Cnn" "nnGnn");
}

// A 3/8 pickup (E4 quarter, E4 eighth), a measure of two quarters closed by
// an implicit measure of two more, and a last measure of three quarters:
// the pickup is marked as one and its notes end at its barline, the
// implicit measure's two quarters stand on the third and fourth beats it
// completes, and the page prints no measure number over the one system.
TEST_F (ImportedSuiteScenariosTest, PickupAndImplicitMeasures)
{
    ASSERT_TRUE (ImportSuiteFile ("46d-PickupMeasure-ImplicitMeasures.xml"));
    EXPECT_EQ (KeepPrintedPages ("46d"), 1);
    ASSERT_TRUE (Score()->GetBar (0)->IsPickup());
    EXPECT_EQ (ClocksByMeasure (NOTE_OBJ), (std::vector<std::vector<int>> { { 1200, 1680 }, { 0, 480 }, { 960, 1440 }, { 0, 480 } }));
    juce::StringArray numbers;
    for (const auto& word : PdfTools::Words (m_pdf, 1))
        if (word.text.containsOnly ("0123456789"))
            numbers.add (word.text);
    EXPECT_EQ (numbers.joinIntoString (" "), "");
}

// Eight chord symbols, one over each quarter of two measures: their names
// as the page shows them, the roots spelt as the file spells them (E flat,
// D sharp), the degrees the file adds or alters kept, and the kinds of the
// second measure (minor, major seventh, diminished seventh, augmented)
// kept although the program's chord library holds the major chord of each
// root, which once stood in for them.
TEST_F (ImportedSuiteScenariosTest, ChordNamesWithDegrees)
{
    ASSERT_TRUE (ImportSuiteFile ("71a-Chordnames.xml"));
    EXPECT_EQ (KeepPrintedPages ("71a"), 1);
    juce::StringArray names;
    std::vector<std::vector<int>> clocks;
    for (const auto& items : ItemsByMeasure (GUITARFRAME_OBJ))
    {
        clocks.emplace_back();
        for (CBarItem* item : items)
        {
            names.add (static_cast<CGuitarFrame&> (*item).GetChordName());
            clocks.back().push_back (item->GetClock());
        }
    }
    EXPECT_EQ (clocks, (std::vector<std::vector<int>> { { 0, 480, 960, 1440 }, { 0, 480, 960, 1440 } }));
    EXPECT_EQ (names.joinIntoString (" | "), "C | Cma7 #11 | B7 #5#9 | Ebadd2 | Gm | D#ma7 | Adim7 | Aaug");
}

// The directions file: a segno and a coda at measure 2 with words over its
// third note, the dynamics from p to fz over measures 3 to 8 (the "ffz"
// that no mark has as words in the dynamics' letters on beat 4 of measure
// 8), a crescendo and dashes of no words in measure 9, an 8vb in measure
// 10, a pedal line in measure 11 from its first beat, changed on the
// second, released on the fourth, and a quarter = 60 from measure 12. On
// the drawn page the coda stands at its beat, right of the segno and clear
// of it, and the 8vb's sign is not the 8va's.
TEST_F (ImportedSuiteScenariosTest, DirectionsFile)
{
    ASSERT_TRUE (ImportSuiteFile ("31a-Directions.xml"));
    EXPECT_GE (KeepPrintedPages ("31a"), 1);
    const auto pedals = ItemsByMeasure (PEDAL_OBJ);
    ASSERT_GE (pedals.size(), 11u);
    ASSERT_EQ (pedals[10].size(), 1u);
    const auto& pedal = static_cast<CPedal&> (*pedals[10][0]);
    EXPECT_EQ (pedal.GetClock(), 0);
    EXPECT_EQ (pedal.m_numPoints, 1);
    EXPECT_EQ (pedal.m_endSlot, Score()->GetTrkBar (0, 10)->ClockToSlot (1440));
    std::vector<int> dynamics;
    for (const auto& items : ItemsByMeasure (DYNAMIC_OBJ))
        dynamics.push_back (static_cast<int> (items.size()));
    EXPECT_EQ (dynamics, (std::vector<int> { 0, 0, 4, 4, 4, 4, 4, 3, 0, 0, 0, 0, 0, 0, 0 }));
    const std::vector<int> none;
    EXPECT_EQ (ClocksByMeasure (HAIRPIN_OBJ), (std::vector<std::vector<int>> { none, none, none, none, none, none, none, none, { 0 }, none, none, none, none, none, none }));
    EXPECT_EQ (ClocksByMeasure (TEXT_OBJ), (std::vector<std::vector<int>> { none, { 960 }, none, none, none, none, none, { 1440 }, none, none, none, none, none, none, none }));
    std::vector<int> signs;
    for (int n = 0; const CBarItem* jump = Score()->GetBar (1)->GetJump (n); ++n)
        if (jump->m_type == TEXTJUMPER_OBJ)
            signs.push_back (static_cast<const CJumper&> (*jump).m_kind);
    std::sort (signs.begin(), signs.end());
    EXPECT_EQ (signs, (std::vector<int> { CJumper::SEGNO, CJumper::CODA }));
    std::vector<std::pair<int, int>> tempos;
    for (const TTempoEntry& entry : Score()->m_tempoMap.m_entries)
        if (entry.bar == 11)
            tempos.emplace_back (entry.clock, entry.quarterTempo);
    EXPECT_EQ (tempos, (std::vector<std::pair<int, int>> { { 11 * 1920, 6000 } }));

    const auto dashes = ItemsByMeasure (EXPRESSION_OBJ);
    ASSERT_EQ (dashes[8].size(), 1u);
    const auto& line = static_cast<const CExpression&> (*dashes[8][0]);
    EXPECT_EQ (line.GetClock(), 960);
    EXPECT_EQ (line.GetLineType(), CExpression::LINE_DASHED);
    EXPECT_EQ (line.m_endSlot, Score()->GetTrkBar (0, 8)->ClockToSlot (1440));
    const auto ottavas = ItemsByMeasure (OTTAVA_OBJ);
    ASSERT_EQ (ottavas[9].size(), 1u);
    EXPECT_EQ (static_cast<const COttava&> (*ottavas[9][0]).GetOttavaType(), COttava::OTTAVA_BASSA);

    CRecordingArtist artist;
    artist.RecordPage (*Score(), 0, false);
    const auto drawnSigns = DrawnGlyphBoxes::Boxes (artist, { CTextJumper::SEGNO_GLYPH, CTextJumper::CODA_GLYPH });
    ASSERT_EQ (drawnSigns.size(), 2u);
    const auto& segno = drawnSigns[0].code == CTextJumper::SEGNO_GLYPH ? drawnSigns[0] : drawnSigns[1];
    const auto& coda = drawnSigns[0].code == CTextJumper::CODA_GLYPH ? drawnSigns[0] : drawnSigns[1];
    EXPECT_FALSE (DrawnGlyphBoxes::Overlap (segno, coda)) << DrawnGlyphBoxes::Describe (segno) << " " << DrawnGlyphBoxes::Describe (coda);
    EXPECT_GT (coda.box.getX(), segno.box.getRight());
    std::vector<std::uint16_t> ottavaSigns;
    for (std::uint16_t code = 0xE510; code <= 0xE51F; ++code)
        ottavaSigns.push_back (code);
    const auto drawnShift = DrawnGlyphBoxes::Boxes (artist, ottavaSigns);
    ASSERT_FALSE (drawnShift.empty());
    // The music font's ottava alta and ottava bassa both read "8va".
    for (const std::uint16_t reads8va : { 0xE511, 0xE512 })
        EXPECT_NE (GlyphOutline (drawnShift.front().code), GlyphOutline (reads8va)) << "an 8vb labelled 8va";
}

// Slurs chained note to note through measure 1, one over all four notes of
// measure 2 with one from its second note to its third inside it, and one
// from the lower voice's first beat to the upper voice's third in
// measure 3: six slurs, each as measure, start clock, measures on to its
// end and end slot (the end clock's slot in its measure).
TEST_F (ImportedSuiteScenariosTest, ChainedNestedAndCrossVoiceSlurs)
{
    ASSERT_TRUE (ImportSuiteFile ("33c-Spanners-Slurs.xml"));
    EXPECT_EQ (KeepPrintedPages ("33c"), 1);
    std::vector<std::array<int, 4>> slurs;
    const auto byMeasure = ItemsByMeasure (SLUR_OBJ);
    for (std::size_t b = 0; b < byMeasure.size(); ++b)
        for (CBarItem* item : byMeasure[b])
        {
            const auto& slur = static_cast<CTieType&> (*item);
            slurs.push_back ({ static_cast<int> (b), slur.GetClock(), slur.m_endBar, slur.m_endSlot });
        }
    const auto slot = [] (int measure, int clock) { return Score()->GetTrkBar (0, measure)->ClockToSlot (clock); };
    EXPECT_EQ (slurs, (std::vector<std::array<int, 4>> { { 0, 0, 0, slot (0, 480) }, { 0, 480, 0, slot (0, 960) }, { 0, 960, 0, slot (0, 1440) },
                                                         { 1, 0, 0, slot (1, 1440) }, { 1, 480, 0, slot (1, 960) }, { 2, 0, 0, slot (2, 960) } }));
}

// The same file's third measure as the window shows it: the lower voice,
// written second and reaching higher than the upper, has its stems down and
// the upper voice its stems up, and the slur the file places below is
// drawn bowing down under the lower voice's first note.
TEST_F (ImportedSuiteScenariosTest, TwoVoicesStemApartAndTheSlurBelowIsDrawnBelow)
{
    ASSERT_TRUE (ImportSuiteFile ("33c-Spanners-Slurs.xml"));
    EXPECT_EQ (KeepPrintedPages ("33c-voices"), 1);
    const auto notes = ItemsByMeasure (NOTE_OBJ);
    ASSERT_EQ (notes.size(), 3u);
    std::vector<std::pair<int, bool>> stems;
    for (CBarItem* note : notes[2])
        stems.push_back ({ note->GetVoice(), static_cast<CRawNote&> (*note).StemIsUp() });
    std::sort (stems.begin(), stems.end());
    EXPECT_EQ (stems, (std::vector<std::pair<int, bool>> { { 0, true }, { 0, true }, { 1, false }, { 1, false } }));
    CRecordingArtist artist;
    artist.RecordPage (*Score(), 0);
    const auto curves = artist.Named ("DrawCurve");
    ASSERT_EQ (curves.size(), 6u);
    // x0 y0 x1 y1 x2 y2 x3 y3: the last slur's middle lies lower than its ends.
    const auto& slur = curves.back().m_args;
    EXPECT_GT (slur[3], slur[1]);
    EXPECT_GT (slur[5], slur[7]);
}
