#pragma once

// A glissando (type 21, 102 bytes): a straight or wavy line from one note
// head to a later one, optionally labelled along the line ("gliss." by
// default), with the scale that playback walks between the two pitches.
// Its notes' head parts carry "glissOut" and "glissIn".

#include "items/CTieType.h"
#include "render/TFontInfo.h"
#include "render/TFontStorage.h"

#include <span>

#pragma pack(push, 1)

struct CGlissando : CTieType
{
    static constexpr int RECORD_LENGTH = 102;
    static constexpr int TEXT_BYTES = 32;
    static constexpr int NUM_CHILD_OFFSETS = 5;
    // Line styles (byte 38).
    static constexpr int STRAIGHT = 0;
    static constexpr int WAVY = 1;
    // Handles: 0 start, 1 the middle (the whole line), 100 end, 3 the text.
    static constexpr int MIDDLE_HANDLE = 1;
    static constexpr int TEXT_HANDLE = 3;
    static constexpr int END_HANDLE = 100;
    static constexpr std::uint16_t WAVY_GLYPH = 0xEAA9;
    // The command that edits a glissando ("Edit Glissando").
    static constexpr int EDIT_GLISSANDO_COMMAND = 13062;
    // The text and font size a glissando gets when it has none.
    static constexpr const char* DEFAULT_TEXT = "gliss.";
    static constexpr int DEFAULT_FONT_SIZE = 9;

    std::uint8_t m_scaleType;                       // 40: 0 diatonic, 1 chromatic, 2 white keys, 3 last harp pedals
    std::uint8_t m_lineThickness;                   // 41: sixteenths, staff-scaled
    std::uint8_t m_hasText;                         // 42
    std::uint8_t m_reserved[7];                     // 43
    std::int16_t m_txHOffset;                       // 50
    std::int16_t m_txVOffset;                       // 52: positive moves the text up
    char m_text[TEXT_BYTES];                        // 54: UTF-8, zero-terminated
    TFontInfo m_font;                               // 86
    std::int16_t m_childOffsets[NUM_CHILD_OFFSETS]; // 92: part-score offsets

    // The text, and storing one (at most 31 bytes of whole characters).
    juce::String GetText() const;
    void SetText (const juce::String& text);
    // Sets the line style to 0 or 1; other values change nothing.
    void SetWavy (int style);
    // Fills in the text and font a glissando without them gets.
    void FillDefaults();
    // Given a linked glissando (a part's), takes its five child offsets;
    // given none, clears them.
    void CopyChildOffset (const CGlissando* other);

    // The offsets with the child offsets added in a part score.
    void GetGlissandoOffsets (int& startH, int& startV, int& endH, int& endV) const;
    // Start, middle, end and (with text) the text anchor.
    int GetShapePoints (juce::Point<int>* points, int capacity);
    // The line and the text along it.
    void DrawShape (const juce::Point<int>* points, int count);
    void DrawText (juce::Point<int> p0, juce::Point<int> p2);

    struct Ops : CTieType::Ops
    {
        static void EditAction (CGlissando& self);
        static void SyncFromPart (CGlissando& self, const CBarItem& partItem);
        static bool HitTestPart (CGlissando& self, juce::Point<int> point);
        static void MoveTo (CGlissando& self, const TDragInfo& step);
        static void Delete (CGlissando& self);
        static void WriteXml (const CGlissando& self, juce::XmlElement& element);
        static void ReadXml (CGlissando& self, const juce::XmlElement& element);
        static void SwapMacFields (CGlissando& self, int fileVersion, int capacity);
        static void UpgradeMacRecord (CGlissando& self, int fileVersion, int capacity);
        static void ConvertOldFont (CGlissando& self, std::span<const TFontStorage> fontTable);
    };
};

#pragma pack(pop)

static_assert (sizeof (CGlissando) == CGlissando::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CGlissando>);
STAVERLY_ASSERT_OFFSET (CGlissando, m_txHOffset, 50)
STAVERLY_ASSERT_OFFSET (CGlissando, m_text, 54)
STAVERLY_ASSERT_OFFSET (CGlissando, m_font, 86)
STAVERLY_ASSERT_OFFSET (CGlissando, m_childOffsets, 92)
