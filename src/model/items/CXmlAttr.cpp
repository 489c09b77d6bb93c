#include "model/items/CXmlAttr.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <unordered_map>
#include <vector>

// Reads an integer the way C atoi does, saturating instead of overflowing.
int CXmlAttr::ParseInt (const juce::String& text)
{
    return ParseInt (text.getCharPointer());
}

// The same from a character on, stopping at the first non-digit; the
// common text that starts with a sign or a digit is read byte by byte.
int CXmlAttr::ParseInt (juce::CharPointer_UTF8 text)
{
    auto p = text;
    const auto first = static_cast<unsigned char> (*text.getAddress());
    if (first >= 0x80 || first == ' ' || (first >= 9 && first <= 13))
        while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
            ++p;
    const char* c = p.getAddress();

    bool negative = false;
    if (*c == '-' || *c == '+')
    {
        negative = (*c == '-');
        ++c;
    }

    long long value = 0;
    while (*c >= '0' && *c <= '9')
    {
        value = value * 10 + (*c - '0');
        if (value > static_cast<long long> (INT_MAX) + 1)
            value = static_cast<long long> (INT_MAX) + 1;
        ++c;
    }

    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int> (value);
}

// True when the text begins (after white space) with 1, t, T, y or Y.
bool CXmlAttr::ParseBool (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    const auto c = *p;
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

namespace
{
    // The framework answers a missing attribute's value with one shared empty
    // string, and a present one with the attribute's own string; the address
    // of the shared one tells the two apart in one scan. Checked once: should
    // the framework answer otherwise, no address matches and Find falls back
    // to a second scan.
    const juce::String* SharedMissingValue()
    {
        static const juce::String* const shared = [] () -> const juce::String* {
            juce::XmlElement probe ("probe");
            probe.setAttribute ("empty", juce::String());
            const juce::String* missing = &probe.getStringAttribute ("missing");
            const juce::String* other = &juce::XmlElement ("other").getStringAttribute ("missing");
            return missing == other && &probe.getStringAttribute ("empty") != missing ? missing : nullptr;
        }();
        return shared;
    }

    // The identifier of a name, made once per name and thread (the
    // framework's own conversion looks every name up in its global pool
    // under a lock). Names are keyed by address and checked by their text,
    // so a name built in a reused buffer still finds its own identifier.
    const juce::Identifier& NameIdentifier (const char* name)
    {
        // The last identifier given for each of a few hundred addresses
        // answers nearly every call without a search of the table.
        struct TRecent
        {
            const char* name = nullptr;
            const juce::Identifier* identifier = nullptr;
        };
        constexpr std::size_t RECENT_COUNT = 512;
        thread_local std::array<TRecent, RECENT_COUNT> recent {};
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t> (name);
        TRecent& last = recent[((address >> 3) ^ (address >> 12)) % RECENT_COUNT];
        if (last.name == name && std::strcmp (last.identifier->getCharPointer().getAddress(), name) == 0)
            return *last.identifier;
        // Names built in buffers of their own come at new addresses each
        // time; the table starts again rather than grow without end.
        constexpr std::size_t MAX_NAMES = 4096;
        thread_local std::unordered_map<const char*, juce::Identifier> names;
        if (names.size() >= MAX_NAMES && names.find (name) == names.end())
        {
            names.clear();
            recent.fill ({});
        }
        auto [entry, added] = names.try_emplace (name);
        if (added || std::strcmp (entry->second.getCharPointer().getAddress(), name) != 0)
            entry->second = juce::Identifier (name);
        last = { name, &entry->second };
        return entry->second;
    }
}

// The attribute's value in one scan of the attributes, or null.
const juce::String* CXmlAttr::Find (const juce::XmlElement& element, const char* name)
{
    const juce::String& value = element.getStringAttribute (name);
    if (const juce::String* missing = SharedMissingValue())
        return &value != missing ? &value : nullptr;
    return element.hasAttribute (name) ? &value : nullptr;
}

namespace
{
    // A hash of a name from its length and four of its characters (the
    // first, the last, the middle and the one a quarter in), which tells the
    // names of one element apart nearly always without reading all of each
    // name; the texts are compared where two hashes agree.
    std::uint32_t NameHash (const char* name)
    {
        const std::size_t length = std::strlen (name);
        if (length == 0)
            return 0;
        const auto at = [name] (std::size_t i) { return static_cast<std::uint32_t> (static_cast<unsigned char> (name[i])); };
        std::uint32_t hash = static_cast<std::uint32_t> (length);
        hash = hash * 131u + at (0);
        hash = hash * 131u + at (length - 1);
        hash = hash * 131u + at (length / 2);
        hash = hash * 131u + at (length / 4);
        hash *= 2654435761u;
        return hash ^ (hash >> 15);
    }

    // The bit of a name's first two characters in an index's set of them.
    std::uint32_t StartBit (const char* name)
    {
        const auto first = static_cast<std::uint32_t> (static_cast<unsigned char> (name[0]));
        const std::uint32_t second = first != 0 ? static_cast<unsigned char> (name[1]) : 0u;
        return (first * 31u + second) & 255u;
    }
}

// Walks the attributes by index, which for the few of an element costs less
// than one search by name among them; the walk ends at the first index past
// the last, whose name is empty. Each attribute takes the first free slot
// from its hash's on.
CXmlAttr::CAttributes::CAttributes (const juce::XmlElement& element) : m_element (element)
{
    if (const CAttributes* shared = CSharedAttributes::Of (element))
    {
        CopyFrom (*shared);
        return;
    }
    std::memset (m_slots, -1, sizeof (m_slots));
    std::memset (m_starts, 0, sizeof (m_starts));
    for (int i = 0; i <= MAX_INDEXED; ++i)
    {
        const juce::String& name = element.getAttributeName (i);
        if (name.isEmpty())
        {
            m_count = i;
            return;
        }
        if (i == MAX_INDEXED)
            return;
        m_names[i] = name.getCharPointer().getAddress();
        m_hashes[i] = NameHash (m_names[i]);
        m_values[i] = &element.getAttributeValue (i);
        const std::uint32_t bit = StartBit (m_names[i]);
        m_starts[bit / 64] |= std::uint64_t { 1 } << (bit % 64);
        std::uint32_t slot = m_hashes[i] % SLOTS;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) % SLOTS;
        m_slots[slot] = static_cast<std::int8_t> (i);
    }
}

