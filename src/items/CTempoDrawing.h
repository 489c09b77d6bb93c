#pragma once

// Where a tempo mark's parts stand and how they are drawn and hit, through
// gArtist on the current measure and staff (view units): the tempo text,
// the metronome part (note, "=" and the number, a second note or a free
// text), the swing figure and the parentheses.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

struct CTempo;

// The stem-up note glyph of each note value index (double whole ...
// sixty-fourth).
extern const std::uint16_t gNoteValueGlyphs[8];

class CTempoDrawing
{
public:
    // The parts of GetPartBounds.
    static constexpr int TEXT_PART = 0;
    static constexpr int METRONOME_PART = 1;
    static constexpr int WHOLE_MARK = -1;

    explicit CTempoDrawing (CTempo& tempo) : m_tempo (tempo) {}

    // The mark's origin: its slot and the staff's top, moved by the offsets.
    juce::Point<int> GetOrigin() const;
    // The text, the metronome part (with the swing figure), or the whole
    // mark with its parentheses; empty for a part that is not shown.
    juce::Rectangle<int> GetPartBounds (int part) const;
    // The text, then the metronome part (gHitPart 1 when the mark shows a
    // text too); a hidden mark only while hidden items show or when selected.
    bool HitHandle (juce::Point<int> point) const;
    // Draws the mark.
    void Draw();

private:
    // A staff sixteenth value in view units (three quarters on small rows).
    int Sixteenths (int value) const;
    // Whether the score shows its hidden items on screen.
    static bool ShowsInvisibles();
    // The music font at the mark's size.
    void SelectMusicFont() const;
    // The swing figure from x on its baseline ("=" between its halves on
    // the mark's y); m is a notehead's width, h half of it. Answers where
    // the figure ends.
    float DrawSwing (float x, float baseline, float y, float m, float h, float textSize);

    CTempo& m_tempo;
};
