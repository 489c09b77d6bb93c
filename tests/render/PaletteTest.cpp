#include "app/ProgramGlobals.h"
#include "render/Palette.h"

#include <gtest/gtest.h>

// The table holds the stored colours, opaque; the tail is black, not transparent.
TEST (Palette, EntriesAreOpaqueStoredColours)
{
    ResetProgramGlobals();

    EXPECT_EQ (gPalette[0].getARGB(), 0xFF000000u);
    EXPECT_EQ (gPalette[5].getARGB(), 0xFF0000FFu);
    EXPECT_EQ (gPalette[7].getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (gPalette[21].getARGB(), 0xFF2E3192u);
    EXPECT_EQ (gPalette[112].getARGB(), 0xFFC7B29Au);
    EXPECT_EQ (gPalette[121].getARGB(), 0xFF603913u);

    for (int i = 122; i < PALETTE_SIZE; ++i)
        EXPECT_EQ (gPalette[i].getARGB(), 0xFF000000u) << "entry " << i;

    // The cells after the stored colours hold 0.
    for (int i = PALETTE_SIZE; i < PALETTE_CELLS; ++i)
        EXPECT_EQ (gPalette[i].getARGB(), 0u) << "cell " << i;

    // Rebuilding gives the same table.
    gPalette[5] = juce::Colours::transparentBlack;
    BuildPalette();
    EXPECT_EQ (gPalette[5].getARGB(), 0xFF0000FFu);
}

// Colour bytes from files run to 255; indexes outside the table give black.
TEST (Palette, IndexesOutsideTheTableGiveBlack)
{
    EXPECT_EQ (GetPaletteColour (1).getARGB(), 0xFFFF0000u);
    for (int index : { 144, 255, -1 })
        EXPECT_EQ (GetPaletteColour (index).getARGB(), 0xFF000000u) << index;
}
