// Slurs and beams whose ends the MusicXML round trip used to drop: a slur
// hung on a chord's inner note, a slur from a second voice into the first
// (its stop comes first in the document), and a beam running over a rest.
// Each small score is imported, its records checked, exported, and read
// back with the same spanners between the same notes.

#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/MusicXmlExportFixture.h"

namespace
{
    using MusicXmlRoundTripSpannersTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::SchemaErrors;
    using MusicXmlFixture::Items;

    const char* const kSpannerAttributes = "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                    "<clef><sign>G</sign><line>2</line></clef></attributes>";

    // A note of a step in octave 4 (or a rest for step "R") lasting some
    // halves of a quarter, with extra children after its type.
    juce::String SpannerNote (const juce::String& step, int halves, int voice, const juce::String& inside = {}, bool chord = false)
    {
        const juce::String type = halves == 1 ? "eighth" : halves == 2 ? "quarter" : halves == 4 ? "half" : "whole";
        return juce::String ("<note>") + (chord ? "<chord/>" : "")
               + (step == "R" ? juce::String ("<rest/>") : "<pitch><step>" + step + "</step><octave>4</octave></pitch>")
               + "<duration>" + juce::String (halves) + "</duration><voice>" + juce::String (voice) + "</voice><type>" + type
               + "</type>" + inside + "</note>";
    }

    juce::String SpannerSlur (const juce::String& type, int number = 1)
    {
        return "<notations><slur number=\"" + juce::String (number) + "\" type=\"" + type + "\"/></notations>";
    }

    // "clock-clock" of the start and end notes of every slur of the first
    // track's measures, in order; "?" for an end no note takes.
    juce::String SpannerSlurEnds (CScore& score)
    {
        juce::StringArray ends;
        for (int m = 0; m < score.GetNumBars(); ++m)
        {
            CTrkBar& trkBar = *score.GetTrkBar (0, m);
            trkBar.LinkChain();
            for (CBarItem* slur : Items (trkBar, SLUR_OBJ))
            {
                CTrkBarSearch search (trkBar);
                CBarItem* start = search.FindStartNote (*slur);
                CBarItem* end = search.FindEndNote (*slur);
                ends.add ("m" + juce::String (m) + " " + (start != nullptr ? juce::String (start->GetClock()) : "?") + "-"
                          + (end != nullptr ? juce::String (end->GetClock()) : "?"));
            }
        }
        return ends.joinIntoString (", ");
    }

    // The "type" of every slur element of a document, in document order.
    juce::String SpannerSlurTypes (juce::XmlElement& root)
    {
        juce::StringArray types;
        for (juce::XmlElement* slur : Descendants (root, "slur"))
            types.add (slur->getStringAttribute ("type"));
        return types.joinIntoString (" ");
    }
}

// A slur keeps both its notes through import, export and import again,
// whichever note of a chord the file hangs it on and whichever voice its
// ends lie in.
TEST_F (MusicXmlRoundTripSpannersTest, SlursKeepTheirNotesOnChordsAndAcrossVoices)
{
    struct TCase
    {
        const char* name;
        juce::String notes;
        const char* ends;               // of the imported slurs
        const char* written;            // slur types in document order
    };
    const TCase cases[] = {
        { "a slur from a chord's inner note to the next chord's inner note",
          SpannerNote ("C", 2, 1) + SpannerNote ("E", 2, 1, SpannerSlur ("start"), true) + SpannerNote ("D", 2, 1) + SpannerNote ("F", 2, 1, SpannerSlur ("stop"), true)
              + SpannerNote ("E", 4, 1),
          "m0 0-480", "start stop" },
        { "a slur from a chord's top note to a single note",
          SpannerNote ("C", 4, 1) + SpannerNote ("G", 4, 1, SpannerSlur ("start"), true) + SpannerNote ("A", 4, 1, SpannerSlur ("stop")),
          "m0 0-960", "start stop" },
        { "a slur from the second voice into the first",
          SpannerNote ("R", 4, 1) + SpannerNote ("E", 4, 1, SpannerSlur ("stop")) + "<backup><duration>8</duration></backup>" + SpannerNote ("G", 4, 2, SpannerSlur ("start"))
              + SpannerNote ("R", 4, 2),
          "m0 0-960", "stop start" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_EQ (ImportMeasures (juce::String ("<measure number=\"1\">") + kSpannerAttributes + c.notes + "</measure>"), 0);
        ASSERT_EQ (SpannerSlurEnds (*m_score), juce::String (c.ends));
        const juce::String text = ExportText();
        EXPECT_EQ (SchemaErrors (text), "");
        const auto root = juce::XmlDocument::parse (text);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (SpannerSlurTypes (*root), c.written);
        ASSERT_EQ (Import (WriteFile ("again.xml", text)), 0);
        EXPECT_EQ (SpannerSlurEnds (*m_score), juce::String (c.ends));
    }
}

// A beam over a rest is written with the rest inside it ("continue") and
// its last note ending it, so that it reads back whole.
TEST_F (MusicXmlRoundTripSpannersTest, ABeamRunningOverARestIsWrittenWhole)
{
    const auto beam = [] (const char* text) { return juce::String ("<beam number=\"1\">") + text + "</beam>"; };
    const juce::String measure = juce::String ("<measure number=\"1\">") + kSpannerAttributes + SpannerNote ("C", 1, 1, beam ("begin"))
                                 + SpannerNote ("R", 1, 1, beam ("continue")) + SpannerNote ("E", 1, 1, beam ("end")) + SpannerNote ("F", 1, 1)
                                 + SpannerNote ("G", 4, 1) + "</measure>";
    // The beam's notes: clocks of the heads its search finds at its ends.
    const auto beamEnds = [this] {
        juce::StringArray ends;
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        trkBar.LinkChain();
        for (CBarItem* item : Items (trkBar, BEAM_OBJ))
        {
            CTrkBarSearch search (trkBar);
            CBarItem* start = search.FindStartNote (*item);
            CBarItem* end = search.FindEndNote (*item);
            ends.add ((start != nullptr ? juce::String (start->GetClock()) : "?") + "-" + (end != nullptr ? juce::String (end->GetClock()) : "?"));
        }
        return ends.joinIntoString (", ");
    };
    ASSERT_EQ (ImportMeasures (measure), 0);
    ASSERT_EQ (beamEnds(), "0-480");
    const auto root = Export();
    ASSERT_NE (root, nullptr);
    juce::StringArray written;
    for (juce::XmlElement* element : Descendants (*root, "beam"))
        written.add (element->getAllSubText());
    EXPECT_EQ (written.joinIntoString (" "), "begin continue end");
    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (beamEnds(), "0-480");
}
