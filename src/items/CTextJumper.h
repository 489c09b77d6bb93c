#pragma once

// A navigation marker (type 49, 86 bytes, on the jump fields): segno, coda,
// "To Coda", "D.S. al Coda", "D.S. al Fine", "D.C. al Coda", "D.C. al Fine"
// and "Fine", drawn as a text in which "#1" stands for the segno sign and
// "#2" for the coda sign. Kinds 0 and 1 stand at the start of their
// measure, the instructions 2-7 end at its end.

#include "items/CJumper.h"
#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

// One drawn piece of a marker's text: a run of plain characters or a sign.
struct TJumpTextPiece
{
    juce::String text;          // the run; empty for a sign
    std::uint16_t glyph = 0;    // the sign, 0 for a run
    juce::Rectangle<int> box;   // where it stands, page units
};

#pragma pack(push, 1)

struct CTextJumper : CJumper
{
    static constexpr int RECORD_LENGTH = 86;
    static constexpr int TEXT_BYTES = 32;
    static constexpr std::uint16_t SEGNO_GLYPH = 0xE047;
    static constexpr std::uint16_t CODA_GLYPH = 0xE048;
    // The baseline's height of a new marker above its anchor line.
    static constexpr int NEW_TEXT_V_OFFSET = 150;
    // Hit parts: the text, the segno sign, the coda sign.
    static constexpr int TEXT_PART = 4;
    static constexpr int SEGNO_PART = 5;
    static constexpr int CODA_PART = 6;

    std::int16_t m_textHOffset;    // 30: sixteenths of a staff unit from the anchor
    std::int16_t m_textVOffset;    // 32: baseline height above the anchor line, sixteenths
    std::int16_t m_segnoHOffset;   // 34: a segno sign's offsets within the text
    std::int16_t m_segnoVOffset;   // 36
    std::int16_t m_codaHOffset;    // 38: a coda sign's offsets within the text
    std::int16_t m_codaVOffset;    // 40
    TFontInfo m_font;              // 42: the text's font
    TFontInfo m_charFont;          // 48: the signs' font; its size sets theirs
    char m_text[TEXT_BYTES];       // 54: UTF-8, terminated

    using TPiece = TJumpTextPiece;

    // A new marker of a kind: the jump's defaults, the default text and
    // music fonts, an empty text 150 above its anchor line.
    void InitType (int kind);
    juce::String GetText() const;
    // Stores at most 31 bytes of whole characters.
    void SetText (const juce::String& text);
    // Whether the kind stands at the end of its measure.
    bool IsAnchoredAtEnd() const { return m_kind >= TO_CODA && m_kind <= FINE; }
    // The anchor on the current staff: x at the measure's start or end, y
    // on the anchor line (the staff's top line for a five-line staff).
    juce::Point<int> GetAnchor() const;
    // The pieces of the text as they are drawn (the artist measures them).
    std::vector<TPiece> LayOut() const;
    // The page box of what the mark draws: its text runs' boxes and its
    // signs' outlines, whose ink the music font's ascent and descent (a
    // sign piece's box) overreach by far. Empty when it draws nothing.
    juce::Rectangle<int> GetInkBounds() const;

    struct Ops : CJumper::Ops
    {
        static void DrawBody (CTextJumper& self, bool continuation);
        static void GetBounds (const CTextJumper& self, juce::Rectangle<int>& bounds);
        static bool PointInside (CTextJumper& self, juce::Point<int> point);
        static bool HitTestPart (CTextJumper& self, juce::Point<int> point);
        static void MoveTo (CTextJumper& self, const TDragInfo& step);
        static CBarItem* PlaceAt (CTextJumper& self, TScoreContext& start, TScoreContext& end, const TDropState& drop);
        static int GetHOffset (const CTextJumper& self);
        static void SetHOffset (CTextJumper& self, int value);
        static int GetVOffset (const CTextJumper& self);
        static void SetVOffset (CTextJumper& self, int value);
        static void SwapMacFields (CTextJumper& self, int fileVersion, int capacity);
        static void UpgradeMacRecord (CTextJumper& self, int fileVersion, int capacity);
        static void ConvertOldFont (CTextJumper& self, std::span<const TFontStorage> fontTable);
        static void WriteXml (const CTextJumper& self, juce::XmlElement& element);
        static void ReadXml (CTextJumper& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CTextJumper) == CTextJumper::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CTextJumper>);
STAVERLY_ASSERT_OFFSET (CTextJumper, m_textHOffset, JumperField::H_OFFSET)
STAVERLY_ASSERT_OFFSET (CTextJumper, m_textVOffset, JumperField::V_OFFSET)
STAVERLY_ASSERT_OFFSET (CTextJumper, m_font, 42)
STAVERLY_ASSERT_OFFSET (CTextJumper, m_text, JumperField::TEXT)
