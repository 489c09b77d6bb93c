/*
 * Drives the global score player tick by tick and checks the MIDI messages it hands to a capturing
 * hub, along with the state it publishes. A run begins with a start at a bar and tick; then most
 * tests queue events by hand and call the player once per tick, so no notes need to be packed from
 * the score. A hub made before the start also captures the start messages, while one made after it
 * sees only what playing sends. Player, preferences and sync port are globals, so they are reset
 * around each test.
 */
#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "support/CCaptureMidi.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    class CScorePlayerTest : public ::testing::Test
    {
    protected:
        // Each voice gets its own port and channel, so a captured message tells which voice sent
        // it: voice 3 plays on port 5, channel 11, and its note-on status is 0x9B.
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::Build (m_score, 2, 4, 4, 1);
            for (int b = 0; b < m_score.GetNumBars(); ++b)
            {
                CBar* bar = m_score.GetBar (b);
                // Bars are 4/4 with 480 ticks to the quarter, so bar 2 begins at tick 3840. Tempos
                // are in hundredths: 12000 is 120 quarters a minute.
                bar->m_scoreTime = b * 1920;
                bar->m_tempo = 12000;
                bar->m_tempoNoteHead = 3;
                bar->m_tempoNoteDot = 0;
            }
            for (int t = 0; t < m_score.GetNumTracks(); ++t)
            {
                CTrack* track = m_score.GetTrack (t);
                track->m_flags |= CTrack::PLAY;
                for (int v = 0; v < 8; ++v)
                {
                    track->m_voices[v].playFlag = 1;
                    track->m_voices[v].deviceId = 2 + v;
                    track->m_voices[v].channel = static_cast<std::uint8_t> (v + 8);
                }
            }
            gPrefs.m_sendSync = true;
            // Port 9 is also the port of voice 7 (2 + 7), so tests tell clocks from notes by
            // status byte, not by port.
            gSyncPort = 9;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A run from a bar and tick, no chase and no set-up.
        void Start (int bar, int tick, int leadIn = 0)
        {
            gScorePlayer.StartAt (&m_score, TPlayerRange {}, bar, tick, leadIn, false, false);
        }

        // A note event of track 0.
        TPlayEvent* AddNote (int tick, int length, int voice, int pitch, int offVelocity = 64)
        {
            // The fields must agree with the ports and channels of SetUp, as the event carries its
            // own copies. The value of a note is its end tick, not its length: tick 5 with length
            // 10 gives 15.
            TPlayEvent* event = gScorePlayer.AddEvent (tick);
            event->kind = TPlayEvent::NOTE;
            event->voice = static_cast<std::uint8_t> (voice);
            event->channel = static_cast<std::uint8_t> (voice + 8);
            event->port = 2 + voice;
            event->d1 = static_cast<std::uint8_t> (pitch);
            event->d2 = 100;
            event->d3 = static_cast<std::uint8_t> (offVelocity);
            event->value = tick + length;
            return event;
        }

        // One call handles one tick, so Play (n) from tick 0 covers ticks 0 to n - 1; an event due
        // at tick 5 needs Play (6). A tick whose send is refused is not passed.
        static void Play (int ticks)
        {
            for (int i = 0; i < ticks; ++i)
                gScorePlayer.PlayDueEvents();
        }

        CScore m_score;
    };

    TEST_F (CScorePlayerTest, AStartSendsTheSongPositionAndStartOrContinue)
    {
        struct TCase
        {
            int bar, tick;
            int position, realtime, tickInBar;
        };
        // The song position counts sixteenths of 120 ticks, rounded down, and the run starts on
        // that sixteenth. Bar 1 tick 130 is tick 2050, so position 17, which is tick 2040 or tick
        // 120 of the bar. Bar 2 tick 119 is tick 3959, so position 32, the start of the bar. Only
        // position 0 sends Start (0xFA); later ones send Continue (0xFB).
        const TCase cases[] = { { 0, 0, 0, 0xFA, 0 }, { 1, 130, 17, 0xFB, 120 }, { 2, 119, 32, 0xFB, 0 } };
        for (const TCase& c : cases)
        {
            CCaptureMidi hub;
            Start (c.bar, c.tick);
            ASSERT_GE (hub.sent.size(), 2u);
            EXPECT_EQ (hub.sent.front().bytes, (std::vector<int> { 0xF2, c.position, 0 })) << c.bar;
            EXPECT_EQ (hub.sent.back().bytes, (std::vector<int> { c.realtime })) << c.bar;
            EXPECT_EQ (gScorePlayer.tickInBar.load(), c.tickInBar);
            EXPECT_EQ (gScorePlayer.playBar.load(), c.bar);
            const TBarPosition position = gScorePlayer.GetPlayPosition();
            EXPECT_EQ (position.bar, c.bar);
            EXPECT_EQ (position.tick, c.tickInBar);
        }
    }

    TEST_F (CScorePlayerTest, TheStartTempoIsInQuartersOfTheBarsNoteValue)
    {
        struct TCase
        {
            int tempo, noteValue, dotted;
            unsigned expected;
        };
        // (clamped tempo x note ticks (x 1.5 dotted) + 239) / 480.
        const TCase cases[] = { { 6000, 3, 0, 6000 }, { 6000, 3, 1, 9000 }, { 500, 4, 0, 500 },
                                { 40000, 3, 0, 30000 }, { 8000, 2, 0, 16000 } };
        for (const TCase& c : cases)
        {
            CBar* bar = m_score.GetBar (0);
            bar->m_tempo = static_cast<std::uint16_t> (c.tempo);
            bar->m_tempoNoteHead = c.noteValue;
            bar->m_tempoNoteDot = c.dotted;
            Start (0, 0);
            EXPECT_EQ (gScorePlayer.tempo.load(), c.expected) << c.tempo << " " << c.noteValue;
        }
    }

    TEST_F (CScorePlayerTest, TracksStartWithTheirPlayStateAndLeadIn)
    {
        // SetUp gave this track the play flag too, so its type alone keeps it from packing and
        // sounding.
        m_score.GetTrack (1)->m_trackType = CTrack::TYPE_TABLATURE;
        Start (-1, 0, 60);
        // The lead-in is counted below zero, so the run reaches tick 0 after 60 ticks.
        EXPECT_EQ (gScorePlayer.now.load(), -60);
        const TTrackPlayState& first = gScorePlayer.GetTrackState (0);
        EXPECT_TRUE (first.packs);
        EXPECT_TRUE (first.sounds);
        EXPECT_EQ (first.port[3], 5);
        EXPECT_EQ (first.defaultChannel[3], 11);
        EXPECT_EQ (first.harpStrings, (std::array<std::uint8_t, 7> { 2, 0, 11, 4, 5, 7, 9 }));
        EXPECT_FALSE (gScorePlayer.GetTrackState (1).packs);
        EXPECT_FALSE (gScorePlayer.GetTrackState (1).sounds);
    }

    TEST_F (CScorePlayerTest, NotesSoundFromTheirTickToTheirEnd)
    {
        Start (0, 0);
        CCaptureMidi hub;
        AddNote (0, 10, 0, 60);
        AddNote (5, 10, 1, 64, 0);   // no note-off of its own
        AddNote (-30, 10, 0, 50);    // over before the start: never sounds
        Play (30);
        // The second argument makes the match ignore the channel, as the two notes sound on
        // channels 8 and 9.
        const auto ons = hub.WithStatus (0x90, true);
        const auto offs = hub.WithStatus (0x80, true);
        ASSERT_EQ (ons.size(), 2u);
        EXPECT_EQ (ons[0].tick, 0);
        EXPECT_EQ (ons[0].bytes, (std::vector<int> { 0x98, 60, 100 }));
        EXPECT_EQ (ons[0].port, 2);
        EXPECT_EQ (ons[1].tick, 5);
        ASSERT_EQ (offs.size(), 1u);
        EXPECT_EQ (offs[0].tick, 10);
        EXPECT_EQ (offs[0].bytes, (std::vector<int> { 0x88, 60, 64 }));
        // Finished notes leave the queue, including the one without a note-off and the one that
        // never sounded.
        EXPECT_EQ (gScorePlayer.GetEventCount(), 0);
    }

    TEST_F (CScorePlayerTest, MidiClocksGoOutOnTheFirstTickAndEveryTwentieth)
    {
        Start (0, 0);
        CCaptureMidi hub;
        Play (61);
        std::vector<int> ticks;
        for (const auto& s : hub.WithStatus (0xF8))
            ticks.push_back (s.tick);
        // MIDI has 24 clocks to a quarter, and 480 / 24 is 20 ticks.
        EXPECT_EQ (ticks, (std::vector<int> { 0, 20, 40, 60 }));
    }

    TEST_F (CScorePlayerTest, ASecondOutputRepeatsToTheNextVoice)
    {
        Start (0, 0);
        CCaptureMidi hub;
        gScorePlayer.GetTrackState (0).secondOutput[2] = 1;
        // Voice 7 is the last, so it has no next voice to repeat to and its note goes out once, on
        // port 9.
        gScorePlayer.GetTrackState (0).secondOutput[7] = 1;
        AddNote (0, 5, 2, 60);
        AddNote (0, 5, 7, 72);
        Play (6);
        std::vector<std::pair<int, int>> portAndStatus;
        for (const auto& s : hub.sent)
            if (s.bytes[0] < 0xF0)
                portAndStatus.push_back ({ s.port, s.bytes[0] });
        const std::vector<std::pair<int, int>> expected = { { 4, 0x9A }, { 5, 0x9B }, { 9, 0x9F },
                                                            { 4, 0x8A }, { 5, 0x8B }, { 9, 0x8F } };
        EXPECT_EQ (portAndStatus, expected);
    }

    TEST_F (CScorePlayerTest, ARefusedSendIsRetriedOnTheNextTickWithoutAnotherClock)
    {
        Start (0, 0);
        CCaptureMidi hub;
        AddNote (0, 10, 0, 60);
        hub.acceptCount = 0;
        Play (3);
        // Time stands still while the hub refuses, so the note is late rather than lost.
        EXPECT_EQ (gScorePlayer.now.load(), 0);
        EXPECT_TRUE (hub.sent.empty());
        hub.acceptCount = -1;
        Play (1);
        EXPECT_EQ (gScorePlayer.now.load(), 1);
        EXPECT_EQ (hub.WithStatus (0xF8).size(), 1u);
        EXPECT_EQ (hub.WithStatus (0x98).size(), 1u);
    }

    TEST_F (CScorePlayerTest, MutingASoundingVoiceEndsItsNoteAndUnmutingSendsItAgain)
    {
        Start (0, 0);
        CCaptureMidi hub;
        AddNote (0, 100, 0, 60);
        Play (10);
        gScorePlayer.GetTrackState (0).voicePlays[0] = 0;
        Play (10);
        gScorePlayer.GetTrackState (0).voicePlays[0] = 1;
        Play (10);
        std::vector<int> ticks;
        // Tick and status are folded into one number, so a single comparison checks both: 10088 in
        // decimal digits would not show it, but 10 * 1000 + 0x88 is a note-off at tick 10.
        for (const auto& s : hub.sent)
            if (s.bytes[0] != 0xF8)
                ticks.push_back (s.tick * 1000 + s.bytes[0]);
        EXPECT_EQ (ticks, (std::vector<int> { 0 * 1000 + 0x98, 10 * 1000 + 0x88, 20 * 1000 + 0x98 }));
    }

    TEST_F (CScorePlayerTest, ARepeatedSwitchNoteIsSentOnce)
    {
        Start (0, 0);
        CCaptureMidi hub;
        for (int tick : { 0, 4 })
        {
            // For a switch note the last argument is the key that takes the switch back, not a
            // release velocity; it ends up as offValue below.
            TPlayEvent* event = AddNote (tick, 2, 0, 24, 36);
            event->kind = TPlayEvent::SWITCH_NOTE;
        }
        Play (8);
        EXPECT_EQ (hub.WithStatus (0x98).size(), 1u);
        // Switches are remembered per channel, and voice 0 plays on channel 8.
        const TSwitchRecord& held = gScorePlayer.GetTrackState (0).channelKeySwitch[8];
        EXPECT_EQ (held.onValue, 24);
        EXPECT_EQ (held.offValue, 36);

        // Stopping takes the switch back: its off key, then the default articulation.
        hub.sent.clear();
        gScorePlayer.SilenceTracks (0, true);
        ASSERT_GE (hub.sent.size(), 3u);
        EXPECT_EQ (hub.sent[0].bytes, (std::vector<int> { 0x88, 36, 0 }));
        EXPECT_EQ (hub.sent[1].bytes, (std::vector<int> { 0x98, 36, 1 }));
        EXPECT_EQ (hub.sent[2].bytes, (std::vector<int> { 0x88, 36, 1 }));
    }

    TEST_F (CScorePlayerTest, TheEndMarkerEndsTheRunAndBarsKeepCounting)
    {
        Start (0, 0);
        TPlayEvent* end = gScorePlayer.AddEvent (0);
        end->kind = TPlayEvent::BAR_MARKER;
        end->value = -1;
        Play (1);
        EXPECT_TRUE (gScorePlayer.ended.load());
        // The score has bars 0 to 3, so the marker puts the count one past the last bar; another
        // 1920 ticks take it to 5.
        EXPECT_EQ (gScorePlayer.playBar.load(), 4);
        Play (1920);
        EXPECT_EQ (gScorePlayer.playBar.load(), 5);
        EXPECT_EQ (gScorePlayer.GetPlayPosition().bar, 5);
    }

    TEST_F (CScorePlayerTest, OtherEventKindsReachTheHubAndTheClock)
    {
        Start (0, 0);
        CCaptureMidi hub;
        TPlayEvent* program = gScorePlayer.AddEvent (0);
        program->kind = TPlayEvent::PROGRAM;
        program->port = 3;
        program->channel = 1;
        // The low byte 0x12 is the program.
        program->value = static_cast<std::int32_t> (0xFFFFFF12);   // program 18, no bank
        TPlayEvent* control = gScorePlayer.AddEvent (0);
        control->kind = TPlayEvent::SHORT_MESSAGE;
        control->port = 3;
        control->channel = 1;
        // The status is given without its channel; the player adds channel 1, which makes 0xB1.
        control->d1 = 0xB0;
        control->d2 = 7;
        control->d3 = 90;
        TPlayEvent* tempo = gScorePlayer.AddEvent (1);
        tempo->kind = TPlayEvent::TEMPO;
        tempo->value = 6000;
        TPlayEvent* pause = gScorePlayer.AddEvent (1);
        pause->kind = TPlayEvent::PAUSE;
        pause->value = 1500;
        Play (2);
        std::vector<std::vector<int>> got;
        for (const auto& s : hub.sent)
            if (s.bytes[0] != 0xF8)
                got.push_back (s.bytes);
        EXPECT_EQ (got, (std::vector<std::vector<int>> { { 0xC1, 18 }, { 0xB1, 7, 90 } }));
        EXPECT_EQ (gScorePlayer.tempo.load(), 6000u);
        EXPECT_EQ (gScorePlayer.pauseMs.load(), 1500);
    }

    TEST_F (CScorePlayerTest, ThePoolHoldsTenThousandEventsInTickOrder)
    {
        Start (0, 0);
        // 7919 shares no factor with 500, so the ticks come in scrambled order and repeat, which
        // tests sorted insertion as well as equal ticks.
        for (int i = 0; i < CScorePlayer::POOL_SIZE; ++i)
            ASSERT_NE (gScorePlayer.AddEvent ((i * 7919) % 500), nullptr);
        // A full pool gives null, so callers must check the result before they fill in an event.
        EXPECT_EQ (gScorePlayer.AddEvent (0), nullptr);
        EXPECT_FALSE (gScorePlayer.HasRoom (0));
        gScorePlayer.RewindEvents();
        int last = -1;
        int count = 0;
        while (TPlayEvent* event = gScorePlayer.CurrentEvent())
        {
            EXPECT_GE (event->tick, last);
            last = event->tick;
            ++count;
            // Removing the current event is what moves the loop on; the next one becomes current
            // until none is left.
            gScorePlayer.RemoveEvent();
        }
        EXPECT_EQ (count, CScorePlayer::POOL_SIZE);
        // HasRoom needs more free events than the number asked for: with the whole pool free, 9999
        // passes and 10000 does not.
        EXPECT_TRUE (gScorePlayer.HasRoom (9999));
        EXPECT_FALSE (gScorePlayer.HasRoom (10000));
    }
}
