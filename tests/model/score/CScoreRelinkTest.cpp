// The score's relinking, jump links, carried key state and timing: measure
// starts in milliseconds under tempo changes, dotted beats and fermatas.

#include "app/ProgramGlobals.h"
#include "model/items/ItemFieldOffsets.h"
#include "items/ItemLinks.h"
#include "model/items/CTrkBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTiming.h"
#include "model/score/CStaff.h"
#include "notation/CKeySig.h"
#include "notation/CRest.h"
#include "notation/NoteFixture.h"
#include "prefs/TEngraverSettings.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iterator>
#include <vector>

namespace
{
    class ScoreRelinkTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // Sets every measure to a tempo of quarter notes (hundredths per minute).
    void SetTempo (CScore& score, int tempo, int noteValue = 3, int dotted = 0)
    {
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CBar& bar = *score.GetBar (b);
            bar.m_tempo = static_cast<std::uint16_t> (tempo);
            bar.m_tempoNoteHead = noteValue;
            bar.m_tempoNoteDot = dotted;
        }
    }

    // Adds a bar-level record of a type and length, zeroed, shaped by a callback.
    CBarItem* AddBarRecord (CBar& bar, TItemType type, int length, const std::function<void (CBarItem&)>& shape)
    {
        std::array<std::uint8_t, 256> bytes {};
        auto* item = reinterpret_cast<CBarItem*> (bytes.data());
        item->m_type = type;
        item->m_length = static_cast<std::int16_t> (length);
        shape (*item);
        return bar.AddBarItem (*item);
    }

    // A tempo mark at a clock: a tempo in beats of a note value.
    CBarItem* AddTempoMark (CBar& bar, int clock, int tempo, int noteValue, bool dotted = false)
    {
        return AddBarRecord (bar, TEMPO_OBJ, 122, [&] (CBarItem& item) {
            item.m_clock = static_cast<std::int16_t> (clock);
            item.SetRecordByte (TempoField::FLAGS, (noteValue << 4) | (dotted ? 0x04 : 0));
            item.SetRecordInt16 (TempoField::VALUE, tempo);
        });
    }

    // A jump item of a kind.
    CBarItem* AddJump (CBar& bar, int kind, TItemType type = JUMPER_OBJ, int span = 1)
    {
        return AddBarRecord (bar, type, type == ENDING_OBJ ? 114 : 30, [&] (CBarItem& item) {
            item.SetRecordByte (JumperField::KIND, kind);
            item.SetRecordInt16 (26, span);
        });
    }

    // The target of the measure's first jump item of a kind (any kind: -1).
    int JumpTarget (CScore& score, int bar, int kind = -1)
    {
        for (int n = 0;; ++n)
        {
            CBarItem* jump = score.GetBar (bar)->GetJump (n);
            if (jump == nullptr)
                return -99;
            if (kind < 0 || jump->GetRecordByte (JumperField::KIND) == kind)
                return jump->GetRecordInt16 (26);
        }
    }
}

// 4/4 at quarter = 120: two seconds a measure; a tempo mark at 960 of
// measure 2 doubles the speed from there on, one at clock 0 of measure 5
// changes that measure's own tempo.
TEST_F (ScoreRelinkTest, MeasureStartsWithTempoChanges)
{
    CScore score;
    ScoreFixture::Build (score, 1, 8, 4, 2);
    SetTempo (score, 12000);
    score.RelinkAll (false);
    score.RecalcTiming();
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ (score.GetBar (b)->m_smpteTime, 2000 * b) << "measure " << b;
    EXPECT_EQ (score.m_totalTime, 16000);

    AddTempoMark (*score.GetBar (2), 960, 24000, 3);
    AddTempoMark (*score.GetBar (5), 0, 6000, 3);
    score.RecalcTiming();
    const int expected[8] = { 0, 2000, 4000, 5500, 6500, 7500, 11500, 15500 };
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ (score.GetBar (b)->m_smpteTime, expected[b]) << "measure " << b;
    EXPECT_EQ (score.m_totalTime, 19500);
    EXPECT_EQ (score.GetBar (2)->m_tempo, 12000);   // the mark at 960 only enters the map
    EXPECT_EQ (score.GetBar (3)->m_tempo, 24000);
    EXPECT_EQ (score.GetBar (5)->m_tempo, 6000);    // the mark at clock 0 is the measure's own

    // Entries: every measure start and the mark at 960, in clock order.
    ASSERT_EQ (score.m_tempoMap.m_entries.size(), 9u);
    EXPECT_EQ (score.m_tempoMap.m_entries[3].clock, 2 * 1920 + 960);
    EXPECT_EQ (score.m_tempoMap.m_entries[3].bar, 2);
    EXPECT_EQ (score.m_tempoMap.m_entries[3].quarterTempo, 24000);
}

