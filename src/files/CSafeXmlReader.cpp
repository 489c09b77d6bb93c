#include "files/CSafeXmlReader.h"

#include "model/items/CXmlAppender.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{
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

    // Longest character reference the stand-ins replace: "&#x" or "&#",
    // eight digits and ";".
    constexpr std::size_t LONGEST_REFERENCE = 12;

    // Appends bytes of the text to out with every reference to a forbidden
    // control character replaced by a reference to its stand-in. Unless the
    // bytes are the last of the text, a '&' too near their end to hold a
    // whole reference is left for the next call; the bytes consumed.
    std::size_t AppendWithControlStandIns (const char* bytes, std::size_t size, bool last, std::string& out)
    {
        std::size_t copied = 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            if (bytes[i] != '&')
                continue;
            if (! last && size - i <= LONGEST_REFERENCE)
            {
                out.append (bytes + copied, i - copied);
                return i;
            }
            if (i + 2 >= size || bytes[i + 1] != '#')
                continue;
            std::size_t end = 0;
            const long code = ReadCharacterReference (bytes, size, i + 2, end);
            if (! IsForbiddenControl (code))
                continue;
            out.append (bytes + copied, i - copied);
            out += "&#x";
            out += juce::String::toHexString (static_cast<int> (FIRST_CONTROL_STAND_IN + code)).toStdString();
            out += ';';
            copied = end + 1;
            i = end;
        }
        out.append (bytes + copied, size - copied);
        return size;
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

}


// What Step read.
enum class CSafeXmlReader::TNode
{
    ELEMENT,    // m_node, m_nodeEmpty
    END,        // the end of the innermost open element
    TEXT,       // m_node, a text element that is not only white space
    DONE,       // the end of the text
    REFUSED
};

// The text a stream gives, handed to libxml2 in pieces with the control
// stand-ins put in; a text longer than the limit gives an error.
class CSafeXmlReader::CInput
{
public:
    // Reads from the stream, at most maxBytes of text.
    CInput (juce::InputStream& input, juce::int64 maxBytes) : m_input (input), m_maxBytes (maxBytes) {}

    // libxml2's read callback: up to length bytes into the buffer, 0 at the
    // end, -1 when the text is too long.
    static int Read (void* context, char* buffer, int length)
    {
        return static_cast<CInput*> (context)->ReadInto (buffer, length);
    }

    // Nothing to close: the stream belongs to the caller.
    static int Close (void*) { return 0; }

private:
    static constexpr int PIECE_SIZE = 65536;

    // Refills until the request can be met or the stream ends, then copies.
    int ReadInto (char* buffer, int length)
    {
        while (m_ready.size() - m_readyAt < static_cast<std::size_t> (length) && ! m_ended)
            if (! Refill())
                return -1;
        const std::size_t count = std::min (m_ready.size() - m_readyAt, static_cast<std::size_t> (length));
        std::memcpy (buffer, m_ready.data() + m_readyAt, count);
        m_readyAt += count;
        if (m_readyAt == m_ready.size())
        {
            m_ready.clear();
            m_readyAt = 0;
        }
        return static_cast<int> (count);
    }

    // One piece more from the stream, with its stand-ins; false when the
    // text grows past the limit.
    bool Refill()
    {
        const std::size_t held = m_raw.size();
        m_raw.resize (held + PIECE_SIZE);
        const int n = m_input.read (m_raw.data() + held, PIECE_SIZE);
        m_raw.resize (held + static_cast<std::size_t> (std::max (0, n)));
        if (n <= 0)
            m_ended = true;
        m_total += std::max (0, n);
        if (m_total > m_maxBytes)
            return false;
        if (m_readyAt > 0)
        {
            m_ready.erase (0, m_readyAt);
            m_readyAt = 0;
        }
        const std::size_t consumed = AppendWithControlStandIns (m_raw.data(), m_raw.size(), m_ended, m_ready);
        m_raw.erase (0, consumed);
        return true;
    }

