// Times the GM Player's synthesizer offline beside FluidSynth, both sides
// the same way. For each Standard MIDI File (read with the framework's
// reader): the two synthesizers' render loops in this process (the bank
// loaded and the file read before the clock starts, 44100 Hz in blocks of
// 512, every event at its sample, nothing written while timed; FluidSynth
// through its library when the bench was built with it), and the two as
// whole processes from the command line (staverly_gmplayer_render beside
// this program against `fluidsynth -ni -F`: start, bank, file, render and
// WAV). Then the render cost per voice: held organ chords of growing size,
// each timed over ten seconds of sound.
//
// Usage: staverly_gmplayer_bench --sf2 BANK [--midi FILE]... [--out FILE.wav] [--reference OLD.wav] [--quick]
//        [--side gmplayer|fluidsynth]
// Without --midi it plays a dense file of its own (sixteen channels, about
// three minutes), a sparse one (two short notes in a minute) and the
// four-part score exported by the program beside this source. Every
// render runs three times, the four in turn, and the least time counts;
// the load at the start of each run is printed beside the figures. With
// --reference the first file's new WAV is compared sample by sample with
// an earlier one (the sound before a change of the synthesizer), in 16-bit
// steps and, through the raw float samples written beside each WAV
// (FILE.f32), to the bit. --quick renders the GM Player once per file,
// without FluidSynth and the cost per voice. --side renders one side's
// in-process loop once per file and nothing else (no processes, no cost
// per voice): for counting its instructions under callgrind
// (count_instructions.sh beside this source).

