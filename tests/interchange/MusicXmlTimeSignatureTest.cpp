// A MusicXML time signature comes in as the meter the file writes: an
// additive one ("3+2" over 8) or a sum of fractions (3/8 + 2/8) is a
// composite meter whose bar is the sum and whose beam groups are its parts,
// and it is written back as the file wrote it.

#include "interchange/MusicXmlTimeSignature.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/MusicXmlExportFixture.h"

namespace
{
    using MusicXmlTimeSignatureTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlFixture::Items;

    // "top/bottom" and the composite's parts ("3+2/8", "3/8+2/4"), as a
    // meter record holds them.
    juce::String CompositeMeterText (const TMeter& meter)
    {
        juce::String text = juce::String (meter.m_topNum) + "/" + juce::String (meter.m_botNum) + " bar "
                            + juce::String (meter.m_barClocks);
        if (! meter.IsShowComp())
            return text;
        juce::StringArray parts;
        for (int k = 0; k < 3 && meter.m_compTop[k] != 0; ++k)
            parts.add (juce::String (meter.m_compTop[k])
                       + (meter.m_compBot[1] != 0 ? "/" + juce::String (meter.m_compBot[k]) : juce::String()));
        text << " shows " << parts.joinIntoString ("+") << (meter.m_compBot[1] == 0 ? "/" + juce::String (meter.m_compBot[0]) : juce::String());
        text << " groups";
        for (int k = 0; k < 4 && meter.m_beamPat[k] != 0; ++k)
            text << " " << meter.m_beamPat[k];
        return text;
    }

    // The "time" element's children as "tag:text" joined by spaces.
    juce::String TimeElementChildren (const juce::XmlElement& time)
    {
        juce::StringArray children;
        for (const auto* child : time.getChildIterator())
            children.add (child->getTagName() + ":" + child->getAllSubText().trim());
        return children.joinIntoString (" ");
    }
}

// Each signature gives its bar and shown numbers, and the export writes the
// same "time" children back.
TEST_F (MusicXmlTimeSignatureTest, AdditiveAndSummedSignaturesAreCompositeMetersWrittenBackAsWritten)
{
    struct TCase
    {
        const char* time;       // the "time" element's children
        const char* meter;      // the meter record
    };
    const TCase cases[] = {
        { "<beats>3</beats><beat-type>4</beat-type>", "3/4 bar 1440" },
        { "<beats>3+2</beats><beat-type>8</beat-type>", "5/8 bar 1200 shows 3+2/8 groups 3 2" },
        { "<beats>5+3+1</beats><beat-type>4</beat-type>", "9/4 bar 4320 shows 5+3+1/4 groups 10 6 2" },
        { "<beats>3</beats><beat-type>8</beat-type><beats>2</beats><beat-type>4</beat-type>",
          "7/8 bar 1680 shows 3/8+2/4 groups 3 4" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.time);
        const juce::String measure = juce::String ("<measure number=\"1\"><attributes><divisions>1</divisions><time>") + c.time
                                     + "</time><clef><sign>G</sign><line>2</line></clef></attributes>"
                                       "<note><rest measure=\"yes\"/><duration>1</duration><voice>1</voice></note></measure>";
        ASSERT_EQ (ImportMeasures (measure), 0);
        EXPECT_EQ (CompositeMeterText (m_score->GetBar (0)->m_meter), c.meter);
        const auto root = Export();
        ASSERT_NE (root, nullptr);
        const auto* time = PartMeasure (*root, "P1", 1)->getChildByName ("attributes")->getChildByName ("time");
        ASSERT_NE (time, nullptr);
        EXPECT_EQ (TimeElementChildren (*time), juce::String (c.time).replace ("><", "> <").replace ("<beats>", "beats:")
                                             .replace ("</beats>", "").replace ("<beat-type>", "beat-type:").replace ("</beat-type>", ""));
    }
}

// In 3+2 over 8 the second beam group starts after the first three eighths
// and keeps its notes through the round trip (read as 3/8, it lay past the
// measure's end).
TEST_F (MusicXmlTimeSignatureTest, TheSecondGroupOfAnAdditiveMeterKeepsItsBeam)
{
    juce::String notes;
    const char* beams[] = { "begin", "continue", "end", "begin", "end" };
    for (const char* beam : beams)
        notes << "<note><pitch><step>B</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>eighth</type>"
                 "<beam number=\"1\">"
              << beam << "</beam></note>";
    const juce::String measure = "<measure number=\"1\"><attributes><divisions>2</divisions><time><beats>3+2</beats><beat-type>8</beat-type>"
                                 "</time><clef><sign>G</sign><line>2</line></clef></attributes>"
                                 + notes + "</measure>";
    const auto beamStarts = [this] {
        juce::StringArray starts;
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        trkBar.LinkChain();
        for (CBarItem* beam : Items (trkBar, BEAM_OBJ))
        {
            CBarItem* start = CTrkBarSearch (trkBar).FindStartNote (*beam);
            CBarItem* end = CTrkBarSearch (trkBar).FindEndNote (*beam);
            starts.add ((start != nullptr ? juce::String (start->GetClock()) : "?") + "-" + (end != nullptr ? juce::String (end->GetClock()) : "?"));
        }
        return starts.joinIntoString (", ");
    };
    ASSERT_EQ (ImportMeasures (measure), 0);
    EXPECT_EQ (beamStarts(), "0-480, 720-960");
    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (beamStarts(), "0-480, 720-960");
}