    juce::InputStream& m_input;
    const juce::int64 m_maxBytes;
    juce::int64 m_total = 0;
    bool m_ended = false;
    std::string m_raw;       // bytes read but not yet passed through the stand-ins
    std::string m_ready;     // bytes for libxml2, from m_readyAt on
    std::size_t m_readyAt = 0;
};

// The strings of one parse that repeat: element and attribute names
// (libxml2 keeps each name once, so its address finds it again; the text
// is compared as well) and short plain values such as small numbers,
// which then share one string instead of allocating each time.
class CSafeXmlReader::CStrings
{
public:
    // The element or attribute name as an identifier (so that elements are
    // named without a look-up in the framework's global pool), or null when
    // the framework's elements cannot carry it.
    const juce::Identifier* Name (const xmlChar* text)
    {
        juce::Identifier& slot = m_names[text];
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
    std::unordered_map<const xmlChar*, juce::Identifier> m_names;
    std::unordered_map<std::uint64_t, juce::String> m_values;
};

namespace
{
    // A new element with the reader's current node's name and attributes, or
    // null when a name is one the framework's elements cannot carry.
    std::unique_ptr<juce::XmlElement> MakeSafeXmlElement (xmlTextReader* reader, CSafeXmlReader::CStrings& strings)
    {
        const juce::Identifier* name = strings.Name (xmlTextReaderConstName (reader));
        if (name == nullptr)
            return nullptr;
        auto element = std::make_unique<juce::XmlElement> (*name);
        while (xmlTextReaderMoveToNextAttribute (reader) == 1)
        {
            const juce::Identifier* attribute = strings.Name (xmlTextReaderConstName (reader));
            if (attribute == nullptr)
                return nullptr;
            element->setAttribute (*attribute, strings.Value (xmlTextReaderConstValue (reader)));
        }
        xmlTextReaderMoveToElement (reader);
        return element;
    }
}

// Parses from the start of the text; the error handler notes refusals.
CSafeXmlReader::CSafeXmlReader (juce::InputStream& input, juce::int64 maxBytes)
    : m_input (std::make_unique<CInput> (input, maxBytes)), m_strings (std::make_unique<CStrings>())
{
    // Text of white space alone is never kept, so the parser need not hand
    // over the indentation between elements either.
    m_reader = xmlReaderForIO (CInput::Read, CInput::Close, m_input.get(), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    if (m_reader == nullptr)
        m_refused = true;
    else
        xmlTextReaderSetErrorHandler (m_reader, NoteSafeXmlError, &m_refused);
}

// The libxml2 reader goes.
CSafeXmlReader::~CSafeXmlReader()
{
    if (m_reader != nullptr)
        xmlFreeTextReader (m_reader);
}

// One node: elements only at the depth of the open ones, one root, no
// element deeper than the limit, text only inside an element; any node the
// format has no use for that could change the meaning (a document type, an
// entity reference) refuses the text, comments and instructions are passed.
CSafeXmlReader::TNode CSafeXmlReader::Step()
{
    for (;;)
    {
        if (m_refused)
            return TNode::REFUSED;
        if (m_done)
            return TNode::DONE;
        const int status = xmlTextReaderRead (m_reader);
        if (m_refused || status < 0)
        {
            m_refused = true;
            return TNode::REFUSED;
        }
        if (status == 0)
        {
            m_done = true;
            if (m_depth != 0 || ! m_rootSeen)
                m_refused = true;
            return m_refused ? TNode::REFUSED : TNode::DONE;
        }
        switch (xmlTextReaderNodeType (m_reader))
        {
            case XML_READER_TYPE_ELEMENT:
            {
                const int depth = xmlTextReaderDepth (m_reader);
                if (depth < 0 || depth >= MAX_DEPTH || depth != m_depth || (depth == 0 && m_rootSeen))
                {
                    m_refused = true;
                    return TNode::REFUSED;
                }
                m_nodeEmpty = xmlTextReaderIsEmptyElement (m_reader) == 1;
                m_node = MakeSafeXmlElement (m_reader, *m_strings);
                if (m_node == nullptr)
                {
                    m_refused = true;
                    return TNode::REFUSED;
                }
                m_rootSeen = true;
                if (! m_nodeEmpty)
                    ++m_depth;
                return TNode::ELEMENT;
            }
            case XML_READER_TYPE_END_ELEMENT:
                if (m_depth == 0)
                {
                    m_refused = true;
                    return TNode::REFUSED;
                }
                --m_depth;
                return TNode::END;
            case XML_READER_TYPE_TEXT:
            case XML_READER_TYPE_CDATA:
            {
                if (m_depth == 0)
                {
                    m_refused = true;
                    return TNode::REFUSED;
                }
                const juce::String value = SafeXmlString (xmlTextReaderConstValue (m_reader));
                if (! value.containsNonWhitespaceChars())
                    break;
                m_node.reset (juce::XmlElement::createTextElement (value));
                return TNode::TEXT;
            }
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            case XML_READER_TYPE_COMMENT:
            case XML_READER_TYPE_PROCESSING_INSTRUCTION:
            case XML_READER_TYPE_XML_DECLARATION:
                break;
            default:
                m_refused = true;   // document types, entities and their references
                return TNode::REFUSED;
        }
    }
}

// A waiting child is read past (built and dropped), then the next node
// decides.
bool CSafeXmlReader::NextChild()
{
    if (m_enteredEmpty)
    {
        m_enteredEmpty = false;
        return false;
    }
    if (m_currentWaiting && TakeCurrent() == nullptr)
        return false;
    switch (Step())
    {
        case TNode::ELEMENT:
        case TNode::TEXT:
            m_current = std::move (m_node);
            m_currentEmpty = m_nodeEmpty || m_current->isTextElement();
            m_currentWaiting = true;
            return true;
        case TNode::END:
        case TNode::DONE:
        case TNode::REFUSED:
            return false;
    }
    return false;
}

// The child's elements and texts added in order until its end, each open
// element adding its children in constant time.
std::unique_ptr<juce::XmlElement> CSafeXmlReader::TakeCurrent()
{
    if (m_current == nullptr || ! m_currentWaiting)
        return nullptr;
    m_currentWaiting = false;
    std::unique_ptr<juce::XmlElement> element = std::move (m_current);
    if (m_currentEmpty)
        return element;
    std::vector<std::unique_ptr<CXmlAppender>> open;
    open.push_back (std::make_unique<CXmlAppender> (*element));
    bool complete = false;
    while (! complete)
    {
        const TNode node = Step();
        if (node == TNode::ELEMENT)
        {
            juce::XmlElement* const added = m_node.get();
            open.back()->Add (std::move (m_node));
            if (! m_nodeEmpty)
                open.push_back (std::make_unique<CXmlAppender> (*added));
        }
        else if (node == TNode::TEXT)
            open.back()->Add (std::move (m_node));
        else if (node == TNode::END)
        {
            open.pop_back();
            complete = open.empty();
        }
        else
            break;
    }
    while (! open.empty())
        open.pop_back();
    return complete ? std::move (element) : nullptr;
}

// Its children come next; an empty element has none.
void CSafeXmlReader::EnterCurrent()
{
    if (m_current == nullptr || ! m_currentWaiting)
        return;
    m_currentWaiting = false;
    if (m_currentEmpty)
        m_enteredEmpty = true;
}

// Every node to the end.
bool CSafeXmlReader::Finish()
{
    m_currentWaiting = false;
    m_enteredEmpty = false;
    for (;;)
    {
        const TNode node = Step();
        if (node == TNode::DONE)
            return true;
        if (node == TNode::REFUSED)
            return false;
    }
}

// The root, taken whole, of a text that is accepted to its end.
std::unique_ptr<juce::XmlElement> CSafeXmlReader::Parse (const juce::MemoryBlock& text)
{
    if (text.getSize() == 0)
        return nullptr;
    juce::MemoryInputStream input (text, false);
    CSafeXmlReader reader (input, static_cast<juce::int64> (text.getSize()));
    if (! reader.NextChild() || reader.Current().isTextElement())
        return nullptr;
    std::unique_ptr<juce::XmlElement> root = reader.TakeCurrent();
    if (root == nullptr || ! reader.Finish())
        return nullptr;
    return root;
}
