#pragma once

#include "ui/controls/CPane.h"

// A page of a side panel: one of the panes a CPanelContainer shows below its
// tab strip, one at a time. It is a plain pane; a page that needs to know
// when it becomes the page shown overrides CPane::PaneActivated.
class CChildPanel : public CPane
{
};
