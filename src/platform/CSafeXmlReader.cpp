#include "platform/CSafeXmlReader.h"

#include "platform/CXmlAppender.h"
#include "platform/ScopedCMessages.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/dict.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{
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
            const void* ampersand = std::memchr (bytes + i, '&', size - i);
            if (ampersand == nullptr)
                break;
            i = static_cast<std::size_t> (static_cast<const char*> (ampersand) - bytes);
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

    // Bytes of the parser (valid UTF-8) as the framework's string, control
    // characters given back for their stand-ins; a string without stand-ins,
    // nearly every one, is not copied again.
    juce::String SafeXmlString (const char* bytes, std::size_t size)
    {
        if (size == 0)
            return {};
        const juce::String value = juce::String::fromUTF8 (bytes, static_cast<int> (size));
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

    // Whether a run of text holds only the white space XML allows between
    // elements (space, tab, line ends); looked at byte by byte, since most
    // runs are a line end and a few spaces of indentation.
    bool IsXmlBlank (const std::string& text)
    {
        for (const char c : text)
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                return false;
        return true;
    }

    // A string of the parser that ends with a zero byte.
    juce::String SafeXmlString (const xmlChar* text)
    {
        return text != nullptr ? SafeXmlString (reinterpret_cast<const char*> (text), std::strlen (reinterpret_cast<const char*> (text)))
                               : juce::String();
    }

    // An attribute value as the parser hands it over: with entities left
    // unexpanded, the parser keeps an ampersand of the text as the
    // reference "&#38;" (every other reference it has replaced), which is
    // turned back here.
    std::string_view DecodedAttributeValue (const xmlChar* begin, const xmlChar* end, std::string& scratch)
    {
        const std::string_view value (reinterpret_cast<const char*> (begin), static_cast<std::size_t> (end - begin));
        if (value.find ('&') == std::string_view::npos)
            return value;
        static constexpr std::string_view AMPERSAND = "&#38;";
        scratch.clear();
        for (std::size_t i = 0; i < value.size();)
        {
            if (value.compare (i, AMPERSAND.size(), AMPERSAND) == 0)
            {
                scratch += '&';
                i += AMPERSAND.size();
            }
            else
                scratch += value[i++];
        }
        return scratch;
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

// The strings of one parse that repeat: element and attribute names (found
// again by their text) and short plain values such as small numbers, which
// then share one string instead of allocating each time.
class CSafeXmlReader::CStrings
{
public:
    // The parser's table of names: libxml2 hands over element and attribute
    // names as its own copies, one per name text for the parser's life, so
    // the address of one found in the table names the same text each time.
    void SetParserNames (xmlDictPtr dictionary) { m_dictionary = dictionary; }

    // The element or attribute name as an identifier (so that elements are
    // named without a look-up in the framework's global pool), or null when
    // the framework's elements cannot carry it. A name met before at the
    // same address of the parser's table is known without reading its text.
    const juce::Identifier* Name (const xmlChar* text)
    {
        TKnownAddress& known = m_known[(reinterpret_cast<std::uintptr_t> (text) >> 3) % KNOWN_SLOTS];
        if (known.text == text)
            return &known.name;
        const juce::Identifier* name = NameByText (text);
        if (name != nullptr && m_dictionary != nullptr && xmlDictOwns (m_dictionary, text) == 1)
        {
            known.text = text;
            known.name = *name;
            return &known.name;
        }
        return name;
    }

private:
    // The name found by its text.
    const juce::Identifier* NameByText (const xmlChar* text)
    {
        std::uint32_t hash = 2166136261u;
        for (const xmlChar* c = text; *c != 0; ++c)
            hash = (hash ^ *c) * 16777619u;
        TName& slot = m_names[hash % NAME_SLOTS];
        if (slot.name.isNull() || std::strcmp (slot.name.getCharPointer().getAddress(), reinterpret_cast<const char*> (text)) != 0)
        {
            const juce::String name = SafeXmlString (text);
            if (! juce::XmlElement::isValidXmlName (name))
                return nullptr;
            slot.name = juce::Identifier (name);
        }
        return &slot.name;
    }

public:
    // A name with a namespace prefix ("prefix:local"), or a name made of
    // two parts (a namespace declaration "xmlns:prefix"); the few there are
    // are kept by their text.
    const juce::Identifier* Name (const char* first, const xmlChar* second)
    {
        std::string text (first);
        text += ':';
        text += reinterpret_cast<const char*> (second);
        auto found = m_qualified.find (text);
        if (found == m_qualified.end())
        {
            const juce::String name = SafeXmlString (text.data(), text.size());
            if (m_qualified.size() >= MAX_SHARED_VALUES)
                m_qualified.clear();
            found = m_qualified.emplace (std::move (text), juce::XmlElement::isValidXmlName (name) ? juce::Identifier (name)
                                                                                                     : juce::Identifier()).first;
        }
        return found->second.isNull() ? nullptr : &found->second;
    }

    // An attribute value; ASCII values of up to 7 bytes (which hold no
    // stand-in) are shared while the table has room.
    juce::String Value (std::string_view text)
    {
        if (text.size() >= 8)
            return SafeXmlString (text.data(), text.size());
        std::uint64_t key = 0;
        for (const char c : text)
        {
            if (static_cast<unsigned char> (c) >= 0x80 || c == 0)
                return SafeXmlString (text.data(), text.size());
            key = (key << 8) | static_cast<unsigned char> (c);
        }
        TValue& slot = m_values[(key * 0x9E3779B97F4A7C15ull) >> (64 - VALUE_SLOT_BITS)];
        if (slot.key != key || slot.value.isEmpty())
        {
            slot.key = key;
            slot.value = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
        }
        return slot.value;
    }

private:
    static constexpr std::size_t MAX_SHARED_VALUES = 4096;
    // The names and the values a reader met last, one per slot of a table
    // indexed by a hash: the few names of a file and its common values
    // stay, a value that comes once is soon replaced.
    struct TName
    {
        juce::Identifier name;
    };
    struct TValue
    {
        std::uint64_t key = 0;
        juce::String value;
    };
    static constexpr std::size_t NAME_SLOTS = 509;
    // A name at an address of the parser's table.
    struct TKnownAddress
    {
        const xmlChar* text = nullptr;
        juce::Identifier name;
    };
    static constexpr std::size_t KNOWN_SLOTS = 1021;
    xmlDictPtr m_dictionary = nullptr;
    std::vector<TKnownAddress> m_known = std::vector<TKnownAddress> (KNOWN_SLOTS);
    static constexpr int VALUE_SLOT_BITS = 12;
    std::vector<TName> m_names = std::vector<TName> (NAME_SLOTS);
    std::unordered_map<std::string, juce::Identifier> m_qualified;
    std::vector<TValue> m_values = std::vector<TValue> (std::size_t { 1 } << VALUE_SLOT_BITS);
};

// The events of the parser, queued in the order they come until Step takes
// them: each element start with its name and attributes, each element end
// and each run of text. Anything the format has no use for that could
// change the meaning (a document type, an entity reference) refuses the
// text, as does every error the parser reports; comments and instructions
// only end a run of text.
class CSafeXmlReader::CEvents
{
public:
    struct TEvent
    {
        TNode kind;
        std::unique_ptr<juce::XmlElement> node;
    };

    CEvents (CStrings& strings, bool namedTypeAccepted) : m_strings (strings), m_namedTypeAccepted (namedTypeAccepted) {}

    // The handlers of the events above, in a handler table of libxml2's.
    static void Install (xmlSAXHandler& sax)
    {
        sax = {};
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = StartElement;
        sax.endElementNs = EndElement;
        sax.characters = Characters;
        sax.cdataBlock = CharacterData;
        sax.comment = Comment;
        sax.processingInstruction = Instruction;
        sax.internalSubset = DocumentType;
        sax.externalSubset = DocumentType;
        sax.reference = Reference;
        sax.entityDecl = EntityDeclaration;
        sax.unparsedEntityDecl = UnparsedEntityDeclaration;
        sax.elementDecl = ElementDeclaration;
        sax.attributeDecl = AttributeDeclaration;
        sax.notationDecl = NotationDeclaration;
        sax.serror = Error;
    }

    // The parser the events come from, which a refusal stops.
    void SetParser (xmlParserCtxt* parser) { m_parser = parser; }

    // The next event queued; false when none is left.
    bool Pop (TEvent& event)
    {
        if (m_next == m_queue.size())
        {
            m_queue.clear();
            m_next = 0;
            return false;
        }
        event = std::move (m_queue[m_next++]);
        return true;
    }

    // The text of a run that ends with the whole text.
    void EndOfText() { FlushText(); }

    // Whether the text has been refused; the events queued before the
    // refusal are still handed over.
    bool IsRefused() const { return m_refused; }

    // Refuses the text and stops the parser.
    void Refuse()
    {
        if (m_refused)
            return;
        m_refused = true;
        if (m_parser != nullptr)
            xmlStopParser (m_parser);
    }

    // Takes back an element handed over, with all it holds, for elements of
    // the same names to come (text elements go).
    void Recycle (std::unique_ptr<juce::XmlElement> element)
    {
        std::vector<std::unique_ptr<juce::XmlElement>> open;
        open.push_back (std::move (element));
        while (! open.empty())
        {
            std::unique_ptr<juce::XmlElement> e = std::move (open.back());
            open.pop_back();
            while (juce::XmlElement* child = e->getFirstChildElement())
            {
                e->removeChildElement (child, false);
                open.emplace_back (child);
            }
            if (e->isTextElement())
                continue;
            std::vector<std::unique_ptr<juce::XmlElement>>& spare = SpareOf (e->getTagName());
            if (spare.size() < MAX_SPARE)
                spare.push_back (std::move (e));
        }
    }

private:
    static CEvents& Of (void* context) { return *static_cast<CEvents*> (context); }

    // The spare elements of a name, found through a table by the address of
    // the name's text.
    std::vector<std::unique_ptr<juce::XmlElement>>& SpareOf (const juce::String& name)
    {
        const char* key = name.getCharPointer().getAddress();
        std::size_t slot = (reinterpret_cast<std::uintptr_t> (key) >> 3) % SPARE_SLOTS;
        for (; m_spareSlots[slot] >= 0; slot = (slot + 1) % SPARE_SLOTS)
        {
            auto& [spareName, elements] = m_spare[static_cast<std::size_t> (m_spareSlots[slot])];
            if (spareName == key)
                return elements;
        }
        m_spare.emplace_back (key, std::vector<std::unique_ptr<juce::XmlElement>>());
        // A table nearly full is made again from the names there are.
        if (m_spare.size() * 2 > SPARE_SLOTS)
        {
            std::fill (m_spareSlots.begin(), m_spareSlots.end(), -1);
            m_spare.erase (m_spare.begin(), m_spare.end() - 1);
            slot = (reinterpret_cast<std::uintptr_t> (key) >> 3) % SPARE_SLOTS;
        }
        m_spareSlots[slot] = static_cast<int> (m_spare.size() - 1);
        return m_spare.back().second;
    }

    // An element of the name with the attributes of m_names and m_values,
    // in their order: a spare one when there is one, whose attributes are
    // given their new values where they are the same ones (no new memory),
    // else made again. Of the last few spares, one with as many attributes
    // and the same last name is taken first: elements of one name often
    // come in a few kinds (a note with or without an accidental) that follow
    // each other in no fixed order.
    std::unique_ptr<juce::XmlElement> MakeElement (const juce::Identifier& name)
    {
        std::vector<std::unique_ptr<juce::XmlElement>>& spare = SpareOf (name.toString());
        if (spare.empty())
        {
            auto element = std::make_unique<juce::XmlElement> (name);
            for (std::size_t i = 0; i < m_names.size(); ++i)
                element->setAttribute (m_names[i], m_values[i]);
            return element;
        }
        const int count = static_cast<int> (m_names.size());
        const std::size_t searched = std::min (spare.size(), MAX_SPARES_SEARCHED);
        for (std::size_t k = 1; k <= searched; ++k)
        {
            std::unique_ptr<juce::XmlElement>& candidate = spare[spare.size() - k];
            if (candidate->getNumAttributes() == count
                && (count == 0 || candidate->getAttributeName (count - 1).getCharPointer().getAddress()
                                      == m_names.back().getCharPointer().getAddress()))
            {
                std::swap (candidate, spare.back());
                break;
            }
        }
        std::unique_ptr<juce::XmlElement> element = std::move (spare.back());
        spare.pop_back();
        bool same = element->getAttributeName (static_cast<int> (m_names.size())).isEmpty();
        for (std::size_t i = 0; same && i < m_names.size(); ++i)
            same = element->getAttributeName (static_cast<int> (i)).getCharPointer().getAddress()
                   == m_names[i].getCharPointer().getAddress();
        if (! same)
            element->removeAllAttributes();
        for (std::size_t i = 0; i < m_names.size(); ++i)
            element->setAttribute (m_names[i], m_values[i]);
        return element;
    }

    // The run of text gathered so far as one text element, unless it is
    // only white space.
    void FlushText()
    {
        if (m_text.empty())
            return;
        // The indentation between elements, most runs, is dropped unread.
        if (IsXmlBlank (m_text))
        {
            m_text.clear();
            return;
        }
        const juce::String value = SafeXmlString (m_text.data(), m_text.size());
        m_text.clear();
        if (! value.containsNonWhitespaceChars())
            return;
        if (m_depth == 0)
            Refuse();
        else
            m_queue.push_back ({ TNode::TEXT, std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (value)) });
    }

    // Text and character data are runs of their own, as in a tree.
    void AddText (const xmlChar* text, int length, bool characterData)
    {
        if (m_refused)
            return;
        if (characterData != m_characterData)
            FlushText();
        m_characterData = characterData;
        m_text.append (reinterpret_cast<const char*> (text), static_cast<std::size_t> (std::max (0, length)));
    }

    // A new element with its namespace declarations (as the attributes
    // "xmlns" and "xmlns:prefix") and then its attributes, in file order.
    static void StartElement (void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*,
                              int numNamespaces, const xmlChar** namespaces, int numAttributes, int,
                              const xmlChar** attributes)
    {
        CEvents& self = Of (context);
        if (self.m_refused)
            return;
        self.FlushText();
        if (self.m_depth >= MAX_DEPTH)
        {
            self.Refuse();
            return;
        }
        CStrings& strings = self.m_strings;
        const juce::Identifier* name = prefix != nullptr ? strings.Name (reinterpret_cast<const char*> (prefix), localName)
                                                         : strings.Name (localName);
        if (name == nullptr)
        {
            self.Refuse();
            return;
        }
        // Copied before the attribute names can take over its slot.
        const juce::Identifier elementName = *name;
        self.m_names.clear();
        self.m_values.clear();
        self.m_badName = false;
        static const xmlChar XMLNS[] = "xmlns";
        for (int i = 0; i < numNamespaces; ++i)
        {
            const xmlChar* declared = namespaces[2 * i];
            const xmlChar* uri = namespaces[2 * i + 1];
            self.AddName (declared != nullptr ? strings.Name ("xmlns", declared) : strings.Name (XMLNS));
            const char* text = uri != nullptr ? reinterpret_cast<const char*> (uri) : "";
            self.m_values.push_back (strings.Value (std::string_view (text)));
        }
        for (int i = 0; i < numAttributes; ++i)
        {
            const xmlChar* const* a = attributes + 5 * i;   // local name, prefix, URI, value, end
            self.AddName (a[1] != nullptr ? strings.Name (reinterpret_cast<const char*> (a[1]), a[0]) : strings.Name (a[0]));
            self.m_values.push_back (strings.Value (DecodedAttributeValue (a[3], a[4], self.m_scratch)));
        }
        if (self.m_badName)
        {
            self.Refuse();
            return;
        }
        std::unique_ptr<juce::XmlElement> element = self.MakeElement (elementName);
        ++self.m_depth;
        self.m_queue.push_back ({ TNode::ELEMENT, std::move (element) });
    }

    static void EndElement (void* context, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        CEvents& self = Of (context);
        if (self.m_refused)
            return;
        self.FlushText();
        --self.m_depth;
        self.m_queue.push_back ({ TNode::END, nullptr });
    }

    static void Characters (void* context, const xmlChar* text, int length) { Of (context).AddText (text, length, false); }
    static void CharacterData (void* context, const xmlChar* text, int length) { Of (context).AddText (text, length, true); }
    static void Comment (void* context, const xmlChar*) { Of (context).FlushText(); }
    static void Instruction (void* context, const xmlChar*, const xmlChar*) { Of (context).FlushText(); }
    // A document type is refused, unless the reader lets one through that
    // only names an outside definition (which is never fetched): any
    // declaration of its own refuses the text then.
    static void DocumentType (void* context, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        if (! Of (context).m_namedTypeAccepted)
            Of (context).Refuse();
    }
    static void EntityDeclaration (void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) { Of (context).Refuse(); }
    static void UnparsedEntityDeclaration (void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        Of (context).Refuse();
    }
    static void ElementDeclaration (void* context, const xmlChar*, int, xmlElementContentPtr) { Of (context).Refuse(); }
    static void AttributeDeclaration (void* context, const xmlChar*, const xmlChar*, int, int, const xmlChar*, xmlEnumerationPtr tree)
    {
        // The handler owns the list of values it is given.
        if (tree != nullptr)
            xmlFreeEnumeration (tree);
        Of (context).Refuse();
    }
    static void NotationDeclaration (void* context, const xmlChar*, const xmlChar*, const xmlChar*) { Of (context).Refuse(); }
    static void Reference (void* context, const xmlChar*) { Of (context).Refuse(); }

    // Errors refuse the text, warnings leave it acceptable.
    static void Error (void* context, xmlErrorPtr error)
    {
        if (error == nullptr || error->level != XML_ERR_WARNING)
            Of (context).Refuse();
    }

    CStrings& m_strings;
    const bool m_namedTypeAccepted;     // a document type naming an outside definition
    xmlParserCtxt* m_parser = nullptr;
    std::vector<TEvent> m_queue;
    std::size_t m_next = 0;
    std::string m_text;             // the run of text so far
    bool m_characterData = false;   // whether it is character data
    std::string m_scratch;          // a decoded attribute value
    // The attributes of the element being made.
    // The attribute names of the element being started, held by value: two
    // names of one element may share a slot of the name table, where the
    // later one replaces the earlier before the element is made.
    std::vector<juce::Identifier> m_names;
    bool m_badName = false;     // a name the framework's elements cannot carry

    // Keeps an attribute name; null marks the element refused.
    void AddName (const juce::Identifier* name)
    {
        if (name == nullptr)
            m_badName = true;
        else
            m_names.push_back (*name);
    }
    std::vector<juce::String> m_values;
    // Elements taken back, by the address of their name's text (a name's
    // identifier keeps one text).
    static constexpr std::size_t MAX_SPARE = 1024;
    static constexpr std::size_t MAX_SPARES_SEARCHED = 8;
    std::vector<std::pair<const char*, std::vector<std::unique_ptr<juce::XmlElement>>>> m_spare;
    static constexpr std::size_t SPARE_SLOTS = 1024;
    std::vector<int> m_spareSlots = std::vector<int> (SPARE_SLOTS, -1);   // an index of m_spare, -1 free
    int m_depth = 0;                // elements open in the parser
    bool m_refused = false;
};

// The parser set up as a reader of libxml2 would set it up: the first bytes
// tell the encoding, then UTF-8 is imposed; nothing is fetched from a
// network, and text of white space alone is never handed over.
CSafeXmlReader::CSafeXmlReader (juce::InputStream& input, juce::int64 maxBytes, TDocumentType documentType)
    : m_input (std::make_unique<CInput> (input, maxBytes)),
      m_strings (std::make_unique<CStrings>()),
      m_events (std::make_unique<CEvents> (*m_strings, documentType == TDocumentType::NAMED))
{
    char head[4];
    const int got = CInput::Read (m_input.get(), head, static_cast<int> (sizeof (head)));
    if (got < 0)
    {
        m_refused = true;
        return;
    }
    xmlSAXHandler sax;
    CEvents::Install (sax);
    const bool whole = got == static_cast<int> (sizeof (head));
    m_parser = xmlCreatePushParserCtxt (&sax, m_events.get(), whole ? head : nullptr, whole ? got : 0, nullptr);
    if (m_parser == nullptr)
    {
        m_refused = true;
        return;
    }
    m_events->SetParser (m_parser);
    m_strings->SetParserNames (m_parser->dict);
    xmlCtxtUseOptions (m_parser, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    if (xmlCharEncodingHandlerPtr utf8 = xmlFindCharEncodingHandler ("UTF-8"))
        xmlSwitchToEncoding (m_parser, utf8);
    if (! whole && got > 0 && xmlParseChunk (m_parser, head, got, 0) != 0)
        m_events->Refuse();
}

// The parser goes, with what it kept.
CSafeXmlReader::~CSafeXmlReader()
{
    if (m_parser == nullptr)
        return;
    // A declaration of an entity makes the parser keep it in a document of
    // its own, which it leaves to its caller.
    if (m_parser->myDoc != nullptr)
        xmlFreeDoc (m_parser->myDoc);
    xmlFreeParserCtxt (m_parser);
}

// One piece of the text to the parser, the last one telling it the text
// has ended.
void CSafeXmlReader::ParseMore()
{
    static constexpr int PIECE_SIZE = 65536;
    m_piece.resize (PIECE_SIZE);
    const int got = CInput::Read (m_input.get(), m_piece.data(), PIECE_SIZE);
    if (got < 0)
    {
        m_events->Refuse();
        return;
    }
    m_parsed = got == 0;
    if (xmlParseChunk (m_parser, m_piece.data(), got, m_parsed ? 1 : 0) != 0 || m_parser->wellFormed == 0)
        m_events->Refuse();
    if (m_parsed)
        m_events->EndOfText();
}

// One node: elements only at the depth of the open ones, one root, no
// element deeper than the limit, text only inside an element.
CSafeXmlReader::TNode CSafeXmlReader::Step()
{
    for (;;)
    {
        if (m_refused)
            return TNode::REFUSED;
        if (m_done)
            return TNode::DONE;
        CEvents::TEvent event;
        if (! m_events->Pop (event))
        {
            if (! m_parsed && ! m_events->IsRefused())
            {
                ParseMore();
                continue;
            }
            if (m_events->IsRefused())
            {
                m_refused = true;
                return TNode::REFUSED;
            }
            m_done = true;
            if (m_depth != 0 || ! m_rootSeen)
                m_refused = true;
            return m_refused ? TNode::REFUSED : TNode::DONE;
        }
        switch (event.kind)
        {
            case TNode::ELEMENT:
                if (m_depth >= MAX_DEPTH || (m_depth == 0 && m_rootSeen))
                {
                    m_refused = true;
                    return TNode::REFUSED;
                }
                m_node = std::move (event.node);
                m_nodeEmpty = false;
                m_rootSeen = true;
                ++m_depth;
                return TNode::ELEMENT;
            case TNode::END:
                if (m_depth == 0)
                {
                    m_refused = true;
                    return TNode::REFUSED;
                }
                --m_depth;
                return TNode::END;
            case TNode::TEXT:
                if (m_depth == 0)
                {
                    m_refused = true;
                    return TNode::REFUSED;
                }
                m_node = std::move (event.node);
                return TNode::TEXT;
            case TNode::DONE:
            case TNode::REFUSED:
                break;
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

// The events' elements come from it again.
void CSafeXmlReader::Recycle (std::unique_ptr<juce::XmlElement> element)
{
    if (element != nullptr)
        m_events->Recycle (std::move (element));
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
    return Parse (input, static_cast<juce::int64> (text.getSize()), TDocumentType::REFUSED);
}

// The string's UTF-8 bytes, not copied.
std::unique_ptr<juce::XmlElement> CSafeXmlReader::Parse (const juce::String& text)
{
    const auto size = text.getNumBytesAsUTF8();
    if (size == 0)
        return nullptr;
    juce::MemoryInputStream input (text.toRawUTF8(), size, false);
    return Parse (input, static_cast<juce::int64> (size), TDocumentType::NAMED);
}

// One root element, taken whole, then nothing but the end of the text.
std::unique_ptr<juce::XmlElement> CSafeXmlReader::Parse (juce::InputStream& input, juce::int64 maxBytes, TDocumentType documentType)
{
    CSafeXmlReader reader (input, maxBytes, documentType);
    if (! reader.NextChild() || reader.Current().isTextElement())
        return nullptr;
    std::unique_ptr<juce::XmlElement> root = reader.TakeCurrent();
    if (root == nullptr || ! reader.Finish())
        return nullptr;
    return root;
}

// Streamed from the file, which is at most as long as it was when opened.
// A missing file is not opened: the framework words a failed open with the
// C library's message, which under a locale with non-ASCII messages (a
// Turkish or Russian one a plug-in can switch to) it cannot read as text.
std::unique_ptr<juce::XmlElement> CSafeXmlReader::ParseFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;
    const ScopedCMessages cMessages;
    juce::FileInputStream input (file);
    if (! input.openedOk() || input.getTotalLength() <= 0)
        return nullptr;
    return Parse (input, input.getTotalLength(), TDocumentType::NAMED);
}

// The text's stated length is trusted only as far as the bytes go; the
// text may end at its terminating zero.
std::unique_ptr<juce::XmlElement> CSafeXmlReader::ParseBinaryState (const void* data, int sizeInBytes)
{
    static constexpr juce::uint32 XML_STATE_MAGIC = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != XML_STATE_MAGIC)
        return nullptr;
    const auto* text = static_cast<const char*> (data) + 8;
    const auto stated = static_cast<std::size_t> (juce::ByteOrder::littleEndianInt (text - 4));
    std::size_t length = std::min (stated, static_cast<std::size_t> (sizeInBytes - 8));
    if (const void* zero = std::memchr (text, 0, length))
        length = static_cast<std::size_t> (static_cast<const char*> (zero) - text);
    if (length == 0)
        return nullptr;
    juce::MemoryInputStream input (text, length, false);
    return Parse (input, static_cast<juce::int64> (length), TDocumentType::NAMED);
}
