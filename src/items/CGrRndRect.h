#pragma once

// A rounded rectangle graphic (type 66, 78 bytes): the graphic's record and
// the corner radius (view units, "radius").

#include "items/CGraphic.h"

#pragma pack(push, 1)

struct CGrRndRect : CGraphic
{
    static constexpr int RECORD_LENGTH = 78;

    std::int16_t m_radius;   // 76

    // Fills the rounded box with the paper pattern.
    void FillRoundShape (const CRect& box);
    // "radius", always written.
    void WriteRadius (juce::XmlElement& element) const;
    // "radius"; the radius is kept when it is missing.
    void ReadRadius (const juce::XmlElement& element);
};

#pragma pack(pop)

static_assert (sizeof (CGrRndRect) == CGrRndRect::RECORD_LENGTH);
STAVERLY_ASSERT_OFFSET (CGrRndRect, m_radius, 76)
