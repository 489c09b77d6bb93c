// The MusicXML import's notes and the layout after it: grace notes, the
// clock a note moves on by, rests with and without a display step, typeless
// and invisible notes, chords, marks and accidentals in shared staves.

#include "interchange/CMusicXmlNotes.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"
#include "notation/TNoteMark.h"
#include "model/items/CRawMemory.h"
#include "support/MusicXmlFixture.h"

#include <algorithm>

namespace
{
    using MusicXmlNotesTest = MusicXmlFixture::Test;
    using MusicXmlFixture::Heads;
    using MusicXmlFixture::Items;

    // A note element of a step, octave, type and duration (divisions 4)
    // with more children.
    juce::String Note (const char* step, int octave, const char* type, int duration, const juce::String& more = {})
    {
        // A bar character splits the extra children: text before it goes ahead of the pitch, text
        // after it follows the type. Without a bar everything lands ahead of the pitch, because
        // upToFirstOccurrenceOf then returns the whole string and fromFirstOccurrenceOf an empty
        // one. A duration of 0 leaves the element out, as grace notes need.
        return "<note>" + more.upToFirstOccurrenceOf ("|", false, false) + "<pitch><step>" + step + "</step><octave>"
               + juce::String (octave) + "</octave></pitch>"
               + (duration > 0 ? "<duration>" + juce::String (duration) + "</duration>" : juce::String())
               + "<type>" + type + "</type>" + more.fromFirstOccurrenceOf ("|", false, false) + "</note>";
    }

    // One measure of divisions 4 and a meter.
    juce::String Bar (const juce::String& notes, int beats = 4)
    {
        // With 4 divisions to the quarter and 480 clocks to the quarter, one division is 120
        // clocks, so a duration of 8 is 960. The pickup test replaces the text number="1" in this
        // string, so its spelling must stay as it is.
        return "<measure number=\"1\"><attributes><divisions>4</divisions><time><beats>" + juce::String (beats)
               + "</beats><beat-type>4</beat-type></time></attributes>" + notes + "</measure>";
    }

    // The cast is unchecked and the pointer is dereferenced, so pass only items that Items
    // selected with NOTE_OBJ.
    CRawNote& AsNote (CBarItem* item) { return static_cast<CRawNote&> (*item); }
}

// Calls ReadNote directly, without ReadMeasure around it, so the clocks and lengths seen are those
// the reader itself stores. The test of laid out grace notes further down checks what a whole
// import makes of them.
TEST_F (MusicXmlNotesTest, GraceNotesAreReadBeforeTheirNote)
{
    int result = -1;
    // Running a part with one empty measure gives a context whose score already has the bar that
    // the notes are then read into.
    const auto context = RunContext (Document ("<score-part id=\"P1\"/>", "<part id=\"P1\"><measure number=\"1\"/></part>"), result);
    ASSERT_EQ (result, 0);
    const juce::String grace = "<grace/>|";
    const auto measure = juce::XmlDocument::parse ("<measure>" + Note ("D", 5, "eighth", 0, grace) + Note ("E", 5, "eighth", 0, grace)
                                                   + Note ("F", 5, "eighth", 0, grace) + Note ("G", 5, "quarter", 4) + "</measure>");
    // ReadNote takes its place from the context, and nothing else sets it here: part, measure,
    // divisions and clock have to be in place before the first call.
    context->m_currentPart = context->m_partIndex = 0;
    context->m_measureIndex = 0;
    context->m_divisions = 4;
    // Starting at the second quarter leaves room for the grace notes, which are stored at clocks
    // before the main note.
    context->m_clock = 480;
    // Each note gets a new CMusicXmlNotes, so whatever one note leaves for the next, such as the
    // clock, has to live in the context or the score. The order of the elements matters for the
    // same reason.
    for (const auto* note : measure->getChildIterator())
        ASSERT_EQ (CMusicXmlNotes (*context).ReadNote (*note), 0);
    // The grace notes do not move the clock; the quarter does.
    EXPECT_EQ (context->m_clock, 960);
    std::vector<int> clocks;
    std::vector<int> lengths;
    for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
        if (AsNote (item).HasFlag (CRawHead::GRACE))
        {
            clocks.push_back (item->GetClock());
            lengths.push_back (AsNote (item).m_firstPart.m_clocks);
        }
    // 30, 20 and 10 clocks before the main note; an eighth grace note
    // without duration lasts a third of its value.
    EXPECT_EQ (clocks, (std::vector<int> { 450, 460, 470 }));
    // An eighth is 240 clocks, and a third of that is 80.
    EXPECT_EQ (lengths, (std::vector<int> { 80, 80, 80 }));
}

