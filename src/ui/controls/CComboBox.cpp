#include "ui/controls/CComboBox.h"

#include "ui/controls/ControlColours.h"

juce::Component* gComboFocusTarget = nullptr;

CComboBox::CComboBox() = default;

// Only over the box itself; inside the item range.
void CComboBox::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (event.eventComponent != this || wheel.deltaY == 0.0f)
        return;

    const int index = getSelectedItemIndex() + (wheel.deltaY > 0.0f ? -1 : 1);
    if (index < 0 || index >= getNumItems())
        return;

    startTimer (250);
    setSelectedId (getItemId (index), juce::sendNotificationAsync);
}

// No item, then the current one, silently.
void CComboBox::timerCallback()
{
    stopTimer();
    const int id = getSelectedId();
    setSelectedId (0, juce::dontSendNotification);
    setSelectedId (id, juce::dontSendNotification);
}

// By the component ID.
void CComboBox::ColoursChanged()
{
    setColour (juce::ComboBox::textColourId,
               getComponentID().isNotEmpty() ? juce::Colour (0xffeeeeee) : ThemeColour (TThemeRole::btnText));
}

// Repaint; the main view takes the focus.
void CComboBox::focusLost (juce::Component::FocusChangeType)
{
    repaint();

    if (gComboFocusTarget != nullptr && gComboFocusTarget->isShowing())
        gComboFocusTarget->grabKeyboardFocus();
}
