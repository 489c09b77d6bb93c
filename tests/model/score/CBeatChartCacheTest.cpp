// The beat-chart builds that take the unchanged track-bars' parts from the
// score's cache must leave every measure exactly as builds that walk every
// track-bar do: the same music is entered into two scores, one with the
// cache and one without, and after every step each measure's fields, its
// bar-level items (the chart) and every track-bar's items are compared byte
// for byte.

#include "app/ProgramGlobals.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CBeatChartCache.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/CRawHead.h"
#include "notation/CTrkBarEntry.h"
#include "notation/CTrkBarRests.h"
#include "music/PitchTables.h"
#include "music/TMeter.h"
#include "notation/TToolState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
    constexpr int CACHE_TEST_TRACKS = 3;
    constexpr int CACHE_TEST_MEASURES = 3;

    // One step of the music, applied to a score.
    struct TEntryStep
    {
        const char* what;
        std::function<void (CScore&)> apply;
    };

    // The records of an item buffer up to its end-of-bar item, as bytes.
    std::vector<std::uint8_t> ItemBytes (CItemArray* items)
    {
        std::vector<std::uint8_t> bytes;
        if (items == nullptr)
            return bytes;
        for (CBarItem* r = items->GetFirstRecord(); r != nullptr; r = items->GetRecordAfter (r))
        {
            bytes.insert (bytes.end(), r->GetBytes(), r->GetBytes() + r->m_length);
            if (r->m_type == EOB_OBJ)
                break;
        }
        return bytes;
    }

    // A record's bytes without the pointers it holds (from..to ranges kept).
    std::vector<std::uint8_t> RecordFieldBytes (const void* record, std::initializer_list<std::pair<int, int>> ranges)
    {
        std::vector<std::uint8_t> bytes;
        const auto* p = static_cast<const std::uint8_t*> (record);
        for (const auto& [from, to] : ranges)
            bytes.insert (bytes.end(), p + from, p + to);
        return bytes;
    }

    // Everything a measure holds: its fields (pointers left out), its
    // bar-level items and each track's track-bar fields and items.
    std::vector<std::vector<std::uint8_t>> WholeMeasureState (CScore& score, int m)
    {
        CBar& bar = *score.GetBar (m);
        std::vector<std::vector<std::uint8_t>> state;
        state.push_back (RecordFieldBytes (&bar, { { 0, 180 }, { 212, 220 } }));
        state.push_back (ItemBytes (bar.m_pItems));
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            CTrkBar& trkBar = *score.GetTrkBar (t, m);
            state.push_back (RecordFieldBytes (&trkBar, { { 0, 36 }, { 44, 68 } }));
            state.push_back (ItemBytes (trkBar.GetItems()));
        }
        return state;
    }

    // A note or rest request at a clock of a track-bar's voice, at the slot
    // the chart gives the clock (or at a note's slot for a chord).
    TScoreContext ChartRequest (CTrkBar& trkBar, int value, int clock, int sPos, int voice = 0)
    {
        TScoreContext ctx;
        ctx.Reset();
        ctx.m_valueIndex = value;
        ctx.m_clock = clock;
        ctx.m_hPos = trkBar.GetBar()->ClockToPos (clock, true);
        ctx.m_voice = voice;
        ctx.m_filterVoice = voice;
        ctx.m_sPos = sPos;
        ctx.m_pitch = 71 + sPos;
        return ctx;
    }

    // Enters a note (a chord head when a note of the voice stands at the clock).
    void EnterNote (CScore& score, int t, int m, int value, int clock, int sPos, int accidental = 0, int voice = 0)
    {
        CTrkBar& trkBar = *score.GetTrkBar (t, m);
        trkBar.LinkChain();
        TScoreContext ctx = ChartRequest (trkBar, value, clock, sPos, voice);
        CBarItem* note = nullptr;
        while (trkBar.GetNextNote (note, TItemSV { 0, voice }))
            if (note->m_clock == clock)
            {
                ctx.m_hPos = note->m_slot;
                break;
            }
        gToolState.m_accidental = accidental;
        CTrkBarEntry (trkBar).InsertNote (&ctx, true);
        gToolState.m_accidental = 0;
    }

    // Enters a tuplet note with the tool's tuplet set.
    void EnterTriplet (CScore& score, int t, int m, int value, int clock, int sPos)
    {
        CTrkBar& trkBar = *score.GetTrkBar (t, m);
        trkBar.LinkChain();
        TScoreContext ctx = ChartRequest (trkBar, value, clock, sPos);
        ctx.m_tupletTop = 3;
        ctx.m_tupletBot = 2;
        gToolState.m_tupletNum = 3;
        gToolState.m_tupletIn = 2;
        CTrkBarEntry (trkBar).InsertNote (&ctx, true);
        gToolState.m_tupletNum = 0;
        gToolState.m_tupletIn = 0;
    }

    // Enters a grace note before a clock.
    void EnterGrace (CScore& score, int t, int m, int clock, int sPos)
    {
        CTrkBar& trkBar = *score.GetTrkBar (t, m);
        trkBar.LinkChain();
        TScoreContext ctx = ChartRequest (trkBar, EIGHTH_NOTE_INDEX, clock, sPos);
        ctx.m_grace = 1;
        CTrkBarEntry (trkBar).InsertNote (&ctx, true);
    }

    // Enters a rest (on a head at the clock, which it replaces).
    void EnterRest (CScore& score, int t, int m, int value, int clock)
    {
        CTrkBar& trkBar = *score.GetTrkBar (t, m);
        trkBar.LinkChain();
        TScoreContext ctx = ChartRequest (trkBar, value + NUM_NOTE_VALUES, clock, 0);
        CTrkBarEntry (trkBar).InsertRest (&ctx, true);
    }

    // Deletes the notes of voice 0 at a clock and fills the voice again, as
    // the delete command does.
    void DeleteNotesAt (CScore& score, int t, int m, int clock)
    {
        CTrkBar& trkBar = *score.GetTrkBar (t, m);
        trkBar.LinkChain();
        CBarItem* note = nullptr;
        while (trkBar.GetNextNote (note, TItemSV { 0, 0 }))
            if (note->m_clock == clock)
                note->m_flags |= BAR_ITEM_DELETED;
        CTrkBarRests (trkBar).FillRests (TItemSV { 0, 0 }, clock, false, true);
    }

    // Builds a measure's chart until its track-bars have settled, widens
    // the measure, as justifying its system does, and builds the chart
    // again: the chart comes out the same, but grace notes, set by page x,
    // move.
    void WidenAndBuild (CScore& score, int m, int extra)
    {
        CBar& bar = *score.GetBar (m);
        bar.BuildBeatChart();
        bar.BuildBeatChart();
        bar.m_width = bar.m_width + extra;
        bar.BuildBeatChart();
    }

    // Gives a measure another meter and builds its chart again.
    void ChangeMeter (CScore& score, int m, int kind)
    {
        CBar& bar = *score.GetBar (m);
        bar.m_meter.Init (kind, false);
        bar.m_meter.CalcWidth();
        bar.Recalc();
        bar.BuildBeatChart();
    }

    class BeatChartCacheTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // A score of the tracks and 4/4 measures with their first charts.
        static void Build (CScore& score, bool cached)
        {
            score.m_chartCache.SetEnabled (cached);
            ASSERT_TRUE (score.BuildStructure (CACHE_TEST_TRACKS, CACHE_TEST_MEASURES, 0));
            for (int m = 0; m < CACHE_TEST_MEASURES; ++m)
                score.GetBar (m)->BuildBeatChart();
        }
    };
}

