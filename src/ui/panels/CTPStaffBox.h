#pragma once

#include "ui/controls/CPane.h"

#include <array>

struct CTrack;

// The staff preview of the Show page: sixteen line positions, each with a
// marker at the right (filled when the track's line map draws that line); a
// press on a marker switches its line at once, without an undo step. Over
// the lines a schematic staff shows what the Show switches draw.
class CTPStaffBox : public CPane
{
public:
    // The show switches the preview draws (CTrack::GetStaffFlag indices).
    static constexpr int SHOW_BAR_LINES = 0;
    static constexpr int SHOW_CLEFS = 1;
    static constexpr int SHOW_LEDGER_LINES = 2;
    static constexpr int SHOW_KEY_SIGNATURE = 3;
    static constexpr int SHOW_TIME_SIGNATURE = 4;
    static constexpr int SHOW_FILLED_RESTS = 5;
    static constexpr int SHOW_FLAT_BEAMS = 6;

    // The marker of position k (0 top): (width - 12, 7 + 8 k, 6, 6).
    juce::Rectangle<int> Marker (int k) const { return { getWidth() - 12, 7 + 8 * k, 6, 6 }; }

    // The staff previews' background (this box and the drum map's staff):
    // light grey, lighter under every theme but the first.
    static juce::Colour PreviewBackground();
    // The music font at the size that draws a glyph the given height.
    static juce::Font MusicFontFitting (juce::juce_wchar glyph, float height);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    // The schematic staff over the lines, by the track's show switches.
    void PaintPreview (juce::Graphics& g, const CTrack& track);
};
