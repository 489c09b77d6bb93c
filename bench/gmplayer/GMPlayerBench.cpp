// Times the GM Player's synthesizer offline: a Standard MIDI File (read with
// the framework's reader) is played into one GM Player loaded with a bank,
// each event queued at its sample in its block, rendered at 44100 Hz in
// blocks of 512 into a WAV file. Prints the music's length, the render time
// and the real-time factor, and, when fluidsynth is installed, its factor
// for the same file and bank. Then the render cost per voice: held organ
// chords of growing size, each timed over ten seconds of sound.
//
// Usage: staverly_gmplayer_bench --sf2 BANK [--midi FILE] [--out FILE.wav] [--reference OLD.wav] [--quick]
// Without --midi a reproducible General MIDI file of its own is written
// beside the WAV and played. Renders run three times, ours and
// fluidsynth's in turn, and the least time counts; fluidsynth's fixed
// cost (its start and the bank's loading) is measured on a file of one
// short note and given apart. With --reference
// the new WAV is compared sample by sample with an earlier one (the sound
// before a change of the synthesizer), in 16-bit steps and, through the raw
// float samples written beside each WAV (FILE.f32), to the bit. --quick
// renders once, without fluidsynth and the cost per voice.

#include "audio/CGMCore.h"
#include "audio/CGMProcessor.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace
{
    constexpr double kBenchRate = 44100.0;
    constexpr int kBenchBlock = 512;
    constexpr double kTailSeconds = 2.0;
    constexpr int kRuns = 3;

    // Sixteen channels for about three minutes at 120 beats a minute: drums
    // on channel 10 (kick, snare, hi-hats, a crash every eight bars), a bass,
    // chords and melodies on the others, every note from one seeded generator.
    juce::MidiFile MakeGeneralMidiFile()
    {
        constexpr int ticks = 480;
        constexpr int bars = 90;
        const int programs[16] = { 0, 33, 48, 40, 73, 24, 56, 65, 19, 0, 4, 11, 42, 52, 88, 61 };
        const int scale[7] = { 0, 2, 4, 5, 7, 9, 11 };
        std::mt19937 random (20261213u);
        juce::MidiFile file;
        file.setTicksPerQuarterNote (ticks);

        juce::MidiMessageSequence conductor;
        conductor.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
        conductor.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0);
        file.addTrack (conductor);

        for (int channel = 1; channel <= 16; ++channel)
        {
            juce::MidiMessageSequence track;
            const auto add = [&track] (const juce::MidiMessage& m, int tick) { track.addEvent (m, tick); };
            add (juce::MidiMessage::controllerEvent (channel, 7, 90), 0);
            add (juce::MidiMessage::controllerEvent (channel, 10, 16 + (channel * 37) % 96), 0);

            if (channel == 10)
            {
                for (int bar = 0; bar < bars; ++bar)
                    for (int eighth = 0; eighth < 8; ++eighth)
                    {
                        const int at = (bar * 8 + eighth) * ticks / 2;
                        std::vector<int> keys { eighth == 7 ? 46 : 42 };
                        if (eighth % 4 == 0) keys.push_back (36);
                        if (eighth % 4 == 2) keys.push_back (38);
                        if (eighth == 0 && bar % 8 == 0) keys.push_back (49);
                        for (const int key : keys)
                        {
                            add (juce::MidiMessage::noteOn (10, key, static_cast<juce::uint8> (80 + random() % 40)), at);
                            add (juce::MidiMessage::noteOff (10, key), at + ticks / 4);
                        }
                    }
            }
            else
            {
                add (juce::MidiMessage::programChange (channel, programs[channel - 1]), 0);
                const int octave = channel == 2 ? 36 : 48 + 12 * (channel % 3);
                const int step = channel <= 4 ? ticks : ticks / 2;   // quarters, or eighths
                for (int at = 0; at < bars * 4 * ticks; at += step)
                {
                    if (random() % 5 == 0)
                        continue;   // a rest now and then
                    const int key = octave + scale[random() % 7] + 12 * static_cast<int> (random() % 2);
                    add (juce::MidiMessage::noteOn (channel, key, static_cast<juce::uint8> (60 + random() % 50)), at);
                    add (juce::MidiMessage::noteOff (channel, key), at + step - 10);
                }
            }

            track.updateMatchedPairs();
            file.addTrack (track);
        }

        return file;
    }

    // Every track's channel events in one sequence, times in seconds.
    juce::MidiMessageSequence ReadEvents (const juce::File& path)
    {
        juce::MidiFile file;
        juce::FileInputStream stream (path);
        if (! stream.openedOk() || ! file.readFrom (stream))
            return {};

        file.convertTimestampTicksToSeconds();
        juce::MidiMessageSequence all;
        for (int t = 0; t < file.getNumTracks(); ++t)
            all.addSequence (*file.getTrack (t), 0.0);
        all.sort();
        return all;
    }

    // The bank's path below a temporary shared data folder as "GM Sounds".
    juce::File LinkBank (const juce::File& bank)
    {
        const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("gmplayer-bench", "");
        root.createDirectory();
        CSystemFolders::PointAt (root);
        SetProgramNames ("Kestrelbay", "Staverly 5");
        const auto resources = GetSharedDataFolder ("Resources");
        resources.createDirectory();
        bank.createSymbolicLink (resources.getChildFile ("GM Sounds"), true);
        return root;
    }

    // Renders the events through one GM Player into the WAV file; answers
    // the render time in seconds, or a negative time on failure.
    double Render (const juce::MidiMessageSequence& events, double musicSeconds, const juce::File& wav)
    {
        CGMProcessor player (0);
        if (player.GetCore().GetBankResult() != 0)
        {
            std::fprintf (stderr, "the bank could not be read\n");
            return -1.0;
        }

        player.prepareToPlay (kBenchRate, kBenchBlock);
        const auto total = static_cast<juce::int64> ((musicSeconds + kTailSeconds) * kBenchRate);
        juce::AudioBuffer<float> block (2, kBenchBlock);
        juce::AudioBuffer<float> whole (2, static_cast<int> (total));
        juce::MidiBuffer midi;
        int next = 0;

        const auto start = std::chrono::steady_clock::now();
        for (juce::int64 done = 0; done < total; done += kBenchBlock)
        {
            const int n = static_cast<int> (std::min<juce::int64> (kBenchBlock, total - done));
            const double blockEnd = static_cast<double> (done + n) / kBenchRate;

            for (; next < events.getNumEvents() && events.getEventTime (next) < blockEnd; ++next)
            {
                const auto& message = events.getEventPointer (next)->message;
                const auto at = static_cast<juce::int64> (events.getEventTime (next) * kBenchRate) - done;
                if (! message.isMetaEvent())
                    player.addMidiEvent (0, message, static_cast<int> (std::clamp<juce::int64> (at, 0, n - 1)));
            }

            block.setSize (2, n, false, false, true);
            player.processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                whole.copyFrom (c, static_cast<int> (done), block, c, 0, n);
        }
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        // The exact samples beside the WAV, for comparisons finer than 16 bits.
        const auto raw = wav.withFileExtension ("f32");
        raw.deleteFile();
        {
            juce::FileOutputStream out (raw);
            for (int c = 0; c < 2 && out.openedOk(); ++c)
                out.write (whole.getReadPointer (c), static_cast<size_t> (whole.getNumSamples()) * sizeof (float));
        }

        wav.deleteFile();
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::FileOutputStream (wav), kBenchRate, 2, 16, {}, 0));
        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (whole, 0, whole.getNumSamples()))
            std::fprintf (stderr, "could not write %s\n", wav.getFullPathName().toRawUTF8());
        return seconds;
    }

    // Holds organ notes (program 19, looped samples that never decay) on
    // the fifteen melodic channels, one key at a time, until the pool has
    // at least the voices asked or every key is down; answers the voices.
    int HoldVoices (CGMProcessor& player, int wanted)
    {
        CGMCore& core = player.GetCore();
        for (int channel = 0; channel < 16; ++channel)
        {
            if (channel == 9)
                continue;
            const std::uint8_t program[] { 19, 0, 0 };
            core.ShortMsg ({ 0, static_cast<std::uint8_t> (0xC0 | channel), program });
            for (int key = 36; key < 96 && core.GetActiveList().count < wanted; ++key)
            {
                const std::uint8_t note[] { static_cast<std::uint8_t> (key), 100, 0 };
                core.ShortMsg ({ 0, static_cast<std::uint8_t> (0x90 | channel), note });
            }
        }
        return core.GetActiveList().count;
    }

    // The render time of ten seconds of each chord size, in blocks of 512:
    // the time per second of sound and per voice and second of sound.
    void PrintVoiceCost()
    {
        constexpr double seconds = 10.0;
        std::printf ("voices  render of 1 s   per voice and second   load at real time\n");
        for (const int wanted : { 32, 64, 128, 256 })
        {
            CGMProcessor player (0);
            player.prepareToPlay (kBenchRate, kBenchBlock);
            const int voices = HoldVoices (player, wanted);
            juce::AudioBuffer<float> block (2, kBenchBlock);
            juce::MidiBuffer midi;
            const auto blocks = static_cast<int> (seconds * kBenchRate / kBenchBlock);

            // The least of the runs, each on the held chord going on.
            double took = 1.0e30;
            for (int run = 0; run < kRuns; ++run)
            {
                const auto start = std::chrono::steady_clock::now();
                for (int b = 0; b < blocks; ++b)
                    player.processBlock (block, midi);
                took = std::min (took, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
            }

            const double played = blocks * kBenchBlock / kBenchRate;
            std::printf ("%6d  %10.2f ms   %14.2f us        %6.1f %%\n", voices, 1000.0 * took / played,
                         1.0e6 * took / played / std::max (voices, 1), 100.0 * took / played);
        }
    }

    // The largest difference between two 16-bit WAV files' samples (in
    // steps of the 16-bit scale) and how many samples differ; false when
    // either cannot be read or their shapes differ.
    bool CompareWavs (const juce::File& a, const juce::File& b, int& largest, juce::int64& differing)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> ra (formats.createReaderFor (a));
        std::unique_ptr<juce::AudioFormatReader> rb (formats.createReaderFor (b));
        if (ra == nullptr || rb == nullptr || ra->lengthInSamples != rb->lengthInSamples || ra->numChannels != rb->numChannels)
            return false;
        const int channels = static_cast<int> (ra->numChannels);
        const auto length = static_cast<int> (ra->lengthInSamples);
        juce::AudioBuffer<float> ba (channels, length), bb (channels, length);
        ra->read (&ba, 0, length, 0, true, true);
        rb->read (&bb, 0, length, 0, true, true);
        largest = 0;
        differing = 0;
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
            {
                const int d = static_cast<int> (std::lround (std::abs (ba.getSample (c, i) - bb.getSample (c, i)) * 32768.0f));
                largest = std::max (largest, d);
                differing += d != 0 ? 1 : 0;
            }
        return true;
    }

    // How many float samples of two raw sample files differ, and the largest
    // difference; false when either cannot be read or their sizes differ.
    bool CompareRawSamples (const juce::File& a, const juce::File& b, float& largest, juce::int64& differing)
    {
        juce::MemoryBlock ma, mb;
        if (! a.loadFileAsData (ma) || ! b.loadFileAsData (mb) || ma.getSize() != mb.getSize())
            return false;
        const auto* fa = static_cast<const float*> (ma.getData());
        const auto* fb = static_cast<const float*> (mb.getData());
        largest = 0.0f;
        differing = 0;
        for (size_t i = 0; i < ma.getSize() / sizeof (float); ++i)
            if (std::memcmp (fa + i, fb + i, sizeof (float)) != 0)
            {
                ++differing;
                largest = std::max (largest, std::abs (fa[i] - fb[i]));
            }
        return true;
    }

    // fluidsynth's render time of the same file and bank, or a negative
    // time when it is not installed or fails.
    double RenderWithFluidSynth (const juce::File& midiFile, const juce::File& bank, const juce::File& wav)
    {
        const juce::File program ("/usr/bin/fluidsynth");
        if (! program.existsAsFile())
            return -1.0;

        juce::ChildProcess process;
        const juce::StringArray command { program.getFullPathName(), "-ni", "-F", wav.getFullPathName(), "-r", "44100",
                                          bank.getFullPathName(), midiFile.getFullPathName() };
        const auto start = std::chrono::steady_clock::now();
        if (! process.start (command, 0) || ! process.waitForProcessToFinish (600000) || process.getExitCode() != 0)
            return -1.0;
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI framework;
    juce::File bank, midiFile, reference, wav ("gmplayer-bench.wav");

    bool quick = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String option (argv[i]);
        if (option == "--quick")
        {
            quick = true;
            continue;
        }
        if (i + 1 >= argc)
            break;
        ++i;
        const juce::File value = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]);
        if (option == "--sf2") bank = value;
        else if (option == "--midi") midiFile = value;
        else if (option == "--reference") reference = value;
        else if (option == "--out") wav = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]);
    }

    if (! bank.existsAsFile())
    {
        std::fprintf (stderr, "usage: %s --sf2 BANK [--midi FILE] [--out FILE.wav] [--reference OLD.wav]\n", argv[0]);
        return 2;
    }

    if (midiFile == juce::File())
    {
        midiFile = wav.withFileExtension ("mid");
        midiFile.deleteFile();
        juce::FileOutputStream out (midiFile);
        if (! out.openedOk() || ! MakeGeneralMidiFile().writeTo (out))
        {
            std::fprintf (stderr, "could not write %s\n", midiFile.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    const auto events = ReadEvents (midiFile);
    if (events.getNumEvents() == 0)
    {
        std::fprintf (stderr, "no events read from %s\n", midiFile.getFullPathName().toRawUTF8());
        return 1;
    }

    // The two renderers take turns, so that on a busy machine both meet
    // the same load.
    const double music = events.getEndTime();
    const auto root = LinkBank (bank);
    const auto fluidWav = wav.getSiblingFile (wav.getFileNameWithoutExtension() + "-fluidsynth.wav");
    double ours = 1.0e30;
    double fluid = 1.0e30;
    bool fluidRuns = ! quick;
    for (int run = 0; run < (quick ? 1 : kRuns); ++run)
    {
        const double seconds = Render (events, music, wav);
        if (seconds < 0.0)
            break;
        ours = std::min (ours, seconds);

        if (fluidRuns)
        {
            const double theirs = RenderWithFluidSynth (midiFile, bank, fluidWav);
            fluidRuns = theirs >= 0.0;
            if (fluidRuns)
                fluid = std::min (fluid, theirs);
        }
    }
    root.deleteRecursively();
    CSystemFolders::Reset();
    if (ours > 1.0e29)
        return 1;

    const double length = music + kTailSeconds;
    std::printf ("MIDI file:        %s\n", midiFile.getFullPathName().toRawUTF8());
    std::printf ("bank:             %s\n", bank.getFullPathName().toRawUTF8());
    std::printf ("music length:     %.2f s (with a %.0f s tail)\n", length, kTailSeconds);
    std::printf ("GM Player:        %.3f s, real-time factor %.1f, %s\n", ours, length / ours,
                 wav.getFullPathName().toRawUTF8());

    // fluidsynth's start and the bank's loading: a file of one short note.
    const auto shortMidi = wav.getSiblingFile (wav.getFileNameWithoutExtension() + "-one-note.mid");
    double fixed = 1.0e30;
    {
        juce::MidiFile one;
        one.setTicksPerQuarterNote (480);
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
        track.addEvent (juce::MidiMessage::noteOff (1, 60), 10);
        one.addTrack (track);
        shortMidi.deleteFile();
        juce::FileOutputStream out (shortMidi);
        if (out.openedOk() && one.writeTo (out))
        {
            out.flush();
            for (int run = 0; run < kRuns && fluid < 1.0e29; ++run)
            {
                const double seconds = RenderWithFluidSynth (shortMidi, bank, fluidWav.getSiblingFile ("one-note.wav"));
                if (seconds > 0.0)
                    fixed = std::min (fixed, seconds);
            }
        }
    }

    std::printf ("\n| render | time | real-time factor |\n| --- | --- | --- |\n");
    std::printf ("| GM Player | %.3f s | %.1f x |\n", ours, length / ours);
    if (fluid < 1.0e29)
    {
        std::printf ("| fluidsynth -F, whole run | %.3f s | %.1f x |\n", fluid, length / fluid);
        if (fixed < fluid)
            std::printf ("| fluidsynth -F, less its start and bank (%.3f s) | %.3f s | %.1f x |\n", fixed, fluid - fixed,
                         length / (fluid - fixed));
        std::printf ("GM Player / fluidsynth factor: %.2f (whole run), %.2f (less its start)\n", fluid / ours,
                     fixed < fluid ? (fluid - fixed) / ours : 0.0);
        std::printf ("fluidsynth's WAV: %s\n", fluidWav.getFullPathName().toRawUTF8());
    }
    else
    {
        std::printf ("fluidsynth:       not installed or failed\n");
    }

    if (reference != juce::File())
    {
        int largest = 0;
        juce::int64 differing = 0;
        if (CompareWavs (reference, wav, largest, differing))
            std::printf ("against %s: largest difference %d of 32768, %lld samples differ\n",
                         reference.getFullPathName().toRawUTF8(), largest, static_cast<long long> (differing));
        else
            std::printf ("against %s: not comparable (unreadable or of another length)\n",
                         reference.getFullPathName().toRawUTF8());

        float largestRaw = 0.0f;
        juce::int64 differingRaw = 0;
        if (CompareRawSamples (reference.withFileExtension ("f32"), wav.withFileExtension ("f32"), largestRaw, differingRaw))
            std::printf ("float samples against %s: %lld differ, largest difference %g\n",
                         reference.withFileExtension ("f32").getFullPathName().toRawUTF8(),
                         static_cast<long long> (differingRaw), static_cast<double> (largestRaw));
    }
    std::printf ("\n");

    if (quick)
        return 0;

    const auto costRoot = LinkBank (bank);
    PrintVoiceCost();
    costRoot.deleteRecursively();
    CSystemFolders::Reset();
    return 0;
}
