/*
 * Keeps the markers header in line with the graphic editor's scroll position and zoom.
 */
#include "ui/graphic/CGraphicDataHeader.h"

#include "ui/graphic/CGraphicViewPort.h"

// See the header.
void CGraphicDataHeader::FollowView()
{
    if (m_pViewPort == nullptr)
        return;
    m_zoom = m_pViewPort->m_hZoom;
    PlaceOrigin (-m_pViewPort->getViewPositionX(), 0);
}
