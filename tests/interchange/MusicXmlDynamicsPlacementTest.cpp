// Dynamics and hairpins of an imported four-part score, drawn on its page
// through a recording artist: each mark under its own part's staff, at the
// beat it belongs to, clear of the next staff and of the next system; every
// kind of MusicXML dynamics read and written back as itself; two marks at
// one spot drawn side by side. musicxml-dynamics.png, beside the test
// program, shows the quartet's first page for a person to look at.

#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlExportFixture.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>

namespace
{
    using MusicXmlFixture::Items;

    // A quarter note (divisions 1).
    juce::String PlacedQuarter (const char* step = "C", int octave = 5)
    {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave)
               + "</octave></pitch><duration>1</duration><type>quarter</type></note>";
    }

    // A below-placed direction of one direction-type's inner element.
    juce::String BelowDirection (const juce::String& type)
    {
        return "<direction placement=\"below\"><direction-type>" + type + "</direction-type></direction>";
    }

    // A 4/4 measure 300 tenths wide; the first carries the attributes.
    juce::String PlacedMeasure (int number, const juce::String& content)
    {
        return "<measure number=\"" + juce::String (number) + "\" width=\"300\">"
               + (number == 1 ? "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                "<clef><sign>G</sign><line>2</line></clef></attributes>"
                              : juce::String())
               + content + "</measure>";
    }

    // The dynamic of a real score's second part: below the staff at
    // default-y and relative-y -40 each, a little right of beat 3's note.
    const juce::String BEAT_THREE_P = "<dynamics default-x=\"6.58\" default-y=\"-40\" relative-y=\"-40\"><p/></dynamics>";
    // A hairpin under the staff, from beat 1 to beat 4.
    const juce::String WEDGE_START = "<wedge type=\"crescendo\" default-y=\"-40\" relative-y=\"-40\"/>";
    const juce::String WEDGE_STOP = "<wedge type=\"stop\"/>";

    class MusicXmlDynamicsPlacementTest : public MusicXmlExportFixture::Test
    {
    protected:
        void TearDown() override
        {
            gArtist = m_previousArtist;
            gScore = nullptr;
            MusicXmlExportFixture::Test::TearDown();
        }

        // Imports four parts of a number of measures; part 2 (index 1) and
        // the last get their marks from the makers, the others plain notes.
        void ImportQuartet (int measures)
        {
            juce::String list, parts;
            for (int p = 1; p <= 4; ++p)
            {
                list += "<score-part id=\"P" + juce::String (p) + "\"><part-name>Part " + juce::String (p) + "</part-name></score-part>";
                parts += "<part id=\"P" + juce::String (p) + "\">";
                for (int m = 1; m <= measures; ++m)
                {
                    juce::String content;
                    const bool marked = p == 2 || p == 4;
                    if (marked && m == 1)
                        content = PlacedQuarter() + PlacedQuarter ("D") + BelowDirection (BEAT_THREE_P) + PlacedQuarter ("E")
                                  + PlacedQuarter ("F");
                    else if (marked && m == 2)
                        content = BelowDirection (WEDGE_START) + PlacedQuarter ("A", 4) + PlacedQuarter ("B", 4)
                                  + PlacedQuarter ("C") + BelowDirection (WEDGE_STOP) + PlacedQuarter ("D");
                    else
                        content = PlacedQuarter ("G", 4) + PlacedQuarter ("A", 4) + PlacedQuarter ("B", 4) + PlacedQuarter();
                    parts += PlacedMeasure (m, content);
                }
                parts += "</part>";
            }
            ASSERT_EQ (ImportParts (list, parts), 0);
        }

        // Draws the first page through the recording artist.
        void DrawFirstPage()
        {
            CScore& score = *m_score;
            gScore = &score;
            score.m_zoom = 100;
            CPage& page = *score.GetPage (0);
            page.Relayout();
            m_previousArtist = gArtist;
            gArtist = &m_artist;
            m_artist.Clear();
            page.Draw();
            gArtist = m_previousArtist;
        }

        // The glyph calls of a code, in drawing order.
        std::vector<CRecordingArtist::TCall> Glyphs (std::uint16_t code) const
        {
            std::vector<CRecordingArtist::TCall> found;
            for (const auto& call : m_artist.Named ("DrawGlyph"))
                if (static_cast<std::uint16_t> (call.m_args.at (2)) == code)
                    found.push_back (call);
            return found;
        }

        // The staves drawn, in drawing order: their middle line's y and space.
        std::vector<std::pair<double, double>> Staves() const
        {
            std::vector<std::pair<double, double>> staves;
            for (const auto& call : m_artist.Named ("DrawStaffLines"))
                staves.emplace_back (call.m_args.at (1), call.m_args.at (3));
            return staves;
        }

        CRecordingArtist m_artist;
        CArtist* m_previousArtist = nullptr;
    };

    // The black note head and the p mark of the music font.
    constexpr std::uint16_t BLACK_HEAD = 0xE0A4;
    constexpr std::uint16_t PIANO = 0xE520;
}

