/*
 * Renders by way of the disk: the MIDI bytes go into a fresh temporary folder, the external
 * program turns them into a WAV file there, and JUCE's format reader brings the samples back as
 * two float vectors. Render takes the program from ProgramPath, whose empty answer means there is
 * nothing to start. Each failure returns the still empty sound with the error text filled in; on
 * success the error string is left untouched.
 */
#include "support/FluidSynthRender.h"

#include "support/TestEnvironment.h"
#include "support/ToolRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace FluidSynthRender
{
    // The Debian package's place; a build elsewhere has none and skips.
    std::string ProgramPath()
    {
        const juce::File program ("/usr/bin/fluidsynth");
        return program.existsAsFile() ? program.getFullPathName().toStdString() : std::string();
    }

    // The file through the fast renderer, waited for until the program ends.
    TStereo Render (const juce::File& bank, const std::vector<std::uint8_t>& midiFile, std::string& error)
    {
        TStereo sound;
        const juce::File folder = TestEnvironment::MakeTempFolder ("fluidsynth");
        const juce::File midi = folder.getChildFile ("in.mid");
        const juce::File wav = folder.getChildFile ("out.wav");
        midi.replaceWithData (midiFile.data(), midiFile.size());

        // The options come first, then the bank, then the MIDI file to play. WAV with float
        // samples is asked for so that the reader below can open the file and quiet levels are not
        // rounded to 16 bits.
        juce::StringArray args { ProgramPath(), "-ni", "-q", "-R", "0", "-C", "0", "-g", "1", "-r", "44100",
                                 "-T", "wav", "-O", "float", "-F", wav.getFullPathName(),
                                 bank.getFullPathName(), midi.getFullPathName() };
        const auto run = ToolRun::Run (args);
        if (! run.started)
        {
            error = "fluidsynth did not start";
            return sound;
        }

        const juce::String& output = run.output;
        juce::AudioFormatManager formats;
        // A new format manager knows no formats; without this call createReaderFor would return
        // null even for a good WAV file.
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (wav));

        // Success is judged by the file, not by an exit code: a missing or unreadable file gives a
        // null reader, and a mono one would leave no right channel to copy. What the program
        // printed goes into the error.
        if (reader == nullptr || reader->numChannels < 2)
        {
            error = "fluidsynth wrote no stereo file: " + output.toStdString();
            return sound;
        }

        // The length counts samples per channel, so ten seconds at 44100 Hz make 441000 in each of
        // the two rows.
        juce::AudioBuffer<float> buffer (2, static_cast<int> (reader->lengthInSamples));
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        sound.left.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
        sound.right.assign (buffer.getReadPointer (1), buffer.getReadPointer (1) + buffer.getNumSamples());
        folder.deleteRecursively();
        return sound;
    }
}
