#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Small fixed arrays stored as one XML attribute: decimal numbers joined by
// single commas ("0,-1,255,0"). The readers clear the array first, read the
// leading decimal number of each field ("7,,9" gives 7, 0, 9), cut it to the
// element's width, and stop at count values; missing values stay 0. Names
// are taken as they come (a literal is neither copied nor looked up in the
// framework's pool of names at each call).

// Writes the first count int32 values; a count of 0 sets nothing.
void SetIntListAttribute (juce::XmlElement& element, juce::StringRef name,
                          const std::int32_t* values, int count);

// Writes the first count int16 values; a count of 0 sets nothing.
void SetShortListAttribute (juce::XmlElement& element, juce::StringRef name,
                            const std::int16_t* values, int count);

// Writes the first count bytes as unsigned numbers; a count of 0 sets nothing.
void SetByteListAttribute (juce::XmlElement& element, juce::StringRef name,
                           const std::uint8_t* values, int count);

// Writes eight flags as 0 or 1.
void SetBoolListAttribute (juce::XmlElement& element, juce::StringRef name,
                           const bool values[8]);

// Reads count int32 values; an empty "values" attribute falls back to "Values".
void GetIntListAttribute (const juce::XmlElement& element, juce::StringRef name,
                          std::int32_t* values, int count);

// Reads count int16 values.
void GetShortListAttribute (const juce::XmlElement& element, juce::StringRef name,
                            std::int16_t* values, int count);

// Reads count bytes.
void GetByteListAttribute (const juce::XmlElement& element, juce::StringRef name,
                           std::uint8_t* values, int count);

// Reads eight flags; a field is set when its number is not 0.
void GetBoolListAttribute (const juce::XmlElement& element, juce::StringRef name,
                           bool values[8]);
