// Tuplets inside tuplets, tuplets over tremolos and runs of grace notes
// read from MusicXML keep their time, their ties and their beams, are
// written back with the same meaning and read back the same.

#include "items/CTuplet.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawHead.h"
#include "support/MusicXmlExportFixture.h"

#include <vector>

namespace
{
    using MusicXmlTupletsAndGracesTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlFixture::Heads;
    using MusicXmlFixture::Items;

    // A pitched note of the first voice; extra goes after the type (time
    // modification, beams, notations).
    juce::String PitchedNote (const juce::String& step, int duration, const juce::String& type, const juce::String& extra = {})
    {
        return "<note><pitch><step>" + step + "</step><octave>5</octave></pitch><duration>" + juce::String (duration)
               + "</duration><voice>1</voice><type>" + type + "</type>" + extra + "</note>";
    }

    juce::String Ratio (int actual, int normal)
    {
        return "<time-modification><actual-notes>" + juce::String (actual) + "</actual-notes><normal-notes>" + juce::String (normal)
               + "</normal-notes></time-modification>";
    }

    // Each head of a track-bar as "clock top:bottom", in buffer order.
    juce::String Rhythm (CTrkBar& trkBar)
    {
        juce::StringArray parts;
        for (CBarItem* item : Heads (trkBar))
        {
            const auto& head = static_cast<const CRawHead&> (*item);
            parts.add (juce::String (item->GetClock()) + (item->IsRest() ? " rest " : " ") + juce::String (head.m_tupletTop) + ":"
                       + juce::String (head.m_tupletBot));
        }
        return parts.joinIntoString (", ");
    }

    // The numbers of a track-bar's tuplet items, "top:bottom" each, in buffer order.
    juce::String TupletNumbers (CTrkBar& trkBar)
    {
        juce::StringArray parts;
        for (CBarItem* item : Items (trkBar, TUPLET_OBJ))
            parts.add (juce::String (static_cast<const CTuplet&> (*item).m_tupletTop) + ":"
                       + juce::String (static_cast<const CTuplet&> (*item).m_tupletBot));
        parts.sort (false);
        return parts.joinIntoString (" ");
    }
}

