// Hand-made MusicXML files with values outside what the tables hold import
// under the sanitizers with the values clamped or left out.

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlHostileTest = MusicXmlFixture::Test;
    using MusicXmlFixture::Items;

    // One measure of divisions 1 holding the notes.
    juce::String HostileMeasure (const juce::String& notes, const juce::String& attributes = {})
    {
        // The extra attributes go inside the same attributes element, after divisions, so a caller
        // passes bare children such as "<staves>2</staves>" and no wrapper of its own.
        return "<measure number=\"1\"><attributes><divisions>1</divisions>" + attributes + "</attributes>" + notes + "</measure>";
    }

    // A C of one quarter, pitch 72 at the default octave. The inside text lands between duration
    // and type, so beams and notations passed here stand ahead of the type, and the tests that use
    // them count on their being read there.
    juce::String HostileNote (const juce::String& inside, int octave = 5)
    {
        return "<note><pitch><step>C</step><octave>" + juce::String (octave) + "</octave></pitch><duration>1</duration>"
               + inside + "<type>quarter</type></note>";
    }

    // The cast is unchecked and relies on the NOTE_OBJ filter. When an import has left no note in
    // the first bar, at() throws, which ends the test instead of reading past an empty list.
    CRawNote& FirstNote (CScore& score)
    {
        return static_cast<CRawNote&> (*Items (*score.GetTrkBar (0, 0), NOTE_OBJ).at (0));
    }
}

// Each import is followed by a fresh lookup of the note, so no reference is carried from one
// import to the next. The expected values are the nearest end of each range, not a default.
TEST_F (MusicXmlHostileTest, VoicesStavesAndPitchesOutsideTheirRangesAreClamped)
{
    // The file counts voices from 1 and the score from 0, so voice 0 would become -1 and is held
    // at 0. The beam begins here and never ends, so the import must also finish with a beam left
    // open.
    ASSERT_EQ (ImportMeasures (HostileMeasure (HostileNote ("<voice>0</voice><beam number=\"1\">begin</beam>"))), 0);
    EXPECT_EQ (FirstNote (*m_score).GetVoice(), 0);

    // Voice 9 would be index 8; the last of the eight voices is 7.
    ASSERT_EQ (ImportMeasures (HostileMeasure (HostileNote ("<voice>9</voice><beam number=\"1\">begin</beam>"))), 0);
    EXPECT_EQ (FirstNote (*m_score).GetVoice(), 7);

    // A staff the one-staff track lacks is its last staff.
    ASSERT_EQ (ImportMeasures (HostileMeasure (HostileNote ("<staff>5</staff>"))), 0);
    EXPECT_EQ (FirstNote (*m_score).GetStaff(), 0);
    // With two staves declared, staff 5 would be index 4 and is held at index 1, so the limit
    // follows the staves of the track and is not a fixed number.
    ASSERT_EQ (ImportMeasures (HostileMeasure (HostileNote ("<staff>5</staff>"), "<staves>2</staves>")), 0);
    EXPECT_EQ (FirstNote (*m_score).GetStaff(), 1);

    // Octave 12 is beyond MIDI's range: the pitch stops at 127.
    ASSERT_EQ (ImportMeasures (HostileMeasure (HostileNote ({}, 12))), 0);
    // MusicXML octave 4 starts at middle C, MIDI 60, so C of octave 12 would be 12 * 13 = 156.
    EXPECT_EQ (FirstNote (*m_score).m_firstPart.m_pitch, 127);
    ASSERT_EQ (ImportMeasures (HostileMeasure (HostileNote ({}, -40))), 0);
    // Here the same sum gives 12 * -39 = -468, which is held at the lower end.
    EXPECT_EQ (FirstNote (*m_score).m_firstPart.m_pitch, 0);
}

