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
}
