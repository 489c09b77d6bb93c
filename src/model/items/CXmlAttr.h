#pragma once

// The attribute rules of the score file's XML, in one place for every class
// that reads or writes an element: integers are read with C atoi rules,
// bools are true when their text begins with 1, t, T, y or Y, and element
// names are compared without regard to case (attribute names exactly).

#include "music/FlagBits.h"

#include <juce_core/juce_core.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

class CXmlAttr
{
public:
    // A flag attribute and its bit in a record's flag byte, for the tables
    // that write and read the flags of one byte in order.
    struct TFlagBit
    {
        const char* name;
        std::uint8_t bit;
    };

    // The integer of a text by atoi rules: leading white space skipped, an
    // optional sign, digits up to the first non-digit; no digits give 0.
    // Values beyond the int range saturate.
    static int ParseInt (const juce::String& text);
    // The same from a character of a text on: the digits end at the first
    // character that is not one (a comma of a list, the end of the text).
    static int ParseInt (juce::CharPointer_UTF8 text);

    // The bool of a text: true when it begins (after white space) with 1, t,
    // T, y or Y.
    static bool ParseBool (const juce::String& text);

    // The attribute's value, or null when the element lacks it, found in
    // one scan of the attributes.
    static const juce::String* Find (const juce::XmlElement& element, const char* name);

    // The framework's identifier of an attribute name, made once per name
    // (and thread) rather than looked up in the framework's global pool at
    // every write.
    static const juce::Identifier& Name (const char* name);

    // A new last child of the element with a name given as a string that
    // lives as long as the program (a literal): its identifier is made once,
    // where the framework's own child creation looks every name up in its
    // global pool under a lock.
    static juce::XmlElement& NewChild (juce::XmlElement& parent, const char* name);
    // A new last child named by an identifier.
    static juce::XmlElement& NewChild (juce::XmlElement& parent, const juce::Identifier& name);

    // The identifier of a name that comes as a new string each time (the
    // kind names of items and marks), made once per name text and thread.
    static const juce::Identifier& NameOf (const juce::String& name);

    // Whether the element has the attribute (names compared exactly).
    static bool Has (const juce::XmlElement& element, const char* name);

    // The integer attribute, or the fallback when it is missing.
    static int GetInt (const juce::XmlElement& element, const char* name, int fallback);

    // The integer attribute clamped to [low, high], or the fallback when it
    // is missing; for values the reader does arithmetic on.
    static int GetIntInRange (const juce::XmlElement& element, const char* name, int fallback, int low, int high);

    // The floating-point attribute clamped to [low, high], or the fallback
    // when it is missing or not a number; exponents of any size are safe.
    static float GetFloatInRange (const juce::XmlElement& element, const char* name, float fallback, float low, float high);

    // The bool attribute, or the fallback when it is missing.
    static bool GetBool (const juce::XmlElement& element, const char* name, bool fallback);

    // Reads an integer attribute into a field of any integer width, truncated
    // to the width; a missing attribute leaves the field as it was. Returns
    // whether the attribute was there.
    template <typename TField>
    static bool ReadInto (const juce::XmlElement& element, const char* name, TField& field)
    {
        const juce::String* value = Find (element, name);
        if (value == nullptr)
            return false;
        field = static_cast<TField> (ParseInt (*value));
        return true;
    }

    // Writes an integer attribute as a decimal number.
    static void SetInt (juce::XmlElement& element, const char* name, int value);

    // Writes an integer attribute only when it is not 0.
    static void SetIntIfNonZero (juce::XmlElement& element, const char* name, int value);

    // Writes a flag attribute as 1 only when the flag is on.
    static void SetFlagIfOn (juce::XmlElement& element, const char* name, bool on);

    class CSharedAttributes;

    // The attributes of one element, noted once for the many look-ups of a
    // reader: each is found by a hash of its name in a small table, without
    // comparing texts of the framework's strings, and a missing one mostly
    // without comparing any text. An element with more attributes than the
    // index holds is searched as it is. The element must not change while
    // the index is used.
    class CAttributes
    {
    public:
        explicit CAttributes (const juce::XmlElement& element);

        // The attribute's value, or null.
        const juce::String* Find (const char* name);
        // The integer attribute, or the fallback when it is missing.
        int GetInt (const char* name, int fallback);
        // The bool attribute, or the fallback when it is missing.
        bool GetBool (const char* name, bool fallback);
        // Whether the element has the attribute.
        bool Has (const char* name) { return Find (name) != nullptr; }

