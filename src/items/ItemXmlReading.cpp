/*
 * Reads XML into item records whose storage is already fixed. BeginFixedReadXml goes first, and a
 * class should read its own fields only when it answers true; the two list readers then fill
 * packed fields.
 */
#include "items/ItemXmlReading.h"

#include "model/items/XmlListAttributes.h"

#include <cstring>
#include <vector>

// The header, then the length: the record's own or the storage's.
bool BeginFixedReadXml (CBarItem& item, const juce::XmlElement& element, int recordLength)
{
    const int capacity = item.m_length;
    CBarItem::Ops::ReadXml (item, element);
    item.m_length = static_cast<std::int16_t> (capacity);
    // With 40 bytes of storage and a recordLength of 60, the length stays 40 and the answer is
    // false.
    if (capacity < recordLength)
        return false;
    item.m_length = static_cast<std::int16_t> (recordLength);
    return true;
}

// Through an aligned copy.
void ReadShortListInto (const juce::XmlElement& element, const juce::String& name, std::int16_t* field, int count)
{
    // A packed field may be misaligned for int16 access, so memcpy moves the finished values there
    // as bytes.
    std::vector<std::int16_t> values (static_cast<std::size_t> (count), 0);
    GetShortListAttribute (element, name, values.data(), count);
    std::memcpy (static_cast<void*> (field), values.data(), values.size() * sizeof (std::int16_t));
}

// The same for bytes.
void ReadByteListInto (const juce::XmlElement& element, const juce::String& name, void* field, int count)
{
    std::vector<std::uint8_t> values (static_cast<std::size_t> (count), 0);
    GetByteListAttribute (element, name, values.data(), count);
    std::memcpy (field, values.data(), values.size());
}
