#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Small fixed arrays (voice colours, tunings, track-set ids, per-voice flags,
// dynamic values) stored as one XML attribute of comma-separated decimal
// numbers, e.g. 0,-1,255,0. The font attribute ("name,size,style") is
// SetFontAttribute / GetFontAttribute in render/FontTable.h.
//
// Reading: all count values are set to 0 first; each field gives the number
// at its start (an empty field gives 0); fields beyond count are ignored.
// Writing: the first count values, joined; a count of 0 (or less) sets nothing.

void SetIntListAttribute (juce::XmlElement& element, const juce::String& name, const std::int32_t* values, int count);
void SetShortListAttribute (juce::XmlElement& element, const juce::String& name, const std::int16_t* values,
                            int count);
void SetByteListAttribute (juce::XmlElement& element, const juce::String& name, const std::uint8_t* values,
                           int count);
// Always eight flags, written as 0 or 1.
void SetBoolListAttribute (juce::XmlElement& element, const juce::String& name, const bool values[8]);

// Reading "values" also accepts the older spelling "Values".
void GetIntListAttribute (const juce::XmlElement& element, const juce::String& name, std::int32_t* values, int count);
// Each number cut to 16 bits.
void GetShortListAttribute (const juce::XmlElement& element, const juce::String& name, std::int16_t* values,
                            int count);
// Each number cut to 8 bits.
void GetByteListAttribute (const juce::XmlElement& element, const juce::String& name, std::uint8_t* values,
                           int count);
// Eight flags; a field is true when its number is not 0.
void GetBoolListAttribute (const juce::XmlElement& element, const juce::String& name, bool values[8]);
