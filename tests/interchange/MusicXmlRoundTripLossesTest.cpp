// Small scores whose content the MusicXML round trip used to lose: empty
// measures, lyric lines numbered or named outside the usual "1"-"8", ties
// whose stop is missing or comes out of order, and grace chords. Each is
// imported, exported and read back; what was read the first time comes back.

#include "items/CLyric.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/MusicXmlExportFixture.h"

#include <algorithm>

namespace
{
    using MusicXmlRoundTripLossesTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlExportFixture::SchemaErrors;
    using MusicXmlExportFixture::TextAt;
    using MusicXmlFixture::Items;

    const char* const kAttributes = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                    "<clef><sign>G</sign><line>2</line></clef></attributes>";

    // A whole note C5 with extra children (ties, lyrics) before its end.
    juce::String WholeC (const juce::String& inside = {})
    {
        return "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice>"
               "<type>whole</type>"
               + inside + "</note>";
    }

    // Every item of a type in the score's first track, measure by measure.
    std::vector<CBarItem*> TrackItems (CScore& score, TItemType type)
    {
        std::vector<CBarItem*> all;
        for (int m = 0; m < score.GetNumBars(); ++m)
            for (CBarItem* item : Items (*score.GetTrkBar (0, m), type))
                all.push_back (item);
        return all;
    }

    // "verse:text" of every syllable of the first track, sorted.
    juce::StringArray Syllables (CScore& score)
    {
        juce::StringArray texts;
        for (CBarItem* item : TrackItems (score, LYRIC_OBJ))
        {
            auto& lyric = static_cast<CLyric&> (*item);
            texts.add (juce::String (lyric.m_verse) + ":" + lyric.GetText());
        }
        texts.sort (false);
        return texts;
    }

    // Measure index, pitch and tie bits of every note head with a tie mark;
    // and the measure spans of the tie items.
    juce::String Ties (CScore& score)
    {
        juce::StringArray marks;
        for (int m = 0; m < score.GetNumBars(); ++m)
            for (CBarItem* item : Items (*score.GetTrkBar (0, m), NOTE_OBJ))
            {
                auto& note = static_cast<CRawNote&> (*item);
                for (int h = 0; h < note.m_numParts; ++h)
                    if (const THeadPart* head = note.GetPart (h))
                        if ((head->m_links & (THeadPart::TIE_IN | THeadPart::TIE_OUT)) != 0)
                            marks.add ("m" + juce::String (m) + " p" + juce::String (head->m_pitch)
                                       + ((head->m_links & THeadPart::TIE_IN) != 0 ? " in" : "")
                                       + ((head->m_links & THeadPart::TIE_OUT) != 0 ? " out" : ""));
            }
        for (int m = 0; m < score.GetNumBars(); ++m)
            for (CBarItem* tie : Items (*score.GetTrkBar (0, m), TIE_OBJ))
                marks.add ("tie m" + juce::String (m) + "+" + juce::String (static_cast<CTie&> (*tie).m_endBar));
        return marks.joinIntoString (", ");
    }
}

// An empty measure is written with a whole-measure rest of its full length
// on every staff (readers show a measure with no note at all as empty), the
// document stays valid, and it reads back as the measure's rest again.
TEST_F (MusicXmlRoundTripLossesTest, EmptyMeasuresWriteAWholeMeasureRestPerStaff)
{
    const juce::String part = "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions>"
                              "<time><beats>3</beats><beat-type>4</beat-type></time><staves>2</staves>"
                              "<clef number=\"1\"><sign>G</sign><line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line></clef>"
                              "</attributes><note><pitch><step>C</step><octave>5</octave></pitch><duration>3</duration>"
                              "<voice>1</voice><type>half</type><dot/><staff>1</staff></note></measure>"
                              "<measure number=\"2\"/></part>";
    ASSERT_EQ (ImportParts ("<score-part id=\"P1\"><part-name>Piano</part-name></score-part>", part), 0);
    const juce::String text = ExportText();
    EXPECT_EQ (SchemaErrors (text), "");
    const auto root = juce::XmlDocument::parse (text);
    ASSERT_NE (root, nullptr);

    const auto measureRests = [] (juce::XmlElement& measure) {
        juce::StringArray rests;
        for (juce::XmlElement* note : Children (measure, "note"))
            if (auto* rest = note->getChildByName ("rest"))
                rests.add (rest->getStringAttribute ("measure") + " " + TextAt (*note, "duration") + " staff "
                           + TextAt (*note, "staff"));
        return rests.joinIntoString (", ");
    };
    // Measure 1's second staff is empty too; measure 2 on both staves.
    EXPECT_EQ (measureRests (*PartMeasure (*root, "P1", 1)), "yes 1440 staff 2");
    EXPECT_EQ (measureRests (*PartMeasure (*root, "P1", 2)), "yes 1440 staff 1, yes 1440 staff 2");

    ASSERT_EQ (Import (WriteFile ("again.xml", text)), 0);
    ASSERT_EQ (m_score->GetNumBars(), 2);
    CTrkBar& second = *m_score->GetTrkBar (0, 1);
    EXPECT_TRUE (Items (second, NOTE_OBJ).empty());
    // However the reader keeps it, the measure holds at most one rest per
    // staff, and that one is the measure's rest: a whole rest at its start,
    // whatever the meter.
    for (CBarItem* rest : Items (second, REST_OBJ))
    {
        EXPECT_EQ (rest->GetClock(), 0);
        EXPECT_EQ (static_cast<CRawHead&> (*rest).GetDuration(), 1920.0);
    }
    EXPECT_LE (Items (second, REST_OBJ).size(), 2u);
}

