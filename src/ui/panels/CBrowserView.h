#pragma once

#include "ui/controls/CColorListener.h"
#include "ui/controls/CPane.h"

// The file browser, a right side panel. Until its tree is built it is an
// empty pane that the main view opens, closes and slides, made with the
// file of the running program; it publishes itself in gBrowserView while it
// lives and follows the theme colours.
class CBrowserView : public CPane, public CColorListener
{
public:
    explicit CBrowserView (const juce::File& start);
    ~CBrowserView() override;

    void ColoursChanged() override {}

    juce::File m_start;   // where the tree begins
};

extern CBrowserView* gBrowserView;
