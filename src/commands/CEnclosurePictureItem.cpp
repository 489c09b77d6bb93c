#include "commands/CEnclosurePictureItem.h"

#include "commands/ItemContextMenu.h"

// Triggered as a menu item when clicked.
CEnclosurePictureItem::CEnclosurePictureItem (const juce::Image& picture)
    : juce::PopupMenu::CustomComponent (true), m_picture (picture)
{
}

// The picture's pane.
void CEnclosurePictureItem::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = ENCLOSURE_PICTURE_WIDTH;
    idealHeight = ENCLOSURE_PICTURE_HEIGHT;
}

// On white so that the black frame shows on any menu colour.
void CEnclosurePictureItem::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().reduced (2);
    g.setColour (juce::Colours::white);
    g.fillRect (area);
    g.drawImageAt (m_picture, area.getCentreX() - m_picture.getWidth() / 2, area.getCentreY() - m_picture.getHeight() / 2);

    if (isItemHighlighted())
    {
        g.setColour (juce::Colours::cornflowerblue);
        g.drawRect (area, 2);
    }
}