// Only the attributes there are, and the slots.
void CXmlAttr::CAttributes::CopyFrom (const CAttributes& other)
{
    m_count = other.m_count;
    const int count = std::max (0, m_count);
    std::copy_n (other.m_names, count, m_names);
    std::copy_n (other.m_hashes, count, m_hashes);
    std::copy_n (other.m_values, count, m_values);
    std::memcpy (m_slots, other.m_slots, sizeof (m_slots));
    std::memcpy (m_starts, other.m_starts, sizeof (m_starts));
}

namespace
{
    // The innermost shared index of this thread.
    thread_local const CXmlAttr::CSharedAttributes* tSharedAttributes = nullptr;
}

// The element indexed, and the scope made the innermost.
CXmlAttr::CSharedAttributes::CSharedAttributes (const juce::XmlElement& element)
    : m_index (element), m_outer (tSharedAttributes)
{
    tSharedAttributes = this;
}

// The scope it was made in is the innermost again.
CXmlAttr::CSharedAttributes::~CSharedAttributes() { tSharedAttributes = m_outer; }

// Only the innermost scope counts: an outer one's element is not searched for.
const CXmlAttr::CAttributes* CXmlAttr::CSharedAttributes::Of (const juce::XmlElement& element)
{
    const CSharedAttributes* scope = tSharedAttributes;
    return scope != nullptr && &scope->m_index.m_element == &element ? &scope->m_index : nullptr;
}

// From the name's slot on to the first free one; at most half the slots are
// taken, so a search mostly looks at one or two.
const juce::String* CXmlAttr::CAttributes::Find (const char* name)
{
    if (m_count < 0)
        return CXmlAttr::Find (m_element, name);
    const std::uint32_t bit = StartBit (name);
    if ((m_starts[bit / 64] & (std::uint64_t { 1 } << (bit % 64))) == 0)
        return nullptr;
    const std::uint32_t hash = NameHash (name);
    for (std::uint32_t slot = hash % SLOTS; m_slots[slot] >= 0; slot = (slot + 1) % SLOTS)
    {
        const int i = m_slots[slot];
        if (m_hashes[i] == hash && std::strcmp (m_names[i], name) == 0)
            return m_values[i];
    }
    return nullptr;
}

// The integer attribute or the fallback.
int CXmlAttr::CAttributes::GetInt (const char* name, int fallback)
{
    const juce::String* value = Find (name);
    return value != nullptr ? ParseInt (*value) : fallback;
}

// The bool attribute or the fallback.
bool CXmlAttr::CAttributes::GetBool (const char* name, bool fallback)
{
    const juce::String* value = Find (name);
    return value != nullptr ? ParseBool (*value) : fallback;
}

// The identifier of an attribute name, made once.
const juce::Identifier& CXmlAttr::Name (const char* name)
{
    return NameIdentifier (name);
}

// A child named by its identifier, appended.
juce::XmlElement& CXmlAttr::NewChild (juce::XmlElement& parent, const char* name)
{
    return NewChild (parent, Name (name));
}

