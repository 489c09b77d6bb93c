#pragma once

#include <juce_core/juce_core.h>

struct CTrack;

// The "Track" element of the score file and of track presets: the track's
// names, settings, staff, voices, drum map, articulation and technique
// playback and dynamics. Track-bars are written by the score elsewhere.
class CTrackXml
{
public:
    // The file version from which the name offsets are stored as drawn
    // (major × 256 + minor); older files are converted while reading.
    static constexpr int NAME_OFFSET_VERSION = 1296;

    // Adds a "Track" child to the parent and fills it.
    static void WriteXml (const CTrack& track, juce::XmlElement& parent);

    // Reads a "Track" element into a track that SetDefaults has set up.
    // A preset (isPreset) keeps the track's number, devices and play, mute
    // and solo switches.
    static void ReadTrackXml (CTrack& track, const juce::XmlElement& element, bool isPreset);

    // The name written for an articulation code (0-35, 40, 41); empty for others.
    static juce::String GetArticulationName (int code);
};
