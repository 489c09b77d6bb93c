#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The engraver settings: the numeric rules by which a score is laid out and
// drawn. 55 consecutive 16-bit words in a fixed order (the preferences store
// them as 55 numbered values and the binary "ENGR" chunk fills words 3 to 32
// as one run). Distances marked "spaces x 100" are hundredths of a staff
// space; the ...Units values are line thicknesses; ...Pct values percent.
// The reserved words have no XML attribute and no default: only the binary
// chunk and the numbered preferences values write them.
// A default-constructed record holds the factory values.
struct TEngraverSettings
{
    std::int16_t barsPerLine = 4;          // word 1: bars per system
    std::int16_t linesPerPage = 5;         // word 2: systems per page
    std::int16_t staffSpace = 700;         // word 3: between staves, spaces x 100
    std::int16_t systemSpace = 1200;       // word 4: between systems, spaces x 100
    std::int16_t groupSpace = 800;         // word 5: between staff groups, spaces x 100
    std::int16_t emptyBarMinSpace = 1400;  // word 6: least width of an empty bar, spaces x 100
    std::int16_t reserved7[2] = {};        // words 7, 8
    std::int16_t barLineUnits = 12;        // word 9
    std::int16_t beamGapUnits = 25;        // word 10: gap between stacked beams
    std::int16_t beamLineUnits = 50;       // word 11: beam thickness
    std::int16_t stemLineUnits = 12;       // word 12
    std::int16_t staffLineUnits = 12;      // word 13
    std::int16_t legerLineUnits = 12;      // word 14
    std::int16_t reserved15[2] = {};       // words 15, 16
    std::int16_t staffIndent = 1800;       // word 17
    std::int16_t barToClef = 100;          // word 18: element gaps, spaces x 100
    std::int16_t barToOther = 100;         // word 19
    std::int16_t clefToNote = 200;         // word 20
    std::int16_t clefToOther = 100;        // word 21
    std::int16_t keyToNote = 250;          // word 22
    std::int16_t keyToOther = 250;         // word 23
    std::int16_t meterToOther = 250;       // word 24
    std::int16_t endOfBarSpace = 100;      // word 25
    std::int16_t hyphenSpaces = 8;         // word 26: spacing of lyric hyphens
    std::int16_t bracketToName = 100;      // word 27
    std::int16_t reserved28[5] = {};       // words 28 to 32
    std::int16_t accToNote = 0;            // word 33
    std::int16_t accGap = 0;               // word 34
    std::int16_t gracePct = 60;            // word 35
    std::int16_t smallClefPct = 65;        // word 36
    std::int16_t minMultiBar = 2;          // word 37: fewest empty bars of a multi-bar rest
    std::int16_t maxMultiBar = 16;         // word 38
    std::int16_t hairpinThickness = 16;    // word 39
    std::int16_t tieXOffset = 25;          // word 40
    std::int16_t tieYOffset = 25;          // word 41
    std::int16_t tieHeight = 50;           // word 42
    std::int16_t tieThickness = 16;        // word 43
    std::int16_t slurThickness = 16;       // word 44
    std::int16_t slurXOffset = 12;         // word 45
    std::int16_t slurYOffset = 40;         // word 46
    std::int16_t slurStemXOffset = 30;     // word 47
    std::int16_t slurStemYOffset = -50;    // word 48
    std::int16_t tupletThickness = 12;     // word 49
    std::int16_t tupletSide = 0;           // word 50: 0 beam or stem side, 1 head side, 2 above, 3 below
    std::uint8_t tupletAvoidStaff = 1;     // word 51, first byte: tuplets outside the staff (0 or 1)
    std::uint8_t tupletSpare = 0;          // word 51, second byte
    std::int16_t dynamicAlign = 1;         // word 52
    std::int16_t dynamicHOffset = 0;       // word 53
    std::int16_t cueNotePct = 75;          // word 54
    std::int16_t cueTextPct = 75;          // word 55

    static constexpr int NUM_WORDS = 55;
};

static_assert (sizeof (TEngraverSettings) == TEngraverSettings::NUM_WORDS * 2);
static_assert (std::is_trivially_copyable_v<TEngraverSettings>);
static_assert (offsetof (TEngraverSettings, barLineUnits) == 16);
static_assert (offsetof (TEngraverSettings, staffIndent) == 32);
static_assert (offsetof (TEngraverSettings, accToNote) == 64);
static_assert (offsetof (TEngraverSettings, tupletAvoidStaff) == 100);
static_assert (offsetof (TEngraverSettings, cueTextPct) == 108);

// The program-wide copy of the displayed score's engraver settings; layout
// and drawing read their spacing from it.
extern TEngraverSettings gEngraver;

// Writes the factory value of every field that has one; the reserved words
// keep what they hold.
void SetEngraverDefaults (TEngraverSettings& settings);

// Sets the 46 attributes of the settings on the caller's element.
void WriteEngraverSettings (const TEngraverSettings& settings, juce::XmlElement& element);

// Reads the attributes the element has (exact names); a missing attribute
// keeps its field. Numbers are cut to 16 bits, "tupletAvoidStaff" is a flag.
void ReadEngraverSettings (TEngraverSettings& settings, const juce::XmlElement& element);

// Brings gEngraver back to the factory defaults.
void ResetEngraverGlobals();