// A dotted-quarter beat at 120 is a quarter at 180; tempos outside
// 1000-30000 are kept to it.
TEST_F (ScoreRelinkTest, DottedBeatTempo)
{
    EXPECT_EQ (TempoToQuarterBpm (12000, 3, true), 18000);
    EXPECT_EQ (TempoToQuarterBpm (500, 3, false), 1000);
    EXPECT_EQ (TempoToQuarterBpm (40000, 3, false), 30000);
    EXPECT_EQ (TempoToQuarterBpm (6000, 2, false), 12000);

    CScore score;
    ScoreFixture::Build (score, 1, 4, 4, 1);
    SetTempo (score, 12000, 3, 1);
    score.RelinkAll (false);
    score.RecalcTiming();
    // 1920 clocks × 12500 / 18000 = 1333.3 ms a measure, whole ms per stretch.
    EXPECT_EQ (score.GetBar (1)->m_smpteTime, 1333);
    EXPECT_EQ (score.GetBar (3)->m_smpteTime, 3999);
    score.RecalcBars();
    EXPECT_EQ (score.GetBar (3)->m_smpteTime, 4000);   // the full pass sums exactly
}

// A fermata on a rest with a two-second pause in measure 2 delays measures
// 3 and later and the total time by 2000 ms.
TEST_F (ScoreRelinkTest, FermataPause)
{
    CScore score;
    ScoreFixture::Build (score, 1, 5, 5, 1);
    SetTempo (score, 12000);
    score.RelinkAll (false);

    CTrkBar* trkBar = score.GetTrkBar (0, 2);
    ASSERT_NE (trkBar, nullptr);
    auto restBytes = NoteFixture::Storage (REST_OBJ, CRest::FIXED_SIZE);
    auto* rest = reinterpret_cast<CRest*> (trkBar->InsertItem (*reinterpret_cast<CBarItem*> (restBytes.data()), false));
    ASSERT_NE (rest, nullptr);
    TNoteMark fermata = TNoteMark::Make();
    CRawHead::SetMark (fermata, 39, 0);
    fermata.m_playback.m_pauseValue = 20;
    fermata.m_playback.m_flags |= 0x20;
    ASSERT_NE (rest->ToggleMark (*trkBar->GetItems(), fermata), nullptr);

    score.RecalcTiming();
    const int expected[5] = { 0, 2000, 4000, 8000, 10000 };
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (score.GetBar (b)->m_smpteTime, expected[b]) << "measure " << b;
    EXPECT_EQ (score.m_totalTime, 12000);
    ASSERT_EQ (score.m_pauses.size(), 1u);
    EXPECT_EQ (score.m_pauses[0].bar, 2);
}

// Symbols that hold the music (asked of the symbol class): a fermata,
// breath mark or caesura whose playback asks for a pause adds it; a muted
// one, one that asks for none, another glyph or a record too short for its
// playback adds nothing.
TEST_F (ScoreRelinkTest, SymbolPauses)
{
    InstallItemLinks();
    struct TCase
    {
        const char* name;
        int code;
        bool pause;
        bool muted;
        int length;
        int expectedDelay;
    };
    const TCase cases[] = {
        { "fermata above", 0xE4C0, true, false, SymbolField::RECORD_LENGTH, 1500 },
        { "fermata below", 0xE4C1, true, false, SymbolField::RECORD_LENGTH, 1500 },
        { "breath mark", 0xE4CE, true, false, SymbolField::RECORD_LENGTH, 1500 },
        { "caesura", 0xE4D1, true, false, SymbolField::RECORD_LENGTH, 1500 },
        { "no pause asked", 0xE4C0, false, false, SymbolField::RECORD_LENGTH, 0 },
        { "muted", 0xE4C0, true, true, SymbolField::RECORD_LENGTH, 0 },
        { "another glyph", 0xE4C2, true, false, SymbolField::RECORD_LENGTH, 0 },
        { "cut short", 0xE4C0, true, false, 40, 0 },
    };
    for (const TCase& c : cases)
    {
        CScore score;
        ScoreFixture::Build (score, 1, 4, 4, 1);
        SetTempo (score, 12000);
        score.RelinkAll (false);
        std::array<std::uint8_t, SymbolField::RECORD_LENGTH> bytes {};
        auto* symbol = reinterpret_cast<CBarItem*> (bytes.data());
        symbol->m_type = SYMBOL_OBJ;
        symbol->m_length = static_cast<std::int16_t> (c.length);
        symbol->m_clock = 480;
        if (c.muted)
            symbol->m_flags |= BAR_ITEM_MUTE;
        symbol->SetRecordInt16 (SymbolField::DATA, static_cast<std::int16_t> (c.code));
        bytes[SymbolField::PLAYBACK] = c.pause ? 0x20 : 0;
        bytes[SymbolField::PLAYBACK + 8] = 15;   // tenths of a second
        ASSERT_NE (score.GetTrkBar (0, 1)->InsertItem (*symbol, false), nullptr) << c.name;

        score.RecalcBars();
        EXPECT_EQ (score.GetBar (1)->m_smpteTime, 2000) << c.name;
        EXPECT_EQ (score.GetBar (2)->m_smpteTime, 4000 + c.expectedDelay) << c.name;
        EXPECT_EQ (score.m_totalTime, 8000 + c.expectedDelay) << c.name;
    }
}

