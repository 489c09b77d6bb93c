#include "app/CMidiKeyboardComponent.h"

namespace
{
    // The key-width menu, shown synchronously; 0 when closed without a choice.
    int ShowKeyWidthMenu (int currentWidth)
    {
        juce::PopupMenu menu;
        menu.addItem (15, TRANS ("Small key width"), true, currentWidth == 15);
        menu.addItem (25, TRANS ("Medium key width"), true, currentWidth == 25);
        menu.addItem (40, TRANS ("Large key width"), true, currentWidth == 40);
       #if JUCE_MODAL_LOOPS_PERMITTED
        return menu.show();
       #else
        return 0;
       #endif
    }
}

int (*CMidiKeyboardComponent::gChooseKeyWidth) (int) = ShowKeyWidthMenu;

// Horizontal, on the window's state.
CMidiKeyboardComponent::CMidiKeyboardComponent (juce::MidiKeyboardState& state)
    : juce::MidiKeyboardComponent (state, juce::MidiKeyboardComponent::horizontalKeyboard)
{
}

// The framework's keys keep the timer that looks at their state as a
// private base; it is reached through the one cast that may name one.
void CMidiKeyboardComponent::FollowState (bool follow)
{
    auto& look = *(juce::Timer*) static_cast<juce::MidiKeyboardComponent*> (this);

    if (! follow)
        look.stopTimer();
    else if (! look.isTimerRunning())
        look.startTimerHz (20);
}

// Whether that timer runs.
bool CMidiKeyboardComponent::IsFollowingState() const
{
    return ((const juce::Timer*) static_cast<const juce::MidiKeyboardComponent*> (this))->isTimerRunning();
}

// Middle C carries a light shade so that the player finds it.
void CMidiKeyboardComponent::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                            bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    juce::MidiKeyboardComponent::drawWhiteNote (midiNoteNumber, g, area, isDown, isOver, lineColour, textColour);
    if (midiNoteNumber == 60)
    {
        g.setColour (juce::Colour (0xFFE0E0E0).withAlpha (0.4f));
        g.fillRect (area.getX() + 1.0f, area.getY() + 1.0f, area.getWidth() - 1.0f, area.getHeight() - 2.0f);
    }
}

// A right press chooses the key width and plays nothing.
bool CMidiKeyboardComponent::mouseDownOnKey (int, const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        return true;
    const int chosen = gChooseKeyWidth != nullptr ? gChooseKeyWidth (static_cast<int> (getKeyWidth())) : 0;
    if (chosen > 0)
        ApplyKeyWidth (chosen);
    return false;
}

// The window's height follows the key width: 8 times it, fixed.
void CMidiKeyboardComponent::ApplyKeyWidth (int width)
{
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
    {
        const int maxWidth = std::max (320, juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                                                ? juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getWidth()
                                                : 320);
        window->setResizeLimits (320, 8 * width, maxWidth, 8 * width);
        window->setSize (window->getWidth(), 8 * width);
    }
    setKeyWidth (static_cast<float> (width));
    resized();
}
