// Each note of an imported score struck once, where the file says: a
// pickup that begins with a rest keeps the rest's time in the MIDI export
// and in what the player sends, and a tied note is held, not struck again,
// in every place a tie stands (across a barline, within a measure, in a
// chord, across a pickup, in two voices, on the lower staff of a piano, in
// a triplet) whether the file writes the sound's "tie", the notation's
// "tied" or both.

#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/MusicXmlExportFixture.h"
#include "support/MusicXmlFixture.h"

#include <utility>
#include <vector>

namespace
{
    using TTickPitches = MusicXmlFixture::TNoteOns;   // tick (480 a quarter), pitch

    class MusicXmlTiedNotesMidiTest : public MusicXmlFixture::Test
    {
    protected:
        // The note-ons of the MIDI file the export writes, the repeats
        // written once.
        TTickPitches Exported()
        {
            m_score->m_settings.playRepeats = false;
            return ExportedNoteOns ("tied.mid");
        }

        // What a listener hears of a run started, as Play from Start starts
        // it, where the first measure's music begins (after a pickup's gap).
        TTickPitches Played (int steps) { return PlayedNoteOns (steps, m_score->GetBar (0)->GetPickupGap()); }
    };

    // A note of voice 1 (or another), with what follows its duration (the
    // "tie" elements) and its notations; a chord note when asked.
    juce::String TieNote (const char* step, int octave, int duration, const char* type, const juce::String& ties = {},
                          const juce::String& notations = {}, int voice = 1, bool chord = false)
    {
        return "<note>" + juce::String (chord ? "<chord/>" : "") + "<pitch><step>" + step + "</step><octave>" + juce::String (octave)
               + "</octave></pitch><duration>" + juce::String (duration) + "</duration>" + ties + "<voice>" + juce::String (voice)
               + "</voice><type>" + type + "</type>" + (notations.isEmpty() ? juce::String() : "<notations>" + notations + "</notations>")
               + "</note>";
    }
}

// The pickup of an eighth rest, E4 and G4 is two quarters long: E4 sounds
// an eighth after the start, G4 a quarter, the C5 of measure 1 two; in the
// exported file and from the player alike.
TEST_F (MusicXmlTiedNotesMidiTest, APickupThatBeginsWithARestKeepsItsTime)
{
    ASSERT_NO_FATAL_FAILURE (ImportCase ("pickup-leading-rest.musicxml"));
    ASSERT_EQ (m_score->GetNumBars(), 2);
    CBar& pickup = *m_score->GetBar (0);
    EXPECT_TRUE (pickup.IsPickup());
    EXPECT_EQ (pickup.m_actualLength, 960);
    EXPECT_EQ (pickup.GetPickupGap(), 960);
    std::vector<int> clocks;
    for (CBarItem* head : MusicXmlFixture::Heads (*m_score->GetTrkBar (0, 0)))
        clocks.push_back (head->m_clock);
    EXPECT_EQ (clocks, (std::vector<int> { 960, 1200, 1440 })) << "the rest, E4, G4 end at the barline";

    const TTickPitches meant { { 240, 64 }, { 480, 67 }, { 960, 72 } };
    EXPECT_EQ (Exported(), meant);
    EXPECT_EQ (Played (3000), meant);
}

// Ties written as the sound's "tie" alone, as some files do: every tied
// note held, a tie item drawn for each.
TEST_F (MusicXmlTiedNotesMidiTest, TiesWrittenOnlyAsTheSoundsTieAreHeld)
{
    ASSERT_NO_FATAL_FAILURE (ImportCase ("tie-without-tied.musicxml"));
    int ties = 0;
    for (int bar = 0; bar < m_score->GetNumBars(); ++bar)
        ties += static_cast<int> (MusicXmlFixture::Items (*m_score->GetTrkBar (0, bar), TIE_OBJ).size());
    EXPECT_EQ (ties, 4);
    const TTickPitches meant { { 0, 72 }, { 960, 64 }, { 960, 67 } };
    EXPECT_EQ (Exported(), meant);
    EXPECT_EQ (Played (4000), meant);
}