// Meters show where they change: inside a system the measure shows it, at a
// system's start its staves do (and a courtesy signature closes the system
// before when the meter asks for one); the staves of each system take their
// track's switches and the carried key; a measure knows its longest reach.
TEST_F (ScoreRelinkTest, MeterChangesAndSystemStaves)
{
    CScore score;
    ScoreFixture::Build (score, 2, 6, 2, 3);
    for (int b = 0; b < 6; ++b)
        score.GetBar (b)->m_meter.SetShowMain (true);
    score.GetBar (3)->m_meter.m_topNum = 3;            // 3/4 inside system 1
    score.GetBar (4)->m_meter.SetShowAtBreaks (true);   // 4/4 again at system 2
    CTrack& second = *score.GetTrack (1);
    second.m_staffFlags = static_cast<std::uint8_t> ((second.m_staffFlags | 0x02 | 0x80) & ~0x04);   // clefs, hideSingleClefs, no meters
    score.GetTrack (0)->m_staffFlags |= 0x02 | 0x04 | 0x08;
    score.GetTrack (0)->m_key = 9;
    score.RelinkAll (false);
    auto sig = NoteFixture::Storage (KEYSIG_OBJ, CKeySig::RECORD_LENGTH);
    reinterpret_cast<CKeySig*> (sig.data())->m_key = 10;
    ASSERT_NE (score.GetTrkBar (0, 1)->InsertItem (*reinterpret_cast<CBarItem*> (sig.data()), false), nullptr);
    score.RecalcBars();

    auto showsMeter = [&] (int b) { return score.GetBar (b)->IsShowMeter(); };
    EXPECT_FALSE (showsMeter (0));
    EXPECT_FALSE (showsMeter (2));
    EXPECT_TRUE (showsMeter (3));
    EXPECT_FALSE (showsMeter (4));   // at a system's start the staves show it
    EXPECT_TRUE ((score.GetBar (3)->m_flags & CBar::HAS_WARNING) != 0);
    auto staffFlags = [&] (int line, int track) { return score.GetLine (line)->GetStaff (track)->m_flagsB; };
    EXPECT_NE (staffFlags (2, 0) & CStaff::FLAGB_SHOW_METER, 0);
    EXPECT_EQ (staffFlags (2, 1) & CStaff::FLAGB_SHOW_METER, 0);
    EXPECT_EQ (staffFlags (1, 0) & CStaff::FLAGB_SHOW_METER, 0);
    EXPECT_NE (staffFlags (0, 1) & CStaff::FLAGB_HIDE_METER, 0);
    EXPECT_NE (staffFlags (0, 1) & CStaff::FLAGB_SHOW_CLEF, 0);
    EXPECT_EQ (staffFlags (1, 1) & CStaff::FLAGB_SHOW_CLEF, 0);   // single clefs hidden after the first system
    EXPECT_NE (staffFlags (1, 0) & CStaff::FLAGB_SHOW_CLEF, 0);
    // The key change in measure 1 reaches the staves of the later systems.
    EXPECT_EQ (score.GetLine (1)->GetStaff (0)->GetKey(), 10);
    EXPECT_EQ (score.GetLine (2)->GetStaff (0)->GetKey(), 10);

    // An ending over three measures gives its measure a reach of 3.
    AddJump (*score.GetBar (1), 9, ENDING_OBJ, 3);
    score.RecalcBars();
    EXPECT_EQ (score.GetBar (1)->m_maxCrossBar, 3);
    EXPECT_EQ (score.GetBar (2)->m_maxCrossBar, 0);
}

