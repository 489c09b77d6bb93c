// The MusicXML import's measures and attributes: keys, clefs, staves,
// tablature, meters, "backup", implicit measures, longer later parts,
// systems kept or made and the final barline.

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CClef.h"
#include "notation/CKeySig.h"
#include "notation/CTrkBarKeys.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlMeasuresTest = MusicXmlFixture::Test;
    using MusicXmlFixture::Heads;
    using MusicXmlFixture::Items;

    // With one division to the quarter, the four divisions fill a 4/4 measure.
    const char* const WHOLE_C = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>";

    // A measure of a number with attributes and a whole C.
    juce::String Measure (int number, const juce::String& attributes = {}, const juce::String& more = {})
    {
        // Divisions are written only together with other attributes, so a measure without any
        // depends on an earlier one or on the importer's defaults. The extra XML goes before the
        // note, which puts a "print" or a barline ahead of the music.
        return "<measure number=\"" + juce::String (number) + "\">"
               + (attributes.isNotEmpty() ? "<attributes><divisions>1</divisions>" + attributes + "</attributes>" : juce::String())
               + more + WHOLE_C + "</measure>";
    }

    // count plain measures from a number on.
    juce::String Measures (int from, int count)
    {
        // The numbers run on from the first one: from 5 with a count of 3 gives measures 5, 6 and
        // 7. A count of 0 gives an empty string.
        juce::String text;
        for (int i = 0; i < count; ++i)
            text += Measure (from + i);
        return text;
    }

    // The key of the key signature that opens a track-bar; -1 when none.
    int KeyOfMeasure (CScore& score, int bar)
    {
        // Key 0 is C, a real signature, so "none" needs a value of its own. Only the first
        // signature counts. The key a part starts with is read from the track instead, as the
        // cases below do with GetKey.
        const auto signatures = Items (*score.GetTrkBar (0, bar), KEYSIG_OBJ);
        return signatures.empty() ? -1 : static_cast<CKeySig&> (*signatures.front()).m_key;
    }
}

