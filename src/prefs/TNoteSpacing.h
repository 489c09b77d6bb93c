#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <type_traits>

// The note-spacing table: how much horizontal room a note or rest of each
// duration takes. Eight duration entries in the order breve, whole, half,
// quarter, eighth, sixteenth, thirty-second, sixty-fourth, each holding a
// normal, a dotted and a triplet width and a fourth word that only the
// presets write (0); then the space around grace notes and the extra space
// after the last grace note. All widths in hundredths of a staff space.
// A default-constructed table is preset 0 at factor 1.0 with 50 around
// grace notes and 0 after them.
struct TNoteSpacing
{
    static constexpr int NUM_CLASSES = 8;   // duration entries
    static constexpr int NUM_COLUMNS = 4;   // normal, dotted, triplet, unused
    static constexpr int NORMAL = 0;
    static constexpr int DOTTED = 1;
    static constexpr int TRIPLET = 2;

    std::int16_t m_widths[NUM_CLASSES][NUM_COLUMNS];
    std::int16_t m_graceSpaceAround = 50;
    std::int16_t m_graceSpaceAfter = 0;

    // Preset 0 at factor 1.0 with the default grace spacing.
    TNoteSpacing();

    // The width of a duration (clamped to 0-7, 0 the breve): dotted, else
    // triplet, else normal.
    int GetWidth (int duration, bool dotted, bool triplet) const;
};

static_assert (sizeof (TNoteSpacing) == 68);
static_assert (std::is_trivially_copyable_v<TNoteSpacing>);

// Fills the 32 words of the duration entries from a preset (0 "Normal",
// 1 "Fibonacci", any other "Proportional") scaled by the factor; the grace
// spacing keeps its values.
void SetNoteSpacingPreset (TNoteSpacing& spacing, float factor, int preset);

// Sets the 26 attributes ("BreveNormal" ... "SixtyFourthTriplet",
// "graceSpaceAround", "graceSpaceAfter") on the caller's element.
void WriteNoteSpacing (const TNoteSpacing& spacing, juce::XmlElement& element);

// Reads the attributes the element has (exact names), cut to 16 bits; the
// others keep their fields. The fourth word of an entry is never read.
void ReadNoteSpacing (TNoteSpacing& spacing, const juce::XmlElement& element);
