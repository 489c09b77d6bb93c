#pragma once

// The enclosure sub-record embedded in text-like items (texts, page texts,
// bar numbers, expressions, hit points): the frame drawn around the text.

#include "model/items/ItemTypes.h"

#include <juce_core/juce_core.h>

#pragma pack(push, 1)

struct TEnclosure
{
    // 0 rectangle, 1 rounded rectangle, 2 oval, 3 none, 4-10 glyph frames.
    std::int8_t enclType;
    // Not used by the enclosure.
    std::uint8_t spare;
    // Margins around the text, 1/16 of an item unit.
    std::int16_t hMargin;
    std::int16_t vMargin;
    // Shift of the frame, 1/16 of an item unit.
    std::int16_t hShift;
    std::int16_t vShift;
    // Pen thickness, 1/16 of an item unit.
    std::int16_t enclThickness;

    // Writes "enclType", "enclThickness" and "enclBounds" ("hShift vShift
    // hMargin vMargin").
    void WriteXml (juce::XmlElement& element) const;

    // Reads them back: a missing "enclType" gives 0 (rectangle), missing
    // "enclThickness" or "enclBounds" keep their fields.
    void ReadXml (const juce::XmlElement& element);
};

#pragma pack(pop)

static_assert (sizeof (TEnclosure) == 12);
static_assert (std::is_trivially_copyable_v<TEnclosure>);
STAVERLY_ASSERT_OFFSET (TEnclosure, enclType, 0)
STAVERLY_ASSERT_OFFSET (TEnclosure, hMargin, 2)
STAVERLY_ASSERT_OFFSET (TEnclosure, vMargin, 4)
STAVERLY_ASSERT_OFFSET (TEnclosure, hShift, 6)
STAVERLY_ASSERT_OFFSET (TEnclosure, vShift, 8)
STAVERLY_ASSERT_OFFSET (TEnclosure, enclThickness, 10)
