// The MusicXML export's directions and harmony: metronome marks, dynamics
// between a forward and a backup, harp pedals, octave shifts, pedal lines,
// hairpins (two-way ones too) and chord frames.

#include "items/CDynamic.h"
#include "items/CGuitarFrame.h"
#include "items/CHairpin.h"
#include "items/CHarpPed.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "items/CTextJumper.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/MusicXmlExportFixture.h"
#include "support/ScopedLocale.h"

#include <cstring>

namespace
{
    using MusicXmlExportDirectionsTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::ChildTags;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlExportFixture::SchemaErrors;
    using MusicXmlExportFixture::TextAt;

    // One division per quarter in 4/4, so a duration of 1 is a quarter and four of them fill a
    // measure. The other builders in this file depend on both numbers.
    const juce::String DIRECTIONS_START = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>";

    // One quarter note as MusicXML text. The duration of 1 is a quarter only while divisions is 1.
    // Whatever is passed in more lands after the type, which is where the schema's fixed order of
    // note children lets a staff element stand.
    juce::String Quarter (const char* step, int octave = 5, const juce::String& more = {})
    {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave)
               + "</octave></pitch><duration>1</duration><type>quarter</type>" + more + "</note>";
    }

    // A full measure C D E F. Only number 1 gets the attributes, since later measures inherit
    // divisions and time from it, so a test must start its music with measure 1. The text in
    // before sits at clock 0, and afterFirst sits one quarter in, at clock 480.
    juce::String FourQuarters (int number, const juce::String& before = {}, const juce::String& afterFirst = {})
    {
        return "<measure number=\"" + juce::String (number) + "\">" + (number == 1 ? DIRECTIONS_START : juce::String()) + before
               + Quarter ("C") + afterFirst + Quarter ("D") + Quarter ("E") + Quarter ("F") + "</measure>";
    }

    // Wraps the content of one direction-type. The argument more follows as a sibling of
    // direction-type, the place for a sound element. The placement is below every time, so a test
    // that needs another placement spells out its own direction.
    juce::String Direction (const juce::String& type, const juce::String& more = {})
    {
        return "<direction placement=\"below\"><direction-type>" + type + "</direction-type>" + more + "</direction>";
    }

    // The measure's children as "note", "forward480", "backup480" and the
    // direction types, in order.
    juce::String Sequence (juce::XmlElement& measure)
    {
        // Children of other kinds, such as attributes, are passed over, so the expected strings
        // hold only what takes up or moves time and what is attached to it. The staff, sound and
        // offset of a direction do not show here and need checks of their own.
        juce::StringArray items;
        for (auto* child : measure.getChildIterator())
        {
            // Lengths are glued to the tag, so a forward of 480 reads forward480. A direction adds
            // one item for each element inside its direction-type, with a type attribute after a
            // colon: a wedge that stops reads wedge:stop, while dynamics, having no type, reads
            // just dynamics.
            if (child->hasTagName ("note"))
                items.add ("note");
            else if (child->hasTagName ("forward") || child->hasTagName ("backup"))
                items.add (child->getTagName() + TextAt (*child, "duration"));
            else if (child->hasTagName ("direction"))
                for (auto* type : Descendants (*child, "direction-type"))
                    for (auto* what : type->getChildIterator())
                        items.add (what->getTagName() + (what->hasAttribute ("type") ? ":" + what->getStringAttribute ("type") : juce::String()));
            else if (child->hasTagName ("harmony"))
                items.add ("harmony");
        }
        return items.joinIntoString (" ");
    }
}

