#include "items/CGrOval.h"

#include "render/CArtist.h"

// The paper pattern inside the ellipse.
void CGrOval::FillOvalShape (const CRect& box)
{
    gArtist->FillPatternEllipse (box);
}