// Hundreds of measures: clocks and milliseconds stay exact.
TEST_F (ScoreRelinkTest, LongScoreTiming)
{
    CScore score;
    ScoreFixture::Build (score, 1, 600, 6, 10);
    SetTempo (score, 3000);   // a slow 30 quarter notes a minute: 8 s a measure
    score.RelinkAll (false);
    score.RecalcTiming();
    EXPECT_EQ (score.GetBar (599)->m_scoreTime, 599 * 1920);
    EXPECT_EQ (score.GetBar (599)->m_smpteTime, 599 * 8000);
    EXPECT_EQ (score.m_totalTime, 600LL * 8000);
}

// Numbers, counts and hidden measures: a pickup is not counted, a
// multi-measure rest of 4 at measure 10 hides 11-13 and shows 14.
TEST_F (ScoreRelinkTest, RelinkCountsAndHides)
{
    CScore score;
    ScoreFixture::Build (score, 2, 20, 5, 2);
    score.GetBar (0)->m_flags |= CBar::PICKUP;
    score.GetBar (0)->m_actualLength = 0;
    score.GetBar (10)->m_multiBarAmount = 4;
    score.GetBar (12)->m_flags |= CBar::HIDDEN;
    score.RelinkAll (false);

    EXPECT_EQ (score.GetBar (1)->m_actualNumber, 0);
    EXPECT_EQ (score.GetBar (5)->m_actualNumber, 4);
    for (int b = 0; b < 20; ++b)
    {
        const bool hidden = b >= 11 && b <= 13;
        EXPECT_EQ (score.GetBar (b)->IsHidden(), hidden) << "measure " << b;
        EXPECT_EQ (score.GetBar (b)->m_number, b);
        EXPECT_EQ (score.GetBar (b)->m_scoreTime, 1920 * b);
    }
    EXPECT_EQ (score.GetLine (2)->m_numPhysicalBars, 2);   // measures 10-14: 10 and 14 shown
    EXPECT_EQ (score.GetLine (2)->m_firstBar, 10);
    EXPECT_EQ (score.GetLine (3)->m_pageNumber, 1);
    EXPECT_TRUE (score.GetLine (1)->m_lastOnPage);
    EXPECT_TRUE (score.GetLine (2)->m_firstOnPage);
    EXPECT_EQ (score.GetBar (12)->GetLine(), score.GetLine (2));
    EXPECT_EQ (score.GetTrkBar (1, 7)->m_track, 1);
    EXPECT_EQ (score.GetTrkBar (1, 7)->GetBarIndex(), 7);
    EXPECT_TRUE (score.GetTrkBar (1, 19)->IsLastElement());
}

// Recalculating the measures gives each its opening and closing room from
// its barlines: the notes of a measure opened by a start repeat stand clear
// of the dots, and an end repeat keeps its room before the barline.
TEST_F (ScoreRelinkTest, RecalcGivesBarlineRoom)
{
    CScore score;
    ScoreFixture::Build (score, 1, 4, 4, 1);
    gEngraver.barToOther = 75;
    gEngraver.endOfBarSpace = 100;
    score.m_settings.doubleBarAtEnd = false;
    score.GetBar (1)->m_barTypes = 0x02;   // start repeat
    score.GetBar (2)->m_barTypes = 0x30;   // end repeat
    for (int b = 0; b < 4; ++b)
        score.GetBar (b)->m_notesOffset = 0;
    score.RecalcBars();

    struct TCase
    {
        int bar;
        int notesOffset;
        int rightGap;
    };
    const TCase cases[] = {
        { 0, 75, 100 },
        { 1, 200 + 75, 100 },
        { 2, 75, 100 + 250 },
        { 3, 18 + 75, 100 + 50 },   // after the end repeat; the score's last
    };
    for (const TCase& c : cases)
    {
        const CBar& bar = *score.GetBar (c.bar);
        EXPECT_EQ (static_cast<int> (bar.m_notesOffset), c.notesOffset) << "measure " << c.bar;
        EXPECT_EQ (static_cast<int> (bar.m_rightGap), c.rightGap) << "measure " << c.bar;
    }
}

// Extending: a 50-measure score whose one system holds 10 gets four more of
// 10; when the last system holds none, new systems take the engraver's bars
// per system and the walk still ends.
TEST_F (ScoreRelinkTest, ExtendAppendsSystems)
{
    CScore score;
    ScoreFixture::Build (score, 1, 50, 50, 1);
    score.GetLine (0)->m_numBars = 10;
    score.RelinkAll (true);
    ASSERT_EQ (score.GetNumLines(), 5);
    for (int l = 0; l < 5; ++l)
    {
        EXPECT_EQ (score.GetLine (l)->m_numBars, 10);
        EXPECT_EQ (score.GetLine (l)->m_firstBar, 10 * l);
    }
    EXPECT_EQ (score.GetPage (0)->m_numLines, 5);

    CScore empty;
    ScoreFixture::Build (empty, 1, 7, 7, 1);
    empty.GetLine (0)->m_numBars = 0;
    empty.m_engraver.barsPerLine = 0;
    empty.RelinkAll (true);
    EXPECT_EQ (empty.GetNumLines(), 8);
    EXPECT_EQ (empty.GetLine (7)->m_firstBar, 6);
}

