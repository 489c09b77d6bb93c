// The level a staff plays at, as the interpreter sends it: a hairpin begins
// from the level the music is at (the last dynamic, the soft level an
// accent falls back to, or where an earlier hairpin ended), a dynamic inside
// a hairpin ends it, and so does a jump of the form across it. Each case is
// a small score of four 4/4 bars at 120 on port 2, channel 1; controller 7
// is read from the messages sent, velocities from the note-ons.

#include "app/ProgramGlobals.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/CJumper.h"
#include "items/CTextJumper.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/CCaptureMidi.h"
#include "support/NoteToolEntry.h"
#include "support/PlayingScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr int BAR = 1920;
    // Mark indexes of the dynamics used here.
    constexpr int PP = 2, P = 3, MP = 4, MF = 5, F = 6, FF = 7, SFZ = 12, SFPP = 16;

    // A dynamic (last < 0) or a hairpin from (bar, clock) to (endBar, endClock).
    struct TItem
    {
        int bar = 0, clock = 0;
        int mark = 0, value = 0;                     // a dynamic's mark and value
        int endBar = 0, endClock = 0;                // a hairpin's end
        int first = 0, last = -1;                    // a hairpin's values run evenly from first to last
    };
    TItem Dynamic (int bar, int clock, int mark, int value) { return { bar, clock, mark, value }; }
    TItem Hairpin (int bar, int clock, int endBar, int endClock, int first, int last)
    {
        return { bar, clock, 0, 0, endBar, endClock, first, last };
    }

    // A value a case expects: in force at a tick (the last one sent at or
    // before it), or, with quietUntil set, nothing sent after tick up to
    // quietUntil.
    struct TExpect
    {
        int tick = 0, value = -1;
        int quietUntil = -1;
    };

    class CScorePlayerLevelsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Make (false); }
        void TearDown() override
        {
            m_score.reset();
            ResetProgramGlobals();
        }

        // Four bars; with the coda form, bar 1 has a To Coda, bar 2 a D.C.
        // al Coda and bar 3 is the coda: bars play 0 1 2 0 1 3.
        void Make (bool coda)
        {
            ResetProgramGlobals();
            gPlayState = 1;
            m_score = std::make_unique<CScore>();
            ScoreFixture::Build (*m_score, 1, 4, 4, 1);
            PlayingScore::TimeBars (*m_score, 12000);
            PlayingScore::PlayTrack (*m_score->GetTrack (0), 2, 0);
            if (! coda)
                return;
            m_score->m_settings.playRepeats = true;
            for (const auto& [bar, kind] : { std::pair { 1, CJumper::TO_CODA }, { 2, CJumper::DC_AL_CODA }, { 3, CJumper::CODA } })
            {
                CTextJumper mark {};
                std::memset (static_cast<void*> (&mark), 0, sizeof (mark));
                mark.Init (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH);
                mark.InitType (kind);
                ASSERT_NE (m_score->GetBar (bar)->AddBarItem (mark), nullptr);
            }
            m_score->LinkJumps();
        }

        // The items of a case, in its order (items at one clock are packed
        // in the order they were added), as controller 7 or velocity items.
        void Add (const std::vector<TItem>& items, int playType)
        {
            for (const TItem& i : items)
            {
                CBar* bar = m_score->GetBar (i.bar);
                const bool isHairpin = i.last >= 0;
                RawItems::TBytes bytes = RawItems::Record (isHairpin ? HAIRPIN_OBJ : DYNAMIC_OBJ,
                                                           static_cast<int> (isHairpin ? sizeof (CHairpin) : sizeof (CDynamic)),
                                                           i.clock, bar->ClockToPos (i.clock, true));
                if (isHairpin)
                {
                    auto& hairpin = reinterpret_cast<CHairpin&> (RawItems::Item (bytes));
                    hairpin.m_hairpinType = i.last < i.first ? CHairpin::DECRESCENDO : CHairpin::CRESCENDO;
                    hairpin.m_playType = static_cast<std::int16_t> (playType);
                    hairpin.m_controller = 7;
                    hairpin.m_endBar = static_cast<std::int16_t> (i.endBar - i.bar);
                    hairpin.m_endSlot = static_cast<std::int16_t> (m_score->GetBar (i.endBar)->ClockToPos (i.endClock, true));
                    for (int k = 0; k < 7; ++k)
                        hairpin.m_values[k] = static_cast<std::int16_t> (i.first + (i.last - i.first) * k / 6);
                }
                else
                {
                    auto& dynamic = reinterpret_cast<CDynamic&> (RawItems::Item (bytes));
                    dynamic.m_index = static_cast<std::int16_t> (i.mark);
                    dynamic.m_playType = static_cast<std::int16_t> (playType);
                    dynamic.m_ctrl = 7;
                    dynamic.m_value = static_cast<std::int16_t> (i.value);
                }
                m_score->GetTrkBar (0, i.bar)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
            }
        }

        // Played from the start for that many ticks, without the start-up
        // messages, into the hub the caller made.
        void Play (int ticks)
        {
            gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, false);
            for (int t = 0; t < ticks; ++t)
            {
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
            }
        }

        std::unique_ptr<CScore> m_score;
    };

    // The controller 7 values sent on channel 1, (tick, value) in order.
    std::vector<std::pair<int, int>> Volumes (const CCaptureMidi& hub)
    {
        std::vector<std::pair<int, int>> sent;
        for (const auto& s : hub.WithStatus (0xB0))
            if (s.bytes[1] == 7)
                sent.emplace_back (s.tick, s.bytes[2]);
        return sent;
    }

    // The whole list, for a failure's message.
    std::string Show (const std::vector<std::pair<int, int>>& sent)
    {
        std::string text;
        for (const auto& [tick, value] : sent)
            text += std::to_string (tick) + ":" + std::to_string (value) + " ";
        return text;
    }
}

