#include "ui/graphic/GraphicEditorLinks.h"

TGraphicEditorLinks gGraphicEditorLinks;
bool gGraphicDarkMode = false;

// Asks the entry.
bool IsMixerShownOverEditor()
{
    return gGraphicEditorLinks.mixerShown && gGraphicEditorLinks.mixerShown();
}

// Empty links, light lanes.
void ResetGraphicEditorGlobals()
{
    gGraphicEditorLinks = {};
    gGraphicDarkMode = false;
}
