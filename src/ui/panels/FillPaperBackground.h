#pragma once

#include <juce_graphics/juce_graphics.h>

// The seventeen paper backgrounds a score is shown on: 0 "White" and
// 1 "Light Grey" are plain colours, 2-16 tiled built-in paper pictures.
struct TPaperTexture
{
    const char* name;       // as the "Background" page shows it (translated there)
    const char* picture;    // the built-in picture; null for a plain colour
};

constexpr int NUM_PAPER_TEXTURES = 17;

// The row of an index; an index outside 0-16 answers the "White" row.
const TPaperTexture& GetPaperTexture (int paperIndex);

// Makes a paper background the fill of a graphics context: 0 (and any
// index outside 0-16) white, 1 light grey 0xffeeeeee, 2-16 their picture
// tiled from the origin. One decoded picture is kept: it is decoded again
// only when another textured background is asked for, however many pages
// are drawn. The caller then fills the area it wants.
void FillPaperBackground (juce::Graphics& g, int paperIndex);

// The index last passed to FillPaperBackground (-1 before the first).
int GetLastPaperIndex();

// The kept picture and the index it belongs to (-1 and a null image when
// none is kept).
juce::Image GetCachedPaper (int& paperIndex);

// Releases the kept picture and forgets the last index.
void ReleasePaperCache();