// A stroke count outside the known ones still gives a tremolo mark, but must not run into a
// neighbouring mark code.
TEST_F (MusicXmlHostileTest, TremoloStrokesGiveTremoloCodesOnly)
{
    struct TCase
    {
        int strokes;
        int code;
    };
    // The codes fit 31 plus the strokes, with the strokes held from 1 to 4: 0 counts as 1 and
    // gives 32, 3 gives 34, and 8 counts as 4 and gives 35.
    for (const TCase c : { TCase { 0, 32 }, TCase { 3, 34 }, TCase { 8, 35 } })
    {
        ASSERT_EQ (ImportMeasures (HostileMeasure (HostileNote ("<notations><ornaments><tremolo type=\"single\">" + juce::String (c.strokes)
                                              + "</tremolo></ornaments></notations>"))),
                   0);
        const TNoteMark* mark = FirstNote (*m_score).GetMark (0);
        ASSERT_NE (mark, nullptr) << c.strokes;
        EXPECT_EQ (mark->m_code, c.code) << c.strokes;
    }
}

TEST_F (MusicXmlHostileTest, LayoutNumbersAndScalingOutsideTheTablesAreLeftOut)
{
    // "staff-layout" 10 names no inner distance; number 3 names the second.
    const juce::String print = "<print><staff-layout number=\"10\"><staff-distance>99</staff-distance></staff-layout>"
                               "<staff-layout number=\"3\"><staff-distance>40</staff-distance></staff-layout></print>";
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\">" + print + "<attributes><divisions>1</divisions></attributes>"
                               + HostileNote ({}) + "</measure>"),
               0);
    // The inner distances start with staff number 2 at index 0, so number 3 is index 1 and number
    // 10 would be index 8. The distance is kept although the track has only one staff.
    const CStaff* staff = m_score->GetLine (0)->GetStaff (0);
    ASSERT_NE (staff, nullptr);
    // 40 tenths are 300 page units, 500 added.
    EXPECT_EQ (staff->m_distance[1], 800);

    // A tenths setting of 0 keeps 40: the default staff size.
    ASSERT_EQ (ImportMeasures (HostileMeasure (HostileNote ({})), "<defaults><scaling><millimeters>7</millimeters><tenths>0</tenths></scaling></defaults>"), 0);
    EXPECT_EQ (m_score->GetTrack (0)->m_staffSize, 23);

    // A huge scaling does not wrap the staff size byte.
    ASSERT_EQ (ImportMeasures (HostileMeasure (HostileNote ({})), "<defaults><scaling><millimeters>900</millimeters><tenths>1</tenths></scaling></defaults>"), 0);
    // 900 millimeters for one tenth makes a staff of 40 tenths 36000 millimeters high. The size
    // must stop at 255, the most a byte holds; cut to its low byte it could come out as a tiny
    // staff.
    EXPECT_EQ (m_score->GetTrack (0)->m_staffSize, 255);

    // MIDI channel and program above their ranges stop at their ends.
    ASSERT_EQ (ImportParts ("<score-part id=\"P1\"><midi-instrument id=\"M\"><midi-channel>40</midi-channel>"
                            "<midi-program>300</midi-program></midi-instrument></score-part>",
                            "<part id=\"P1\">" + HostileMeasure (HostileNote ({})) + "</part>"),
               0);
    // The file counts channels and programs from 1 and the score from 0: channel 40 would be 39
    // and program 300 would be 299, held at 15 and 127.
    EXPECT_EQ (m_score->GetTrack (0)->m_voices[0].channel, 15);
    EXPECT_EQ (m_score->GetTrack (0)->m_voices[0].patchId, 127);
}

// The 130 parts are complete in both the part list and the body, so the last two have to be passed
// over in both places.
TEST_F (MusicXmlHostileTest, PartsBeyondTheTableAreLeftOut)
{
    juce::String list;
    juce::String parts;
    for (int i = 1; i <= 130; ++i)
    {
        list += "<score-part id=\"P" + juce::String (i) + "\"/>";
        parts += "<part id=\"P" + juce::String (i) + "\">" + HostileMeasure (HostileNote ({})) + "</part>";
    }
    // The group opens and closes after the last part, so it encloses none, and its number is far
    // above the handful of groups a score usually nests.
    list += "<part-group number=\"200\" type=\"start\"/><part-group number=\"200\" type=\"stop\"/>";
    ASSERT_EQ (ImportParts (list, parts), 0);
    EXPECT_EQ (m_score->GetNumTracks(), 128);
    // The last track kept still has its one note, so the parts left out after it neither replaced
    // nor added to its content.
    EXPECT_EQ (Items (*m_score->GetTrkBar (127, 0), NOTE_OBJ).size(), 1u);
}

