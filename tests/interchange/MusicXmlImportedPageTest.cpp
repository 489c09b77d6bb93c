// Imported scores drawn through the recording artist: the secondary beams of
// stems-down and stems-up groups beside their primary, the rests of a partly
// filled measure in their hand-entered places, the slash of a slashed grace
// note, and a slur into the next system drawn as two curves clear of the
// heads.

#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"
#include "music/NoteGlyphTable.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlExportFixture.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cmath>

namespace
{
    using MusicXmlFixture::Items;
    using TCall = CRecordingArtist::TCall;

    constexpr std::uint16_t GLYPH_HALF_REST = 0xE4E4;
    constexpr std::uint16_t GLYPH_QUARTER_REST = 0xE4E5;

    // A pitched note (divisions 4: a sixteenth is 1) with children after the
    // type (stem, beams, notations) and before the pitch (grace).
    juce::String DrawnNote (const char* step, int octave, const char* type, int duration, const juce::String& after = {},
                       const juce::String& before = {})
    {
        return "<note>" + before + "<pitch><step>" + step + "</step><octave>" + juce::String (octave) + "</octave></pitch>"
               + (duration > 0 ? "<duration>" + juce::String (duration) + "</duration>" : juce::String())
               + "<voice>1</voice><type>" + type + "</type>" + after + "</note>";
    }

    juce::String DrawnRest (const char* type, int duration)
    {
        return "<note><rest/><duration>" + juce::String (duration) + "</duration><voice>1</voice><type>" + type
               + "</type></note>";
    }

    juce::String BeamLines (const char* first, const char* second = nullptr)
    {
        juce::String text = "<beam number=\"1\">" + juce::String (first) + "</beam>";
        if (second != nullptr)
            text += "<beam number=\"2\">" + juce::String (second) + "</beam>";
        return text;
    }

    // A 4/4 measure; the first carries divisions, clef and meter.
    juce::String DrawnMeasure (int number, const juce::String& notes, const juce::String& print = {})
    {
        return "<measure number=\"" + juce::String (number) + "\">" + print
               + (number == 1 ? "<attributes><divisions>4</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                "<clef><sign>G</sign><line>2</line></clef></attributes>"
                              : juce::String())
               + notes + "</measure>";
    }

    class MusicXmlImportedPageTest : public MusicXmlExportFixture::Test
    {
    protected:
        // Imports the measures and draws the first page through the recording artist.
        void ImportAndDraw (const juce::String& measures)
        {
            ASSERT_EQ (ImportMeasures (measures), 0);
            CScore& score = *m_score;
            gScore = &score;
            score.m_zoom = 100;
            CPage& page = *score.GetPage (0);
            page.Relayout();
            gArtist = &m_artist;
            m_artist.Clear();
            page.Draw();
            gScore = nullptr;
        }

        // The y of a staff position on system n's staff.
        int PosY (int system, int position)
        {
            CLine& line = *m_score->GetLine (system);
            line.LinkChain();
            return line.GetStaff (0)->PosToY (position, 0, 0);
        }

        // The calls of a name that the drawn items made themselves.
        std::vector<TCall> TopNamed (const std::string& name) const
        {
            std::vector<TCall> calls;
            for (const TCall& call : m_artist.TopLevel())
                if (call.m_name == name)
                    calls.push_back (call);
            return calls;
        }

        // The glyphs of one code drawn by the items.
        std::vector<TCall> Glyphs (std::uint16_t code) const
        {
            std::vector<TCall> calls;
            for (const TCall& call : TopNamed ("DrawGlyph"))
                if (static_cast<int> (call.m_args[2]) == code)
                    calls.push_back (call);
            return calls;
        }

        CRecordingArtist m_artist;
    };

    // Whether a stroke crosses a stem: the stem's x lies inside the stroke's x
    // range, and the stroke's y there inside the stem.
    bool Crosses (const TCall& stroke, const TCall& stem)
    {
        const double sx = stem.m_args[0];
        const double x0 = stroke.m_args[0], y0 = stroke.m_args[1], x1 = stroke.m_args[2], y1 = stroke.m_args[3];
        if (sx <= std::min (x0, x1) || sx >= std::max (x0, x1))
            return false;
        const double y = y0 + (y1 - y0) * (sx - x0) / (x1 - x0);
        return y > std::min (stem.m_args[1], stem.m_args[2]) && y < std::max (stem.m_args[1], stem.m_args[2]);
    }