#include "GMRenderLoops.h"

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
    using namespace gmbench;
    constexpr double kBenchRate = kRate;
    constexpr int kBenchBlock = kBlock;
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

    // Two short notes in a minute of music on one channel, a minute apart
    // but for two seconds: what costs anything here is the synthesizer's
    // work without voices.
    juce::MidiFile MakeSparseMidiFile()
    {
        constexpr int ticks = 480;   // 120 beats a minute: a quarter is half a second
        juce::MidiFile file;
        file.setTicksPerQuarterNote (ticks);
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
        track.addEvent (juce::MidiMessage::programChange (1, 0), 0);
        track.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 2 * ticks);
        track.addEvent (juce::MidiMessage::noteOff (1, 60), 3 * ticks);
        track.addEvent (juce::MidiMessage::noteOn (1, 67, static_cast<juce::uint8> (100)), 120 * ticks);
        track.addEvent (juce::MidiMessage::noteOff (1, 67), 121 * ticks);
        track.addEvent (juce::MidiMessage::endOfTrack(), 124 * ticks);
        file.addTrack (track);
        return file;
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

    // The wall time of a whole process from its start to its end, or a
    // negative time when it cannot start or fails.
    double TimeProcess (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        const auto start = std::chrono::steady_clock::now();
        if (! process.start (command, 0) || ! process.waitForProcessToFinish (600000) || process.getExitCode() != 0)
            return -1.0;
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // A WAV file's length in seconds, 0 when it cannot be read.
    double WavSeconds (const juce::File& wav)
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (wav), true));
        return reader != nullptr && reader->sampleRate > 0.0 ? static_cast<double> (reader->lengthInSamples) / reader->sampleRate : 0.0;
    }

    // The 1-minute load average, as the first field of /proc/loadavg.
    juce::String LoadAverage()
    {
        return juce::File ("/proc/loadavg").loadFileAsString().upToFirstOccurrenceOf (" ", false, false);
    }

    constexpr double kNone = 1.0e30;

    // The least times of one file: both synthesizers' render loops in this
    // process, and both as whole processes from the command line.
    struct TFileTimes
    {
        double length = 0.0;            // s of sound each loop renders
        double ours = kNone;            // GM Player loop
        double fluid = kNone;           // FluidSynth library loop
        double oursProcess = kNone;     // staverly_gmplayer_render
        double fluidProcess = kNone;    // fluidsynth -ni -F
        double oursWav = 0.0;           // s of sound each process wrote
        double fluidWav = 0.0;
        juce::String loads;             // the load at the start of each run
    };

    // Runs the four renders of a file in turn, kRuns times, keeping the
    // least time of each; the GM Player's last in-process rendering is
    // written to the WAV (and its float samples beside it) after the clock.
    TFileTimes TimeFile (const juce::File& midiFile, const juce::File& bank, const juce::File& wav, bool quick,
                         const juce::String& side)
    {
        TFileTimes times;
        const auto events = ReadEvents (midiFile);
        if (events.getNumEvents() == 0)
        {
            std::fprintf (stderr, "no events read from %s\n", midiFile.getFullPathName().toRawUTF8());
            return times;
        }

        times.length = events.getEndTime() + kTailSeconds;
        const auto total = static_cast<juce::int64> (times.length * kRate);
        juce::AudioBuffer<float> whole (2, static_cast<int> (total));
        const auto renderer = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                  .getSiblingFile ("staverly_gmplayer_render");
        const auto processWav = wav.getSiblingFile (wav.getFileNameWithoutExtension() + "-process.wav");
        const auto fluidWav = wav.getSiblingFile (wav.getFileNameWithoutExtension() + "-fluidsynth.wav");
        const juce::File fluidProgram ("/usr/bin/fluidsynth");

        for (int run = 0; run < (quick ? 1 : kRuns); ++run)
        {
            times.loads += (run > 0 ? "/" : "") + LoadAverage();
            if (side != "fluidsynth")
            {
                const auto root = LinkBank (bank);
                if (const double t = RenderGMPlayer (events, total, whole); t >= 0.0)
                    times.ours = std::min (times.ours, t);
                root.deleteRecursively();
                CSystemFolders::Reset();
            }
#if STAVERLY_BENCH_FLUIDSYNTH
            if (side == "fluidsynth" || (side.isEmpty() && ! quick))
            {
                juce::AudioBuffer<float> theirs (2, static_cast<int> (total));
                if (const double t = RenderFluidSynth (events, bank, total, theirs); t >= 0.0)
                    times.fluid = std::min (times.fluid, t);
            }
#endif
            if (quick || side.isNotEmpty())
                break;
            if (renderer.existsAsFile())
                if (const double t = TimeProcess ({ renderer.getFullPathName(), bank.getFullPathName(),
                                                    midiFile.getFullPathName(), processWav.getFullPathName() });
                    t >= 0.0)
                    times.oursProcess = std::min (times.oursProcess, t);
            if (fluidProgram.existsAsFile())
                if (const double t = TimeProcess ({ fluidProgram.getFullPathName(), "-ni", "-F", fluidWav.getFullPathName(),
                                                    "-r", "44100", bank.getFullPathName(), midiFile.getFullPathName() });
                    t >= 0.0)
                    times.fluidProcess = std::min (times.fluidProcess, t);
        }
        times.oursWav = WavSeconds (processWav);
        times.fluidWav = WavSeconds (fluidWav);

        // The exact samples beside the WAV, for comparisons finer than 16 bits.
        const auto raw = wav.withFileExtension ("f32");
        raw.deleteFile();
        {
            juce::FileOutputStream out (raw);
            for (int c = 0; c < 2 && out.openedOk(); ++c)
                out.write (whole.getReadPointer (c), static_cast<size_t> (whole.getNumSamples()) * sizeof (float));
        }
        if (! WriteWav (whole, wav))
            std::fprintf (stderr, "could not write %s\n", wav.getFullPathName().toRawUTF8());
        return times;
    }

    // "1.234 s (56.7 x)", or "-" when not measured.
    juce::String Figure (double seconds, double length)
    {
        if (seconds >= kNone)
            return "-";
        return juce::String (seconds, 3) + " s (" + juce::String (length / seconds, 1) + " x)";
    }

    // "1.23", or "-" when either is missing.
    juce::String Ratio (double theirs, double ours)
    {
        return theirs >= kNone || ours >= kNone ? juce::String ("-") : juce::String (theirs / ours, 2);
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI framework;
    juce::File bank, reference, wav ("gmplayer-bench.wav");
    juce::Array<juce::File> midiFiles;

    bool quick = false;
    juce::String side;   // "gmplayer" or "fluidsynth": that in-process loop alone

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
        else if (option == "--midi") midiFiles.add (value);
        else if (option == "--reference") reference = value;
        else if (option == "--out") wav = value;
        else if (option == "--side") side = argv[i];
    }

    if (! bank.existsAsFile())
    {
        std::fprintf (stderr, "usage: %s --sf2 BANK [--midi FILE]... [--out FILE.wav] [--reference OLD.wav] [--quick] "
                              "[--side gmplayer|fluidsynth]\n", argv[0]);
        return 2;
    }

    // Without --midi: the dense file, the sparse one of two notes, and the
    // four-part score beside this program's source, exported by the program.
    if (midiFiles.isEmpty())
    {
        const std::pair<const char*, juce::MidiFile> made[] { { "", MakeGeneralMidiFile() }, { "-sparse", MakeSparseMidiFile() } };
        for (const auto& [suffix, contents] : made)
        {
            const auto file = wav.getSiblingFile (wav.getFileNameWithoutExtension() + suffix + ".mid");
            file.deleteFile();
            juce::FileOutputStream out (file);
            if (! out.openedOk() || ! contents.writeTo (out))
            {
                std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
                return 1;
            }
            midiFiles.add (file);
        }
        const auto quartet = juce::File (STAVERLY_BENCH_GMPLAYER_DIR).getChildFile ("quartet-sketch.mid");
        if (quartet.existsAsFile())
            midiFiles.add (quartet);
    }

    std::printf ("bank: %s\n", bank.getFullPathName().toRawUTF8());
