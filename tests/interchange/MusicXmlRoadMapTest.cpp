// Marks of real files that were lost or drawn wrong, each shown by a small
// document of its own (real-file-cases): a road map's two-line words, its
// coda signs and a "rit." under the staff; a bar-by-bar run of pedal
// brackets; a dynamic no mark has ("fmf"); a written-out ritardando of five
// metronome marks in one measure. Imported, laid out and drawn.

#include "interchange/CMusicXmlDirectionItems.h"
#include "items/CBend.h"
#include "items/CPedal.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "items/CTextJumper.h"
#include "render/FontTable.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/CLine.h"
#include "model/score/TChainView.h"
#include "render/PageViewGlobals.h"
#include "support/CItemInk.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

namespace
{
    using MusicXmlRoadMapTest = MusicXmlFixture::Test;
    using MusicXmlFixture::Items;

    // The live items of a type of a track in every measure, measure by measure.
    std::vector<CBarItem*> RoadMapItems (CScore& score, int track, TItemType type)
    {
        std::vector<CBarItem*> found;
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : Items (*score.GetTrkBar (track, b), type))
                found.push_back (item);
        return found;
    }

    // The live tempo marks of a measure's bar-level list, by clock.
    std::vector<CTempo*> TemposOf (CScore& score, int bar)
    {
        std::vector<CTempo*> tempos;
        CItemArray* items = score.GetBar (bar)->GetItems();
        for (CBarItem* cursor = items != nullptr ? items->GetFirstRecord() : nullptr; cursor != nullptr; cursor = items->GetRecordAfter (cursor))
            if (cursor->m_type == TEMPO_OBJ && ! cursor->IsDeleted())
                tempos.push_back (static_cast<CTempo*> (cursor));
        std::sort (tempos.begin(), tempos.end(), [] (const CTempo* a, const CTempo* b) { return a->GetClock() < b->GetClock(); });
        return tempos;
    }

    // The first page laid out at 100 %, the score the current one.
    void LayOutFirstPage (CScore& score)
    {
        gScore = &score;
        score.m_zoom = 100;
        score.GetPage (0)->Relayout();
    }

    // The box of the page pixels an item of a measure paints alone.
    juce::Rectangle<int> InkBox (CScore& score, int bar, CBarItem& item)
    {
        CItemInk painter ({ 0, 0, score.GetPageWidth() * 2, score.GetPageHeight() * 2 });
        juce::Rectangle<int> box;
        for (const auto pixel : painter.Paint (*score.GetTrkBar (0, bar), item))
            box = box.isEmpty() ? juce::Rectangle<int> (pixel.x, pixel.y, 1, 1) : box.getUnion ({ pixel.x, pixel.y, 1, 1 });
        return box;
    }

    // The x of a clock's notes in a measure of the first track.
    int NotesX (CScore& score, int bar, int clock)
    {
        CTrkBar& trkBar = *score.GetTrkBar (0, bar);
        trkBar.LinkChain();
        return ChainSlotToX (trkBar.ClockToSlot (clock));
    }
}

// Five bars of a piano's left hand (staff 2, voice 5), each with a pedal
// line started on its first beat, changed on its third and stopped at its
// end: five brackets, each with its change notch, from its bar's first beat
// to its last clock, none of them with the "Ped." sign the file does not ask for.
TEST_F (MusicXmlRoadMapTest, EveryPedalLineIsABracketToItsStop)
{
    ASSERT_EQ (Import (MusicXmlFixture::RealFileCase ("pedal-lines-every-bar.musicxml")), 0);
    const auto pedals = RoadMapItems (*m_score, 0, PEDAL_OBJ);
    ASSERT_EQ (pedals.size(), 5u);
    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        auto& pedal = static_cast<CPedal&> (*pedals[static_cast<std::size_t> (b)]);
        CTrkBar& trkBar = *m_score->GetTrkBar (0, b);
        EXPECT_EQ (pedal.m_kind, CPedal::NOTCHED);
        EXPECT_EQ (pedal.GetStaff(), 1);
        EXPECT_EQ (pedal.GetClock(), 0);
        EXPECT_EQ (pedal.m_endBar, 0);
        EXPECT_EQ (pedal.m_endSlot, std::min (CPedal::LAST_SLOT, trkBar.ClockToSlot (1920)));
        ASSERT_EQ (pedal.m_numPoints, 1);
        EXPECT_EQ (pedal.GetPointSlot (0), trkBar.ClockToSlot (960) - pedal.m_slot);
    }
}

