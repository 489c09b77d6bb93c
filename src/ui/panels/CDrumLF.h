#pragma once

#include "ui/controls/CLookAndFeel.h"

// The look of the drum map's head menu: a clear background, the highlighted
// item on a theme colour, white item text in the music font at 24, every
// item 28 pixels high.
class CDrumLF : public CLookAndFeel
{
public:
    static constexpr int ITEM_HEIGHT = 28;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
};
