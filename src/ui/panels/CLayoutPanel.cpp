#include "ui/panels/CLayoutPanel.h"

CLayoutPanel* gLayoutPanel = nullptr;

// Published at once.
CLayoutPanel::CLayoutPanel()
{
    setName ("CLayoutPanel");
    gLayoutPanel = this;
}

// Unpublished.
CLayoutPanel::~CLayoutPanel()
{
    if (gLayoutPanel == this)
        gLayoutPanel = nullptr;
}