// Segno, coda, D.S., D.C. and repeats find their measures; stacks without
// entries give -1 and endings are cut to the score and counted.
TEST_F (ScoreRelinkTest, JumpTargets)
{
    CScore score;
    ScoreFixture::Build (score, 1, 12, 4, 3);
    AddJump (*score.GetBar (2), 0);            // segno
    AddJump (*score.GetBar (3), 2);            // To Coda
    AddJump (*score.GetBar (6), 3);            // D.S. al Coda
    AddJump (*score.GetBar (7), 3);            // D.S. with no segno left
    AddJump (*score.GetBar (8), 1);            // coda
    AddJump (*score.GetBar (8), 5);            // D.C. al Coda
    score.GetBar (4)->SetLeftType (2);         // start repeat
    AddJump (*score.GetBar (5), 8);            // repeat
    AddJump (*score.GetBar (9), 8);            // repeat with no start of its own
    AddJump (*score.GetBar (10), 9, ENDING_OBJ, 1);
    AddJump (*score.GetBar (11), 10, ENDING_OBJ, 4);
    score.GetBar (10)->SetRightType (3);
    score.RelinkAll (false);

    EXPECT_EQ (JumpTarget (score, 2), -1);
    EXPECT_EQ (JumpTarget (score, 6), 2);
    EXPECT_EQ (JumpTarget (score, 7), -1);
    EXPECT_EQ (JumpTarget (score, 3), 8);      // the To Coda learns the coda's measure
    EXPECT_EQ (JumpTarget (score, 8, 1), -1);
    EXPECT_EQ (JumpTarget (score, 8, 5), 0);
    EXPECT_EQ (JumpTarget (score, 5), 4);
    EXPECT_EQ (JumpTarget (score, 9), 6);      // just after the repeated section before it
    EXPECT_EQ (JumpTarget (score, 11), 1);     // cut to the score's end
    EXPECT_EQ (score.GetBar (10)->FindEnding()->GetRecordByte (21), 2);
    EXPECT_EQ (score.GetBar (11)->FindEnding()->GetRecordByte (21), 1);
    EXPECT_EQ (score.GetBar (11)->m_underEndingBar, -1);
}

// Seventeen segnos: the stack keeps sixteen, the D.S. still finds the latest kept.
TEST_F (ScoreRelinkTest, JumpStacksAreBounded)
{
    CScore score;
    ScoreFixture::Build (score, 1, 18, 18, 1);
    for (int b = 0; b < 17; ++b)
        AddJump (*score.GetBar (b), 0);
    AddJump (*score.GetBar (17), 4);
    score.RelinkAll (false);
    EXPECT_EQ (JumpTarget (score, 17), 15);
}

// Key signatures learn the key they replace and their width; one repeating
// the key in force is dropped; a courtesy signature marks its measure.
TEST_F (ScoreRelinkTest, CarriedKeys)
{
    CScore score;
    ScoreFixture::Build (score, 1, 6, 4, 1);
    SetTempo (score, 12000);
    score.RelinkAll (false);

    auto addSig = [&] (int bar, int key, int cancel, bool courtesy = false) {
        auto bytes = NoteFixture::Storage (KEYSIG_OBJ, CKeySig::RECORD_LENGTH);
        auto* sig = reinterpret_cast<CKeySig*> (bytes.data());
        sig->m_key = static_cast<std::int8_t> (key);
        sig->SetCancelType (cancel);
        sig->SetFlag (CKeySig::COURTESY, courtesy);
        return static_cast<CKeySig*> (score.GetTrkBar (0, bar)->InsertItem (*sig, false));
    };
    CKeySig* first = addSig (1, 10, 2);    // three sharps
    CKeySig* same = addSig (2, 10, 2);     // repeats it
    CKeySig* down = addSig (4, 8, 1);      // one sharp, all cancelled
    CKeySig* warn = addSig (3, 8, 1, true);
    score.RecalcBars();

    EXPECT_EQ (first->m_prevKey, 0);
    EXPECT_EQ (first->m_numSpaces, 3);
    EXPECT_EQ (score.GetBar (1)->m_keySigWidth, 3 * 97);
    EXPECT_TRUE (same->IsDeleted());
    EXPECT_EQ (down->m_prevKey, 10);
    EXPECT_EQ (down->m_numSpaces, 4);
    EXPECT_FALSE (down->IsDeleted());
    // Measure 4 opens the second system: its staff draws the key.
    EXPECT_TRUE (down->HasFlag (CKeySig::DONT_SHOW));
    EXPECT_EQ (score.GetLine (1)->GetStaff (0)->GetKey(), 8);
    EXPECT_TRUE ((score.GetBar (3)->m_flags & CBar::HAS_WARNING) != 0);
    EXPECT_EQ (score.GetBar (3)->m_warningWidth, 400);
    EXPECT_EQ (warn->m_prevKey, 10);
    EXPECT_EQ (score.GetTrkBar (0, 5)->m_keyAtStart, 8);
    EXPECT_EQ (score.GetTrkBar (0, 1)->m_keyAtStart, 0);
}

