#pragma once

#include "render/TFontMapEntry.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CSectionPane.h"
#include "ui/panels/CFontCharPane.h"
#include "ui/panels/CFontMapPane.h"
#include "ui/panels/CFontViewPort.h"

#include <array>

// The "Font Map" page of the score panel (main scores only): the score's
// font map as a working table by symbol position, a strip of the positions
// 32-255, an enlarged preview whose drag sets the offset, and buttons that
// reset the offset, clear, load and save the map. Every change is written
// into the current score at once (no undo) and marks it changed.
class CFontMapView : public CSectionPane
{
public:
    static constexpr int NUM_SLOTS = 256;

    CFontMapView();
    ~CFontMapView() override;

    // The table from the current score's map; position 33 selected.
    // Nothing without a score.
    void UpdateFromScore();
    // The mapped slots, in position order, become the score's map; the
    // score is marked changed and the score view repainted. Nothing
    // without a score.
    void ApplyToScore();

    // Selects a position in the strip and the preview.
    void Select (int position);
    // The chooser on a position's replacement: the space character
    // unmaps it; a cancelled chooser changes nothing.
    void ChooseReplacement (int position);
    // The position unmapped, offsets included.
    void ClearSlot (int position);
    // The value labels show the selected slot's offsets.
    void ShowOffsets();

    // "Reset", "Clear All", "Load...", "Save As...".
    void buttonClicked (juce::Button* button) override;

    // The glyph the program draws for a position without a map.
    static int DefaultGlyph (int position);

    std::array<TFontMapEntry, NUM_SLOTS> m_table {};
    CFontCharPane m_preview;
    CLabel m_xCaption, m_yCaption, m_xValue, m_yValue;
    CButton m_reset, m_clearAll, m_load, m_save;
    CFontViewPort m_viewport;
    CFontMapPane m_strip;
};

// The font last chosen for a replacement (id -1: none, the default music
// font); forgotten when a replacement is unmapped through the chooser.
extern int gFontMapLastFontId;

// No font chosen yet.
void ResetFontMapGlobals();