// The same five pedal lines on the drawn page: each bracket's ink begins
// at its bar's first note and reaches past the last one, under the lower
// staff, apart from the next bracket; no "Ped." sign is drawn.
TEST_F (MusicXmlRoadMapTest, EveryPedalBracketIsDrawnUnderItsBar)
{
    ASSERT_EQ (Import (MusicXmlFixture::RealFileCase ("pedal-lines-every-bar.musicxml")), 0);
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-pedal-brackets.png");
    LayOutFirstPage (*m_score);
    const auto pedals = RoadMapItems (*m_score, 0, PEDAL_OBJ);
    ASSERT_EQ (pedals.size(), 5u);
    juce::Rectangle<int> before;
    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const CStaff& staff = *m_score->GetBar (b)->GetLine()->GetStaff (0);
        const float space = staff.GetSpaceSize (1);
        const auto box = InkBox (*m_score, b, *pedals[static_cast<std::size_t> (b)]);
        ASSERT_FALSE (box.isEmpty()) << "no ink";
        EXPECT_NEAR (box.getX(), NotesX (*m_score, b, 0), 1.5 * space) << "begins at the first note";
        EXPECT_GT (box.getRight(), NotesX (*m_score, b, 1440) + space) << "reaches past the last note";
        EXPECT_GE (box.getWidth(), 6.0f * space) << "a bracket, not a stub";
        EXPECT_GT (box.getY(), staff.GetBottomLineY (1)) << "under the lower staff";
        if (! before.isEmpty())
        {
            EXPECT_GT (box.getX(), before.getRight()) << "apart from the bracket before";
        }
        before = box;
    }
    CRecordingArtist artist;
    artist.RecordPage (*m_score, 0, false);
    EXPECT_TRUE (DrawnGlyphBoxes::Boxes (artist, { CPedal::PEDAL_GLYPH }).empty()) << "a Ped. sign the file does not ask for";
    gScore = nullptr;
}

// A one-staff piano part whose directions come after a backup and some of
// the second voice's notes: each stands at the running position where the
// file writes it (the second voice's durations read so far), plus its
// offset, not at the measure's first beat. Pedal lines start and stop
// there; words, dynamics and hairpins share the same reading.
TEST_F (MusicXmlRoadMapTest, DirectionsAfterABackupStandWhereTheyAreWritten)
{
    ASSERT_EQ (Import (MusicXmlFixture::RealFileCase ("pedal-after-second-voice.musicxml")), 0);
    const auto pedals = RoadMapItems (*m_score, 0, PEDAL_OBJ);
    ASSERT_EQ (pedals.size(), 2u);
    struct TPedalCase
    {
        const char* what;
        int measure, clock, endBars, endClock;
    };
    const TPedalCase pedalCases[] = {
        { "started after two quarters of voice 2, stopped after a half of the next measure's", 0, 960, 1, 960 },
        { "started before voice 2 with an offset of a quarter, stopped after three quarters with an offset of an eighth", 2, 480, 0, 1680 },
    };
    for (std::size_t i = 0; i < std::size (pedalCases); ++i)
    {
        const TPedalCase& c = pedalCases[i];
        SCOPED_TRACE (c.what);
        auto& pedal = static_cast<CPedal&> (*pedals[i]);
        EXPECT_EQ (pedal.GetClock(), c.clock);
        EXPECT_EQ (pedal.m_slot, m_score->GetTrkBar (0, c.measure)->ClockToSlot (c.clock));
        EXPECT_EQ (pedal.m_endBar, c.endBars);
        EXPECT_EQ (pedal.m_endSlot, m_score->GetTrkBar (0, c.measure + c.endBars)->ClockToSlot (c.endClock));
    }

    struct TMarkCase
    {
        const char* what;
        TItemType type;
        std::vector<int> clocks;
    };
    const TMarkCase markCases[] = {
        { "words after a quarter of voice 2", TEXT_OBJ, { 480 } },
        { "p after two quarters, f after three", DYNAMIC_OBJ, { 960, 1440 } },
        { "a crescendo from the p", HAIRPIN_OBJ, { 960 } },
    };
    for (const TMarkCase& c : markCases)
    {
        SCOPED_TRACE (c.what);
        std::vector<int> clocks;
        for (CBarItem* item : Items (*m_score->GetTrkBar (0, 3), c.type))
            clocks.push_back (item->GetClock());
        std::sort (clocks.begin(), clocks.end());
        EXPECT_EQ (clocks, c.clocks);
    }
}