// Controller 7 of dynamics and hairpins: where each hairpin begins, that it
// moves by small steps from there, and where a dynamic or a jump ends it.
TEST_F (CScorePlayerLevelsTest, AHairpinRunsFromTheLevelInForceToWhereADynamicOrAJumpEndsIt)
{
    struct TCase
    {
        const char* what;
        bool coda;
        std::vector<TItem> items;
        std::vector<TExpect> expected;
        int smoothFrom, smoothTo;   // no value moves by more than 2 from the one before in [from, to]
    };
    const int pp = CTrack::DEFAULT_DYNAMIC_VALUES[PP];
    const TCase cases[] = {
        { "a crescendo after a forte, with no dynamic of its own", false,
          { Dynamic (0, 0, F, 96), Hairpin (1, 0, 1, BAR, 50, 110) },
          { { 0, 96 }, { BAR, 96 }, { 2 * BAR, 110 } }, BAR, 2 * BAR },
        { "a crescendo on its own piano", false,
          { Dynamic (1, 0, P, 48), Hairpin (1, 0, 1, BAR, 50, 110) },
          { { BAR, 48 }, { 2 * BAR, 110 } }, BAR, 2 * BAR },
        { "the same, the hairpin added first", false,
          { Hairpin (1, 0, 1, BAR, 50, 110), Dynamic (1, 0, P, 48) },
          { { BAR, 48 }, { 2 * BAR, 110 } }, BAR, 2 * BAR },
        { "a diminuendo after a mezzo-forte", false,
          { Dynamic (0, 0, MF, 80), Hairpin (1, 0, 1, BAR, 110, 50) },
          { { BAR, 80 }, { 2 * BAR, 50 } }, BAR, 2 * BAR },
        { "a diminuendo after a pianissimo goes down, not up to its written end", false,
          { Dynamic (0, 0, PP, 36), Hairpin (1, 0, 1, BAR, 110, 50) },
          { { BAR, 36 }, { 2 * BAR, 16 } }, BAR, 2 * BAR },
        { "a crescendo after the end of a diminuendo", false,
          { Hairpin (0, 0, 0, BAR, 110, 70), Hairpin (1, 0, 1, BAR, 50, 110) },
          { { BAR, 70 }, { 2 * BAR, 110 } }, BAR - 1, 2 * BAR },
        { "sfpp then a crescendo to ff", false,
          { Dynamic (1, 0, SFPP, 100), Hairpin (1, 0, 2, 0, 50, 110), Dynamic (2, 0, FF, 108) },
          { { BAR, 100 }, { BAR + 129, 100 }, { BAR + 130, pp }, { 2 * BAR, 108 } }, BAR + 131, 2 * BAR - 1 },
        { "sfpp, a crescendo later in the bar", false,
          { Dynamic (1, 0, SFPP, 100), Hairpin (1, 960, 2, 0, 50, 110) },
          { { BAR + 130, pp }, { BAR + 960, pp }, { 2 * BAR, 110 } }, BAR + 131, 2 * BAR },
        { "an sfz in a piano passage returns to the piano", false,
          { Dynamic (0, 0, P, 48), Dynamic (1, 0, SFZ, 112) },
          { { BAR, 112 }, { BAR + 129, 112 }, { BAR + 130, 48 }, { 4 * BAR, 48 } }, 0, 0 },
        { "a crescendo after an sfz rises from the level the sfz returned to", false,
          { Dynamic (0, 0, P, 48), Dynamic (0, 960, SFZ, 112), Hairpin (1, 0, 1, BAR, 50, 110) },
          { { 960 + 130, 48 }, { BAR, 48 }, { 2 * BAR, 110 } }, BAR, 2 * BAR },
        { "a dynamic inside a crescendo ends it", false,
          { Dynamic (0, 0, P, 48), Hairpin (0, 0, 1, BAR, 50, 110), Dynamic (1, 0, MP, 64) },
          { { BAR, 64 }, { BAR, -1, 3 * BAR } }, 0, BAR - 1 },
        { "a crescendo across a To Coda ends at the jump", true,
          { Dynamic (0, 0, P, 48), Hairpin (1, 0, 2, BAR, 50, 110), Dynamic (3, 960, MP, 64) },
          // Bars 0 1 2 0 1 3: the coda begins at tick 5 x 1920.
          { { 3 * BAR, 48 }, { 5 * BAR, -1, 5 * BAR + 959 }, { 5 * BAR + 960, 64 } }, 4 * BAR, 5 * BAR },
    };
    for (const TCase& c : cases)
    {
        Make (c.coda);
        Add (c.items, CDynamic::PLAY_CONTROLLER);
        CCaptureMidi hub;
        Play (6 * BAR + 10);
        const auto sent = Volumes (hub);
        for (const TExpect& e : c.expected)
        {
            int inForce = -1;
            bool quiet = true;
            for (const auto& [tick, value] : sent)
            {
                if (tick <= e.tick)
                    inForce = value;
                else if (tick <= e.quietUntil)
                    quiet = false;
            }
            if (e.quietUntil >= 0)
            {
                EXPECT_TRUE (quiet) << c.what << ": nothing after " << e.tick << " up to " << e.quietUntil << "\n" << Show (sent);
            }
            else
            {
                EXPECT_EQ (inForce, e.value) << c.what << ": at " << e.tick << "\n" << Show (sent);
            }
        }
        int previous = -1;
        for (const auto& [tick, value] : sent)
        {
            if (tick >= c.smoothFrom && tick <= c.smoothTo && previous >= 0)
            {
                EXPECT_LE (std::abs (value - previous), 2) << c.what << ": at " << tick << "\n" << Show (sent);
            }
            previous = value;
        }
    }
}