TEST_F (MusicXmlExportDirectionsTest, MetronomeMarks)
{
    struct TCase
    {
        // The displayed tempo times one hundred, so 7250 stands for 72.5 beats a minute.
        int hundredths;
        // Code of the beat's note value: in the cases below 3 comes out as a quarter and 2 as a
        // half.
        int noteValue;
        bool dotted;
        const char* expected;   // beat-unit, dot, per-minute, sound tempo
    };
    // The cases cover a whole number, a fraction that must lose its trailing zero (7250 gives
    // 72.5, not 72.50), a dotted beat and a beat other than the quarter.
    const TCase cases[] = {
        { 12000, 3, false, "quarter - 120 120" },
        { 7250, 3, false, "quarter - 72.5 72.5" },
        { 6000, 3, true, "quarter dot 60 60" },
        { 9000, 2, false, "half - 90 90" },
    };
    // The import only serves to get a tempo item into the bar. Its quarter = 100 matches no case,
    // so a value left over from the import would fail the comparison.
    const juce::String metronome = Direction ("<metronome><beat-unit>quarter</beat-unit><per-minute>100</per-minute></metronome>",
                                              "<sound tempo=\"100\"/>");
    for (const TCase& c : cases)
    {
        // Each case imports again and looks the tempo item up anew, so no flag or value is carried
        // over from the case before.
        ASSERT_EQ (ImportMeasures (FourQuarters (1, metronome)), 0);
        CBar& bar = *m_score->GetBar (0);
        CBarItem* cursor = nullptr;
        ASSERT_TRUE (bar.FindItemAt (cursor, TEMPO_OBJ));
        auto& tempo = static_cast<CTempo&> (*cursor);
        tempo.m_displayedValue = static_cast<std::uint16_t> (c.hundredths);
        // The note value goes into the bits from bit 4 up, and the dot is a flag of its own. The
        // lowest two bits keep what the import put there; everything else is rewritten. For a
        // plain quarter the value part is 3 << 4, or 0x30.
        tempo.m_flags1 = static_cast<std::uint8_t> ((c.noteValue << 4) | (c.dotted ? CTempo::HAS_DOT : 0) | (tempo.m_flags1 & 0x03));
        const auto root = Export();
        auto* mark = Descendants (*root, "metronome").front();
        auto* direction = Children (*PartMeasure (*root, "P1", 1), "direction").front();
        // A missing beat-unit-dot becomes a dash, so the string always has four fields and a
        // failure shows which one is off.
        const juce::String got = TextAt (*mark, "beat-unit") + " " + (mark->getChildByName ("beat-unit-dot") != nullptr ? "dot" : "-") + " "
                                 + TextAt (*mark, "per-minute") + " " + direction->getChildByName ("sound")->getStringAttribute ("tempo");
        EXPECT_EQ (got, c.expected);
        // The schema fixes this order: staff comes after direction-type and before sound.
        EXPECT_EQ (ChildTags (*direction), "direction-type staff sound");
        // The source asked for below, so the export does not simply hand back the placement it was
        // given.
        EXPECT_EQ (direction->getStringAttribute ("placement"), "above");
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String()) << c.hundredths;
    }
}

// The document is the same text under a locale with a decimal comma as
// under "C": a tempo of 72.5 and the fractional heights of words keep their
// decimal point, where the C library's printf would write "72,5" and a
// reader would take the tempo for 72 or reject the file.
TEST_F (MusicXmlExportDirectionsTest, NumbersKeepTheirDecimalPointUnderEveryLocale)
{
    const juce::String metronome = Direction ("<metronome><beat-unit>quarter</beat-unit><per-minute>100</per-minute></metronome>",
                                              "<sound tempo=\"100\"/>");
    // The default-y gives the words a height of their own, which puts a second number beside the
    // tempo into the exported text.
    const juce::String words = "<direction placement=\"above\"><direction-type><words default-y=\"21\">dolce</words>"
                               "</direction-type></direction>";
    ASSERT_EQ (ImportMeasures (FourQuarters (1, metronome + words)), 0);
    CBarItem* cursor = nullptr;
    ASSERT_TRUE (m_score->GetBar (0)->FindItemAt (cursor, TEMPO_OBJ));
    // The imported 100 has no fraction and would read the same under any locale; 72.5 makes the
    // decimal sign visible.
    static_cast<CTempo&> (*cursor).m_displayedValue = 7250;
    // The encoding date is the one line that may change between two exports.
    const auto withoutDate = [] (const juce::String& text) {
        // Joins what stands before the opening tag to what follows the closing one, so a test that
        // runs across midnight still compares equal.
        return text.upToFirstOccurrenceOf ("<encoding-date>", false, false)
               + text.fromFirstOccurrenceOf ("</encoding-date>", false, false);
    };
    // The reference text is taken before any other locale is switched on. The two checks after it
    // make sure that it holds the decimal points the comparison is about.
    const juce::String underC = withoutDate (ExportText());
    ASSERT_TRUE (underC.contains (">72.5</per-minute>")) << underC;
    ASSERT_TRUE (underC.contains ("tempo=\"72.5\"")) << underC;
    const auto root = Export();
    const auto wordsOut = Descendants (*root, "words");
    ASSERT_EQ (wordsOut.size(), 1u);
    // Guards the premise of the test: if the height came out whole, the comparison below would say
    // nothing about fractional heights.
    ASSERT_TRUE (wordsOut[0]->getStringAttribute ("default-y").containsChar ('.')) << underC;
    for (const char* name : { ScopedLocale::DECIMAL_COMMA, ScopedLocale::DOTLESS_I })
    {
        // The locale object has to live until the export below has run, so it is declared inside
        // the loop body and goes out of scope before the next name is tried.
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue; // not installed here
        EXPECT_EQ (withoutDate (ExportText()), underC) << name;
    }
}

