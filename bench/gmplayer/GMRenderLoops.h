#pragma once

// The render loops the timing programs share (the GM Player bench, its
// render program, and the export bench's synthesizer-alone figure): a
// Standard MIDI File's channel events played into a synthesizer block by
// block, each event at its sample, into one buffer held in memory. The GM
// Player's loop and, when the bench is built with FluidSynth's library,
// FluidSynth's, so that all are timed the same way: the bank is loaded and
// the file read before the clock starts, nothing is written while it runs.

#include "audio/CGMCore.h"
#include "audio/CGMProcessor.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#if STAVERLY_BENCH_FLUIDSYNTH
#include <fluidsynth.h>
#endif

// Callgrind's marks around the loops (no-ops outside valgrind; without
// valgrind's headers, none at all).
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label) (void) (label)
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace gmbench
{
    constexpr double kRate = 44100.0;
    constexpr int kBlock = 512;

    // Every track's channel events in one sequence, times in seconds; empty
    // when the file cannot be read.
    inline juce::MidiMessageSequence ReadEvents (const juce::File& path)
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

    // The bank's path below a temporary shared data folder as "GM Sounds",
    // where the GM Player reads it; answers the folder to remove afterwards.
    inline juce::File LinkBank (const juce::File& bank)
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

    // Writes every sample of the buffer the sound goes into, before a clock
    // starts: the kernel maps a page at the first write to it, and again
    // after the bench starts a child process (the pages are then shared
    // copy-on-write), and that cost is the bench's memory, not a
    // synthesizer's work. Both sides' buffers are written this way.
    inline void WriteEverySample (juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            std::fill_n (buffer.getWritePointer (c), buffer.getNumSamples(), 0.0f);
    }

    // Calls play (event, offset in block) for the block's events and
    // render (offset, count) for the spans between them, block after block
    // over total samples; answers the time of the loop in seconds. Run
    // under callgrind, the loop's instructions are written as a part of
    // their own, under the label (the counts start again at the loop's
    // start): the work, which the machine's load does not move.
    template <typename Play, typename RenderSpan>
    double TimeBlocks (const juce::MidiMessageSequence& events, juce::int64 total, Play play, RenderSpan render,
                       const char* label)
    {
        int next = 0;
        CALLGRIND_ZERO_STATS;
        const auto start = std::chrono::steady_clock::now();
        for (juce::int64 done = 0; done < total; done += kBlock)
        {
            const int n = static_cast<int> (std::min<juce::int64> (kBlock, total - done));
            const double blockEnd = static_cast<double> (done + n) / kRate;
            int rendered = 0;

            for (; next < events.getNumEvents() && events.getEventTime (next) < blockEnd; ++next)
            {
                const auto& message = events.getEventPointer (next)->message;
                if (message.isMetaEvent())
                    continue;
                const auto at = static_cast<int> (std::clamp<juce::int64> (
                    static_cast<juce::int64> (events.getEventTime (next) * kRate) - done, 0, n - 1));
                rendered = play (message, at, done, rendered);
            }
            render (done, rendered, n);
        }
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        CALLGRIND_DUMP_STATS_AT (label);
        return seconds;
    }

    // The GM Player (the bank already linked) over total samples into the
    // buffer (two channels, at least total long): the engine's way, every
    // event queued at its sample and the block processed once. Negative
    // when the bank could not be read.
    inline double RenderGMPlayer (const juce::MidiMessageSequence& events, juce::int64 total,
                                  juce::AudioBuffer<float>& whole)
    {
        CGMProcessor player (0);
        if (player.GetCore().GetBankResult() != 0)
        {
            std::fprintf (stderr, "the bank could not be read\n");
            return -1.0;
        }

        player.prepareToPlay (kRate, kBlock);
        juce::AudioBuffer<float> block (2, kBlock);
        juce::MidiBuffer midi;
        WriteEverySample (whole);
        return TimeBlocks (
            events, total,
            [&] (const juce::MidiMessage& message, int at, juce::int64, int rendered) {
                player.addMidiEvent (0, message, at);
                return rendered;
            },
            [&] (juce::int64 done, int, int n) {
                block.setSize (2, n, false, false, true);
                player.processBlock (block, midi);
                for (int c = 0; c < 2; ++c)
                    whole.copyFrom (c, static_cast<int> (done), block, c, 0, n);
            },
            "GM Player loop");
    }

#if STAVERLY_BENCH_FLUIDSYNTH
    // FluidSynth's library over the same events: its synthesizer renders up
    // to each event's sample and takes the event there, as the GM Player
    // does inside its block. Reverb and chorus on (its defaults), 44100 Hz,
    // the bank loaded before the clock starts. Negative on failure.
    inline double RenderFluidSynth (const juce::MidiMessageSequence& events, const juce::File& bank, juce::int64 total,
                                    juce::AudioBuffer<float>& whole)
    {
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setnum (settings, "synth.sample-rate", kRate);
        fluid_synth_t* synth = new_fluid_synth (settings);
        double seconds = -1.0;

        if (synth != nullptr && fluid_synth_sfload (synth, bank.getFullPathName().toRawUTF8(), 1) != FLUID_FAILED)
        {
            const auto renderTo = [&] (juce::int64 done, int from, int to) {
                if (to > from)
                    fluid_synth_write_float (synth, to - from, whole.getWritePointer (0, static_cast<int> (done) + from), 0, 1,
                                             whole.getWritePointer (1, static_cast<int> (done) + from), 0, 1);
            };
            WriteEverySample (whole);
            seconds = TimeBlocks (
                events, total,
                [&] (const juce::MidiMessage& m, int at, juce::int64 done, int rendered) {
                    renderTo (done, rendered, at);
                    const int channel = m.getChannel() - 1;
                    if (m.isNoteOn())
                        fluid_synth_noteon (synth, channel, m.getNoteNumber(), m.getVelocity());
                    else if (m.isNoteOff())
                        fluid_synth_noteoff (synth, channel, m.getNoteNumber());
                    else if (m.isController())
                        fluid_synth_cc (synth, channel, m.getControllerNumber(), m.getControllerValue());
                    else if (m.isProgramChange())
                        fluid_synth_program_change (synth, channel, m.getProgramChangeNumber());
                    else if (m.isPitchWheel())
                        fluid_synth_pitch_bend (synth, channel, m.getPitchWheelValue());
                    else if (m.isChannelPressure())
                        fluid_synth_channel_pressure (synth, channel, m.getChannelPressureValue());
                    else if (m.isAftertouch())
                        fluid_synth_key_pressure (synth, channel, m.getNoteNumber(), m.getAfterTouchValue());
                    return std::max (rendered, at);
                },
                [&] (juce::int64 done, int rendered, int n) { renderTo (done, rendered, n); }, "FluidSynth loop");
        }

        if (synth != nullptr)
            delete_fluid_synth (synth);
        delete_fluid_settings (settings);
        return seconds;
    }
#endif

    // The buffer as a 16-bit WAV file; false when it cannot be written.
    inline bool WriteWav (const juce::AudioBuffer<float>& whole, const juce::File& wav)
    {
        wav.deleteFile();
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::FileOutputStream (wav), kRate, 2, 16, {}, 0));
        return writer != nullptr && writer->writeFromAudioSampleBuffer (whole, 0, whole.getNumSamples());
    }
}
