// The ends of imported octave lines, hairpins and pedal lines after the
// import's final layout: each end lies where its stop stands among the
// notes as they are finally spaced, not where a plain division of the
// measure put it while the file was read. An octave line covers exactly
// the notes it shifts (the player reads its end inclusively), and reaches
// the last of them on the page.

#include "audio/CMidiFileWriter.h"
#include "interchange/CMusicXmlExport.h"
#include "items/CHairpin.h"
#include "items/COttava.h"
#include "items/CPedal.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MidiFileNotes.h"
#include "support/MusicXmlFixture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    using MusicXmlFixture::Heads;
    using MusicXmlFixture::Items;

    class MusicXmlSpannerEndsTest : public MusicXmlFixture::Test
    {
    protected:
        // The MIDI export's note-ons of m_score: (tick, pitch) in tick order.
        std::vector<std::pair<int, int>> ExportedNoteOns()
        {
            m_score->m_settings.playRepeats = false;
            const juce::File target = m_folder.getChildFile ("spanner-ends.mid");
            EXPECT_TRUE (ExportMidiFile (*m_score, target));
            std::vector<std::pair<int, int>> notes = MidiFileNotes::AllNoteOns (MidiFileNotes::ReadTracks (target));
            std::stable_sort (notes.begin(), notes.end());
            return notes;
        }

        // The pitches only, in the order they sound.
        std::vector<int> ExportedPitches()
        {
            std::vector<int> pitches;
            for (const auto& [tick, pitch] : ExportedNoteOns())
                pitches.push_back (pitch);
            return pitches;
        }

        // The slot of the first note or rest of track 0 in a measure at a clock; -1 when none.
        int HeadSlotAt (int measure, int clock)
        {
            CTrkBar& trkBar = *m_score->GetTrkBar (0, measure);
            trkBar.LinkChain();
            for (CBarItem* head : Heads (trkBar))
                if (head->GetClock() == clock)
                    return head->GetSlot();
            return -1;
        }

        // The one live item of a type in track 0's measure.
        template <typename T>
        T& OnlyItem (int measure, TItemType type)
        {
            const auto found = Items (*m_score->GetTrkBar (0, measure), type);
            EXPECT_EQ (found.size(), 1u);
            return static_cast<T&> (*found.at (0));
        }
    };

    // One measure's note of a pitch in octave 5 or 4 lasting some halves of a quarter.
    juce::String EndsNote (const char* step, int octave, int halves)
    {
        const char* type = halves == 1 ? "eighth" : halves == 2 ? "quarter" : halves == 4 ? "half" : "whole";
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave) + "</octave></pitch><duration>"
               + juce::String (halves) + "</duration><type>" + type + "</type></note>";
    }

    juce::String EndsDirection (const juce::String& type)
    {
        return "<direction placement=\"above\"><direction-type>" + type + "</direction-type></direction>";
    }

    const juce::String ENDS_HEAD = "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                   "<clef><sign>G</sign><line>2</line></clef></attributes>";
    const juce::String SHIFT_START = EndsDirection ("<octave-shift type=\"down\" size=\"8\"/>");
    const juce::String SHIFT_STOP = EndsDirection ("<octave-shift type=\"stop\" size=\"8\"/>");
}

