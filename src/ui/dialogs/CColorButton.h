#pragma once

#include "ui/controls/CButton.h"

#include <juce_gui_extra/juce_gui_extra.h>

// A theme colour of the preferences as a button: filled with the colour,
// its text in the colour that contrasts with it. A click opens a colour
// selector in a call-out; every change there is stored into the colour at
// once and the main window and main view take the theme's colours again, so
// the user sees the new colour before closing the dialog ("Cancel" of the
// preferences dialog puts the whole record back).
class CColorButton : public CButton, public juce::ChangeListener
{
public:
    static constexpr int SELECTOR_WIDTH = 300;
    static constexpr int SELECTOR_HEIGHT = 400;

    CColorButton() = default;
    // Stops listening to a selector that is still open.
    ~CColorButton() override;

    // The colour, the text centred on x = width / 2 with its baseline at
    // y 12, a black 1-pixel outline.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    // The selector "background", 300 x 400, on the current colour, in the
    // theme's dialog colour, in a call-out pointing at the button.
    void clicked() override;
    // A colour selector's colour becomes the edited colour, shown at once;
    // changes from anything else are ignored.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The colour the button shows.
    juce::Colour GetColour() const;

    juce::uint32* m_pColor = nullptr;   // the edited ARGB value; set by the page builder

private:
    juce::Component::SafePointer<juce::ColourSelector> m_pSelector;
};