// Measure 1 holds a 5:4 group of sixteenths inside a triplet of eighths:
// the inner notes' own time modification says 15:4 (as files of another
// program write it) while their durations and the tuplets' numbers say
// 15:8. Measure 2 holds a 5:4 group inside a triplet of quarters whose
// inner tuplet gives no numbers of its own: they follow from the notes'
// 15:8 and the outer 3:2. In measure 3 the triplet and the first of two
// 5:4 groups start on one note, and the second group ends with the
// triplet. Each sixteenth lasts 64 clocks, every measure is full, every
// tuplet stands with its own numbers, and all of it comes back after export.
TEST_F (MusicXmlTupletsAndGracesTest, NestedTupletsKeepTheProductOfTheirRatiosThroughExportAndImport)
{
    const auto shown = [] (int actual, int normal) {
        return "<tuplet-actual><tuplet-number>" + juce::String (actual) + "</tuplet-number></tuplet-actual><tuplet-normal><tuplet-number>"
               + juce::String (normal) + "</tuplet-number></tuplet-normal>";
    };
    const auto tuplet = [] (int number, const char* type, const juce::String& numbers = {}) {
        return "<tuplet number=\"" + juce::String (number) + "\" type=\"" + type + "\">" + numbers + "</tuplet>";
    };
    const auto notations = [] (const juce::String& inside) { return "<notations>" + inside + "</notations>"; };
    const auto sixteenths = [] (int count, const juce::String& ratio) {
        juce::String notes;
        for (int i = 0; i < count; ++i)
            notes << PitchedNote ("D", 4, "16th", ratio);
        return notes;
    };
    juce::String m1 = "<measure number=\"1\"><attributes><divisions>30</divisions><time><beats>2</beats><beat-type>4</beat-type></time>"
                      "<clef><sign>G</sign><line>2</line></clef></attributes>";
    m1 << PitchedNote ("B", 10, "eighth", Ratio (3, 2) + notations (tuplet (1, "start"))) << PitchedNote ("B", 10, "eighth", Ratio (3, 2))
       << PitchedNote ("C", 4, "16th", Ratio (15, 4) + notations (tuplet (2, "start", shown (5, 4)))) << sixteenths (3, Ratio (15, 4))
       << PitchedNote ("E", 4, "16th", Ratio (15, 4) + notations (tuplet (2, "stop"))) << PitchedNote ("B", 10, "eighth", Ratio (3, 2))
       << PitchedNote ("B", 10, "eighth", Ratio (3, 2) + notations (tuplet (1, "stop"))) << "</measure>";
    juce::String m2 = "<measure number=\"2\">";
    m2 << PitchedNote ("A", 20, "quarter", Ratio (3, 2) + notations (tuplet (1, "start")))
       << PitchedNote ("C", 4, "16th", Ratio (15, 8) + notations (tuplet (2, "start"))) << sixteenths (3, Ratio (15, 8))
       << PitchedNote ("E", 4, "16th", Ratio (15, 8) + notations (tuplet (2, "stop")))
       << PitchedNote ("A", 20, "quarter", Ratio (3, 2) + notations (tuplet (1, "stop"))) << "</measure>";
    juce::String m3 = "<measure number=\"3\">";
    m3 << PitchedNote ("C", 4, "16th", Ratio (15, 4) + notations (tuplet (1, "start", shown (3, 2)) + tuplet (2, "start", shown (5, 4))))
       << sixteenths (3, Ratio (15, 4)) << PitchedNote ("E", 4, "16th", Ratio (15, 4) + notations (tuplet (2, "stop")))
       << PitchedNote ("B", 10, "eighth", Ratio (3, 2)) << PitchedNote ("B", 10, "eighth", Ratio (3, 2))
       << PitchedNote ("C", 4, "16th", Ratio (15, 4) + notations (tuplet (2, "start", shown (5, 4)))) << sixteenths (3, Ratio (15, 4))
       << PitchedNote ("E", 4, "16th", Ratio (15, 4) + notations (tuplet (2, "stop") + tuplet (1, "stop"))) << "</measure>";

    struct Expected
    {
        int notes;
        int firstInner;                 // index of a note of a 5:4 group
        const char* rhythm;             // a note keeps its innermost tuplet's ratio; the clocks show its time
        const char* tuplets;            // the numbers of the tuplet items
        const char* written;            // the tuplets written: number, type, the numbers shown when written out
    };
    const Expected expected[] = {
        { 9, 2, "0 3:2, 160 3:2, 320 5:4, 384 5:4, 448 5:4, 512 5:4, 576 5:4, 640 3:2, 800 3:2", "3:2 5:4",
          "1 start , 2 start 54, 2 stop , 1 stop " },
        { 7, 1, "0 3:2, 320 5:4, 384 5:4, 448 5:4, 512 5:4, 576 5:4, 640 3:2", "3:2 5:4", "1 start , 2 start 54, 2 stop , 1 stop " },
        { 12, 0, "0 5:4, 64 5:4, 128 5:4, 192 5:4, 256 5:4, 320 3:2, 480 3:2, 640 5:4, 704 5:4, 768 5:4, 832 5:4, 896 5:4",
          "3:2 5:4 5:4", "1 start 32, 2 start 54, 2 stop , 2 start 54, 2 stop , 1 stop " },
    };
    const auto expectRecords = [&] (const char* when) {
        SCOPED_TRACE (when);
        for (int m = 0; m < 3; ++m)
        {
            SCOPED_TRACE (m + 1);
            EXPECT_EQ (Rhythm (*m_score->GetTrkBar (0, m)), juce::String (expected[m].rhythm));
            EXPECT_EQ (TupletNumbers (*m_score->GetTrkBar (0, m)), juce::String (expected[m].tuplets));
        }
    };

    ASSERT_EQ (ImportMeasures (m1 + m2 + m3), 0);
    expectRecords ("imported");

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    for (int m = 0; m < 3; ++m)
    {
        SCOPED_TRACE (m + 1);
        auto& measure = *PartMeasure (*root, "P1", m + 1);
        const auto notes = Children (measure, "note");
        ASSERT_EQ (static_cast<int> (notes.size()), expected[m].notes);
        // The notes of a 5:4 inside a 3:2 are played in 15:8.
        const auto* modification = notes[static_cast<std::size_t> (expected[m].firstInner)]->getChildByName ("time-modification");
        ASSERT_NE (modification, nullptr);
        EXPECT_EQ (modification->getChildElementAllSubText ("actual-notes", {}) + ":" + modification->getChildElementAllSubText ("normal-notes", {}),
                   juce::String ("15:8"));
        juce::StringArray tuplets;
        for (auto* written : Descendants (measure, "tuplet"))
            tuplets.add (written->getStringAttribute ("number") + " " + written->getStringAttribute ("type") + " "
                         + written->getChildElementAllSubText ("tuplet-actual", {}).trim()
                         + written->getChildElementAllSubText ("tuplet-normal", {}).trim());
        EXPECT_EQ (tuplets.joinIntoString (", "), juce::String (expected[m].written));
    }

    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    expectRecords ("read back");
}

