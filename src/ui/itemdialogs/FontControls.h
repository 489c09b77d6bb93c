#pragma once

// The font row the title-block and header dialogs share: a font button
// naming the font, a size field (6-72 points) and a style list.

#include "render/TFontInfo.h"

class CComboBox;
class CMenuButton;
class CNumeric;

// The font's name on the button, its size in the field, its style in the
// list; nothing is notified.
void ShowFontInControls (const TFontInfo& font, CMenuButton& button, CNumeric& size, CComboBox& style);

// The font list run under the button with the font's row selected; a
// chosen row becomes the font's id and the button's text. True when one
// was chosen.
bool ChooseFontBelow (CMenuButton& button, TFontInfo& font, int listHeight);

// The size field's bounds, points.
inline constexpr int ITEM_FONT_MIN_SIZE = 6;
inline constexpr int ITEM_FONT_MAX_SIZE = 72;
