#pragma once

#include "ui/panels/CPWLookAndFeel.h"

// The look of the floating keyboard and video windows: the same title bar
// as a plug-in editor window, drawn by the one title-bar painter.
class CVWLookAndFeel : public CPWLookAndFeel
{
};
