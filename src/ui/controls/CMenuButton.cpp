#include "ui/controls/CMenuButton.h"

#include "ui/controls/ControlFonts.h"
#include "ui/controls/FacePainters.h"

// Named, triggered on press, left-aligned.
CMenuButton::CMenuButton()
{
    setName ("MenuButton");
    setTriggeredOnMouseDown (true);
    m_justify = 1;
}

// Shown on before the press runs.
void CMenuButton::mouseDown (const juce::MouseEvent& event)
{
    if (isEnabled())
        setToggleState (true, juce::dontSendNotification);

    CButton::mouseDown (event);
}

// One message per wheel step.
void CMenuButton::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (auto* parent = getParentComponent())
        parent->postCommandMessage (wheel.deltaY > 0.0f ? -1 : 1);

    startTimer (250);
}

// The gesture ended.
void CMenuButton::timerCallback()
{
    stopTimer();

    if (auto* parent = getParentComponent())
        parent->postCommandMessage (0);
}

// Font, then the face with its text.
void CMenuButton::paint (juce::Graphics& g)
{
    g.setFont (InterfaceFont (14.0f, m_fontStyle));
    DrawMenuButtonFace (g, getButtonText(), getLocalBounds(), m_bDlgStyle, IsEnabledWithParent(),
                        getState() == juce::Button::buttonDown, HasDropArrow(), juce::Justification::left);
}
