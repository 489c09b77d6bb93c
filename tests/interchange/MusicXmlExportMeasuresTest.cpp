// The MusicXML export's measures: numbers, pickups, barlines with repeats
// and endings, print elements at system and page starts, notes, chords,
// grace notes, rests, beams, staves, voices and the backups between them.

#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CBarNumber.h"
#include "support/MusicXmlExportFixture.h"

#include <cstring>

namespace
{
    using MusicXmlExportMeasuresTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::ChildTags;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlExportFixture::SchemaErrors;
    using MusicXmlExportFixture::TextAt;

    // With 4 divisions to the quarter, a whole note lasts 16 and fills the 4/4 bar. The export
    // counts 480 to the quarter, so one unit here comes back as 120.
    const juce::String HEAD = "<attributes><divisions>4</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>";

    // A note of divisions 4: step, octave, duration, type and more children after the type.
    juce::String PitchNote (const char* step, int octave, int duration, const char* type, const juce::String& more = {},
                            const juce::String& before = {})
    {
        // A duration of 0 leaves the duration element out, as grace notes need. The text in before
        // goes ahead of the pitch, where the grace and chord marks belong, while more follows the
        // type.
        return "<note>" + before + "<pitch><step>" + step + "</step><octave>" + juce::String (octave) + "</octave></pitch>"
               + (duration > 0 ? "<duration>" + juce::String (duration) + "</duration>" : juce::String()) + "<type>" + type
               + "</type>" + more + "</note>";
    }

    // The attributes text goes in front of the note, so it can also carry a print element. Without
    // HEAD the bar relies on the divisions set by an earlier measure, so the first measure of a
    // part has to bring it.
    juce::String WholeBar (int number, const juce::String& content = {}, const juce::String& attributes = {})
    {
        return "<measure number=\"" + juce::String (number) + "\">" + attributes + PitchNote ("C", 5, 16, "whole") + content + "</measure>";
    }

    // The note elements of measure n of P1.
    std::vector<juce::XmlElement*> NotesOf (juce::XmlElement& root, int n)
    {
        // The measure is dereferenced unchecked, so n must exist in P1. The returned pointers
        // refer to elements owned by the tree, so root has to outlive them.
        return Children (*PartMeasure (root, "P1", n), "note");
    }
}

TEST_F (MusicXmlExportMeasuresTest, APickupBarIsImplicitAndNumberedOne)
{
    // The pickup holds 4 of the bar's 16 units and comes in as measure 0. On the way out the
    // numbering starts at 1, so the pickup is looked up as 1 and the full bar as 2.
    const auto root = RoundMeasures ("<measure number=\"0\" implicit=\"yes\">" + HEAD + PitchNote ("C", 5, 4, "quarter") + "</measure>"
                                     + WholeBar (1));
    ASSERT_NE (root, nullptr);
    auto* first = PartMeasure (*root, "P1", 1);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getStringAttribute ("implicit"), "yes");
    // A full bar must lack the attribute altogether; implicit="no" would fail here too.
    EXPECT_FALSE (PartMeasure (*root, "P1", 2)->hasAttribute ("implicit"));
}