// Three rests in three voices start at the same clock, so their vertical positions can be compared
// side by side: two follow from the voice, the third from the display step and octave.
TEST_F (MusicXmlNotesTest, RestsAreReadAtTheirVoicesPlaces)
{
    int result = -1;
    const auto context = RunContext (Document ("<score-part id=\"P1\"/>", "<part id=\"P1\"><measure number=\"1\"/></part>"), result);
    ASSERT_EQ (result, 0);
    const auto measure = juce::XmlDocument::parse (
        "<measure><note><rest/><duration>4</duration><voice>1</voice><type>quarter</type></note>"
        "<note><rest/><duration>8</duration><voice>2</voice><type>half</type></note>"
        "<note><rest><display-step>E</display-step><display-octave>5</display-octave></rest><duration>4</duration>"
        "<voice>3</voice><type>quarter</type></note></measure>");
    context->m_currentPart = context->m_partIndex = 0;
    context->m_measureIndex = 0;
    context->m_divisions = 4;
    for (const auto* note : measure->getChildIterator())
    {
        // ReadNote moves the clock on by the rest's length, so it is set back before each one, as
        // a backup element would do in a real measure.
        context->m_clock = 0;
        ASSERT_EQ (CMusicXmlNotes (*context).ReadNote (*note), 0);
    }
    // The 99 stands for a voice whose rest was not found, so a missing rest fails the comparison
    // instead of passing as position 0.
    std::vector<int> positions (3, 99);
    // Voices count from 0 in the score, so voices 1 to 3 of the file land at indexes 0 to 2. The
    // test for less than 3 keeps the index inside the vector.
    for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), REST_OBJ))
        if (item->GetVoice() < 3)
            positions[static_cast<std::size_t> (item->GetVoice())] = static_cast<CRest&> (*item).m_sPos;
    // A quarter in voice 1 at 3, a half in voice 2 at -4, a display step
    // E5 on the treble staff's fourth space.
    EXPECT_EQ (positions, (std::vector<int> { 3, -4, 4 }));
}

// Three grace notes between C and G share the end of C's time. At 80 clocks each they need 240, so
// they start at 240, 320 and 400, the last one ends at 480 where G begins, and C keeps 480 - 240 =
// 240 clocks.
TEST_F (MusicXmlNotesTest, LaidOutGraceNotesEndAtTheirNoteAndShortenTheNoteBefore)
{
    const juce::String grace = "<grace/>|";
    const juce::String notes = Note ("C", 5, "quarter", 4) + Note ("D", 5, "eighth", 0, grace) + Note ("E", 5, "eighth", 0, grace)
                               + Note ("F", 5, "eighth", 0, grace) + Note ("G", 5, "quarter", 4) + Note ("A", 5, "half", 8);
    ASSERT_EQ (ImportMeasures (Bar (notes)), 0);
    std::vector<CRawNote*> graces;
    CRawNote* before = nullptr;
    for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
    {
        CRawNote& note = AsNote (item);
        if (note.HasFlag (CRawHead::GRACE))
            graces.push_back (&note);
        else if (note.GetClock() == 0)
            before = &note;
    }
    // These two checks stop the test before ends.back() is called on an empty vector or a null
    // note is dereferenced.
    ASSERT_EQ (graces.size(), 3u);
    ASSERT_NE (before, nullptr);
    std::vector<int> starts;
    std::vector<int> ends;
    for (const CRawNote* note : graces)
    {
        // The start of a laid out head is the item's clock plus the head's own time offset, so the
        // clock alone would not show where the grace note begins.
        starts.push_back (note->GetClock() + note->m_firstPart.m_offsetTime);
        ends.push_back (starts.back() + note->m_firstPart.m_clocks);
    }
    EXPECT_EQ (starts, (std::vector<int> { 240, 320, 400 }));
    EXPECT_EQ (ends.back(), 480);
    EXPECT_EQ (before->m_firstPart.m_clocks, 240);
}