TEST_F (MusicXmlExportDirectionsTest, ADynamicAwayFromTheWritersPlaceIsFramedByForwardAndBackup)
{
    // It stands after the first quarter, so it is expected at clock 480: a quarter is 480 clocks
    // in the model.
    const juce::String mf = Direction ("<dynamics><mf/></dynamics>");
    ASSERT_EQ (ImportMeasures (FourQuarters (1, {}, mf)), 0);
    const auto dynamics = MusicXmlFixture::Items (*m_score->GetTrkBar (0, 0), DYNAMIC_OBJ);
    ASSERT_EQ (dynamics.size(), 1u);
    ASSERT_EQ (dynamics[0]->GetClock(), 480);
    auto root = Export();
    // The writer has put out one quarter and stands at 480, the clock of the dynamic, so it needs
    // neither a forward nor a backup.
    EXPECT_EQ (Sequence (*PartMeasure (*root, "P1", 1)), "note dynamics note note note");
    auto* direction = Children (*PartMeasure (*root, "P1", 1), "direction").front();
    EXPECT_EQ (ChildTags (*direction), "direction-type staff sound");
    EXPECT_EQ (TextAt (*direction, "staff"), "1");
    EXPECT_EQ (Descendants (*direction, "dynamics").front()->getStringAttribute ("halign"), "left");
    // Moved to clock 960 while the writer stands at 480.
    dynamics[0]->m_clock = 960;
    root = Export();
    // The dynamic keeps its place after the first note although its clock is later. The forward
    // takes the position from 480 to 960 and the backup returns it to 480; without the backup the
    // second note would start a quarter late. These lengths are in clocks, 480 to a quarter.
    EXPECT_EQ (Sequence (*PartMeasure (*root, "P1", 1)), "note forward480 dynamics backup480 note note note");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportDirectionsTest, HarpPedalsInTheirOrder)
{
    // Plain notes are enough here, as the harp pedal item is created straight in the model.
    ASSERT_EQ (ImportMeasures (FourQuarters (1)), 0);
    CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
    CBarItem* item = trkBar.CreateItem (HARPPED_OBJ, 0);
    ASSERT_NE (item, nullptr);
    auto& harp = static_cast<CHarpPed&> (*item);
    // Sets all pedals to natural, so the first expected string does not depend on what a newly
    // created item holds.
    for (auto& d : harp.m_data)
        d = 0;
    auto root = Export();
    juce::StringArray tunings;
    for (auto* tuning : Descendants (*root, "pedal-tuning"))
        tunings.add (TextAt (*tuning, "pedal-step") + TextAt (*tuning, "pedal-alter"));
    // The order is that of the pedals, not of the scale: D C B, then E F G A. Each entry is the
    // step followed by its alteration, so D0 is D natural.
    EXPECT_EQ (tunings.joinIntoString (" "), "D0 C0 B0 E0 F0 G0 A0");
    // The array runs in the same order as the output, so index 1 is C and index 6 is A. A value of
    // -1 is flat and 1 is sharp, which gives C-1 and A1 while the other five stay at 0.
    harp.m_data[1] = -1;
    harp.m_data[6] = 1;
    root = Export();
    tunings.clear();
    for (auto* tuning : Descendants (*root, "pedal-tuning"))
        tunings.add (TextAt (*tuning, "pedal-step") + TextAt (*tuning, "pedal-alter"));
    EXPECT_EQ (tunings.joinIntoString (" "), "D0 C-1 B0 E0 F0 G0 A1");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportDirectionsTest, OctaveShiftsAndTheirStops)
{
    // An 8va over the first two notes of bar 1; notes under it keep their written octave.
    const juce::String up = Direction ("<octave-shift type=\"down\" size=\"8\"/>");
    const juce::String stop = Direction ("<octave-shift type=\"stop\" size=\"8\"/>");
    // The stop stands between the second and third notes, two quarters into the bar. The second
    // measure has no shift of its own.
    const auto root = RoundMeasures ("<measure number=\"1\">" + DIRECTIONS_START + up + Quarter ("C") + Quarter ("D") + stop
                                     + Quarter ("E") + Quarter ("F") + "</measure>" + FourQuarters (2));
    ASSERT_NE (root, nullptr);
    // Both ends return to the gaps between notes where they were read, with no forward or backup
    // around them.
    EXPECT_EQ (Sequence (*PartMeasure (*root, "P1", 1)), "octave-shift:down note note octave-shift:stop note note");
    const auto notes = Children (*PartMeasure (*root, "P1", 1), "note");
    juce::StringArray pitches;
    // All four notes must come back as they went in. If import or export alone moved the notes
    // under the line by an octave, C5 and D5 would change while E5 and F5 stayed.
    for (auto* note : notes)
        pitches.add (TextAt (*note, "step") + TextAt (*note, "octave"));
    EXPECT_EQ (pitches.joinIntoString (" "), "C5 D5 E5 F5");
    auto* shift = Descendants (*root, "octave-shift").front();
    EXPECT_EQ (shift->getStringAttribute ("size"), "8");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportDirectionsTest, AnOttavaBassaOnTheSecondStaffNamesItsStaff)
{
    // The shared opening declares no staves, so this measure brings its own attributes, with two
    // staves and a clef for each.
    const juce::String attributes = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                    "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                                    "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>";
    // The staff element makes these notes belong to the second staff. Octave 3 suits its bass
    // clef.
    const auto low = [] (const char* step) { return Quarter (step, 3, "<staff>2</staff>"); };
    const juce::String down = "<direction placement=\"below\"><direction-type><octave-shift type=\"up\" size=\"8\"/></direction-type>"
                              "<staff>2</staff></direction>";
    const juce::String stop = "<direction><direction-type><octave-shift type=\"stop\" size=\"8\"/></direction-type><staff>2</staff></direction>";
    // After four quarters on staff 1 the position is at the bar's end. The backup of 4 divisions,
    // a whole bar of 4/4, returns to its start, so the ottava begins at clock 0 of staff 2 and
    // stops after three quarters, at clock 1440.
    const auto root = RoundMeasures ("<measure number=\"1\">" + attributes + Quarter ("C", 5, "<staff>1</staff>") + Quarter ("D", 5, "<staff>1</staff>")
                                     + Quarter ("E", 5, "<staff>1</staff>") + Quarter ("F", 5, "<staff>1</staff>")
                                     + "<backup><duration>4</duration></backup>" + down + low ("C") + low ("D") + low ("E") + stop + low ("F")
                                     + "</measure>");
    ASSERT_NE (root, nullptr);
    juce::XmlElement* start = nullptr;
    // The stop is an octave-shift as well, so the start is picked by its type. The direction is
    // kept rather than the shift inside it, because placement and staff belong to the direction.
    for (auto* direction : Children (*PartMeasure (*root, "P1", 1), "direction"))
        for (auto* shift : Descendants (*direction, "octave-shift"))
            if (shift->getStringAttribute ("type") == "up")
                start = direction;
    ASSERT_NE (start, nullptr);
    EXPECT_EQ (start->getStringAttribute ("placement"), "below");
    EXPECT_EQ (TextAt (*start, "staff"), "2");
    EXPECT_EQ (Descendants (*start, "octave-shift").front()->getStringAttribute ("size"), "8");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportDirectionsTest, APedalLineWritesStartChangeAndStop)
{
    // The line attribute asks for a drawn line. Marks without it come in as signs, which
    // PedalSignsAreWrittenWithTheirOffsets covers.
    const auto pedal = [] (const char* type) { return Direction ("<pedal type=\"" + juce::String (type) + "\" line=\"yes\"/>"); };
    // The pedal goes down at the start of bar 1, changes after two quarters and is released two
    // quarters into bar 2, so the line has both a change and a barline inside it.
    const auto root = RoundMeasures ("<measure number=\"1\">" + DIRECTIONS_START + pedal ("start") + Quarter ("C") + Quarter ("D")
                                     + pedal ("change") + Quarter ("E") + Quarter ("F") + "</measure>"
                                     + "<measure number=\"2\">" + Quarter ("C") + Quarter ("D") + pedal ("stop") + Quarter ("E")
                                     + Quarter ("F") + "</measure>");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (Sequence (*PartMeasure (*root, "P1", 1)), "pedal:start note note pedal:change note note");
    // Bar 2 holds only the stop: a line that runs across the barline is not started again in the
    // new bar.
    EXPECT_EQ (Sequence (*PartMeasure (*root, "P1", 2)), "note note pedal:stop note note");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportDirectionsTest, HairpinsWriteTheirSpreadAtTheOpenEnd)
{
    // No spread is given on import, so the spread checked further down comes from the export.
    const auto wedge = [] (const char* type) { return Direction ("<wedge type=\"" + juce::String (type) + "\"/>"); };
    for (const char* kind : { "crescendo", "diminuendo" })
    {
        const auto root = RoundMeasures ("<measure number=\"1\">" + DIRECTIONS_START + wedge (kind) + Quarter ("C") + Quarter ("D")
                                         + wedge ("stop") + Quarter ("E") + Quarter ("F") + "</measure>");
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (Sequence (*PartMeasure (*root, "P1", 1)), juce::String ("wedge:") + kind + " note note wedge:stop note note");
        const auto wedges = Descendants (*root, "wedge");
        ASSERT_EQ (wedges.size(), 2u);
        const bool crescendo = juce::String (kind) == "crescendo";
        // A crescendo is closed where it starts and open where it stops, so its spread belongs on
        // the stop. A diminuendo is the reverse and carries it on its first wedge. The attribute
        // must be missing at the closed end, not just present at the open one.
        EXPECT_EQ (wedges[0]->hasAttribute ("spread"), ! crescendo) << kind;
        EXPECT_EQ (wedges[1]->hasAttribute ("spread"), crescendo) << kind;
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
    }
}

