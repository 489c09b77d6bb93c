#include "ui/panels/CBrowserView.h"

CBrowserView* gBrowserView = nullptr;

// Published at once.
CBrowserView::CBrowserView (const juce::File& start) : m_start (start)
{
    setName ("CBrowserView");
    gBrowserView = this;
}

// Unpublished.
CBrowserView::~CBrowserView()
{
    if (gBrowserView == this)
        gBrowserView = nullptr;
}