// At the start of the measure there is no earlier note to take time from and no clock below 0 to
// use. The grace notes therefore share clock 0 with G, and the item order alone tells that they
// come first.
TEST_F (MusicXmlNotesTest, GraceNotesOpeningAMeasureStandBeforeItsFirstNote)
{
    const juce::String grace = "<grace/>|";
    const juce::String notes = Note ("D", 5, "eighth", 0, grace) + Note ("E", 5, "eighth", 0, grace) + Note ("G", 5, "quarter", 4)
                               + Note ("A", 5, "quarter", 4) + Note ("B", 5, "half", 8);
    ASSERT_EQ (ImportMeasures (Bar (notes)), 0);
    // In item order: the two grace notes at clock 0, then the three notes.
    std::vector<juce::String> order;
    for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
        order.push_back ((AsNote (item).HasFlag (CRawHead::GRACE) ? "grace " : "note ") + juce::String (item->GetClock()));
    EXPECT_EQ (order, (std::vector<juce::String> { "grace 0", "grace 0", "note 0", "note 480", "note 960" }));
}

// Each row imports one bar of its own and hands the resulting track bar to its check. The text in
// what names the row in failure messages.
TEST_F (MusicXmlNotesTest, NoteCases)
{
    struct TCase
    {
        const char* what;
        juce::String notes;
        int beats;
        std::function<void (CTrkBar&)> check;
    };
    const TCase cases[] = {
        { "a dotted eighth in 3:2 advances the clock 240",
          Note ("C", 5, "eighth", 1, "|<dot/><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>")
              + Note ("D", 5, "quarter", 4),
          4,
          [] (CTrkBar& t) {
              const auto notes = Items (t, NOTE_OBJ);
              ASSERT_EQ (notes.size(), 2u);
              // A dotted eighth is 360 clocks, and 3:2 makes that 360 * 2 / 3 = 240. The duration
              // of 1 would give just 120, so this shows that the clock follows the written type,
              // dot and ratio rather than the duration element.
              EXPECT_EQ (notes[1]->GetClock(), 240);
          } },
        { "a typeless rest makes nothing in 4/4",
          "<note><rest/><duration>16</duration></note><backup><duration>16</duration></backup>"
              + Note ("C", 4, "whole", 16, "<voice>2</voice>|"),
          4,
          [] (CTrkBar& t) {
              // Other rests may stand in the bar, so the check rules out the breve and nothing
              // more. It also holds when there is no rest at all.
              for (CBarItem* rest : Items (t, REST_OBJ))
                  EXPECT_NE (static_cast<CRest&> (*rest).GetValueIndex(), DOUBLE_WHOLE_NOTE_INDEX);
          } },
        { "a typeless rest makes a breve rest in 6/4",
          "<note><rest/><duration>24</duration></note><backup><duration>24</duration></backup>"
              + Note ("C", 4, "whole", 24, "<voice>2</voice>|<dot/>"),
          6,
          [] (CTrkBar& t) {
              const auto rests = Items (t, REST_OBJ);
              ASSERT_FALSE (rests.empty());
              // The typeless rest names no voice and is expected in voice 0. Its 24 divisions are
              // 2880 clocks, the whole 6/4 bar. One matching rest is enough, whatever other rests
              // the bar holds.
              EXPECT_TRUE (std::any_of (rests.begin(), rests.end(), [] (CBarItem* r) {
                  return r->GetVoice() == 0 && static_cast<CRest&> (*r).GetValueIndex() == DOUBLE_WHOLE_NOTE_INDEX;
              }));
          } },
        { "a cue note is drawn at 75 %, a grace note at 60 %",
          Note ("C", 5, "quarter", 4, "<cue/>|") + Note ("D", 5, "eighth", 0, "<grace/>|") + Note ("E", 5, "quarter", 4),
          4,
          [] (CTrkBar& t) {
              std::vector<int> scales;
              for (CBarItem* item : Items (t, NOTE_OBJ))
                  scales.push_back (item->GetScale());
              // A note of normal size stores 0 as its scale, not 100.
              EXPECT_EQ (scales, (std::vector<int> { 75, 60, 0 }));
          } },
        { "a 256th reads as a 128th of 15 clocks", Note ("C", 5, "256th", 0), 4,
          [] (CTrkBar& t) {
              const CRawNote& note = AsNote (Items (t, NOTE_OBJ)[0]);
              EXPECT_EQ (note.GetValueIndex(), HUNDRED_TWENTY_EIGHTH_NOTE_INDEX);
              // A 256th would be 7.5 clocks, which a whole number cannot hold; a 128th is 15.
              EXPECT_EQ (note.m_firstPart.m_clocks, 15);
          } },
        { "an invisible note is a hidden one and moves the clock on",
          "<note print-object=\"no\"><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>quarter</type></note>"
              + Note ("D", 5, "quarter", 4),
          4,
          [] (CTrkBar& t) {
              const auto notes = Items (t, NOTE_OBJ);
              ASSERT_EQ (notes.size(), 2u);
              EXPECT_TRUE (notes[0]->IsHidden());
              // The hidden note keeps its real pitch, C5 = 72, and its full quarter, so D follows
              // at 480.
              EXPECT_EQ (AsNote (notes[0]).m_firstPart.m_pitch, 72);
              EXPECT_FALSE (notes[1]->IsHidden());
              EXPECT_EQ (notes[1]->GetClock(), 480);
              EXPECT_EQ (AsNote (notes[1]).m_firstPart.m_pitch, 74);
          } },
        { "a chord note becomes the second head of its note",
          Note ("C", 5, "half", 8) + Note ("E", 5, "half", 8, "<chord/>|<notations><articulations><accent/></articulations></notations>"),
          4,
          [] (CTrkBar& t) {
              const auto notes = Items (t, NOTE_OBJ);
              ASSERT_EQ (notes.size(), 1u);
              const CRawNote& note = AsNote (notes[0]);
              ASSERT_EQ (note.m_numParts, 2);
              // The sum of the pitches, 72 + 76, holds whichever head comes first. The check of
              // m_numParts above has to come before it, since GetPart (1) needs a second head.
              EXPECT_EQ (note.GetPart (0)->m_pitch + note.GetPart (1)->m_pitch, 72 + 76);
              // The accent is written on the chord's second note and is not carried over to the
              // joined note.
              EXPECT_EQ (note.GetNumMarks(), 0);
          } },
        { "a chord note whose first note is invisible joins the hidden note",
          "<note print-object=\"no\"><pitch><step>C</step><octave>5</octave></pitch><duration>8</duration><type>half</type></note>"
              + Note ("E", 5, "half", 8, "<chord/>|"),
          4,
          [] (CTrkBar& t) {
              const auto notes = Items (t, NOTE_OBJ);
              ASSERT_EQ (notes.size(), 1u);
              EXPECT_EQ (AsNote (notes[0]).m_numParts, 2);
          } },
        { "accent then staccato gives mark 17",
          Note ("C", 5, "quarter", 4, "|<notations><articulations><accent/><staccato/><tenuto placement=\"below\"/></articulations></notations>"),
          4,
          [] (CTrkBar& t) {
              const CRawNote& note = AsNote (Items (t, NOTE_OBJ)[0]);
              // Three articulations give two marks: accent and staccato merge into 17, and the
              // tenuto remains a mark of its own, 26.
              ASSERT_EQ (note.GetNumMarks(), 2);
              EXPECT_EQ (note.GetMark (0)->m_code, 17);
              EXPECT_EQ (note.GetMark (1)->m_code, 26);
          } },
        { "an inverted fermata is 40, an upright one 39",
          Note ("C", 5, "quarter", 4, "|<notations><fermata type=\"inverted\"/></notations>")
              + Note ("D", 5, "quarter", 4, "|<notations><fermata type=\"upright\"/></notations>"),
          4,
          [] (CTrkBar& t) {
              const auto notes = Items (t, NOTE_OBJ);
              ASSERT_EQ (notes.size(), 2u);
              EXPECT_EQ (AsNote (notes[0]).GetMark (0)->m_code, 40);
              EXPECT_EQ (AsNote (notes[1]).GetMark (0)->m_code, 39);
          } },
        { "pitch, staff position, accidental and velocities of a head",
          Note ("F", 4, "quarter", 4, "|<accidental>sharp</accidental>").replace ("<step>F</step>", "<step>F</step><alter>1</alter>"),
          4,
          [] (CTrkBar& t) {
              // The alter raises the pitch from 65 to 66 but leaves the staff position alone: -3
              // is F4, three steps below the middle line B4. The note gives no velocities, so 80
              // and 1 are the values a head gets by default.
              const THeadPart& head = AsNote (Items (t, NOTE_OBJ)[0]).m_firstPart;
              EXPECT_EQ (head.m_pitch, 66);
              EXPECT_EQ (head.m_sPos, -3);
              EXPECT_TRUE (head.IsLocked());
              EXPECT_EQ (head.m_onVelocity, 80);
              EXPECT_EQ (head.m_offVelocity, 1);
          } },
    };
    for (const TCase& c : cases)
    {
        // A failed import ends the whole test here, and as the trace is not yet set, the message
        // has to carry the row's name itself.
        ASSERT_EQ (ImportMeasures (Bar (c.notes, c.beats)), 0) << c.what;
        SCOPED_TRACE (c.what);
        // An ASSERT inside a check returns from that lambda alone, so the following rows still
        // run.
        c.check (*m_score->GetTrkBar (0, 0));
    }
}

