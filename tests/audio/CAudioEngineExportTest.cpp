// Audio export through the engine: a score played by the GM Player into a
// file on the render thread, the device's rate switched and restored, a
// busy message thread, the file formats, starts and stops that fail or
// come twice, the tail after the last sound and the master bus's effects.

#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "audio/CMidi.h"
#include "audio/COutputProcessor.h"
#include "audio/CScorePlayer.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "platform/CSilentAudioDevice.h"
#include "platform/DataFolders.h"
#include "platform/ShellWaits.h"
#include "render/CArtist.h"
#include "support/EngineExportFixture.h"
#include "support/GMSoundsFolder.h"
#include "support/NoteToolEntry.h"
#include "support/PlayingScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"
#include "support/SoundAnalysis.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace
{
    constexpr double SCORE_SECONDS = 8.0;
    constexpr double TAIL_SECONDS = 2.0;
    constexpr double ATTACK_SECONDS = 0.025;
    // Staff positions of C4, E4, G4 and C5 on the treble staff, and their pitches in Hz.
    constexpr int NOTE_POSITIONS[4] = { -6, -4, -2, 1 };
    constexpr double NOTE_HERTZ[4] = { 261.63, 329.63, 392.0, 523.25 };

    class CAudioEngineExportTest : public EngineExportFixture
    {
    protected:
        // Its files go under a temporary folder named for the export.
        CAudioEngineExportTest()
            : EngineExportFixture ("export")
        {
        }

        // Four bars of 4/4 at 120 BPM on GM Player 1, channel 1, with C4, E4,
        // G4 and C5 quarters in that bar.
        void MakeScore (int noteBar = 0)
        {
            m_score = std::make_unique<CScore>();
            ScoreFixture::Build (*m_score, 1, 4, 4, 1);
            PlayingScore::TimeBars (*m_score, 12000);
            for (int n = 0; n < 4; ++n)
                ASSERT_TRUE (NoteToolEntry::Enter (*m_score, 0, noteBar, { n * 480, 3, NOTE_POSITIONS[n] }));
            PlayingScore::PlayTrack (*m_score->GetTrack (0), 0, 0);
        }

        // Plays the score from the start into the file: playback is started
        // first, so the file's time 0 is the score's, then the export; the
        // message loop runs (packing) until the end has played, then the
        // transport's stop ends the export. busyMs holds the message thread
        // that long right after the start; pollMs is how often the loop looks
        // for the end (1: the stop comes in the block the end was played in).
        void Export (CAudioEngine& engine, const juce::File& file, int busyMs = 0, int pollMs = 10)
        {
            BeginPlayback();
            ASSERT_TRUE (engine.StartAudioExport (file));
            EXPECT_TRUE (engine.isThreadRunning());
            EXPECT_TRUE (engine.GetPlayHead().getPosition()->getIsRecording());

            if (busyMs > 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (busyMs));

            WaitForTheEnd (pollMs);
            EXPECT_TRUE (gScorePlayer.ended.load());

            gMidi->StopAndLocate();
            EXPECT_FALSE (gAudioExporting.load());
            EXPECT_FALSE (engine.isThreadRunning());
        }

        // The first channel of an audio file through the framework's readers;
        // an MP3 file decoded by the encoder program first.
        static TSound Read (const juce::File& file)
        {
            if (file.hasFileExtension ("mp3"))
            {
                const auto decoded = file.withFileExtension ("decoded.wav");
                if (! ToolRun::Run ({ GetMp3EncoderPath(), "--quiet", "--decode", file.getFullPathName(),
                                      decoded.getFullPathName() }, true, 60000).ended)
                    return {};
                return Read (decoded);
            }

            return ReadWav (file);
        }

        // Where the energy envelope (5 ms windows, 1 ms apart) after the
        // event time first doubles (3 dB) its mean level of the 20 ms
        // before, in seconds; -1 when it does not within 150 ms.
        static double Onset (const TSound& sound, double event)
        {
            const int hop = sound.sampleRate / 1000;
            const auto envelope = [&sound, hop] (long long ms)
            {
                double sum = 0.0;
                const long long end = std::min ((ms + 3) * hop, (long long) sound.samples.size());
                for (long long i = std::max (0LL, (ms - 2) * hop); i < end; ++i)
                    sum += (double) sound.samples[(size_t) i] * sound.samples[(size_t) i];
                return sum;
            };
            const auto first = (long long) std::llround (event * 1000.0);
            double before = 0.0;
            for (long long ms = first - 20; ms < first; ++ms)
                before += envelope (ms) / 20.0;
            for (long long ms = first; ms < first + 150; ++ms)
                if (envelope (ms) > 2.0 * before + 1.0e-9)
                    return (double) ms / 1000.0;
            return -1.0;
        }

        // The four notes sound in their quarters of the bar that starts at
        // that time, at their pitches, the bar is loud, the last second
        // silent, and the file lasts the score.
        static void ExpectTheNotes (const TSound& sound, double blockSeconds, const std::string& what, double barStart = 0.0)
        {
            ASSERT_GT (sound.sampleRate, 0) << what;
            EXPECT_GE (sound.Seconds(), SCORE_SECONDS) << what;
            EXPECT_LE (sound.Seconds(), SCORE_SECONDS + TAIL_SECONDS) << what;
            for (int n = 0; n < 4; ++n)
            {
                const double event = barStart + n * 0.5;
                const double onset = Onset (sound, event);
                EXPECT_GE (onset, event - 0.003) << what << " note " << n;
                // A note sounds one block after its tick, at the tick's place
                // in that block; the bank's piano takes up to 25 ms more to
                // rise over the note before (its G4 21.4 ms when the note
                // lies a whole block late, which every note now does).
                EXPECT_LE (onset, event + blockSeconds + ATTACK_SECONDS) << what << " note " << n;
                const double hertz = Fundamental (sound.samples, sound.sampleRate, event + 0.08, event + 0.42);
                EXPECT_NEAR (hertz, NOTE_HERTZ[n], NOTE_HERTZ[n] * 0.01) << what << " note " << n;
            }
            const auto rate = (size_t) sound.sampleRate;
            EXPECT_GT (SoundAnalysis::DecibelsRms (sound.samples, (size_t) (barStart * rate), 2 * rate), -40.0) << what;
            EXPECT_LT (SoundAnalysis::DecibelsRms (sound.samples, sound.samples.size() - rate, rate), -80.0) << what;
        }

    };
}