// Three kinds of barline go through together: a plain repeated bar, a first ending that repeats
// back, and a second ending that leads on to bar 4. Each is found again by measure and side, then
// flattened to one line of text for comparison.
TEST_F (MusicXmlExportMeasuresTest, BarlinesRepeatsAndEndings)
{
    const juce::String forward = "<barline location=\"left\"><bar-style>heavy-light</bar-style><repeat direction=\"forward\"/></barline>";
    const juce::String backward = "<barline location=\"right\"><bar-style>light-heavy</bar-style><repeat direction=\"backward\"/></barline>";
    const juce::String firstEnding = "<barline location=\"left\"><ending number=\"1\" type=\"start\">1.</ending></barline>";
    const juce::String firstStop = "<barline location=\"right\"><bar-style>light-heavy</bar-style><ending number=\"1\" type=\"stop\"/>"
                                   "<repeat direction=\"backward\"/></barline>";
    const juce::String secondEnding = "<barline location=\"left\"><ending number=\"2\" type=\"start\">2.</ending></barline>";
    // The second ending has neither a bar style nor a repeat, and its type is discontinue. The
    // table expects that same type back and not a stop.
    const juce::String secondStop = "<barline location=\"right\"><ending number=\"2\" type=\"discontinue\"/></barline>";
    const auto root = RoundMeasures ("<measure number=\"1\">" + HEAD + forward + PitchNote ("C", 5, 16, "whole") + backward + "</measure>"
                                     + "<measure number=\"2\">" + firstEnding + PitchNote ("C", 5, 16, "whole") + firstStop + "</measure>"
                                     + "<measure number=\"3\">" + secondEnding + PitchNote ("C", 5, 16, "whole") + secondStop + "</measure>"
                                     + WholeBar (4));
    ASSERT_NE (root, nullptr);
    struct TCase
    {
        int measure;
        const char* location;
        const char* content;    // children and their key values
    };
    const TCase cases[] = {
        { 1, "left", "bar-style:heavy-light repeat:forward" },
        { 1, "right", "bar-style:light-heavy repeat:backward" },
        { 2, "left", "ending:1/start" },
        { 2, "right", "bar-style:light-heavy ending:1/stop repeat:backward" },
        // A second ending is numbered 2 (it used to come back as a first ending).
        { 3, "left", "ending:2/start" },
        { 3, "right", "ending:2/discontinue" },
    };
    for (const TCase& c : cases)
    {
        // The assertions are shared by the rows, so the trace names the bar and side of the one
        // that failed.
        SCOPED_TRACE (juce::String (c.measure) + " " + c.location);
        // A bar can hold a left and a right barline, as bars 1 to 3 do here, so the side decides
        // which is taken. The pointer stays null if that side was not written.
        juce::XmlElement* barline = nullptr;
        for (auto* b : Children (*PartMeasure (*root, "P1", c.measure), "barline"))
            if (b->getStringAttribute ("location") == c.location)
                barline = b;
        ASSERT_NE (barline, nullptr);
        juce::StringArray parts;
        // The parts keep the order of the children, so the comparison checks order as well as
        // content. Bar 2 on the right gives "bar-style:light-heavy ending:1/stop repeat:backward",
        // and a tag of another kind is added bare so that it breaks the match.
        for (auto* child : barline->getChildIterator())
        {
            const juce::String tag = child->getTagName();
            if (tag == "bar-style")
                parts.add (tag + ":" + child->getAllSubText());
            else if (tag == "repeat")
                parts.add (tag + ":" + child->getStringAttribute ("direction"));
            else if (tag == "ending")
                parts.add (tag + ":" + child->getStringAttribute ("number") + "/" + child->getStringAttribute ("type"));
            else
                parts.add (tag);
        }
        EXPECT_EQ (parts.joinIntoString (" "), c.content);
    }
    // The last bar closes with the final barline, in the first part only.
    EXPECT_EQ (TextAt (*PartMeasure (*root, "P1", 4), "barline/bar-style"), "light-heavy");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportMeasuresTest, PrintElementsMarkSystemsAndPages)
{
    juce::String measures = "<measure number=\"1\">" + HEAD + PitchNote ("C", 5, 16, "whole") + "</measure>";
    // The print elements take the place of the attributes, ahead of the note, so the breaks fall
    // before bars 2 and 3.
    measures << WholeBar (2, {}, "<print new-system=\"yes\"/>") << WholeBar (3, {}, "<print new-page=\"yes\"/>");
    const auto root = RoundMeasures (measures);
    ASSERT_NE (root, nullptr);
    // Bar 1 has no print element in the input, yet the export must write one, as the bar opens the
    // first system and page.
    auto* first = PartMeasure (*root, "P1", 1)->getChildByName ("print");
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getStringAttribute ("page-number"), "1");
    // The first page is given its number but no break, since no page comes before it.
    EXPECT_FALSE (first->hasAttribute ("new-page"));
    // The tags are compared as a whole, so the first system must have its margins and its distance
    // from the top of the page, in that order and with nothing else.
    EXPECT_EQ (ChildTags (*first->getChildByName ("system-layout")), "system-margins top-system-distance");
    auto* second = PartMeasure (*root, "P1", 2)->getChildByName ("print");
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getStringAttribute ("new-system"), "yes");
    auto* third = PartMeasure (*root, "P1", 3)->getChildByName ("print");
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (third->getStringAttribute ("new-page"), "yes");
    // Bar 2 starts only a new system, so the page count first moves on at bar 3 and reaches 2.
    EXPECT_EQ (third->getStringAttribute ("page-number"), "2");
}