// The child appended.
juce::XmlElement& CXmlAttr::NewChild (juce::XmlElement& parent, const juce::Identifier& name)
{
    auto* child = new juce::XmlElement (name);
    parent.addChildElement (child);
    return *child;
}

// Kept by the name's text; the names are the few kind names there are, but
// the table starts again should it ever grow past them.
const juce::Identifier& CXmlAttr::NameOf (const juce::String& name)
{
    constexpr std::size_t MAX_NAMES = 4096;
    thread_local std::unordered_map<std::string, juce::Identifier> names;
    std::string key (name.toRawUTF8());
    if (names.size() >= MAX_NAMES && names.find (key) == names.end())
        names.clear();
    auto [entry, added] = names.try_emplace (std::move (key));
    if (added)
        entry->second = juce::Identifier (name);
    return entry->second;
}

// Whether the element carries the attribute.
bool CXmlAttr::Has (const juce::XmlElement& element, const char* name)
{
    return element.hasAttribute (name);
}

// The integer attribute or the fallback.
int CXmlAttr::GetInt (const juce::XmlElement& element, const char* name, int fallback)
{
    const juce::String* value = Find (element, name);
    return value != nullptr ? ParseInt (*value) : fallback;
}

// The integer attribute or the fallback, clamped to the range.
int CXmlAttr::GetIntInRange (const juce::XmlElement& element, const char* name, int fallback, int low, int high)
{
    return std::clamp (GetInt (element, name, fallback), low, high);
}

// The floating-point attribute or the fallback, read by strtod (which
// saturates to infinity rather than overflowing) and clamped to the range.
// The file always has a decimal point: strtod reads under the "C" locale
// whatever the process's locale is (a plug-in or the framework's key lookup
// can switch that to one with a decimal comma while a score is read).
float CXmlAttr::GetFloatInRange (const juce::XmlElement& element, const char* name, float fallback, float low, float high)
{
    static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (0));
    const juce::String* found = Find (element, name);
    if (found == nullptr)
        return fallback;
    const std::string text = found->toStdString();
    const double value = strtod_l (text.c_str(), nullptr, cLocale);
    if (std::isnan (value))
        return fallback;
    return static_cast<float> (std::clamp (value, static_cast<double> (low), static_cast<double> (high)));
}

// The bool attribute or the fallback.
bool CXmlAttr::GetBool (const juce::XmlElement& element, const char* name, bool fallback)
{
    const juce::String* value = Find (element, name);
    return value != nullptr ? ParseBool (*value) : fallback;
}

namespace
{
    // The decimal texts of the small integers most attributes hold, made
    // once and shared (a shared string is copied without allocating); other
    // values are made each time, into `made`. The text is handed over by
    // reference, so the attribute's own copy is the only one taken.
    constexpr int FIRST_SHARED_INT = -1024;
    constexpr int SHARED_INT_COUNT = 5120;

    const juce::String& DecimalText (int value, juce::String& made)
    {
        static const std::vector<juce::String> shared = [] {
            std::vector<juce::String> texts;
            texts.reserve (SHARED_INT_COUNT);
            for (int i = 0; i < SHARED_INT_COUNT; ++i)
                texts.emplace_back (FIRST_SHARED_INT + i);
            return texts;
        }();
        const long long index = static_cast<long long> (value) - FIRST_SHARED_INT;
        if (index >= 0 && index < SHARED_INT_COUNT)
            return shared[static_cast<std::size_t> (index)];
        made = juce::String (value);
        return made;
    }
}

// Writes a decimal integer attribute.
void CXmlAttr::SetInt (juce::XmlElement& element, const char* name, int value)
{
    juce::String made;
    element.setAttribute (Name (name), DecimalText (value, made));
}

// Writes a decimal integer attribute unless it is 0.
void CXmlAttr::SetIntIfNonZero (juce::XmlElement& element, const char* name, int value)
{
    if (value != 0)
        SetInt (element, name, value);
}

// Writes 1 for a flag that is on, nothing for one that is off.
void CXmlAttr::SetFlagIfOn (juce::XmlElement& element, const char* name, bool on)
{
    if (on)
        SetInt (element, name, 1);
}

// Finds a child by name without regard to case (the framework's own lookup
// asserts on a case mismatch).
const juce::XmlElement* CXmlAttr::FindChild (const juce::XmlElement& element, juce::StringRef name)
{
    for (auto* child : element.getChildIterator())
        if (HasName (*child, name))
            return child;
    return nullptr;
}

// Compares an element's name without regard to case.
bool CXmlAttr::HasName (const juce::XmlElement& element, juce::StringRef name)
{
    return AsciiCase::Equal (element.getTagName(), name);
}