// Part 2's p at beat 3 and its hairpin belong to track 1, staff 0, at their
// own clocks and slots, on the staff's dynamics row below the staff.
TEST_F (MusicXmlDynamicsPlacementTest, TheRecordsKeepTheirPartBeatAndRow)
{
    ImportQuartet (2);
    CScore& score = *m_score;
    for (const int track : { 0, 2 })
        for (const int bar : { 0, 1 })
        {
            EXPECT_TRUE (Items (*score.GetTrkBar (track, bar), DYNAMIC_OBJ).empty()) << track;
            EXPECT_TRUE (Items (*score.GetTrkBar (track, bar), HAIRPIN_OBJ).empty()) << track;
        }
    for (const int track : { 1, 3 })
    {
        const auto dynamics = Items (*score.GetTrkBar (track, 0), DYNAMIC_OBJ);
        ASSERT_EQ (dynamics.size(), 1u) << track;
        const auto& p = static_cast<const CDynamic&> (*dynamics[0]);
        EXPECT_EQ (p.m_index, 3);
        EXPECT_EQ (p.GetStaff(), 0);
        EXPECT_EQ (p.m_clock, 960);
        EXPECT_EQ (p.m_slot, score.GetBar (0)->ClockToPos (960, false));
        EXPECT_EQ (p.m_vOffset, 0);

        const auto hairpins = Items (*score.GetTrkBar (track, 1), HAIRPIN_OBJ);
        ASSERT_EQ (hairpins.size(), 1u) << track;
        const auto& hairpin = static_cast<const CHairpin&> (*hairpins[0]);
        EXPECT_EQ (hairpin.GetStaff(), 0);
        EXPECT_EQ (hairpin.m_clock, 0);
        EXPECT_EQ (hairpin.m_slot, score.GetBar (1)->ClockToPos (0, false));
        EXPECT_EQ (hairpin.m_endBar, 0);
        EXPECT_EQ (hairpin.m_endSlot, score.GetBar (1)->ClockToPos (1440, false));
    }
}

