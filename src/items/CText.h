#pragma once

// A free text (type 29, 80 bytes, then the text and either one font or the
// style block): measure, system, rehearsal, page, expression and extract-part
// texts. The shown text can add a rehearsal symbol from the score's sequence
// and the number of the bar the text stands in.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TEnclosure.h"
#include "render/TFontInfo.h"

#pragma pack(push, 1)

// One style entry of a styled text: where the style begins and its font.
struct TTextStyle
{
    std::int16_t startPosition;
    TFontInfo font;
};

// One line of a styled text: where it begins and its measures.
struct TTextBreak
{
    std::int16_t position;
    std::int16_t width;
    std::int16_t height;
    std::int16_t ascent;
};

struct CText : CBarItem
{
    static constexpr int RECORD_LENGTH = 80;
    // The most style or break entries a text holds.
    static constexpr int MAX_ENTRIES = 256;
    // Text kinds.
    static constexpr int MEASURE_TEXT = 0;
    static constexpr int SYSTEM_TEXT = 1;
    static constexpr int REHEARSAL_TEXT = 2;
    static constexpr int PAGE_TEXT = 3;
    static constexpr int EXPRESSION_TEXT = 4;
    static constexpr int EXTRACT_PART_TEXT = 5;
    static constexpr int NUM_KINDS = 6;

    std::uint8_t m_showEnclosure;   // 20
    std::uint8_t m_opaque;          // 21: the background is erased
    std::uint8_t m_noStyles;        // 22: one font behind the text
    std::uint8_t m_inConductor;     // 23: a bar-level item of the whole system
    std::uint8_t m_accidentalText;  // 24: runs drawn with accidentals
    std::uint8_t m_appendBarNumber; // 25
    std::int16_t m_align;           // 26
    std::int16_t m_textKind;        // 28: the kinds above
    std::int16_t m_location;        // 30: page texts: on which pages
    std::int16_t m_pageAlign;       // 32: page texts: 0 left, 1 centred, 2 right
    std::int16_t m_hOffset;         // 34
    std::int16_t m_vOffset;         // 36
    std::int16_t m_boxWidth;        // 38: sixteenths, cached by the layout
    std::int16_t m_boxHeight;       // 40: 0 = not laid out yet
    std::int16_t m_repelHOffset;    // 42
    std::int16_t m_repelVOffset;    // 44
    std::int16_t m_pageNumber;      // 46: page texts; negative = the first page
    std::int16_t m_dataLength;      // 48: text bytes with the NUL, even
    std::int16_t m_sequenceStart;   // 50: -1 no symbol, 0 continue, n restart at n
    std::int16_t m_sequenceNumber;  // 52: 0-based, given by the score
    std::int8_t m_sequenceType;     // 54
    std::uint8_t m_spare55;         // 55
    std::int32_t m_baseLine;        // 56: kept, not used
    TEnclosure m_enclosure;         // 60
    std::int16_t m_mainHOffset;     // 72: offsets in the main score when linked
    std::int16_t m_mainVOffset;     // 74
    std::int32_t m_lineSpacing;     // 76: percent

    // The name of a text kind as lists show it; empty outside 0-5.
    static juce::String GetKindName (int kind);
    // The rehearsal symbol of a sequence number in a sequence style (empty
    // for styles 4 and above, which replace the text by the number).
    static juce::String GetRehearsalSymbol (int sequenceNumber, int sequenceType);

    // Stores the text behind the fixed record with its NUL; dataLength
    // becomes the byte count + 1 rounded up to even. The caller has made the
    // record long enough.
    void SetText (const juce::String& text);
    // The stored text.
    juce::String GetText() const;
    // The text as shown in a bar of the displayed score (-1: its current bar).
    juce::String GetDisplayText (int barIndex) const;

    // The single font behind the text; null for a styled text.
    TFontInfo* GetSingleFont();
    const TFontInfo* GetSingleFont() const;
    // The style block's counts and entries; 0 and null for a single-font text
    // or a block that does not lie inside the record.
    int GetNumStyles() const;
    int GetNumBreaks() const;
    TTextStyle* GetStyle (int index);
    const TTextStyle* GetStyle (int index) const;
    TTextBreak* GetBreak (int index);
    const TTextBreak* GetBreak (int index) const;
    // The natural record length of a styled text with these counts.
    int StyledLength (int numStyles, int numBreaks) const;

    bool IsStaffBound() const;
    // While a part score is shown, keeps the moves of this copy (offsets
    // less the main score's) as a part alteration of the main score.
    void RecordAlteration() const;
    // Remembers the offsets as the main score's; an alteration record's
    // first two values are then added to them.
    void LinkOffsets (const CItemAltered* altered);

    struct Ops : CBarItem::Ops
    {
        static void DrawBody (CText& self, bool continuation);
        static void EditAction (CText& self);
        static void GetBounds (const CText& self, juce::Rectangle<int>& bounds);
        static bool HitTestPart (CText& self, juce::Point<int> point);
        static bool PointInside (CText& self, juce::Point<int> point);
        static bool IsTrackItem (const CText& self);
        static void Drop (CText& self, TDropState& drop);
        static CBarItem* MoveToBar (CText& self, const TItemPlace& place);
        static CBarItem* PlaceAt (CText& self, TScoreContext& start, TScoreContext& end, const TDropState& drop);
        static void ConvertOldFont (CText& self, std::span<const TFontStorage> fontTable);
        static int GetSize (const CText& self);
        static int GetKind (const CText& self);
        static void SetKind (CText& self, int kind);
        static int GetHOffset (const CText& self);
        static int GetVOffset (const CText& self);
        static void SetHOffset (CText& self, int value);
        static void SetVOffset (CText& self, int value);
        static bool IsRehearsalText (const CText& self);
        static bool IsSystemText (const CText& self);
        static int GetPageNumber (const CText& self);
        static void SetPageNumber (CText& self, int page);
        static void GetTextBlock (const CText& self, std::uint8_t* block);
        static void SetTextBlock (CText& self, const std::uint8_t* block);
        static void ApplyAlteredOffsets (CText& self, const CItemAltered& altered);
        static void ClearRepel (CText& self);
        static void Repel (CText& self, int dx, int dy);
        static void StoreFont (CText& self, const TFontInfo& font);
        static bool OverlapsRect (const CText& self, const juce::Rectangle<int>& rect);
        static void BeginDrag (CText& self, const TDragInfo& press);
        static void MoveTo (CText& self, const TDragInfo& step);
        static void WriteXml (const CText& self, juce::XmlElement& element);
        static void ReadXml (CText& self, const juce::XmlElement& element);
        static void ReadMacBody (CText& self, CBinStream& stream, int capacity);
    };
};

#pragma pack(pop)

// The text being dragged, and the horizontal distance a text that is not a
// page item has been dragged so far (added to its origin while drawn).
extern CText* gDragText;
extern int gDragTextDX;

// Forgets the text drag.
void ResetTextDrag();

static_assert (sizeof (CText) == CText::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CText>);
STAVERLY_ASSERT_OFFSET (CText, m_textKind, 28)
STAVERLY_ASSERT_OFFSET (CText, m_inConductor, TextField::IN_CONDUCTOR)
STAVERLY_ASSERT_OFFSET (CText, m_dataLength, 48)
STAVERLY_ASSERT_OFFSET (CText, m_baseLine, 56)
STAVERLY_ASSERT_OFFSET (CText, m_enclosure, 60)
STAVERLY_ASSERT_OFFSET (CText, m_lineSpacing, 76)
