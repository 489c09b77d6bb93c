#include "ui/panels/CLibraryPanel.h"

CLibraryPanel* gLibraryPanel = nullptr;

// Published at once.
CLibraryPanel::CLibraryPanel()
{
    setName ("CLibraryPanel");
    gLibraryPanel = this;
}

// Unpublished.
CLibraryPanel::~CLibraryPanel()
{
    if (gLibraryPanel == this)
        gLibraryPanel = nullptr;
}

// Counted; the contents come with the panel.
void CLibraryPanel::SlideStart (bool)
{
    ++m_slidesStarted;
}

// Counted; the contents come with the panel.
void CLibraryPanel::SlideEnd (bool)
{
    ++m_slidesEnded;
}
