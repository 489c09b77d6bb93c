// The MusicXML import's spanners: ties across barlines and their checks,
// slurs by number, glissandi, tuplets and beams, and what it does with more
// beam lines and tuplet members than their records hold.

#include "interchange/CMusicXmlBeams.h"
#include "items/CGlissando.h"
#include "items/CSlur.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"
#include "support/MusicXmlFixture.h"

#include <functional>

namespace
{
    using MusicXmlSpannersTest = MusicXmlFixture::Test;
    using MusicXmlFixture::Items;

    // A note (divisions 2: an eighth is 1) of a step, octave, type and
    // duration; more goes before "notations", notations inside them.
    juce::String SpanNote (const char* step, int octave, const char* type, int duration, const juce::String& notations = {},
                           const juce::String& more = {})
    {
        // With no notations the element is left out altogether, and more comes straight after the
        // type, where the beam, dot and voice elements of the cases go. One division is 240 clocks
        // here, so a quarter of duration 2 moves the next note on by 480 and a half of duration 4
        // by 960; the clocks expected in the checks follow from this.
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave) + "</octave></pitch>"
               + "<duration>" + juce::String (duration) + "</duration><type>" + type + "</type>" + more
               + (notations.isNotEmpty() ? "<notations>" + notations + "</notations>" : juce::String()) + "</note>";
    }

    // A measure of a number (the first with divisions 2 and the meter).
    juce::String SpanMeasure (int number, const juce::String& notes, int beats = 4)
    {
        // Only measure 1 carries the attributes, so every case has to start with number 1, and
        // beats has no effect on a later measure. With the default of 4 beats a full measure adds
        // up to 8 divisions.
        return "<measure number=\"" + juce::String (number) + "\">"
               + (number == 1 ? "<attributes><divisions>2</divisions><time><beats>" + juce::String (beats)
                                    + "</beats><beat-type>4</beat-type></time></attributes>"
                              : juce::String())
               + notes + "</measure>";
    }

    // An eighth of a step with its beam elements.
    juce::String BeamedEighth (const char* step, const juce::String& beams, const juce::String& notations = {})
    {
        // The beam elements go in as more, which puts them before any notations. The octave is
        // fixed at 5.
        return SpanNote (step, 5, "eighth", 1, notations, beams);
    }

    // One beam element: number 1 is the primary line, number 2 the secondary one, and text is the
    // element's state, such as "begin", "continue", "end" or "backward hook".
    juce::String Beam (int number, const char* text)
    {
        return "<beam number=\"" + juce::String (number) + "\">" + text + "</beam>";
    }

    // The live items of a type in every measure of track 0, with their measures.
    std::vector<std::pair<int, CBarItem*>> SpanItems (CScore& score, TItemType type)
    {
        // Each pair holds the zero-based bar index, so measure 3 appears as 2. Bars come in
        // ascending order, but within a bar the order is whatever Items gives; checks that compare
        // several items of one bar therefore sort by clock first. The pointers refer to items of
        // the score and are not owned here.
        std::vector<std::pair<int, CBarItem*>> items;
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : Items (*score.GetTrkBar (0, b), type))
                items.push_back ({ b, item });
        return items;
    }

    // The level records' flags of a beam.
    std::vector<int> LevelFlags (CBeam& beam)
    {
        // The result keeps the order of the records, so flags[1] belongs to the beam's second
        // level record.
        std::vector<int> flags;
        for (int i = 0; i < beam.GetLevelCount(); ++i)
            flags.push_back (beam.GetLevel (i)->m_flags);
        return flags;
    }

    // The slot of the first note at a clock of a measure.
    int NoteSlot (CScore& score, int bar, int clock)
    {
        // Expected ends are looked up through this rather than written as numbers, because the
        // slots of the notes depend on the layout of the measure. When several voices have a note
        // at the clock, the first one found decides.
        for (CBarItem* note : Items (*score.GetTrkBar (0, bar), NOTE_OBJ))
            if (note->m_clock == clock)
                return note->m_slot;
        // -1 means that no note of the measure starts at this clock.
        return -1;
    }
}

