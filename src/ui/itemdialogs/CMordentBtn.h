#pragma once

// One picture button of the mordent/turn dialog. Buttons 1 to 4 show the
// forms a mordent (1-2) or a turn (1-4) can take; a press makes that form
// the dialog's kind and repaints the row. Button 0 previews the chosen form
// as the score draws it (its glyph, lowered with the lower flag) and takes
// no clicks. No press reaches the button listeners.

#include "ui/controls/CButton.h"

#include <functional>

struct TOrnamentEdit;

class CMordentBtn : public CButton
{
public:
    static constexpr int CELL_WIDTH = 64;
    static constexpr int CELL_HEIGHT = 48;
    // The preview's glyphs in the music font.
    static constexpr juce::juce_wchar MORDENT_GLYPH = 0xE56C;
    static constexpr juce::juce_wchar LOWER_MORDENT_GLYPH = 0xE56D;
    static constexpr juce::juce_wchar LONG_MORDENT_GLYPH = 0xE56E;
    static constexpr juce::juce_wchar LOWER_LONG_MORDENT_GLYPH = 0xE5BD;
    static constexpr juce::juce_wchar TURN_GLYPH = 0xE567;
    static constexpr juce::juce_wchar LOWER_TURN_GLYPH = 0xE568;

    // The preview's glyph for the words (a mordent's kind 0 or 1, the
    // lower form).
    static juce::juce_wchar PreviewGlyph (const TOrnamentEdit& edit);

    // The white face, the bevel, the selection and the picture.
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    // Buttons 1-4 choose their form; nothing goes on to the base.
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override {}

    // A press on button 1-4: the kind set, then the repaint of the row.
    void Choose();

    int m_index = 0;
    TOrnamentEdit* m_pEdit = nullptr;
    std::function<void()> m_repaintRow;
};
