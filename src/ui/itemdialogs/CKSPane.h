#pragma once

#include "ui/controls/CPane.h"

#include <cstdint>

// A key signature drawn as music: a five-line staff with the treble clef
// and the sharps or flats of a key chooser index (0 C major, 1-7 flats,
// 8 "No Key" (an empty staff), 9-15 sharps; see tasks/edit/KeySigName).
// The key chooser shows sixteen of them, the New Score dialog and the key
// signature dialog one. A mouse release goes on to the parent, so that the
// chooser learns which pane was clicked.
class CKSPane : public CPane
{
public:
    // The vertical places of the accidentals, in half staff spaces above
    // the middle line: flats B E A D G C F, sharps F C G D A E B.
    static constexpr int FLAT_PLACES[7] = { 0, 3, -1, 2, -2, 1, -3 };
    static constexpr int SHARP_PLACES[7] = { 4, 1, 5, 2, -1, 3, 0 };
    static constexpr juce::juce_wchar TREBLE_CLEF_GLYPH = 0xE050;
    static constexpr juce::juce_wchar FLAT_GLYPH = 0xE260;
    static constexpr juce::juce_wchar SHARP_GLYPH = 0xE262;
    static constexpr juce::uint32 PANEL_COLOUR = 0xFFEEEEEE;

    CKSPane();

    // The light panel with its bevel, the selection frame, the staff, the
    // clef and the key's accidentals in the pane's music font.
    void paint (juce::Graphics& g) override;

    // The release handed to the parent, in the parent's coordinates.
    void mouseUp (const juce::MouseEvent& event) override;

    // Shows a chooser index (0-15).
    void SetKey (int chooserIndex);

    // Where accidental i (0-6) of the shown key is drawn: x from the left,
    // y of its glyph's origin (the middle line at height / 2). None for C
    // major and "No Key".
    juce::Point<int> GetAccidentalPosition (int i) const;
    // How many accidentals the shown key has (0 for C major and "No Key").
    int GetNumAccidentals() const;

    bool m_bSelected = false;
    std::int32_t m_keyIndex = 0;       // chooser index 0-15
    std::int32_t m_staffSpace = 10;    // pixels between staff lines
    std::int16_t m_fontId = -1;        // music font to draw with; -1 the current one
};
