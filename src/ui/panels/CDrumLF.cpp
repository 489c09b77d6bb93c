/*
 * Draws popup menu items whose texts are music-font glyphs. An item is measured with the same font
 * that later draws it, so size and drawing have to change together.
 */
#include "ui/panels/CDrumLF.h"

#include "prefs/TPrefs.h"
#include "render/FontTable.h"

// Clear white.
void CDrumLF::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    // The alpha byte is 0, so this fill puts no paint behind the items.
    g.fillAll (juce::Colour (0x00ffffff));
}

// The music font at 24.
juce::Font CDrumLF::getPopupMenuFont()
{
    TFontInfo musicInfo = gMusicFont;
    musicInfo.m_size = 24;
    return MakeFont (musicInfo);
}

// 28 high, wide enough for the glyphs.
void CDrumLF::getIdealPopupMenuItemSize (const juce::String& text, bool, int, int& idealWidth, int& idealHeight)
{
    idealHeight = ITEM_HEIGHT;
    // The 24 extra pixels cover the 8 that drawPopupMenuItem takes off at each side and leave 8 to
    // spare.
    idealWidth = static_cast<int> (getPopupMenuFont().getStringWidthFloat (text)) + 24;
}

// The highlight on the theme's accent, the glyphs in white.
void CDrumLF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool, bool isHighlighted,
                                 bool, bool, const juce::String& text, const juce::String&, const juce::Drawable*,
                                 const juce::Colour*)
{
    if (isHighlighted)
    {
        g.setColour (juce::Colour (gPrefs.m_theme.accentC));
        g.fillRect (area);
    }
    g.setColour (juce::Colours::white);
    g.setFont (getPopupMenuFont());
    g.drawText (text, area.reduced (8, 0), juce::Justification::centredLeft, false);
}