// The main road: four notes exported offline to a 16-bit WAV at the
// device's 44100 Hz, read back with their onsets, pitches and levels, the
// device driving the player again afterwards.
TEST_F (CAudioEngineExportTest, AnOfflineWavExportHoldsTheScoresNotes)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    auto& engine = Start();
    MakeScore();
    const auto file = m_root.getChildFile ("out.wav");
    Export (engine, file);

    const auto sound = Read (file);
    EXPECT_EQ (sound.sampleRate, 44100);
    EXPECT_EQ (sound.bitsPerSample, 16);
    ExpectTheNotes (sound, 512.0 / 44100.0, "wav");

    EXPECT_EQ (engine.GetSampleRate(), 44100.0f);
    ASSERT_NE (CSilentAudioDevice::GetOpen(), nullptr);
    EXPECT_EQ (CSilentAudioDevice::GetOpen()->RenderBlocks (1), 1);
}

// At 100 BPM a C4 quarter every half note lies 52920 samples after the one
// before, which puts the four at samples 0, 184, 368 and 40 of their blocks
// of 512 (taking the first's as 0): each starts the same number of samples
// after its beat, not wherever its block began (a spread of 7 ms or more
// when every event waited for the start of the block after its tick). The
// notes are alike and each starts from near silence, so the sample where it
// first passes -40 dBFS marks it to the sample.
TEST_F (CAudioEngineExportTest, NotesKeepTheirSpacingToTheSample)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    auto& engine = Start();
    MakeScore (3);
    for (int b = 0; b < m_score->GetNumBars(); ++b)
        m_score->GetBar (b)->m_tempo = 10000;
    for (const int bar : { 0, 1 })
        for (const int clock : { 0, 960 })
            ASSERT_TRUE (NoteToolEntry::Enter (*m_score, 0, bar, { clock, 3, NOTE_POSITIONS[0] }));
    const auto file = m_root.getChildFile ("spacing.wav");
    Export (engine, file);

    const auto sound = Read (file);
    ASSERT_EQ (sound.sampleRate, 44100);
    std::vector<long> delays;
    for (int n = 0; n < 4; ++n)
    {
        const long due = n * 52920;
        const auto from = sound.samples.begin() + std::max (0L, due - 441);
        ASSERT_LT (SoundAnalysis::DecibelsRms (sound.samples, (size_t) std::max (0L, due - 441), 441), -50.0) << "quiet before note " << n;
        const auto onset = std::find_if (from, sound.samples.end(), [] (float s) { return std::abs (s) > 0.01f; });
        ASSERT_NE (onset, sound.samples.end()) << "note " << n;
        delays.push_back ((long) (onset - sound.samples.begin()) - due);
    }
    const auto [earliest, latest] = std::minmax_element (delays.begin(), delays.end());
    EXPECT_LE (*latest - *earliest, 2) << "delays in samples " << delays[0] << " " << delays[1] << " " << delays[2] << " " << delays[3];
}

