#pragma once

// A picture entry of the item context menu's "Set enclosure type": one
// enclosure shape drawn in white by the program's artist, over a gradient
// of the theme's highlight colour while the mouse is over it. Choosing it
// chooses the menu item of its id.

#include <juce_gui_basics/juce_gui_basics.h>

class CEncPane : public juce::PopupMenu::CustomComponent
{
public:
    // Not hovered; the menu sets the type.
    CEncPane();

    // The menu entry's size, 60 x 40.
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    // Hovered, and drawn again.
    void mouseEnter (const juce::MouseEvent& event) override;
    // No longer hovered, and drawn again.
    void mouseExit (const juce::MouseEvent& event) override;

    // The hover gradient (from alpha 0.4 at the top to opaque at the
    // bottom), then the enclosure in (4, 4, W - 8, H - 8) through gArtist
    // with the text font at size 16; nothing without an artist.
    void paint (juce::Graphics& g) override;

    bool m_bHover = false;
    int m_type = 0;   // the enclosure type, 0-10 (3: none)
};
