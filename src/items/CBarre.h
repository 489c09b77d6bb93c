#pragma once

// A guitar barre (type 34, 92 bytes) on the bend record: an optional text
// of a partial-barre fraction (the bend's amount: 2 gives 1 over 3, 3 gives
// 1 over 2, 4 gives 2 over 3, any other v gives v over 6), a letter ('A' +
// the letter style, none for style 0) and the fret in Roman numerals,
// followed by a line in its line style to the barre's end, which may end in
// a hook. Barres carry no intermediate points.

#include "items/CBend.h"

#pragma pack(push, 1)

struct CBarre : CBend
{
    static constexpr int BARRE_LENGTH = 92;
    // Bits of the flag byte (byte 91).
    static constexpr std::uint8_t SHOW_BRACKETS = 0x01;
    static constexpr std::uint8_t SHOW_TEXT = 0x02;
    static constexpr int LINE_TYPE_SHIFT = 2;    // bits 2-4
    static constexpr int LETTER_STYLE_SHIFT = 5; // bits 5-7
    // The fret in bits 3-7 of the fret byte.
    static constexpr int FRET_SHIFT = 3;
    // The kind whose double-click opens the barre editor and whose text is on.
    static constexpr int ORDINARY = 0;
    // The shortest barre inside one measure, slots.
    static constexpr int MIN_SLOTS = 80;
    // The command of "Edit Barre".
    static constexpr int EDIT_BARRE_COMMAND = 13057;

    std::uint8_t m_fretByte;     // 90
    std::uint8_t m_barreFlags;   // 91

    int GetFret() const { return m_fretByte >> FRET_SHIFT; }
    void SetFret (int fret);
    int GetLineType() const { return (m_barreFlags >> LINE_TYPE_SHIFT) & 7; }
    void SetLineType (int type);
    int GetLetterStyle() const { return (m_barreFlags >> LETTER_STYLE_SHIFT) & 7; }
    void SetLetterStyle (int style);
    bool HasFlag (std::uint8_t flag) const { return (m_barreFlags & flag) != 0; }
    void SetFlag (std::uint8_t flag, bool on);

    // The fret in Roman numerals ("" for 0): "X" per ten, then IX, V and
    // I's, IV, or I's.
    static juce::String RomanFret (int fret);
    // The fraction's numerator and denominator for an amount (0: none).
    static void Fraction (int amount, int& numerator, int& denominator);
    // The letter and the numeral.
    juce::String GetText() const;

    // A new barre of a kind (the current tool's symbol) at a placement.
    void InitFromPlacement (int voice, int clock, int slot, int staff, int staffPos, int kind);
    // Start, middle at the end's height, end: answers 3.
    int GetBarrePoints (juce::Point<int>* points, int capacity);
    // The fraction, the text, the line and the hook. A barre shorter than
    // MIN_SLOTS in its own measure is lengthened to it first (the record
    // changes), its line then not drawn.
    void DrawShape (const juce::Point<int>* points, int count);

    struct Ops : CBend::Ops
    {
        static void EditAction (CBarre& self);
        static int GetSize (const CBarre& self);
        static bool HitTestPart (CBarre& self, juce::Point<int> point);
        static void MoveTo (CBarre& self, const TDragInfo& step);
        static void WriteXml (const CBarre& self, juce::XmlElement& element);
        static void ReadXml (CBarre& self, const juce::XmlElement& element);
        static void SwapMacFields (CBarre& self, int fileVersion, int capacity);
        static void UpgradeMacRecord (CBarre& self, int fileVersion, int capacity);
    };
};

#pragma pack(pop)

static_assert (sizeof (CBarre) == CBarre::BARRE_LENGTH);
STAVERLY_ASSERT_OFFSET (CBarre, m_fretByte, 90)
STAVERLY_ASSERT_OFFSET (CBarre, m_barreFlags, 91)