// An unslashed eighth grace E5 before a C4 half note on beat one of the
// second bar, exported: the grace alone sounds in the first eighth of the
// beat (its pitch the lowest there) and the C4 begins an eighth (250 ms)
// after the beat, not with it.
TEST_F (CAudioEngineExportTest, AGraceSoundsAloneOnTheBeatAndItsNoteAfterIt)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    auto& engine = Start();
    m_score = std::make_unique<CScore>();
    ScoreFixture::Build (*m_score, 1, 4, 4, 1);
    PlayingScore::TimeBars (*m_score, 12000);
    PlayingScore::PlayTrack (*m_score->GetTrack (0), 0, 0);
    RawItems::TBytes grace = RawItems::Grace (0, 0, 4, { 0, 0, 240 });
    RawItems::TBytes note = RawItems::Note (0, 0, 2, 0, 0, { { 0, 0, 960 } });
    for (RawItems::TBytes* bytes : { &grace, &note })
    {
        auto& head = *reinterpret_cast<CRawNote&> (RawItems::Item (*bytes)).GetPart (0);
        head.m_pitch = bytes == &grace ? 76 : 60;
        head.m_onVelocity = 100;
        head.m_offVelocity = 64;
    }
    reinterpret_cast<CRawNote&> (RawItems::Item (grace)).m_noteFlags = CRawNote::HIDE_SLASH;
    RawItems::Fill (*m_score->GetTrkBar (0, 1)->GetItems(), { grace, note });
    const auto file = m_root.getChildFile ("grace.wav");
    Export (engine, file);

    const auto sound = Read (file);
    ASSERT_EQ (sound.sampleRate, 44100);
    const double graceHertz = Fundamental (sound.samples, sound.sampleRate, 2.03, 2.22);
    EXPECT_NEAR (graceHertz, 659.26, 659.26 * 0.01) << "the grace alone";
    const double onset = Onset (sound, 2.25);
    RecordProperty ("graceHertz", juce::String (graceHertz, 2).toStdString());
    RecordProperty ("mainOnsetSeconds", juce::String (onset, 4).toStdString());
    EXPECT_GE (onset, 2.25 - 0.003) << "the C4 after the grace";
    EXPECT_LE (onset, 2.25 + 512.0 / 44100.0 + ATTACK_SECONDS);
    EXPECT_NEAR (Fundamental (sound.samples, sound.sampleRate, 2.35, 2.9), 261.63, 261.63 * 0.01) << "then the C4";
}

