// Hairpins that overlap on one staff, as the interpreter sends them: a
// controller ramp that begins inside another on its controller and channel
// takes over from the value reached (no interleaved values, no jump), ramps
// that only meet or run on other channels are left as written, a ramp that
// starts on a dynamic of its controller starts from the dynamic's value, and
// a velocity ramp begun inside another goes on from the velocity reached.

#include "app/ProgramGlobals.h"
#include "audio/CScorePlayer.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/CCaptureMidi.h"
#include "support/NoteToolEntry.h"
#include "support/PlayingScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // A hairpin from (bar 0, clock) to (endBar, the slot of endClock there).
    struct THairpin
    {
        int clock = 0;
        int endBar = 0, endClock = 0;
        int first = 50, last = 110;   // its values run evenly from first to last
        int channelNum = 0;           // one-based; 0 the voice's own
    };

    // A (tick, value) sent.
    struct TSent
    {
        int tick = 0, value = 0;
    };

    class CScorePlayerRampsTest : public ::testing::Test
    {
    protected:
        // A one-track score of two 4/4 bars at 120 on port 2, channel 1.
        void SetUp() override
        {
            ResetProgramGlobals();
            gPlayState = 1;
            m_score = std::make_unique<CScore>();
            ScoreFixture::Build (*m_score, 1, 2, 4, 1);
            PlayingScore::TimeBars (*m_score, 12000);
            PlayingScore::PlayTrack (*m_score->GetTrack (0), 2, 0);
        }
        void TearDown() override
        {
            m_score.reset();
            ResetProgramGlobals();
        }

        // A hairpin of voice 0 on controller 7 or on the velocities.
        void Add (const THairpin& h, int playType = CDynamic::PLAY_CONTROLLER)
        {
            CBar* bar = m_score->GetBar (0);
            RawItems::TBytes bytes = RawItems::Record (HAIRPIN_OBJ, static_cast<int> (sizeof (CHairpin)), h.clock,
                                                       bar->ClockToPos (h.clock, true));
            auto& hairpin = reinterpret_cast<CHairpin&> (RawItems::Item (bytes));
            hairpin.m_hairpinType = h.last < h.first ? CHairpin::DECRESCENDO : CHairpin::CRESCENDO;
            hairpin.m_playType = static_cast<std::int16_t> (playType);
            hairpin.m_controller = 7;
            hairpin.m_channelNum = static_cast<std::uint8_t> (h.channelNum);
            hairpin.m_endBar = static_cast<std::int16_t> (h.endBar);
            hairpin.m_endSlot = static_cast<std::int16_t> (m_score->GetBar (h.endBar)->ClockToPos (h.endClock, true));
            for (int k = 0; k < 7; ++k)
                hairpin.m_values[k] = static_cast<std::int16_t> (h.first + (h.last - h.first) * k / 6);
            m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        }

        // A forte of voice 0 that sets controller 7 to 96 at a clock of bar 0.
        void AddForte (int clock)
        {
            RawItems::TBytes bytes = RawItems::Record (DYNAMIC_OBJ, static_cast<int> (sizeof (CDynamic)), clock,
                                                       m_score->GetBar (0)->ClockToPos (clock, true));
            auto& dynamic = reinterpret_cast<CDynamic&> (RawItems::Item (bytes));
            dynamic.m_index = 6;
            dynamic.m_playType = CDynamic::PLAY_CONTROLLER;
            dynamic.m_ctrl = 7;
            dynamic.m_value = 96;
            m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        }

        // The two bars played without the start-up messages, into the hub
        // the caller made.
        void Play()
        {
            gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, false);
            for (int t = 0; t < 2 * 1920 + 10; ++t)
            {
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
            }
        }

        // The controller 7 values sent on a channel (0-15), in order.
        static std::vector<TSent> Volumes (const CCaptureMidi& hub, int channel)
        {
            std::vector<TSent> sent;
            for (const auto& s : hub.WithStatus (0xB0 | channel))
                if (s.bytes[1] == 7)
                    sent.push_back ({ s.tick, s.bytes[2] });
            return sent;
        }

        std::unique_ptr<CScore> m_score;
    };

    // Values rise (or stay) before the turn and fall (or stay) from it,
    // never move by more than maxStep from one to the next, and end at last.
    void ExpectOneRiseThenOneFall (const std::vector<TSent>& sent, int turn, int maxStep, int last, const std::string& what)
    {
        ASSERT_FALSE (sent.empty()) << what;
        for (size_t i = 1; i < sent.size(); ++i)
        {
            const TSent& a = sent[i - 1];
            const TSent& b = sent[i];
            EXPECT_LE (a.tick, b.tick) << what;
            if (b.tick <= turn)
                EXPECT_GE (b.value, a.value) << what << " at " << b.tick;
            else
                EXPECT_LE (b.value, a.value) << what << " at " << b.tick;
            EXPECT_LE (std::abs (b.value - a.value), maxStep) << what << " at " << b.tick;
        }
        EXPECT_EQ (sent.back().value, last) << what;
    }
}