// Velocity dynamics and hairpins, a quarter note on every beat of the
// four bars: the velocities of the sixteen notes. An accent sounds on its
// own note only and leaves the level it found (sfz) or the track's soft
// level (sfpp) to the notes after it, and to a hairpin beginning there.
TEST_F (CScorePlayerLevelsTest, AVelocityHairpinRunsFromTheLevelInForceToTheNextDynamic)
{
    struct TCase
    {
        const char* what;
        std::vector<TItem> items;
        std::vector<int> velocities;
    };
    const int pp = CTrack::DEFAULT_DYNAMIC_VALUES[PP];
    const TCase cases[] = {
        { "an sfz in a piano passage sounds on its note alone",
          { Dynamic (0, 0, P, 48), Dynamic (1, 0, SFZ, 112) },
          { 48, 48, 48, 48, 112, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48 } },
        { "an sfz before any dynamic leaves the notes their own velocity",
          { Dynamic (1, 0, SFZ, 112) },
          { 100, 100, 100, 100, 112, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100 } },
        { "an sfpp after a forte falls back to the track's pianissimo",
          { Dynamic (0, 0, F, 96), Dynamic (1, 0, SFPP, 100) },
          { 96, 96, 96, 96, 100, pp, pp, pp, pp, pp, pp, pp, pp, pp, pp, pp } },
        { "a crescendo beginning on an sfz rises from the piano the sfz found",
          { Dynamic (0, 0, P, 48), Dynamic (1, 0, SFZ, 112), Hairpin (1, 0, 1, BAR, 50, 110) },
          { 48, 48, 48, 48, 112, 68, 88, 107, 110, 110, 110, 110, 110, 110, 110, 110 } },
        { "the same, the hairpin added first",
          { Dynamic (0, 0, P, 48), Hairpin (1, 0, 1, BAR, 50, 110), Dynamic (1, 0, SFZ, 112) },
          { 48, 48, 48, 48, 112, 68, 88, 107, 110, 110, 110, 110, 110, 110, 110, 110 } },
        { "a crescendo after a forte, with no dynamic of its own",
          { Dynamic (0, 0, F, 96), Hairpin (1, 0, 1, BAR, 50, 110) },
          { 96, 96, 96, 96, 96, 100, 105, 109, 110, 110, 110, 110, 110, 110, 110, 110 } },
        { "a crescendo on its own piano, the hairpin added first (the notes' own velocity 100 before)",
          { Hairpin (1, 0, 1, BAR, 50, 110), Dynamic (1, 0, P, 48) },
          { 100, 100, 100, 100, 48, 68, 88, 107, 110, 110, 110, 110, 110, 110, 110, 110 } },
        { "a piano after a crescendo",
          { Hairpin (0, 0, 0, BAR, 50, 110), Dynamic (1, 0, P, 48) },
          { 50, 69, 88, 107, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48 } },
        { "a dynamic inside a crescendo ends it",
          { Dynamic (0, 0, P, 48), Hairpin (0, 0, 2, BAR, 50, 110), Dynamic (1, 0, MP, 64) },
          { 48, 55, 62, 68, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64 } },
    };
    for (const TCase& c : cases)
    {
        Make (false);
        Add (c.items, CDynamic::PLAY_VELOCITY);
        for (int bar = 0; bar < 4; ++bar)
            for (int beat = 0; beat < 4; ++beat)
                ASSERT_TRUE (NoteToolEntry::Enter (*m_score, 0, bar, { beat * 480, 3, 0 }));
        CCaptureMidi hub;
        Play (4 * BAR + 10);
        std::vector<int> velocities;
        for (const auto& s : hub.WithStatus (0x90))
            if (s.bytes[2] > 0)
                velocities.push_back (s.bytes[2]);
        EXPECT_EQ (velocities, c.velocities) << c.what;
    }
}
