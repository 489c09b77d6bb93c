#pragma once

// One syllable of a lyric verse (type 24, 44 bytes and its text), at a note
// position of a staff and voice. It stands on the staff's row for its
// verse, centred under the note unless it starts at the note, and draws
// what joins it to the next syllable: hyphens over the gap, an extender
// line under the following notes, or elision arcs where its text holds
// "^". The text lies behind the fixed record as UTF-8 with its NUL,
// dataLength bytes rounded up to even.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"
#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

#pragma pack(push, 1)

struct CLyric : CBarItem
{
    static constexpr int RECORD_LENGTH = 44;
    // The most text bytes a syllable keeps (its NUL not counted).
    static constexpr int MAX_TEXT_BYTES = 255;
    static constexpr int MAX_RECORD_LENGTH = RECORD_LENGTH + MAX_TEXT_BYTES + 1;
    static constexpr int NUM_VERSES = 8;
    // Flag bits.
    static constexpr std::uint8_t IS_DASH = 0x01;
    static constexpr std::uint8_t HAS_UNDERLINE = 0x02;
    static constexpr std::uint8_t CROSSES_BAR = 0x04;
    static constexpr std::uint8_t TEXT_STORED = 0x08;
    static constexpr std::uint8_t SHOW_VERSE = 0x10;
    static constexpr std::uint8_t TIE_OUT = 0x20;
    // Hit parts: the text, the hyphens.
    static constexpr int TEXT_PART = 0;
    static constexpr int HYPHEN_PART = 1;

    std::uint8_t m_lyricFlags;        // 20: the bits above
    std::uint8_t m_numNotes;          // 21: notes the extender runs under
    std::int16_t m_hOffset;           // 22: sixteenths of a staff unit from the slot's x
    std::int16_t m_vOffset;           // 24: percent of the staff font size below the verse row
    std::int16_t m_dashOffset;        // 26: sideways shift of the hyphens, sixteenths
    std::int16_t m_endBar;            // 28: measures after its own where the extender ends
    std::int16_t m_dataLength;        // 30: text bytes behind the record, NUL included, even
    std::int16_t m_verse;             // 32: 0 the first verse
    TFontInfo m_font;                 // 34: size 0 takes the score's lyric font
    std::int16_t m_childOffset[2];    // 40: added in a part score

    bool HasFlag (std::uint8_t bit) const { return (m_lyricFlags & bit) != 0; }
    void SetFlag (std::uint8_t bit, bool on);
    // The verse row, held to the staff's eight rows.
    int GetVerseRow() const;
    // Centred under the note unless it shows its verse number, has an
    // extender or is tied on.
    bool IsCentred() const;
    juce::String GetText() const;
    // Stores the text (at most 255 bytes of whole characters and its NUL)
    // behind the record and sets dataLength and the length; the record must
    // have room for RECORD_LENGTH + the even text length.
    void SetText (const juce::String& text);
    // The record length its text needs.
    static int LengthFor (const juce::String& text);
    // The font drawn: its own, or the score's lyric font.
    TFontInfo GetDrawFont() const;
    // The syllable's x (before centring) and baseline y on the current staff.
    juce::Point<int> GetPosition() const;
    // The number of hyphens over a gap: at least one, however narrow the
    // gap or small the spacing.
    static int HyphenCount (float gap, float fontSize, int spacing);
    void CopyChildOffset (const CLyric* source);
    // A record of the version-2 files copied in: the flags it may carry
    // (its text comes later from the file's lyric lines), its offsets, the
    // score's lyric font, no part offsets and the fixed length.
    void ConvertV2();

    struct Ops : CBarItem::Ops
    {
        static void DrawBody (CLyric& self, bool continuation);
        static void GetBounds (const CLyric& self, juce::Rectangle<int>& bounds);
        static bool HitTestPart (CLyric& self, juce::Point<int> point);
        static int GetSize (const CLyric& self);
        static int GetHOffset (const CLyric& self);
        static void SetHOffset (CLyric& self, int value);
        static int GetVOffset (const CLyric& self);
        static void SetVOffset (CLyric& self, int value);
        static int GetBarSpan (const CLyric& self);
        static void MoveTo (CLyric& self, const TDragInfo& step);
        static void Drop (CLyric& self, TDropState& drop);
        static void Nudge (CLyric& self, int dx, int dy);
        static void SwapMacFields (CLyric& self, int fileVersion, int capacity);
        static bool IsCopyable (const CLyric& self);
        static bool IsMovable (const CLyric& self);
        static void StoreFont (CLyric& self, const TFontInfo& font);
        static void SyncFromPart (CLyric& self, const CBarItem& partItem);
        static void ConvertOldFont (CLyric& self, std::span<const TFontStorage> fontTable);
        static void WriteXml (const CLyric& self, juce::XmlElement& element);
        static void ReadXml (CLyric& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CLyric) == CLyric::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CLyric>);
STAVERLY_ASSERT_OFFSET (CLyric, m_hOffset, LyricField::H_OFFSET)
STAVERLY_ASSERT_OFFSET (CLyric, m_vOffset, LyricField::V_OFFSET)
STAVERLY_ASSERT_OFFSET (CLyric, m_dataLength, 30)
STAVERLY_ASSERT_OFFSET (CLyric, m_verse, LyricField::VERSE)
STAVERLY_ASSERT_OFFSET (CLyric, m_font, LyricField::FONT)
STAVERLY_ASSERT_OFFSET (CLyric, m_childOffset, 40)
