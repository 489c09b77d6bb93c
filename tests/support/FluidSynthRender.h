#pragma once

// Renders a MIDI file with the installed FluidSynth (the yardstick of the
// synthesizer's tests) and reads the result back: reverb and chorus off,
// unit gain, 44100 Hz, 32-bit float samples, so that levels far below the
// 16-bit floor can be compared.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

namespace FluidSynthRender
{
    // The rendered stereo sound; empty channels when nothing was rendered.
    struct TStereo
    {
        std::vector<float> left, right;
    };

    // The program's path, or empty when FluidSynth is not installed.
    std::string ProgramPath();

    // The bank (an .sf2 file) playing the MIDI file's bytes; the error is
    // set (and the sound empty) when the program could not render it.
    TStereo Render (const juce::File& bank, const std::vector<std::uint8_t>& midiFile, std::string& error);
}