// How starts, stops and changes pair up when the file writes them at one
// place, and which lines show the sign; every line names the sustain
// controller.
TEST_F (MusicXmlRoadMapTest, PedalStartsStopsAndSigns)
{
    const auto measure = [] (const juce::String& content) {
        return "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>" + content
               + "</measure>";
    };
    const auto pedal = [] (const juce::String& attributes) { return "<direction><direction-type><pedal " + attributes + "/></direction-type></direction>"; };
    const juce::String quarter = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>";
    struct TCase
    {
        const char* what;
        juce::String measure;
        // Start and end clock of each pedal line, its kind.
        std::vector<std::array<int, 3>> lines;
    };
    const TCase cases[] = {
        { "the next start written before the stop at one place ends the first there, and the stop is that one's",
          measure (pedal ("type=\"start\" line=\"yes\"") + quarter + quarter + pedal ("type=\"start\" line=\"yes\"") + pedal ("type=\"stop\" line=\"yes\"")
                   + quarter + quarter + pedal ("type=\"stop\" line=\"yes\"")),
          { { 0, 960, CPedal::NOTCHED }, { 960, 1920, CPedal::NOTCHED } } },
        { "a line with sign=\"yes\" begins with the sign",
          measure (pedal ("type=\"start\" line=\"yes\" sign=\"yes\"") + quarter + quarter + pedal ("type=\"stop\" line=\"yes\"") + quarter + quarter),
          { { 0, 960, CPedal::WITH_SIGN } } },
        { "no line attribute makes the signs, no line", measure (pedal ("type=\"start\"") + quarter + pedal ("type=\"stop\"") + quarter + quarter + quarter),
          {} },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_EQ (ImportMeasures (c.measure), 0);
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        const auto lines = Items (trkBar, PEDAL_OBJ);
        ASSERT_EQ (lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const auto& line = static_cast<CPedal&> (*lines[i]);
            EXPECT_EQ (line.GetClock(), c.lines[i][0]) << i;
            EXPECT_EQ (line.m_endSlot, std::min (CPedal::LAST_SLOT, trkBar.ClockToSlot (c.lines[i][1]))) << i << " " << line.m_endBar << " " << line.m_slot;
            EXPECT_EQ (line.m_kind, c.lines[i][2]) << i;
            // The sustain pedal, named as a line drawn from the palette names it.
            EXPECT_EQ (line.m_playback.m_ctrlNum[0], CPedal::SUSTAIN_CONTROLLER + 1) << i;
            EXPECT_EQ (line.m_playback.m_ctrlValue[0], CPedal::MAX_CONTROLLER_VALUE) << i;
        }
        if (c.lines.empty())
        {
            EXPECT_EQ (Items (trkBar, SYMBOL_OBJ).size(), 2u);
        }
    }
}

// Five metronome marks written together at the measure's start, each with
// the offset of its beat: each mark stands at its own beat, without the
// parentheses the file turns off, and the playback's tempo map changes at
// every beat to its number.
TEST_F (MusicXmlRoadMapTest, WrittenOutRitardandoStandsAndPlaysBeatByBeat)
{
    ASSERT_EQ (Import (MusicXmlFixture::RealFileCase ("written-out-ritardando.musicxml")), 0);
    const auto tempos = TemposOf (*m_score, 0);
    ASSERT_EQ (tempos.size(), 5u);
    const int numbers[] = { 64, 60, 56, 52, 50 };
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        const CTempo& tempo = *tempos[static_cast<std::size_t> (i)];
        EXPECT_EQ (tempo.GetClock(), 480 * i);
        EXPECT_EQ (tempo.m_displayedValue, numbers[i] * 100);
        EXPECT_FALSE (tempo.HasFlag1 (CTempo::HAS_PAREN));
        if (i > 0)
        {
            EXPECT_GT (tempo.GetSlot(), tempos[static_cast<std::size_t> (i - 1)]->GetSlot());
        }
    }
    std::vector<std::pair<int, int>> changes;
    for (const TTempoEntry& entry : m_score->m_tempoMap.m_entries)
        if (entry.bar == 0)
            changes.emplace_back (entry.clock, entry.quarterTempo);
    const std::vector<std::pair<int, int>> expected { { 0, 6400 }, { 480, 6000 }, { 960, 5600 }, { 1440, 5200 }, { 1920, 5000 } };
    EXPECT_EQ (changes, expected);

    // On the drawn page each mark begins over its own beat's note, its ink
    // clear of the next mark's.
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-written-out-ritardando.png");
    LayOutFirstPage (*m_score);
    const float space = m_score->GetLine (0)->GetStaff (0)->GetSpaceSize (0);
    juce::Rectangle<int> before;
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        const auto box = InkBox (*m_score, 0, *tempos[static_cast<std::size_t> (i)]);
        ASSERT_FALSE (box.isEmpty()) << "no ink";
        EXPECT_NEAR (box.getX(), NotesX (*m_score, 0, 480 * i), 1.5 * space) << "over its beat";
        if (! before.isEmpty())
        {
            EXPECT_GT (box.getX(), before.getRight()) << "overprints the mark before, which ends at " << before.getRight();
        }
        before = box;
    }
    gScore = nullptr;
}

