// Performed notes become written notes: quantizing to the grid, raw notes
// moved over the barline, chords gathered, voices separated, and the
// untied note of another voice joined to a tied chord.

#include "model/items/TrkBarFixture.h"

#include "files/ScoreXmlFile.h"
#include "model/items/CRawMemory.h"
#include "model/items/ItemTypes.h"
#include "model/score/ScoreLinks.h"
#include "notation/CNotationEngine.h"
#include "notation/CRawNote.h"
#include "notation/TNotationSettings.h"

#include <cstdio>

namespace
{
    // A raw note of one head: performed start offset and length, pitch and staff position.
    struct TRaw
    {
        int clock = 0;
        int length = 480;
        int pitch = 60;
        int sPos = 0;
        int offset = 0;
        bool selected = false;
    };

    // The record bytes of a raw note.
    RawItems::TBytes RawNote (const TRaw& raw, int voice = 0)
    {
        RawItems::TBytes bytes = TrkBarFixture::Note (raw.clock, 0, 3, voice, { { raw.sPos, raw.pitch } }, 0, true);
        auto& note = reinterpret_cast<CRawNote&> (*bytes.data());
        note.GetPart (0)->m_clocks = static_cast<std::uint16_t> (raw.length);
        note.GetPart (0)->m_offsetTime = static_cast<std::int16_t> (raw.offset);
        if (raw.selected)
            note.m_flags |= BAR_ITEM_SELECTED;
        return bytes;
    }

}

// Named, so that the printer is not a file-local name of the folder.
namespace EngineCases
{
    // A note as the tests compare it.
    struct TWritten
    {
        int bar = 0;
        int clock = 0;
        int voice = 0;
        int heads = 1;
        friend bool operator== (const TWritten&, const TWritten&) = default;
    };

    // bar:clock voice heads
    void PrintTo (const TWritten& w, std::ostream* out)
    {
        *out << w.bar << ":" << w.clock << " v" << w.voice << " x" << w.heads;
    }
}

using EngineCases::TWritten;

namespace
{

    class NotationEngineTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 3);
        }

        // Places raw notes into a bar of track 0 (voice 0 unless given).
        void Put (int bar, const std::vector<TRaw>& raws, int voice = 0)
        {
            std::vector<RawItems::TBytes> records;
            for (const TRaw& raw : raws)
                records.push_back (RawNote (raw, voice));
            Fill (TrkBar (0, bar), records);
        }

        // The live items of a type in a bar, any voice.
        std::vector<TWritten> Items (int bar, TItemType type)
        {
            std::vector<TWritten> found;
            CBarItem* cursor = nullptr;
            while (TrkBar (0, bar).GetNextItemOfType (cursor, type, TItemSV { -1, -1 }))
                found.push_back ({ bar, cursor->m_clock, cursor->GetVoice(),
                                   cursor->IsNoteOrRawNote() ? static_cast<CRawNote&> (*cursor).m_numParts : 0 });
            return found;
        }

        // Quantizes, sorts and merges bars first..last as the engine's first step does.
        void Prepare (int grid, int firstBar, int lastBar, bool separate = false)
        {
            InitNotation (&m_score, grid, true, false, separate);
            gNotation.track = 0;
            gNotation.voice = 0;
            gNotation.firstStaff = gNotation.lastStaff = 0;
            ASSERT_TRUE (CNotationEngine::PrepareRawNotes (firstBar, lastBar));
        }
    };
}

// The grid rounding moves a clock up only from half a grid and two clocks past a grid point.
TEST_F (NotationEngineTest, RoundingToTheGridFavoursTheEarlierPoint)
{
    const struct { int grid, clock, rounded; } cases[] = {
        { 120, 61, 0 }, { 120, 62, 120 }, { 240, 121, 0 }, { 240, 122, 240 }, { 120, 542, 600 }, { 120, 541, 480 },
        { 120, 0, 0 }, { 480, 1190, 960 }, { 120, -70, -120 },
    };
    for (const auto& c : cases)
    {
        InitNotation (&m_score, c.grid, true, true, false);
        EXPECT_EQ (gNotation.Round (c.clock), c.rounded) << c.grid << " " << c.clock;
    }
    EXPECT_EQ (gNotation.offset, 59);
}