// The clock is moved by notes, backups and forwards in turn, and each move has to be held within
// the measure before the next note is placed.
TEST_F (MusicXmlHostileTest, BackupPastTheStartAndZeroDivisionsStayInTheMeasure)
{
    // The backup is longer than all that was read before it, and the negative forward runs
    // backwards. Both lead ahead of the measure's start, so all three notes are expected at clock
    // 0.
    const juce::String body = "<measure number=\"1\"><attributes><divisions>0</divisions></attributes>"
                              + HostileNote ({}) + "<backup><duration>50</duration></backup>"
                              + HostileNote ("<voice>2</voice>", 4) + "<forward><duration>-90</duration></forward>" + HostileNote ("<voice>3</voice>", 4)
                              + "</measure>";
    ASSERT_EQ (ImportMeasures (body), 0);
    for (CBarItem* note : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
        EXPECT_EQ (note->GetClock(), 0) << note->GetVoice();

    // A forward far past any measure holds the clock within the measure's clock range.
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\"><attributes><divisions>1</divisions></attributes>"
                               "<forward><duration>2000000000</duration></forward>" + HostileNote ({}) + HostileNote ({}) + "</measure>"),
               0);
    // A quarter is 480 clocks, so the forward asks for 960,000,000,000 clocks, far beyond a 32-bit
    // integer. The limit checked is the largest signed 16-bit value.
    for (CBarItem* note : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
        EXPECT_LE (note->GetClock(), 32767);
}

// Twenty graces are four more than the list holds, and the surplus must still become grace notes
// of the score.
TEST_F (MusicXmlHostileTest, MoreThanSixteenGraceNotesKeepTheRestWhereTheyStand)
{
    juce::String notes;
    for (int i = 0; i < 20; ++i)
        notes += "<note><grace/><pitch><step>D</step><octave>5</octave></pitch><type>16th</type></note>";
    // The quarter is the note the graces lead up to. It has no grace flag, so it adds nothing to
    // the count below.
    notes += HostileNote ({});
    ASSERT_EQ (ImportMeasures (HostileMeasure (notes)), 0);
    // The pending list of a voice holds sixteen: the run is read whole
    // and nothing is written past the list.
    int graces = 0;
    for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
        graces += static_cast<CRawNote&> (*item).HasFlag (CRawHead::GRACE) ? 1 : 0;
    EXPECT_EQ (graces, 20);
}

TEST_F (MusicXmlHostileTest, NumbersBeyondTheIntegersAreHeldWithinThem)
{
    // Twenty nines exceed even an unsigned 64-bit integer, so the text cannot be read into a whole
    // number and cut down afterwards.
    const juce::String huge = "99999999999999999999";
    // The octave and voice are the very ends of a 32-bit integer: multiplying the octave by 12, or
    // taking 1 from the voice to count from 0, would overflow unless the value is held first. The
    // alter is a real number no integer can hold.
    const juce::String note = "<note><pitch><step>C</step><alter>1e30</alter><octave>2147483647</octave></pitch>"
                              "<duration>" + huge + "</duration><voice>-2147483648</voice><staff>" + huge + "</staff><type>quarter</type></note>";
    const juce::String header = "<defaults><scaling><millimeters>1e30</millimeters><tenths>" + huge + "</tenths></scaling>"
                                "<page-layout><page-width>" + huge + "</page-width></page-layout>"
                                "<staff-layout><staff-distance>" + huge + "</staff-distance></staff-layout></defaults>";
    const juce::String attributes = "<staff-details number=\"" + huge + "\"/><staff-details><staff-size>" + huge + "</staff-size>"
                                    "</staff-details><clef number=\"" + huge + "\"><sign>F</sign></clef>";
    ASSERT_EQ (ImportMeasures (HostileMeasure (note, attributes), header), 0);
    const CRawNote& read = FirstNote (*m_score);
    EXPECT_EQ (read.m_firstPart.m_pitch, 127);
    EXPECT_EQ (read.GetVoice(), 0);
    EXPECT_EQ (m_score->GetTrack (0)->m_staffSize, 255);
    // Only the range is checked, because the width comes from a huge page width and an equally
    // extreme scaling together.
    EXPECT_GE (m_score->m_paper.width, 1200);
    EXPECT_LE (m_score->m_paper.width, 120000);

    // A page of no size gets the smallest one, with margins that leave it room.
    ASSERT_EQ (ImportMeasures (HostileMeasure (HostileNote ({})), "<defaults><page-layout><page-width>1</page-width><page-height>-5"
                               "</page-height></page-layout></defaults>"),
               0);
    // Width 1 and height -5 both end at 1200, the lower end of the range checked above, so a
    // negative size is treated like one that is too small.
    EXPECT_EQ (m_score->m_paper.width, 1200);
    EXPECT_EQ (m_score->m_paper.height, 1200);
    EXPECT_EQ (m_score->m_paper.leftMargin + m_score->m_paper.rightMargin, 0);
}

