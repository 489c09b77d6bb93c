#pragma once

#include "ui/controls/CPane.h"

// The score layout panel, a right side panel.
// Until its contents are built it is an empty pane that the main view
// opens, closes and slides; it publishes itself in gLayoutPanel while it lives.
class CLayoutPanel : public CPane
{
public:
    CLayoutPanel();
    ~CLayoutPanel() override;

};

extern CLayoutPanel* gLayoutPanel;
