/*
 * Ties a document window's presence on the desktop to its visibility; the isOnDesktop checks keep
 * repeated calls from adding or removing it twice.
 */
#include "app/CFloatingWindow.h"

// See the header.
CFloatingWindow::CFloatingWindow (const juce::String& title)
    : juce::DocumentWindow (title, juce::Colours::silver, juce::DocumentWindow::closeButton, false)
{
}

// See the header.
void CFloatingWindow::setVisible (bool shouldBeVisible)
{
    if (shouldBeVisible && ! isOnDesktop())
        addToDesktop();

    juce::DocumentWindow::setVisible (shouldBeVisible);

    if (! shouldBeVisible && isOnDesktop())
        removeFromDesktop();
}
