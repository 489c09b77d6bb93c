#pragma once

// Small MusicXML pieces of quarter notes for the scenarios that import a
// few measures to work on: one part in C, 4/4, treble clef, one division a
// quarter, every note in octave 5.

#include <juce_core/juce_core.h>

#include <vector>

namespace QuarterPieces
{
    // A quarter of the step ("C" ... "B") in octave 5.
    juce::String Quarter (const char* step);

    // A measure: its directions (MusicXML written before its notes) and the
    // steps of its quarters.
    struct TMeasure
    {
        juce::String directions;
        std::vector<const char*> steps;
    };

    // The whole document, the part named partName.
    juce::String Document (const juce::String& partName, const std::vector<TMeasure>& measures);
}
