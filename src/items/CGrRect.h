#pragma once

// A rectangle graphic (type 65, 76 bytes): the graphic's box outlined in
// its pen, filled with the paper pattern when opaque.

#include "items/CGraphic.h"

#pragma pack(push, 1)

struct CGrRect : CGraphic
{
    // Fills the box with the paper pattern.
    void FillRectShape (const CRect& box);
};

#pragma pack(pop)

static_assert (sizeof (CGrRect) == CGraphic::RECORD_LENGTH);