// 34c: the octave line of measure 6 over three eighths, its stop before the
// fourth note. The line covers the three (they sound F5, the quarters after
// them F4), the pedal line ends at the fourth note, where its stop stands,
// and the drawn line runs over the third eighth.
TEST_F (MusicXmlSpannerEndsTest, TheOctaveLineOf34cCoversItsThreeEighths)
{
    ASSERT_EQ (Import (SuiteFile ("34c-Font-Size.xml")), 0);
    constexpr int MEASURE = 5;
    auto& ottava = OnlyItem<COttava> (MEASURE, OTTAVA_OBJ);
    EXPECT_EQ (ottava.m_endBar, 0);
    const int third = HeadSlotAt (MEASURE, 480);
    const int fourth = HeadSlotAt (MEASURE, 720);
    ASSERT_GE (third, 0);
    ASSERT_GT (fourth, third);
    EXPECT_GE (ottava.m_endSlot, third);
    EXPECT_LT (ottava.m_endSlot, fourth);
    EXPECT_EQ (ottava.m_endClock, 720);

    auto& pedal = OnlyItem<CPedal> (MEASURE, PEDAL_OBJ);
    EXPECT_EQ (pedal.m_endBar, 0);
    EXPECT_EQ (pedal.m_endSlot, fourth);

    // Measure 6 starts after five measures of 15/8; its notes sound the
    // same after the score is written to MusicXML and read back.
    const auto sixth = [this] {
        const int measureStart = 5 * 15 * CMidiFileWriter::DIVISION / 2;
        std::vector<int> pitches;
        for (const auto& [tick, pitch] : ExportedNoteOns())
            if (tick >= measureStart && tick < measureStart + 2 * CMidiFileWriter::DIVISION)
                pitches.push_back (pitch);
        return pitches;
    };
    EXPECT_EQ (sixth(), (std::vector<int> { 77, 77, 77, 65 }));
    {
        const juce::File written = m_folder.getChildFile ("34c-again.musicxml");
        ASSERT_TRUE (ExportMusicXmlScore (*m_score, written));
        std::unique_ptr<CScore> original = std::move (m_score);
        ASSERT_EQ (Import (written), 0);
        EXPECT_EQ (sixth(), (std::vector<int> { 77, 77, 77, 65 })) << "written and read again";
        m_score = std::move (original);
    }

    // The dashed line as drawn on the page of measure 6 ends right of the
    // third eighth's slot and left of the fourth note's.
    CScore& score = *m_score;
    gScore = &score;
    score.m_zoom = 100;
    CPage* page = nullptr;
    for (int p = 0; p < score.GetNumPages() && page == nullptr; ++p)
    {
        CPage& candidate = *score.GetPage (p);
        const CLine* first = score.GetLine (candidate.m_topLine);
        const CLine* last = score.GetLine (candidate.m_topLine + candidate.m_numLines - 1);
        if (first != nullptr && last != nullptr && first->m_firstBar <= MEASURE && MEASURE < last->m_firstBar + last->m_numBars)
            page = &candidate;
    }
    ASSERT_NE (page, nullptr);
    page->Relayout();
    CRecordingArtist artist;
    CArtist* const real = gArtist;
    gArtist = &artist;
    page->Draw();
    gArtist = real;
    CBar& bar = *score.GetBar (MEASURE);
    const int thirdX = bar.PosToX (third);
    const int fourthX = bar.PosToX (fourth);
    gScore = nullptr;
    std::vector<CRecordingArtist::TCall> dashed;
    for (const auto& call : artist.Named ("StrokePath"))
        if (call.m_args[4] == 1.0)
            dashed.push_back (call);
    ASSERT_EQ (dashed.size(), 1u) << artist.Dump();
    const double lineEnd = dashed[0].m_args[0] + dashed[0].m_args[2];
    EXPECT_GT (lineEnd, thirdX);
    EXPECT_LT (lineEnd, fourthX);
}

// Octave lines whose stop stands between two notes (also when it is written
// before the last note and placed after it by its offset), at a measure's
// end, and at the start of the next measure before its first note: the notes inside
// sound an octave up, none outside does, also when the score is written to
// MusicXML and read back.
TEST_F (MusicXmlSpannerEndsTest, AnOctaveLineShiftsExactlyTheNotesBeforeItsStop)
{
    struct TCase
    {
        const char* what;
        juce::String measures;
        std::vector<int> pitches;
    };
    const juce::String m1 = "<measure number=\"1\">" + ENDS_HEAD;
    const TCase cases[] = {
        { "stop between an eighth and a quarter",
          m1 + SHIFT_START + EndsNote ("E", 5, 1) + EndsNote ("E", 5, 1) + EndsNote ("E", 5, 2) + SHIFT_STOP + EndsNote ("G", 4, 2)
              + EndsNote ("G", 4, 2) + "</measure>",
          { 76, 76, 76, 67, 67 } },
        { "stop written before the last note, placed after it by its offset",
          m1 + SHIFT_START + EndsNote ("E", 5, 1) + EndsNote ("E", 5, 1)
              + "<direction placement=\"above\"><direction-type><octave-shift type=\"stop\" size=\"8\"/></direction-type><offset>1</offset></direction>"
              + EndsNote ("E", 5, 2) + EndsNote ("G", 4, 2) + EndsNote ("G", 4, 2) + "</measure>",
          { 76, 76, 76, 67, 67 } },
        { "stop at the measure's end",
          m1 + EndsNote ("G", 4, 2) + SHIFT_START + EndsNote ("E", 5, 2) + EndsNote ("E", 5, 2) + EndsNote ("E", 5, 2) + SHIFT_STOP
              + "</measure><measure number=\"2\">" + EndsNote ("G", 4, 8) + "</measure>",
          { 67, 76, 76, 76, 67 } },
        { "stop at the next measure's start",
          m1 + SHIFT_START + EndsNote ("E", 5, 4) + EndsNote ("E", 5, 4) + "</measure><measure number=\"2\">" + SHIFT_STOP
              + EndsNote ("G", 4, 8) + "</measure>",
          { 76, 76, 67 } },
    };
    for (const TCase& c : cases)
    {
        ASSERT_EQ (ImportMeasures (c.measures), 0) << c.what;
        EXPECT_EQ (ExportedPitches(), c.pitches) << c.what;
        const juce::File written = m_folder.getChildFile ("octave-again.musicxml");
        ASSERT_TRUE (ExportMusicXmlScore (*m_score, written)) << c.what;
        ASSERT_EQ (Import (written), 0) << c.what;
        EXPECT_EQ (ExportedPitches(), c.pitches) << c.what << ", written and read again";
    }
}