    private:
        friend class CXmlAttr::CSharedAttributes;
        static constexpr int MAX_INDEXED = 32;

        // The index copied from one made before for the same element.
        void CopyFrom (const CAttributes& other);

        const juce::XmlElement& m_element;
        // Twice as many slots as attributes indexed keep the searches short.
        static constexpr std::uint32_t SLOTS = 2 * MAX_INDEXED;

        int m_count = -1;       // attributes indexed, -1 when not indexed
        const char* m_names[MAX_INDEXED];
        std::uint32_t m_hashes[MAX_INDEXED];    // each name's hash
        std::int8_t m_slots[SLOTS];             // an attribute's index, -1 free
        const juce::String* m_values[MAX_INDEXED];
        // One bit for each pair of first two characters the names begin
        // with: most names asked for are absent, and most of those are told
        // absent by this alone.
        std::uint64_t m_starts[4];
    };

    // While it lasts, every index made of the element (CAttributes, and so
    // every field reader) is copied from one made once: a record's header,
    // its kind's fields and its own fields are read by readers of their own
    // from the same element. The element must not change meanwhile. Scopes
    // nest, each for its own element.
    class CSharedAttributes
    {
    public:
        explicit CSharedAttributes (const juce::XmlElement& element);
        ~CSharedAttributes();

        CSharedAttributes (const CSharedAttributes&) = delete;
        CSharedAttributes& operator= (const CSharedAttributes&) = delete;

        // The index of the innermost scope when it is of the element, or null.
        static const CAttributes* Of (const juce::XmlElement& element);

    private:
        CAttributes m_index;
        const CSharedAttributes* m_outer;
    };

    // An attribute and the record field it stands for, for the tables of
    // attribute runs that a record's writer and reader both walk.
    template <typename TRecord, typename TField>
    struct TFieldAttr
    {
        const char* name;
        TField TRecord::*field;
    };

    // What a field reader does with an attribute the element lacks: keep the
    // field as it was, or set it to 0 (a flag to off).
    enum class TMissing
    {
        KEEP,
        ZERO
    };

    // A field a field list passes by value: an object with Get() and Set (v)
    // instead of a reference. Packed records keep their fields at unaligned
    // addresses where no reference may bind, and some values live in bits or
    // scaled forms; the writer and the reader take these wherever they take
    // a field reference.
    template <typename TField>
    static constexpr bool IS_BY_VALUE = requires (const std::remove_cvref_t<TField>& field) { field.Get(); };

    // A packed field reached through its address as bytes, copied in and out
    // with memcpy so no unaligned access or reference happens. TByte is
    // const for the writer's const record.
    template <typename TValue, typename TByte>
    class TPacked
    {
    public:
        explicit TPacked (TByte* address) : m_address (address) {}
        TValue Get() const
        {
            TValue value;
            std::memcpy (&value, m_address, sizeof (TValue));
            return value;
        }
        void Set (TValue value) const { std::memcpy (m_address, &value, sizeof (TValue)); }

    private:
        TByte* m_address;
    };

    // The by-value field at the address of a packed member (`&record.m_x`);
    // the address is only ever used as bytes.
    template <typename TValue>
    static auto Packed (TValue* address)
    {
        using TByte = std::conditional_t<std::is_const_v<TValue>, const std::byte, std::byte>;
        return TPacked<std::remove_const_t<TValue>, TByte> (reinterpret_cast<TByte*> (address));
    }

    // One bit of a flag byte as the integer 1 or 0; read back, any non-zero
    // integer sets it (for flags the reader takes by atoi rules).
    template <typename TBits>
    class TBit
    {
    public:
        TBit (TBits& bits, std::uint8_t bit) : m_bits (bits), m_bit (bit) {}
        int Get() const { return (m_bits & m_bit) != 0 ? 1 : 0; }
        void Set (int value) const { SetBits (m_bits, m_bit, value != 0); }

    private:
        TBits& m_bits;
        std::uint8_t m_bit;
    };

    // The bit of a flag byte as an integer field.
    template <typename TBits>
    static TBit<TBits> Bit (TBits& bits, std::uint8_t bit) { return TBit<TBits> (bits, bit); }