TEST_F (MusicXmlExportDirectionsTest, ATwoWayHairpinTurnsInItsMiddle)
{
    const juce::String cresc = Direction ("<wedge type=\"crescendo\"/>");
    const juce::String stop = Direction ("<wedge type=\"stop\"/>");
    // The wedge opens before the first note of bar 1 and stops after the last note of bar 2. The
    // third measure lies beyond it, so the hairpin does not end at the end of the score.
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\">" + DIRECTIONS_START + cresc + Quarter ("C") + Quarter ("D") + Quarter ("E")
                               + Quarter ("F") + "</measure><measure number=\"2\">" + Quarter ("C") + Quarter ("D") + Quarter ("E")
                               + Quarter ("F") + stop + "</measure>" + FourQuarters (3)),
               0);
    const auto hairpins = MusicXmlFixture::Items (*m_score->GetTrkBar (0, 0), HAIRPIN_OBJ);
    ASSERT_EQ (hairpins.size(), 1u);
    auto& hairpin = static_cast<CHairpin&> (*hairpins[0]);
    // The two-way case needs a hairpin that reaches into the second bar; were it cut at the
    // barline, the turn would fall elsewhere.
    ASSERT_EQ (hairpin.m_endBar, 1);
    // A MusicXML wedge either grows or fades, so the two-way form cannot come from one imported
    // wedge and is set in the model.
    hairpin.m_isBoth = 1;
    // Over both bars: from clock 0 of the first to the end of the second.
    hairpin.m_endSlot = 1023;
    const auto root = Export();
    // There is no stop in bar 1. Two bars of 4/4 are 3840 clocks, so the middle is 1920, which is
    // already clock 0 of the second bar.
    EXPECT_EQ (Sequence (*PartMeasure (*root, "P1", 1)), "wedge:crescendo note note note note");
    // The turn at the second bar's first clock is written after that bar's
    // first note, back at its clock; the fading half follows at the writer's
    // place and stops at the bar's end.
    EXPECT_EQ (Sequence (*PartMeasure (*root, "P1", 2)), "note backup480 wedge:stop forward480 wedge:diminuendo note note note wedge:stop");
    // One two-way hairpin becomes two ordinary ones, each with a start and a stop.
    EXPECT_EQ (Descendants (*root, "wedge").size(), 4u);
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportDirectionsTest, ChordFramesBecomeHarmonies)
{
    struct TCase
    {
        // Root and bass count semitones up from C, so 2 is D and 6 is F sharp.
        int root;
        int type;
        int bass;
        // Chooses the spelling of a black key: root 3 is E flat when set and D sharp when clear.
        bool enharmonic;
        const char* expected;
    };
    // A bass equal to the root writes no bass element; only the second case, D over F sharp, has
    // one. A natural root has no alteration in the output, hence root C and not root C 0.
    const TCase cases[] = {
        { 0, 0, 0, false, "root C | kind major" },
        { 2, 0, 6, false, "root D | kind major | bass F 1" },
        { 3, 0, 3, true, "root E -1 | kind major" },
        { 3, 0, 3, false, "root D 1 | kind major" },
        { 7, 21, 7, false, "root G | kind dominant | degree 5 -1 add | degree 9 1 alter" },
    };
    for (const TCase& c : cases)
    {
        // A new import for each case leaves a single chord frame in the score, which the count of
        // harmonies below relies on.
        ASSERT_EQ (ImportMeasures (FourQuarters (1)), 0);
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        CBarItem* item = trkBar.CreateItem (GUITARFRAME_OBJ, 0);
        ASSERT_NE (item, nullptr);
        auto& frame = static_cast<CGuitarFrame&> (*item);
        frame.m_root = static_cast<std::uint8_t> (c.root);
        frame.m_chordType = static_cast<std::uint8_t> (c.type);
        frame.m_bass = static_cast<std::uint8_t> (c.bass);
        frame.m_enharmonic = c.enharmonic ? 1 : 0;
        frame.m_alwaysShow = 0;
        const auto root = Export();
        const auto harmonies = Descendants (*root, "harmony");
        ASSERT_EQ (harmonies.size(), 1u);
        juce::StringArray parts;
        // Every child of the harmony goes into the string, so an element too many fails the test
        // as surely as a missing one. For kind, whose only child is its text, the inner loop picks
        // up that text.
        for (auto* child : harmonies[0]->getChildIterator())
        {
            juce::StringArray values;
            for (auto* v : child->getChildIterator())
                values.add (v->getAllSubText());
            parts.add (child->getTagName() + " " + values.joinIntoString (" "));
        }
        EXPECT_EQ (parts.joinIntoString (" | "), c.expected);
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String()) << c.type;
    }
}