// A grace chord tied to the next grace chord, whose lower note is tied to
// the main note: both ties stand from their grace heads' places (the
// second one from the grace note, not from the main note's place), are
// written back from the grace notes and read back.
TEST_F (MusicXmlTupletsAndGracesTest, ATieFromAGraceNoteToItsMainNoteIsKeptAndWrittenBack)
{
    const auto grace = [] (const char* step, int octave, bool chord, const juce::String& tie) {
        juce::String text = "<note><grace/>";
        text << (chord ? "<chord/>" : "") << "<pitch><step>" << step << "</step><octave>" << octave
             << "</octave></pitch><voice>1</voice><type>16th</type>" << tie << "</note>";
        return text;
    };
    const juce::String start = "<notations><tied type=\"start\"/></notations>";
    const juce::String stop = "<notations><tied type=\"stop\"/></notations>";
    juce::String m1 = "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>2</beats><beat-type>4</beat-type></time>"
                      "<clef><sign>G</sign><line>2</line></clef></attributes>";
    m1 << PitchedNote ("C", 1, "quarter") << grace ("B", 4, false, {}) << grace ("D", 5, true, start) << grace ("G", 4, false, start)
       << grace ("D", 5, true, stop)
       << "<note><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>quarter</type>" << stop
       << "</note></measure>";

    const auto expectTies = [this] (const char* when) {
        SCOPED_TRACE (when);
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        std::vector<int> graceSlots;
        int mainSlot = -1;
        for (CBarItem* head : Heads (trkBar))
            if (head->IsGrace())
                graceSlots.push_back (head->m_slot);
            else if (head->GetClock() > 0)
                mainSlot = head->m_slot;
        ASSERT_EQ (graceSlots.size(), 2u);
        juce::StringArray ties;
        for (CBarItem* tie : Items (trkBar, TIE_OBJ))
            ties.add (juce::String (tie->m_slot == graceSlots[0] ? "first grace" : tie->m_slot == graceSlots[1] ? "second grace" : "elsewhere")
                      + " to "
                      + (tie->GetEndSlot() == graceSlots[1] ? "second grace" : tie->GetEndSlot() == mainSlot ? "main note" : "elsewhere"));
        ties.sort (false);
        EXPECT_EQ (ties.joinIntoString (", "), juce::String ("first grace to second grace, second grace to main note"));
    };

    ASSERT_EQ (ImportMeasures (m1), 0);
    expectTies ("imported");

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    juce::StringArray tied;
    for (auto* note : Children (*PartMeasure (*root, "P1", 1), "note"))
        for (auto* written : Descendants (*note, "tied"))
            tied.add ((note->getChildByName ("grace") != nullptr ? "grace " : "") + note->getChildElementAllSubText ("pitch", {}).removeCharacters ("\n ")
                      + " " + written->getStringAttribute ("type"));
    EXPECT_EQ (tied.joinIntoString (", "), juce::String ("grace D5 start, grace G4 start, grace D5 stop, G4 stop"));

    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    expectTies ("read back");
}
