/*
 * Turns a paper index into the fill of a graphics context and keeps one decoded picture between
 * calls. The kept picture and its index change together, while the index last asked for is
 * recorded separately. Filling with a plain colour therefore leaves the kept picture in place for
 * the next textured page.
 */
#include "ui/panels/FillPaperBackground.h"

#include "render/BundledResources.h"

namespace
{
    const TPaperTexture paperTextures[NUM_PAPER_TEXTURES] = {
        { "White", nullptr },
        { "Light Grey", nullptr },
        { "Grey Stone", "Paper_Grey_Stone_png" },
        { "Off White", "Paper_Off_White_png" },
        { "White Rough", "Paper_White_Rough_png" },
        { "White Grainy", "Paper_White_Grainy_png" },
        { "White Rippled", "Paper_White_Rippled_png" },
        { "White Cotton", "Paper_White_Cotton_png" },
        { "Buff", "Paper_Buff_png" },
        { "Buff Recycled", "Paper_Buff_Recycled_png" },
        { "Cream", "Paper_Cream_png" },
        { "White Cream", "Paper_White_Cream_png" },
        { "Moca Cream", "Paper_Moca_Cream_png" },
        { "Old Rice", "Paper_Old_Rice_png" },
        { "White Rice", "Paper_White_Rice_png" },
        { "Silk", "Paper_Silk_png" },
        { "Old Paper", "Paper_Old_Small_png" },
    };

    int gPaperLastIndex = -1;
    int gPaperCachedIndex = -1;
    juce::Image gPaperCachedPicture;
}

// Out of range: white.
const TPaperTexture& GetPaperTexture (int paperIndex)
{
    if (paperIndex < 0 || paperIndex >= NUM_PAPER_TEXTURES)
        return paperTextures[0];
    return paperTextures[paperIndex];
}

// A plain colour, or the kept picture tiled.
void FillPaperBackground (juce::Graphics& g, int paperIndex)
{
    gPaperLastIndex = paperIndex;
    if (paperIndex == 1)
    {
        g.setColour (juce::Colour (0xffeeeeeeu));
        return;
    }
    // Index 1 has already returned, so this takes 0, negative and too large indexes; from here on
    // the table row has a picture name.
    if (paperIndex < 2 || paperIndex >= NUM_PAPER_TEXTURES)
    {
        g.setColour (juce::Colours::white);
        return;
    }
    // Asking for 4, then 0, then 4 again decodes once, because the plain fill in between does not
    // touch the cached index.
    if (paperIndex != gPaperCachedIndex)
    {
        // Recorded before the load, so a picture that fails to load is not tried again for every
        // page; the fill stays white until another textured index or a release.
        gPaperCachedIndex = paperIndex;
        gPaperCachedPicture = juce::Image();
        gPaperCachedPicture = LoadResourceImage (paperTextures[paperIndex].picture);
    }
    if (! gPaperCachedPicture.isValid())
    {
        g.setColour (juce::Colours::white);
        return;
    }
    g.setFillType (juce::FillType (gPaperCachedPicture, juce::AffineTransform()));
    g.setOpacity (1.0f);
}

// Before the first fill: -1.
int GetLastPaperIndex()
{
    return gPaperLastIndex;
}

// A shared reference to the kept picture.
juce::Image GetCachedPaper (int& paperIndex)
{
    paperIndex = gPaperCachedIndex;
    return gPaperCachedPicture;
}

// Nothing kept.
void ReleasePaperCache()
{
    gPaperCachedPicture = juce::Image();
    // Must go together with the picture: with the old index left, the next request for it would
    // skip the load and fill white.
    gPaperCachedIndex = -1;
    gPaperLastIndex = -1;
}
