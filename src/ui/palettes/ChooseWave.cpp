#include "ui/palettes/ChooseWave.h"

#include "items/CBend.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/palettes/ToolMenus.h"

namespace
{
    // Each item repeats its glyph this often.
    constexpr int WAVE_REPEATS = 3;
    // The item height, room for the glyphs' swing.
    constexpr int WAVE_ITEM_HEIGHT = 24;
}

// Background, text and highlight from the theme's menu and accent colours.
ChooseWave::CWaveLF::CWaveLF()
{
    const TTheme& theme = gPrefs.m_theme;
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (theme.menuBackC));
    setColour (juce::PopupMenu::textColourId, juce::Colour (theme.toolBoxTextC));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (theme.accentC));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (theme.accentTextC));
}

// gMusicFont at the items' size.
juce::Font ChooseWave::CWaveLF::WaveFont()
{
    TFontInfo music = gMusicFont;
    music.m_size = WAVE_FONT_SIZE;
    return MakeFont (music);
}

// A plain fill in the menu's background colour.
void ChooseWave::CWaveLF::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

// The highlight fill, a tick at the left when ticked, the glyphs after the inset.
void ChooseWave::CWaveLF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                             bool, bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                             const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
        return;
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
    }
    g.setColour (findColour (isHighlighted ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId));
    if (isTicked)
    {
        const auto tickArea = area.withWidth (TEXT_INSET).toFloat().reduced (5.0f);
        const juce::Path tick = getTickShape (tickArea.getHeight());
        g.fillPath (tick, tick.getTransformToScaleToFit (tickArea, true));
    }
    g.setFont (WaveFont());
    g.drawText (text, area.withTrimmedLeft (TEXT_INSET), juce::Justification::centredLeft, false);
}

// The text's width in the music font after the inset, 24 high.
void ChooseWave::CWaveLF::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth,
                                                     int& idealHeight)
{
    idealWidth = TEXT_INSET * 2 + WaveFont().getStringWidth (text);
    idealHeight = isSeparator ? 12 : WAVE_ITEM_HEIGHT;
}

// The glyphs of the bend's vibrato kinds, which are the wave shapes in order.
juce::String ChooseWave::WaveText (int wave)
{
    if (wave < 0 || wave >= NUM_WAVES)
        return {};
    return juce::String::repeatedString (juce::String::charToString (CBend::VibratoGlyph (CBend::FIRST_VIBRATO + wave)),
                                         WAVE_REPEATS);
}

// Item id = shape + 1.
juce::PopupMenu ChooseWave::MakeMenu (int current)
{
    juce::PopupMenu menu;
    for (int wave = 0; wave < NUM_WAVES; ++wave)
        menu.addItem (wave + 1, WaveText (wave), true, wave == current);
    return menu;
}

// The look lives as long as the modal menu that draws with it.
bool ChooseWave::Choose (int& wave)
{
    CWaveLF look;
    juce::PopupMenu menu = MakeMenu (wave);
    menu.setLookAndFeel (&look);
    const int chosen = RunToolMenu (menu);
    if (chosen < 1 || chosen > NUM_WAVES)
        return false;
    wave = chosen - 1;
    return true;
}