// Lyric lines are told apart by number and name together: a number that is
// no row ("iij"), lines of one number with different names, and a second
// syllable of one line on a note each take a row of their own, so no
// syllable covers another and every one is written back.
TEST_F (MusicXmlRoundTripLossesTest, LyricLinesOfAnyNumberOrNameKeepTheirSyllables)
{
    const auto lyric = [] (const juce::String& attributes, const juce::String& text) {
        return "<lyric" + attributes + "><syllabic>single</syllabic><text>" + text + "</text></lyric>";
    };
    const juce::String quarter = "<note><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>quarter</type>";
    const juce::String measure = juce::String ("<measure number=\"1\">") + kAttributes
                                 + quarter + lyric (" number=\"1\"", "one") + lyric (" number=\"2\"", "two")
                                 + lyric (" number=\"iij\"", "three") + "</note>"
                                 + quarter + lyric (" number=\"1\" name=\"Verse\"", "verse") + lyric (" number=\"1\" name=\"Chorus\"", "chorus")
                                 + lyric (" number=\"1\" name=\"Chorus\"", "again") + "</note>"
                                 + quarter + lyric (" number=\"iij\"", "three-b") + lyric (" name=\"Chorus\"", "chorus-b") + "</note>"
                                 + quarter + lyric ({}, "plain") + "</note></measure>";
    ASSERT_EQ (ImportMeasures (measure), 0);
    const juce::StringArray first = Syllables (*m_score);
    // Rows: "1" 0, "2" 1, "iij" 2, (1, Verse) takes row 0's neighbour 3, (1, Chorus) 4, its second syllable 5.
    EXPECT_EQ (first.joinIntoString (" "), "0:one 0:plain 1:two 2:three 2:three-b 3:verse 4:chorus 4:chorus-b 5:again");

    const juce::String text = ExportText();
    EXPECT_EQ (SchemaErrors (text), "");
    ASSERT_EQ (Import (WriteFile ("again.xml", text)), 0);
    EXPECT_EQ (Syllables (*m_score), first);
}

// A tie whose stop never comes ends on the next note when that note has its
// pitch; a stop ends the latest tie opened before it, not an older one left
// open; the head a tie ends on is tied in. The ties come back as they went.
TEST_F (MusicXmlRoundTripLossesTest, UnendedTiesEndOnTheNextNoteOfTheirPitch)
{
    const juce::String start = "<notations><tied type=\"start\"/></notations>";
    const juce::String both = "<notations><tied type=\"stop\"/><tied type=\"start\"/></notations>";
    const juce::String stop = "<notations><tied type=\"stop\"/></notations>";
    // 1 starts with its stop two measures on; 3 stops and starts (its start
    // never stopped); 4 starts and 5 stops.
    const juce::String measures = juce::String ("<measure number=\"1\">") + kAttributes + WholeC (start) + "</measure>"
                                  + "<measure number=\"2\">" + WholeC() + "</measure>"
                                  + "<measure number=\"3\">" + WholeC (both) + "</measure>"
                                  + "<measure number=\"4\">" + WholeC (start) + "</measure>"
                                  + "<measure number=\"5\">" + WholeC (stop) + "</measure>";
    ASSERT_EQ (ImportMeasures (measures), 0);
    const juce::String expected = "m0 p72 out, m1 p72 in, m2 p72 out, m3 p72 in out, m4 p72 in, tie m0+1, tie m2+1, tie m3+1";
    EXPECT_EQ (Ties (*m_score), expected);

    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (Ties (*m_score), expected);
}