// Imports the same music twice, as a normal measure and as a pickup. Voice 1 has F sharp twice,
// and after the backup voice 2 has a whole note, which gives the staff its second voice.
TEST_F (MusicXmlNotesTest, TwoVoiceStavesShowEveryAccidentalButNotInPickups)
{
    const juce::String twoVoices = Note ("F", 5, "half", 8, "<voice>1</voice>|").replace ("<step>F</step>", "<step>F</step><alter>1</alter>")
                                   + Note ("F", 5, "half", 8, "<voice>1</voice>|").replace ("<step>F</step>", "<step>F</step><alter>1</alter>")
                                   + "<backup><duration>16</duration></backup>"
                                   + Note ("C", 5, "whole", 16, "<voice>2</voice>|");
    // Pitch 78 is F5 with its sharp, so the filter leaves out the C of voice 2 and the result has
    // one entry for each F sharp in item order.
    const auto shown = [] (CTrkBar& t) {
        std::vector<bool> result;
        for (CBarItem* item : Items (t, NOTE_OBJ))
            if (AsNote (item).m_firstPart.m_pitch == 78)
                result.push_back (AsNote (item).m_firstPart.ShowsAccidental());
        return result;
    };
    ASSERT_EQ (ImportMeasures (Bar (twoVoices)), 0);
    EXPECT_EQ (shown (*m_score->GetTrkBar (0, 0)), (std::vector<bool> { true, true }));

    // A pickup measure is left to the usual rule: the repeated sharp is not shown again.
    ASSERT_EQ (ImportMeasures (Bar (twoVoices).replace ("number=\"1\"", "number=\"0\" implicit=\"yes\"")), 0);
    // Makes sure the replacement took effect; otherwise the last comparison would be made on a
    // normal measure.
    ASSERT_TRUE (m_score->GetBar (0)->IsPickup());
    EXPECT_EQ (shown (*m_score->GetTrkBar (0, 0)), (std::vector<bool> { true, false }));
}

