/*
 * Draws the open/close button of the library tree as a triangle, from the state and area the tree
 * view passes in.
 */
#include "ui/panels/CLibraryLF.h"

#include "prefs/TPrefs.h"

namespace
{
    constexpr float LIBRARYLF_INSET_X = 4.0f;
    constexpr float LIBRARYLF_INSET_Y = 5.0f;
}

// The triangle fills the button area less 4 pixels left and right and 5
// above and below.
void CLibraryLF::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                           bool isOpen, bool)
{
    // Both shapes share the box's top left corner; a 16 by 16 area, for example, leaves a box 8
    // wide and 6 high.
    const auto box = area.reduced (LIBRARYLF_INSET_X, LIBRARYLF_INSET_Y);
    juce::Path triangle;
    if (isOpen)
        triangle.addTriangle (box.getTopLeft(), box.getTopRight(), { box.getCentreX(), box.getBottom() });
    else
        triangle.addTriangle (box.getTopLeft(), { box.getRight(), box.getCentreY() }, box.getBottomLeft());
    g.setColour (juce::Colour (gPrefs.m_theme.treeTextC));
    g.fillPath (triangle);
}