    // A value a getter and a setter reach (a nibble, a scaled number). The
    // setter should be a generic lambda so the writer's const record never
    // instantiates it.
    template <typename TGet, typename TSet>
    class TAccessor
    {
    public:
        TAccessor (TGet get, TSet set) : m_get (std::move (get)), m_set (std::move (set)) {}
        int Get() const { return static_cast<int> (m_get()); }
        void Set (int value) const { m_set (value); }

    private:
        TGet m_get;
        TSet m_set;
    };

    // The field a getter and a setter reach.
    template <typename TGet, typename TSet>
    static TAccessor<TGet, TSet> Accessor (TGet get, TSet set) { return TAccessor<TGet, TSet> (std::move (get), std::move (set)); }

    // Stores a value converted to the field's type. Setters of accessors
    // call it with their value, so that a setter made for a record the
    // writer passes as const is only compiled where a reader calls it.
    template <typename TField, typename TValue>
    static void Assign (TField& field, TValue value) { field = static_cast<TField> (value); }

    // A field read through a check that keeps it to its table (a key, a
    // clef): the setter stores valid (value).
    template <typename TField>
    static auto Checked (TField& field, int (*valid) (int))
    {
        return Accessor ([&field] { return field; },
                         [&field, valid] (auto value) { Assign (field, valid (value)); });
    }

    // A field whose missing attribute reads as a value of its own, whatever
    // the reader's TMissing says; the writer ignores the fallback.
    template <typename TField>
    class TOrElse
    {
    public:
        TOrElse (TField field, int fallback) : m_field (std::forward<TField> (field)), m_fallback (fallback) {}
        auto Get() const { return Load (m_field); }
        template <typename TValue>
        void Set (TValue value) const { Store (m_field, static_cast<int> (value)); }
        int GetFallback() const { return m_fallback; }

    private:
        TField m_field;
        int m_fallback;
    };

    // The field with its own value for a missing attribute.
    template <typename TField>
    static TOrElse<TField> OrElse (TField&& field, int fallback) { return TOrElse<TField> (std::forward<TField> (field), fallback); }

    // The field kept as it is when the attribute is missing.
    template <typename TField>
    static TOrElse<TField> Kept (TField&& field)
    {
        const int current = static_cast<int> (Load (field));
        return TOrElse<TField> (std::forward<TField> (field), current);
    }

    // The value of a field reference or a by-value field.
    template <typename TField>
    static auto Load (const TField& field)
    {
        if constexpr (IS_BY_VALUE<TField>)
            return field.Get();
        else
            return field;
    }

    // Stores an integer into a field reference or a by-value field,
    // truncated to the field's width.
    template <typename TField>
    static void Store (TField&& field, int value)
    {
        using TPlain = std::remove_cvref_t<TField>;
        if constexpr (IS_BY_VALUE<TPlain>)
            field.Set (static_cast<decltype (field.Get())> (value));
        else
            field = static_cast<TPlain> (value);
    }

    // Writes a record's fields in the order its field list names them. A
    // field list is a template `ForEachField (record, f)` calling
    // f.Int ("name", record.m_field) and the other methods below for each
    // attribute; the writer and the reader answer the same calls, so the
    // attribute names and their order are spelled once. Every field may be
    // a reference or a by-value field (Packed, Bit, Accessor, OrElse, Kept).
    class CFieldWriter
    {
    public:
        explicit CFieldWriter (juce::XmlElement& element) : m_element (element) {}

        // Whether the list is being written: an attribute the writer leaves
        // out under a condition of its own, while the reader always reads
        // it, is listed under `if (! f.WRITES || condition)`.
        static constexpr bool WRITES = true;

        // An integer attribute, always written.
        template <typename TField>
        void Int (const char* name, const TField& field) { SetInt (m_element, name, static_cast<int> (Load (field))); }

        // An integer attribute, written only when it differs from skipped.
        template <typename TField>
        void IntUnless (const char* name, const TField& field, int skipped)
        {
            const int value = static_cast<int> (Load (field));
            if (value != skipped)
                SetInt (m_element, name, value);
        }

        // An integer attribute, written only when it is not 0.
        template <typename TField>
        void IntIfNonZero (const char* name, const TField& field) { IntUnless (name, field, 0); }

        // A signed byte written as the unsigned byte it is stored as (-1 as 255).
        template <typename TField>
        void UnsignedByte (const char* name, const TField& field) { SetInt (m_element, name, static_cast<std::uint8_t> (Load (field))); }