// Table of small scores, each imported on its own and then handed to its check. A check looks only
// at the items its case is about, so a new case needs just a label, the measures and a lambda.
TEST_F (MusicXmlSpannersTest, TieSlurGlissandoAndTupletCases)
{
    struct TCase
    {
        const char* what;
        juce::String measures;
        // The check returns void because the ASSERT macros leave the function they stand in. A
        // failed ASSERT therefore ends only this one check, and the loop goes on with the next
        // case.
        std::function<void (CScore&)> check;
    };
    // Duration 8 fills a 4/4 measure at two divisions to the quarter.
    const juce::String wholeC = SpanNote ("C", 5, "whole", 8);
    // The ties are given by the tied notation alone; no note here carries a separate tie element.
    const juce::String tieStart = "<tied type=\"start\"/>";
    const juce::String tieStop = "<tied type=\"stop\"/>";
    const TCase cases[] = {
        { "a tie from the last note of measure 3 to the first of measure 4",
          SpanMeasure (1, wholeC) + SpanMeasure (2, wholeC) + SpanMeasure (3, SpanNote ("G", 4, "half", 4) + SpanNote ("E", 5, "half", 4, tieStart))
              + SpanMeasure (4, SpanNote ("E", 5, "half", 4, tieStop) + SpanNote ("C", 5, "half", 4)),
          [] (CScore& score) {
              // The tie is stored in the measure of its start: measure 3 is bar 2, and the E after
              // one half note stands at clock 4 * 240 = 960. m_endBar counts from that bar, so 1
              // means the following measure, whose first note is looked up as bar 3, clock 0.
              const auto ties = SpanItems (score, TIE_OBJ);
              ASSERT_EQ (ties.size(), 1u);
              EXPECT_EQ (ties[0].first, 2);
              auto& tie = static_cast<CTie&> (*ties[0].second);
              EXPECT_EQ (tie.m_clock, 960);
              EXPECT_EQ (tie.m_endBar, 1);
              EXPECT_EQ (tie.m_endSlot, NoteSlot (score, 3, 0));
              // E5 as a MIDI pitch: 12 * (5 + 1) + 4 = 76.
              EXPECT_EQ (tie.GetPitch(), 76);
              // E5 on a treble staff (position 3) bows above, automatically;
              // the owning note then lays it out at a half note's height.
              EXPECT_TRUE (tie.IsAbove());
              EXPECT_EQ (tie.m_height, 96);
          } },
        { "a stop two measures later ends at clock 0 of the next measure",
          SpanMeasure (1, SpanNote ("C", 5, "whole", 8, tieStart)) + SpanMeasure (2, wholeC) + SpanMeasure (3, SpanNote ("C", 5, "whole", 8, tieStop)),
          [] (CScore& score) {
              // The stop stands in bar 2, yet the tie reaches only one measure on. Its end is the
              // position of clock 0 in bar 1, so the expected slot comes from the bar's own
              // ClockToPos and not from the note with the stop. Measure 2 holds the same C5 in
              // between, and the tie is still made, unlike in the next case, where a D lies
              // between.
              const auto ties = SpanItems (score, TIE_OBJ);
              ASSERT_EQ (ties.size(), 1u);
              EXPECT_EQ (static_cast<CTie&> (*ties[0].second).m_endBar, 1);
              EXPECT_EQ (static_cast<CTie&> (*ties[0].second).m_endSlot, score.GetBar (1)->ClockToPos (0, false));
          } },
        { "a different note of the voice between the two makes no tie",
          SpanMeasure (1, SpanNote ("C", 5, "quarter", 2, tieStart) + SpanNote ("D", 5, "quarter", 2) + SpanNote ("C", 5, "half", 4, tieStop)),
          [] (CScore& score) { EXPECT_TRUE (SpanItems (score, TIE_OBJ).empty()); } },
        { "placement below gives height -75",
          SpanMeasure (1, SpanNote ("C", 5, "half", 4, "<tied type=\"start\" placement=\"below\"/>") + SpanNote ("C", 5, "half", 4, tieStop)),
          [] (CScore& score) {
              const auto ties = SpanItems (score, TIE_OBJ);
              ASSERT_EQ (ties.size(), 1u);
              // A tie's height is positive above the notes and negative below them, as the 96 of
              // the first case shows. The control points of slurs have the opposite sign: there a
              // negative Y lies above.
              EXPECT_EQ (static_cast<CTie&> (*ties[0].second).m_height, -75);
              EXPECT_FALSE (static_cast<CTie&> (*ties[0].second).IsAbove());
          } },
        { "overlapping slurs 1 and 2 both complete",
          SpanMeasure (1, SpanNote ("C", 5, "quarter", 2, "<slur number=\"1\" type=\"start\"/>")
                              + SpanNote ("D", 5, "quarter", 2, "<slur number=\"2\" type=\"start\" placement=\"below\"/>")
                              + SpanNote ("E", 5, "quarter", 2, "<slur number=\"1\" type=\"stop\"/>")
                              + SpanNote ("F", 5, "quarter", 2, "<slur number=\"2\" type=\"stop\"/>")),
          [] (CScore& score) {
              // The two slurs cross: number 1 runs from clock 0 to 960, number 2 from 480 to 1440.
              // Pairing a stop with the latest open start instead of the one with its number would
              // give 480 to 960 and 0 to 1440, which the comparison of the spans at the end
              // catches.
              const auto slurs = SpanItems (score, SLUR_OBJ);
              ASSERT_EQ (slurs.size(), 2u);
              std::vector<std::pair<int, int>> spans;
              for (const auto& [bar, item] : slurs)
              {
                  auto& slur = static_cast<CSlur&> (*item);
                  spans.push_back ({ slur.m_clock, slur.m_endSlot });
                  // The control points are symmetric: 256 and 768 are a quarter and three quarters
                  // of 1024, and the two Y values below have to be equal.
                  EXPECT_EQ (slur.m_ctrlX0, 256);
                  EXPECT_EQ (slur.m_ctrlX1, 768);
                  // Read at a height of 100 toward its side, then fitted to
                  // its notes: at least as high, still toward its side.
                  if (slur.IsAbove())
                      EXPECT_LE (slur.m_ctrlY0, -100);
                  else
                      EXPECT_GE (slur.m_ctrlY0, 100);
                  EXPECT_EQ (slur.m_ctrlY1, slur.m_ctrlY0);
              }
              // The order of the slurs within the bar is not part of the expectation, so the spans
              // are sorted by start clock before they are compared.
              std::sort (spans.begin(), spans.end());
              EXPECT_EQ (spans, (std::vector<std::pair<int, int>> { { 0, NoteSlot (score, 0, 960) }, { 480, NoteSlot (score, 0, 1440) } }));
          } },
        { "a second start of slur 1 kills the first",
          SpanMeasure (1, SpanNote ("C", 5, "quarter", 2, "<slur number=\"1\" type=\"start\"/>")
                              + SpanNote ("D", 5, "quarter", 2, "<slur number=\"1\" type=\"start\"/>")
                              + SpanNote ("E", 5, "quarter", 2) + SpanNote ("F", 5, "quarter", 2, "<slur number=\"1\" type=\"stop\"/>")),
          [] (CScore& score) {
              // The one stop pairs with the later start, on the D at clock 480. The start on the C
              // at clock 0 is left without a stop and must not leave a slur behind.
              const auto slurs = SpanItems (score, SLUR_OBJ);
              ASSERT_EQ (slurs.size(), 1u);
              EXPECT_EQ (slurs[0].second->m_clock, 480);
          } },
        { "a note that ends one slur and starts the next keeps both",
          SpanMeasure (1, SpanNote ("C", 5, "quarter", 2, "<slur number=\"1\" type=\"start\"/>")
                              + SpanNote ("D", 5, "quarter", 2, "<slur number=\"1\" type=\"stop\"/><slur number=\"1\" type=\"start\"/>")
                              + SpanNote ("E", 5, "quarter", 2, "<slur number=\"1\" type=\"stop\"/>") + SpanNote ("F", 5, "quarter", 2)),
          [] (CScore& score) {
              // On the D the stop is written before the start, so number 1 is free again when the
              // start is read. A start for a number that is still open drops the earlier slur, as
              // the case before shows. Expected are the slurs from clock 0 and from clock 480.
              std::vector<int> clocks;
              for (const auto& [bar, item] : SpanItems (score, SLUR_OBJ))
                  clocks.push_back (item->m_clock);
              std::sort (clocks.begin(), clocks.end());
              EXPECT_EQ (clocks, (std::vector<int> { 0, 480 }));
          } },
        { "a slur into the next measure is built when that measure ends",
          SpanMeasure (1, SpanNote ("C", 5, "half", 4) + SpanNote ("C", 5, "half", 4, "<slur type=\"start\" line-type=\"dashed\"/>"))
              + SpanMeasure (2, SpanNote ("G", 5, "whole", 8, "<slur type=\"stop\"/>")),
          [] (CScore& score) {
              // Neither slur element has a number, and the two still pair. The slur is kept in the
              // measure of its start, with m_endBar 1 for the next one, and the dashed line type
              // arrives as style 1.
              const auto slurs = SpanItems (score, SLUR_OBJ);
              ASSERT_EQ (slurs.size(), 1u);
              auto& slur = static_cast<CSlur&> (*slurs[0].second);
              EXPECT_EQ (slurs[0].first, 0);
              EXPECT_EQ (slur.m_endBar, 1);
              EXPECT_EQ (slur.m_style, 1);
              // G5 on the treble staff is position 5; the slur, fitted
              // above the unstemmed whole note, ends a step over it.
              EXPECT_TRUE (slur.IsAbove());
              EXPECT_EQ (slur.m_endSPos, 6);
          } },
        { "a slur stopped in voice 1 before its start in voice 2 (after a backup) is built",
          SpanMeasure (1, SpanNote ("C", 5, "half", 4, {}, "<voice>1</voice>")
                              + SpanNote ("A", 4, "half", 4, "<slur number=\"1\" type=\"stop\"/>", "<voice>1</voice>")
                              + "<backup><duration>8</duration></backup>"
                              + SpanNote ("G", 4, "half", 4, "<slur number=\"1\" type=\"start\" placement=\"below\"/>", "<voice>2</voice>")
                              + SpanNote ("C", 4, "half", 4, {}, "<voice>2</voice>")),
          [] (CScore& score) {
              // In document order the stop comes first: voice 1 is read up to its A at clock 960,
              // then the backup of 8 divisions returns to clock 0, where voice 2 has the start.
              // The stop has to wait for that start. The next case gives the limits: a start at a
              // later clock than the stop, or in a following measure, does not pair with it.
              const auto slurs = SpanItems (score, SLUR_OBJ);
              ASSERT_EQ (slurs.size(), 1u);
              auto& slur = static_cast<CSlur&> (*slurs[0].second);
              EXPECT_EQ (slur.m_clock, 0);
              EXPECT_EQ (slur.m_endBar, 0);
              EXPECT_EQ (slur.m_endSlot, NoteSlot (score, 0, 960));
              EXPECT_FALSE (slur.IsAbove());
              // Voices count from 0, so this is voice 2, the voice of the start note and not that
              // of the stop.
              EXPECT_EQ (slur.GetVoice(), 1);
          } },
        { "an early stop pairs with no start after it, nor with one in the next measure",
          SpanMeasure (1, SpanNote ("C", 5, "half", 4, "<slur number=\"1\" type=\"stop\"/>")
                              + SpanNote ("D", 5, "half", 4, "<slur number=\"1\" type=\"start\"/>"))
              + SpanMeasure (2, SpanNote ("E", 5, "whole", 8, "<slur number=\"2\" type=\"stop\"/>"))
              + SpanMeasure (3, "<backup><duration>0</duration></backup>" + SpanNote ("E", 5, "whole", 8, "<slur number=\"2\" type=\"start\"/>")),
          [] (CScore& score) { EXPECT_TRUE (SpanItems (score, SLUR_OBJ).empty()); } },
        { "a wavy glissando and a straight one, both 16 thick",
          SpanMeasure (1, SpanNote ("C", 5, "quarter", 2, "<glissando type=\"start\" line-type=\"wavy\"/>")
                              + SpanNote ("G", 5, "quarter", 2, "<glissando type=\"stop\"/>")
                              + SpanNote ("C", 5, "quarter", 2, "<glissando type=\"start\" number=\"2\"/>")
                              + SpanNote ("A", 5, "quarter", 2, "<glissando type=\"stop\" number=\"2\"/>")),
          [] (CScore& score) {
              // The first glissando has no number and the second has number 2. Without a line-type
              // the line is straight.
              const auto glisses = SpanItems (score, GLISSANDO_OBJ);
              ASSERT_EQ (glisses.size(), 2u);
              std::vector<std::pair<int, int>> found;
              for (const auto& [bar, item] : glisses)
              {
                  auto& gliss = static_cast<CGlissando&> (*item);
                  EXPECT_EQ (gliss.m_lineThickness, 16);
                  EXPECT_EQ (gliss.m_startHOffset, 150);
                  EXPECT_EQ (gliss.m_endHOffset, -50);
                  found.push_back ({ gliss.m_clock, gliss.m_style });
              }
              // Sorting by clock ties each style to its start: the wavy line at 0, the straight
              // one after two quarters at 960.
              std::sort (found.begin(), found.end());
              EXPECT_EQ (found, (std::vector<std::pair<int, int>> { { 0, CGlissando::WAVY }, { 960, CGlissando::STRAIGHT } }));
          } },
        { "a 3:2 triplet over three eighths is one tuplet; bracket no draws none",
          SpanMeasure (1, [] {
              // The notes are built by a lambda that is called on the spot, so that only the first
              // carries the tuplet start and only the last the stop, while all three carry the
              // time modification.
              const juce::String modification = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>";
              juce::String notes;
              for (int i = 0; i < 3; ++i)
                  notes += "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type>" + modification
                           + (i == 0 ? "<notations><tuplet type=\"start\" bracket=\"no\" show-number=\"both\"/></notations>" : "")
                           + (i == 2 ? "<notations><tuplet type=\"stop\"/></notations>" : "") + "</note>";
              return notes + SpanNote ("C", 5, "quarter", 2) + SpanNote ("C", 5, "half", 4);
          }()),
          [] (CScore& score) {
              const auto tuplets = SpanItems (score, TUPLET_OBJ);
              ASSERT_EQ (tuplets.size(), 1u);
              auto& tuplet = static_cast<CTuplet&> (*tuplets[0].second);
              // The attributes of the start element set the flags: bracket "no" leaves HAS_BRACKET
              // off, and show-number "both" sets SHOW_SECOND. The ratio of 3 to 2 comes from the
              // notes' time modification, since the tuplet element names no numbers of its own.
              EXPECT_FALSE (tuplet.HasFlag (CTuplet::HAS_BRACKET));
              EXPECT_TRUE (tuplet.HasFlag (CTuplet::SHOW_SECOND));
              EXPECT_EQ (tuplet.m_tupletTop, 3);
              EXPECT_EQ (tuplet.m_tupletBot, 2);
              // The measure has five notes. Counting the flagged ones shows that the quarter and
              // the half after the stop stay outside the tuplet.
              int members = 0;
              for (CBarItem* note : Items (*score.GetTrkBar (0, 0), NOTE_OBJ))
                  members += static_cast<CRawHead&> (*note).HasFlag (CRawHead::HAS_TUPLET) ? 1 : 0;
              EXPECT_EQ (members, 3);
          } },
    };
    for (const TCase& c : cases)
    {
        // Puts the label of the case into every failure message, including those raised inside the
        // check.
        SCOPED_TRACE (c.what);
        // A failed import leaves the whole test here, since the check would have no score of this
        // case to look at.
        ASSERT_EQ (ImportMeasures (c.measures), 0);
        c.check (*m_score);
    }
}

