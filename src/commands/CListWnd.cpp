#include "commands/CListWnd.h"

CListWnd* gEventListWindow = nullptr;

namespace
{
    constexpr int LIST_X = 800;
    constexpr int LIST_Y = 100;
    constexpr int LIST_WIDTH = 800;
    constexpr int LIST_HEIGHT = 400;
}

// Titled, placed, resizable, hidden; published.
CListWnd::CListWnd()
    : juce::DocumentWindow ("List Window", juce::Colours::darkgrey, juce::DocumentWindow::allButtons, false)
{
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setBounds (LIST_X, LIST_Y, LIST_WIDTH, LIST_HEIGHT);
    gEventListWindow = this;
}

// Unpublished.
CListWnd::~CListWnd()
{
    if (gEventListWindow == this)
        gEventListWindow = nullptr;
}

// See the header.
void CListWnd::closeButtonPressed()
{
    setVisible (false);
}
