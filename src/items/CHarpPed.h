#pragma once

// A harp pedal setting (type 38, 50 bytes): the seven pedals D C B | E F G A
// as the pedal diagram (a line with a mark above, on or below it for each
// pedal and a divider after the third) or as letters with accidentals in
// one row, two rows, or for the changed pedals only. It also carries eight
// controller numbers and values for playback.

#include "model/items/CBarItem.h"

#include <juce_graphics/juce_graphics.h>

#pragma pack(push, 1)

struct CHarpPed : CBarItem
{
    static constexpr int RECORD_LENGTH = 50;
    static constexpr int NUM_PEDALS = 7;
    static constexpr int NUM_ENTRIES = 8;
    // Display types.
    static constexpr int DIAGRAM = 0;
    static constexpr int ONE_ROW = 1;
    static constexpr int TWO_ROWS = 2;
    static constexpr int CHANGED_ONLY = 3;
    // Pedal settings.
    static constexpr int FLAT = -1;
    static constexpr int NATURAL = 0;
    static constexpr int SHARP = 1;
    // The accidentals after the letters.
    static constexpr std::uint16_t FLAT_GLYPH = 0xE260;
    static constexpr std::uint16_t NATURAL_GLYPH = 0xE261;
    static constexpr std::uint16_t SHARP_GLYPH = 0xE262;
    // The command of the harp pedal dialog.
    static constexpr int EDIT_HARP_PEDAL_COMMAND = 0x330A;
    // The letters of the pedals in their order.
    static constexpr const char* LETTERS = "DCBEFGA";

    std::int16_t m_hOffset;                // 20: sixteenths of a staff unit
    std::int16_t m_vOffset;                // 22: percent of the staff font size from the top
    std::uint8_t m_displayType;            // 24
    std::uint8_t m_change;                 // 25: bit i, pedal i changes here
    std::int8_t m_data[NUM_ENTRIES];       // 26: -1 flat, 0 natural, 1 sharp
    std::uint8_t m_ctrl[NUM_ENTRIES];      // 34
    std::uint8_t m_ctrlValue[NUM_ENTRIES]; // 42

    // The staff font size scaled by the item's percent.
    int ScaledFontSize() const;
    // The anchor point on the current staff.
    juce::Point<int> GetAnchor() const;

    struct Ops : CBarItem::Ops
    {
        static void DrawBody (CHarpPed& self, bool continuation);
        static void EditAction (CHarpPed& self);
        static void GetBounds (const CHarpPed& self, juce::Rectangle<int>& bounds);
        static int GetKind (const CHarpPed& self);
        static void SetKind (CHarpPed& self, int kind);
        static int GetHOffset (const CHarpPed& self);
        static void SetHOffset (CHarpPed& self, int value);
        static int GetVOffset (const CHarpPed& self);
        static void SetVOffset (CHarpPed& self, int value);
        static void MoveTo (CHarpPed& self, const TDragInfo& step);
        static int GetPlayController (const CHarpPed& self, int index);
        static int GetPlayControllerValue (const CHarpPed& self, int index);
        static void SetPlayValue (CHarpPed& self, int index, int value);
        static void SetPlayValue2 (CHarpPed& self, int index, int value);
        static void WriteXml (const CHarpPed& self, juce::XmlElement& element);
        static void ReadXml (CHarpPed& self, const juce::XmlElement& element);
        static void SwapMacFields (CHarpPed& self, int fileVersion, int capacity);
    };
};

#pragma pack(pop)

static_assert (sizeof (CHarpPed) == CHarpPed::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CHarpPed>);
