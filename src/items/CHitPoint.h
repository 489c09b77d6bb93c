#pragma once

// A film hit point (type 51, 120 bytes): a titled moment of the video the
// music is fitted to. The score keeps hit points as whole records in a list
// of its own; their bar and clock are found from the video time when a bar
// is drawn.

#include "model/items/CBarItem.h"
#include "model/items/TEnclosure.h"
#include "render/TFontInfo.h"

#pragma pack(push, 1)

struct CHitPoint : CBarItem
{
    static constexpr int RECORD_LENGTH = 120;
    static constexpr int TITLE_SIZE = 64;

    char m_title[TITLE_SIZE];       // 20: UTF-8 with its NUL
    std::uint8_t m_spare84[4];      // 84
    double m_videoPosition;         // 88: milliseconds
    TFontInfo m_font;               // 96: kept; drawing uses the bar-number font
    TEnclosure m_enclosure;         // 102
    std::uint8_t m_spare114[6];     // 114

    // At most 63 bytes of whole characters.
    void SetTitle (const juce::String& title);
    juce::String GetTitle() const;

    struct Ops : CBarItem::Ops
    {
        static void EditAction (CHitPoint& self);
        static void MoveTo (CHitPoint& self, const TDragStep& step);
        static void StoreFont (CHitPoint& self, const TFontInfo& font);
        static void WriteXml (const CHitPoint& self, juce::XmlElement& element);
        static void ReadXml (CHitPoint& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CHitPoint) == CHitPoint::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CHitPoint>);
STAVERLY_ASSERT_OFFSET (CHitPoint, m_videoPosition, 88)
STAVERLY_ASSERT_OFFSET (CHitPoint, m_enclosure, 102)
