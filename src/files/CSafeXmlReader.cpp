#include "files/CSafeXmlReader.h"

#include "model/items/CXmlAppender.h"

#include <libxml/xmlreader.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{
    // Owns a libxml2 text reader for the length of one parse.
    struct TXmlReaderDeleter
    {
        void operator() (xmlTextReader* reader) const { xmlFreeTextReader (reader); }
    };

    // Notes an error the parser reports (which would otherwise go to the
    // console); warnings leave the text acceptable.
    void NoteSafeXmlError (void* refused, const char*, xmlParserSeverities severity, xmlTextReaderLocatorPtr)
    {
        if (severity != XML_PARSER_SEVERITY_WARNING)
            *static_cast<bool*> (refused) = true;
    }

    // Control characters stand in for themselves from FIRST_CONTROL_STAND_IN
    // on: the framework's writer stores a control character of a text (other
    // than tab and the line ends) as a character reference such as "&#1;",
    // which XML 1.0 forbids, so files the program wrote would not open again.
    // Before parsing, such references become the noncharacters U+FDD0 +
    // code, which XML allows and no text holds, and they are turned back
    // when the tree is built.
    constexpr juce::juce_wchar FIRST_CONTROL_STAND_IN = 0xFDD0;

    // True for a control character that XML 1.0 does not allow.
    bool IsForbiddenControl (long code)
    {
        return code >= 1 && code < 32 && code != 9 && code != 10 && code != 13;
    }

    // The value of the digits from a position up to a ';' (decimal, or hex
    // after "x"), and the position of the ';'; -1 when there is no such
    // reference of a few digits.
    long ReadCharacterReference (const char* bytes, std::size_t size, std::size_t at, std::size_t& end)
    {
        const bool hex = at < size && bytes[at] == 'x';
        const std::size_t first = hex ? at + 1 : at;
        long code = 0;
        std::size_t i = first;
        for (; i < size && i - first < 8; ++i)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (bytes[i]));
            if (digit < 0 || (! hex && digit > 9))
                break;
            code = code * (hex ? 16 : 10) + digit;
        }
        if (i == first || i >= size || bytes[i] != ';')
            return -1;
        end = i;
        return code;
    }

    // A copy of the text with every reference to a forbidden control
    // character replaced by a reference to its stand-in; false, and no copy,
    // when the text has none, as nearly every text.
    bool WithControlStandIns (const juce::MemoryBlock& text, juce::MemoryBlock& prepared)
    {
        const auto* bytes = static_cast<const char*> (text.getData());
        const std::size_t size = text.getSize();
        juce::MemoryOutputStream out;
        std::size_t copied = 0;
        for (std::size_t i = 0; i + 2 < size; ++i)
        {
            if (bytes[i] != '&' || bytes[i + 1] != '#')
                continue;
            std::size_t end = 0;
            const long code = ReadCharacterReference (bytes, size, i + 2, end);
            if (! IsForbiddenControl (code))
                continue;
            out.write (bytes + copied, i - copied);
            out << "&#x" << juce::String::toHexString (static_cast<int> (FIRST_CONTROL_STAND_IN + code)) << ";";
            copied = end + 1;
            i = end;
        }
        if (copied == 0)
            return false;
        out.write (bytes + copied, size - copied);
        prepared = out.getMemoryBlock();
        return true;
    }

    // The control character a stand-in stands for, or the character itself.
    juce::juce_wchar FromStandIn (juce::juce_wchar c)
    {
        return c >= FIRST_CONTROL_STAND_IN && IsForbiddenControl (static_cast<long> (c - FIRST_CONTROL_STAND_IN))
                   ? c - FIRST_CONTROL_STAND_IN
                   : c;
    }

    // The reader's string as the framework's (libxml2 hands out valid UTF-8),
    // control characters given back for their stand-ins; a string without
    // stand-ins, nearly every one, is not copied again.
    juce::String SafeXmlString (const xmlChar* text)
    {
        if (text == nullptr)
            return {};
        const juce::String value = juce::String::fromUTF8 (reinterpret_cast<const char*> (text));
        auto p = value.getCharPointer();
        while (! p.isEmpty() && FromStandIn (*p) == *p)
            ++p;
        if (p.isEmpty())
            return value;
        juce::String restored;
        for (auto q = value.getCharPointer(); ! q.isEmpty(); ++q)
            restored += juce::String::charToString (FromStandIn (*q));
        return restored;
    }

    // The strings of one parse that repeat: element and attribute names
    // (libxml2 keeps each name once, so its address finds it again; the text
    // is compared as well) and short plain values such as small numbers,
    // which then share one string instead of allocating each time.
    class CSafeXmlStrings
    {
    public:
        // The element name, or null when the framework's elements cannot
        // carry it.
        const juce::String* ElementName (const xmlChar* text)
        {
            juce::String& slot = m_elements[text];
            if (slot.isEmpty() || std::strcmp (slot.toRawUTF8(), reinterpret_cast<const char*> (text)) != 0)
            {
                slot = SafeXmlString (text);
                if (! juce::XmlElement::isValidXmlName (slot))
                {
                    slot = {};
                    return nullptr;
                }
            }
            return &slot;
        }

        // The attribute name as an identifier, or null as above.
        const juce::Identifier* AttributeName (const xmlChar* text)
        {
            juce::Identifier& slot = m_attributes[text];
            if (slot.isNull() || std::strcmp (slot.getCharPointer().getAddress(), reinterpret_cast<const char*> (text)) != 0)
            {
                const juce::String name = SafeXmlString (text);
                if (! juce::XmlElement::isValidXmlName (name))
                {
                    slot = {};
                    return nullptr;
                }
                slot = juce::Identifier (name);
            }
            return &slot;
        }

        // An attribute value; ASCII values of up to 7 bytes (which hold no
        // stand-in) are shared while the table has room.
        juce::String Value (const xmlChar* text)
        {
            if (text == nullptr)
                return {};
            std::uint64_t key = 0;
            std::size_t length = 0;
            for (; length < 8 && text[length] != 0 && text[length] < 0x80; ++length)
                key = (key << 8) | text[length];
            if (length == 8 || text[length] != 0)
                return SafeXmlString (text);
            auto found = m_values.find (key);
            if (found != m_values.end())
                return found->second;
            juce::String value = juce::String::fromUTF8 (reinterpret_cast<const char*> (text), static_cast<int> (length));
            if (m_values.size() < MAX_SHARED_VALUES)
                m_values.emplace (key, value);
            return value;
        }

    private:
        static constexpr std::size_t MAX_SHARED_VALUES = 4096;
        std::unordered_map<const xmlChar*, juce::String> m_elements;
        std::unordered_map<const xmlChar*, juce::Identifier> m_attributes;
        std::unordered_map<std::uint64_t, juce::String> m_values;
    };

    // A new element with the reader's current node's name and attributes, or
    // null when a name is one the framework's elements cannot carry.
    std::unique_ptr<juce::XmlElement> MakeSafeXmlElement (xmlTextReader* reader, CSafeXmlStrings& strings)
    {
        const juce::String* name = strings.ElementName (xmlTextReaderConstName (reader));
        if (name == nullptr)
            return nullptr;
        auto element = std::make_unique<juce::XmlElement> (*name);
        while (xmlTextReaderMoveToNextAttribute (reader) == 1)
        {
            const juce::Identifier* attribute = strings.AttributeName (xmlTextReaderConstName (reader));
            if (attribute == nullptr)
                return nullptr;
            element->setAttribute (*attribute, strings.Value (xmlTextReaderConstValue (reader)));
        }
        xmlTextReaderMoveToElement (reader);
        return element;
    }
}

