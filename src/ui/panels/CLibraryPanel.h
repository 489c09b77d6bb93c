#pragma once

#include "ui/controls/CPane.h"

#include <array>

// The library panel, the left side panel with the instrument library.
// Until its contents are built it is an empty pane that the main view
// opens, closes and slides; it publishes itself in gLibraryPanel while it lives.
class CLibraryPanel : public CPane
{
public:
    CLibraryPanel();
    ~CLibraryPanel() override;

    // The slide hooks: the panel lays its contents out for the slide.
    void SlideStart (bool opening) override;
    void SlideEnd (bool opened) override;

    // The device definition index remembered for an output port below
    // 3000 (the instrument picker's last library of that port); -1 when
    // none was remembered or the port is out of range.
    int RememberedDevice (int port) const;
    // Remembers a port's definition index; ports out of range are ignored.
    void RememberDevice (int port, int index);

    // Slides begun and ended, for whoever watches the panel (tests).
    int m_slidesStarted = 0;
    int m_slidesEnded = 0;

    static constexpr int NUM_REMEMBERED_PORTS = 3000;
    std::array<int, NUM_REMEMBERED_PORTS> m_portDevices;
};

extern CLibraryPanel* gLibraryPanel;