    // The y of a beam piece's top edge at x, its level's depth applied.
    double BeamTopAt (const TCall& beam, double x)
    {
        const double x0 = beam.m_args[0], y0 = beam.m_args[1], x1 = beam.m_args[2], y1 = beam.m_args[3];
        const double y = x1 != x0 ? y0 + (y1 - y0) * (x - x0) / (x1 - x0) : y0;
        return y + beam.m_args[9] * (beam.m_args[8] + beam.m_args[10]);
    }
}

// In every beamed group, stems up or down, the sixteenth beam lies one beam
// step from the primary toward the heads, inside the stems' length: above
// the primary with the stems down, below it with them up.
TEST_F (MusicXmlImportedPageTest, SecondaryBeamsLieBesideThePrimaryTowardTheHeads)
{
    const juce::String down = "<stem>down</stem>";
    const juce::String up = "<stem>up</stem>";
    const juce::String measure1 = DrawnNote ("D", 5, "eighth", 2, down + BeamLines ("begin"))
                                  + DrawnNote ("E", 5, "16th", 1, down + BeamLines ("continue", "begin"))
                                  + DrawnNote ("F", 5, "16th", 1, down + BeamLines ("end", "end"))
                                  + DrawnNote ("E", 4, "eighth", 2, up + BeamLines ("begin"))
                                  + DrawnNote ("F", 4, "16th", 1, up + BeamLines ("continue", "begin"))
                                  + DrawnNote ("G", 4, "16th", 1, up + BeamLines ("end", "end"))
                                  + DrawnNote ("C", 5, "16th", 1, down + BeamLines ("begin", "begin"))
                                  + DrawnNote ("D", 5, "16th", 1, down + BeamLines ("continue", "continue"))
                                  + DrawnNote ("E", 5, "16th", 1, down + BeamLines ("continue", "continue"))
                                  + DrawnNote ("F", 5, "16th", 1, down + BeamLines ("end", "end"))
                                  + DrawnNote ("B", 4, "quarter", 4);
    ImportAndDraw (DrawnMeasure (1, measure1));

    const auto beams = TopNamed ("DrawBeam");
    // Three groups, each a primary (level 0) and one secondary.
    ASSERT_EQ (beams.size(), 6u) << m_artist.Dump();
    const bool stemsUp[] = { false, true, false };
    for (int g = 0; g < 3; ++g)
    {
        const TCall& primary = beams[static_cast<std::size_t> (2 * g)];
        const TCall& secondary = beams[static_cast<std::size_t> (2 * g + 1)];
        ASSERT_EQ (primary.m_args[9], 0) << g;
        const double step = secondary.m_args[8] + secondary.m_args[10];
        for (const double x : { secondary.m_args[0], secondary.m_args[2] })
        {
            const double offset = BeamTopAt (secondary, x) - BeamTopAt (primary, x);
            EXPECT_NEAR (offset, stemsUp[g] ? step : -step, 1.0) << "group " << g << "\n" << m_artist.Dump();
        }
        // The stems-down groups' sixteenth beams hang below the middle line,
        // clear of the heads at C5-F5 (the stems-up ones above it).
        const double middle = PosY (0, 0);
        if (stemsUp[g])
            EXPECT_LT (BeamTopAt (secondary, secondary.m_args[0]) + secondary.m_args[8], middle) << g;
        else
            EXPECT_GT (BeamTopAt (secondary, secondary.m_args[0]), middle) << g;
    }
}

// The rests of a partly filled measure stand where hand-entered rests
// stand: the half rest on the middle line, not above the staff.
TEST_F (MusicXmlImportedPageTest, RestsBesideNotesStandAtTheMiddleLine)
{
    ImportAndDraw (DrawnMeasure (1, DrawnNote ("C", 5, "quarter", 4) + DrawnRest ("quarter", 4) + DrawnRest ("half", 8)));
    for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), REST_OBJ))
        EXPECT_EQ (static_cast<CRest&> (*item).m_sPos, 0) << item->GetClock();
    const auto half = Glyphs (GLYPH_HALF_REST);
    const auto quarter = Glyphs (GLYPH_QUARTER_REST);
    ASSERT_EQ (half.size(), 1u) << m_artist.Dump();
    ASSERT_EQ (quarter.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (half[0].m_args[1], PosY (0, 0));
    EXPECT_EQ (quarter[0].m_args[1], PosY (0, 0));
}

// With a second voice on the staff the first voice's rest keeps clear of it,
// above the middle line.
TEST_F (MusicXmlImportedPageTest, RestOfTheUpperVoiceStandsAboveTheLowerVoice)
{
    const juce::String voice2 = "<note><pitch><step>E</step><octave>4</octave></pitch><duration>16</duration>"
                                "<voice>2</voice><type>whole</type></note>";
    ImportAndDraw (DrawnMeasure (1, DrawnRest ("half", 8) + DrawnNote ("G", 5, "half", 8) + "<backup><duration>16</duration></backup>" + voice2));
    const auto rests = Items (*m_score->GetTrkBar (0, 0), REST_OBJ);
    ASSERT_EQ (rests.size(), 1u);
    EXPECT_EQ (rests[0]->GetVoice(), 0);
    EXPECT_GE (static_cast<CRest&> (*rests[0]).m_sPos, 2);
}