// A hairpin and a pedal line with a change that end mid-measure among notes
// the layout spaces unevenly (eighths, a dotted quarter, a quarter): the
// hairpin ends on the note its stop stands before, and the pedal's change
// and end fall on the clocks of their stops.
TEST_F (MusicXmlSpannerEndsTest, HairpinAndPedalEndsStayAtTheirStops)
{
    const juce::String pedalStart = "<direction placement=\"below\"><direction-type><pedal type=\"start\" line=\"yes\"/></direction-type></direction>";
    const juce::String pedalChange = "<direction placement=\"below\"><direction-type><pedal type=\"change\" line=\"yes\"/></direction-type></direction>";
    const juce::String pedalStop = "<direction placement=\"below\"><direction-type><pedal type=\"stop\" line=\"yes\"/></direction-type></direction>";
    const juce::String wedgeStart = "<direction placement=\"below\"><direction-type><wedge type=\"crescendo\"/></direction-type></direction>";
    const juce::String wedgeStop = "<direction placement=\"below\"><direction-type><wedge type=\"stop\"/></direction-type></direction>";
    const juce::String dottedQuarter = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>3</duration><type>quarter</type><dot/></note>";
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\">" + ENDS_HEAD + pedalStart + wedgeStart + EndsNote ("C", 4, 1) + EndsNote ("D", 4, 1)
                               + EndsNote ("E", 4, 1) + pedalChange + EndsNote ("F", 4, 1) + wedgeStop + dottedQuarter + pedalStop
                               + EndsNote ("A", 4, 1) + "</measure><measure number=\"2\">" + EndsNote ("G", 4, 8) + "</measure>"),
               0);
    constexpr int CHANGE_CLOCK = 3 * 240, WEDGE_STOP_CLOCK = 4 * 240, PEDAL_STOP_CLOCK = 7 * 240;
    // The layout does move the notes away from an even division of the measure.
    CBar& bar = *m_score->GetBar (0);
    ASSERT_NE (HeadSlotAt (0, PEDAL_STOP_CLOCK), PEDAL_STOP_CLOCK * 1024 / bar.m_meter.m_barClocks);

    auto& hairpin = OnlyItem<CHairpin> (0, HAIRPIN_OBJ);
    EXPECT_EQ (hairpin.m_endBar, 0);
    EXPECT_EQ (hairpin.m_endSlot, HeadSlotAt (0, WEDGE_STOP_CLOCK));

    auto& pedal = OnlyItem<CPedal> (0, PEDAL_OBJ);
    CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
    ASSERT_EQ (pedal.GetPointCount(), 3);
    EXPECT_EQ (pedal.m_endSlot, HeadSlotAt (0, PEDAL_STOP_CLOCK));
    const std::pair<int, int> meant[] = { { 1, CHANGE_CLOCK }, { 2, PEDAL_STOP_CLOCK } };
    for (const auto& [k, clock] : meant)
    {
        int at = -1, barIndex = -1, value = 0;
        ASSERT_TRUE (pedal.GetPointEvent (trkBar, k, barIndex, at, value)) << k;
        EXPECT_EQ (barIndex, 0) << k;
        EXPECT_EQ (at, clock) << k;
    }
}
