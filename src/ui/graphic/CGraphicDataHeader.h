#pragma once

#include "ui/graphic/CTrackDataHeader.h"

class CGraphicViewContainer;
class CGraphicViewPort;

// The markers header above the graphic editor: the track view's header
// without the drop line of a dragged marker box (its track-view flag off).
// It is as tall as the ruler and takes its origin and zoom from the
// editor's view port.
class CGraphicDataHeader : public CTrackDataHeader
{
public:
    CGraphicDataHeader() : CTrackDataHeader (false) {}

    // The owning container and the editor's view port, neither owned.
    CGraphicViewContainer* m_pContainer = nullptr;
    CGraphicViewPort* m_pViewPort = nullptr;

protected:
    // The data area's x (the negative view x) and the editor's zoom.
    void FollowView() override;
};
