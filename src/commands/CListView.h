#pragma once

// The event list of the "List Window": the items of the current track-bar
// of gScore, one row each (a note one row per head part), with type,
// position, staff, voice, slots and the values of each kind. Painted in
// full through gArtist every time; nothing is cached and the list does not
// scroll.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

// The x positions of the column lines.
extern const std::array<std::int16_t, 8> gListColumns;

class CListView : public juce::Component
{
public:
    // The baseline of the first row, the distance of rows and of the head
    // rows of a note.
    static constexpr int FIRST_BASELINE = 11;
    static constexpr int ROW_HEIGHT = 14;
    static constexpr int HEAD_ROW_HEIGHT = 12;

    // Fills the light ground, binds gArtist to the context and paints the list.
    void paint (juce::Graphics& g) override;

    // The list drawn through gArtist (already bound); MIDI data rows only
    // while shiftDown. Nothing without gScore.
    static void PaintList (bool shiftDown);

    // A clock as beat and remainder, "000:000" (beats counted from 1).
    static juce::String FormatPosition (int clock, int beatClocks);
};