TEST_F (MusicXmlExportDirectionsTest, EveryChordTypeGivesAKindOfTheSchema)
{
    ASSERT_EQ (ImportMeasures (FourQuarters (1) + FourQuarters (2) + FourQuarters (3)), 0);
    // Four frames a bar, one on each beat, over as many bars as it takes.
    for (int type = 0; type < 84; ++type)
    {
        // At four frames a bar, type 83 falls in bar 20, so the score grows from its three
        // imported bars to 21. The assertion also ends the test if no bar can be added, where the
        // loop would otherwise never finish.
        const int bar = type / 4;
        while (m_score->GetNumBars() <= bar)
            ASSERT_NE (m_score->AppendBar(), nullptr);
    }
    int type = 0;
    // The type advances with the beat and is tested in both loops, so filling stops after type 83
    // whatever the number of bars.
    for (int bar = 0; bar < m_score->GetNumBars() && type < 84; ++bar)
        for (int beat = 0; beat < 4 && type < 84; ++beat, ++type)
        {
            // Beats are 480 clocks apart. Type 83 lands on beat 3 of bar 20, at clock 1440.
            CBarItem* item = m_score->GetTrkBar (0, bar)->CreateItem (GUITARFRAME_OBJ, beat * 480);
            ASSERT_NE (item, nullptr);
            auto& frame = static_cast<CGuitarFrame&> (*item);
            frame.m_chordType = static_cast<std::uint8_t> (type);
            // The roots go round all twelve semitones, seven times over the 84 types. The bass
            // follows the root, so no bass element is written.
            frame.m_root = static_cast<std::uint8_t> (type % 12);
            frame.m_bass = frame.m_root;
        }
    // One export serves both checks: the schema sees the same text that is parsed for the kinds
    // below.
    const juce::String text = ExportText();
    EXPECT_EQ (SchemaErrors (text), juce::String());
    const auto root = juce::XmlDocument::parse (text);
    int others = 0;
    for (auto* kind : Descendants (*root, "kind"))
        if (kind->getAllSubText() == "other")
        {
            ++others;
            // The kind other says nothing about the chord, so its text attribute has to name it.
            EXPECT_TRUE (kind->getStringAttribute ("text").isNotEmpty());
        }
    // Pins how many of the 84 types have no kind of their own. A type that slips to other by
    // mistake would still satisfy the schema and is caught only by this count.
    EXPECT_EQ (others, 3);
}