// The same notes in other files and circumstances: a 48000 Hz export from
// the device's 44100 Hz (the device at 48000 meanwhile, at 44100 again
// after), AIFF, MP3 decoded again, and a message thread busy for three
// seconds while the notes lie in the third bar, which the packer has not
// reached when the render starts (playback packs two bars at its start),
// and a stop that comes as soon as the end has played.
TEST_F (CAudioEngineExportTest, ExportsInOtherFormatsRatesAndWithABusyMessageThreadKeepTheNotes)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    struct TCase
    {
        const char* name;
        int format, rate, busyMs, noteBar, pollMs;
    };
    const TCase cases[] = {
        { "rate.wav", COutputProcessor::formatWav, 48000, 0, 0, 10 },
        { "notes.aiff", COutputProcessor::formatAiff, 44100, 0, 0, 10 },
        { "notes.mp3", COutputProcessor::formatMp3, 44100, 0, 0, 10 },
        { "busy.wav", COutputProcessor::formatWav, 44100, 3000, 2, 10 },
        // The transport stops at once when the end has played: the file
        // still holds the score to its end.
        { "prompt.wav", COutputProcessor::formatWav, 44100, 0, 0, 1 },
    };
    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& engine = Start();
        MakeScore (c.noteBar);
        gExportFormat = c.format;
        gExportSampleRate = c.rate;
        const auto file = m_root.getChildFile (c.name);
        Export (engine, file, c.busyMs, c.pollMs);

        const auto sound = Read (file);
        EXPECT_EQ (sound.sampleRate, c.rate);
        ExpectTheNotes (sound, 512.0 / c.rate, c.name, c.noteBar * 2.0);
        EXPECT_EQ (engine.GetSampleRate(), 44100.0f);
        ASSERT_NE (engine.GetDeviceManager().getCurrentAudioDevice(), nullptr);
        EXPECT_EQ (engine.GetDeviceManager().getCurrentAudioDevice()->getCurrentSampleRate(), 44100.0);
        ResetAudioEngineGlobals();
    }
}

// The program starts the export before playback, and its message thread may
// take a while to start playing (here it is held 300 ms): the file still
// begins with the score, not with the silence rendered while waiting.
TEST_F (CAudioEngineExportTest, AnExportStartedBeforePlaybackBeginsWithTheScore)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    auto& engine = Start();
    MakeScore();
    const auto file = m_root.getChildFile ("late-start.wav");
    ASSERT_TRUE (engine.StartAudioExport (file));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    BeginPlayback();
    WaitForTheEnd (10);
    gMidi->StopAndLocate();
    EXPECT_FALSE (engine.isThreadRunning());

    ExpectTheNotes (Read (file), 512.0 / 44100.0, "late-start.wav");
}

