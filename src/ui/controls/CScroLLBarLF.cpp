#include "ui/controls/CScroLLBarLF.h"

// No arrow buttons at the ends.
bool CScroLLBarLF::areScrollbarButtonsVisible()
{
    return false;
}

// 12 pixels.
int CScroLLBarLF::getDefaultScrollbarWidth()
{
    return SCROLLBAR_WIDTH;
}
