#pragma once

// What the readers of this folder's fixed-length records share: the header
// read into the storage a record has, and lists read into packed fields.

#include "model/items/CBarItem.h"

#include <juce_core/juce_core.h>

// Reads the bar-item header into the storage the record has (its length on
// entry, whatever a stale "length" says); true, with the length set to
// recordLength, when that storage holds the whole record.
bool BeginFixedReadXml (CBarItem& item, const juce::XmlElement& element, int recordLength);

// Reads count int16 values into a packed field (missing values 0).
void ReadShortListInto (const juce::XmlElement& element, const juce::String& name, std::int16_t* field, int count);

// Reads count bytes into a field (missing values 0).
void ReadByteListInto (const juce::XmlElement& element, const juce::String& name, void* field, int count);
