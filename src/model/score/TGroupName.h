#pragma once

// A staff-group name: a full name and an abbreviation for a range of
// adjacent tracks, each with its own offsets (score units). The score keeps
// a list of them; the file stores one "GroupName" element per record.

#include <juce_core/juce_core.h>

#include <cstdint>

struct TGroupName
{
    std::int32_t topTrack = 0;       // index of the group's first track
    std::int32_t bottomTrack = 0;    // index of its last track
    std::int32_t nameHOffset = 0;    // offsets of the full name
    std::int32_t nameVOffset = 0;
    std::int32_t abbrHOffset = 0;    // offsets of the abbreviation
    std::int32_t abbrVOffset = 0;
    juce::String name;
    juce::String abbr;

    // Whether the group's range takes in a track.
    bool Contains (int track) const { return topTrack <= track && track <= bottomTrack; }

    // Sets the attributes of the element: "topTrack" and "bottomTrack"
    // always, the four offsets when not 0, "name" and "abbr" always.
    void WriteXml (juce::XmlElement& element) const;
    // Reads the same attributes; a missing one keeps the field as it is.
    void ReadXml (const juce::XmlElement& element);
};
