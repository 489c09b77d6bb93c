#include "app/FloatingFocus.h"

#include "app/CMainWindow.h"

// The peer takes the focus first, so the key lands where typing would.
bool PassKeyToMainWindow (const juce::KeyPress& key)
{
    if (gMainWindow == nullptr)
        return false;
    juce::Component* window = gMainWindow;
    if (! window->isOnDesktop() && window->getParentComponent() != nullptr)
        window = window->getParentComponent();
    juce::ComponentPeer* peer = window->getPeer();
    if (peer == nullptr)
        return false;
    peer->grabFocus();
    return peer->handleKeyPress (key);
}

// See the header.
void FocusMainWindow()
{
    if (gMainWindow != nullptr && gMainWindow->isOnDesktop())
        gMainWindow->toFront (true);
}
