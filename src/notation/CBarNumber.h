#pragma once

// A bar-number item (type 10, 56 bytes): from the measure whose bar-level
// list holds it on, which measures show a number (first of each system,
// every n-th, none), numbers or letters, prefixes, placement and
// enclosure. The later measures find it through their numbering bar
// (CBar::GetBarNumberItem); the measures keep their own offsets of the
// number and each staff its own distance.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TEnclosure.h"
#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

struct CBar;
struct CItemAltered;
struct CStaff;

#pragma pack(push, 1)

struct CBarNumber : CBarItem
{
    static constexpr int RECORD_LENGTH = 56;
    // Bits of m_options.
    static constexpr std::uint8_t SHOW_ENCLOSURE = 0x01;
    static constexpr std::uint8_t USE_CHAR = 0x02;       // letters instead of numbers
    static constexpr std::uint8_t DOUBLE_UP = 0x04;      // A ... Z, AA, BB ... instead of AA, AB ...
    static constexpr int JUSTIFY_SHIFT = 3;              // bits 3-4: 0 left, 1 centred, 2 right
    static constexpr int POSITION_SHIFT = 5;             // bits 5-6: 0 bar's left, 1 centre, 2 right edge
    // Which bars show a number (m_kind).
    static constexpr int FIRST_IF_SYSTEM_ASKS = 0;
    static constexpr int FIRST_OF_SYSTEM = 1;
    static constexpr int EVERY_INTERVAL = 2;
    static constexpr int NONE = 3;
    // The command of the bar-number settings.
    static constexpr int SETTINGS_COMMAND = 13056;

    std::uint8_t m_options;        // 20: bits above
    std::uint8_t m_track;          // 21: track of the first staff showing the number (drawing keeps it)
    std::uint8_t m_kind;           // 22: "type"
    std::uint8_t m_startChar;      // 23: "A" or "a": first letter and the letters' case
    std::int16_t m_hOffset;        // 24: score units, added to the bar's own offset
    std::int16_t m_vOffset;        // 26: hundredths of the staff's music-font size
    std::int16_t m_numberOffset;   // 28: added to the bar's number
    std::int16_t m_textWidth;      // 30: width of the last drawn text, view units
    std::int16_t m_interval;       // 32: a number every interval bars (below 2: every bar)
    std::uint8_t m_prefix0;        // 34: 0 = none
    std::uint8_t m_prefix1;        // 35: only after m_prefix0
    TFontInfo m_font;              // 36: stored and written, the score's font draws
    TEnclosure m_enclosure;        // 42
    std::uint8_t m_onTop;          // 54: also on the system's top staff
    std::uint8_t m_onBottom;       // 55: also on its bottom staff

    // A new item's settings: first bar of every system, "A", 300 below... above
    // (vOffset -300), every bar, on the top staff, the given font.
    void InitDefaults (const TFontInfo& font);

    bool ShowsEnclosure() const { return (m_options & SHOW_ENCLOSURE) != 0; }
    bool UsesChar() const { return (m_options & USE_CHAR) != 0; }
    bool DoublesUp() const { return (m_options & DOUBLE_UP) != 0; }
    int GetJustification() const { return (m_options >> JUSTIFY_SHIFT) & 3; }
    int GetPosition() const { return (m_options >> POSITION_SHIFT) & 3; }
    void SetOption (std::uint8_t bit, bool on);
    void SetJustification (int value);
    void SetPosition (int value);

    // Whether a measure shows its number under the item in force there
    // (its own, else its numbering bar's); type 2 with an interval below 2
    // stores 1.
    static bool ShowsNumberInBar (CBar& bar);
    // The label of the n-th bar from the item (n 0 in its own bar) whose
    // count number is actualNumber: prefixes, then letters or the number.
    juce::String GetText (int n, int actualNumber) const;
    // The letters of bar n after the start letter.
    juce::String GetLetters (int n) const;

    // Takes the font's id and style and keeps its own size.
    void SetFontKeepSize (const TFontInfo& font);
    // The 12-byte enclosure in and out.
    void GetEnclosure (TEnclosure& out) const { out = m_enclosure; }
    void SetEnclosure (const TEnclosure& enclosure) { m_enclosure = enclosure; }
    void SetShowEnclosure (bool on) { SetOption (SHOW_ENCLOSURE, on); }
    // The enclosure's pen, sixteenths of an item unit.
    void SetThickness (int value) { m_enclosure.enclThickness = static_cast<std::int16_t> (value); }

    // In a part score: the enclosure's horizontal and vertical shift and the
    // current measure's two offsets of the number, kept as the main score's
    // alteration of this item.
    void StorePartAlteration();
    // Takes those four values back when the part is shown.
    void ApplyPartAlteration (const CItemAltered& altered);

    // The staff whose track shows the number first; null without one.
    CStaff* FindMainStaff (CBar& bar);
    // The box of the text on a staff (view units).
    juce::Rectangle<int> GetTextBox (CBar& bar, CStaff& staff, bool forBounds) const;

    // Lets the XML reader and writer list the fields once.
    template <typename TFields>
    static void ForEachField (CBarNumber& self, TFields& f);

    struct Ops : CBarItem::Ops
    {
        static void Draw (CBarNumber& self);
        static void EditAction (CBarNumber& self);
        static bool PointInside (CBarNumber& self, juce::Point<int> point);
        static void GetBounds (const CBarNumber& self, juce::Rectangle<int>& bounds);
        static int GetKind (const CBarNumber& self);
        static void SetKind (CBarNumber& self, int kind);
        static int GetHOffset (const CBarNumber& self);
        static void SetHOffset (CBarNumber& self, int value);
        static int GetVOffset (const CBarNumber& self);
        static void SetVOffset (CBarNumber& self, int value);
        static void MoveTo (CBarNumber& self, const TDragInfo& step);
        static void SwapMacFields (CBarNumber& self, int fileVersion, int capacity);
        static void ReadMacBody (CBarNumber& self, CBinStream& stream, int capacity);
        static void WriteXml (const CBarNumber& self, juce::XmlElement& element);
        static void ReadXml (CBarNumber& self, const juce::XmlElement& element);
        static void ConvertOldFont (CBarNumber& self, std::span<const TFontStorage> fontTable);
        static void LinkStaff (CBarNumber& self);
        static void Drop (CBarNumber& self, TDropState& drop);
        static void ApplyAlteredOffsets (CBarNumber& self, const CItemAltered& altered);
    };
};

#pragma pack(pop)

static_assert (sizeof (CBarNumber) == CBarNumber::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CBarNumber>);
STAVERLY_ASSERT_OFFSET (CBarNumber, m_options, 20)
STAVERLY_ASSERT_OFFSET (CBarNumber, m_hOffset, 24)
STAVERLY_ASSERT_OFFSET (CBarNumber, m_numberOffset, 28)
STAVERLY_ASSERT_OFFSET (CBarNumber, m_interval, 32)
STAVERLY_ASSERT_OFFSET (CBarNumber, m_font, 36)
STAVERLY_ASSERT_OFFSET (CBarNumber, m_enclosure, 42)
STAVERLY_ASSERT_OFFSET (CBarNumber, m_onTop, 54)