// Ties in every place a score has them, written as "tie", "tied" or both:
// the export strikes each tied note once.
TEST_F (MusicXmlTiedNotesMidiTest, TiedNotesAreStruckOnceWhereverTheyStand)
{
    const juce::String head = "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                              "<clef><sign>G</sign><line>2</line></clef></attributes>";
    const juce::String rest = "<note><rest/><duration>1</duration><voice>1</voice><type>eighth</type></note>";
    const auto triplet = [] (const char* step, const juce::String& ties, const juce::String& notations) {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>5</octave></pitch><duration>4</duration>" + ties
               + "<voice>1</voice><type>quarter</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                 "</time-modification>" + (notations.isEmpty() ? juce::String() : "<notations>" + notations + "</notations>") + "</note>";
    };
    struct TWriting
    {
        const char* name;
        juce::String start, stop, tiedStart, tiedStop;
    };
    const TWriting writings[] = {
        { "tie and tied", "<tie type=\"start\"/>", "<tie type=\"stop\"/>", "<tied type=\"start\"/>", "<tied type=\"stop\"/>" },
        { "tie alone", "<tie type=\"start\"/>", "<tie type=\"stop\"/>", {}, {} },
        { "tied alone", {}, {}, "<tied type=\"start\"/>", "<tied type=\"stop\"/>" },
    };
    for (const TWriting& w : writings)
    {
        struct TCase
        {
            const char* what;
            juce::String measures;
            TTickPitches meant;
        };
        const juce::String ts = w.start, te = w.stop, ns = w.tiedStart, ne = w.tiedStop;
        const TCase cases[] = {
            { "across a barline",
              "<measure number=\"1\">" + head + TieNote ("C", 5, 4, "half") + TieNote ("E", 5, 4, "half", ts, ns) + "</measure><measure number=\"2\">"
                  + TieNote ("E", 5, 4, "half", te, ne) + TieNote ("D", 5, 4, "half") + "</measure>",
              { { 0, 72 }, { 960, 76 }, { 2880, 74 } } },
            { "within a measure, a chain of three",
              "<measure number=\"1\">" + head + TieNote ("C", 5, 2, "quarter", ts, ns) + TieNote ("C", 5, 2, "quarter", te + ts, ne + ns)
                  + TieNote ("C", 5, 4, "half", te, ne) + "</measure><measure number=\"2\">" + TieNote ("D", 5, 8, "whole") + "</measure>",
              { { 0, 72 }, { 1920, 74 } } },
            { "a chord, its notes in another order after the barline",
              "<measure number=\"1\">" + head + TieNote ("D", 5, 4, "half") + TieNote ("E", 5, 4, "half", ts, ns)
                  + TieNote ("C", 5, 4, "half", ts, ns, 1, true) + "</measure><measure number=\"2\">" + TieNote ("C", 5, 8, "whole", te, ne)
                  + TieNote ("E", 5, 8, "whole", te, ne, 1, true) + "</measure>",
              { { 0, 74 }, { 960, 72 }, { 960, 76 } } },
            { "one head of a chord",
              "<measure number=\"1\">" + head + TieNote ("C", 5, 4, "half", ts, ns) + TieNote ("E", 5, 4, "half", {}, {}, 1, true)
                  + TieNote ("C", 5, 4, "half", te, ne) + TieNote ("G", 5, 4, "half", {}, {}, 1, true) + "</measure>",
              { { 0, 72 }, { 0, 76 }, { 960, 79 } } },
            { "two voices, each tied across the barline",
              "<measure number=\"1\">" + head + TieNote ("E", 5, 8, "whole", ts, ns, 1) + "<backup><duration>8</duration></backup>"
                  + TieNote ("C", 4, 4, "half", {}, {}, 2) + TieNote ("G", 4, 4, "half", ts, ns, 2) + "</measure><measure number=\"2\">"
                  + TieNote ("E", 5, 8, "whole", te, ne, 1) + "<backup><duration>8</duration></backup>" + TieNote ("G", 4, 8, "whole", te, ne, 2)
                  + "</measure>",
              { { 0, 60 }, { 0, 76 }, { 960, 67 } } },
            { "from a pickup that begins with a rest",
              "<measure number=\"0\" implicit=\"yes\">" + head + rest + TieNote ("E", 4, 1, "eighth") + TieNote ("G", 4, 2, "quarter", ts, ns)
                  + "</measure><measure number=\"1\">" + TieNote ("G", 4, 4, "half", te, ne) + TieNote ("C", 5, 4, "half") + "</measure>",
              { { 240, 64 }, { 480, 67 }, { 1920, 72 } } },
            { "on the lower staff of a piano",
              "<measure number=\"1\"><attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>"
              "<clef number=\"1\"><sign>G</sign><line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>"
                  + TieNote ("C", 5, 8, "whole") + "<backup><duration>8</duration></backup>"
                  + "<note><pitch><step>C</step><octave>3</octave></pitch><duration>4</duration>" + ts + "<voice>5</voice><type>half</type>"
                    "<staff>2</staff>" + (ns.isEmpty() ? juce::String() : "<notations>" + ns + "</notations>") + "</note>"
                  + "<note><pitch><step>C</step><octave>3</octave></pitch><duration>4</duration>" + te + "<voice>5</voice><type>half</type>"
                    "<staff>2</staff>" + (ne.isEmpty() ? juce::String() : "<notations>" + ne + "</notations>") + "</note></measure>",
              { { 0, 48 }, { 0, 72 } } },
            { "from the last note of a triplet",
              "<measure number=\"1\"><attributes><divisions>6</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
              "<clef><sign>G</sign><line>2</line></clef></attributes>"
                  + triplet ("C", {}, {}) + triplet ("D", {}, {}) + triplet ("E", ts, ns) + "<note><pitch><step>E</step><octave>5</octave></pitch>"
                    "<duration>12</duration>" + te + "<voice>1</voice><type>half</type>" + (ne.isEmpty() ? juce::String() : "<notations>" + ne + "</notations>")
                  + "</note></measure>",
              { { 0, 72 }, { 320, 74 }, { 640, 76 } } },
        };
        for (const TCase& c : cases)
        {
            SCOPED_TRACE (juce::String (w.name) + ", " + c.what);
            const juce::String document = Document ("<score-part id=\"P1\"><part-name>One</part-name></score-part>", "<part id=\"P1\">" + c.measures + "</part>");
            ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (document), "");
            ASSERT_EQ (Import (WriteFile ("tied.xml", document)), 0);
            EXPECT_EQ (Exported(), c.meant);
        }
    }
}