// On the page: part 2's p stands under part 2's staff, nearer to it than to
// part 3's, centred on beat 3's note; its hairpin runs in the upper half of
// the gap, clear of both staves; the last part's marks stay close under the
// system and above the next system.
TEST_F (MusicXmlDynamicsPlacementTest, TheMarksAreDrawnUnderTheirStaffAtTheirBeat)
{
    ImportQuartet (8);
    DrawFirstPage();
    const auto staves = Staves();
    ASSERT_GE (staves.size(), 8u) << "two systems of four staves";
    const double space = staves[0].second;
    const auto bottomLine = [&] (std::size_t i) { return staves[i].first + 2 * space; };
    const auto topLine = [&] (std::size_t i) { return staves[i].first - 2 * space; };

    const auto marks = Glyphs (PIANO);
    ASSERT_GE (marks.size(), 2u) << m_artist.Dump();
    const auto& p2 = marks[0];
    const auto& p4 = marks[1];
    const double width = m_artist.m_defaultCharWidth;

    // Part 2: the baseline a glyph's height below the bottom line, in the
    // upper half of the gap to part 3.
    const double gapMiddle = (bottomLine (1) + topLine (2)) / 2;
    EXPECT_GT (p2.m_args[1] - 1.2 * space, bottomLine (1));
    EXPECT_LT (p2.m_args[1], gapMiddle);

    // Beat 3's note of part 2: the third head drawn on its staff in measure 1.
    std::vector<double> heads;
    for (const auto& head : Glyphs (BLACK_HEAD))
        if (std::abs (head.m_args[1] - staves[1].first) <= 4 * space)
            heads.push_back (head.m_args[0]);
    ASSERT_GE (heads.size(), 3u);
    const double noteCentre = heads[2] + width / 2;
    EXPECT_NEAR (p2.m_args[0] + width / 2, noteCentre, space);

    // The hairpins: their lines' y in the upper half of the gap under their staff.
    std::vector<double> under2, under4;
    for (const auto& line : m_artist.Named ("DrawThickLine"))
        for (const int end : { 1, 3 })
        {
            const double y = line.m_args[static_cast<std::size_t> (end)];
            (y < topLine (2) ? under2 : under4).push_back (y);
        }
    ASSERT_FALSE (under2.empty());
    ASSERT_FALSE (under4.empty());
    EXPECT_GT (*std::min_element (under2.begin(), under2.end()), bottomLine (1) + space / 2);
    EXPECT_LT (*std::max_element (under2.begin(), under2.end()), gapMiddle);

    // The last part: within four spaces under its bottom line, far above the
    // next system's first staff.
    const double margin = 4 * space;
    EXPECT_GT (p4.m_args[1] - 1.2 * space, bottomLine (3));
    EXPECT_LT (p4.m_args[1], bottomLine (3) + margin);
    EXPECT_GT (*std::min_element (under4.begin(), under4.end()), bottomLine (3) + space / 2);
    EXPECT_LT (*std::max_element (under4.begin(), under4.end()), bottomLine (3) + margin);
    EXPECT_LT (bottomLine (3) + margin, topLine (4) - margin);
}


// Every child of "dynamics" becomes its own mark and is written back as it
// came; the marks MusicXML 3.0 has no element for come back as
// other-dynamics, and other-dynamics naming a mark is that mark. Words that
// name no mark stay words.
TEST_F (MusicXmlDynamicsPlacementTest, EveryDynamicsChildKeepsItsKind)
{
    const struct
    {
        const char* read;      // the dynamics element's child
        const char* mark;      // the kind's name; null: no dynamic
        const char* written;   // the child written back
    } cases[] = {
        { "<pppp/>", "pppp", "<pppp/>" },   { "<ppp/>", "ppp", "<ppp/>" },     { "<pp/>", "pp", "<pp/>" },
        { "<p/>", "p", "<p/>" },            { "<mp/>", "mp", "<mp/>" },        { "<mf/>", "mf", "<mf/>" },
        { "<f/>", "f", "<f/>" },            { "<ff/>", "ff", "<ff/>" },        { "<fff/>", "fff", "<fff/>" },
        { "<ffff/>", "ffff", "<ffff/>" },   { "<sf/>", "sf", "<sf/>" },        { "<fz/>", "fz", "<fz/>" },
        { "<sfz/>", "sfz", "<sfz/>" },      { "<sffz/>", "sffz", "<sffz/>" },  { "<fp/>", "fp", "<fp/>" },
        { "<sfp/>", "sfp", "<sfp/>" },      { "<sfpp/>", "sfpp", "<sfpp/>" },  { "<rfz/>", "rfz", "<rfz/>" },
        { "<rf/>", "rf", "<rf/>" },         { "<ppppp/>", "ppppp", "<ppppp/>" }, { "<pppppp/>", "pppppp", "<pppppp/>" },
        { "<fffff/>", "fffff", "<fffff/>" }, { "<ffffff/>", "ffffff", "<ffffff/>" },
        { "<n/>", "n", "<other-dynamics>n</other-dynamics>" },
        { "<pf/>", "pf", "<other-dynamics>pf</other-dynamics>" },
        { "<sfzp/>", "sfzp", "<other-dynamics>sfzp</other-dynamics>" },
        { "<other-dynamics>sfpp</other-dynamics>", "sfpp", "<sfpp/>" },
        { "<other-dynamics> n </other-dynamics>", "n", "<other-dynamics>n</other-dynamics>" },
        { "<other-dynamics>sempre p</other-dynamics>", nullptr, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.read);
        ASSERT_EQ (ImportMeasures (PlacedMeasure (1, PlacedQuarter() + BelowDirection ("<dynamics>" + juce::String (c.read) + "</dynamics>")
                                                         + PlacedQuarter ("D") + PlacedQuarter ("E") + PlacedQuarter ("F"))),
                   0);
        const auto dynamics = Items (*m_score->GetTrkBar (0, 0), DYNAMIC_OBJ);
        if (c.mark == nullptr)
        {
            EXPECT_TRUE (dynamics.empty());
            const auto texts = Items (*m_score->GetTrkBar (0, 0), TEXT_OBJ);
            ASSERT_EQ (texts.size(), 1u);
            EXPECT_EQ (texts[0]->m_clock, 480);
            continue;
        }
        ASSERT_EQ (dynamics.size(), 1u);
        const auto& dynamic = static_cast<const CDynamic&> (*dynamics[0]);
        EXPECT_EQ (dynamic.m_clock, 480);
        ASSERT_NE (CDynamic::GetMark (dynamic.m_index), nullptr);
        EXPECT_STREQ (CDynamic::GetMark (dynamic.m_index)->name, c.mark);

        const juce::String text = ExportText();
        const auto root = Export();
        const auto written = MusicXmlExportFixture::Descendants (*root, "dynamics");
        ASSERT_EQ (written.size(), 1u);
        ASSERT_NE (written[0]->getFirstChildElement(), nullptr);
        EXPECT_EQ (written[0]->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
                   juce::String (c.written));
        EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (text), juce::String());
    }
}

