#include "commands/CListMainView.h"

// Both panes shown.
CListMainView::CListMainView()
{
    addAndMakeVisible (m_header);
    addAndMakeVisible (m_list);
}

// The header keeps its height; the list takes what is left.
void CListMainView::resized()
{
    m_header.setBounds (0, 0, getWidth(), CListHeader::HEIGHT);
    m_list.setBounds (0, CListHeader::HEIGHT, getWidth(), std::max (0, getHeight() - CListHeader::HEIGHT));
}