TEST_F (MusicXmlMeasuresTest, AttributeCases)
{
    struct TCase
    {
        const char* what;
        juce::String measures;
        std::function<void (CScore&)> check;
    };
    const TCase cases[] = {
        { "fifths -3 gives key 3 and fifths 2 key 9",
          Measure (1, "<key><fifths>-3</fifths><mode>minor</mode></key>") + Measure (2, "<key><fifths>2</fifths></key>"),
          [] (CScore& s) {
              // The key of measure 1 becomes the track's own key, while a later one becomes a
              // signature item in its measure. The numbers are not the fifths themselves: -3 is
              // stored as 3 and 2 as 9.
              EXPECT_EQ (s.GetTrack (0)->GetKey(), 3);
              EXPECT_EQ (KeyOfMeasure (s, 1), 9);
          } },
        { "a repeated key adds no signature",
          Measure (1, "<key><fifths>1</fifths></key>") + Measure (2, "<key><fifths>1</fifths></key>"),
          [] (CScore& s) { EXPECT_EQ (KeyOfMeasure (s, 1), -1); } },
        { "a change back to C written only where it happens gives a C signature",
          Measure (1, "<key><fifths>-2</fifths></key>") + Measure (2) + Measure (3, "<key><fifths>0</fifths></key>"),
          [] (CScore& s) {
              // Measure 2 names no key and must show none (-1). Measure 3 names C after two flats,
              // which is a change and must appear as key 0, not be taken for a missing key.
              EXPECT_EQ (KeyOfMeasure (s, 1), -1);
              EXPECT_EQ (KeyOfMeasure (s, 2), 0);
          } },
        { "a key repeated after a measure without one adds no signature",
          Measure (1, "<key><fifths>3</fifths></key>") + Measure (2) + Measure (3, "<key><fifths>3</fifths></key>"),
          [] (CScore& s) { EXPECT_EQ (KeyOfMeasure (s, 2), -1); } },
        { "fifths outside -7..7 add no key signature",
          Measure (1, "<key><fifths>9</fifths></key>") + Measure (2, "<key><fifths>-8</fifths></key>"),
          [] (CScore& s) {
              // 9 and -8 both lie outside the range. The first leaves the track at key 0 and the
              // second adds no item to its measure.
              EXPECT_EQ (s.GetTrack (0)->GetKey(), 0);
              EXPECT_EQ (KeyOfMeasure (s, 1), -1);
          } },
        { "G with clef-octave-change -1 gives clef 9",
          Measure (1, "<clef><sign>G</sign><line>2</line><clef-octave-change>-1</clef-octave-change></clef>"),
          [] (CScore& s) { EXPECT_EQ (s.GetTrack (0)->GetClef(), 9); } },
        { "C on line 4 gives clef 3", Measure (1, "<clef><sign>C</sign><line>4</line></clef>"),
          [] (CScore& s) { EXPECT_EQ (s.GetTrack (0)->GetClef(), 3); } },
        { "F with octave 1 gives clef 8", Measure (1, "<clef><sign>F</sign><line>4</line><clef-octave-change>1</clef-octave-change></clef>"),
          [] (CScore& s) { EXPECT_EQ (s.GetTrack (0)->GetClef(), 8); } },
        { "staves 2 gives two staves with the same clef",
          Measure (1, "<staves>2</staves><clef number=\"1\"><sign>F</sign><line>4</line></clef>"),
          [] (CScore& s) {
              EXPECT_EQ (s.GetTrack (0)->GetNumStaves(), 2);
              EXPECT_EQ (s.GetTrack (0)->GetClef(), 1);
          } },
        { "a TAB clef gives six-line tablature a quarter larger",
          Measure (1, "<clef><sign>TAB</sign></clef>"),
          [] (CScore& s) {
              // The line map has one bit for each staff line: 0x7E0 has six bits set, and 0x7C0 in
              // the percussion case has five. The file gives no tuning here, so a value other than
              // zero in the first slot shows that the import supplied one.
              const CTrack& t = *s.GetTrack (0);
              EXPECT_EQ (t.m_trackType, CTrack::TYPE_TABLATURE);
              EXPECT_EQ (t.m_lineMap, 0x7E0);
              EXPECT_EQ (t.m_staffSize, 26);
              EXPECT_NE (t.m_tunings[0], 0);
          } },
        { "a percussion clef gives a five-line drum track", Measure (1, "<clef><sign>percussion</sign></clef>"),
          [] (CScore& s) {
              EXPECT_EQ (s.GetTrack (0)->m_trackType, CTrack::TYPE_DRUM);
              EXPECT_EQ (s.GetTrack (0)->m_lineMap, 0x7C0);
          } },
        { "staff tuning line 1 E octave 2 on six lines sets slot 5 to 52",
          Measure (1, "<clef><sign>TAB</sign></clef><staff-details><staff-lines>6</staff-lines><staff-tuning line=\"1\">"
                      "<tuning-step>E</tuning-step><tuning-octave>2</tuning-octave></staff-tuning><staff-size>150</staff-size>"
                      "</staff-details>"),
          [] (CScore& s) {
              EXPECT_EQ (s.GetTrack (0)->m_tunings[5], 52);
              // The staff size written in the file takes the place of the 26 that a TAB clef gives
              // by itself.
              EXPECT_EQ (s.GetTrack (0)->m_staffSize, 36);
          } },
        { "a clef in a later measure at clock 0 ends the measure before at 80 %",
          Measure (1) + Measure (2, "<clef><sign>F</sign><line>4</line></clef>"),
          [] (CScore& s) {
              // The change is written at the start of measure 2 but kept as an item at the end of
              // measure 1. That measure has 4 * 480 = 1920 clocks, so 1919 is its last one. The
              // track's own clef stays 0, since it describes the start of the part.
              const auto clefs = Items (*s.GetTrkBar (0, 0), CLEF_OBJ);
              ASSERT_EQ (clefs.size(), 1u);
              EXPECT_EQ (static_cast<CClef&> (*clefs[0]).m_index, 1);
              EXPECT_GE (clefs[0]->GetClock(), 1919);
              EXPECT_EQ (s.GetTrack (0)->GetClef(), 0);
          } },
        { "common time with print-object no sets the meter without showing it",
          Measure (1, "<time symbol=\"common\" print-object=\"no\"><beats>4</beats><beat-type>4</beat-type></time>"),
          [] (CScore& s) {
              // Hiding the time signature must not lose its kind: the meter still knows that it is
              // common time and only its display is off.
              EXPECT_TRUE (s.GetBar (0)->m_meter.IsCommonTime());
              EXPECT_FALSE (s.GetBar (0)->m_meter.IsShowMain());
          } },
        { "3/4 gives 1440 clocks a measure",
          Measure (1, "<time><beats>3</beats><beat-type>4</beat-type></time>")
              + "<measure number=\"2\"><note><pitch><step>C</step><octave>5</octave></pitch><duration>3</duration><type>half</type><dot/></note></measure>",
          [] (CScore& s) {
              // Three quarters of 480 clocks make 1440. Measure 1 holds a note of four quarters,
              // which must not stretch the meter, and measure 2 writes no time of its own and
              // takes over the one before.
              EXPECT_EQ (s.GetBar (0)->m_meter.m_barClocks, 1440);
              EXPECT_EQ (s.GetBar (1)->m_meter.m_barClocks, 1440);
          } },
    };
    for (const TCase& c : cases)
    {
        // The case's name is streamed here because the trace that would show it is set only after
        // the import has succeeded.
        ASSERT_EQ (ImportMeasures (c.measures), 0) << c.what;
        SCOPED_TRACE (c.what);
        c.check (*m_score);
    }
}