TEST_F (MusicXmlExportDirectionsTest, TextsExpressionsSegnoAndCoda)
{
    const juce::String words = Direction ("<words font-size=\"12\" font-weight=\"bold\">Allegro</words>");
    const juce::String pizz = Direction ("<words>pizz.</words>");
    const juce::String coda = "<direction placement=\"above\"><direction-type><coda/></direction-type></direction>";
    // Allegro stands at the start of bar 1, pizz. after its first quarter and the coda at the
    // start of bar 2.
    ASSERT_EQ (ImportMeasures (FourQuarters (1, words, pizz) + FourQuarters (2, coda)), 0);
    // The import leaves out a segno of the first measure: the sign is put there by hand.
    CTextJumper sign {};
    // Zeroing has to come before Init and InitType, or it would wipe out what they set.
    std::memset (static_cast<void*> (&sign), 0, sizeof (sign));
    sign.Init (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH);
    sign.InitType (CJumper::SEGNO);
    // The sign is added to the bar itself, not to a track's bar as the harp pedals and chord
    // frames are.
    ASSERT_NE (m_score->GetBar (0)->AddBarItem (sign), nullptr);
    auto root = Export();
    juce::StringArray texts;
    for (auto* w : Descendants (*root, "words"))
        texts.add (w->getAllSubText());
    EXPECT_EQ (texts.joinIntoString ("|"), "Allegro|pizz.");
    EXPECT_EQ (Descendants (*root, "words").front()->getStringAttribute ("font-weight"), "bold");
    EXPECT_EQ (Descendants (*PartMeasure (*root, "P1", 1), "segno").size(), 1u);
    EXPECT_EQ (Descendants (*PartMeasure (*root, "P1", 2), "coda").size(), 1u);
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());

    // The text as a rehearsal mark, then as a text of several styles, which is not written.
    const auto items = MusicXmlFixture::Items (*m_score->GetTrkBar (0, 0), TEXT_OBJ);
    // Two words were imported, but only one is a text item of this track bar. The other is
    // untouched by the changes below.
    ASSERT_EQ (items.size(), 1u);
    auto& text = static_cast<CText&> (*items[0]);
    // Kind 2 turns the same text into a rehearsal mark: the element changes while the wording
    // stays.
    text.m_textKind = 2;
    root = Export();
    ASSERT_EQ (Descendants (*root, "rehearsal").size(), 1u);
    EXPECT_EQ (Descendants (*root, "rehearsal").front()->getAllSubText(), text.GetDisplayText (0));
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
    text.m_noStyles = 0;
    root = Export();
    EXPECT_TRUE (Descendants (*root, "rehearsal").empty());
    // The one words element left is the other imported text, so leaving out the styled text does
    // not take its neighbour with it.
    EXPECT_EQ (Descendants (*root, "words").size(), 1u);
}

