#include "app/CPencilBtn.h"

#include "app/CSelectBtn.h"
#include "app/CTransport.h"

// The menu opens without waiting for the release.
void CPencilBtn::mouseDown (const juce::MouseEvent& event)
{
    if (CSelectBtn::IsMenuSpot (*this, event.getPosition()) && gTransport != nullptr && isEnabled())
    {
        gTransport->ShowInsertMenu();
        return;
    }
    CFontCharBtn::mouseDown (event);
}