// A gradual change over 300 measures of 4/4 (576000 clocks) keeps its times:
// the steps rise in clock order and the last lands on the end.
TEST_F (ScoreRelinkTest, TempoRampOverHundredsOfMeasures)
{
    TTempoMap map;
    const int end = 300 * 1920;
    ASSERT_TRUE (map.AddTempoRamp (0, 0, end, 6000, 12000, 3, false));
    ASSERT_GT (map.m_entries.size(), 2u);
    EXPECT_EQ (map.m_entries.front().clock, 0);
    EXPECT_EQ (map.m_entries.front().value, 6000);
    EXPECT_EQ (map.m_entries.back().value, 12000);
    EXPECT_EQ (map.m_entries.back().clock, end);
    for (std::size_t i = 1; i < map.m_entries.size(); ++i)
    {
        EXPECT_GT (map.m_entries[i].clock, map.m_entries[i - 1].clock);
        EXPECT_GT (map.m_entries[i].value, map.m_entries[i - 1].value);
    }

    // A span under one step changes nothing; one clock per entry.
    EXPECT_TRUE (map.AddTempoRamp (0, 100, 219, 6000, 9000, 3, false));
    ASSERT_TRUE (map.InsertTempoChange (0, 0, 5000, 5000));
    EXPECT_EQ (map.m_entries.front().quarterTempo, 5000);
}

namespace
{
    // What the relinking and the recalculation give a measure and its
    // track-bars, its system and the system's staves, in one line to compare.
    juce::String MeasureFacts (CScore& score, int b, bool withEnding)
    {
        juce::String facts;
        const auto add = [&facts] (const char* name, auto value) {
            facts << name << " " << juce::String (static_cast<juce::int64> (value)) << ", ";
        };
        const CBar& bar = *score.GetBar (b);
        add ("number", bar.m_number);
        add ("system", bar.m_lineIndex);
        add ("clock", bar.m_scoreTime);
        add ("counted", bar.m_actualNumber);
        add ("numbered by", bar.m_barNumberBar);
        add ("flags", bar.m_flags);
        add ("last", bar.IsLastElement());
        add ("notes at", bar.m_notesOffset);
        add ("right gap", bar.m_rightGap);
        add ("key room", bar.m_keySigWidth);
        add ("warning", bar.m_warningWidth);
        add ("reach", bar.m_maxCrossBar);
        add ("x", bar.m_xPos);
        add ("width", bar.m_width);
        add ("tempo", bar.m_tempo);
        add ("beat", bar.m_tempoNoteHead);
        add ("dotted", bar.m_tempoNoteDot);
        if (withEnding)
            add ("under ending", bar.m_underEndingBar);
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            const CTrkBar& trkBar = *score.GetTrkBar (t, b);
            facts << "track " << t << ": ";
            add ("number", trkBar.m_number);
            add ("key", trkBar.m_keyAtStart);
            add ("atonal", trkBar.m_noKey);
            add ("last", trkBar.IsLastElement());
        }
        CLine& line = *score.GetLine (bar.m_lineIndex);
        facts << "its system: ";
        add ("number", line.m_number);
        add ("measures", line.m_numBars);
        add ("shown", line.m_numPhysicalBars);
        add ("from", line.m_firstBar);
        add ("page", line.m_pageNumber);
        add ("first on page", line.m_firstOnPage);
        add ("last on page", line.m_lastOnPage);
        add ("last", line.IsLastElement());
        add ("opening", line.m_startOffset);
        for (int t = 0; t < line.m_numStaves; ++t)
        {
            const CStaff& staff = *line.GetStaff (t);
            facts << "staff " << t << ": ";
            add ("clef", staff.m_clefs[0]);
            add ("key", staff.GetKey());
            add ("flags", staff.m_flagsA);
            add ("more flags", staff.m_flagsB);
        }
        return facts;
    }
}