TEST_F (MusicXmlHostileTest, NotationsAndDirectionsOutOfOrderOrRangeAreHeldOrLeftOut)
{
    // Each measure imports without a sanitizer report and keeps its notes.
    const juce::String quarters = HostileNote ({}) + HostileNote ({}) + HostileNote ({}) + HostileNote ({});
    // The inside text comes before the type and the notations after it, so one note can carry
    // beams or lyrics as well as notations.
    const auto notated = [] (const juce::String& notations, const juce::String& inside = {}) {
        return "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration>" + inside
               + "<type>quarter</type><notations>" + notations + "</notations></note>";
    };
    // The first measure ends ties, slurs, glissandos and tuplets that never began. The second ends
    // a beam that never began and names levels 0 and 99, outside MusicXML's 1 to 8. The third
    // gives directions extreme positions, an unknown dynamic and staff 40. The fourth has endings
    // out of order, an unknown repeat direction, chords without a root and empty lyrics.
    const juce::String measures[] = {
        HostileMeasure (notated ("<tied type=\"stop\"/><slur type=\"stop\" number=\"99999999999\"/><glissando type=\"stop\"/>"
                                 "<tuplet type=\"stop\" number=\"-4\"/>")
                        + quarters),
        HostileMeasure (notated ({}, "<beam number=\"1\">end</beam><beam number=\"0\">continue</beam><beam number=\"99\">backward hook</beam>")
                        + quarters),
        HostileMeasure ("<direction placement=\"below\"><direction-type><wedge type=\"crescendo\" number=\"-2147483648\"/></direction-type>"
                        "<staff>40</staff><offset sound=\"no\">-99999999</offset><sound tempo=\"-5\"/></direction>"
                        "<direction><direction-type><octave-shift type=\"down\" size=\"99999\"/></direction-type></direction>"
                        "<direction><direction-type><pedal type=\"change\" line=\"yes\"/></direction-type></direction>"
                        "<direction><direction-type><metronome><beat-unit>breve</beat-unit><per-minute>99999999</per-minute></metronome></direction-type></direction>"
                        "<direction><direction-type><dynamics default-y=\"99999999\" relative-x=\"99999999\"><other-dynamics>zz</other-dynamics></dynamics></direction-type></direction>"
                        "<direction><direction-type/><direction-type><words default-x=\"99999999\" relative-y=\"-99999999\"></words></direction-type></direction>"
                        + quarters),
        HostileMeasure ("<barline><ending type=\"stop\" number=\"99999\"/><ending type=\"start\" number=\"1\" default-y=\"99999999\"/>"
                        "<repeat direction=\"sideways\"/><segno relative-x=\"-99999999\"/></barline>"
                        "<harmony><root><root-step></root-step></root></harmony><harmony><kind text=\"m7\"/></harmony>"
                        + notated ({}, "<lyric number=\"-3\"><text></text><text>late</text></lyric><lyric><extend/></lyric>") + HostileNote ({})
                        + HostileNote ({}) + HostileNote ({})),
    };
    for (const juce::String& measure : measures)
    {
        ASSERT_EQ (ImportMeasures (measure), 0) << measure;
        int notes = 0;
        // The parts are summed, not the items, so notes that came to share one item still count
        // singly.
        for (CBarItem* note : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
            notes += static_cast<CRawNote&> (*note).m_numParts;
        // The first two measures hold five notes and the other two hold four, so four is the least
        // that fits all of them.
        EXPECT_GE (notes, 4) << measure;
        // Every item stands on the one staff the track has.
        for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), ANY_ITEM_TYPE))
            EXPECT_EQ (item->GetStaff(), 0) << measure << " type " << static_cast<int> (item->m_type);
    }
}
