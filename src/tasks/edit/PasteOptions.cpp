#include "tasks/edit/PasteOptions.h"

#include <algorithm>

std::uint8_t gPasteOptions[NUM_PASTE_OPTIONS] = {};

// All off.
void ResetPasteOptions()
{
    std::fill (std::begin (gPasteOptions), std::end (gPasteOptions), std::uint8_t { 0 });
}
