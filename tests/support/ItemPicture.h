#pragma once

// The item pictures' common end: lays out a score's first page, paints its
// systems and measures, then the chosen items of track 0's measures, and
// writes the picture (a third of the page high) beside the test program.

#include <functional>

struct CBarItem;
class CScore;

namespace ItemPicture
{
    // A new current score of one track and the measures in 4/4, at 175 %,
    // as the item pictures draw on.
    void BuildScore (CScore& score, int bars);

    // Paints and writes the picture; drawItem is called for every live item
    // of each measure of track 0 with the measure current. Answers whether
    // a picture of some size was written.
    bool PaintFirstSystems (CScore& score, const char* name, const std::function<void (CBarItem&)>& drawItem);

    // The whole round of a picture test with the real fonts: program
    // globals reset, a score of bars measures built, filled by the caller
    // (notes entered, items inserted), drawItem called for the items of
    // track 0 as PaintFirstSystems calls it, the picture written, the
    // globals reset again. Fails the running test when the fonts or the
    // picture are missing.
    void PaintItems (const char* name, int bars, const std::function<void (CScore&)>& fill,
                     const std::function<void (CBarItem&)>& drawItem);
}
