/*
 * Builds small scores in memory, plays them through the global gScorePlayer and checks the bar
 * order, the packed events, the tempos and the MIDI bytes that result. Order walks GetNextBar
 * alone, while the full runs call Pack and then PlayDueEvents once per tick until the player
 * reports its end. A CCaptureMidi made before StartAt collects what is sent. The player and the
 * play state are globals shared by the tests, so the fixture resets the program globals around
 * each test, and a score must be built and given its marks before StartAt.
 */
#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "items/CExpression.h"
#include "items/CHairpin.h"
#include "items/CBend.h"
#include "items/CDynamic.h"
#include "items/CPedal.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/CRawNote.h"
#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/CCaptureMidi.h"
#include "support/NoteToolEntry.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace
{
    // Holds one score at a time plus the range and loop settings that Order hands to the player. A
    // setting changed in a test stays in force for its later Order calls; the next test gets a new
    // fixture with the defaults.
    class CScorePlayerOrderTest : public ::testing::Test
    {
    public:
        void SetUp() override
        {
            // The reset comes first, so it cannot undo the play state set after it. State 1 is the
            // one in which repeats and jumps are followed; the order test shows that state 2 gives
            // plain score order.
            ResetProgramGlobals();
            gPlayState = 1;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A new score of bars measures, repeats played.
        void Build (int bars)
        {
            // Replacing the score destroys the former one, so bar and item pointers taken from it
            // dangle after a second Build.
            m_owned = std::make_unique<CScore>();
            ScoreFixture::Build (Score(), 1, bars, 4, 8);
            Score().m_settings.playRepeats = true;
            for (int b = 0; b < bars; ++b)
            {
                // Bars are laid end to end at 1920 ticks each, so bar 4 starts at 7680. Tempos are
                // in hundredths: 12000 is 120 beats a minute.
                Score().GetBar (b)->m_scoreTime = b * 1920;
                Score().GetBar (b)->m_tempo = 12000;
                Score().GetBar (b)->m_tempoNoteHead = 3;
            }
        }

        // A jump item of a kind in a bar: its target (an ending's span) and passes (an ending's mask).
        CBarItem* AddJump (int bar, int kind, int target, int passes = 1)
        {
            // The zeroed buffer leaves every field not set below at 0, and its 256 bytes hold the
            // longest record made here, an ending of 114.
            std::array<std::uint8_t, 256> bytes {};
            auto* item = reinterpret_cast<CBarItem*> (bytes.data());
            const bool ending = kind == CBar::JUMP_ENDING_1 || kind == CBar::JUMP_ENDING_2;
            // Type and length must be chosen by the same tests, since the length belongs to the
            // record type. Kinds other than endings and end repeats, such as 2, 3, 6 and 7 below,
            // become text jumpers of 86 bytes.
            item->m_type = ending ? ENDING_OBJ : (kind == CBar::JUMP_END_REPEAT ? JUMPER_OBJ : TEXTJUMPER_OBJ);
            item->m_length = static_cast<std::int16_t> (ending ? 114 : (kind == CBar::JUMP_END_REPEAT ? 30 : 86));
            item->SetRecordByte (JumperField::KIND, kind);
            // For an end repeat this counts the jumps back, so 1 plays the section twice. For an
            // ending it has one bit per pass: 1 is the first pass, 2 the second and 4 the third.
            item->SetRecordByte (JumperField::NUM_PASSES, passes);
            item->SetRecordInt16 (JumperField::TARGET_BAR, target);
            return Score().GetBar (bar)->AddBarItem (*item);
        }

        // The bars in play order from bar 0, at most a limit.
        std::vector<int> Order (int limit = 40)
        {
            // Starting the player clears the pass counts of an earlier walk, so Order can be
            // called repeatedly on one score.
            gScorePlayer.StartAt (&Score(), range, 0, 0, 0, false, false);
            // Set after StartAt, so that starting cannot overwrite it.
            gScorePlayer.loopPlayback = loop;
            std::vector<int> bars { 0 };
            int bar = 0;
            // A negative bar number means that playback is over. The limit is tested first and is
            // what stops a looping range, which has no end. Bar 0 is already in the list, so the
            // result is never empty.
            while (static_cast<int> (bars.size()) < limit && (bar = gScorePlayer.GetNextBar (bar)) >= 0)
                bars.push_back (bar);
            return bars;
        }

        // The bars from one to another, both included; empty when the second is lower than the
        // first.
        static std::vector<int> Span (int from, int to)
        {
            std::vector<int> bars;
            for (int b = from; b <= to; ++b)
                bars.push_back (b);
            return bars;
        }

        // Strings the passes together in the order given, so an expected play order reads as a
        // list of spans.
        static std::vector<int> Join (std::initializer_list<std::vector<int>> parts)
        {
            std::vector<int> all;
            for (const auto& p : parts)
                all.insert (all.end(), p.begin(), p.end());
            return all;
        }

        std::unique_ptr<CScore> m_owned;
        // Valid only once Build has run; until then m_owned is null.
        CScore& Score() { return *m_owned; }
        // Left at its defaults, it lets the whole score play.
        TPlayerRange range;
        bool loop = false;
    };

    // Each shape is walked three times: with repeats followed, with the setting off and in another
    // play state. The last shape aims its repeat at bar 9 of a 6 bar score, and the order then
    // stops at the repeat's own bar 2.
    TEST_F (CScorePlayerOrderTest, RepeatsEndingsAndJumpsGiveTheBarOrder)
    {
        struct TCase
        {
            const char* name;
            int bars;
            // Takes the fixture as a parameter because the table is made before the score exists;
            // the loop calls it after Build.
            std::function<void (CScorePlayerOrderTest&)> shape;
            std::vector<int> expected;
        };
        const TCase cases[] = {
            { "repeat", 6, [] (CScorePlayerOrderTest& t) { t.AddJump (3, CBar::JUMP_END_REPEAT, 0, 1); },
              Join ({ Span (0, 3), Span (0, 5) }) },
            { "endings", 6,
              [] (CScorePlayerOrderTest& t) {
                  // The first pass plays bars 0 to 3. On the second, bar 3 is skipped because its
                  // ending has mask 1, and bar 4 with mask 2 follows bar 2, giving 0 1 2 4 5.
                  t.AddJump (3, CBar::JUMP_END_REPEAT, 0, 1);
                  t.Score().GetBar (3)->SetRightType (3);
                  t.AddJump (3, CBar::JUMP_ENDING_1, 1, 1);
                  t.AddJump (4, CBar::JUMP_ENDING_2, 1, 2);
              },
              Join ({ Span (0, 3), Span (0, 2), Span (4, 5) }) },
            { "dc al fine", 8,
              [] (CScorePlayerOrderTest& t) {
                  // Kind 6 in bar 7 goes back to bar 0. Kind 7 in bar 5 is passed over the first
                  // time and ends playback only after that jump, so the second pass is bars 0 to
                  // 5.
                  t.AddJump (7, 6, 0);
                  t.AddJump (5, 7, 0);
              },
              Join ({ Span (0, 7), Span (0, 5) }) },
            { "ds al coda", 14,
              [] (CScorePlayerOrderTest& t) {
                  // Kind 3 in bar 9 goes back to bar 2 and arms kind 2 in bar 6, which had no
                  // effect on the first pass. Bar 6 then leads to bar 12, so bars 10 and 11 are
                  // never played.
                  t.AddJump (9, 3, 2);
                  t.AddJump (6, 2, 12);
              },
              Join ({ Span (0, 9), Span (2, 6), Span (12, 13) }) },
            { "target past the end", 6, [] (CScorePlayerOrderTest& t) { t.AddJump (2, CBar::JUMP_END_REPEAT, 9, 1); },
              Span (0, 2) },
        };
        for (const TCase& c : cases)
        {
            // The case before left the play state at 2, so the state is set up again for each
            // case, ahead of Build.
            ResetProgramGlobals();
            gPlayState = 1;
            Build (c.bars);
            c.shape (*this);
            EXPECT_EQ (Order(), c.expected) << c.name;

            // Without play-repeats, or outside plain playback, bars go in score order.
            Score().m_settings.playRepeats = false;
            EXPECT_EQ (Order(), Span (0, c.bars - 1)) << c.name;
            // Switched on again so that the next check shows the play state alone turning the
            // repeats off.
            Score().m_settings.playRepeats = true;
            gPlayState = 2;
            EXPECT_EQ (Order(), Span (0, c.bars - 1)) << c.name;
        }
    }

    TEST_F (CScorePlayerOrderTest, TheRangeEndsOrLoopsPlayback)
    {
        Build (10);
        range.endBar = 7;
        // The end bar is included: bar 7 plays and bars 8 and 9 do not.
        EXPECT_EQ (Order(), Span (0, 7));
        loop = true;
        range.startBar = 4;
        // The loop goes back to the range's start bar, not to where playback began. The first pass
        // has 8 bars from bar 0, then three passes of bars 4 to 7 add 12, which fills the limit of
        // 20.
        EXPECT_EQ (Order (20), Join ({ Span (0, 7), Span (4, 7), Span (4, 7), Span (4, 7) }));
    }

    // A whole run through the packer and the clock's due events: the bars
    // sound in play order, packing stays two bars ahead, the end marker ends it.
    TEST_F (CScorePlayerOrderTest, ARunPlaysItsBarsInOrderAndEnds)
    {
        Build (6);
        AddJump (3, CBar::JUMP_END_REPEAT, 0, 1);
        CCaptureMidi hub;
        gScorePlayer.StartAt (&Score(), range, 0, 0, 0, false, true);
        // StartAt with its last argument true has already packed one bar; a single Pack brings the
        // lead to two. The next Pack must add no events, since the lead is at its limit until a
        // bar has been played.
        EXPECT_EQ (gScorePlayer.barsAhead.load(), 1);
        gScorePlayer.Pack (480);
        EXPECT_EQ (gScorePlayer.barsAhead.load(), 2);
        const int eventsBefore = gScorePlayer.GetEventCount();
        gScorePlayer.Pack (480);
        EXPECT_EQ (gScorePlayer.GetEventCount(), eventsBefore);

        // The starting bar is entered by hand, because the loop notes only changes of playBar.
        std::vector<int> heard { gScorePlayer.playBar.load() };
        // The bound of 20 bars is twice the expected run, so a player that never ends fails the
        // checks below instead of hanging.
        for (int tick = 0; tick < 20 * 1920 && ! gScorePlayer.ended.load(); ++tick)
        {
            // Packing comes before playing, so that events due on this tick are already in the
            // list.
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
            // Comparing with the last entry would hide a bar played twice in a row; this order, 0
            // to 3 and then 0 to 5, has none.
            if (gScorePlayer.playBar.load() != heard.back() && ! gScorePlayer.ended.load())
                heard.push_back (gScorePlayer.playBar.load());
            EXPECT_LE (gScorePlayer.barsAhead.load(), 2);
        }
        EXPECT_TRUE (gScorePlayer.ended.load());
        EXPECT_TRUE (gScorePlayer.endPacked.load());
        EXPECT_EQ (heard, Join ({ Span (0, 3), Span (0, 5) }));
        // Four bars and then six put the end marker at tick 19200, and the clock stands one tick
        // past it once that tick has been played.
        EXPECT_EQ (gScorePlayer.now.load(), 10 * 1920 + 1);
    }

    // With no bar to follow, StartAt itself packs the end marker. The bar is empty, so the marker
    // is the first event after the rewind, at the bar's end of 1920, with -1 as its value.
    TEST_F (CScorePlayerOrderTest, AOneBarScoreEndsAtOnce)
    {
        Build (1);
        gScorePlayer.StartAt (&Score(), range, 0, 0, 0, false, true);
        EXPECT_TRUE (gScorePlayer.endPacked.load());
        gScorePlayer.RewindEvents();
        TPlayEvent* marker = gScorePlayer.CurrentEvent();
        ASSERT_NE (marker, nullptr);
        EXPECT_EQ (marker->kind, TPlayEvent::BAR_MARKER);
        EXPECT_EQ (marker->value, -1);
        EXPECT_EQ (marker->tick, 1920);
    }

    // With the pool full of notes, the markers still find records (or come
    // on a later call), so the run reaches its end.
    TEST_F (CScorePlayerOrderTest, AFullPoolLosesNoBarMarker)
    {
        Build (4);
        gScorePlayer.StartAt (&Score(), range, 0, 0, 0, false, false);
        // Tick 50000 lies far beyond the score's end at 7680, so these fillers never fall due and
        // keep their records throughout the run.
        while (gScorePlayer.AddItemEvent (50000) != nullptr)
        {
        }
        // Item events are refused while MARKER_RESERVE records are still free. AddEvent may use
        // those too, so the loop after this empties the pool completely.
        EXPECT_EQ (gScorePlayer.GetEventCount(), CScorePlayer::POOL_SIZE - CScorePlayer::MARKER_RESERVE);
        while (gScorePlayer.AddEvent (50000) != nullptr)
        {
        }
        gScorePlayer.Pack (480);   // no record: the marker waits
        // While a marker waits for a record this field holds 1; once it has been placed the field
        // returns to -2, which cannot be confused with the end marker's -1.
        EXPECT_EQ (gScorePlayer.missedMarker, 1);
        gScorePlayer.RewindEvents();
        // Ten freed records are enough for the waiting marker and for those the run still needs.
        for (int i = 0; i < 10; ++i)
            gScorePlayer.RemoveEvent();
        gScorePlayer.Pack (480);
        EXPECT_EQ (gScorePlayer.missedMarker, -2);
        for (int tick = 0; tick < 5 * 1920 && ! gScorePlayer.ended.load(); ++tick)
        {
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        EXPECT_TRUE (gScorePlayer.ended.load());
        EXPECT_EQ (gScorePlayer.now.load(), 4 * 1920 + 1);
    }

    // A tempo mark of a bar-level list.
    void AddTempo (CScore& score, int bar, int clock, int tempo)
    {
        std::array<std::uint8_t, 256> bytes {};
        auto* item = reinterpret_cast<CBarItem*> (bytes.data());
        item->m_type = TEMPO_OBJ;
        item->m_length = 122;
        // The clock counts from the start of the bar, so clock 960 in bar 1 falls on tick 2880 of
        // the run.
        item->m_clock = static_cast<std::int16_t> (clock);
        item->SetRecordByte (TempoField::FLAGS, 3 << 4);
        // The field has 16 signed bits, so the highest tempo it can hold is 32767, or 327.67 beats
        // a minute.
        item->SetRecordInt16 (TempoField::VALUE, static_cast<std::int16_t> (tempo));
        score.GetBar (bar)->AddBarItem (*item);
    }

    TEST_F (CScorePlayerOrderTest, TempoMarksTakeEffectOnTheirTick)
    {
        Build (3);
        AddTempo (Score(), 1, 960, 6000);
        // Made before StartAt, which sends the start tempo itself; a capture made later would miss
        // that first entry.
        CCaptureMidi hub;
        gScorePlayer.StartAt (&Score(), range, 0, 0, 0, true, true);
        for (int t = 0; t < 3 * 1920 && ! gScorePlayer.ended.load(); ++t)
        {
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        const std::vector<std::pair<int, int>> expected = { { 0, 12000 }, { 2880, 6000 } };
        // The first entry is the 12000 that Build gives the bars, the second the mark at 1920 +
        // 960.
        EXPECT_EQ (hub.tempos, expected);
        EXPECT_EQ (gScorePlayer.tempo.load(), 6000u);
    }

    TEST_F (CScorePlayerOrderTest, AStartInTheMiddleChasesTheLastTempoAndTheJumps)
    {
        Build (8);
        AddTempo (Score(), 1, 0, 7000);
        AddTempo (Score(), 3, 480, 9000);
        AddTempo (Score(), 5, 960, 5000);   // after the start point: not chased
        AddJump (2, 3, 1);                  // D.S. al Coda passed before the start
        CCaptureMidi hub;
        gScorePlayer.StartAt (&Score(), range, 5, 0, 0, true, false);
        // One entry is the start tempo and one is the chased mark. Of the two marks before bar 5
        // just the later one is sent, so 7000 does not appear.
        ASSERT_EQ (hub.tempos.size(), 2u);
        EXPECT_EQ (hub.tempos[1].second, 9000);
        EXPECT_EQ (gScorePlayer.tempo.load(), 9000u);
        // The jump in bar 2 lies before the start point and counts as taken, so the coda is armed
        // although this run never played it.
        EXPECT_EQ (gScorePlayer.codaArmed, 1);

        // From bar 0 tick 0 nothing is chased; tick 130 of bar 0 chases bar 0's earlier marks.
        AddTempo (Score(), 0, 60, 8000);
        // Emptied before each start, so that the sizes count the tempos of that start alone.
        hub.tempos.clear();
        gScorePlayer.StartAt (&Score(), range, 0, 0, 0, true, false);
        EXPECT_EQ (hub.tempos.size(), 1u);
        hub.tempos.clear();
        gScorePlayer.StartAt (&Score(), range, 0, 130, 0, true, false);
        gScorePlayer.PlayDueEvents();   // due on the first tick
        ASSERT_EQ (hub.tempos.size(), 2u);
        EXPECT_EQ (hub.tempos[1].second, 8000);
    }

    // A tempo expression is spread over its bar in 16 steps of 120 ticks, and a step is sent only
    // when the whole-number tempo differs from the last one sent.
    TEST_F (CScorePlayerOrderTest, ATempoRampStepsEvery120TicksWhereTheTempoChanges)
    {
        struct TCase
        {
            int from, to;
            std::vector<std::pair<int, int>> expected;   // (tick, tempo) after the start tempo
        };
        // A rise of 6000 over 16 steps is 375 a step, so every step is sent: step 4 gives 7500 at
        // tick 480. Step 16 reaches 12000 at tick 1920, the first tick of the next bar.
        std::vector<std::pair<int, int>> full;
        for (int i = 0; i <= 16; ++i)
            full.push_back ({ 120 * i, 6000 + 375 * i });
        // In the small ramp step 3 gives (12 + 7) / 16 = 1, hence 6001 at tick 360, while steps 1
        // and 2 still give 0 and send nothing. Step 0 is sent although it adds nothing, as it
        // replaces the bar's own tempo.
        const TCase cases[] = {
            { 6000, 12000, full },
            // (4 i + 7) / 16 changes at steps 3, 7, 11 and 15 only.
            { 6000, 6004, { { 0, 6000 }, { 360, 6001 }, { 840, 6002 }, { 1320, 6003 }, { 1800, 6004 } } },
        };
        for (const TCase& c : cases)
        {
            // Called by hand because the framework runs it once per test, not once per case.
            SetUp();
            Build (2);
            std::array<std::uint8_t, 256> bytes {};
            auto& expression = reinterpret_cast<CExpression&> (bytes);
            expression.m_type = EXPRESSION_OBJ;
            expression.m_length = CExpression::RECORD_LENGTH;
            expression.SetExprKind (CExpression::TEMPO_CHANGE);
            expression.m_startTempo = static_cast<std::int16_t> (c.from);
            expression.m_endTempo = static_cast<std::int16_t> (c.to);
            Score().GetBar (0)->AddBarItem (expression);
            CCaptureMidi hub;
            gScorePlayer.StartAt (&Score(), range, 0, 0, 0, false, true);
            // Tick 1920 is included, since the last step of the ramp falls on it.
            for (int t = 0; t <= 1920; ++t)
            {
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
            }
            // Leaves out the start tempo that StartAt sends, so the list begins with the ramp's
            // own step 0.
            const std::vector<std::pair<int, int>> got (hub.tempos.begin() + 1, hub.tempos.end());
            EXPECT_EQ (got, c.expected) << c.to;
        }
    }
    // Checks the notes, velocities, pedal and tempo together. The bars play as 0 1 0 1 2 3, so bar
    // 2 starts at 4 * 1920 = 7680 and bar 3 at 9600.
    TEST_F (CScorePlayerOrderTest, AFourBarScoreGivesItsExactEventLog)
    {
        // Bars 0-1 repeated, a tempo of 60 in bar 2, a crescendo from 40 to
        // 100 over bar 2 and a pedal changed at its half; two half notes a bar.
        Build (4);
        Score().m_settings.playStyle = 2;
        CTrack& track = *Score().GetTrack (0);
        track.m_flags |= CTrack::PLAY;
        // All voices get the same output, whichever one the notes land in. Device 2 shows up as
        // the port in the log, and channel 0 as the low half of the status bytes 0x90, 0x80 and
        // 0xB0.
        for (auto& voice : track.m_voices)
        {
            voice.playFlag = 1;
            voice.deviceId = 2;
            voice.channel = 0;
        }
        AddJump (1, CBar::JUMP_END_REPEAT, 0, 1);
        AddTempo (Score(), 2, 0, 6000);
        for (int bar = 0; bar < 4; ++bar)
            for (int half = 0; half < 2; ++half)
            {
                ASSERT_TRUE (NoteToolEntry::Enter (Score(), 0, bar, { half * 960, 2, 0 }));
                auto& note = static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (*Score().GetTrkBar (0, bar), half * 960));
                // The pitches run from 60 to 67 without a repeat, so a row of the log tells which
                // bar and half it came from.
                note.GetPart (0)->m_pitch = static_cast<std::uint8_t> (60 + 2 * bar + half);
                // Heard as written in bars 0 and 1; in bars 2 and 3 the crescendo replaces it.
                note.GetPart (0)->m_onVelocity = 80;
                note.GetPart (0)->m_offVelocity = 64;
            }
        // Slots are not clocks scaled to the bar: the second half begins at slot 559, not halfway
        // to 1023. Both the expected velocity of 78 and the pedal change depend on this position.
        const int secondSlot = NoteToolEntry::HeadAtClock (*Score().GetTrkBar (0, 2), 960)->m_slot;
        ASSERT_EQ (secondSlot, 559);   // the crescendo gives it 78
        {
            RawItems::TBytes bytes = RawItems::Record (HAIRPIN_OBJ, static_cast<int> (sizeof (CHairpin)), 0, 0);
            auto& hairpin = reinterpret_cast<CHairpin&> (RawItems::Item (bytes));
            // Makes the hairpin change the velocities of the notes; the log has no controller
            // messages for it.
            hairpin.m_playType = CDynamic::PLAY_VELOCITY;
            // The end bar counts from the hairpin's own bar, so 0 with slot 1023 ends it at the
            // close of bar 2.
            hairpin.m_endBar = 0;
            hairpin.m_endSlot = 1023;
            const std::int16_t values[7] = { 40, 50, 60, 70, 80, 90, 100 };
            std::copy (std::begin (values), std::end (values), hairpin.m_values);
            Score().GetTrkBar (0, 2)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        }
        {
            // The buffer starts with room for three points, and placement then sets the record's
            // real length.
            RawItems::TBytes bytes (CBend::RECORD_LENGTH + 3 * CBend::POINT_LENGTH, 0);
            auto& made = reinterpret_cast<CPedal&> (bytes[0]);
            made.InitFromPlacement (0, 0, 0, 0, 1);
            bytes.resize (static_cast<std::size_t> (made.m_length));
            // Taken afresh because the resize may move the buffer; the reference made before it
            // must not be used from here on.
            auto& pedal = reinterpret_cast<CPedal&> (bytes[0]);
            pedal.GetPoint (0).m_slot = static_cast<std::int16_t> (secondSlot);
            // Ends the pedal at slot 0 of the following bar, tick 9600, so the release goes out at
            // 9590. The change at tick 8640 lifts the pedal at 8630 and presses it again at 8650.
            pedal.SetEnd (1, 0);
            Score().GetTrkBar (0, 2)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        }

        CCaptureMidi hub;
        gScorePlayer.StartAt (&Score(), range, 0, 0, 0, false, true);
        for (int t = 0; t < 6 * 1920 + 10 && ! gScorePlayer.ended.load(); ++t)
        {
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        std::vector<std::vector<int>> log;
        for (const auto& s : hub.sent)
        {
            // Tick, port and bus lead each row and the message bytes follow, so whole messages can
            // be compared with the table and a mismatch prints as numbers.
            std::vector<int> row { s.tick, s.port, s.bus };
            row.insert (row.end(), s.bytes.begin(), s.bytes.end());
            log.push_back (row);
        }
        // Note-offs 864 after their note (a half note at 90 %); bars 0-1 twice.
        const std::vector<std::vector<int>> expected = {
            { 0, 2, 0, 0x90, 60, 80 }, { 864, 2, 0, 0x80, 60, 64 }, { 960, 2, 0, 0x90, 61, 80 }, { 1824, 2, 0, 0x80, 61, 64 },
            { 1920, 2, 0, 0x90, 62, 80 }, { 2784, 2, 0, 0x80, 62, 64 }, { 2880, 2, 0, 0x90, 63, 80 }, { 3744, 2, 0, 0x80, 63, 64 },
            { 3840, 2, 0, 0x90, 60, 80 }, { 4704, 2, 0, 0x80, 60, 64 }, { 4800, 2, 0, 0x90, 61, 80 }, { 5664, 2, 0, 0x80, 61, 64 },
            { 5760, 2, 0, 0x90, 62, 80 }, { 6624, 2, 0, 0x80, 62, 64 }, { 6720, 2, 0, 0x90, 63, 80 }, { 7584, 2, 0, 0x80, 63, 64 },
            // Bar 2: the pedal 10 ticks early, the crescendo's 40 at its start and 78 at slot 559.
            { 7670, 2, 0, 0xB0, 64, 127 }, { 7680, 2, 0, 0x90, 64, 40 }, { 8544, 2, 0, 0x80, 64, 64 },
            { 8630, 2, 0, 0xB0, 64, 0 }, { 8640, 2, 0, 0x90, 65, 78 }, { 8650, 2, 0, 0xB0, 64, 127 },
            { 9504, 2, 0, 0x80, 65, 64 }, { 9590, 2, 0, 0xB0, 64, 0 },
            // Bar 3: the crescendo's end value holds.
            { 9600, 2, 0, 0x90, 66, 100 }, { 10464, 2, 0, 0x80, 66, 64 }, { 10560, 2, 0, 0x90, 67, 100 },
            { 11424, 2, 0, 0x80, 67, 64 },
        };
        // The rows must match in order as well as in content, so a change in how events are sorted
        // fails here too.
        EXPECT_EQ (log, expected);
        const std::vector<std::pair<int, int>> tempos = { { 0, 12000 }, { 7680, 6000 } };
        EXPECT_EQ (hub.tempos, tempos);
        EXPECT_TRUE (gScorePlayer.ended.load());
        // The repeated bars were packed twice; a new run counts afresh.
        const std::vector<int> passes = { gScorePlayer.GetBarPlayCount (0), gScorePlayer.GetBarPlayCount (1),
                                          gScorePlayer.GetBarPlayCount (2), gScorePlayer.GetBarPlayCount (3) };
        EXPECT_EQ (passes, (std::vector<int> { 2, 2, 1, 1 }));
        gScorePlayer.StartAt (&Score(), range, 2, 0, 0, false, false);
        EXPECT_EQ (gScorePlayer.GetBarPlayCount (0), 0);
    }
}

namespace
{
    // A second Play after a run through first and second endings plays the
    // same bars as the first: the run before left the first ending's pass
    // counter at 1, which sent the next run past it.
    TEST_F (CScorePlayerOrderTest, ASecondRunPlaysTheEndingsAsTheFirst)
    {
        Build (6);
        AddJump (3, CBar::JUMP_END_REPEAT, 0, 1);
        Score().GetBar (3)->SetRightType (3);
        AddJump (3, CBar::JUMP_ENDING_1, 1, 1);
        AddJump (4, CBar::JUMP_ENDING_2, 1, 2);
        CCaptureMidi hub;
        // Plays the score from the start to its end and returns the bars heard. The Reset comes
        // after the list is complete, so it cannot affect the result.
        const auto run = [this] {
            gScorePlayer.StartAt (&Score(), range, 0, 0, 0, true, true);
            std::vector<int> heard { gScorePlayer.playBar.load() };
            for (int tick = 0; tick < 20 * 1920 && ! gScorePlayer.ended.load(); ++tick)
            {
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
                if (gScorePlayer.playBar.load() != heard.back() && ! gScorePlayer.ended.load())
                    heard.push_back (gScorePlayer.playBar.load());
            }
            gScorePlayer.Reset();
            return heard;
        };
        const auto expected = Join ({ Span (0, 3), Span (0, 2), Span (4, 5) });
        EXPECT_EQ (run(), expected);
        EXPECT_EQ (run(), expected);
        // The walk alone, as the MIDI file's conductor track makes it, leaves
        // the next run whole too.
        EXPECT_EQ (Order(), expected);
        // Order does not call Reset, so this run shows that StartAt by itself clears the pass
        // counters a walk has left behind.
        EXPECT_EQ (run(), expected);
    }

    // Repeat signs set as the barline edits set them (a start repeat on the
    // left of a bar, an end repeat added to a bar, the jumps linked again):
    // an end repeat without a start of its own goes back to just after the
    // end repeat before it (after the endings of a section that has them),
    // or to the piece's start when there is none.
    TEST_F (CScorePlayerOrderTest, AnEndRepeatWithoutAStartGoesBackToThePreviousRepeatsEnd)
    {
        // The passes are a mask: in the last case the values 1, 2 and 4 give the endings to passes
        // one, two and three.
        struct TEnding
        {
            int bar, kind, passes;
        };
        struct TCase
        {
            const char* name;
            int bars;
            std::vector<int> starts, ends;
            std::vector<int> expected;
            // The default lets cases without endings leave this out.
            std::vector<TEnding> endings = {};
        };
        // In the first case bar 1 has no start repeat and follows the end repeat of bar 0, so it
        // goes back to itself: 0 0 1 1. In the last, the passes are 0 1, 0 2 and 0 3, and bar 4
        // then repeats alone because the search stops after the third ending.
        const TCase cases[] = {
            { "|: A :| B :|", 2, { 0 }, { 0, 1 }, { 0, 0, 1, 1 } },
            { "A :| B :|", 2, {}, { 0, 1 }, { 0, 0, 1, 1 } },
            { "A B :|", 3, {}, { 1 }, { 0, 1, 0, 1, 2 } },
            { "|: A B :| C :| D", 4, { 0 }, { 1, 2 }, { 0, 1, 0, 1, 2, 2, 3 } },
            { "A |: B :| C D :|", 4, { 1 }, { 1, 3 }, { 0, 1, 1, 2, 3, 2, 3 } },
            { "|: A :| |: B :| C :|", 3, { 0, 1 }, { 0, 1, 2 }, { 0, 0, 1, 1, 2, 2 } },
            { "|: A [1. B :| [2. C ] D :|", 4, { 0 }, { 1, 3 }, { 0, 1, 0, 2, 3, 3 },
              { { 1, CBar::JUMP_ENDING_1, 1 }, { 2, CBar::JUMP_ENDING_2, 2 } } },
            { "A [1. B :| [2. C :| [3. D ] E :|", 5, {}, { 1, 2, 4 }, { 0, 1, 0, 2, 0, 3, 4, 4 },
              { { 1, CBar::JUMP_ENDING_1, 1 }, { 2, CBar::JUMP_ENDING_1, 2 }, { 3, CBar::JUMP_ENDING_2, 4 } } },
        };
        for (const TCase& c : cases)
        {
            ResetProgramGlobals();
            gPlayState = 1;
            Build (c.bars);
            for (const int bar : c.starts)
                Score().GetBar (bar)->SetLeftType (2);
            // The endings go in before the end repeats, because AddRepeat is given no target and
            // the way back depends on the endings present.
            for (const TEnding& e : c.endings)
                AddJump (e.bar, e.kind, 1, e.passes);
            for (const int bar : c.ends)
                ASSERT_TRUE (Score().GetBar (bar)->AddRepeat()) << c.name;
            // Order records every step of the walk, so a bar that repeats at once appears twice,
            // as these cases need.
            EXPECT_EQ (Order(), c.expected) << c.name;
        }
    }
}