// A diminuendo that begins inside a crescendo of the same controller and
// channel (as two overlapping hairpins of one staff do) takes over from the
// value reached: one rise, one fall, and nothing of the crescendo after it.
TEST_F (CScorePlayerRampsTest, ARampBegunInsideAnotherTakesOverFromTheValueReached)
{
    struct TCase
    {
        const char* what;
        THairpin earlier, later;
        int lastTick;   // the tick of the last value sent
    };
    const TCase cases[] = {
        { "a diminuendo from beat 3 of a crescendo's bar", { 0, 1, 0, 50, 110 }, { 960, 1, 960, 110, 50 }, 1920 + 960 },
        { "a diminuendo ending before the crescendo does", { 0, 1, 1900, 50, 110 }, { 480, 0, 1440, 110, 50 }, 1440 },
        { "a crescendo from beat 3 of a diminuendo's bar", { 0, 1, 0, 110, 50 }, { 960, 1, 960, 50, 110 }, 1920 + 960 },
    };
    for (const TCase& c : cases)
    {
        SetUp();
        Add (c.earlier);
        Add (c.later);
        CCaptureMidi hub;
        Play();
        auto sent = Volumes (hub, 0);
        const bool fallsFirst = c.earlier.last < c.earlier.first;
        if (fallsFirst)
            for (TSent& s : sent)
                s.value = 127 - s.value;
        // One value a step: the steps of a ramp change by one at a time.
        ExpectOneRiseThenOneFall (sent, c.later.clock, 2, fallsFirst ? 127 - c.later.last : c.later.last, c.what);
        ASSERT_FALSE (sent.empty());
        EXPECT_EQ (sent.back().tick, c.lastTick) << c.what;
        // The earlier ramp went its way up to the later start.
        const auto atTurn = std::find_if (sent.begin(), sent.end(), [&c] (const TSent& s) { return s.tick >= c.later.clock; });
        ASSERT_NE (atTurn, sent.begin()) << c.what;
        EXPECT_GT (std::prev (atTurn)->value, fallsFirst ? 127 - c.earlier.first : c.earlier.first) << c.what;
    }
}

// Ramps that only meet, or that run on two channels, keep every value
// they were written with.
TEST_F (CScorePlayerRampsTest, RampsThatMeetOrRunOnOtherChannelsKeepTheirValues)
{
    // A crescendo to beat 3, a diminuendo from there: 50 up to 110, down to
    // 50 (on channel 1, named, since a hairpin's channel holds for the voice).
    Add ({ 0, 0, 960, 50, 110, 1 });
    Add ({ 960, 1, 0, 110, 50, 1 });
    // Over both, a crescendo on channel 2.
    Add ({ 0, 1, 960, 50, 110, 2 });
    CCaptureMidi hub;
    Play();
    const auto first = Volumes (hub, 0);
    ExpectOneRiseThenOneFall (first, 960, 2, 50, "channel 1");
    const auto peak = std::max_element (first.begin(), first.end(), [] (const TSent& a, const TSent& b) { return a.value < b.value; });
    ASSERT_NE (peak, first.end());
    EXPECT_EQ (peak->value, 110);
    EXPECT_EQ (peak->tick, 960);
    EXPECT_EQ (first.front().value, 50);
    EXPECT_EQ (first.back().tick, 1920);
    const auto second = Volumes (hub, 1);
    ExpectOneRiseThenOneFall (second, 1920 + 960, 2, 110, "channel 2");
    ASSERT_FALSE (second.empty());
    EXPECT_EQ (second.front().value, 50);
    EXPECT_EQ (second.back().tick, 1920 + 960);
}

// A diminuendo that starts on a forte falls from the forte's value, whether
// the forte or the hairpin comes first in the bar (the later one added at a
// clock comes first): the forte is never a one-value dip inside the ramp.
TEST_F (CScorePlayerRampsTest, ADiminuendoOnAForteFallsFromTheForte)
{
    for (const bool forteFirst : { true, false })
    {
        const std::string what = forteFirst ? "the forte packed first" : "the hairpin packed first";
        SetUp();
        // The crescendo to beat 3 ends at 110, above the forte.
        Add ({ 0, 0, 960, 50, 110 });
        if (forteFirst)
        {
            Add ({ 960, 0, 1920, 110, 50 });
            AddForte (960);
        }
        else
        {
            AddForte (960);
            Add ({ 960, 0, 1920, 110, 50 });
        }
        CCaptureMidi hub;
        Play();
        std::vector<TSent> fall;
        for (const TSent& s : Volumes (hub, 0))
            if (s.tick >= 960)
                fall.push_back (s);
        // The crescendo's end at 110 may come first on beat 3; from the forte on, one fall.
        if (! fall.empty() && fall.front().value == 110)
            fall.erase (fall.begin());
        ASSERT_FALSE (fall.empty()) << what;
        EXPECT_EQ (fall.front().value, 96) << what;
        ExpectOneRiseThenOneFall (fall, 959, 2, 50, what);
        EXPECT_EQ (fall.back().tick, 1920) << what;
    }
}

// Velocity hairpins: a diminuendo begun inside a crescendo goes down from
// the velocity the crescendo had reached, not from its own first value.
TEST_F (CScorePlayerRampsTest, AVelocityRampBegunInsideAnotherGoesOnFromTheVelocityReached)
{
    Add ({ 0, 1, 1900, 40, 100 }, CDynamic::PLAY_VELOCITY);
    Add ({ 960, 1, 1440, 100, 40 }, CDynamic::PLAY_VELOCITY);
    for (int bar = 0; bar < 2; ++bar)
        for (int beat = 0; beat < 4; ++beat)
            ASSERT_TRUE (NoteToolEntry::Enter (*m_score, 0, bar, { beat * 480, 3, 0 }));
    CCaptureMidi hub;
    Play();
    std::vector<TSent> velocities;
    for (const auto& s : hub.WithStatus (0x90))
        velocities.push_back ({ s.tick, s.bytes[2] });
    ASSERT_EQ (velocities.size(), 8u);
    EXPECT_EQ (velocities.front().value, 40);
    // The crescendo's quarters rise by 9 or 10 (60 over about 7.5 beats) up
    // to about 58 at beat 3; the diminuendo falls from there to 40, where
    // its own first value (100) would have jumped by 40 and more.
    ExpectOneRiseThenOneFall (velocities, 960, 12, 40, "velocities");
}