// The notes of a grace chord share its place and become one note of several
// heads; a tie between two grace chords comes back.
TEST_F (MusicXmlRoundTripLossesTest, GraceChordsStayChordsWithTheirTie)
{
    const auto grace = [] (const char* step, bool chord, const juce::String& inside) {
        return juce::String ("<note><grace/>") + (chord ? "<chord/>" : "") + "<pitch><step>" + step
               + "</step><octave>5</octave></pitch><voice>1</voice><type>eighth</type>" + inside + "</note>";
    };
    const juce::String half = "<note><pitch><step>A</step><octave>4</octave></pitch><duration>2</duration><voice>1</voice><type>half</type></note>";
    const juce::String measure = juce::String ("<measure number=\"1\">") + kAttributes + half
                                 + grace ("B", false, {}) + grace ("D", true, "<notations><tied type=\"start\"/></notations>")
                                 + grace ("G", false, {}) + grace ("D", true, "<notations><tied type=\"stop\"/></notations>")
                                 + half + "</measure>";
    ASSERT_EQ (ImportMeasures (measure), 0);
    const auto heads = [this] {
        juce::StringArray counts;
        for (CBarItem* note : TrackItems (*m_score, NOTE_OBJ))
            counts.add (juce::String (note->IsGrace() ? "grace " : "") + juce::String (static_cast<CRawNote&> (*note).m_numParts));
        return counts.joinIntoString (", ") + " ties " + juce::String (TrackItems (*m_score, TIE_OBJ).size());
    };
    EXPECT_EQ (heads(), "1, grace 2, grace 2, 1 ties 1");

    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (heads(), "1, grace 2, grace 2, 1 ties 1");
}

// Tuplets of every style of the suite's styles file (brackets, none, curves,
// numbers shown as "3" or "3:2") come back with their numbers and style.
TEST_F (MusicXmlRoundTripLossesTest, TupletsKeepTheirNumbersAndBrackets)
{
    const auto tuplets = [this] {
        juce::StringArray styles;
        for (CBarItem* item : TrackItems (*m_score, TUPLET_OBJ))
        {
            const auto& tuplet = static_cast<CTuplet&> (*item);
            styles.add (juce::String (tuplet.m_tupletTop) + ":" + juce::String (tuplet.m_tupletBot)
                        + (tuplet.HasFlag (CTuplet::HAS_BRACKET) ? " bracket" : "") + (tuplet.HasFlag (CTuplet::HAS_SLUR) ? " curve" : "")
                        + (tuplet.HasFlag (CTuplet::SHOW_SECOND) ? " both" : ""));
        }
        return styles.joinIntoString (", ");
    };
    ASSERT_EQ (Import (SuiteFile ("23b-Tuplets-Styles.xml")), 0);
    const juce::String first = tuplets();
    // Both kinds are there: with a bracket and without one.
    EXPECT_TRUE (first.contains ("3:2 bracket")) << first;
    EXPECT_TRUE (first.contains ("3:2,") || first.endsWith ("3:2")) << first;
    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (tuplets(), first);
}

// A syllable that the file puts on a rest is written with the rest, once;
// a note of another voice at the same place writes its own syllable, not
// the rest's.
TEST_F (MusicXmlRoundTripLossesTest, ASyllableOnARestIsWrittenWithIt)
{
    const juce::String measure = juce::String ("<measure number=\"1\">") + kAttributes
                                 + "<note><rest/><duration>2</duration><voice>1</voice><type>half</type>"
                                   "<lyric number=\"1\"><syllabic>single</syllabic><text>rest</text></lyric></note>"
                                 + "<note><pitch><step>G</step><octave>4</octave></pitch><duration>2</duration><voice>1</voice><type>half</type>"
                                   "<lyric number=\"1\"><syllabic>single</syllabic><text>note</text></lyric></note>"
                                 + "<backup><duration>4</duration></backup>"
                                 + "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><voice>2</voice><type>whole</type>"
                                   "<lyric number=\"1\"><syllabic>single</syllabic><text>low</text></lyric></note>"
                                 + "</measure>";
    ASSERT_EQ (ImportMeasures (measure), 0);
    const auto syllables = [this] {
        juce::StringArray texts;
        for (CBarItem* item : TrackItems (*m_score, LYRIC_OBJ))
            texts.add ("v" + juce::String (item->GetVoice()) + ":" + static_cast<CLyric&> (*item).GetText());
        texts.sort (false);
        return texts.joinIntoString (" ");
    };
    const juce::String first = syllables();
    EXPECT_EQ (first, "v0:note v0:rest v1:low");
    const juce::String text = ExportText();
    EXPECT_EQ (SchemaErrors (text), "");
    ASSERT_EQ (Import (WriteFile ("again.xml", text)), 0);
    EXPECT_EQ (syllables(), first);
}
