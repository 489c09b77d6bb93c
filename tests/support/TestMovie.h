#pragma once

#include <juce_core/juce_core.h>

// Films for the video tests, made with GStreamer's own test sources so that
// no file has to be shipped and no tool run.
namespace TestMovie
{
    // A Motion-JPEG film in an AVI file of the given size at 25 frames a
    // second (the colour bars), frames / 25 seconds long; a non-existent
    // file when GStreamer could not make it.
    juce::File MakeFilm (const juce::File& folder, int width, int height, int frames);

    // A WAV file of a tone (a film without a picture).
    juce::File MakeSound (const juce::File& folder, int milliseconds);
}
