#include "ui/graphic/CPianoViewport.h"

#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CGraphicViewPort.h"

// No scroll bars, scrolling without them allowed both ways.
CPianoViewport::CPianoViewport()
{
    setName ("Piano Viewport");
    setScrollBarsShown (false, false, true, true);
}

// See the header.
int CPianoViewport::GetYForPitch (int pitch) const
{
    const int row = m_pData != nullptr && m_pData->m_pInfo != nullptr ? m_pData->m_pInfo->m_rowHeight : 14;
    return row * (127 - pitch) - getHeight() / 2;
}

// See the header; the piano keys take the roll's view y.
void CPianoViewport::visibleAreaChanged (const juce::Rectangle<int>&)
{
    if (m_pData != nullptr && m_pData->m_pViewPort != nullptr && isVisible())
        m_pData->m_pViewPort->SetPianoScrollStart (getViewPositionY());
    // The keys scroll with the roll.
    if (m_pData != nullptr && m_pData->m_pInfo != nullptr)
    {
        m_pData->m_pInfo->m_pianoKeys.m_scrollY = getViewPositionY();
        m_pData->m_pInfo->m_pianoKeys.repaint();
    }
}