// A reading adds measures one by one at the end and fills each after it is
// added, opening a new system and a new page on the way. Two scores take the
// same steps: one relinks and recalculates only the measure added (and the
// two before it), the other the whole score each time. After every measure
// added, every measure, its system and its staves read the same in both
// (where the last one stands under an ending, for the last), and so do the
// pages: the measures of the systems before the last at once, those of the
// last system once their places are asked for.
TEST_F (ScoreRelinkTest, MeasuresAddedOneByOneReadAsAfterAWholeRecalculation)
{
    // What the reading puts into the measure just added.
    const std::function<void (CScore&)> fill[] = {
        [] (CScore& s) {   // a pickup
            s.GetBar (0)->m_flags |= CBar::PICKUP;
            s.GetBar (0)->m_actualLength = 960;
        },
        [] (CScore&) {},
        [] (CScore& s) {   // three sharps in the first track
            auto sig = NoteFixture::Storage (KEYSIG_OBJ, CKeySig::RECORD_LENGTH);
            reinterpret_cast<CKeySig*> (sig.data())->m_key = 10;
            s.GetTrkBar (0, 2)->InsertItem (*reinterpret_cast<CBarItem*> (sig.data()), false);
        },
        [] (CScore& s) { s.GetBar (3)->m_barTypes = 0x30; },   // an end repeat
        [] (CScore& s) { s.GetTrkBar (1, 4)->CreateItem (CLEF_OBJ, 480)->SetValue (4); },
        [] (CScore& s) { AddJump (*s.GetBar (4), 9, ENDING_OBJ, 2); },   // an ending over 4 and 5, at its end
        [] (CScore& s) { AddTempoMark (*s.GetBar (6), 960, 6000, 3); },
        [] (CScore& s) {   // 3/4, shown
            s.GetBar (7)->m_meter.m_topNum = 3;
            s.GetBar (7)->m_meter.SetShowMain (true);
        },
        [] (CScore& s) {   // a courtesy key before the next system
            auto sig = NoteFixture::Storage (KEYSIG_OBJ, CKeySig::RECORD_LENGTH);
            auto* courtesy = reinterpret_cast<CKeySig*> (sig.data());
            courtesy->m_key = 8;
            courtesy->SetFlag (CKeySig::COURTESY, true);
            s.GetTrkBar (0, 8)->InsertItem (*reinterpret_cast<CBarItem*> (sig.data()), false);
        },
        [] (CScore& s) {   // one sharp, opening the second system
            auto sig = NoteFixture::Storage (KEYSIG_OBJ, CKeySig::RECORD_LENGTH);
            reinterpret_cast<CKeySig*> (sig.data())->m_key = 8;
            reinterpret_cast<CKeySig*> (sig.data())->SetCancelType (1);
            s.GetTrkBar (0, 9)->InsertItem (*reinterpret_cast<CBarItem*> (sig.data()), false);
        },
        [] (CScore& s) { AddJump (*s.GetBar (10), 9, ENDING_OBJ, 2); },   // an ending over the measure to come
        [] (CScore&) {},
        [] (CScore&) {},
        [] (CScore& s) { s.GetBar (13)->m_flags |= CBar::PICKUP; },
        [] (CScore&) {},
    };
    // A new system opens at 9 on the same page, a new page at 12, as the
    // reading's system and page breaks open them.
    const auto breakBefore = [] (CScore& score, int measure) {
        const bool newPage = measure == 12;
        if (newPage)
        {
            CPage* page = score.InsertPage (score.GetNumPages());
            ASSERT_NE (page, nullptr);
            page->m_numLines = 0;
            page->m_topLine = static_cast<std::int16_t> (score.GetNumLines() - 1);
        }
        CLine* line = score.InsertSystemAt (score.GetNumLines(), score.GetNumPages() - 1);
        ASSERT_NE (line, nullptr);
        line->m_numBars = 0;
        line->m_firstBar = measure;
    };
    const int count = static_cast<int> (std::size (fill));

    CScore alone, whole;
    for (CScore* score : { &alone, &whole })
    {
        ScoreFixture::BuildLaidOut (*score, 2, 1, 100, 4);
        SetTempo (*score, 12000);
        fill[0] (*score);
        score->RecalcBars();
    }
    for (int m = 1; m < count; ++m)
    {
        for (CScore* score : { &alone, &whole })
        {
            if (m == 9 || m == 12)
                breakBefore (*score, m);
            ASSERT_NE (score->InsertBarInSystem (m, score->GetNumLines() - 1), nullptr);
        }
        alone.RecalcAppendedBar();
        whole.RelinkAll (false);
        whole.RecalcBars();
        // The systems before the last have their measures placed already;
        // the last one once a reader asks for its places.
        const int lastSystem = alone.GetNumLines() - 1;
        for (int b = 0; b <= m; ++b)
        {
            if (alone.GetBar (b)->m_lineIndex != lastSystem)
            {
                ASSERT_EQ (MeasureFacts (alone, b, b == m), MeasureFacts (whole, b, b == m)) << "measure " << b << " after adding " << m << ", the last system not asked";
            }
        }
        CScoreTiming (alone).JustifyAppendedSystem();
        for (int b = 0; b <= m; ++b)
            ASSERT_EQ (MeasureFacts (alone, b, b == m), MeasureFacts (whole, b, b == m)) << "measure " << b << " after adding " << m;
        ASSERT_EQ (alone.GetNumPages(), whole.GetNumPages());
        for (int p = 0; p < alone.GetNumPages(); ++p)
        {
            const CPage& a = *alone.GetPage (p);
            const CPage& w = *whole.GetPage (p);
            EXPECT_EQ (a.m_number, w.m_number) << "page " << p << " after adding " << m;
            EXPECT_EQ (a.m_topLine, w.m_topLine) << "page " << p << " after adding " << m;
            EXPECT_EQ (a.m_numLines, w.m_numLines) << "page " << p << " after adding " << m;
            EXPECT_EQ (a.IsLastElement(), w.IsLastElement()) << "page " << p << " after adding " << m;
            EXPECT_EQ (a.m_barsPerLine, w.m_barsPerLine) << "page " << p << " after adding " << m;
        }
        for (CScore* score : { &alone, &whole })
            fill[m] (*score);
    }
}

