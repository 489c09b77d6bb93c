#pragma once

#include "ui/controls/CLookAndFeel.h"

// The look of scroll bars in dialogs, panels and lists: the program's look
// and feel without arrow buttons and with bars 12 pixels wide.
class CScroLLBarLF : public CLookAndFeel
{
public:
    static constexpr int SCROLLBAR_WIDTH = 12;

    bool areScrollbarButtonsVisible() override;
    int getDefaultScrollbarWidth() override;
};
