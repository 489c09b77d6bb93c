#include "ui/palettes/CToolPanel.h"

CToolPanel* gToolPanelPane = nullptr;

// Published at once.
CToolPanel::CToolPanel()
{
    setName ("CToolPanel");
    gToolPanelPane = this;
}

// Unpublished.
CToolPanel::~CToolPanel()
{
    if (gToolPanelPane == this)
        gToolPanelPane = nullptr;
}

// Counted; the contents come with the panel.
void CToolPanel::SlideStart (bool)
{
    ++m_slidesStarted;
}

// Counted; the contents come with the panel.
void CToolPanel::SlideEnd (bool)
{
    ++m_slidesEnded;
}
