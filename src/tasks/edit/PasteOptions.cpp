/*
 * Defines the paste choices and the links to the paste dialog and the views, and clears them all
 * together.
 */
#include "tasks/edit/PasteOptions.h"

#include <algorithm>
#include <iterator>

std::uint8_t gPasteOptions[NUM_PASTE_OPTIONS] = {};
int (*gRunPasteDialog)() = nullptr;
TPasteCursorLinks gPasteCursorLinks;

// All off, no dialog.
void ResetPasteOptions()
{
    gRunPasteDialog = nullptr;
    gPasteCursorLinks = {};
    std::fill (std::begin (gPasteOptions), std::end (gPasteOptions), std::uint8_t { 0 });
}