TEST_F (MusicXmlNotesTest, RefusedAllocationBelowTheMeasureIsRememberedAndTheMeasureGoesOn)
{
    int result = -1;
    const auto context = RunContext (Document ("<score-part id=\"P1\"/>", "<part id=\"P1\"><measure number=\"1\"/></part>"), result);
    ASSERT_EQ (result, 0);
    // Starting from false shows that the flag checked at the end was set by ReadMeasure.
    ASSERT_FALSE (context->m_memoryFailed);
    const auto measure = juce::XmlDocument::parse ("<measure number=\"1\">" + Note ("C", 5, "quarter", 4) + Note ("D", 5, "quarter", 4)
                                                   + "</measure>");
    context->m_currentPart = context->m_partIndex = 0;
    context->m_measureIndex = 0;
    context->m_divisions = 4;
    // From here on allocations are refused. The score, the context and the parsed measure have to
    // exist by now, so that the refusal meets the reading of the notes and not the preparation.
    CRawMemory::FailAfter (0);
    context->ReadMeasure (*measure);
    // Ends the refusal before anything else runs. The setting belongs to CRawMemory and not to
    // this context, so leaving it on would reach the code that follows.
    CRawMemory::FailAfter (-1);
    EXPECT_TRUE (context->m_memoryFailed);
    // The clock did not move on for the notes that were not made.
    EXPECT_EQ (context->m_clock, 0);
}

