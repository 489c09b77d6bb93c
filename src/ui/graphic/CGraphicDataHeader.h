#pragma once

#include "ui/graphic/CTrackDataHeader.h"

class CGraphicViewContainer;

// The markers header above the graphic editor: the track view's header
// without the drop line of a dragged marker box (its track-view flag off).
class CGraphicDataHeader : public CTrackDataHeader
{
public:
    CGraphicDataHeader() : CTrackDataHeader (false) {}

    // The owning container, not owned.
    CGraphicViewContainer* m_pContainer = nullptr;
};