TEST_F (MusicXmlSpannersTest, BeamCases)
{
    struct TCase
    {
        const char* what;
        juce::String measures;
        std::function<void (CScore&)> check;
    };
    // A half rest of 4 divisions, which fills the half of the 4/4 measure that the beamed notes
    // leave empty.
    const juce::String rests = "<note><rest/><duration>4</duration><type>half</type></note>";
    const TCase cases[] = {
        { "four eighths begin, continue, continue, end make one beam of one line",
          SpanMeasure (1, BeamedEighth ("C", Beam (1, "begin")) + BeamedEighth ("D", Beam (1, "continue"))
                              + BeamedEighth ("E", Beam (1, "continue")) + BeamedEighth ("F", Beam (1, "end")) + rests),
          [] (CScore& score) {
              // The eighths stand at clocks 0, 240, 480 and 720. One level record has to run from
              // the first to the last, with no new record for the two "continue" elements.
              const auto beams = SpanItems (score, BEAM_OBJ);
              ASSERT_EQ (beams.size(), 1u);
              auto& beam = static_cast<CBeam&> (*beams[0].second);
              EXPECT_EQ (beam.GetLevelCount(), 1);
              EXPECT_EQ (beam.GetLevel (0)->m_startSlot, NoteSlot (score, 0, 0));
              EXPECT_EQ (beam.GetLevel (0)->m_endSlot, NoteSlot (score, 0, 720));
              EXPECT_FALSE (beam.Has (CBeam::GRACE));
          } },
        { "sixteenths with a backward hook on number 2 have a fractional level to the left",
          SpanMeasure (1, SpanNote ("C", 5, "eighth", 1, {}, "<dot/>" + Beam (1, "begin"))
                              + SpanNote ("D", 5, "16th", 0, {}, Beam (1, "end") + Beam (2, "backward hook")) + SpanNote ("E", 5, "quarter", 2)
                              + rests).replace ("<duration>0</duration>", "<duration>1</duration>").replace ("<divisions>2</divisions>", "<divisions>4</divisions>")
              .replace ("<duration>1</duration><type>eighth", "<duration>3</duration><type>eighth")
              .replace ("<duration>2</duration><type>quarter", "<duration>4</duration><type>quarter")
              .replace ("<duration>4</duration><type>half", "<duration>8</duration><type>half"),
          [] (CScore& score) {
              // The replacements turn the measure into one of four divisions to the quarter:
              // dotted eighth 3, sixteenth 1, quarter 4 and half rest 8, together 16, a full 4/4.
              // Apart from the placeholder 0 of the sixteenth, a duration is matched together with
              // its type, so the quarter's new 4 is not taken for the 4 of the half rest.
              const auto beams = SpanItems (score, BEAM_OBJ);
              ASSERT_EQ (beams.size(), 1u);
              const auto flags = LevelFlags (static_cast<CBeam&> (*beams[0].second));
              ASSERT_EQ (flags.size(), 2u);
              // Record 0 is the primary line and record 1 the hook. The mask ignores other flags
              // but requires both of these: FRACTIONAL alone would not say that the stub points
              // back to the left.
              EXPECT_EQ (flags[1] & (TBeamLevel::FRACTIONAL | TBeamLevel::FRACTIONAL_LEFT), TBeamLevel::FRACTIONAL | TBeamLevel::FRACTIONAL_LEFT);
          } },
        { "a beam crossing a barline is split there",
          SpanMeasure (1, rests + SpanNote ("C", 5, "quarter", 2) + BeamedEighth ("C", Beam (1, "begin")) + BeamedEighth ("D", Beam (1, "continue")))
              + SpanMeasure (2, BeamedEighth ("E", Beam (1, "continue")) + BeamedEighth ("F", Beam (1, "end")) + SpanNote ("C", 5, "quarter", 2) + rests),
          [] (CScore& score) {
              // Measure 2 opens with "continue" and has no "begin" of its own, yet its two eighths
              // need a beam. SpanItems walks the bars in ascending order, so the two beams need no
              // sorting, and m_endBar 0 says that each ends in the bar it starts in.
              const auto beams = SpanItems (score, BEAM_OBJ);
              ASSERT_EQ (beams.size(), 2u);
              EXPECT_EQ (beams[0].first, 0);
              EXPECT_EQ (beams[1].first, 1);
              for (const auto& [bar, item] : beams)
                  EXPECT_EQ (static_cast<CBeam&> (*item).GetLevel (0)->m_endBar, 0);
          } },
        { "grace notes with their own beam form a separate grace beam",
          SpanMeasure (1, BeamedEighth ("C", Beam (1, "begin"))
                              + "<note><grace/><pitch><step>E</step><octave>5</octave></pitch><type>16th</type>" + Beam (1, "begin") + "</note>"
                              + "<note><grace/><pitch><step>F</step><octave>5</octave></pitch><type>16th</type>" + Beam (1, "end") + "</note>"
                              + BeamedEighth ("D", Beam (1, "end")) + SpanNote ("C", 5, "quarter", 2) + rests),
          [] (CScore& score) {
              // The grace notes stand between the two eighths of the main beam and also use beam
              // number 1. Their "begin" must not replace the open main beam, nor their "end" close
              // it, so two beams are expected, exactly one of them marked GRACE.
              const auto beams = SpanItems (score, BEAM_OBJ);
              ASSERT_EQ (beams.size(), 2u);
              int graceBeams = 0;
              for (const auto& [bar, item] : beams)
                  graceBeams += static_cast<CBeam&> (*item).Has (CBeam::GRACE) ? 1 : 0;
              EXPECT_EQ (graceBeams, 1);
          } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_EQ (ImportMeasures (c.measures), 0);
        c.check (*m_score);
    }
}

// Drives the beam reader directly, with a context from an ordinary run and elements made by hand.
// The clock is set between the calls in place of the notes that would move it on.
TEST_F (MusicXmlSpannersTest, BeamLinesAreReadIntoThePendingBeam)
{
    // The lines as the reader collects them, before the beam update
    // re-derives them: a primary, a secondary and a backward hook.
    int result = -1;
    // The document has one part with an empty measure; it is run only so that the context has a
    // part whose beams can be filled.
    const auto context = RunContext (Document ("<score-part id=\"P1\"/>", "<part id=\"P1\">" + SpanMeasure (1, {}) + "</part>"), result);
    ASSERT_EQ (result, 0);
    // Both indices point at the part that is inspected below as m_parts[0].
    context->m_currentPart = context->m_partIndex = 0;
    // The parsed element lives only until the end of the statement that calls ReadBeam, so each
    // call gets a fresh one.
    const auto element = [] (int number, const char* text) {
        return juce::XmlDocument::parse ("<beam number=\"" + juce::String (number) + "\">" + text + "</beam>");
    };
    // One note serves for all the calls, so the flags checked at the end are the sum of everything
    // read into it, not the state of a single note.
    TXmlNote note;
    CMusicXmlBeams beams (*context);
    beams.ReadBeam (note, *element (1, "begin"));
    beams.ReadBeam (note, *element (2, "begin"));
    // A line takes its endClock from the context: the secondary line ends here at 120, while the
    // primary one goes on to 240.
    context->m_clock = 120;
    beams.ReadBeam (note, *element (1, "continue"));
    beams.ReadBeam (note, *element (2, "end"));
    context->m_clock = 240;
    beams.ReadBeam (note, *element (1, "continue"));
    beams.ReadBeam (note, *element (2, "backward hook"));
    beams.ReadBeam (note, *element (1, "end"));
    // A reference and not a copy, so that the counts further down see the lines added later.
    const TXmlBeam& beam = context->m_parts[0].voiceBeams[0];
    // Three lines: the primary one, the secondary one and the hook. "continue" and "end" add none,
    // they work on a line that is already there.
    ASSERT_EQ (beam.count, 3);
    EXPECT_EQ (beam.lines[0].level, 0);
    EXPECT_EQ (beam.lines[0].endClock, 240);
    EXPECT_EQ (beam.lines[1].level, 1);
    EXPECT_EQ (beam.lines[1].endClock, 120);
    // -1 stands for a hook to the left. The line counts as ended at once, as no "end" element
    // follows a hook.
    EXPECT_EQ (beam.lines[2].hook, -1);
    EXPECT_TRUE (beam.lines[2].ended);
    EXPECT_TRUE (note.beamBegins);
    EXPECT_TRUE (note.beamComplete);
    EXPECT_TRUE (note.hasBeam);

    // A forward hook leaves no line; sixteen more secondary lines stop at the record's room.
    beams.ReadBeam (note, *element (2, "forward hook"));
    EXPECT_EQ (beam.count, 3);
    // Each "end" closes its line, so the next "begin" needs a new one. Three lines are there
    // already; with room for 16, thirteen of these pairs fit and the last three are dropped,
    // leaving the count at the limit.
    for (int i = 0; i < 16; ++i)
    {
        beams.ReadBeam (note, *element (2, "begin"));
        beams.ReadBeam (note, *element (2, "end"));
    }
    EXPECT_EQ (beam.count, TXmlBeam::MAX_LINES);
}

TEST_F (MusicXmlSpannersTest, OverfullBeamsAndTupletsAreCut)
{
    // 32 sixteenths under one primary beam whose secondary beams break in
    // pairs: 17 lines for a record of 16.
    juce::String sixteenths;
    // The primary line spans all 32 notes and each even note opens a secondary line that the next
    // one closes: 1 + 16 = 17 lines. At four divisions to the quarter the notes last eight
    // quarters, hence the 8/4 meter.
    for (int i = 0; i < 32; ++i)
    {
        const char* primary = i == 0 ? "begin" : (i == 31 ? "end" : "continue");
        sixteenths += "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>16th</type>" + Beam (1, primary)
                      + Beam (2, i % 2 == 0 ? "begin" : "end") + "</note>";
    }
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\"><attributes><divisions>4</divisions><time><beats>8</beats><beat-type>4</beat-type></time></attributes>"
                               + sixteenths + "</measure>"),
               0);
    // The line too many costs neither the beam nor a note: there is still a single beam and all 32
    // notes are in the score.
    EXPECT_EQ (SpanItems (*m_score, BEAM_OBJ).size(), 1u);
    EXPECT_EQ (SpanItems (*m_score, NOTE_OBJ).size(), 32u);

    // A tuplet started on the first of 130 notes and stopped on the last.
    juce::String notes;
    const juce::String modification = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>";
    for (int i = 0; i < 130; ++i)
        notes += "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>64th</type>" + modification
                 + (i == 0 ? "<notations><tuplet type=\"start\"/></notations>" : "")
                 + (i == 129 ? "<notations><tuplet type=\"stop\"/></notations>" : "") + "</note>";
    // This import replaces the score in m_score, so the beam checks have to stand before it.
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\"><attributes><divisions>16</divisions><time><beats>8</beats><beat-type>4</beat-type></time></attributes>"
                               + notes + "</measure>"),
               0);
    // Start and stop still give one tuplet, however many of the notes between them its record can
    // hold.
    EXPECT_EQ (SpanItems (*m_score, TUPLET_OBJ).size(), 1u);
    int members = 0;
    for (const auto& [bar, note] : SpanItems (*m_score, NOTE_OBJ))
        members += static_cast<CRawHead&> (*note).HasFlag (CRawHead::HAS_TUPLET) ? 1 : 0;
    // The exact number of members is left open: at least one note belongs to the tuplet, and no
    // more than the 130 written. The notes are counted over all bars of the track.
    EXPECT_GE (members, 1);
    EXPECT_LE (members, 130);
}