// A WAV export at a depth the format does not offer fails at the start and
// leaves the old file, the device's rate and the player as they were; a
// stop with no export, or a second stop, changes nothing, and the file is
// finished once, by the first.
TEST_F (CAudioEngineExportTest, FailedStartsAndRepeatedStopsLeaveEverythingAsItWas)
{
    auto& engine = Start();
    const auto file = m_root.getChildFile ("old.wav");
    ASSERT_TRUE (file.replaceWithText ("the user's file"));

    gExportSampleRate = 48000;
    gExportBits = 12;
    EXPECT_FALSE (engine.StartAudioExport (file));
    EXPECT_FALSE (gAudioExporting.load());
    EXPECT_FALSE (engine.isThreadRunning());
    EXPECT_EQ (file.loadFileAsString(), "the user's file");
    EXPECT_EQ (engine.GetSampleRate(), 44100.0f);
    ASSERT_NE (CSilentAudioDevice::GetOpen(), nullptr);
    EXPECT_EQ (CSilentAudioDevice::GetOpen()->getCurrentSampleRate(), 44100.0);
    EXPECT_EQ (CSilentAudioDevice::GetOpen()->RenderBlocks (1), 1);

    engine.StopAudioExport();
    EXPECT_EQ (file.loadFileAsString(), "the user's file");

    gExportBits = 16;
    ASSERT_TRUE (engine.StartAudioExport (file));
    EXPECT_EQ (CSilentAudioDevice::GetOpen()->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (engine.GetSampleRate(), 48000.0f);
    EXPECT_TRUE (engine.isThreadRunning());
    juce::Thread::sleep (50);
    engine.StopAudioExport();
    const auto written = file.getLastModificationTime();
    const auto sound = Read (file);
    EXPECT_EQ (sound.sampleRate, 48000);
    EXPECT_GT (sound.samples.size(), 0u);

    juce::Thread::sleep (20);
    engine.StopAudioExport();
    EXPECT_EQ (file.getLastModificationTime(), written);
    EXPECT_EQ (Read (file).samples.size(), sound.samples.size());
    EXPECT_EQ (CSilentAudioDevice::GetOpen()->getCurrentSampleRate(), 44100.0);
    EXPECT_EQ (CSilentAudioDevice::GetOpen()->RenderBlocks (1), 1);
}

namespace
{
    // Scores whose last sound reaches the end, for the export's tail and the
    // master bus's effects.
    class CAudioEngineExportTailTest : public CAudioEngineExportTest
    {
    protected:
        static constexpr double TAIL_SCORE_SECONDS = 4.0;

        // Two bars of 4/4 at 120 BPM for strings (program 48) on GM Player
        // 1: a quarter C4 at the start, and a C major chord (C4, E4, G4, C5)
        // of quarters on the last beat, so the chord sounds up to the
        // score's end and its release (about a second) follows it.
        void MakeChordAtTheEnd()
        {
            m_score = std::make_unique<CScore>();
            ScoreFixture::Build (*m_score, 1, 2, 4, 1);
            PlayingScore::TimeBars (*m_score, 12000);
            ASSERT_TRUE (NoteToolEntry::Enter (*m_score, 0, 0, { 0, 3, NOTE_POSITIONS[0] }));
            for (int n = 0; n < 4; ++n)
                ASSERT_TRUE (NoteToolEntry::Enter (*m_score, 0, 1, { 1440, 3, NOTE_POSITIONS[n], 0, false, n > 0 }));
            CTrack* track = m_score->GetTrack (0);
            PlayingScore::PlayTrack (*track, 0, 0);
            for (auto& voice : track->m_voices)
                voice.patchId = 48;
        }

        // The highest sample magnitude of a stretch, in dBFS (-200 for none).
        static double PeakDecibels (const TSound& sound, double from, double seconds)
        {
            const auto first = (size_t) std::max (0.0, from * sound.sampleRate);
            const auto last = std::min (sound.samples.size(), first + (size_t) (seconds * sound.sampleRate));
            float peak = 0.0f;
            for (size_t i = first; i < last; ++i)
                peak = std::max (peak, std::abs (sound.samples[i]));
            return peak > 0.0f ? 20.0 * std::log10 ((double) peak) : -200.0;
        }

        // The level of the file's last 10 ms.
        static double EndDecibels (const TSound& sound) { return PeakDecibels (sound, sound.Seconds() - 0.010, 0.010); }
    };
}

// A chord that sounds up to the score's end: the file goes on past the end
// with the chord's release, which dies away, so its last 10 ms are below
// -60 dBFS; it ends within the tail's 5 s. The transport's stop comes
// within 10 ms of the end (a prompt stop, while the tail still renders:
// its silencing must not cut the tail), or a second later (a slow one):
// the file is the same length either way, the tail decided by the sound.
TEST_F (CAudioEngineExportTailTest, TheFileEndsAfterTheLastReleaseHoweverLateTheStopComes)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    double lengths[2] = { 0.0, 0.0 };
    const int lateMs[2] = { 0, 1000 };

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (run == 0 ? "prompt stop" : "late stop");
        auto& engine = Start();
        MakeChordAtTheEnd();
        const auto file = m_root.getChildFile ("tail" + juce::String (run) + ".wav");

        BeginPlayback();
        ASSERT_TRUE (engine.StartAudioExport (file));
        WaitForTheEnd (10);
        ASSERT_TRUE (gScorePlayer.ended.load());
        if (lateMs[run] > 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (lateMs[run]);
        gMidi->StopAndLocate();
        EXPECT_FALSE (engine.isThreadRunning());

        const auto sound = Read (file);
        ASSERT_GT (sound.sampleRate, 0);
        lengths[run] = sound.Seconds();
        EXPECT_GT (PeakDecibels (sound, TAIL_SCORE_SECONDS - 0.2, 0.2), -30.0) << "the chord sounds";
        EXPECT_GT (PeakDecibels (sound, TAIL_SCORE_SECONDS + 0.010, 0.030), -60.0) << "its release follows the end";
        EXPECT_GT (sound.Seconds(), TAIL_SCORE_SECONDS + 0.1);
        EXPECT_LT (sound.Seconds(), TAIL_SCORE_SECONDS + 5.2);
        EXPECT_LT (EndDecibels (sound), -60.0);
        ResetAudioEngineGlobals();
    }

    EXPECT_NEAR (lengths[0], lengths[1], 0.02);
}