// "fp" then "ppp" at one note, as two directions or as one dynamics element
// of two marks: the second stands right of the first, their drawn boxes
// apart, both at the note's clock.
TEST_F (MusicXmlDynamicsPlacementTest, TwoDynamicsAtOneSpotStandSideBySide)
{
    constexpr std::uint16_t FORTE_PIANO = 0xE534;
    constexpr std::uint16_t PIANISSISSIMO = 0xE52A;
    const juce::String ways[] = {
        BelowDirection ("<dynamics><fp/></dynamics>") + BelowDirection ("<dynamics><ppp/></dynamics>"),
        BelowDirection ("<dynamics><fp/><ppp/></dynamics>"),
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way);
        ASSERT_EQ (ImportMeasures (PlacedMeasure (1, PlacedQuarter() + way + PlacedQuarter ("D") + PlacedQuarter ("E") + PlacedQuarter ("F"))),
                   0);
        const auto dynamics = Items (*m_score->GetTrkBar (0, 0), DYNAMIC_OBJ);
        ASSERT_EQ (dynamics.size(), 2u);
        // The buffer keeps items of one clock newest first.
        const bool fpFirst = static_cast<const CDynamic&> (*dynamics[0]).m_index == 14;
        const auto& fp = static_cast<const CDynamic&> (*dynamics[fpFirst ? 0 : 1]);
        const auto& ppp = static_cast<const CDynamic&> (*dynamics[fpFirst ? 1 : 0]);
        EXPECT_EQ (fp.m_index, 14);
        EXPECT_EQ (ppp.m_index, 1);
        EXPECT_EQ (fp.m_clock, 480);
        EXPECT_EQ (ppp.m_clock, 480);
        EXPECT_GT (ppp.m_hOffset, fp.m_hOffset);

        DrawFirstPage();
        const auto first = Glyphs (FORTE_PIANO);
        const auto second = Glyphs (PIANISSISSIMO);
        ASSERT_EQ (first.size(), 1u);
        ASSERT_EQ (second.size(), 1u);
        const double width = m_artist.m_defaultCharWidth;
        EXPECT_GT (second[0].m_args[0], first[0].m_args[0] + width) << m_artist.Dump();
        EXPECT_EQ (second[0].m_args[1], first[0].m_args[1]);
    }
}

// The quartet's first page painted for a person to look at: under the second
// and fourth staves a p at beat 3 of measure 1 and a crescendo through
// measure 2, each just under its own staff.
TEST_F (MusicXmlDynamicsPlacementTest, TheQuartetPageIsWrittenBesideTheProgram)
{
    ImportQuartet (8);
    CScore& score = *m_score;
    const juce::Image image = PaintFirstPage (score);
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "musicxml-dynamics.png"));
}
