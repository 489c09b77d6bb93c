#pragma once

#include "ui/palettes/CSymbolPanel.h"

// The quick symbols: a symbol page shown in a call-out at the mouse. It
// copies the tool panel's page (gSymbolPanel) as it is: the order of its
// sections, which are open, and each box's state, and shows only the open
// sections, stacked without scrolling, their cells not highlighted. The
// boxes are quick copies and detached: a click chooses the cell in the tool
// panel's own box of that kind, without switching the mouse tool, and the
// release closes the call-out. The note box's copy shows no buttons. Its
// sections neither move nor open or close.
class CQuickSymbols : public CSymbolPanel
{
public:
    // Fits a section holding a 9-column box of 30-pixel cells with the
    // sections' margins.
    static constexpr int POPOVER_WIDTH = 296;
    // The call-out points at a square of this size at the mouse.
    static constexpr int POINTER_SIZE = 10;
    // An open section's width before its box sizes it.
    static constexpr int QUICK_SECTION_WIDTH = 100;

    // Needs the tool panel's page (gSymbolPanel).
    CQuickSymbols();

    // The pop-over keeps its stack: no scrolling by drag or wheel.
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void GesturePan (const juce::MouseEvent&, float, float) override {}
};

// Opens the quick symbols in a call-out pointing at a screen point; the
// call-out owns them and goes when dismissed, by a click in a box or when
// the program goes to the background. False, and nothing shown, while there
// is no tool panel page to copy.
bool ShowQuickSymbols (juce::Point<int> screenPoint);
