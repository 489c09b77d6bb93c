/*
 * Drives the playback clock by hand, captures what the MIDI hub sends and feeds it input, all
 * without a sound device. One SequencerTick call stands for one millisecond of audio, so a number
 * of calls gives an exact number of score ticks. The state under test lives in program globals,
 * which is why the fixtures reset them before and after a test and set tempo, score and
 * preferences only after the reset. Messages sent through gMidi land in a CCaptureMidi while one
 * exists. Input handed to the hub ends up as a pending transport value, a message played through
 * or a queued record.
 */
#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "audio/PendingTransportInput.h"
#include "audio/PlaybackLinks.h"
#include "audio/CQueue.h"
#include "audio/Metronome.h"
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
#include <memory>
#include <thread>
#include <vector>

namespace
{
    // Tempo is in hundredths of a quarter note a minute, so 12000 is 120. At 480 ticks to the
    // quarter, a tick is due whenever the accumulated tempo reaches 12500, which is 60000 ms x 100
    // / 480; what is left over is carried to the next call, so no time is lost to rounding.
    class CMidiClockTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gScorePlayer.tempo = 12000;
            CountClicks();
        }
        void TearDown() override { ResetProgramGlobals(); }

        // n milliseconds of audio.
        static void Run (int calls)
        {
            for (int i = 0; i < calls; ++i)
                SequencerTick();
        }

        // The metronome's bar counter, in one bar longer than any run here,
        // counts its ticks.
        static void CountClicks() { SetMetronome (30000, 30000, 0); }
        static int Clicks() { return gMetronome.tickInBar; }
    };

    TEST_F (CMidiClockTest, TicksComeAtTheTempoAndPercent)
    {
        // The first call only brings the accumulator to 12000, short of 12500. The second makes
        // 24000, which gives one tick and leaves 11500. After 500 calls the sum is 6000000,
        // exactly 480 ticks, so the quarter note ends on the last call.
        Run (1);
        EXPECT_EQ (gScorePlayer.now.load(), 0);
        EXPECT_EQ (gTickAccumulator.load(), 12000);
        Run (1);
        EXPECT_EQ (gScorePlayer.now.load(), 1);
        Run (498);
        EXPECT_EQ (gScorePlayer.now.load(), 480);

        ResetProgramGlobals();
        gScorePlayer.tempo = 12000;
        // At 50 percent each call adds 6000, so the sums are 6000, 12000 and 18000 and the first
        // tick comes on the third call.
        gTempoPercent = 50;
        Run (1);
        EXPECT_EQ (gTickAccumulator.load(), 6000);
        Run (1);
        EXPECT_EQ (gScorePlayer.now.load(), 0);
        Run (1);
        EXPECT_EQ (gScorePlayer.now.load(), 1);
        // A tick moves the song time by 12500 / tempo milliseconds, here about 1.04, with the
        // percentage left out. After 1000 calls at half speed the song time is therefore 500 and
        // not 1000: it measures the place in the song, not the time spent playing.
        EXPECT_DOUBLE_EQ (gSongTime.load(), 12500.0 / 12000.0);
        Run (997);
        EXPECT_EQ (gScorePlayer.now.load(), 480);
        EXPECT_NEAR (gSongTime.load(), 500.0, 1e-9);
    }

    TEST_F (CMidiClockTest, AHoldSwallowsItsCallsWithAPendingResync)
    {
        gMidi->StartPlayback();
        gScorePlayer.pauseMs = 300;
        // The value 500 is chosen to tell a resync from a plain tick. If it were kept, the first
        // call after the hold would reach 12500 and give a tick; the resync clears it first, so
        // that call ends at 12000.
        gTickAccumulator = 500;
        Run (300);
        EXPECT_EQ (gScorePlayer.pauseMs.load(), 0);
        // StartPlayback leaves a resync pending, and the held calls must not use it up: each one
        // only takes a millisecond off pauseMs. The first call after the hold does the resync.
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
        // State 1 follows m_clickInPlay and state 2 follows m_clickInRecord. The third case has
        // the other state's setting on, to show that it does not count.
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
            // The reset also clears the tempo and the metronome's bar, so both are set again for
            // each case.
            ResetProgramGlobals();
            gScorePlayer.tempo = 12000;
            CountClicks();
            gPlayState = c.state;
            gPrefs.m_clickInPlay = c.clickInPlay;
            gPrefs.m_clickInRecord = c.clickInRecord;
            gMidi->SetCountIn (1920);
            // The click is on during a count-in even in the first case, where both settings are
            // off.
            EXPECT_TRUE (gMidi->IsClickOn());
            // 1920 ticks take 2000 ms at 120 quarters a minute.
            Run (2000);
            EXPECT_EQ (gMidi->GetCountIn(), 0) << c.state;
            // Every count-in tick reaches the metronome, while the player's tick and the song time
            // stay at 0. The music therefore starts at its own beginning when the count-in has run
            // out.
            EXPECT_EQ (Clicks(), 1920) << c.state;
            EXPECT_EQ (gScorePlayer.now.load(), 0) << c.state;
            EXPECT_EQ (gSongTime.load(), 0.0) << c.state;
            // The count-in used up the accumulator exactly (2000 x 12000 = 1920 x 12500), so three
            // more calls make 36000, which is two ticks.
            Run (3);
            EXPECT_EQ (gScorePlayer.now.load(), 2) << c.state;
            EXPECT_EQ (Clicks(), 1920 + 2 * c.clicksAfter) << c.state;
        }
    }

    // Adds a score whose bars each start 2000 ms after the one before, the length of four quarters
    // at 120. Song times in these tests can then be read straight from the bar number: bar 4
    // starts at 8000.
    class CMidiVideoTest : public CMidiClockTest
    {
    protected:
        void SetUp() override
        {
            // The base class comes first because it resets the globals, and gScorePlayer.score is
            // set further down.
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
            // Playback ends while the score and the other globals it uses are still in place; the
            // reset follows.
            gMidi->StopPlayback();
            CMidiClockTest::TearDown();
        }

        // Starts the clock at the start of a bar.
        void Start (int bar, int at, int from)
        {
            // Both times are in milliseconds: the song time at which the video begins, and the
            // place in the video to begin from. They are set before StartPlayback because the seek
            // position has been worked out from them by the end of the first tick call.
            m_score.m_settings.timeCode.videoAtTime = at;
            m_score.m_settings.timeCode.videoFromTime = from;
            gScorePlayer.playBar = bar;
            gScorePlayer.tickInBar = 0;
            gMidi->StartPlayback();
        }

        CScore m_score;
    };

    TEST_F (CMidiVideoTest, APreRollRunsTheVideoAloneFirst)
    {
        // The video begins 2000 ms before the song, from 1500 ms into its own file. It is
        // requested on the first call, and the score clock is held for 2000 calls.
        Start (0, -2000, 1500);
        Run (1);
        EXPECT_TRUE (gVideoStartRequest.load());
        EXPECT_DOUBLE_EQ (gVideoSeekSeconds.load(), 1.5);
        Run (1999);
        // An accumulator still at 0 after 2000 calls shows that the pre-roll adds nothing to the
        // clock. The next two calls then give the first tick, as in a start without video.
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
        // Song time 5000 is reached after 4800 ticks, about 5000 calls. The limit of 6000 ends the
        // loop if the request never comes, and the ASSERT below reports it.
        while (! gVideoStartRequest.load() && calls < 6000)
        {
            Run (1);
            ++calls;
        }
        ASSERT_TRUE (gVideoStartRequest.load());
        // The request came on the tick whose song time (before it moved on) reached 5000.
        EXPECT_GE (gSongTime.load() - step, 5000.0 - 1e-9);
        // One step further back the song time was still below 5000, so the request was not a tick
        // late.
        EXPECT_LT (gSongTime.load() - 2 * step, 5000.0);
    }

    TEST_F (CMidiVideoTest, AStartInsideTheVideoSeeksIntoIt)
    {
        // Bar 4 starts at 8000, which is 3000 ms after the video's beginning. With the 1000 ms it
        // starts from, the seek goes to 4000 ms, or 4.0 seconds.
        Start (4, 5000, 1000);
        Run (1);
        EXPECT_DOUBLE_EQ (gSongTime.load(), 8000.0);
        EXPECT_DOUBLE_EQ (gVideoSeekSeconds.load(), 4.0);
        EXPECT_EQ (gVideoStartAt.load(), 8000);
        // The first call gives no tick yet (12000 of 12500), and the request is made on a tick.
        // The seek is therefore known one call before the video has to run.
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

    // Two data bytes are passed every time, and the status decides how many go out: program change
    // and channel pressure (0xC0 to 0xDF) take one, the other channel messages two, and each
    // system message has its own length.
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
            // A new hub for each case starts with an empty list, so exactly one message is
            // expected.
            CCaptureMidi hub;
            EXPECT_TRUE (gMidi->SendShortMessage (3, 1, c.status, 60, 100));
            ASSERT_EQ (hub.sent.size(), 1u) << c.status;
            EXPECT_EQ (hub.sent[0].bytes.size(), c.length) << c.status;
            EXPECT_EQ (hub.sent[0].bytes[0], c.status);
            EXPECT_EQ (hub.sent[0].port, 3);
            EXPECT_EQ (hub.sent[0].bus, 1);
        }

        CCaptureMidi hub;
        // A system exclusive start has no fixed length, and port -1 means no output. Both are
        // dropped but still return true: false is kept for a message the output refused.
        EXPECT_TRUE (gMidi->SendShortMessage (3, 0, 0xF0, 1, 2));
        EXPECT_TRUE (gMidi->SendShortMessage (-1, 0, 0x90, 60, 100));
        EXPECT_TRUE (hub.sent.empty());
    }

    TEST_F (CMidiSendTest, TheProgramHubRoutesByPortAndDropsPortMinusOne)
    {
        FakeAudioSystem system ({ "A" });
        system.Install();
        // The pointer is not kept here; the engine is ended through DeleteAudioEngine below.
        new CAudioEngine();
        EXPECT_TRUE (gMidi->SendShortMessage (-1, 0, 0x90, 60, 100));
        EXPECT_TRUE (gMidi->SendShortMessage (2, 0, 0x90, 60, 100));
        EXPECT_EQ (system.Output ("A")->Messages(), (std::vector<std::vector<int>> { { 0x90, 60, 100 } }));

        // Without an engine the message is dropped and counted as sent.
        DeleteAudioEngine();
        EXPECT_TRUE (gMidi->SendShortMessage (2, 0, 0x90, 60, 100));
        EXPECT_EQ (system.Output ("A")->Messages().size(), 1u);
        // Reset here as well as in TearDown, because system is a local variable and is already
        // destroyed when TearDown runs.
        ResetProgramGlobals();
    }

    TEST_F (CMidiSendTest, APackedPatchSendsItsBytesExceptNone)
    {
        CCaptureMidi hub;
        // A patch of -1 as a whole means no patch: nothing is sent, and that counts as success.
        EXPECT_TRUE (gMidi->SendPackedPatch (2, 0, 4, -1));
        EXPECT_TRUE (hub.sent.empty());

        // From the top, the bytes are 0x00 for controller 0, 0x05 for controller 32, 0xFF for none
        // and 0x10 for program 16. The 0xFF byte is skipped, so four bytes give three messages,
        // with the program change last so that it takes effect in the bank just chosen.
        EXPECT_TRUE (gMidi->SendPackedPatch (2, 0, 4, 0x0005FF10));
        ASSERT_EQ (hub.sent.size(), 3u);
        EXPECT_EQ (hub.sent[0].bytes, (std::vector<int> { 0xB4, 0, 0 }));
        EXPECT_EQ (hub.sent[1].bytes, (std::vector<int> { 0xB4, 32, 5 }));
        EXPECT_EQ (hub.sent[2].bytes, (std::vector<int> { 0xC4, 16 }));

        hub.sent.clear();
        // The hub takes one message and refuses the second. Sending stops there and returns false,
        // so the program change does not go out after half a bank selection.
        hub.acceptCount = 1;
        EXPECT_FALSE (gMidi->SendPackedPatch (2, 0, 4, 0x0005FF10));
        EXPECT_EQ (hub.sent.size(), 1u);
    }

    TEST_F (CMidiSendTest, AChannelResetSendsItsMessagesInOrder)
    {
        // In order, on channel 2: all notes off, all sound off, pitch bend to its centre (0, 64 is
        // 64 x 128 = 8192), sustain pedal up and channel pressure 0.
        const std::vector<std::vector<int>> plain = { { 0xB2, 123, 0 }, { 0xB2, 120, 0 }, { 0xE2, 0, 64 },
                                                      { 0xB2, 64, 0 }, { 0xD2, 0 } };
        struct TCase
        {
            int volumeController;
            bool resetModWheel;
            bool modWheelSent;
        };
        // Controller 1 is sent only when the preference is on and the device calls that controller
        // "Volume". The first two cases each lack one of the two conditions.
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
        // The third message is refused, and the rest of the reset is given up.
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
        // The clock count moves even while sync is off. A song position is counted in sixteenth
        // notes of six clocks each, so 17 gives 102, and the single clock makes 103.
        EXPECT_DOUBLE_EQ (gMidiClockCount.load(), 17 * 6 + 1);

        gPrefs.m_sendSync = true;
        gMidi->SendSongPosition (7, 0, 17);
        gMidi->SendMidiClock (7, 0);
        gMidi->SendRealtime (7, 0, 0xFB);
        // Dropped because of its port, although sync is on, so three messages are expected from
        // four calls.
        gMidi->SendRealtime (-1, 0, 0xFC);
        ASSERT_EQ (hub.sent.size(), 3u);
        // The position goes out as two 7-bit halves, low half first; 17 fits in the low one.
        EXPECT_EQ (hub.sent[0].bytes, (std::vector<int> { 0xF2, 17, 0 }));
        EXPECT_EQ (hub.sent[1].bytes, (std::vector<int> { 0xF8 }));
        EXPECT_EQ (hub.sent[2].bytes, (std::vector<int> { 0xFB }));
    }

    TEST_F (CMidiSendTest, ATempoOfZeroCannotStopTheClock)
    {
        // The song time moves by 12500 / tempo, which has no finite value at tempo 0, so SetTempo
        // raises 0 to 1.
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

        // While an export runs the timer fires every 50 ms instead of 100, and stopping playback
        // also stops the export, once.
        gPlaybackLinks.exportRunning = [] { return true; };
        int stopped = 0;
        bool kept = true;
        gPlaybackLinks.stopAudioExport = [&] (bool keepFile) { ++stopped; kept = keepFile; };
        gMidi->StartPlayback();
        EXPECT_EQ (gPackTimer.load()->getTimerInterval(), 50);
        gMidi->StopAndLocate();
        EXPECT_EQ (stopped, 1);
        EXPECT_TRUE (kept) << "stopped before the score's end, the export's file ends there";
    }

    // One thread ticks as fast as it can, not once a millisecond, while this one starts, packs and
    // stops 300 times. Ticks can then fall at many different points of a start or stop.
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
            // The tracks and their voices are switched on and given an output, so that notes
            // really go out; the check for note-ons at the end depends on it.
            score.GetTrack (t)->m_flags |= CTrack::PLAY;
            for (auto& voice : score.GetTrack (t)->m_voices)
            {
                voice.playFlag = 1;
                voice.deviceId = 2;
            }
        }
        CCaptureMidi hub;
        gScorePlayer.tempo = 30000;
        // Atomic because one thread writes it while the other reads it. It is declared before the
        // thread, like the hub and the score, so that it outlives it.
        std::atomic<bool> done { false };
        std::thread audio ([&] {
            while (! done.load())
                SequencerTick();
        });
        for (int i = 0; i < 300; ++i)
        {
            gScorePlayer.StartAt (&score, TPlayerRange {}, i % 4, 0, 0, true, true);
            gMidi->StartPlayback();
            // Packing adds events on this thread while the other may be playing from the same
            // list.
            for (int k = 0; k < 3; ++k)
                gScorePlayer.Pack (480);
            gMidi->StopAndLocate();
        }
        done = true;
        // The join has to come before the checks, since the ticking thread adds to hub.sent until
        // it ends.
        audio.join();
        EXPECT_FALSE (gPlaying);
        EXPECT_EQ (gPackTimer.load(), nullptr);
        EXPECT_FALSE (hub.WithStatus (0x90, true).empty());
        for (const auto& sent : hub.sent)
            for (size_t i = 1; i < sent.bytes.size(); ++i)
                EXPECT_LE (sent.bytes[i], 127);
    }

    // MIDI input handed to the hub as a device's input thread does: what is
    // left pending for the transport, played through and queued.
    class CMidiInputTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            // Made after the reset, so that it receives the input and the messages played through.
            // The output set below is the one used when no score has a current track.
            m_hub = std::make_unique<CCaptureMidi>();
            gPrefs.m_thruOn = true;
            gCurrentOutput.deviceId = 4;
            gCurrentOutput.port = 1;
            gCurrentOutput.channel = 2;
        }
        void TearDown() override
        {
            m_hub = nullptr;
            ResetProgramGlobals();
        }

        // The queued records, taken out.
        static std::vector<std::vector<int>> Queued()
        {
            std::vector<std::vector<int>> records;
            TMidiInRecord record {};
            // Pop removes what it returns, so a second call gives only records queued since the
            // first. Sent(), in contrast, keeps everything since SetUp.
            while (gMidiInQueue->Pop (record))
                records.push_back ({ record.time, record.kind, record.data1, record.data2 });
            return records;
        }

        // The messages played through: port, bus, then the bytes.
        std::vector<std::vector<int>> Sent() const
        {
            std::vector<std::vector<int>> sent;
            for (const auto& message : m_hub->sent)
            {
                // The device id of the output arrives as the message's port, and the output's port
                // as its bus.
                sent.push_back ({ message.port, message.bus });
                sent.back().insert (sent.back().end(), message.bytes.begin(), message.bytes.end());
            }
            return sent;
        }

        static juce::MidiMessage Controller (int number, int value)
        {
            return juce::MidiMessage::controllerEvent (1, number, value);
        }

        std::unique_ptr<CCaptureMidi> m_hub;
    };

    // The transport keyboard's controllers, each from a fresh state with
    // Shift as given: what becomes the pending command and control. None of
    // them is played through or queued.
    TEST_F (CMidiInputTest, TransportKeyboardControlsArePending)
    {
        // A command or control of 0 means that nothing is pending. The expected values are
        // complete, so a button that became both a command and a control would fail.
        struct TCase
        {
            bool shift;
            int number, value;
            int command, control, controlValue;
        };
        const TCase cases[] = {
            { false, 106, 127, 0, 0, 0 },      // a transport button's press does nothing
            { false, 106, 0, 2, 0, 0 },        // play on release
            { false, 103, 0, 5, 0, 0 },        // rewind
            { false, 104, 0, 4, 0, 0 },        // fast forward
            { false, 105, 0, 1, 0, 0 },        // stop
            { false, 107, 0, 6, 0, 0 },        // record
            { false, 12, 64, 0, 12, 64 },      // continuous controls pass every move
            { false, 20, 127, 0, 20, 127 },
            { false, 30, 5, 0, 30, 5 },
            { false, 37, 0, 0, 37, 0 },
            { false, 21, 127, 0, 0, 0 },       // buttons pass their release only
            { false, 28, 0, 0, 28, 0 },
            { false, 102, 0, 0, 102, 0 },
            { false, 115, 0, 0, 115, 0 },
            { true, 104, 127, 0, 0, 0 },       // with Shift the transport buttons are controls
            { true, 104, 0, 0, 104, 0 },
            { true, 102, 0, 0, 102, 0 },
            { true, 30, 90, 0, 30, 90 },
        };
        for (const TCase& c : cases)
        {
            ResetPendingTransportInput();
            // Set after the reset, so that the case's value holds whatever the reset does to it.
            gLX61Shift = c.shift;
            m_hub->HandleMidiInput ("Impact LX61 MIDI1", Controller (c.number, c.value));
            int control = 0, value = 0;
            TakePendingControl (control, value);
            EXPECT_EQ (gPendingTransportCommand.load(), c.command) << c.number << " " << c.value;
            EXPECT_EQ (control, c.control) << c.number << " " << c.value;
            EXPECT_EQ (value, c.controlValue) << c.number << " " << c.value;
        }
        EXPECT_TRUE (Sent().empty());
        EXPECT_TRUE (Queued().empty());

        // Shift and mode follow their controllers while held.
        ResetPendingTransportInput();
        m_hub->HandleMidiInput ("Impact LX61 MIDI1", Controller (108, 127));
        m_hub->HandleMidiInput ("Impact LX61 MIDI1", Controller (29, 1));
        EXPECT_TRUE (gLX61Shift.load());
        EXPECT_TRUE (gLX61Mode.load());
        m_hub->HandleMidiInput ("Impact LX61 MIDI1", Controller (108, 0));
        m_hub->HandleMidiInput ("Impact LX61 MIDI1", Controller (29, 0));
        EXPECT_FALSE (gLX61Shift.load());
        EXPECT_FALSE (gLX61Mode.load());

        // The same numbers from another keyboard are ordinary controllers.
        m_hub->HandleMidiInput ("Other Keys", Controller (106, 0));
        // Controller 106 with value 0 was the play command from the transport keyboard; here it is
        // sent and queued, so the device name decides.
        EXPECT_EQ (gPendingTransportCommand.load(), 0);
        EXPECT_EQ (Sent().size(), 1u);
        EXPECT_EQ (Queued().size(), 1u);
    }

    // A controller the transport keyboard does not map (7, volume) is
    // played through and queued like any other, stamped with the player's
    // tick.
    TEST_F (CMidiInputTest, UnmappedControllerOfTheTransportKeyboardIsPlayed)
    {
        // Any tick other than 0 shows that the record takes its time from the player. The message
        // played through is moved to the output's channel 2 (0xB2), while the record holds 0xB0.
        gScorePlayer.now = 1234;
        m_hub->HandleMidiInput ("Impact LX61 MIDI1", Controller (7, 100));
        EXPECT_EQ (Sent(), (std::vector<std::vector<int>> { { 4, 1, 0xB2, 7, 100 } }));
        EXPECT_EQ (Queued(), (std::vector<std::vector<int>> { { 1234, 0xB0, 7, 100 } }));
        EXPECT_EQ (gPendingControl.load(), 0);
    }

    // Machine control from any device, or from none: the command byte of
    // F0 7F <id> 06 <command> F7 is pending; a shorter or other system
    // exclusive message and the other system messages are dropped.
    TEST_F (CMidiInputTest, MachineControlFromAnyDevice)
    {
        const juce::uint8 play[] = { 0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7 };
        const juce::uint8 stopToDevice3[] = { 0xF0, 0x7F, 0x03, 0x06, 0x01, 0xF7 };
        const juce::uint8 tooShort[] = { 0xF0, 0x7F, 0x7F, 0x06, 0xF7 };
        // Same length and fourth byte as a machine control message, but with 0x7E in second place,
        // so it must not be taken for a stop.
        const juce::uint8 identity[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };

        m_hub->HandleMidiInput ("Any Keys", juce::MidiMessage (play, 6));
        // exchange reads the command and clears it, so the next check cannot pass on an old value.
        EXPECT_EQ (gPendingTransportCommand.exchange (0), 2);
        m_hub->HandleMidiInput ({}, juce::MidiMessage (stopToDevice3, 6));
        EXPECT_EQ (gPendingTransportCommand.exchange (0), 1);
        m_hub->HandleMidiInput ("Any Keys", juce::MidiMessage (tooShort, 5));
        m_hub->HandleMidiInput ("Any Keys", juce::MidiMessage (identity, 6));
        m_hub->HandleMidiInput ("Any Keys", juce::MidiMessage::midiClock());
        m_hub->HandleMidiInput ("Any Keys", juce::MidiMessage::songPositionPointer (8));
        EXPECT_EQ (gPendingTransportCommand.load(), 0);
        EXPECT_TRUE (Sent().empty());
        EXPECT_TRUE (Queued().empty());
    }

    // A note-on played while track A is current and its note-off after the
    // cursor moved to track B both reach A's port and channel, transposed by
    // A's voice; a controller after the move goes to B. The received notes
    // are queued untransposed; a note-on with velocity 0 is a note-off.
    TEST_F (CMidiInputTest, ThruKeepsANoteOnItsNoteOnsOutput)
    {
        CScore score;
        ScoreFixture::Build (score, 2, 2, 2, 1);
        // Voice A raises notes by an octave, so 60 goes out as 72. B has another device, port and
        // channel and no transposition, so a message that takes the wrong route differs in several
        // values.
        TTrackVoice& a = score.GetTrack (0)->m_voices[0];
        a.deviceId = 6;
        a.channel = 3;
        a.pitch = 12;
        TTrackVoice& b = score.GetTrack (1)->m_voices[0];
        b.deviceId = 9;
        b.port = 2;
        b.channel = 8;
        b.pitch = 0;

        score.SetCurPosition (0, 0, 0, -1);
        m_hub->HandleMidiInput ("Keys", juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (90)));
        m_hub->HandleMidiInput ("Keys", juce::MidiMessage::noteOn (1, 120, static_cast<juce::uint8> (80)));
        score.SetCurPosition (1, 0, 0, -1);
        m_hub->HandleMidiInput ("Keys", juce::MidiMessage::noteOff (1, 60, static_cast<juce::uint8> (40)));
        // Played through unchanged, as a note-on with velocity 0, and on A's output because it
        // ends a note begun there. The queue holds it as 0x80 with velocity 64.
        m_hub->HandleMidiInput ("Keys", juce::MidiMessage::noteOn (1, 120, static_cast<juce::uint8> (0)));
        m_hub->HandleMidiInput ("Keys", Controller (64, 127));
        m_hub->HandleMidiInput ("Keys", juce::MidiMessage::noteOn (1, 62, static_cast<juce::uint8> (70)));

        EXPECT_EQ (Sent(), (std::vector<std::vector<int>> {
                               { 6, 0, 0x93, 72, 90 },
                               { 6, 0, 0x93, 4, 80 },       // (120 + 12) & 0x7F
                               { 6, 0, 0x83, 72, 40 },
                               { 6, 0, 0x93, 4, 0 },
                               { 9, 2, 0xB8, 64, 127 },
                               { 9, 2, 0x98, 62, 70 },
                           }));
        EXPECT_EQ (Queued(), (std::vector<std::vector<int>> {
                                 { 0, 0x90, 60, 90 }, { 0, 0x90, 120, 80 }, { 0, 0x80, 60, 40 },
                                 { 0, 0x80, 120, 64 }, { 0, 0xB0, 64, 127 }, { 0, 0x90, 62, 70 } }));
    }

    // Muted or disabled input drops everything, commands included; with
    // thru off or no output the input is queued and not played.
    TEST_F (CMidiInputTest, SwitchesDecideWhereInputGoes)
    {
        const juce::uint8 play[] = { 0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7 };
        // One message for each way input can go: a note, a transport command, a pending control
        // and a machine control command.
        const auto playAll = [&] {
            m_hub->HandleMidiInput ("Keys", juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (90)));
            m_hub->HandleMidiInput ("Impact LX61", Controller (106, 0));
            m_hub->HandleMidiInput ("Impact LX61", Controller (30, 9));
            m_hub->HandleMidiInput ("Keys", juce::MidiMessage (play, 6));
        };

        m_hub->MuteInput();
        playAll();
        // Unmuted before the input is disabled, so that the second round tests that switch alone.
        m_hub->UnmuteInput();
        m_hub->EnableInput (false);
        playAll();
        EXPECT_TRUE (Sent().empty());
        EXPECT_TRUE (Queued().empty());
        EXPECT_EQ (gPendingTransportCommand.load(), 0);
        EXPECT_EQ (gPendingControl.load(), 0);

        m_hub->EnableInput (true);
        gPrefs.m_thruOn = false;
        m_hub->HandleMidiInput ("Keys", juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (90)));
        gPrefs.m_thruOn = true;
        // Thru is on again, so only the missing output, a device id of -1, keeps the second note
        // from being played.
        gCurrentOutput.deviceId = -1;
        m_hub->HandleMidiInput ("Keys", juce::MidiMessage::noteOn (1, 61, static_cast<juce::uint8> (90)));
        EXPECT_TRUE (Sent().empty());
        EXPECT_EQ (Queued().size(), 2u);
    }

    // Once the ring is full, further input is refused and counted, and the
    // records already queued stay as they were.
    TEST_F (CMidiInputTest, AFullQueueRefusesAndCountsInput)
    {
        gPrefs.m_thruOn = false;
        const int places = gMidiInQueue->RecordsPerLap();
        // Five more than the ring holds. The value is the index cut to seven bits, which lets the
        // loop below tell the records apart by position.
        for (int i = 0; i < places + 5; ++i)
            m_hub->HandleMidiInput ("Keys", Controller (1, i & 0x7F));
        EXPECT_EQ (m_hub->GetRefusedInputCount(), 5);
        const auto queued = Queued();
        ASSERT_EQ (static_cast<int> (queued.size()), places);
        // The queue keeps the oldest records: value i is still at place i, so the five late
        // messages overwrote nothing.
        for (int i = 0; i < places; ++i)
            EXPECT_EQ (queued[static_cast<size_t> (i)][3], i & 0x7F) << i;
    }
}