// A grace note with slash="yes" is drawn with a stroke across its stem, an
// unslashed one without; the export writes the slash back and leaves the
// appoggiatura without one.
TEST_F (MusicXmlImportedPageTest, SlashedGraceNotesShowAndKeepTheirSlash)
{
    const juce::String slashed = "<grace slash=\"yes\"/>";
    const juce::String plain = "<grace/>";
    const juce::String measure = DrawnNote ("D", 5, "eighth", 0, {}, slashed) + DrawnNote ("C", 5, "quarter", 4)
                                 + DrawnNote ("E", 5, "eighth", 0, {}, plain) + DrawnNote ("C", 5, "quarter", 4)
                                 + DrawnNote ("F", 5, "16th", 0, {}, slashed) + DrawnNote ("A", 4, "half", 8);
    ImportAndDraw (DrawnMeasure (1, measure));

    std::vector<bool> hidden;
    for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
        if (static_cast<CRawNote&> (*item).HasFlag (CRawHead::GRACE))
            hidden.push_back (static_cast<CRawNote&> (*item).HasNoteFlag (CRawNote::HIDE_SLASH));
    EXPECT_EQ (hidden, (std::vector<bool> { false, true, false }));

    const auto strokes = TopNamed ("DrawThickLine");
    const auto stems = TopNamed ("DrawStem");
    ASSERT_EQ (strokes.size(), 2u) << m_artist.Dump();
    for (const TCall& stroke : strokes)
    {
        const auto crossed = std::count_if (stems.begin(), stems.end(), [&] (const TCall& stem) { return Crosses (stroke, stem); });
        EXPECT_EQ (crossed, 1) << stroke.ToString();
        // Grace stems point up; the slash rises to the right across them.
        EXPECT_LT (stroke.m_args[3], stroke.m_args[1]);
    }
    // The strokes belong to the D5 and F5 grace notes, not to the E5 between them.
    const double graceE = Glyphs (GLYPH_BLACK_NOTEHEAD).at (2).m_args[0];
    EXPECT_LT (strokes[0].m_args[0], graceE);
    EXPECT_GT (strokes[1].m_args[0], graceE);

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    juce::StringArray slashes;
    for (auto* grace : MusicXmlExportFixture::Descendants (*root, "grace"))
        slashes.add (grace->getStringAttribute ("slash", "-"));
    EXPECT_EQ (slashes.joinIntoString (" "), "yes - yes");
}

