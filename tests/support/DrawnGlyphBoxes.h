#pragma once

// The ink of music-font glyphs a page drew through a recording artist: each
// DrawGlyph call of the log turned into the box its glyph covers on the
// page, measured in the font the artist had selected for it. Tests of
// placement check these boxes against each other (marks that touch, a mark
// on a notehead) without comparing pixels.

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

class CRecordingArtist;

class CScore;

namespace DrawnGlyphBoxes
{
    // One drawn glyph: its code and the page box of its ink.
    struct TBox
    {
        std::uint16_t code = 0;
        juce::Rectangle<float> box;
    };

    // The music font's advances of the codes at a music size, answered by
    // the artist from now on (the layout centres marks by them).
    void UseRealWidths (CRecordingArtist& artist, float musicSize, const std::vector<std::uint16_t>& codes);

    // The ink boxes of the drawn glyphs whose code is one of codes, in
    // drawing order.
    std::vector<TBox> Boxes (const CRecordingArtist& artist, const std::vector<std::uint16_t>& codes);

    // Every glyph of the dynamics marks (SMuFL's dynamics range).
    std::vector<std::uint16_t> DynamicsGlyphs();
    // The noteheads a score draws (whole, half, black; normal size).
    std::vector<std::uint16_t> NoteheadGlyphs();

    // The clefs a score draws: treble, bass and C clefs, and the treble and
    // bass clefs with an octave above or below.
    std::vector<std::uint16_t> ClefGlyphs();

    // The clefs and noteheads drawn with the middle of their ink between two
    // page rows, left to right, a letter each: "G" a treble clef, "F" a bass
    // clef, "C" a C clef, "n" a notehead. What a player reads along a staff.
    juce::String ReadClefsAndHeads (const CRecordingArtist& artist, float top, float bottom);

    // A page of the score drawn through the artist, which is first told the
    // real advances of clefs and heads (the page laid out again first when
    // asked); then each system's two staff rows of its first track (row 0
    // the upper staff) read left to right by ReadClefsAndHeads.
    std::vector<std::array<juce::String, 2>> ReadClefRows (CScore& score, int page, CRecordingArtist& artist, bool relayout);

    // Whether two boxes share ink area (edges that only meet do not).
    bool Overlap (const TBox& a, const TBox& b);

    // A box for a failure message.
    juce::String Describe (const TBox& box);

    // The drawn dynamics marks that touch: two marks whose ink shares rows
    // and stands less than a quarter of a space apart side by side (the eye
    // reads them as one word then), or a mark whose ink covers a
    // notehead's. One line a pair; empty when
    // the page reads clearly. space: the staff space on the page.
    juce::String MarkCollisions (const CRecordingArtist& artist, float space);
}
