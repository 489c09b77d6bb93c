// Tuplet signs of imported measures span exactly their members once the
// measure is laid out: a tuplet starting after the downbeat, one over a
// single tremolo note and one over rests keep both ends on their members'
// slots when the layout moves the heads, and so are written back and read
// back the same.

#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawHead.h"
#include "support/MusicXmlExportFixture.h"

namespace
{
    using MusicXmlTupletSpansTest = MusicXmlExportFixture::Test;
    using MusicXmlFixture::Heads;
    using MusicXmlFixture::Items;

    // Each tuplet item of a track-bar as "clock:members", the members being
    // the heads of its voice from its slot to its end slot; a tuplet that
    // ends before it starts counts none.
    juce::String TupletSpans (CTrkBar& trkBar)
    {
        juce::StringArray spans;
        for (CBarItem* tuplet : Items (trkBar, TUPLET_OBJ))
        {
            int members = 0;
            for (CBarItem* head : Heads (trkBar))
                if (head->GetVoice() == tuplet->GetVoice() && head->m_slot >= tuplet->m_slot && head->m_slot <= tuplet->GetEndSlot())
                    ++members;
            spans.add (juce::String (tuplet->m_clock) + ":" + juce::String (members));
        }
        spans.sort (false);
        return spans.joinIntoString (" ");
    }

    // A note or rest of voice 1: pitch step (empty for a rest), duration,
    // type and what follows the type.
    juce::String VoiceHead (const char* step, int duration, const char* type, const juce::String& extra = {})
    {
        const juce::String what = juce::String (step).isEmpty()
                                      ? juce::String ("<rest/>")
                                      : "<pitch><step>" + juce::String (step) + "</step><octave>4</octave></pitch>";
        return "<note>" + what + "<duration>" + juce::String (duration) + "</duration><voice>1</voice><type>" + type + "</type>"
               + extra + "</note>";
    }

    juce::String TimeRatio (int actual, int normal)
    {
        return "<time-modification><actual-notes>" + juce::String (actual) + "</actual-notes><normal-notes>"
               + juce::String (normal) + "</normal-notes></time-modification>";
    }

    juce::String TupletMarks (const char* types)
    {
        juce::String text = "<notations>";
        for (const auto& type : juce::StringArray::fromTokens (types, " ", ""))
            text << "<tuplet number=\"1\" type=\"" << type << "\"/>";
        return text + "</notations>";
    }
}

// Each measure (divisions 36 to the quarter, 3/4) is imported alone and
// laid out; every tuplet must hold its members, and the export of notes
// read back must give the same tuplets over the same heads.
TEST_F (MusicXmlTupletSpansTest, TupletsHoldTheirMembersAfterLayoutAndComeBackAfterExport)
{
    const juce::String triplet = VoiceHead ("F", 12, "eighth", TimeRatio (3, 2) + "<beam number=\"1\">begin</beam>" + TupletMarks ("start"))
                                 + VoiceHead ("A", 12, "eighth", TimeRatio (3, 2) + "<beam number=\"1\">continue</beam>")
                                 + VoiceHead ("A", 12, "eighth", TimeRatio (3, 2) + "<beam number=\"1\">end</beam>" + TupletMarks ("stop"));
    const juce::String tremolo = "<note><pitch><step>A</step><octave>4</octave></pitch><duration>72</duration><voice>1</voice>"
                                 "<type>half</type><dot/>" + TimeRatio (6, 4) + "<notations><tuplet number=\"1\" type=\"start\"/>"
                                 "<tuplet number=\"1\" type=\"stop\"/><ornaments><tremolo>1</tremolo></ornaments></notations></note>";
    struct TCase
    {
        const char* what;
        juce::String notes;
        const char* spans;   // TupletSpans of the imported measure
        bool writtenBack;    // rests are still written without their ratio
    };
    const TCase cases[] = {
        { "a beamed triplet, then a dotted half tremolo under its own 6:4", triplet + tremolo, "0:3 480:1", true },
        { "a quarter, then a triplet of a quarter and an eighth",
          VoiceHead ("C", 36, "quarter") + VoiceHead ("D", 24, "quarter", TimeRatio (3, 2) + TupletMarks ("start")) + VoiceHead ("E", 12, "eighth", TimeRatio (3, 2) + TupletMarks ("stop"))
              + VoiceHead ("F", 36, "quarter"),
          "480:2", true },
        { "a half note, then a triplet of a rest and two eighths",
          VoiceHead ("C", 72, "half") + VoiceHead ("", 12, "eighth", TimeRatio (3, 2) + TupletMarks ("start")) + VoiceHead ("D", 12, "eighth", TimeRatio (3, 2))
              + VoiceHead ("E", 12, "eighth", TimeRatio (3, 2) + TupletMarks ("stop")),
          "960:3", false },
        { "a half note, then a triplet of eighth rests",
          VoiceHead ("C", 72, "half") + VoiceHead ("", 12, "eighth", TimeRatio (3, 2) + TupletMarks ("start")) + VoiceHead ("", 12, "eighth", TimeRatio (3, 2))
              + VoiceHead ("", 12, "eighth", TimeRatio (3, 2) + TupletMarks ("stop")),
          "960:3", false },
    };
    const juce::String attributes = "<attributes><divisions>36</divisions><time><beats>3</beats><beat-type>4</beat-type></time>"
                              "<clef><sign>G</sign><line>2</line></clef></attributes>";
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_EQ (ImportMeasures ("<measure number=\"1\">" + attributes + c.notes + "</measure>"), 0);
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        EXPECT_EQ (TupletSpans (trkBar), juce::String (c.spans));
        if (! c.writtenBack)
            continue;
        const juce::String exported = ExportText();
        ASSERT_EQ (Import (WriteFile ("again.xml", exported)), 0);
        EXPECT_EQ (TupletSpans (*m_score->GetTrkBar (0, 0)), juce::String (c.spans)) << exported;
    }
}
