#include "ui/controls/CPopover.h"

#include "platform/CWindowEvents.h"
#include "ui/controls/CModalFocus.h"

// The component's screen bounds.
int CPopover::ShowNearComponent (juce::Component* component)
{
    return ShowAtRect (component != nullptr ? component->getScreenBounds() : juce::Rectangle<int>());
}

// A call-out box on the desktop, run modally; the pane goes back to no
// parent afterwards, and the events that wait once the box has gone are
// handed out.
int CPopover::ShowAtRect (juce::Rectangle<int> rect)
{
    const CModalFocus focus;
    juce::CallOutBox box (*this, rect, nullptr);
    CWindowEvents::WatchWindow (box);
    m_pBox = &box;
    const int result = box.runModalLoop();
    m_pBox = nullptr;
    box.removeChildComponent (this);
    return result;
}

// Out of the loop with the code.
void CPopover::Dismiss (int code)
{
    if (m_pBox != nullptr)
        m_pBox->exitModalState (code);
}