// A slur from the last notes of a measure into the next system is drawn as
// two curves: the first from its start note to the end of the system, the
// second from the next system's start to its end note, both arched above the
// heads and clear of them.
TEST_F (MusicXmlImportedPageTest, SlurIntoTheNextSystemIsDrawnAsTwoCurvesAboveTheHeads)
{
    const juce::String start = "<notations><slur number=\"1\" type=\"start\" placement=\"above\"/></notations>";
    const juce::String stop = "<notations><slur number=\"1\" type=\"stop\"/></notations>";
    const juce::String measures = DrawnMeasure (1, DrawnNote ("C", 5, "quarter", 4) + DrawnNote ("D", 5, "quarter", 4)
                                                  + DrawnNote ("E", 5, "quarter", 4, start) + DrawnNote ("F", 5, "quarter", 4))
                                  + DrawnMeasure (2, DrawnNote ("G", 5, "quarter", 4, stop) + DrawnNote ("A", 5, "quarter", 4)
                                                    + DrawnNote ("G", 5, "half", 8),
                                             "<print new-system=\"yes\"/>");
    ImportAndDraw (measures);
    ASSERT_GE (m_score->GetNumLines(), 2);
    ASSERT_EQ (m_score->GetBar (1)->GetLine()->m_number, 1);

    const auto curves = TopNamed ("DrawCurve");
    ASSERT_EQ (curves.size(), 2u) << m_artist.Dump();
    const double space = PosY (0, 0) - PosY (0, 2);
    const auto heads = Glyphs (GLYPH_BLACK_NOTEHEAD);
    for (int half = 0; half < 2; ++half)
    {
        const auto& c = curves[static_cast<std::size_t> (half)].m_args;
        const std::string shown = curves[static_cast<std::size_t> (half)].ToString();
        const double x0 = c[0], y0 = c[1], x3 = c[6], y3 = c[7];
        CLine& line = *m_score->GetLine (half);
        EXPECT_LT (x0, x3) << shown;
        EXPECT_GE (x0, half == 0 ? line.GetStartX() : std::min (line.GetStartX(), line.GetKeyEndX())) << shown;
        EXPECT_LE (x3, line.GetRight()) << shown;
        // Arched upward: both inner points above both ends.
        EXPECT_LT (std::max (c[3], c[5]), std::min (y0, y3)) << shown;
        // Over every head of its system within its reach, the curve passes
        // above the head's top.
        int passed = 0;
        for (const TCall& head : heads)
        {
            const double hx = head.m_args[0], hy = head.m_args[1];
            const bool onThisSystem = hy < PosY (half, -8) && hy > PosY (half, 10);
            if (! onThisSystem || hx + space < x0 || hx > x3)
                continue;
            ++passed;
            double nearest = 1e9, y = 0.0;
            for (int k = 0; k <= 200; ++k)
            {
                const double t = k / 200.0, u = 1.0 - t;
                const double x = u * u * u * x0 + 3 * u * u * t * c[2] + 3 * u * t * t * c[4] + t * t * t * x3;
                if (std::abs (x - std::clamp (hx + space / 2, x0, x3)) < nearest)
                {
                    nearest = std::abs (x - std::clamp (hx + space / 2, x0, x3));
                    y = u * u * u * y0 + 3 * u * u * t * c[3] + 3 * u * t * t * c[5] + t * t * t * y3;
                }
            }
            EXPECT_LT (y, hy - space / 2) << shown << " over the head at " << hx;
        }
        // E5 and F5 under the first half, G5 under the second.
        EXPECT_EQ (passed, half == 0 ? 2 : 1) << shown;
    }
    // The first half reaches past the last note to the system's end.
    EXPECT_GT (curves[0].m_args[6], m_score->GetLine (0)->GetRight() - 2 * space);
}

// A picture for a person to look at, written beside the test program as
// musicxml-notes-page.png: system 1 holds stems-down and stems-up groups of
// an eighth and two sixteenths, four sixteenths with their stems down, a
// slashed grace note before a quarter, a quarter rest and a half rest on the
// middle line; a slur from the last two notes of measure 2 arches to the
// system's end and goes on over the first note of system 2.
TEST_F (MusicXmlImportedPageTest, PictureOfImportedNotesBeamsRestsGraceNotesAndSlur)
{
    const juce::String down = "<stem>down</stem>";
    const juce::String up = "<stem>up</stem>";
    const juce::String start = "<notations><slur number=\"1\" type=\"start\" placement=\"above\"/></notations>";
    const juce::String stop = "<notations><slur number=\"1\" type=\"stop\"/></notations>";
    const juce::String measures
        = DrawnMeasure (1, DrawnNote ("D", 5, "eighth", 2, down + BeamLines ("begin")) + DrawnNote ("E", 5, "16th", 1, down + BeamLines ("continue", "begin"))
                          + DrawnNote ("F", 5, "16th", 1, down + BeamLines ("end", "end")) + DrawnNote ("E", 4, "eighth", 2, up + BeamLines ("begin"))
                          + DrawnNote ("F", 4, "16th", 1, up + BeamLines ("continue", "begin")) + DrawnNote ("G", 4, "16th", 1, up + BeamLines ("end", "end"))
                          + DrawnNote ("C", 5, "16th", 1, down + BeamLines ("begin", "begin")) + DrawnNote ("D", 5, "16th", 1, down + BeamLines ("continue", "continue"))
                          + DrawnNote ("E", 5, "16th", 1, down + BeamLines ("continue", "continue")) + DrawnNote ("F", 5, "16th", 1, down + BeamLines ("end", "end"))
                          + DrawnNote ("D", 5, "eighth", 0, {}, "<grace slash=\"yes\"/>") + DrawnNote ("C", 5, "quarter", 4))
          + DrawnMeasure (2, DrawnNote ("C", 5, "quarter", 4) + DrawnRest ("quarter", 4) + DrawnNote ("E", 5, "quarter", 4, start) + DrawnNote ("F", 5, "quarter", 4))
          + DrawnMeasure (3, DrawnNote ("G", 5, "quarter", 4, stop) + DrawnRest ("quarter", 4) + DrawnRest ("half", 8), "<print new-system=\"yes\"/>");
    ASSERT_EQ (ImportMeasures (measures), 0);
    CScore& score = *m_score;
    const juce::Image image = PaintFirstPage (score);
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "musicxml-notes-page.png"));
    EXPECT_EQ (image.getWidth(), score.GetPageWidth());
}
