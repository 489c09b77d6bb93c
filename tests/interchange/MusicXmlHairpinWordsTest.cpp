// "cresc." and "dim." words with dashes through the MusicXML round trip.
// They come in as a hairpin shown as its words with dashes to the dashes'
// stop; the export used to write such a hairpin as a plain wedge, so that
// the words were lost and the second import drew a wedge. Each case is
// imported, exported (the document checked against the schema and for
// what it writes), and imported again: the hairpin comes back with its
// words, its dashes and its extent, and a plain wedge stays a wedge.

#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/MusicXmlExportFixture.h"

namespace
{
    using MusicXmlHairpinWordsTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::SchemaErrors;
    using MusicXmlFixture::Items;

    const char* const kWordsAttributes = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                    "<clef><sign>G</sign><line>2</line></clef></attributes>";

    // The slot of a measure's end.
    constexpr int kLastSlot = 1023;

    juce::String WordsQuarter (const char* step)
    {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>";
    }

    juce::String WordsBelow (const juce::String& types)
    {
        return "<direction placement=\"below\">" + types + "</direction>";
    }

    juce::String Type (const juce::String& inside)
    {
        return "<direction-type>" + inside + "</direction-type>";
    }

    // Every hairpin and dynamic of the first track: "hairpin 1@480 cresc
    // words 'cresc.' dashes to 2@960" (measure from 1, clocks), "hairpin
    // 1@0 dim wedge to 1@960", "... to 1 end" (the measure's last slot),
    // "dynamic 2@960 5" (the mark's index).
    juce::String Inventory (CScore& score)
    {
        juce::StringArray found;
        for (int m = 0; m < score.GetNumBars(); ++m)
        {
            CTrkBar& trkBar = *score.GetTrkBar (0, m);
            trkBar.LinkChain();
            const juce::String measure = juce::String (m + 1) + "@";
            for (CBarItem* item : Items (trkBar, HAIRPIN_OBJ))
            {
                const auto& hairpin = static_cast<const CHairpin&> (*item);
                juce::String line = "hairpin " + measure + juce::String (item->GetClock()) + (hairpin.IsDecrescendo() ? " dim" : " cresc");
                if (hairpin.IsText())
                    line << " words '" << hairpin.GetText() << "'" << (hairpin.m_showDashes != 0 ? " dashes" : "")
                         << ((hairpin.m_font.m_style & 2) != 0 ? " italic" : "");
                else
                    line << " wedge";
                const int endMeasure = m + hairpin.m_endBar;
                if (hairpin.m_endSlot >= kLastSlot)
                    line << " to " << (endMeasure + 1) << " end";
                else if (CBar* end = score.GetBar (endMeasure))
                    line << " to " << (endMeasure + 1) << "@" << end->PosToClock (hairpin.m_endSlot);
                found.add (line);
            }
            for (CBarItem* item : Items (trkBar, DYNAMIC_OBJ))
                found.add ("dynamic " + measure + juce::String (item->GetClock()) + " " + juce::String (static_cast<const CDynamic&> (*item).m_index));
        }
        return found.joinIntoString (" | ");
    }

    // The words, dashes and wedges of a document in document order:
    // "words:cresc. dashes:start:1 dashes:stop:1 wedge:crescendo".
    juce::String WrittenMarks (juce::XmlElement& root)
    {
        juce::StringArray marks;
        for (juce::XmlElement* type : Descendants (root, "direction-type"))
            for (const auto* child : type->getChildIterator())
            {
                const juce::String tag = child->getTagName();
                if (tag == "words")
                    marks.add ("words:" + child->getAllSubText());
                else if (tag == "dashes")
                    marks.add ("dashes:" + child->getStringAttribute ("type") + ":" + child->getStringAttribute ("number"));
                else if (tag == "wedge")
                    marks.add ("wedge:" + child->getStringAttribute ("type"));
            }
        return marks.joinIntoString (" ");
    }
}

