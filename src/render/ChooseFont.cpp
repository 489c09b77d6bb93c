#include "render/ChooseFont.h"

TFontDialogLinks gFontDialogLinks;

// A working copy goes to the dialog, so a cancelled run leaves info alone.
bool ChooseFont (const juce::String& text, TFontInfo& info)
{
    (void) text;
    if (gFontDialogLinks.runFontDialog == nullptr)
        return false;
    TFontInfo chosen = info;
    if (! gFontDialogLinks.runFontDialog (TRANS ("Choose Font"), chosen))
        return false;
    info.m_id = chosen.m_id;
    info.m_size = chosen.m_size;
    info.m_style = chosen.m_style;
    return true;
}

// Nothing installed: every "Font..." button chooses nothing.
void ResetFontDialogLinks()
{
    gFontDialogLinks = TFontDialogLinks {};
}