TEST_F (MusicXmlMeasuresTest, TimeInTheSecondPartLeavesTheMetersAlone)
{
    const juce::String list = "<score-part id=\"P1\"/><score-part id=\"P2\"/>";
    // Both parts fill the same single measure but disagree about its meter. A bar's meter is
    // shared by the tracks, so the first part's 4/4 has to stand; if the second part's time were
    // applied too, the top number would read 3.
    const juce::String parts = "<part id=\"P1\">" + Measure (1, "<time><beats>4</beats><beat-type>4</beat-type></time>") + "</part>"
                               "<part id=\"P2\">" + Measure (1, "<time><beats>3</beats><beat-type>4</beat-type></time>") + "</part>";
    ASSERT_EQ (ImportParts (list, parts), 0);
    EXPECT_EQ (m_score->GetBar (0)->m_meter.m_topNum, 4);
}

TEST_F (MusicXmlMeasuresTest, BackupAtTheStartChangesNothing)
{
    // The first backup comes at clock 0, where there is nothing to go back over. The C then moves
    // the position to division 1, and the second backup asks for 1 - 9 = -8, which has to end up
    // at 0 and not at a negative clock.
    const juce::String body = "<measure number=\"1\"><attributes><divisions>1</divisions></attributes><backup><duration>2</duration></backup>"
                              "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>"
                              "<backup><duration>9</duration></backup>"
                              "<note><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration><voice>2</voice><type>quarter</type></note>"
                              "</measure>";
    ASSERT_EQ (ImportMeasures (body), 0);
    const auto notes = Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ);
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0]->GetClock(), 0);
    // A backup past the measure's start stops at the start.
    EXPECT_EQ (notes[1]->GetClock(), 0);
}

// Numbered 0 but full, a measure is no pickup, nor are the ones after it
// (a short one would be: see MusicXmlPlaybackTest).
TEST_F (MusicXmlMeasuresTest, AFullMeasureNumberedZeroIsNoPickup)
{
    int result = -1;
    // The implicit marks are kept in the context's own list of measures, so the test needs the
    // context and not just the score. The measure numbered 0 stands second in the file and is
    // therefore index 1 below.
    const auto context = RunContext (Document ("<score-part id=\"P1\"/>",
                                               "<part id=\"P1\">" + Measure (1) + Measure (0, "<time><beats>4</beats><beat-type>4</beat-type></time>")
                                                   + Measure (2) + "</part>"),
                                     result);
    ASSERT_EQ (result, 0);
    const auto& measures = context->m_parts[0].measures;
    ASSERT_EQ (measures.size(), 3u);
    EXPECT_FALSE (measures[0].implicit);
    EXPECT_FALSE (measures[1].implicit);
    EXPECT_FALSE (measures[2].implicit);
    EXPECT_FALSE (m_score->GetBar (1)->IsPickup());
}