// Notes, chords, accidentals, beamed eighths, a triplet, rests, a grace
// note (and a wider measure that moves it), a second voice, deletions and a
// meter change, in several tracks and measures: after every step the score
// built from kept parts matches the one built from every track-bar in every
// byte of every measure.
TEST_F (BeatChartCacheTest, BuildsFromKeptPartsMatchFullBuilds)
{
    const TEntryStep steps[] = {
        { "quarter, track 0", [] (CScore& s) { EnterNote (s, 0, 0, QUARTER_NOTE_INDEX, 0, 0, 1); } },
        { "quarter, track 1", [] (CScore& s) { EnterNote (s, 1, 0, QUARTER_NOTE_INDEX, 0, 2); } },
        { "chord head, track 1", [] (CScore& s) { EnterNote (s, 1, 0, QUARTER_NOTE_INDEX, 0, 6); } },
        { "eighth, track 0", [] (CScore& s) { EnterNote (s, 0, 0, EIGHTH_NOTE_INDEX, 480, 1, 2); } },
        { "beamed eighth, track 0", [] (CScore& s) { EnterNote (s, 0, 0, EIGHTH_NOTE_INDEX, 720, 3); } },
        { "half, track 2", [] (CScore& s) { EnterNote (s, 2, 0, HALF_NOTE_INDEX, 960, -2, 3); } },
        { "sixteenth, track 1", [] (CScore& s) { EnterNote (s, 1, 0, SIXTEENTH_NOTE_INDEX, 480, 4); } },
        { "rest on the chord, track 1", [] (CScore& s) { EnterRest (s, 1, 0, QUARTER_NOTE_INDEX, 0); } },
        { "triplet, track 2", [] (CScore& s) { EnterTriplet (s, 2, 0, EIGHTH_NOTE_INDEX, 0, 1); } },
        { "triplet again, track 2", [] (CScore& s) { EnterTriplet (s, 2, 0, EIGHTH_NOTE_INDEX, 160, 2); } },
        { "second voice, track 0", [] (CScore& s) { EnterNote (s, 0, 0, HALF_NOTE_INDEX, 0, -1, 0, 1); } },
        { "grace note, track 2", [] (CScore& s) { EnterGrace (s, 2, 0, 960, 5); } },
        { "measure 0 widened, chart built again", [] (CScore& s) { WidenAndBuild (s, 0, 900); } },
        { "delete, track 0", [] (CScore& s) { DeleteNotesAt (s, 0, 0, 480); } },
        { "quarters, measure 1", [] (CScore& s) { for (int c = 0; c < 1920; c += 480) EnterNote (s, 0, 1, QUARTER_NOTE_INDEX, c, c / 240); } },
        { "eighths, measure 1", [] (CScore& s) { for (int c = 0; c < 1920; c += 240) EnterNote (s, 2, 1, EIGHTH_NOTE_INDEX, c, 3 - c / 480); } },
        { "whole, measure 1", [] (CScore& s) { EnterNote (s, 1, 1, WHOLE_NOTE_INDEX, 0, 0); } },
        { "delete in the eighths", [] (CScore& s) { DeleteNotesAt (s, 2, 1, 720); } },
        { "three-four meter, measure 2", [] (CScore& s) { ChangeMeter (s, 2, TMeter::KIND_3_4); } },
        { "dotted half, measure 2", [] (CScore& s) { gToolState.m_dots = 1; EnterNote (s, 0, 2, HALF_NOTE_INDEX, 0, 2); gToolState.m_dots = 0; } },
        { "quarters, measure 2", [] (CScore& s) { for (int c = 0; c < 1440; c += 480) EnterNote (s, 1, 2, QUARTER_NOTE_INDEX, c, 1, c == 480 ? 1 : 0); } },
        { "rest, measure 2", [] (CScore& s) { EnterRest (s, 1, 2, QUARTER_NOTE_INDEX, 480); } },
        { "eighth after the rest, measure 2", [] (CScore& s) { EnterNote (s, 2, 2, EIGHTH_NOTE_INDEX, 240, -3); } },
        { "four-four again, measure 2", [] (CScore& s) { ChangeMeter (s, 2, TMeter::KIND_4_4); } },
        { "quarter after the meter, measure 2", [] (CScore& s) { EnterNote (s, 2, 2, QUARTER_NOTE_INDEX, 1440, 0); } },
    };

    CScore cached;
    CScore full;
    Build (cached, true);
    Build (full, false);
    for (const TEntryStep& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.apply (cached);
        step.apply (full);
        for (int m = 0; m < CACHE_TEST_MEASURES; ++m)
        {
            const auto a = WholeMeasureState (cached, m);
            const auto b = WholeMeasureState (full, m);
            ASSERT_EQ (a.size(), b.size());
            for (std::size_t k = 0; k < a.size(); ++k)
                ASSERT_EQ (a[k], b[k]) << "measure " << m << ", part " << k;
        }
    }
}

