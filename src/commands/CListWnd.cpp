#include "commands/CListWnd.h"

CListWnd* gEventListWindow = nullptr;

namespace
{
    constexpr int LIST_X = 800;
    constexpr int LIST_Y = 100;
    constexpr int LIST_WIDTH = 800;
    constexpr int LIST_HEIGHT = 400;
}

// Titled, placed, resizable, hidden, with the list as its content; published.
CListWnd::CListWnd()
    : juce::DocumentWindow ("List Window", juce::Colours::darkgrey, juce::DocumentWindow::allButtons, false)
{
    setUsingNativeTitleBar (true);
    setContentNonOwned (&m_content, false);
    setResizable (true, false);
    setBounds (LIST_X, LIST_Y, LIST_WIDTH, LIST_HEIGHT);
    gEventListWindow = this;
}

// Unpublished.
CListWnd::~CListWnd()
{
    clearContentComponent();
    if (gEventListWindow == this)
        gEventListWindow = nullptr;
}

// See the header.
void CListWnd::closeButtonPressed()
{
    setVisible (false);
}

// The window never takes the focus from the main view.
bool ToggleEventListWindow()
{
    CListWnd* list = gEventListWindow;
    if (list == nullptr)
        return false;
    if (list->isVisible())
    {
        list->setVisible (false);
        return false;
    }
    if (! list->isOnDesktop())
        list->addToDesktop();
    list->setVisible (true);
    list->toFront (false);
    list->setWantsKeyboardFocus (false);
    list->setMouseClickGrabsKeyboardFocus (false);
    list->repaint();
    return true;
}
