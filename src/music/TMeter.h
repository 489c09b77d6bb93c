#pragma once

#include "music/FlagBits.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace juce { class XmlElement; }
class CBinStream;

// The time signature in force in a bar, with what follows from it: beat and
// bar lengths, pulses, the default beam grouping and the drawn width of the
// signature. A plain 28-byte record embedded in every bar and copied from bar
// to bar as bytes.
//
// Clocks are at 480 per quarter note; widths are score units (1/1200 inch).
// A meter whose numbers would divide by zero or give a bar longer than 32767
// clocks (a 0 in it, or 20/1) is never derived from: CalcWidth and the reader
// replace it by 4/4.
#pragma pack(push, 1)
struct TMeter
{
    std::uint8_t m_topNum;              // upper number of the signature
    std::uint8_t m_botNum;              // lower number (1, 2, 4, 8, 16 ...)
    std::int16_t m_beatClocks;          // clocks of one beat: 1920 / m_botNum
    std::int16_t m_barClocks;           // nominal bar length: m_beatClocks * m_topNum
    std::int16_t m_accentedClocks;      // equal to m_barClocks
    std::int16_t m_unAccentedClocks;    // clocks of one pulse: m_barClocks / m_numPulses
    std::uint8_t m_unitSpace;           // drawn width of the signature / 8
    std::uint8_t m_numPulses;           // counted beats of the bar (0 = derive from the numbers)
    std::uint8_t m_flags1;              // FLAG1_... bits; bit 3 is carried, bits 4-7 zero
    std::uint8_t m_flags2;              // FLAG2_... bits
    std::uint8_t m_compTop[3];          // upper numbers of a composite signature (0 ends the list)
    std::uint8_t m_compBot[3];          // lower numbers of a composite signature (0 ends the list)
    std::uint8_t m_beamPat[4];          // beam groups in eighth notes from the bar's start (0 = none further)
    std::uint8_t m_secondaryPat;        // group length of the sixteenth beam breaks
    std::uint8_t m_secondaryPat32;      // group length of the thirty-second beam breaks
    std::uint8_t m_color;               // colour index of the signature (0 = default colour)
    std::uint8_t m_reserved;

    static constexpr std::uint8_t FLAG1_COMMON_TIME = 0x01;
    static constexpr std::uint8_t FLAG1_CUT_TIME = 0x02;
    static constexpr std::uint8_t FLAG1_ALTERNATE_FONT = 0x04;

    static constexpr std::uint8_t FLAG2_SHOW_MAIN = 0x01;
    static constexpr std::uint8_t FLAG2_SHOW_COMP = 0x02;
    static constexpr std::uint8_t FLAG2_MAIN_PAREN = 0x04;
    static constexpr std::uint8_t FLAG2_COMP_PAREN = 0x08;
    static constexpr std::uint8_t FLAG2_SHOW_AT_BREAKS = 0x10;
    static constexpr std::uint8_t FLAG2_BREAK_SECONDARY = 0x20;
    static constexpr std::uint8_t FLAG2_BREAK_SECONDARY_32 = 0x40;
    static constexpr std::uint8_t FLAG2_IS_HOLLYWOOD = 0x80;

    // Meter kind codes of Init.
    static constexpr int KIND_COMMON_TIME = 0;      // 4/4 drawn as common time
    static constexpr int KIND_CUT_TIME = 1;         // 2/2 drawn as cut time
    static constexpr int KIND_2_4 = 2;
    static constexpr int KIND_3_4 = 3;
    static constexpr int KIND_4_4 = 4;
    static constexpr int KIND_5_4 = 5;
    static constexpr int KIND_6_4 = 6;
    static constexpr int KIND_3_8 = 7;
    static constexpr int KIND_6_8 = 8;
    static constexpr int KIND_9_8 = 9;
    static constexpr int KIND_12_8 = 10;

    // Sets the meter to a kind (others keep their numbers) and derives the rest.
    void Init (int kind, bool isHollywood);

    // Derives the pulses (when 0), clocks, drawn width and secondary pattern
    // (when 0) from the numbers; called after any change to them.
    void CalcWidth();

    // Sets the beam groups and the secondary pattern from the numbers.
    void SetDefaultGrouping();

    // The stored forms (WriteXml, ReadXml, ReadMac) are defined with the
    // model's attribute reader and binary stream, in notation/TMeterStorage.cpp.

    // Writes the "Meter" child of a bar's "Measure" element.
    void WriteXml (juce::XmlElement& measure) const;

