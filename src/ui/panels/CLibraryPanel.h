#pragma once

#include "ui/controls/CPane.h"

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

    // Slides begun and ended, for whoever watches the panel (tests).
    int m_slidesStarted = 0;
    int m_slidesEnded = 0;
};

extern CLibraryPanel* gLibraryPanel;