TEST_F (MusicXmlMeasuresTest, LongerSecondPartLengthensTheScoreIntoItsLastSystem)
{
    const juce::String list = "<score-part id=\"P1\"/><score-part id=\"P2\"/>";
    // The first part ends after two measures and the second has four. The score has to grow while
    // the second part is read, and that part's last note must arrive in track 1, bar 3. The added
    // measures join the one existing system.
    const juce::String parts = "<part id=\"P1\">" + Measures (1, 2) + "</part><part id=\"P2\">" + Measures (1, 4) + "</part>";
    ASSERT_EQ (ImportParts (list, parts), 0);
    EXPECT_EQ (m_score->GetNumBars(), 4);
    EXPECT_EQ (Heads (*m_score->GetTrkBar (1, 3)).size(), 1u);
    EXPECT_EQ (m_score->GetNumLines(), 1);
}

TEST_F (MusicXmlMeasuresTest, SystemsComeFromPrintOrAreMadeForLongScores)
{
    // Eight measures without "print" stay in one system.
    ASSERT_EQ (ImportMeasures (Measures (1, 8)), 0);
    // Right type 4 is the final barline, expected on the last measure, here index 7.
    EXPECT_EQ (m_score->GetNumLines(), 1);
    EXPECT_EQ (m_score->GetBar (7)->GetRightType(), 4);

    // Twenty are broken into systems.
    ASSERT_EQ (ImportMeasures (Measures (1, 20)), 0);
    // The number of systems is left open, because the import chooses these breaks itself; the file
    // asks for none.
    EXPECT_GT (m_score->GetNumLines(), 1);

    // "print" new-system starts the systems the file asks for.
    juce::String printed;
    // Only measure 4 carries the "print", so the second system has to start at index 3 and the
    // first keeps measures 1 to 3.
    for (int i = 1; i <= 6; ++i)
        printed += Measure (i, {}, i == 4 ? "<print new-system=\"yes\"/>" : "");
    ASSERT_EQ (ImportMeasures (printed), 0);
    ASSERT_EQ (m_score->GetNumLines(), 2);
    EXPECT_EQ (m_score->GetLine (1)->m_firstBar, 3);
    EXPECT_EQ (m_score->GetBar (5)->GetRightType(), 4);
}

TEST_F (MusicXmlMeasuresTest, NewPageStartsASystemOnANewPage)
{
    juce::String printed;
    // Measures 1 and 4 both ask for a new page. The request in measure 1 must not put an empty
    // system or page in front of the music, so two systems and two pages are expected, not three.
    for (int i = 1; i <= 6; ++i)
        printed += Measure (i, {}, i == 4 ? "<print new-page=\"yes\"/>" : (i == 1 ? "<print new-page=\"yes\"/>" : ""));
    ASSERT_EQ (ImportMeasures (printed), 0);
    ASSERT_EQ (m_score->GetNumLines(), 2);
    EXPECT_EQ (m_score->GetLine (1)->m_firstBar, 3);
    // The break is recorded on the last measure before it, index 2, and not on the measure that
    // carries the "print".
    EXPECT_EQ (m_score->GetBar (2)->m_lineBreak, 1);
    // The page break is kept: the second system begins the second page
    // ("new-page" in the first measure is the first page itself).
    ASSERT_EQ (m_score->GetNumPages(), 2);
    // Systems are numbered through the whole score, so the second page's top line is 1, the index
    // of the second system.
    EXPECT_EQ (m_score->GetPage (1)->m_topLine, 1);
}

TEST_F (MusicXmlMeasuresTest, LastMeasureEndsWithTheFinalBarline)
{
    // The file closes measure 3 with a double barline of its own. The final barline must replace
    // it, and the measure before must not receive one.
    ASSERT_EQ (ImportMeasures (Measures (1, 2) + "<measure number=\"3\"><barline location=\"right\"><bar-style>light-light</bar-style>"
                               "</barline>" + WHOLE_C + "</measure>"),
               0);
    EXPECT_EQ (m_score->GetBar (2)->GetRightType(), 4);
    EXPECT_NE (m_score->GetBar (1)->GetRightType(), 4);
}
