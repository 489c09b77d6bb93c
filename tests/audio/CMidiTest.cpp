#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "audio/PlaybackLinks.h"
#include "audio/TapeDeckSeams.h"
#include "devices/DeviceLookups.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/CCaptureMidi.h"
#include "support/FakeAudioSystem.h"
#include "support/NoteToolEntry.h"
#include "support/ScoreFixture.h"
#include "model/items/CTrack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    class CMidiClockTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gScorePlayer.tempo = 12000;
            gPlaybackLinks.metronomeTick = [this] { ++m_clicks; };
        }
        void TearDown() override { ResetProgramGlobals(); }

        // n milliseconds of audio.
        static void Run (int calls)
        {
            for (int i = 0; i < calls; ++i)
                SequencerTick();
        }

        int m_clicks = 0;
    };

    TEST_F (CMidiClockTest, TicksComeAtTheTempoAndPercent)
    {
        Run (1);
        EXPECT_EQ (gScorePlayer.now.load(), 0);
        EXPECT_EQ (gTickAccumulator.load(), 12000);
        Run (1);
        EXPECT_EQ (gScorePlayer.now.load(), 1);
        Run (498);
        EXPECT_EQ (gScorePlayer.now.load(), 480);

        ResetProgramGlobals();
        gScorePlayer.tempo = 12000;
        gTempoPercent = 50;
        Run (1);
        EXPECT_EQ (gTickAccumulator.load(), 6000);
        Run (1);
        EXPECT_EQ (gScorePlayer.now.load(), 0);
        Run (1);
        EXPECT_EQ (gScorePlayer.now.load(), 1);
        EXPECT_DOUBLE_EQ (gSongTime.load(), 12500.0 / 12000.0);
        Run (997);
        EXPECT_EQ (gScorePlayer.now.load(), 480);
        EXPECT_NEAR (gSongTime.load(), 500.0, 1e-9);
    }

    TEST_F (CMidiClockTest, AHoldSwallowsItsCallsWithAPendingResync)
    {
        gMidi->StartPlayback();
        gScorePlayer.pauseMs = 300;
        gTickAccumulator = 500;
        Run (300);
        EXPECT_EQ (gScorePlayer.pauseMs.load(), 0);
        EXPECT_TRUE (gMidi->IsResyncPending());
        EXPECT_EQ (gTickAccumulator.load(), 500);
        EXPECT_EQ (gScorePlayer.now.load(), 0);
        Run (1);
        EXPECT_FALSE (gMidi->IsResyncPending());
        EXPECT_EQ (gTickAccumulator.load(), 12000);
        gMidi->StopPlayback();
    }

    TEST_F (CMidiClockTest, ACountInClicksAndPlaysNothingWhateverTheSettings)
    {
        struct TCase
        {
            int state;
            bool clickInPlay, clickInRecord;
            int clicksAfter;   // on the ticks after the count-in
        };
        const TCase cases[] = { { 1, false, false, 0 }, { 1, true, false, 1 }, { 2, true, false, 0 },
                                { 2, false, true, 1 } };
        for (const TCase& c : cases)
        {
            ResetProgramGlobals();
            gScorePlayer.tempo = 12000;
            m_clicks = 0;
            gPlaybackLinks.metronomeTick = [this] { ++m_clicks; };
            gPlayState = c.state;
            gPrefs.m_clickInPlay = c.clickInPlay;
            gPrefs.m_clickInRecord = c.clickInRecord;
            gMidi->SetCountIn (1920);
            EXPECT_TRUE (gMidi->IsClickOn());
            // 1920 ticks take 2000 ms at 120 quarters a minute.
            Run (2000);
            EXPECT_EQ (gMidi->GetCountIn(), 0) << c.state;
            EXPECT_EQ (m_clicks, 1920) << c.state;
            EXPECT_EQ (gScorePlayer.now.load(), 0) << c.state;
            EXPECT_EQ (gSongTime.load(), 0.0) << c.state;
            Run (3);
            EXPECT_EQ (gScorePlayer.now.load(), 2) << c.state;
            EXPECT_EQ (m_clicks, 1920 + 2 * c.clicksAfter) << c.state;
        }
    }

    class CMidiVideoTest : public CMidiClockTest
    {
    protected:
        void SetUp() override
        {
            CMidiClockTest::SetUp();
            ScoreFixture::Build (m_score, 1, 8, 4, 2);
            for (int b = 0; b < m_score.GetNumBars(); ++b)
            {
                m_score.GetBar (b)->m_tempo = 12000;
                m_score.GetBar (b)->m_tempoNoteHead = 3;
                m_score.GetBar (b)->m_smpteTime = b * 2000;
            }
            gScorePlayer.score = &m_score;
        }
        void TearDown() override
        {
            gMidi->StopPlayback();
            CMidiClockTest::TearDown();
        }

        // Starts the clock at the start of a bar.
        void Start (int bar, int at, int from)
        {
            m_score.m_settings.videoAtTime = at;
            m_score.m_settings.videoFromTime = from;
            gScorePlayer.playBar = bar;
            gScorePlayer.tickInBar = 0;
            gMidi->StartPlayback();
        }

        CScore m_score;
    };

    TEST_F (CMidiVideoTest, APreRollRunsTheVideoAloneFirst)
    {
        Start (0, -2000, 1500);
        Run (1);
        EXPECT_TRUE (gVideoStartRequest.load());
        EXPECT_DOUBLE_EQ (gVideoSeekSeconds.load(), 1.5);
        Run (1999);
        EXPECT_EQ (gTickAccumulator.load(), 0);
        EXPECT_EQ (gVideoStartAt.load(), 0);
        Run (2);
        EXPECT_EQ (gScorePlayer.now.load(), 1);
    }

    TEST_F (CMidiVideoTest, ALaterVideoStartsWhenTheSongTimeReachesIt)
    {
        Start (0, 5000, 1000);
        Run (1);
        EXPECT_DOUBLE_EQ (gVideoSeekSeconds.load(), 1.0);
        const double step = 12500.0 / 12000.0;
        int calls = 1;
        while (! gVideoStartRequest.load() && calls < 6000)
        {
            Run (1);
            ++calls;
        }
        ASSERT_TRUE (gVideoStartRequest.load());
        // The request came on the tick whose song time (before it moved on) reached 5000.
        EXPECT_GE (gSongTime.load() - step, 5000.0 - 1e-9);
        EXPECT_LT (gSongTime.load() - 2 * step, 5000.0);
    }

    TEST_F (CMidiVideoTest, AStartInsideTheVideoSeeksIntoIt)
    {
        Start (4, 5000, 1000);
        Run (1);
        EXPECT_DOUBLE_EQ (gSongTime.load(), 8000.0);
        EXPECT_DOUBLE_EQ (gVideoSeekSeconds.load(), 4.0);
        EXPECT_EQ (gVideoStartAt.load(), 8000);
        EXPECT_FALSE (gVideoStartRequest.load());
        Run (1);
        EXPECT_TRUE (gVideoStartRequest.load());
    }

    class CMidiSendTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    TEST_F (CMidiSendTest, AShortMessageHasTheLengthOfItsStatus)
    {
        const struct
        {
            int status;
            size_t length;
        } cases[] = { { 0x80, 3 }, { 0x9F, 3 }, { 0xA0, 3 }, { 0xBF, 3 }, { 0xC0, 2 }, { 0xDF, 2 }, { 0xE0, 3 },
                      { 0xEF, 3 }, { 0xF1, 2 }, { 0xF2, 3 }, { 0xF3, 2 }, { 0xF6, 1 }, { 0xF8, 1 }, { 0xFA, 1 },
                      { 0xFC, 1 }, { 0xFF, 1 } };
        for (const auto& c : cases)
        {
            CCaptureMidi hub;
            EXPECT_TRUE (gMidi->SendShortMessage (3, 1, c.status, 60, 100));
            ASSERT_EQ (hub.sent.size(), 1u) << c.status;
            EXPECT_EQ (hub.sent[0].bytes.size(), c.length) << c.status;
            EXPECT_EQ (hub.sent[0].bytes[0], c.status);
            EXPECT_EQ (hub.sent[0].port, 3);
            EXPECT_EQ (hub.sent[0].bus, 1);
        }

        CCaptureMidi hub;
        EXPECT_TRUE (gMidi->SendShortMessage (3, 0, 0xF0, 1, 2));
        EXPECT_TRUE (gMidi->SendShortMessage (-1, 0, 0x90, 60, 100));
        EXPECT_TRUE (hub.sent.empty());
    }

    TEST_F (CMidiSendTest, TheProgramHubRoutesByPortAndDropsPortMinusOne)
    {
        FakeAudioSystem system ({ "A" });
        system.Install();
        new CAudioEngine();
        EXPECT_TRUE (gMidi->SendShortMessage (-1, 0, 0x90, 60, 100));
        EXPECT_TRUE (gMidi->SendShortMessage (2, 0, 0x90, 60, 100));
        EXPECT_EQ (system.Output ("A")->Messages(), (std::vector<std::vector<int>> { { 0x90, 60, 100 } }));

        // Without an engine the message is dropped and counted as sent.
        DeleteAudioEngine();
        EXPECT_TRUE (gMidi->SendShortMessage (2, 0, 0x90, 60, 100));
        EXPECT_EQ (system.Output ("A")->Messages().size(), 1u);
        ResetProgramGlobals();
    }

    TEST_F (CMidiSendTest, APackedPatchSendsItsBytesExceptNone)
    {
        CCaptureMidi hub;
        EXPECT_TRUE (gMidi->SendPackedPatch (2, 0, 4, -1));
        EXPECT_TRUE (hub.sent.empty());

        EXPECT_TRUE (gMidi->SendPackedPatch (2, 0, 4, 0x0005FF10));
        ASSERT_EQ (hub.sent.size(), 3u);
        EXPECT_EQ (hub.sent[0].bytes, (std::vector<int> { 0xB4, 0, 0 }));
        EXPECT_EQ (hub.sent[1].bytes, (std::vector<int> { 0xB4, 32, 5 }));
        EXPECT_EQ (hub.sent[2].bytes, (std::vector<int> { 0xC4, 16 }));

        hub.sent.clear();
        hub.acceptCount = 1;
        EXPECT_FALSE (gMidi->SendPackedPatch (2, 0, 4, 0x0005FF10));
        EXPECT_EQ (hub.sent.size(), 1u);
    }

    TEST_F (CMidiSendTest, AChannelResetSendsItsMessagesInOrder)
    {
        const std::vector<std::vector<int>> plain = { { 0xB2, 123, 0 }, { 0xB2, 120, 0 }, { 0xE2, 0, 64 },
                                                      { 0xB2, 64, 0 }, { 0xD2, 0 } };
        struct TCase
        {
            int volumeController;
            bool resetModWheel;
            bool modWheelSent;
        };
        const TCase cases[] = { { 7, true, false }, { 1, false, false }, { 1, true, true } };
        for (const TCase& c : cases)
        {
            ResetProgramGlobals();
            // A device definition that names the controller "Volume".
            gDeviceLookups.getDeviceControllers = [&] (int, int, const TPatchContext&, TControllerNames& names) {
                names.names[static_cast<size_t> (c.volumeController)] = "Volume";
                return true;
            };
            gPrefs.m_resetModWheel = c.resetModWheel;
            gPrefs.m_resetModWheelValue = 100;
            CCaptureMidi hub;
            EXPECT_TRUE (gMidi->ResetChannel (4, 0, 0, 2));
            std::vector<std::vector<int>> expected = plain;
            if (c.modWheelSent)
                expected.insert (expected.begin() + 4, { 0xB2, 1, 100 });
            std::vector<std::vector<int>> got;
            for (const auto& s : hub.sent)
                got.push_back (s.bytes);
            EXPECT_EQ (got, expected) << c.volumeController << c.resetModWheel;
        }

        CCaptureMidi hub;
        hub.acceptCount = 2;
        EXPECT_FALSE (gMidi->ResetChannel (4, 0, 0, 2));
        EXPECT_EQ (hub.sent.size(), 2u);
    }

    TEST_F (CMidiSendTest, SyncMessagesGoOutOnlyWhenSyncIsOn)
    {
        CCaptureMidi hub;
        EXPECT_TRUE (gMidi->SendSongPosition (7, 0, 17));
        EXPECT_TRUE (gMidi->SendMidiClock (7, 0));
        EXPECT_TRUE (gMidi->SendRealtime (7, 0, 0xFA));
        EXPECT_TRUE (hub.sent.empty());
        EXPECT_DOUBLE_EQ (gMidiClockCount.load(), 17 * 6 + 1);

        gPrefs.m_sendSync = true;
        gMidi->SendSongPosition (7, 0, 17);
        gMidi->SendMidiClock (7, 0);
        gMidi->SendRealtime (7, 0, 0xFB);
        gMidi->SendRealtime (-1, 0, 0xFC);
        ASSERT_EQ (hub.sent.size(), 3u);
        EXPECT_EQ (hub.sent[0].bytes, (std::vector<int> { 0xF2, 17, 0 }));
        EXPECT_EQ (hub.sent[1].bytes, (std::vector<int> { 0xF8 }));
        EXPECT_EQ (hub.sent[2].bytes, (std::vector<int> { 0xFB }));
    }

    TEST_F (CMidiSendTest, ATempoOfZeroCannotStopTheClock)
    {
        gMidi->SetTempo (0, 4, 4);
        EXPECT_EQ (gScorePlayer.tempo.load(), 1u);
        SequencerTick();
        EXPECT_TRUE (std::isfinite (gSongTime.load()));
    }

    TEST_F (CMidiSendTest, StartAndStopMakeAndEndThePackingTimer)
    {
        gMidi->ClearInputAndStart();
        EXPECT_TRUE (gPlaying);
        ASSERT_NE (gPackTimer.load(), nullptr);
        EXPECT_EQ (gPackTimer.load()->getTimerInterval(), 100);
        gMidi->StopAndLocate();
        EXPECT_FALSE (gPlaying);
        EXPECT_EQ (gPackTimer.load(), nullptr);
        EXPECT_TRUE (gVideoStopRequest.load());

        gPlaybackLinks.exportRunning = [] { return true; };
        int stopped = 0;
        gPlaybackLinks.stopAudioExport = [&] { ++stopped; };
        gMidi->StartPlayback();
        EXPECT_EQ (gPackTimer.load()->getTimerInterval(), 50);
        gMidi->StopAndLocate();
        EXPECT_EQ (stopped, 1);
    }

    TEST_F (CMidiSendTest, TickingOnAnotherThreadWhileStartingAndStoppingIsSafe)
    {
        // A score with a note on every beat, so that packing and playing
        // meet on the event list.
        CScore score;
        ScoreFixture::Build (score, 2, 4, 4, 1);
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            score.GetBar (b)->m_scoreTime = b * 1920;
            score.GetBar (b)->m_tempo = 12000;
            score.GetBar (b)->m_tempoNoteHead = 3;
            for (int t = 0; t < 2; ++t)
                for (int beat = 0; beat < 4; ++beat)
                    NoteToolEntry::Enter (score, t, b, { beat * 480, 3, t * 2 });
        }
        for (int t = 0; t < 2; ++t)
        {
            score.GetTrack (t)->m_flags |= CTrack::PLAY;
            for (auto& voice : score.GetTrack (t)->m_voices)
            {
                voice.playFlag = 1;
                voice.deviceId = 2;
            }
        }
        CCaptureMidi hub;
        gScorePlayer.tempo = 30000;
        std::atomic<bool> done { false };
        std::thread audio ([&] {
            while (! done.load())
                SequencerTick();
        });
        for (int i = 0; i < 300; ++i)
        {
            gScorePlayer.StartAt (&score, TPlayerRange {}, i % 4, 0, 0, true, true);
            gMidi->StartPlayback();
            for (int k = 0; k < 3; ++k)
                gScorePlayer.Pack (480);
            gMidi->StopAndLocate();
        }
        done = true;
        audio.join();
        EXPECT_FALSE (gPlaying);
        EXPECT_EQ (gPackTimer.load(), nullptr);
        EXPECT_FALSE (hub.WithStatus (0x90, true).empty());
        for (const auto& sent : hub.sent)
            for (size_t i = 1; i < sent.bytes.size(); ++i)
                EXPECT_LE (sent.bytes[i], 127);
    }
}