// Measures added one by one to a long system, as a reading of a file
// without system breaks adds them, and to systems of four: each measure
// added places (sets the place of) few of the measures before it, not all
// of its system's. A place is marked before each measure is added and the
// marks overwritten are counted: a count of work. Sharing the last system
// out for every measure added placed every measure of it each time, 2,080
// places for 64 measures in one system. Once asked, every measure reads as
// after a whole recalculation.
TEST_F (ScoreRelinkTest, AMeasureAddedPlacesFewOfTheMeasuresBeforeIt)
{
    struct TCase
    {
        const char* what;
        int breakEvery;
    };
    const TCase cases[] = {
        { "one system", 0 },
        { "a system every four measures", 4 },
    };
    constexpr int count = 64;
    constexpr std::int32_t unplaced = -12345;
    for (const TCase& c : cases)
    {
        CScore alone, whole;
        for (CScore* score : { &alone, &whole })
        {
            ScoreFixture::BuildLaidOut (*score, 2, 1, 100, 100);
            score->RecalcBars();
        }
        int placed = 0;
        for (int m = 1; m < count; ++m)
        {
            for (CScore* score : { &alone, &whole })
            {
                if (c.breakEvery > 0 && m % c.breakEvery == 0)
                {
                    CLine* line = score->InsertSystemAt (score->GetNumLines(), score->GetNumPages() - 1);
                    ASSERT_NE (line, nullptr) << c.what;
                    line->m_numBars = 0;
                    line->m_firstBar = m;
                }
                ASSERT_NE (score->InsertBarInSystem (m, score->GetNumLines() - 1), nullptr) << c.what;
            }
            std::vector<std::int32_t> places;
            for (int b = 0; b <= m; ++b)
            {
                const std::int32_t place = alone.GetBar (b)->m_xPos;   // a copy: the measure's fields are packed
                places.push_back (place);
                alone.GetBar (b)->m_xPos = unplaced;
            }
            alone.RecalcAppendedBar();
            for (int b = 0; b <= m; ++b)
            {
                CBar& bar = *alone.GetBar (b);
                if (bar.m_xPos != unplaced)
                    ++placed;
                else
                    bar.m_xPos = places[static_cast<std::size_t> (b)];
            }
        }
        EXPECT_LE (placed, 3 * count) << c.what << ": " << placed << " measures placed (a count of work) while " << count << " were added";

        whole.RelinkAll (false);
        whole.RecalcBars();
        CScoreTiming (alone).JustifyAppendedSystem();
        for (int b = 0; b < count; ++b)
            ASSERT_EQ (MeasureFacts (alone, b, true), MeasureFacts (whole, b, true)) << c.what << ": measure " << b;
    }
}
