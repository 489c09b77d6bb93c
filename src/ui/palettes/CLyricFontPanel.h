#pragma once

#include "ui/palettes/CFontSectionPane.h"

// The "Lyric Font" section of the lyric page: the font given to new
// lyrics, handed to the page at every change, and "Replace in score",
// which gives the score's lyrics the font as "Change Lyric Font".
class CLyricFontPanel : public CFontSectionPane
{
public:
    // Starts with the default lyric font; with a Chinese interface
    // language with the interface font instead.
    CLyricFontPanel();

    // "Replace in score" centred.
    void resized() override;

protected:
    void ButtonPressed (juce::Button* button) override;
};

// The lyric font a new lyric page starts with: the default lyric font, or
// with interface language 5 or 6 the interface font at that font's size
// and style.
TFontInfo StartingLyricFont();