// Raw notes quantized in a bar: starts moved to the sixteenth, heads keeping their
// absolute start; a start rounding to the bar's end moves to the next bar, except
// in the track's last bar.
TEST_F (NotationEngineTest, QuantizingMovesStartsAndCrossesTheBarline)
{
    Put (0, { { 480, 200, 64, 2, 62 }, { 960, 200, 62, 1, 61 }, { 1800, 300, 60, 0, 100 } });
    Put (2, { { 1800, 100, 60, 0, 100 } });
    Prepare (120, 0, 2);

    EXPECT_EQ (Items (0, RAWNOTE_OBJ), (std::vector<TWritten> { { 0, 600, 0, 1 }, { 0, 960, 0, 1 } }));
    EXPECT_EQ (Items (1, RAWNOTE_OBJ), (std::vector<TWritten> { { 1, 0, 0, 1 } }));
    EXPECT_EQ (Items (2, RAWNOTE_OBJ), (std::vector<TWritten> { { 2, 1920, 0, 1 } }));

    // Every head keeps the absolute time it was played at.
    CBarItem* cursor = nullptr;
    ASSERT_TRUE (TrkBar (0, 0).GetNextRawNote (cursor, { 0, 0 }));
    EXPECT_EQ (static_cast<CRawNote&> (*cursor).GetPart (0)->m_offsetTime, -58);
    cursor = nullptr;
    ASSERT_TRUE (TrkBar (0, 1).GetNextRawNote (cursor, { 0, 0 }));
    EXPECT_EQ (static_cast<CRawNote&> (*cursor).GetPart (0)->m_offsetTime, -20);
    EXPECT_TRUE (cursor->IsSelected());
}

// Starts that round to one grid point become one chord; others stay apart.
TEST_F (NotationEngineTest, StartsOnOneGridPointBecomeOneChord)
{
    Put (0, { { 110, 200, 60, 0 }, { 130, 200, 64, 2 }, { 950, 200, 62, 1 }, { 970, 200, 67, 4 } });
    Prepare (240, 0, 0);
    EXPECT_EQ (Items (0, RAWNOTE_OBJ), (std::vector<TWritten> { { 0, 0, 0, 1 }, { 0, 240, 0, 1 }, { 0, 960, 0, 2 } }));
}

// With voice separation a short and a long note that start together stay one
// chord unless a note follows right after the long one ends; then the higher
// takes voice 0, the lower voice 1 and the next note voice 0.
TEST_F (NotationEngineTest, VoiceSeparationKeepsOrSplitsAShortAndALongNote)
{
    Put (0, { { 0, 900, 60, -6 }, { 0, 450, 64, -4 } });
    Prepare (120, 0, 0, true);
    EXPECT_EQ (Items (0, RAWNOTE_OBJ), (std::vector<TWritten> { { 0, 0, 0, 2 } }));

    Put (0, { { 0, 900, 60, -6 }, { 0, 450, 64, -4 }, { 960, 400, 65, -3 } });
    Prepare (120, 0, 0, true);
    EXPECT_EQ (Items (0, RAWNOTE_OBJ), (std::vector<TWritten> { { 0, 0, 0, 1 }, { 0, 0, 0, 1 }, { 0, 960, 0, 1 } }));
    gNotation.clockOffset = 0;
    CNotationEngine::AssignVoices (TrkBar (0, 0));
    std::vector<std::pair<int, int>> voices;   // pitch, voice
    CBarItem* cursor = nullptr;
    while (TrkBar (0, 0).GetNextRawNote (cursor, { -1, -1 }))
        voices.emplace_back (static_cast<CRawNote&> (*cursor).GetPart (0)->m_pitch, cursor->GetVoice());
    EXPECT_EQ (voices, (std::vector<std::pair<int, int>> { { 64, 0 }, { 60, 1 }, { 65, 0 } }));
}

// A tied quarter in voice 0 takes the untied quarter of voice 1 at its clock
// into its chord; voice 1 is left a rest there.
TEST_F (NotationEngineTest, AnUntiedNoteJoinsATiedChordOfAnotherVoice)
{
    TrkBarFixture::THead tied { 0, 60, 0, THeadPart::TIE_OUT };
    TrkBarFixture::THead tiedIn { 0, 60, 0, THeadPart::TIE_IN };
    TrkBarFixture::THead plain { 4, 67 };
    Fill (TrkBar (0, 0), { TrkBarFixture::Note (0, 0, 3, 0, { tied }), TrkBarFixture::Note (0, 0, 3, 1, { plain }),
                           RawItems::Spanner (TIE_OBJ, 52, 0, 0, 0, 256, 0, 0, 60),
                           TrkBarFixture::Note (480, 256, 3, 0, { tiedIn }) });
    InitNotation (&m_score, 120, true, false, true);
    ASSERT_EQ (NotateBars (0, 0, 0, 0, 0, 0), CNotationEngine::NOTATE_OK);

    const auto notes = Items (0, NOTE_OBJ);
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0], (TWritten { 0, 0, 0, 2 }));
    bool restInVoice1 = false;
    CBarItem* cursor = nullptr;
    while (TrkBar (0, 0).GetNextItemOfType (cursor, REST_OBJ, { 0, 1 }))
        restInVoice1 = restInVoice1 || cursor->m_clock == 0;
    EXPECT_TRUE (restInVoice1);
}

