// Times the offline audio export through the audio engine: a score of N
// measures of 4/4 at 120 beats a minute (a melody of quarters and a chord of
// half notes on two channels of GM Player 1) is played from its start into a
// 16-bit WAV file at 44100 Hz, as the export dialog drives it: playback
// started, the export started, the message loop running (the packer) until
// the score's end has played, then the transport's stop, which ends the
// export. Prints the music's length, the file's length, the wall time from
// the export's start to the file's end and the real-time factor (music
// length / wall time), the least of the runs; beside it the same score
// written as a Standard MIDI File by the program's MIDI export and rendered
// offline through one GM Player alone (no engine, graph or transport), as
// the synthesizer's own factor.
//
// Usage: staverly_export_bench [--bars N] [--runs R] [--sf2 BANK] [--out FILE.wav]
// Built only with -DSTAVERLY_BENCH_EXPORT=ON (see README.md).

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CMidiFileWriter.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "gmplayer/GMRenderLoops.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "support/FakeAudioSystem.h"
#include "support/GMSoundsFolder.h"
#include "support/NoteToolEntry.h"
#include "support/ScoreFixture.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
    constexpr int BAR_CLOCKS = 1920;

    // The bench's score: two tracks on channels 1 and 2 of GM Player 1, a
    // scale of quarters in the first, C major and G major half-note triads
    // in the second.
    std::unique_ptr<CScore> MakeScore (int bars)
    {
        auto score = std::make_unique<CScore>();
        ScoreFixture::Build (*score, 2, bars, 4, 4);
        for (int b = 0; b < bars; ++b)
        {
            CBar* bar = score->GetBar (b);
            bar->m_scoreTime = b * BAR_CLOCKS;
            bar->m_tempo = 12000;
            bar->m_tempoNoteHead = QUARTER_NOTE_INDEX;
            for (int q = 0; q < 4; ++q)
                NoteToolEntry::Enter (*score, 0, b, { q * 480, QUARTER_NOTE_INDEX, -6 + (b * 4 + q) % 8 });
            for (int h = 0; h < 2; ++h)
            {
                const int root = h == 0 ? -6 : -2;
                for (int n = 0; n < 3; ++n)
                    NoteToolEntry::Enter (*score, 1, b, { h * 960, HALF_NOTE_INDEX, root + 2 * n, 0, false, n > 0 });
            }
        }
        for (int t = 0; t < 2; ++t)
        {
            CTrack* track = score->GetTrack (t);
            track->m_flags |= CTrack::PLAY;
            for (auto& voice : track->m_voices)
            {
                voice.playFlag = 1;
                voice.deviceId = 0;
                voice.channel = static_cast<std::uint8_t> (t);
            }
        }
        return score;
    }

    // One export of the score into the file; the wall time in seconds from
    // the export's start to the file's end, or -1 when it failed.
    double ExportOnce (CScore& score, const juce::File& file)
    {
        gPlayState = 1;
        gScorePlayer.StartAt (&score, TPlayerRange {}, 0, 0, 0, false, true);
        gMidi->StartPlayback();
        const auto start = std::chrono::steady_clock::now();
        if (! gAudioEngine->StartAudioExport (file))
            return -1.0;
        const auto deadline = juce::Time::getMillisecondCounter() + 600000;
        while (! gScorePlayer.ended.load() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        const bool ended = gScorePlayer.ended.load();
        gMidi->StopAndLocate();
        const auto end = std::chrono::steady_clock::now();
        gPlayState = 0;
        return ended ? std::chrono::duration<double> (end - start).count() : -1.0;
    }

    // The events through one GM Player alone for the seconds given, by the
    // render loop the GM Player bench times (44100 Hz, blocks of 512, each
    // event at its sample, the sound kept in memory); the render time in
    // seconds, or -1 when the bank could not be read.
    double RenderAlone (const juce::MidiMessageSequence& events, double seconds)
    {
        const auto total = static_cast<juce::int64> (seconds * gmbench::kRate);
        juce::AudioBuffer<float> whole (2, static_cast<int> (total));
        return gmbench::RenderGMPlayer (events, total, whole);
    }

    // The length of a sound file in seconds, 0 when it cannot be read.
    double FileSeconds (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        return reader != nullptr && reader->sampleRate > 0 ? (double) reader->lengthInSamples / reader->sampleRate : 0.0;
    }
}

int main (int argc, char** argv)
{
    int bars = 30;
    int runs = 3;
    juce::File bank ("/usr/share/sounds/sf2/TimGM6mb.sf2");
    juce::File out = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("staverly-export-bench.wav");
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--bars") == 0)
            bars = std::max (1, std::atoi (argv[i + 1]));
        else if (std::strcmp (argv[i], "--runs") == 0)
            runs = std::max (1, std::atoi (argv[i + 1]));
        else if (std::strcmp (argv[i], "--sf2") == 0)
            bank = juce::File (juce::String (argv[i + 1]));
        else if (std::strcmp (argv[i], "--out") == 0)
            out = juce::File (juce::String (argv[i + 1]));
    }
    if (! bank.existsAsFile())
    {
        std::fprintf (stderr, "no bank at %s\n", bank.getFullPathName().toRawUTF8());
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    ResetProgramGlobals();
    TGMSoundsFolder folder (bank);
    FakeAudioSystem system { juce::StringArray {} };
    system.Install();
    new CAudioEngine();
    if (gAudioEngine->CreateScoreGraph() != 0)
    {
        std::fprintf (stderr, "no score graph\n");
        return 1;
    }

    auto score = MakeScore (bars);
    const double music = bars * 2.0;
    double best = -1.0;
    for (int run = 0; run < runs; ++run)
    {
        const double seconds = ExportOnce (*score, out);
        if (seconds < 0.0)
        {
            std::fprintf (stderr, "the export failed\n");
            return 1;
        }
        std::printf ("run %d: %.3f s\n", run + 1, seconds);
        best = best < 0.0 ? seconds : std::min (best, seconds);
    }

    const double fileSeconds = FileSeconds (out);
    std::printf ("%d measures: music %.2f s, file %.2f s, export %.3f s (least of %d), %.1f x real time\n",
                 bars, music, fileSeconds, best, runs, music / best);

    // The same music through the synthesizer alone, as long as the file.
    const auto midiFile = out.withFileExtension ("mid");
    const auto events = ExportMidiFile (*score, midiFile) ? gmbench::ReadEvents (midiFile) : juce::MidiMessageSequence();
    double alone = -1.0;
    for (int run = 0; run < runs && events.getNumEvents() > 0; ++run)
    {
        const double seconds = RenderAlone (events, fileSeconds);
        if (seconds > 0.0)
            alone = alone < 0.0 ? seconds : std::min (alone, seconds);
    }
    if (alone > 0.0)
        std::printf ("| export | %.3f s | %.1f x |\n| GM Player alone (the score's MIDI file, %d events) | %.3f s | %.1f x |\n",
                     best, fileSeconds / best, events.getNumEvents(), alone, fileSeconds / alone);
    else
        std::printf ("the score's MIDI file could not be written or rendered\n");
    score.reset();
    ResetProgramGlobals();
    return 0;
}
