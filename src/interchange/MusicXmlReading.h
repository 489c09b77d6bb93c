#pragma once

// The small readers and tables that the MusicXML import's classes share:
// integers and texts of elements and attributes as a file of any program
// writes them, placements, fixed UTF-8 fields, the clef signs and the limits
// the import holds a file's values within.

#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

// Semitones of the steps C D E F G A B above C.
inline constexpr int STEP_SEMITONES[7] = { 0, 2, 4, 5, 7, 9, 11 };

// The clef sign table: sign, clef code.
struct TClefSign
{
    const char* sign;
    int clef;
};
inline constexpr TClefSign CLEF_SIGNS[] = {
    { "G", 0 }, { "F", 1 }, { "C", 2 }, { "A", 3 }, { "Percussion", 11 }, { "Tablature", 13 }, { "Tab", 13 },
};

// The latest clock a measure's items can take (the measure's clock
// fields are 16-bit); a file that runs further is held there.
inline constexpr int MAX_MEASURE_CLOCK = 32767;

// The farthest a length of the file is taken in page units (1/1200 inch):
// 100 inches. Real pages stay far within it; the layout's arithmetic in
// page units does not overflow below it.
inline constexpr float MAX_PAGE_UNITS = 120000.0f;

// The largest size an integer of a file is taken at: far beyond any real
// value, small enough that the readers' arithmetic cannot overflow.
inline constexpr std::int64_t MAX_FILE_INT = 100000000;

// The line map of a one-line staff.
inline constexpr std::uint16_t ONE_LINE = 0x100;

// A single-precision result truncated toward zero, held within ±limit
// (a value that no integer holds would make the cast undefined).
int TruncateToInt (float value, float limit);

// The leading integer of a text, 0 without one ("1233.5" is 1233, "3+2"
// is 3); longer numbers stop at MAX_FILE_INT either way.
int LeadingInt (const juce::String& text);

// An attribute's leading integer; the fallback when the attribute is missing.
int IntAttribute (const juce::XmlElement& element, const char* name, int fallback);

// All text inside an element.
juce::String GetElementText (const juce::XmlElement& element);

// The element's text as an integer (0 when it is not a number).
int GetElementInt (const juce::XmlElement& element);

// The first child of a name compared without letter case; null when none.
const juce::XmlElement* FindChildIgnoringCase (const juce::XmlElement& element, const char* name);

// Whether a placement text means above / below.
bool IsPlacementAbove (const juce::String& value);
bool IsPlacementBelow (const juce::String& value);

// Copies text into a fixed UTF-8 field of size bytes, cut on a
// character boundary, terminated.
void CopyUtf8 (char* field, int size, const juce::String& text);

// A value kept in a 16-bit field.
std::int16_t Clamp16 (std::int64_t value);

// A font with size 0 stands for the default text font at a size (0: its own).
TFontInfo PreferenceFont (const TFontInfo& font, int size);

// The dynamic kind a MusicXML dynamics element names, -1 for a name
// outside the table.
int DynamicIndexOf (const juce::String& name);

// Removes the first entry of a pending list that matches and hands it
// back; none when nothing matches.
template <typename TRecord, typename TMatch>
std::optional<TRecord> TakeFirst (std::vector<TRecord>& list, TMatch matches)
{
    const auto found = std::find_if (list.begin(), list.end(), matches);
    if (found == list.end())
        return std::nullopt;
    TRecord record = *found;
    list.erase (found);
    return record;
}
