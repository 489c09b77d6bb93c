#include "app/CSelectBtn.h"

#include "app/CTransport.h"

namespace
{
    // The side of the corner that opens the menu at once, pixels.
    constexpr int SELECT_MENU_SPOT = 8;
}

// See the header.
bool CSelectBtn::IsMenuSpot (const juce::Component& button, juce::Point<int> press)
{
    return press.x >= button.getWidth() - SELECT_MENU_SPOT && press.y >= button.getHeight() - SELECT_MENU_SPOT;
}

// The menu opens without waiting for the release.
void CSelectBtn::mouseDown (const juce::MouseEvent& event)
{
    if (IsMenuSpot (*this, event.getPosition()) && gTransport != nullptr && isEnabled())
    {
        gTransport->ShowToolMenu();
        return;
    }
    CFontCharBtn::mouseDown (event);
}
