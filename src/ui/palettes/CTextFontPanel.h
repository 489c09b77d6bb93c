#pragma once

#include "ui/palettes/CFontSectionPane.h"

#include <functional>

// The "Text Font" section of the text page: the font of the page's text
// type, handed to the page at every change; "Make default" makes it the
// type's default and "Replace in score" gives the score's texts of the
// type the font as "Change Text Font".
class CTextFontPanel : public CFontSectionPane
{
public:
    // Starts with the default text font (gTextFont).
    CTextFontPanel();

    // The width of both buttons for the two texts' widths: the larger + 4.
    static int ButtonWidthFor (int makeDefaultWidth, int replaceWidth);

    // "Make default" centred, "Replace in score" 24 pixels below it.
    void resized() override;

    // The owning page's text type and its "Make default".
    std::function<int()> m_textType;
    std::function<void()> m_onMakeDefault;

    CButton m_defaultButton;

protected:
    void ButtonPressed (juce::Button* button) override;
};