// The notate command treats only the selected raw notes of its voice.
TEST_F (NotationEngineTest, TheNotateCommandLeavesUnselectedRawNotesAlone)
{
    Put (0, { { 0, 480, 60, 0, 0, true }, { 970, 300, 62, 1, 0, false } });
    InitNotationForCommand (&m_score, 120);
    ASSERT_EQ (NotateBars (0, 0, 0, 0, 0, 0), CNotationEngine::NOTATE_OK);
    EXPECT_EQ (Items (0, NOTE_OBJ), (std::vector<TWritten> { { 0, 0, 0, 1 } }));
    EXPECT_EQ (Items (0, RAWNOTE_OBJ), (std::vector<TWritten> { { 0, 970, 0, 1 } }));
}

// A refused allocation while a raw note moves over the barline fails the run.
TEST_F (NotationEngineTest, RefusedMemoryFailsTheRun)
{
    Put (0, { { 1900, 480, 60, 0 } });
    InitNotation (&m_score, 120, true, true, false);
    CRawMemory::FailAfter (0);
    const int result = NotateBars (0, 0, 1, 0, 0, 0);
    CRawMemory::Reset();
    EXPECT_EQ (result, CNotationEngine::NOTATE_FAILED);
}

namespace
{
    // The measures' look-ups of their system while the link counts them.
    int gSystemLookups = 0;

    // Counts the look-up; no linear view, so each measure keeps its system.
    CLine* CountedLinearLine (CScore*)
    {
        ++gSystemLookups;
        return nullptr;
    }
}

// Notating a range lays each system out once from its measures' charts:
// laying the whole system out again after each measure made a system of k
// measures cost k layouts of k measures. The work is counted, not timed:
// each layout looks up the system of every measure it places, so the
// look-ups per measure stay flat however many measures a system holds.
TEST_F (NotationEngineTest, NotatingLaysEachSystemOutOnce)
{
    auto lookupsPerMeasure = [] (int barsPerSystem) {
        constexpr int bars = 48;
        CScore score;
        ScoreFixture::Build (score, 1, bars, barsPerSystem, bars / barsPerSystem);
        for (int b = 0; b < bars; ++b)
            RawItems::Fill (*score.GetTrkBar (0, b)->GetItems(), { RawNote ({ 0, 960, 60, 0 }), RawNote ({ 960, 960, 64, 2 }) });
        InitNotation (&score, 120, true, true, false);
        gScoreLinks.getLinearLine = &CountedLinearLine;
        gSystemLookups = 0;
        const int result = NotateBars (0, 0, bars - 1, 0, 0, 0);
        gScoreLinks.getLinearLine = nullptr;
        EXPECT_EQ (result, CNotationEngine::NOTATE_OK);
        int notes = 0;
        CBarItem* cursor = nullptr;
        while (score.GetTrkBar (0, bars - 1)->GetNextItemOfType (cursor, NOTE_OBJ, TItemSV { -1, -1 }))
            ++notes;
        EXPECT_EQ (notes, 2);
        return static_cast<double> (gSystemLookups) / bars;
    };
    const double narrow = lookupsPerMeasure (2);
    const double wide = lookupsPerMeasure (48);
    std::printf ("system look-ups per measure: %.1f with 2 measures a system, %.1f with 48\n", narrow, wide);
    EXPECT_LT (wide, narrow * 1.5);
}

// An import notates its tracks one after another and repairs the measures
// once after the last: the score must come out as when each track's
// notation repairs its own bars (charts, bar widths, systems).
TEST_F (NotationEngineTest, RepairingOnceAfterSeveralTracksMatchesRepairingEach)
{
    constexpr int tracks = 2;
    constexpr int bars = 6;
    auto notate = [] (CNotationEngine::ERepair repair) {
        CScore score;
        ScoreFixture::Build (score, tracks, bars, 2, 2);
        for (int t = 0; t < tracks; ++t)
            for (int b = 0; b < bars; ++b)
                RawItems::Fill (*score.GetTrkBar (t, b)->GetItems(),
                                { RawNote ({ 0, 700, 60 + t, t }), RawNote ({ 720 + 120 * t, 240, 67, 4 }),
                                  RawNote ({ 1440, 600 - 240 * t, 64, 2 }) });
        InitNotation (&score, 120, true, true, false);
        for (int t = 0; t < tracks; ++t)
            EXPECT_EQ (CNotationEngine::NotateBars (t, 0, bars - 1, 0, 0, 0, repair), CNotationEngine::NOTATE_OK);
        if (repair == CNotationEngine::ERepair::byCaller)
            CNotationEngine::RepairMeasures (score, 0, bars - 1);
        int notes = 0;
        CBarItem* cursor = nullptr;
        while (score.GetTrkBar (tracks - 1, bars - 1)->GetNextItemOfType (cursor, NOTE_OBJ, TItemSV { -1, -1 }))
            ++notes;
        EXPECT_GE (notes, 3);
        return WriteScoreXmlText (score);
    };
    const juce::String each = notate (CNotationEngine::ERepair::now);
    const juce::String once = notate (CNotationEngine::ERepair::byCaller);
    EXPECT_TRUE (once == each);
}
