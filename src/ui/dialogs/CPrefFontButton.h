#pragma once

#include "render/TFontInfo.h"
#include "ui/controls/CButton.h"

// A default font of the preferences as a button showing the typeface's
// name: a click opens the list of installed typefaces below it (as wide as
// the button, 256 high) on the current font, and a chosen row becomes the
// font's id; nothing chosen leaves it.
class CPrefFontButton : public CButton
{
public:
    // The font it edits (set by the page builder) and the name shown.
    void SetFont (TFontInfo* font);
    // The list below the button; a chosen typeface is stored and shown.
    void clicked() override;

    TFontInfo* m_pFont = nullptr;
};