// The road map's words: both lines of "Solo over form" / "After solos, D.C
// al Coda" kept in one text of two lines; the To Coda's coda (the music
// font's U+E048, which the words' text font lacks) made the jump mark's own
// sign, drawn from the music font. The page is kept beside the program as
// real-road-map.png.
TEST_F (MusicXmlRoadMapTest, RoadMapKeepsEveryLineAndItsSigns)
{
    ASSERT_EQ (Import (MusicXmlFixture::RealFileCase ("road-map-words-and-codas.musicxml")), 0);
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-road-map.png");
    const auto texts = RoadMapItems (*m_score, 0, TEXT_OBJ);
    ASSERT_EQ (texts.size(), 2u);
    const auto& words = static_cast<CText&> (*texts[0]);
    EXPECT_EQ (words.GetText(), "Solo over form\nAfter solos, D.C al Coda");
    EXPECT_EQ (words.m_noStyles, 0);
    EXPECT_EQ (words.GetNumBreaks(), 2);
    // The To Coda jump of measure 2 shows its sign as the mark's coda.
    const CBarItem* jump = m_score->GetBar (1)->GetJump (0);
    ASSERT_NE (jump, nullptr);
    EXPECT_EQ (static_cast<const CTextJumper&> (*jump).GetText(), "To Coda #2");
}

// Words and a dynamic no mark has, as styled text: lines, signs of the
// music font and dynamic letters each in their font.
TEST_F (MusicXmlRoadMapTest, WordsAndUnnamedDynamicsAsStyledText)
{
    struct TCase
    {
        const char* what;
        juce::String text;
        juce::String expected;
        // Characters that begin a run, and whether it is the music font.
        std::vector<std::pair<int, bool>> runs;
    };
    const auto dynamic = [] (const juce::String& words) { return CMusicXmlDirectionItems::DynamicLetters (words); };
    const TCase cases[] = {
        { "one line in one font stays a single font", "rit.", "rit.", {} },
        { "a line break keeps both lines", "Solo over form\r\nAfter solos", "Solo over form\nAfter solos", {} },
        { "a private-use sign is the music font's", juce::String ("To Coda ") + juce::String::charToString (0xE048), juce::String ("To Coda ") + juce::String::charToString (0xE048),
          { { 0, false }, { 8, true } } },
        { "Unicode's coda is the music font's coda", juce::String::charToString (0x1D10C), juce::String::charToString (0xE048), { { 0, true } } },
        { "fmf is three dynamic letters", dynamic ("fmf"), juce::String::charToString (0xE522) + juce::String::charToString (0xE521) + juce::String::charToString (0xE522),
          { { 0, true } } },
        { "sempre p keeps the word and sets the letter", dynamic ("sempre p"), "sempre " + juce::String::charToString (0xE520), { { 0, false }, { 7, true } } },
    };
    const TFontInfo words = gFallbackFont;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto content = CMusicXmlDirectionItems::WordsContent (c.text, words, 20);
        EXPECT_EQ (content.text, c.expected);
        ASSERT_EQ (content.runs.size(), c.runs.size());
        for (std::size_t i = 0; i < c.runs.size(); ++i)
        {
            EXPECT_EQ (content.runs[i].start, c.runs[i].first) << i;
            EXPECT_EQ (content.runs[i].font.m_id == gMusicFont.m_id, c.runs[i].second) << i;
        }
    }
}

// "fmf" under the staff is printed, as the dynamics' letters of the music
// font; the page is kept beside the program as real-other-dynamics.png.
TEST_F (MusicXmlRoadMapTest, UnnamedDynamicPrintsInTheDynamicsLetters)
{
    ASSERT_EQ (Import (MusicXmlFixture::RealFileCase ("other-dynamics-fmf.musicxml")), 0);
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-other-dynamics.png");
    const auto texts = RoadMapItems (*m_score, 0, TEXT_OBJ);
    ASSERT_EQ (texts.size(), 1u);
    const auto& text = static_cast<CText&> (*texts[0]);
    EXPECT_EQ (text.GetText(), juce::String::charToString (0xE522) + juce::String::charToString (0xE521) + juce::String::charToString (0xE522));
    ASSERT_NE (text.GetSingleFont(), nullptr);
    EXPECT_EQ (text.GetSingleFont()->m_id, gMusicFont.m_id);
    EXPECT_GE (text.m_vOffset, 0) << "its box begins at the staff's top line or lower, the letters on the dynamics row under the staff";
}
