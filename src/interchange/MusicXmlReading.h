#pragma once

// The small readers and tables that the MusicXML import's classes share:
// integers and texts of elements and attributes as a file of any program
// writes them, placements, the semitones of the steps and the limits the
// import holds a file's values within.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

// Semitones of the steps C D E F G A B above C.
inline constexpr int STEP_SEMITONES[7] = { 0, 2, 4, 5, 7, 9, 11 };

// The latest clock a measure's items can take (the measure's clock
// fields are 16-bit); a file that runs further is held there.
inline constexpr int MAX_MEASURE_CLOCK = 32767;

// The largest size an integer of a file is taken at: far beyond any real
// value, small enough that the readers' arithmetic cannot overflow.
inline constexpr std::int64_t MAX_FILE_INT = 100000000;

// The line map of a one-line staff.
inline constexpr std::uint16_t ONE_LINE = 0x100;

// The leading integer of a text, 0 without one ("1233.5" is 1233, "3+2"
// is 3); longer numbers stop at MAX_FILE_INT either way.
int LeadingInt (const juce::String& text);

// An attribute's leading integer; the fallback when the attribute is missing.
int IntAttribute (const juce::XmlElement& element, const char* name, int fallback);

// All text inside an element.
juce::String GetElementText (const juce::XmlElement& element);

// The element's text as an integer (0 when it is not a number).
int GetElementInt (const juce::XmlElement& element);

// Whether a placement text means above / below.
bool IsPlacementAbove (const juce::String& value);
bool IsPlacementBelow (const juce::String& value);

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
