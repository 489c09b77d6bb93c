#pragma once

// A straight line graphic (type 68, 76 bytes) from the graphic's start to
// its end, in its pen style and width, with an arrowhead at either end
// (arrow glyphs in music-font set 1). Its handles are the start (1) and the
// end (3); a point on the stroke is the whole item.

#include "items/CGraphic.h"

#pragma pack(push, 1)

struct CGrLine : CGraphic
{
    struct Ops : CGraphic::Ops
    {
        static void DrawBody (CGrLine& self, bool continuation);
        static bool HitTestPart (CGrLine& self, juce::Point<int> point);
        static bool HitsRect (const CGrLine& self, const juce::Rectangle<int>& rect);
    };
};

#pragma pack(pop)

static_assert (sizeof (CGrLine) == CGraphic::RECORD_LENGTH);
