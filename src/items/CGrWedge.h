#pragma once

// A wedge graphic (type 70, 76 bytes): a triangle in the graphic's box
// pointing left or right, turned round by the flip bit, filled solid when
// opaque.

#include "items/CGraphic.h"

#pragma pack(push, 1)

struct CGrWedge : CGraphic
{
    struct Ops : CGraphic::Ops
    {
        static void DrawBody (CGrWedge& self, bool continuation);
    };
};

#pragma pack(pop)

static_assert (sizeof (CGrWedge) == CGraphic::RECORD_LENGTH);