// A kept part is given back only for the bytes it was taken from: a
// track-bar changed behind the cache's back is walked again, so the next
// build still matches a full one.
TEST_F (BeatChartCacheTest, ChangedTrackBarIsWalkedAgain)
{
    CScore cached;
    CScore full;
    Build (cached, true);
    Build (full, false);
    for (CScore* s : { &cached, &full })
    {
        EnterNote (*s, 0, 0, QUARTER_NOTE_INDEX, 0, 0);
        EnterNote (*s, 1, 0, EIGHTH_NOTE_INDEX, 0, 2);
        // A change no build sees: the eighth becomes a sixteenth in place.
        CBarItem* note = nullptr;
        ASSERT_TRUE (s->GetTrkBar (1, 0)->GetNextNote (note, TItemSV { 0, 0 }));
        static_cast<CRawHead&> (*note).SetValueIndex (SIXTEENTH_NOTE_INDEX);
        EnterNote (*s, 0, 0, QUARTER_NOTE_INDEX, 480, 1);
    }
    EXPECT_EQ (WholeMeasureState (cached, 0), WholeMeasureState (full, 0));

    // Its digest follows every byte of its items.
    CTrkBar& trkBar = *cached.GetTrkBar (1, 0);
    const std::uint64_t before = CBeatChartCache::DigestTrkBar (trkBar);
    CBarItem* note = nullptr;
    ASSERT_TRUE (trkBar.GetNextNote (note, TItemSV { 0, 0 }));
    note->m_slot = static_cast<std::int16_t> (note->m_slot + 1);
    EXPECT_NE (CBeatChartCache::DigestTrkBar (trkBar), before);
}
