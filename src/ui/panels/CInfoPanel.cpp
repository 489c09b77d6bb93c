#include "ui/panels/CInfoPanel.h"

CInfoPanel* gInfoPanel = nullptr;

// Published at once.
CInfoPanel::CInfoPanel()
{
    setName ("CInfoPanel");
    gInfoPanel = this;
}

// Unpublished.
CInfoPanel::~CInfoPanel()
{
    if (gInfoPanel == this)
        gInfoPanel = nullptr;
}
