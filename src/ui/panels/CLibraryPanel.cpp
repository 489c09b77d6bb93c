#include "ui/panels/CLibraryPanel.h"

CLibraryPanel* gLibraryPanel = nullptr;

// Published at once; nothing remembered.
CLibraryPanel::CLibraryPanel()
{
    m_portDevices.fill (-1);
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

// See the header.
int CLibraryPanel::RememberedDevice (int port) const
{
    return port >= 0 && port < NUM_REMEMBERED_PORTS ? m_portDevices[static_cast<size_t> (port)] : -1;
}

// See the header.
void CLibraryPanel::RememberDevice (int port, int index)
{
    if (port >= 0 && port < NUM_REMEMBERED_PORTS)
        m_portDevices[static_cast<size_t> (port)] = index;
}
