#pragma once

// A picture entry of the item context menu's "Set enclosure type": a pane
// of 60 x 40 showing one enclosure shape on white, framed while the mouse
// is over it. Choosing it chooses the menu item of its id.

#include <juce_gui_basics/juce_gui_basics.h>

class CEnclosurePictureItem : public juce::PopupMenu::CustomComponent
{
public:
    // The picture shown (DrawEnclosurePicture of the shape).
    explicit CEnclosurePictureItem (const juce::Image& picture);

    // The pane's size, 60 x 40.
    void getIdealSize (int& idealWidth, int& idealHeight) override;
    // White, the picture, and a frame while highlighted.
    void paint (juce::Graphics& g) override;

private:
    juce::Image m_picture;
};
