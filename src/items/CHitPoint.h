#pragma once

// A film hit point (type 51, 120 bytes): a titled moment of the video the
// music is fitted to. The score keeps hit points as whole records in a list
// of its own; their bar and clock are found from the video time when a bar
// is drawn.

#include "model/items/CBarItem.h"
#include "model/items/TEnclosure.h"
#include "render/TFontInfo.h"

#include <vector>

class CScore;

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

    // Drawn as a marker (title, and the marker glyph with the grid) while the
    // main score's time code has a row ("pos" not 0) or a grid, else as a box
    // of title, bar:beat:tick and time code.
    static bool UsesMarkerMode (const CScore& mainScore);
    // "bar:beat:tick" of the record's clock in the current measure (bar
    // counted from 1, beat from 1 in the measure's beat length).
    juce::String GetBarBeatTick() const;

    // The score file's "HitPoints" section: one "Hit" a hit point, written
    // only when the score has hit points; reading appends what it finds.
    static void WriteHitPoints (const CScore& score, juce::XmlElement& root);
    static void ReadHitPoints (CScore& score, const juce::XmlElement& root);
    // What the measure's time line asks: the times (ms) of a main score's hit
    // points, and the drawing of one of them at a clock and slot of the
    // current measure.
    static std::vector<int> GetHitPointTimes (const CScore& mainScore);
    static void DrawHitPointAt (const CScore& mainScore, int index, int clock, int slot);
    // The bounds of hit point index at a clock and slot of the current
    // measure (view units), for the measure's hit test; empty when there is
    // no such hit point.
    static juce::Rectangle<int> GetBoundsAt (const CScore& mainScore, int index, int clock, int slot);

    struct Ops : CBarItem::Ops
    {
        static void Draw (CHitPoint& self);
        static void GetBounds (const CHitPoint& self, juce::Rectangle<int>& bounds);
        static void EditAction (CHitPoint& self);
        static void MoveTo (CHitPoint& self, const TDragInfo& step);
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