// Each row imports one bar and compares two texts built from the exported notes: the order of each
// note's children, and its duration, type, voice and staff. An element that is missing leaves its
// slot empty, so a grace note reads "/16th/1/".
TEST_F (MusicXmlExportMeasuresTest, NotesChordsGraceNotesAndRests)
{
    struct TCase
    {
        // The name also selects the extra stem checks further down, so renaming the triad row
        // would silently drop them.
        const char* name;
        juce::String content;      // after the attributes of measure 1 (divisions 4)
        const char* expected;      // per note: child tags, then "|"
        const char* values;        // per note: duration/type/voice/staff, then "|"
    };
    const juce::String grace = "<grace/>";
    // Durations grow by 120 from input to output: 4 becomes 480, 12 becomes 1440 and 16 becomes
    // 1920. The staff slot stays empty because these parts have a single staff, and notes that
    // came in without a voice are expected in voice 1.
    const TCase cases[] = {
        { "triad",
          PitchNote ("C", 4, 4, "quarter") + PitchNote ("E", 4, 4, "quarter", {}, "<chord/>") + PitchNote ("G", 4, 4, "quarter", {}, "<chord/>")
              + "<note><rest/><duration>12</duration><type>half</type><dot/></note>",
          "pitch duration voice type stem|chord pitch duration voice type stem|chord pitch duration voice type stem|"
          "rest duration voice type dot|",
          "480/quarter/1/|480/quarter/1/|480/quarter/1/|1440/half/1/|" },
        { "grace notes",
          PitchNote ("C", 5, 4, "quarter") + PitchNote ("D", 5, 0, "16th", {}, grace) + PitchNote ("E", 5, 0, "half", {}, grace)
              + PitchNote ("C", 5, 12, "half", "<dot/>"),
          "pitch duration voice type stem|grace pitch voice type stem|grace pitch voice type stem|pitch duration voice type dot stem|",
          "480/quarter/1/|/16th/1/|/half/1/|1440/half/1/|" },
        { "rests of two voices",
          PitchNote ("C", 5, 16, "whole", "<voice>1</voice>") + "<backup><duration>16</duration></backup>"
          "<note><rest/><duration>4</duration><voice>2</voice><type>quarter</type></note>"
          "<note><rest/><duration>12</duration><voice>2</voice><type>half</type><dot/></note>",
          "pitch duration voice type stem|rest duration voice type|rest duration voice type dot|",
          "1920/whole/1/|480/quarter/2/|1440/half/2/|" },
        { "a whole rest of a voice",
          PitchNote ("C", 5, 16, "whole", "<voice>1</voice>") + "<backup><duration>16</duration></backup>"
          "<note><rest/><duration>16</duration><voice>2</voice><type>whole</type></note>",
          "pitch duration voice type stem|rest duration voice type|",
          "1920/whole/1/|1920/whole/2/|" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto root = RoundMeasures ("<measure number=\"1\">" + HEAD + c.content + "</measure>");
        ASSERT_NE (root, nullptr);
        juce::String tags, values;
        // Only note elements are gathered, so the backup between two voices does not show in
        // either text. Rests are note elements too and take their place in the sequence.
        for (auto* note : NotesOf (*root, 1))
        {
            tags << ChildTags (*note) << "|";
            values << TextAt (*note, "duration") << "/" << TextAt (*note, "type") << "/" << TextAt (*note, "voice") << "/"
                   << TextAt (*note, "staff") << "|";
        }
        EXPECT_EQ (tags, c.expected);
        EXPECT_EQ (values, c.values);
        const auto notes = NotesOf (*root, 1);
        if (juce::String (c.name) == "triad")
        {
            // Only the chord's first head carries the stem's height.
            EXPECT_TRUE (notes[0]->getChildByName ("stem")->hasAttribute ("default-y"));
            EXPECT_FALSE (notes[1]->getChildByName ("stem")->hasAttribute ("default-y"));
            EXPECT_FALSE (notes[2]->getChildByName ("stem")->hasAttribute ("default-y"));
            // The second exported head is still E, so the chord keeps the order C, E, G in which
            // it came in.
            EXPECT_EQ (TextAt (*notes[1], "step"), "E");
        }
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
    }
}

TEST_F (MusicXmlExportMeasuresTest, AccidentalsAndDotsFollowTheSchemasOrder)
{
    // The durations are 6, 2 and 8 units, which fill the bar's 16: a dotted quarter, an eighth and
    // a half.
    const auto root = RoundMeasures ("<measure number=\"1\">" + HEAD
                                     + "<note><pitch><step>F</step><alter>1</alter><octave>4</octave></pitch><duration>6</duration>"
                                       "<type>quarter</type><dot/><accidental>sharp</accidental></note>"
                                     + "<note><pitch><step>B</step><alter>-1</alter><octave>4</octave></pitch><duration>2</duration>"
                                       "<type>eighth</type><accidental>flat</accidental></note>"
                                     + PitchNote ("C", 5, 8, "half") + "</measure>");
    ASSERT_NE (root, nullptr);
    const auto notes = NotesOf (*root, 1);
    ASSERT_EQ (notes.size(), 3u);
    // The schema fixes the sequence of a note's children, so the dot has to come before the
    // accidental and the accidental before the stem.
    EXPECT_EQ (ChildTags (*notes[0]), "pitch duration voice type dot accidental stem");
    // The alter and the accidental are checked apart, because the first belongs to the pitch and
    // the second is the sign drawn beside the note.
    EXPECT_EQ (TextAt (*notes[0], "alter"), "1");
    EXPECT_EQ (TextAt (*notes[0], "accidental"), "sharp");
    // A dotted quarter is 480 plus 240 clocks, the same as 6 units of 120.
    EXPECT_EQ (TextAt (*notes[0], "duration"), "720");
    EXPECT_EQ (TextAt (*notes[1], "step"), "B");
    EXPECT_EQ (TextAt (*notes[1], "alter"), "-1");
    EXPECT_EQ (TextAt (*notes[1], "accidental"), "flat");
}

TEST_F (MusicXmlExportMeasuresTest, BeamsAreNumberedByLevel)
{
    // The second argument is the state of the level 2 beam. Left null, it writes level 1 alone, as
    // an eighth needs.
    const auto beam = [] (const char* first, const char* second = nullptr)
    {
        return juce::String ("<beam number=\"1\">") + first + "</beam>"
               + (second != nullptr ? juce::String ("<beam number=\"2\">") + second + "</beam>" : juce::String());
    };
    // Four eighths of 2, a dotted eighth of 3, a 16th of 1 and a quarter of 4 make up the 16
    // units. The 16th has no neighbour on level 2, so its second beam is a hook pointing back to
    // the dotted eighth.
    const auto root = RoundMeasures ("<measure number=\"1\">" + HEAD + PitchNote ("C", 5, 2, "eighth", beam ("begin"))
                                     + PitchNote ("D", 5, 2, "eighth", beam ("continue")) + PitchNote ("E", 5, 2, "eighth", beam ("continue"))
                                     + PitchNote ("F", 5, 2, "eighth", beam ("end"))
                                     + "<note><pitch><step>G</step><octave>5</octave></pitch><duration>3</duration><type>eighth</type><dot/>"
                                     + beam ("begin") + "</note>" + PitchNote ("A", 5, 1, "16th", beam ("end", "backward hook"))
                                     + PitchNote ("C", 5, 4, "quarter") + "</measure>");
    ASSERT_NE (root, nullptr);
    juce::StringArray beams;
    for (auto* note : NotesOf (*root, 1))
    {
        // Each note adds one entry even if it has no beam, which keeps entries and notes in step.
        // The closing quarter adds an empty one, so the expected text ends with a bare separator.
        juce::StringArray levels;
        for (auto* b : Children (*note, "beam"))
            levels.add (b->getStringAttribute ("number") + ":" + b->getAllSubText());
        beams.add (levels.joinIntoString (","));
    }
    EXPECT_EQ (beams.joinIntoString (" | "), "1:begin | 1:continue | 1:continue | 1:end | 1:begin | 1:end,2:backward hook | ");
}

TEST_F (MusicXmlExportMeasuresTest, StavesAreWrittenOneAfterTheOtherWithABackup)
{
    const juce::String attributes = "<attributes><divisions>4</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                    "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                                    "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>";
    // Both staves start at the bar's beginning: two halves fill staff 1 with 16 units, and the
    // backup of 16 returns to the start for staff 2. The last note there lasts 13 units but is
    // typed as a half, which covers only 8.
    const auto root = RoundMeasures ("<measure number=\"1\">" + attributes + PitchNote ("C", 5, 8, "half", "<staff>1</staff>")
                                     + PitchNote ("D", 5, 8, "half", "<staff>1</staff>") + "<backup><duration>16</duration></backup>"
                                     + "<note><pitch><step>C</step><octave>3</octave></pitch><duration>3</duration><voice>5</voice>"
                                       "<type>eighth</type><dot/><staff>2</staff></note>"
                                     + "<note><pitch><step>D</step><octave>3</octave></pitch><duration>13</duration><voice>5</voice>"
                                       "<type>half</type><staff>2</staff></note>"
                                     + "</measure>");
    ASSERT_NE (root, nullptr);
    juce::StringArray sequence;
    for (auto* child : PartMeasure (*root, "P1", 1)->getChildIterator())
    {
        // A forward is recorded as well as a backup, so an unexpected jump in either direction
        // would change the sequence.
        if (child->hasTagName ("note"))
            sequence.add ("note" + TextAt (*child, "staff"));
        else if (child->hasTagName ("backup") || child->hasTagName ("forward"))
            sequence.add (child->getTagName() + TextAt (*child, "duration"));
    }
    // The second staff's voice is filled with rests to the bar line.
    EXPECT_EQ (sequence.joinIntoString (" "), "note1 note1 backup1920 note2 note2 note2 note2");
    const auto notes = NotesOf (*root, 1);
    // The six are two notes on staff 1 and four on staff 2. On staff 2, 360 clocks for the dotted
    // eighth and 960 for the half leave 600 of the bar's 1920, which the last two, both rests,
    // fill. Index 2 is therefore the first note of staff 2.
    ASSERT_EQ (notes.size(), 6u);
    // A dotted eighth on the second staff: three sixteenths of 120 clocks.
    EXPECT_EQ (TextAt (*notes[2], "duration"), "360");
    EXPECT_EQ (Children (*notes[2], "dot").size(), 1u);
    EXPECT_EQ (TextAt (*notes[2], "staff"), "2");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportMeasuresTest, ATablatureNoteWritesFretAndString)
{
    const juce::String tab = "<attributes><divisions>4</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                             "<clef><sign>TAB</sign><line>5</line></clef><staff-details><staff-lines>6</staff-lines>"
                             "<staff-tuning line=\"1\"><tuning-step>E</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
                             "<staff-tuning line=\"2\"><tuning-step>A</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
                             "<staff-tuning line=\"3\"><tuning-step>D</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
                             "<staff-tuning line=\"4\"><tuning-step>G</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
                             "<staff-tuning line=\"5\"><tuning-step>B</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
                             "<staff-tuning line=\"6\"><tuning-step>E</tuning-step><tuning-octave>4</tuning-octave></staff-tuning>"
                             "</staff-details></attributes>";
    const juce::String technical = "<notations><technical><string>2</string><fret>3</fret></technical></notations>";
    const auto root = RoundMeasures ("<measure number=\"1\">" + tab + PitchNote ("D", 4, 16, "whole", technical) + "</measure>");
    ASSERT_NE (root, nullptr);
    const auto notes = NotesOf (*root, 1);
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (TextAt (*notes[0], "fret"), "3");
    EXPECT_EQ (TextAt (*notes[0], "string"), "2");
    // The pitch must be written along with the fret and string, and still agree with them.
    EXPECT_EQ (TextAt (*notes[0], "step"), "D");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportMeasuresTest, APianoPartOfTwoVoicesOnEachStaff)
{
    const juce::String attributes = "<attributes><divisions>4</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                    "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                                    "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>";
    // Writes the same half note twice, 8 units each, so that one call fills a whole bar for its
    // voice. That is what lets a backup of 16 land on the bar's start again.
    const auto voice = [] (int v, int staff, const char* step, int octave)
    {
        const juce::String more = "<voice>" + juce::String (v) + "</voice>";
        const juce::String on = "<staff>" + juce::String (staff) + "</staff>";
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave) + "</octave></pitch>"
               "<duration>8</duration>" + more + "<type>half</type>" + on + "</note>"
               "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave) + "</octave></pitch>"
               "<duration>8</duration>" + more + "<type>half</type>" + on + "</note>";
    };
    const juce::String back = "<backup><duration>16</duration></backup>";
    // Four full voices need three backups between them, and none after the last.
    const auto root = RoundMeasures ("<measure number=\"1\">" + attributes + voice (1, 1, "E", 5) + back + voice (2, 1, "C", 4) + back
                                     + voice (5, 2, "G", 3) + back + voice (6, 2, "C", 2) + "</measure>");
    ASSERT_NE (root, nullptr);
    juce::StringArray sequence;
    for (auto* child : PartMeasure (*root, "P1", 1)->getChildIterator())
    {
        if (child->hasTagName ("note"))
            sequence.add (TextAt (*child, "staff") + "/" + TextAt (*child, "voice"));
        else if (child->hasTagName ("backup"))
            sequence.add ("backup" + TextAt (*child, "duration"));
    }
    // The entries read staff/voice. Voices 5 and 6 must keep their numbers on staff 2 instead of
    // starting again at 1, and each backup covers the full bar of 1920 clocks.
    EXPECT_EQ (sequence.joinIntoString (" "), "1/1 1/1 backup1920 1/2 1/2 backup1920 2/5 2/5 backup1920 2/6 2/6");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportMeasuresTest, BarNumbersWriteTheSchemasNumberingModes)
{
    struct TCase
    {
        int kind;
        bool drawn;
        const char* expected;   // "" for no measure-numbering
    };
    // Mode 0 counts by page, which MusicXML lacks: it is written "measure".
    const TCase cases[] = { { 0, true, "measure" }, { 1, true, "system" }, { 2, true, "measure" }, { 3, true, "" }, { 1, false, "" } };
    for (const TCase& c : cases)
    {
        // Each row imports the two bars again, so it does not build on the bar number and flags
        // set by the row before.
        ASSERT_EQ (ImportMeasures (WholeBar (1, {}, HEAD) + WholeBar (2)), 0);
        CBarNumber number {};
        // The clearing comes before Init and m_kind, which it would otherwise wipe. The cast to
        // void* tells the compiler that overwriting the raw bytes of a class object is intended.
        std::memset (static_cast<void*> (&number), 0, sizeof (number));
        number.Init (BARNUMBER_OBJ, CBarNumber::RECORD_LENGTH);
        number.m_kind = static_cast<std::uint8_t> (c.kind);
        // The replacement goes to bar 0, the one exported as measure 1, whose print element is
        // read below.
        ASSERT_NE (m_score->GetBar (0)->ReplaceBarNumber (number), nullptr);
        CTrack& track = *m_score->GetTrack (0);
        // Only the DRAW_BAR_NUMBERS bit is set or cleared, and the track's other flags stay as
        // they were. The bit operators yield an int, hence the cast back to the byte.
        track.m_staffFlags2 = static_cast<std::uint8_t> (c.drawn ? (track.m_staffFlags2 | CTrack::DRAW_BAR_NUMBERS)
                                                                 : (track.m_staffFlags2 & ~CTrack::DRAW_BAR_NUMBERS));
        const auto root = Export();
        auto* print = PartMeasure (*root, "P1", 1)->getChildByName ("print");
        // The print element must be there even in the rows that expect no numbering, since bar 1
        // opens the first system.
        ASSERT_NE (print, nullptr);
        // Empty text stands for a missing measure-numbering. An element written without a value
        // would read the same here, but the schema check that follows would reject it.
        EXPECT_EQ (TextAt (*print, "measure-numbering"), c.expected) << c.kind;
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String()) << c.kind;
    }
}