TEST_F (MusicXmlExportDirectionsTest, PedalSignsAreWrittenWithTheirOffsets)
{
    // Pedal marks without a line come in as the press and release signs.
    const auto sign = [] (const char* type) { return Direction ("<pedal type=\"" + juce::String (type) + "\"/>"); };
    const auto root = RoundMeasures ("<measure number=\"1\">" + DIRECTIONS_START + Quarter ("C") + sign ("start") + Quarter ("D")
                                     + Quarter ("E") + sign ("stop") + Quarter ("F") + "</measure>");
    ASSERT_NE (root, nullptr);
    // The press stands at clock 480 and the release at 1440, each at the writer's place.
    EXPECT_EQ (Sequence (*PartMeasure (*root, "P1", 1)), "note pedal:start note note pedal:stop note");
    for (auto* pedal : Descendants (*root, "pedal"))
    {
        // The import gave neither attribute, yet the export states both, so a reader need not fall
        // back on its own defaults.
        EXPECT_EQ (pedal->getStringAttribute ("sign"), "yes");
        EXPECT_EQ (pedal->getStringAttribute ("line"), "no");
    }
    // A sign at the writer's place carries no offset.
    for (auto* direction : Children (*PartMeasure (*root, "P1", 1), "direction"))
        EXPECT_EQ (direction->getChildByName ("offset"), nullptr);
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}