#if ! STAVERLY_BENCH_FLUIDSYNTH
    std::printf ("FluidSynth's library was not found when this bench was built (libfluidsynth-dev): no in-process figure for it\n");
#endif
    std::printf ("\nIn-process: each synthesizer's block loop alone (bank loaded, file read, nothing written while timed).\n"
                 "Whole process: start, bank, file, render and WAV (staverly_gmplayer_render against fluidsynth -ni -F),\n"
                 "real-time factor from the sound each wrote. Least of %d runs, the renders in turn.\n\n", quick ? 1 : kRuns);
    std::printf ("| file | sound | load (each run) | GM Player in-process | FluidSynth in-process | ratio | GM Player process | "
                 "fluidsynth -F process | ratio |\n| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");

    bool compared = false;
    for (int f = 0; f < midiFiles.size(); ++f)
    {
        const auto out = f == 0 ? wav : wav.getSiblingFile (wav.getFileNameWithoutExtension() + "-" + juce::String (f) + ".wav");
        const TFileTimes t = TimeFile (midiFiles[f], bank, out, quick, side);
        if (t.ours >= kNone && t.fluid >= kNone)
            return 1;
        const double oursRate = t.oursProcess < kNone ? t.oursWav / t.oursProcess : 0.0;
        const double fluidRate = t.fluidProcess < kNone ? t.fluidWav / t.fluidProcess : 0.0;
        std::printf ("| %s | %.1f s | %s | %s | %s | %s | %s | %s | %s |\n", midiFiles[f].getFileName().toRawUTF8(), t.length,
                     t.loads.toRawUTF8(), Figure (t.ours, t.length).toRawUTF8(), Figure (t.fluid, t.length).toRawUTF8(),
                     Ratio (t.fluid, t.ours).toRawUTF8(),
                     t.oursProcess < kNone ? (juce::String (t.oursProcess, 3) + " s for " + juce::String (t.oursWav, 1) + " s ("
                                              + juce::String (oursRate, 1) + " x)").toRawUTF8() : "-",
                     t.fluidProcess < kNone ? (juce::String (t.fluidProcess, 3) + " s for " + juce::String (t.fluidWav, 1) + " s ("
                                               + juce::String (fluidRate, 1) + " x)").toRawUTF8() : "-",
                     oursRate > 0.0 && fluidRate > 0.0 ? juce::String (oursRate / fluidRate, 2).toRawUTF8() : "-");
        std::fflush (stdout);

        if (reference != juce::File() && ! compared)
        {
            compared = true;
            int largest = 0;
            juce::int64 differing = 0;
            if (CompareWavs (reference, out, largest, differing))
                std::printf ("against %s: largest difference %d of 32768, %lld samples differ\n",
                             reference.getFullPathName().toRawUTF8(), largest, static_cast<long long> (differing));
            else
                std::printf ("against %s: not comparable (unreadable or of another length)\n",
                             reference.getFullPathName().toRawUTF8());

            float largestRaw = 0.0f;
            juce::int64 differingRaw = 0;
            if (CompareRawSamples (reference.withFileExtension ("f32"), out.withFileExtension ("f32"), largestRaw, differingRaw))
                std::printf ("float samples against %s: %lld differ, largest difference %g\n",
                             reference.withFileExtension ("f32").getFullPathName().toRawUTF8(),
                             static_cast<long long> (differingRaw), static_cast<double> (largestRaw));
        }
    }
    std::printf ("\n");

    if (quick || side.isNotEmpty())
        return 0;

    const auto costRoot = LinkBank (bank);
    PrintVoiceCost();
    costRoot.deleteRecursively();
    CSystemFolders::Reset();
    return 0;
}