TEST_F (MusicXmlNotesTest, StaffOfRestsOnlyKeepsThemAndRestsBesideNotesStay)
{
    const juce::String rest = "<note><rest/><duration>4</duration><type>quarter</type></note>";
    ASSERT_EQ (ImportMeasures (Bar (rest + rest + "<note><rest/><duration>8</duration><type>half</type></note>")), 0);
    std::vector<int> restClocks;
    for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), REST_OBJ))
        restClocks.push_back (item->GetClock());
    EXPECT_EQ (restClocks, (std::vector<int> { 0, 480, 960 }));

    // Beside notes the rests read stay, and the gap at the end is filled.
    ASSERT_EQ (ImportMeasures (Bar (rest + Note ("C", 5, "quarter", 4))), 0);
    int clocks = 0;
    for (CBarItem* item : Heads (*m_score->GetTrkBar (0, 0)))
        clocks += static_cast<int> (static_cast<CRawHead&> (*item).GetDuration());
    // The rest and the note read are 480 clocks each, so the filling has to add 960 to complete
    // the 4/4 bar of 1920.
    EXPECT_EQ (clocks, 1920);
    EXPECT_EQ (Items (*m_score->GetTrkBar (0, 0), REST_OBJ).front()->GetClock(), 0);
}

// The measure is written out here because Bar has no place for the clef and staff details that
// make the staff a six-line tablature.
TEST_F (MusicXmlNotesTest, TablatureNoteTakesItsStringAndFret)
{
    const juce::String measure = "<measure number=\"1\"><attributes><divisions>4</divisions><clef><sign>TAB</sign></clef>"
                                 "<staff-details><staff-lines>6</staff-lines></staff-details></attributes>"
                                 + Note ("E", 5, "quarter", 4, "|<notations><technical><string>1</string><fret>3</fret></technical></notations>")
                                 + "</measure>";
    ASSERT_EQ (ImportMeasures (measure), 0);
    CTrack& track = *m_score->GetTrack (0);
    std::int8_t positions[CTrack::MAX_STRINGS] = {};
    ASSERT_EQ (track.GetLinePositions (positions), 6);
    // With no note in the bar, at throws and the test fails, where the index operator would read
    // past the end.
    const CRawNote& note = AsNote (Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ).at (0));
    EXPECT_TRUE (note.HasNoteFlag (CRawNote::TABLATURE));
    EXPECT_EQ (note.m_firstPart.GetHeadType(), 35);
    // The position comes from the string, not from the pitch E5: string 1 is the first entry of
    // the track's line positions.
    EXPECT_EQ (note.m_firstPart.m_sPos, positions[0]);
}