    // Reads the first "Meter" child of a bar's "Measure" element and derives
    // the rest; false (meter unchanged) when the element has none.
    bool ReadXml (const juce::XmlElement& measure);

    // Reads the meter record of a bar's conditions in the binary score
    // files: numbers, the unit spacing (stored in quarters of a unit) and
    // pulses, the four clock values, three flags of the first byte, the
    // colour, eight flags of the second byte and the twelve bytes of the
    // composite numbers and beat groups; then derives the width, and the
    // spacing grows by 8. Fields an exhausted chunk cannot give read as 0.
    void ReadMac (CBinStream& stream);

    // Whether two meters are the same meter: numbers, common and cut time and
    // the composite numbers agree.
    bool IsSameMeter (const TMeter& other) const;

    // Whether the numbers can be derived from: none is 0 and the bar is at
    // most 32767 clocks long.
    bool HasValidNumbers() const;

    // The drawn width in score units of one number of a signature.
    static int NumberWidth (int number);

    // Reads one flag bit by its name.
    bool IsCommonTime() const { return (m_flags1 & FLAG1_COMMON_TIME) != 0; }
    bool IsCutTime() const { return (m_flags1 & FLAG1_CUT_TIME) != 0; }
    bool IsAlternateFont() const { return (m_flags1 & FLAG1_ALTERNATE_FONT) != 0; }
    bool IsShowMain() const { return (m_flags2 & FLAG2_SHOW_MAIN) != 0; }
    bool IsShowComp() const { return (m_flags2 & FLAG2_SHOW_COMP) != 0; }
    bool IsMainParen() const { return (m_flags2 & FLAG2_MAIN_PAREN) != 0; }
    bool IsCompParen() const { return (m_flags2 & FLAG2_COMP_PAREN) != 0; }
    bool IsShowAtBreaks() const { return (m_flags2 & FLAG2_SHOW_AT_BREAKS) != 0; }
    bool IsBreakSecondary() const { return (m_flags2 & FLAG2_BREAK_SECONDARY) != 0; }
    bool IsBreakSecondary32() const { return (m_flags2 & FLAG2_BREAK_SECONDARY_32) != 0; }
    bool IsHollywood() const { return (m_flags2 & FLAG2_IS_HOLLYWOOD) != 0; }

    // Sets or clears one flag bit by its name.
    void SetCommonTime (bool on) { SetBits (m_flags1, FLAG1_COMMON_TIME, on); }
    void SetCutTime (bool on) { SetBits (m_flags1, FLAG1_CUT_TIME, on); }
    void SetAlternateFont (bool on) { SetBits (m_flags1, FLAG1_ALTERNATE_FONT, on); }
    void SetShowMain (bool on) { SetBits (m_flags2, FLAG2_SHOW_MAIN, on); }
    void SetShowComp (bool on) { SetBits (m_flags2, FLAG2_SHOW_COMP, on); }
    void SetMainParen (bool on) { SetBits (m_flags2, FLAG2_MAIN_PAREN, on); }
    void SetCompParen (bool on) { SetBits (m_flags2, FLAG2_COMP_PAREN, on); }
    void SetShowAtBreaks (bool on) { SetBits (m_flags2, FLAG2_SHOW_AT_BREAKS, on); }
    void SetBreakSecondary (bool on) { SetBits (m_flags2, FLAG2_BREAK_SECONDARY, on); }
    void SetBreakSecondary32 (bool on) { SetBits (m_flags2, FLAG2_BREAK_SECONDARY_32, on); }
    void SetHollywood (bool on) { SetBits (m_flags2, FLAG2_IS_HOLLYWOOD, on); }
};
#pragma pack(pop)

static_assert (sizeof (TMeter) == 28);
static_assert (std::is_trivially_copyable_v<TMeter>);
static_assert (std::is_standard_layout_v<TMeter>);
static_assert (offsetof (TMeter, m_beatClocks) == 2);
static_assert (offsetof (TMeter, m_unAccentedClocks) == 8);
static_assert (offsetof (TMeter, m_unitSpace) == 10);
static_assert (offsetof (TMeter, m_flags1) == 12);
static_assert (offsetof (TMeter, m_compTop) == 14);
static_assert (offsetof (TMeter, m_compBot) == 17);
static_assert (offsetof (TMeter, m_beamPat) == 20);
static_assert (offsetof (TMeter, m_secondaryPat) == 24);
static_assert (offsetof (TMeter, m_color) == 26);
