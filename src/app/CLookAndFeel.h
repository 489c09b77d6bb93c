#pragma once

#include "platform/CFontLookAndFeel.h"

// The look and feel of the program's panes, menus and call-outs
// (gLookAndFeel); its fonts go through the installed-fonts layer.
class CLookAndFeel : public CFontLookAndFeel
{
public:
    CLookAndFeel();
};

// The main window's look and feel, the desktop's default while the window
// lives.
class CMainLookAndFeel : public CLookAndFeel
{
public:
    CMainLookAndFeel();
};
