#pragma once

#include "ui/controls/CPane.h"

// The inspector, a right side panel with the track and item settings.
// Until its contents are built it is an empty pane that the main view
// opens, closes and slides; it publishes itself in gInfoPanel while it lives.
class CInfoPanel : public CPane
{
public:
    CInfoPanel();
    ~CInfoPanel() override;

};

extern CInfoPanel* gInfoPanel;