// A stop while the first note sounds: the transport's stop silences it
// and the file ends after that, quiet, not on the sound the stop came in.
TEST_F (CAudioEngineExportTailTest, AStopWhileANoteSoundsEndsTheFileQuiet)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    auto& engine = Start();
    MakeChordAtTheEnd();
    const auto file = m_root.getChildFile ("stopped.wav");

    BeginPlayback();
    ASSERT_TRUE (engine.StartAudioExport (file));
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (gScorePlayer.GetPlayPosition().bar < 0 || gScorePlayer.GetPlayPosition().tick < 240)
    {
        ASSERT_LT (juce::Time::getMillisecondCounter(), deadline);
        ASSERT_FALSE (gScorePlayer.ended.load());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    gMidi->StopAndLocate();

    const auto sound = Read (file);
    ASSERT_GT (sound.sampleRate, 0);
    EXPECT_GT (sound.Seconds(), 0.2);
    EXPECT_LT (sound.Seconds(), TAIL_SCORE_SECONDS + 5.2);
    EXPECT_LT (EndDecibels (sound), -60.0);
}

// A reverb in the master bus's first slot changes what the GM Player
// exports: the files differ, and as the last note dies away the wet file
// rings on louder than the dry one.
TEST_F (CAudioEngineExportTailTest, AMasterBusReverbChangesTheExport)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    TSound sounds[2];

    for (int wet = 0; wet < 2; ++wet)
    {
        auto& engine = Start();
        if (wet == 1)
        {
            ASSERT_NE (engine.GetMasterInsert(), nullptr);
            engine.GetMasterInsert()->SetEffect (0, 2000);
            ASSERT_NE (engine.GetMasterInsert()->m_effects[0], -1);
        }
        MakeScore();
        const auto file = m_root.getChildFile (wet == 1 ? "wet.wav" : "dry.wav");
        Export (engine, file);
        sounds[wet] = Read (file);
        ASSERT_GT (sounds[wet].sampleRate, 0);
        ResetAudioEngineGlobals();
    }

    const auto& dry = sounds[0];
    const auto& reverb = sounds[1];
    const auto rate = (size_t) dry.sampleRate;
    // The last quarter, C5, ends at 2.0 s; the half second after it.
    const double dryAfter = SoundAnalysis::DecibelsRms (dry.samples, 2 * rate, rate / 2);
    const double wetAfter = SoundAnalysis::DecibelsRms (reverb.samples, 2 * rate, rate / 2);
    EXPECT_GT (wetAfter, dryAfter + 6.0) << "dry " << dryAfter << " dB, wet " << wetAfter << " dB";

    double difference = 0.0;
    for (size_t i = 0; i < std::min (dry.samples.size(), reverb.samples.size()); ++i)
        difference = std::max (difference, (double) std::abs (dry.samples[i] - reverb.samples[i]));
    EXPECT_GT (difference, 0.01);
}

