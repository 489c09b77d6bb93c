#include "items/CGrRndRect.h"

#include "model/items/CXmlAttr.h"
#include "render/CArtist.h"

// The paper pattern inside the rounded box.
void CGrRndRect::FillRoundShape (const CRect& box)
{
    gArtist->FillPatternRoundedRect (box, static_cast<float> (m_radius));
}

// Always written.
void CGrRndRect::WriteRadius (juce::XmlElement& element) const
{
    CXmlAttr::SetInt (element, "radius", m_radius);
}

// Kept when missing.
void CGrRndRect::ReadRadius (const juce::XmlElement& element)
{
    m_radius = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "radius", m_radius));
}
