#include "files/CSafeXmlReader.h"

#include <libxml/xmlreader.h>

#include <climits>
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

    // The reader's string as the framework's; libxml2 hands out valid UTF-8.
    juce::String SafeXmlString (const xmlChar* text)
    {
        return text != nullptr ? juce::String::fromUTF8 (reinterpret_cast<const char*> (text)) : juce::String();
    }

    // A new element with the reader's current node's name and attributes, or
    // null when a name is one the framework's elements cannot carry.
    std::unique_ptr<juce::XmlElement> MakeSafeXmlElement (xmlTextReader* reader)
    {
        const juce::String name = SafeXmlString (xmlTextReaderConstName (reader));
        if (! juce::XmlElement::isValidXmlName (name))
            return nullptr;
        auto element = std::make_unique<juce::XmlElement> (name);
        while (xmlTextReaderMoveToNextAttribute (reader) == 1)
        {
            const juce::String attribute = SafeXmlString (xmlTextReaderConstName (reader));
            if (! juce::XmlElement::isValidXmlName (attribute))
                return nullptr;
            element->setAttribute (attribute, SafeXmlString (xmlTextReaderConstValue (reader)));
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

    const std::unique_ptr<xmlTextReader, TXmlReaderDeleter> reader (
        xmlReaderForMemory (static_cast<const char*> (text.getData()), static_cast<int> (text.getSize()),
                            nullptr, "UTF-8", XML_PARSE_NONET));
    if (reader == nullptr)
        return nullptr;
    bool refused = false;
    xmlTextReaderSetErrorHandler (reader.get(), NoteSafeXmlError, &refused);

    std::unique_ptr<juce::XmlElement> root;
    std::vector<juce::XmlElement*> open;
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
                std::unique_ptr<juce::XmlElement> element = MakeSafeXmlElement (reader.get());
                if (element == nullptr)
                {
                    refused = true;
                    break;
                }
                juce::XmlElement* const added = element.get();
                if (open.empty())
                    root = std::move (element);
                else
                    open.back()->addChildElement (element.release());
                if (! empty)
                    open.push_back (added);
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
                    open.back()->addTextElement (value);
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
    if (refused || status != 0 || root == nullptr || ! open.empty())
        return nullptr;
    return root;
}