        // A switch kept as a whole integer field, written as its value.
        template <typename TField>
        void Switch (const char* name, const TField& field) { Int (name, field); }

        // A bool, always written as 1 or 0.
        template <typename TField>
        void Bool (const char* name, const TField& field) { SetInt (m_element, name, Load (field) ? 1 : 0); }

        // A flag bit of a flag byte, always written as 1 or 0.
        template <typename TBits>
        void Flag (const char* name, const TBits& bits, std::uint8_t bit) { SetInt (m_element, name, (Load (bits) & bit) != 0 ? 1 : 0); }

        // A flag bit of a flag byte, written as 1 only when on.
        template <typename TBits>
        void FlagIfOn (const char* name, const TBits& bits, std::uint8_t bit) { SetFlagIfOn (m_element, name, (Load (bits) & bit) != 0); }

        // A text attribute, always written.
        void String (const char* name, const juce::String& field) { m_element.setAttribute (Name (name), field); }

    private:
        juce::XmlElement& m_element;
    };

    // Reads a record's fields through the same field list as CFieldWriter;
    // integers by atoi rules truncated to the field's width, flags by the
    // bool rules, a missing attribute as the reader's TMissing says (or as
    // an OrElse field says).
    class CFieldReader
    {
    public:
        CFieldReader (const juce::XmlElement& element, TMissing missing) : m_missing (missing), m_attributes (element) {}

        // The list is being read (see CFieldWriter::WRITES).
        static constexpr bool WRITES = false;

        // An integer attribute.
        template <typename TField>
        void Int (const char* name, TField&& field)
        {
            if (const juce::String* value = Lookup (name))
                Store (field, ParseInt (*value));
            else
                StoreMissing (field);
        }

        // An integer attribute the writer may skip (read as any integer).
        template <typename TField>
        void IntUnless (const char* name, TField&& field, int) { Int (name, field); }

        // An integer attribute the writer skips when 0.
        template <typename TField>
        void IntIfNonZero (const char* name, TField&& field) { Int (name, field); }

        // A byte the writer stores unsigned, truncated back to the field.
        template <typename TField>
        void UnsignedByte (const char* name, TField&& field) { Int (name, field); }

        // A bool by the bool rules.
        template <typename TField>
        void Bool (const char* name, TField&& field) { Switch (name, field); }

        // A switch kept as a whole integer field: 1 or 0 by the bool rules.
        template <typename TField>
        void Switch (const char* name, TField&& field)
        {
            if (const juce::String* value = Lookup (name))
                Store (field, ParseBool (*value) ? 1 : 0);
            else
                StoreMissing (field);
        }

        // A flag bit of a flag byte.
        template <typename TBits>
        void Flag (const char* name, TBits&& bits, std::uint8_t bit)
        {
            std::uint8_t value = static_cast<std::uint8_t> (Load (bits));
            const bool current = m_missing == TMissing::KEEP && (value & bit) != 0;
            const juce::String* found = Lookup (name);
            SetBits (value, bit, found != nullptr ? ParseBool (*found) : current);
            Store (bits, value);
        }

        // A flag bit the writer writes only when on.
        template <typename TBits>
        void FlagIfOn (const char* name, TBits&& bits, std::uint8_t bit) { Flag (name, bits, bit); }

        // A text attribute.
        void String (const char* name, juce::String& field)
        {
            if (const juce::String* value = Lookup (name))
                field = *value;
            else if (m_missing == TMissing::ZERO)
                field = {};
        }

    private:
        // What a missing attribute leaves in its field.
        template <typename TField>
        void StoreMissing (TField&& field) const
        {
            if constexpr (requires { field.GetFallback(); })
                Store (field, field.GetFallback());
            else if (m_missing == TMissing::ZERO)
                Store (field, 0);
        }

        // The value of the attribute of the name, or null.
        const juce::String* Lookup (const char* name) { return m_attributes.Find (name); }

        TMissing m_missing;
        CAttributes m_attributes;
    };

    // The first child whose name matches without regard to case; null when none.
    static const juce::XmlElement* FindChild (const juce::XmlElement& element, juce::StringRef name);

    // Whether an element's name matches without regard to case.
    static bool HasName (const juce::XmlElement& element, juce::StringRef name);
};
