#pragma once

#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

// The "Choose Font" dialog on a font record, for every "Font..." button of
// the program. The dialog itself belongs to the item dialogs, above this
// layer; it is reached through gFontDialogLinks, and until one is
// installed no font is chosen.

struct TFontDialogLinks
{
    // Runs the font dialog titled title on a working copy of a font
    // record; true (the copy holding the choice) when confirmed.
    bool (*runFontDialog) (const juce::String& title, TFontInfo& font) = nullptr;
};

extern TFontDialogLinks gFontDialogLinks;

// Runs "Choose Font" on info: on confirmation the chosen id, size and style
// replace info's (its spare byte stays) and the answer is true; otherwise
// info is unchanged. The text names what is chosen for; the dialog's title
// is always "Choose Font".
bool ChooseFont (const juce::String& text, TFontInfo& info);

// Removes the installed dialog.
void ResetFontDialogLinks();