namespace
{
    // Scores whose tracks all play on GM Player 1 through buses of their
    // own, as opened and imported scores are wired, for the export's level.
    class CAudioEngineExportLevelTest : public CAudioEngineExportTest
    {
    protected:
        static constexpr double LEVEL_SCORE_SECONDS = 2.0;

        // One bar of 4/4 at 120 BPM with that many tracks, each on its own
        // channel of GM Player 1 and, unless there are none, each with a
        // bus made and put on the player as an opened score's are; only the
        // first track plays a note, a quarter C4 at the start.
        void MakeTracksOnOnePlayer (int tracks, bool buses)
        {
            m_score = std::make_unique<CScore>();
            ScoreFixture::Build (*m_score, tracks, 1, 4, 1);
            PlayingScore::TimeBars (*m_score, 12000);
            ASSERT_TRUE (NoteToolEntry::Enter (*m_score, 0, 0, { 0, 3, NOTE_POSITIONS[0] }));
            for (int t = 0; t < tracks; ++t)
            {
                CTrack* track = m_score->GetTrack (t);
                PlayingScore::PlayTrack (*track, 0, t);
                if (buses)
                {
                    ASSERT_NE (track->AllocateInstance(), nullptr);
                    track->SetVoiceDevices (0);
                }
            }
        }

        // The score exported with or without a reverb in the master bus's
        // first slot, read back.
        TSound ExportLevel (int tracks, bool buses, bool reverb, const juce::String& name)
        {
            auto& engine = Start();
            if (reverb)
            {
                engine.GetMasterInsert()->SetEffect (0, 2000);
                EXPECT_NE (engine.GetMasterInsert()->m_effects[0], -1);
            }
            MakeTracksOnOnePlayer (tracks, buses);
            const auto file = m_root.getChildFile (name + ".wav");
            Export (engine, file);
            const auto sound = Read (file);
            ResetAudioEngineGlobals();
            return sound;
        }

        // The RMS level of the note's half second, in dB.
        static double NoteDecibels (const TSound& sound)
        {
            return SoundAnalysis::DecibelsRms (sound.samples, 0, (size_t) sound.sampleRate / 2);
        }
    };
}

// The player's sound reaches the file once however many tracks play on it:
// one note exported from a score of 1, 2 or 8 tracks on one GM Player, each
// with its bus, has the level of the player alone (a track without a bus),
// within 0.5 dB; and a reverb in the master bus's first slot still changes
// the export of the tracks on their buses.
TEST_F (CAudioEngineExportLevelTest, ThePlayersLevelDoesNotGrowWithItsTracks)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    const auto alone = ExportLevel (1, false, false, "alone");
    ASSERT_GT (alone.sampleRate, 0);
    const double reference = NoteDecibels (alone);
    EXPECT_GT (reference, -40.0) << "the note sounds";

    for (const int tracks : { 1, 2, 8 })
    {
        const auto sound = ExportLevel (tracks, true, false, "tracks" + juce::String (tracks));
        ASSERT_GT (sound.sampleRate, 0) << tracks << " tracks";
        EXPECT_NEAR (NoteDecibels (sound), reference, 0.5) << tracks << " tracks";
    }

    const auto dry = ExportLevel (2, true, false, "dry");
    const auto wet = ExportLevel (2, true, true, "wet");
    ASSERT_GT (wet.sampleRate, 0);
    const auto rate = (size_t) dry.sampleRate;
    // The quarter ends at 0.5 s; the half second after it rings on in the wet file.
    const double dryAfter = SoundAnalysis::DecibelsRms (dry.samples, rate / 2 + rate / 10, rate / 2);
    const double wetAfter = SoundAnalysis::DecibelsRms (wet.samples, rate / 2 + rate / 10, rate / 2);
    EXPECT_GT (wetAfter, dryAfter + 6.0) << "dry " << dryAfter << " dB, wet " << wetAfter << " dB";
}
