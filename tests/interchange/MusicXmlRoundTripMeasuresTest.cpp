// What the MusicXML round trip used to change in measures: a chord symbol at
// a pickup's start that the pickup's timing moved past the measure's end (so
// the export padded the pickup and the reader filled it with a rest), and a
// second ending stop with no start of its own that made an ending
// overlapping the one before it.

#include "items/CJumper.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/MusicXmlExportFixture.h"

namespace
{
    using MusicXmlRoundTripMeasuresTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlFixture::Items;

    const juce::String kPickupNote = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><voice>1</voice>"
                                     "<type>eighth</type></note>";

    // Every ending of the score as "first measure +span" of its bracket.
    juce::String EndingSpans (CScore& score)
    {
        juce::StringArray spans;
        for (int m = 0; m < score.GetNumBars(); ++m)
        {
            CBarItem* cursor = nullptr;
            while (score.GetBar (m)->FindItemAt (cursor, ENDING_OBJ))
                spans.add (juce::String (m) + " +" + juce::String (static_cast<const CJumper&> (*cursor).m_targetBar));
        }
        return spans.joinIntoString (", ");
    }
}

// The chord symbol at a pickup's first note stays at that note, the pickup
// is written with its two eighths and nothing after them, and it comes back
// with no rest.
TEST_F (MusicXmlRoundTripMeasuresTest, AChordSymbolAtAPickupsStartStaysWithItsNote)
{
    const juce::String measures = "<measure number=\"0\" implicit=\"yes\"><attributes><divisions>2</divisions>"
                                  "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
                                  "<harmony><root><root-step>C</root-step></root><kind>major</kind></harmony>"
                                  + kPickupNote + kPickupNote
                                  + "</measure><measure number=\"1\"><note><pitch><step>C</step><octave>4</octave></pitch>"
                                    "<duration>8</duration><voice>1</voice><type>whole</type></note></measure>";
    const auto pickup = [this] {
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        juce::StringArray clocks;
        for (CBarItem* note : Items (trkBar, NOTE_OBJ))
            clocks.add ("note " + juce::String (note->GetClock()));
        for (CBarItem* frame : Items (trkBar, GUITARFRAME_OBJ))
            clocks.add ("chord " + juce::String (frame->GetClock()));
        clocks.add (juce::String (static_cast<int> (Items (trkBar, REST_OBJ).size())) + " rests");
        return clocks.joinIntoString (", ");
    };
    ASSERT_EQ (ImportMeasures (measures), 0);
    ASSERT_TRUE (m_score->GetBar (0)->IsPickup());
    EXPECT_EQ (pickup(), "note 1440, note 1680, chord 1440, 0 rests");

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    juce::XmlElement& first = *PartMeasure (*root, "P1", 1);
    EXPECT_TRUE (Children (first, "forward").empty());
    EXPECT_EQ (Children (first, "harmony").size(), 1u);

    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (pickup(), "note 1440, note 1680, chord 1440, 0 rests");
}

// An ending stop whose start an earlier stop already closed makes no second
// ending over the same measures; the endings read come back as they were.
TEST_F (MusicXmlRoundTripMeasuresTest, AnEndingStopWithoutItsOwnStartMakesNoOverlappingEnding)
{
    const auto measure = [] (int number, const juce::String& left, const juce::String& right) {
        return "<measure number=\"" + juce::String (number) + "\">" + (number == 1 ? "<attributes><divisions>1</divisions><time><beats>4</beats>"
                                                                                     "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
                                                                                   : "")
               + (left.isEmpty() ? juce::String() : "<barline location=\"left\">" + left + "</barline>")
               + "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice><type>whole</type></note>"
               + (right.isEmpty() ? juce::String() : "<barline location=\"right\">" + right + "</barline>") + "</measure>";
    };
    const juce::String measures = measure (1, {}, {})
                                  + measure (2, "<ending number=\"1\" type=\"start\"/>", "<ending number=\"1\" type=\"stop\"/><repeat direction=\"backward\"/>")
                                  + measure (3, "<ending number=\"2\" type=\"start\"/>", "<ending number=\"2\" type=\"discontinue\"/>")
                                  + measure (4, {}, "<ending number=\"2\" type=\"stop\"/>");
    ASSERT_EQ (ImportMeasures (measures), 0);
    EXPECT_EQ (EndingSpans (*m_score), "1 +1, 2 +1");
    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (EndingSpans (*m_score), "1 +1, 2 +1");
}
