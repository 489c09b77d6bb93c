#pragma once

// An oval graphic (type 67, 76 bytes): the ellipse in the graphic's box,
// filled with the paper pattern when opaque.

#include "items/CGraphic.h"

#pragma pack(push, 1)

struct CGrOval : CGraphic
{
    // Fills the ellipse of the box with the paper pattern.
    void FillOvalShape (const CRect& box);
};

#pragma pack(pop)

static_assert (sizeof (CGrOval) == CGraphic::RECORD_LENGTH);
