#pragma once

#include "ui/controls/CLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The wave chooser of the guitar box's "Vibrato" cell and the jazz box's
// "Wave" cell: a menu of the seven wave shapes, each item showing its wave
// glyph three times in the music font, the current shape ticked.
// ChooseWave::Choose (gVibratoWave) runs it through RunToolMenu.
class ChooseWave
{
public:
    // The wave shapes 0-6.
    static constexpr int NUM_WAVES = 7;

    // The menu's look: the theme's menu background, text and highlight
    // colours, and the items' text in the music font 20 pixels from the
    // item's left edge, vertically centred.
    class CWaveLF : public CLookAndFeel
    {
    public:
        // The music font's size in the items, and the text's left inset.
        static constexpr std::int16_t WAVE_FONT_SIZE = 18;
        static constexpr int TEXT_INSET = 20;

        // Takes the menu colours from the theme of gPrefs.
        CWaveLF();

        // The music font of the items.
        static juce::Font WaveFont();

        void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight) override;
    };

    // Three glyphs of a wave shape (0-6); empty for any other shape.
    static juce::String WaveText (int wave);

    // The seven items, id = shape + 1, the current shape ticked.
    static juce::PopupMenu MakeMenu (int current);

    // Runs the menu drawn with a CWaveLF. A choice is stored into wave and
    // answers true; dismissed, wave keeps its value (false).
    static bool Choose (int& wave);
};
