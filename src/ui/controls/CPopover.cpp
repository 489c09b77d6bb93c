#include "ui/controls/CPopover.h"

#include "ui/controls/CCallOutBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CModalFocus.h"

namespace
{
    // The close check of a pop-over's box.
    constexpr int CLOSE_CHECK_MS = 250;

    // The rectangle a point target stands for.
    constexpr int POINT_TARGET_SIZE = 10;
}

// The component's screen bounds.
int CPopover::ShowNearComponent (juce::Component* component, const juce::String& title)
{
    return RunBox (title, component != nullptr ? component->getScreenBounds() : juce::Rectangle<int>(), {});
}

// A 10 x 10 target at the point.
int CPopover::ShowAtRect (const juce::String& title, juce::Point<int> point)
{
    return RunBox (title, { point.x, point.y, POINT_TARGET_SIZE, POINT_TARGET_SIZE }, {});
}

// The box sits over the pane's bounds.
int CPopover::ShowInPlace (const juce::String& title)
{
    const auto bounds = getBounds();
    return RunBox (TRANS (title), bounds, bounds);
}

// A call-out box on the desktop, run modally; the pane goes back to no
// parent afterwards. -1 tells the pane it was dismissed.
int CPopover::RunBox (const juce::String& title, juce::Rectangle<int> target, juce::Rectangle<int> placeArea)
{
    const CModalFocus focus;
    CCallOutBox box (*this, target, nullptr);
    box.setName (title);
    box.m_closeRequested = false;
    box.StartCloseTimer (CLOSE_CHECK_MS);
    m_pBox = &box;
    box.m_closeOnOutsideClick = m_bCloseOnOutsideClick;
    box.m_returnResult = ReturnResult();
    if (! placeArea.isEmpty())
        box.updatePosition ({}, placeArea);
    else if (! target.isEmpty())
        box.updatePosition (target, PlacementArea (target, box.getWidth(), box.getHeight()));

    const int result = box.runModalLoop();
    if (result == -1)
        Dismissed();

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

// Where the pane is on the screen now.
void CPopover::mouseDown (const juce::MouseEvent&)
{
    m_pressScreenPos = getScreenPosition();
}

// The box is fitted into the pane's size at the pressed position moved by
// the drag (20 up for the box's title bar), pointing nowhere.
void CPopover::mouseDrag (const juce::MouseEvent& event)
{
    if (m_pBox == nullptr)
        return;
    const auto offset = event.getOffsetFromDragStart();
    m_pBox->updatePosition ({}, { m_pressScreenPos.x + offset.x, m_pressScreenPos.y + offset.y - 20, getWidth(), getHeight() });
}

// The subclass's contents.
void CPopover::paint (juce::Graphics& g)
{
    PaintContents (g);
}