// Each words hairpin comes back as itself, with its words, its side, its
// dashes and where they stop, getting softer or louder as before; a closing
// dynamic stays where the dashes end; plain wedges stay wedges. A "morendo"
// with dashes came in as a line of words that plays nothing, and "decresc."
// as a crescendo.
TEST_F (MusicXmlHairpinWordsTest, WordsHairpinsComeBackWithTheirWordsAndDashes)
{
    struct TCase
    {
        const char* name;
        juce::String measures;
        const char* written;      // the words, dashes and wedges of the export
        const char* kept;         // a part of the inventory before and after
    };
    const juce::String cresc = WordsBelow (Type ("<words font-style=\"italic\">cresc.</words>") + Type ("<dashes type=\"start\" number=\"1\"/>"));
    const juce::String dim = WordsBelow (Type ("<words>dim.</words>") + Type ("<dashes type=\"start\" number=\"1\"/>"));
    const juce::String morendo = WordsBelow (Type ("<words font-style=\"italic\">morendo</words>") + Type ("<dashes type=\"start\" number=\"1\"/>"));
    const juce::String stop = WordsBelow (Type ("<dashes type=\"stop\" number=\"1\"/>"));
    const juce::String forte = WordsBelow (Type ("<dynamics><f/></dynamics>"));
    const auto measure = [] (int number, const juce::String& content) {
        return "<measure number=\"" + juce::String (number) + "\">" + (number == 1 ? juce::String (kWordsAttributes) : juce::String()) + content + "</measure>";
    };
    const TCase cases[] = {
        { "cresc. to a closing f in the next measure",
          measure (1, WordsQuarter ("C") + cresc + WordsQuarter ("D") + WordsQuarter ("E") + WordsQuarter ("F"))
              + measure (2, WordsQuarter ("G") + WordsQuarter ("A") + stop + forte + WordsQuarter ("G") + WordsQuarter ("F")),
          "words:cresc. dashes:start:1 dashes:stop:1",
          "hairpin 1@480 cresc words 'cresc.' dashes italic to 2@960 | dynamic 2@960" },
        { "dim. stopping in its own measure, no closing dynamic",
          measure (1, dim + WordsQuarter ("G") + WordsQuarter ("F") + stop + WordsQuarter ("E") + WordsQuarter ("D")),
          "words:dim. dashes:start:1 dashes:stop:1",
          "hairpin 1@0 dim words 'dim.' dashes to 1@960" },
        { "dim. running to its measure's end, then p",
          measure (1, dim + WordsQuarter ("G") + WordsQuarter ("F") + WordsQuarter ("E") + WordsQuarter ("D") + stop)
              + measure (2, WordsBelow (Type ("<dynamics><p/></dynamics>")) + WordsQuarter ("C") + WordsQuarter ("C") + WordsQuarter ("C") + WordsQuarter ("C")),
          "words:dim. dashes:start:1 dashes:stop:1",
          "hairpin 1@0 dim words 'dim.' dashes to 1 end" },
        { "morendo dying away into the next measure",
          measure (1, WordsQuarter ("C") + morendo + WordsQuarter ("D") + WordsQuarter ("E") + WordsQuarter ("F"))
              + measure (2, WordsQuarter ("G") + WordsQuarter ("A") + stop + WordsQuarter ("G") + WordsQuarter ("F")),
          "words:morendo dashes:start:1 dashes:stop:1",
          "hairpin 1@480 dim words 'morendo' dashes italic to 2@960" },
        { "decresc. without dashes",
          measure (1, WordsBelow (Type ("<words>decresc.</words>")) + WordsQuarter ("C") + WordsQuarter ("D") + WordsQuarter ("E") + WordsQuarter ("F")),
          "words:decresc.",
          "hairpin 1@0 dim words 'decresc.'" },
        { "cresc. without dashes",
          measure (1, WordsBelow (Type ("<words>cresc.</words>")) + WordsQuarter ("C") + WordsQuarter ("D") + WordsQuarter ("E") + WordsQuarter ("F")),
          "words:cresc.",
          "hairpin 1@0 cresc words 'cresc.'" },
        { "plain wedges",
          measure (1, WordsBelow (Type ("<wedge type=\"crescendo\"/>")) + WordsQuarter ("C") + WordsQuarter ("D") + WordsBelow (Type ("<wedge type=\"stop\"/>"))
                          + WordsBelow (Type ("<wedge type=\"diminuendo\"/>")) + WordsQuarter ("E") + WordsQuarter ("D") + WordsBelow (Type ("<wedge type=\"stop\"/>"))),
          "wedge:crescendo wedge:stop wedge:diminuendo wedge:stop",
          "hairpin 1@0 cresc wedge to 1@960 | hairpin 1@960 dim wedge to 1 end" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_EQ (ImportMeasures (c.measures), 0);
        const juce::String first = Inventory (*m_score);
        ASSERT_TRUE (first.contains (c.kept)) << first;
        const juce::String text = ExportText();
        EXPECT_EQ (SchemaErrors (text), "");
        const auto root = juce::XmlDocument::parse (text);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (WrittenMarks (*root), juce::String (c.written));
        ASSERT_EQ (Import (WriteFile ("again.xml", text)), 0);
        EXPECT_EQ (Inventory (*m_score), first);
    }
}
