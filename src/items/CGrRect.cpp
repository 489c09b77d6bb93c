#include "items/CGrRect.h"

#include "render/CArtist.h"

// The paper pattern over the whole box.
void CGrRect::FillRectShape (const CRect& box)
{
    gArtist->FillPatternRect (box);
}