// Walks the reader's nodes once, keeping the chain of open elements; any node
// the format has no use for that could change the meaning (a document type,
// an entity reference) refuses the text, comments and instructions are passed.
std::unique_ptr<juce::XmlElement> CSafeXmlReader::Parse (const juce::MemoryBlock& text)
{
    if (text.getSize() == 0 || text.getSize() > static_cast<size_t> (INT_MAX))
        return nullptr;

    juce::MemoryBlock withStandIns;
    const juce::MemoryBlock& prepared = WithControlStandIns (text, withStandIns) ? withStandIns : text;
    if (prepared.getSize() > static_cast<size_t> (INT_MAX))
        return nullptr;
    const std::unique_ptr<xmlTextReader, TXmlReaderDeleter> reader (
        xmlReaderForMemory (static_cast<const char*> (prepared.getData()), static_cast<int> (prepared.getSize()),
                            nullptr, "UTF-8", XML_PARSE_NONET));
    if (reader == nullptr)
        return nullptr;
    bool refused = false;
    xmlTextReaderSetErrorHandler (reader.get(), NoteSafeXmlError, &refused);

    CSafeXmlStrings strings;
    std::unique_ptr<juce::XmlElement> root;
    // The open elements, each adding its children in constant time.
    std::vector<std::unique_ptr<CXmlAppender>> open;
    int status = 0;
    while (! refused && (status = xmlTextReaderRead (reader.get())) == 1)
    {
        switch (xmlTextReaderNodeType (reader.get()))
        {
            case XML_READER_TYPE_ELEMENT:
            {
                const int depth = xmlTextReaderDepth (reader.get());
                if (depth < 0 || depth >= MAX_DEPTH || static_cast<size_t> (depth) != open.size()
                    || (open.empty() && root != nullptr))
                {
                    refused = true;
                    break;
                }
                const bool empty = xmlTextReaderIsEmptyElement (reader.get()) == 1;
                std::unique_ptr<juce::XmlElement> element = MakeSafeXmlElement (reader.get(), strings);
                if (element == nullptr)
                {
                    refused = true;
                    break;
                }
                juce::XmlElement* const added = element.get();
                if (open.empty())
                    root = std::move (element);
                else
                    open.back()->Add (std::move (element));
                if (! empty)
                    open.push_back (std::make_unique<CXmlAppender> (*added));
                break;
            }
            case XML_READER_TYPE_END_ELEMENT:
                if (open.empty())
                    refused = true;
                else
                    open.pop_back();
                break;
            case XML_READER_TYPE_TEXT:
            case XML_READER_TYPE_CDATA:
            {
                const juce::String value = SafeXmlString (xmlTextReaderConstValue (reader.get()));
                if (open.empty())
                    refused = true;
                else if (value.containsNonWhitespaceChars())
                    open.back()->Add (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (value)));
                break;
            }
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            case XML_READER_TYPE_COMMENT:
            case XML_READER_TYPE_PROCESSING_INSTRUCTION:
            case XML_READER_TYPE_XML_DECLARATION:
                break;
            default:
                refused = true;   // document types, entities and their references
                break;
        }
    }
    const bool complete = open.empty();
    while (! open.empty())
        open.pop_back();
    if (refused || status != 0 || root == nullptr || ! complete)
        return nullptr;
    return root;
}
