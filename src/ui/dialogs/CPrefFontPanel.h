#pragma once

#include "render/TFontInfo.h"
#include "ui/controls/CPane.h"

class CPrefFontButton;

// The pane that holds default-font buttons of the preferences: each button
// edits one font record and, clicked, opens the list of installed typefaces
// inside this pane right under itself (as wide as the button, 256 high);
// the chosen row becomes the font, nothing chosen leaves it. The buttons
// belong to whoever places them here (the dialog keeps them as members).
class CPrefFontPanel : public CPane
{
public:
    // The button placed at the bounds (in this pane), editing the font and
    // showing its name.
    void AddFontButton (CPrefFontButton& button, TFontInfo& font, juce::Rectangle<int> bounds);
    // Every button shows its font's name again, after the records changed
    // under them (the dialog's "Cancel" puts a whole record back).
    void ShowFonts();
    // The buttons in the order they were added.
    const juce::Array<CPrefFontButton*>& GetButtons() const { return m_buttons; }

private:
    juce::Array<CPrefFontButton*> m_buttons;
};
