// The score file's attribute rules and the enclosure attributes built on them.

#include "model/items/CXmlAttr.h"
#include "model/items/TEnclosure.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

// Integers follow atoi: white space, a sign, digits up to the first other
// character, 0 without digits; beyond the int range they saturate.
TEST (CXmlAttrTest, IntegersFollowAtoi)
{
    struct TCase { const char* text; int value; };
    const TCase cases[] = {
        { "42", 42 }, { "  -7", -7 }, { "+12", 12 }, { "12abc", 12 }, { "abc", 0 }, { "", 0 },
        { "3.9", 3 }, { "- 5", 0 }, { "99999999999", INT_MAX }, { "-99999999999", INT_MIN }, { "\t\n8", 8 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CXmlAttr::ParseInt (c.text), c.value) << '"' << c.text << '"';
}

// Bools are true when the text begins with 1, t, T, y or Y.
TEST (CXmlAttrTest, BoolsFollowTheirFirstLetter)
{
    for (const char* yes : { "1", "true", "T", "yes", "Y", " true", "10" })
        EXPECT_TRUE (CXmlAttr::ParseBool (yes)) << yes;
    for (const char* no : { "0", "false", "no", "", "on", "2" })
        EXPECT_FALSE (CXmlAttr::ParseBool (no)) << no;
}

// Element names are found without regard to case, attribute names exactly;
// fields take the value truncated to their width and keep it when missing.
TEST (CXmlAttrTest, ChildrenByCaseBlindNameAndFieldsByWidth)
{
    auto xml = juce::parseXML ("<Score><trkbar number='3'/><TrkBar number='4'/></Score>");
    ASSERT_NE (xml, nullptr);
    const juce::XmlElement* child = CXmlAttr::FindChild (*xml, "TRKBAR");
    ASSERT_NE (child, nullptr);
    EXPECT_EQ (child->getIntAttribute ("number"), 3);
    EXPECT_EQ (CXmlAttr::FindChild (*xml, "Measure"), nullptr);

    auto element = juce::parseXML ("<I big='70000' Number='5' byte='300'/>");
    std::int16_t field = 9;
    EXPECT_TRUE (CXmlAttr::ReadInto (*element, "big", field));
    EXPECT_EQ (field, 70000 - 65536);
    EXPECT_FALSE (CXmlAttr::ReadInto (*element, "number", field));
    EXPECT_EQ (field, 70000 - 65536);
    std::uint8_t byte = 0;
    CXmlAttr::ReadInto (*element, "byte", byte);
    EXPECT_EQ (byte, 300 - 256);
}

// A score reads the same under any locale of the process: fractions keep
// their decimal point under a decimal-comma locale (where the C library
// reads "1.5" as 1), and case-blind names keep their "I" under a Turkish one
// (where "I" lowers to a dotless i).
TEST (CXmlAttrTest, FractionsAndNamesReadAlikeUnderEveryLocale)
{
    auto xml = juce::parseXML ("<Score><title/><line a='1.5' b=' 0.25' c='-2.5e1' d='3' e='1,5' f='7.75'/></Score>");
    ASSERT_NE (xml, nullptr);
    const juce::XmlElement* line = xml->getChildByName ("line");
    ASSERT_NE (line, nullptr);
    struct TCase { const char* name; float value; };
    const TCase cases[] = { { "a", 1.5f }, { "b", 0.25f }, { "c", -25.0f }, { "d", 3.0f }, { "e", 1.0f }, { "f", 5.0f } };

    for (const char* name : { "C", ScopedLocale::DECIMAL_COMMA, ScopedLocale::DOTLESS_I })
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue; // not installed here; the others still run
        if (std::string (name) == ScopedLocale::DECIMAL_COMMA)
        {
            ASSERT_EQ (std::strtod ("1.5", nullptr), 1.0) << "the locale switch did not take";
        }

        for (const auto& c : cases)
            EXPECT_EQ (CXmlAttr::GetFloatInRange (*line, c.name, -1.0f, -100.0f, 5.0f), c.value) << name << ' ' << c.name;
        EXPECT_NE (CXmlAttr::FindChild (*xml, "TITLE"), nullptr) << name;
        EXPECT_NE (CXmlAttr::FindChild (*xml, "Title"), nullptr) << name;
    }
}

// "enclBounds" carries shift then margin; a missing "enclType" resets the type.
TEST (CXmlAttrTest, EnclosureAttributesRoundTrip)
{
    TEnclosure enclosure { 5, 0, 16, 8, 3, -2, 12 };
    juce::XmlElement element ("Text");
    enclosure.WriteXml (element);
    EXPECT_EQ (element.getStringAttribute ("enclBounds"), "3 -2 16 8");

    TEnclosure back {};
    back.ReadXml (element);
    EXPECT_EQ (std::memcmp (&back, &enclosure, sizeof (TEnclosure)), 0);

    auto partial = juce::parseXML ("<Text enclBounds='3 -2 16 8'/>");
    TEnclosure kept { 2, 0, 1, 1, 1, 1, 7 };
    kept.ReadXml (*partial);
    EXPECT_EQ (kept.enclType, 0);
    EXPECT_EQ (kept.enclThickness, 7);
    EXPECT_EQ (kept.hShift, 3);
    EXPECT_EQ (kept.vShift, -2);
    EXPECT_EQ (kept.hMargin, 16);
    EXPECT_EQ (kept.vMargin, 8);
}

namespace
{
    // A record with one field of each kind a field list can name.
    struct TSample
    {
        std::int16_t count = 0;
        std::int32_t pan = 64;
        std::int32_t offset = 0;
        std::int8_t capo = 0;
        std::uint8_t use = 0;
        std::uint8_t flags = 0;
        bool shown = false;
        juce::String name;
    };

    // The sample's field list, shared by the writer and the reader below.
    template <typename TRecord, typename TVisitor>
    void ForEachSampleField (TRecord& r, TVisitor&& f)
    {
        f.Int ("count", r.count);
        f.IntUnless ("pan", r.pan, 64);
        f.IntIfNonZero ("offset", r.offset);
        f.UnsignedByte ("capo", r.capo);
        f.Switch ("use", r.use);
        f.Flag ("low", r.flags, 0x01);
        f.FlagIfOn ("high", r.flags, 0x80);
        f.Bool ("shown", r.shown);
        f.String ("name", r.name);
    }

    // The sample's element as text, attributes in writing order.
    juce::String WriteSample (const TSample& sample)
    {
        juce::XmlElement element ("Sample");
        ForEachSampleField (sample, CXmlAttr::CFieldWriter { element });
        return element.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }
}

// One field list writes the attributes in its order, leaving out the
// defaults it names, and reads them back; a missing attribute keeps its
// field or clears it, as the reader is told.
TEST (CXmlAttrTest, FieldListsServeWriterAndReader)
{
    TSample plain;
    EXPECT_EQ (WriteSample (plain), "<Sample count=\"0\" capo=\"0\" use=\"0\" low=\"0\" shown=\"0\" name=\"\"/>");

    TSample full;
    full.count = -3;
    full.pan = 10;
    full.offset = 7;
    full.capo = -1;
    full.use = 1;
    full.flags = 0x81;
    full.shown = true;
    full.name = "Oboe";
    const juce::String text = WriteSample (full);
    EXPECT_EQ (text, "<Sample count=\"-3\" pan=\"10\" offset=\"7\" capo=\"255\" use=\"1\" low=\"1\" high=\"1\" "
                     "shown=\"1\" name=\"Oboe\"/>");

    TSample read;
    const auto element = juce::parseXML (text);
    ForEachSampleField (read, CXmlAttr::CFieldReader { *element, CXmlAttr::TMissing::KEEP });
    EXPECT_EQ (WriteSample (read), text);

    const auto empty = juce::parseXML ("<Sample/>");
    TSample kept = full;
    ForEachSampleField (kept, CXmlAttr::CFieldReader { *empty, CXmlAttr::TMissing::KEEP });
    EXPECT_EQ (WriteSample (kept), text);
    TSample cleared = full;
    ForEachSampleField (cleared, CXmlAttr::CFieldReader { *empty, CXmlAttr::TMissing::ZERO });
    EXPECT_EQ (WriteSample (cleared), "<Sample count=\"0\" pan=\"0\" capo=\"0\" use=\"0\" low=\"0\" shown=\"0\" name=\"\"/>");
}

namespace
{
    // A packed record whose multi-byte fields lie at odd addresses, with a
    // nibble, a flag read by atoi rules and fields with their own defaults.
#pragma pack(push, 1)
    struct TPackedSample
    {
        std::uint8_t pad;
        std::int16_t clock;
        std::int32_t xPos;
        std::uint8_t nibbles, flags, top, color;
    };
#pragma pack(pop)
    static_assert (offsetof (TPackedSample, clock) == 1 && offsetof (TPackedSample, xPos) == 3);

    // The packed sample's field list, all by value where no reference may bind.
    template <typename TRecord, typename TVisitor>
    void ForEachPackedSampleField (TRecord& r, TVisitor&& f)
    {
        f.Int ("clock", CXmlAttr::Packed (&r.clock));
        f.IntIfNonZero ("xPos", CXmlAttr::Packed (&r.xPos));
        f.IntIfNonZero ("voice", CXmlAttr::Accessor ([&r] { return r.nibbles & 0x0F; },
                                                     [&r] (auto value) { CXmlAttr::Assign (r.nibbles, (r.nibbles & 0xF0) | (value & 0x0F)); }));
        f.IntIfNonZero ("common", CXmlAttr::Bit (r.flags, 0x01));
        f.FlagIfOn ("cut", r.flags, 0x02);
        f.Int ("top", CXmlAttr::OrElse (r.top, 4));
        f.IntIfNonZero ("color", CXmlAttr::Kept (r.color));
    }

    // The packed sample's element as text.
    juce::String WritePackedSample (const TPackedSample& sample)
    {
        juce::XmlElement element ("Packed");
        ForEachPackedSampleField (sample, CXmlAttr::CFieldWriter { element });
        return element.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }
}

// By-value fields write and read packed fields at odd addresses, nibbles,
// bits read by atoi rules and fields with a default of their own; each row
// reads an element over a filled record and writes the result again.
TEST (CXmlAttrTest, ByValueFieldsServePackedRecords)
{
    struct TCase
    {
        const char* read;
        CXmlAttr::TMissing missing;
        const char* written;
    };
    const TCase cases[] = {
        // Everything present, wide values truncated to the field.
        { "<Packed clock='70000' xPos='-100000' voice='18' common='5' cut='yes' top='6' color='3'/>",
          CXmlAttr::TMissing::ZERO,
          "<Packed clock=\"4464\" xPos=\"-100000\" voice=\"2\" common=\"1\" cut=\"1\" top=\"6\" color=\"3\"/>" },
        // A bit read by atoi rules: "true" is 0; the cut flag by bool rules.
        { "<Packed common='true' cut='true'/>", CXmlAttr::TMissing::ZERO,
          "<Packed clock=\"0\" cut=\"1\" top=\"4\" color=\"9\"/>" },
        // Missing: cleared, except top (its own default) and color (kept).
        { "<Packed/>", CXmlAttr::TMissing::ZERO, "<Packed clock=\"0\" top=\"4\" color=\"9\"/>" },
        // Missing and kept: the filled record comes back, top at its own default.
        { "<Packed/>", CXmlAttr::TMissing::KEEP,
          "<Packed clock=\"-2\" xPos=\"123456\" voice=\"5\" common=\"1\" cut=\"1\" top=\"4\" color=\"9\"/>" },
    };
    for (const auto& c : cases)
    {
        TPackedSample sample { 0, -2, 123456, 0x35, 0x03, 7, 9 };
        const auto element = juce::parseXML (c.read);
        ASSERT_NE (element, nullptr) << c.read;
        ForEachPackedSampleField (sample, CXmlAttr::CFieldReader { *element, c.missing });
        EXPECT_EQ (WritePackedSample (sample), c.written) << c.read;
        EXPECT_EQ (sample.nibbles & 0xF0, 0x30) << "the other nibble stays: " << c.read;
    }
}

// One scan tells a missing attribute from an empty one; a name's identifier
// is made once and follows the name's text, not the buffer it lies in.
TEST (CXmlAttrTest, FindsValuesAndNamesOnce)
{
    juce::XmlElement element ("E");
    element.setAttribute ("empty", juce::String());
    element.setAttribute ("five", 5);
    EXPECT_EQ (CXmlAttr::Find (element, "missing"), nullptr);
    ASSERT_NE (CXmlAttr::Find (element, "empty"), nullptr);
    EXPECT_TRUE (CXmlAttr::Find (element, "empty")->isEmpty());
    ASSERT_NE (CXmlAttr::Find (element, "five"), nullptr);
    EXPECT_EQ (*CXmlAttr::Find (element, "five"), "5");
    EXPECT_EQ (CXmlAttr::GetInt (element, "empty", 7), 0);
    EXPECT_EQ (CXmlAttr::GetInt (element, "missing", 7), 7);

    char buffer[16] = "first";
    const juce::Identifier first = CXmlAttr::Name (buffer);
    EXPECT_EQ (first, juce::Identifier ("first"));
    EXPECT_EQ (&CXmlAttr::Name (buffer), &CXmlAttr::Name (buffer));
    std::strcpy (buffer, "second");
    EXPECT_EQ (CXmlAttr::Name (buffer), juce::Identifier ("second"));
    EXPECT_EQ (CXmlAttr::Name ("first"), first);

    // Names in buffers of their own beyond what the table keeps: it starts
    // again, and the name asked for just before it did is made anew, not
    // answered from what it let go.
    std::vector<std::string> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back ("name" + std::to_string (i));
    for (std::size_t i = 0; i < many.size(); ++i)
    {
        ASSERT_EQ (CXmlAttr::Name (many[i].c_str()).toString(), juce::String (many[i]));
        if (i > 0)
        {
            ASSERT_EQ (CXmlAttr::Name (many[i - 1].c_str()).toString(), juce::String (many[i - 1]));
        }
    }
}

// The index of an element's attributes finds each by its exact name in any
// order asked, names that share their first bytes apart, and tells missing
// from empty; an element with more attributes than it indexes is searched
// as it is.
TEST (CXmlAttrTest, AttributeIndexFindsEveryNameInAnyOrder)
{
    juce::XmlElement element ("E");
    const char* const names[] = { "stem", "stemUp", "stemHeight", "s", "st", "sPos", "empty", "x" };
    for (int i = 0; i < 8; ++i)
        element.setAttribute (names[i], i == 6 ? juce::String() : juce::String (i));
    CXmlAttr::CAttributes attributes (element);
    for (const int i : { 7, 0, 1, 2, 3, 4, 5, 6, 5, 0, 3 })
    {
        SCOPED_TRACE (names[i]);
        ASSERT_NE (attributes.Find (names[i]), nullptr);
        EXPECT_EQ (*attributes.Find (names[i]), i == 6 ? juce::String() : juce::String (i));
    }
    for (const char* missing : { "stemU", "stemUpX", "S", "", "y" })
        EXPECT_EQ (attributes.Find (missing), nullptr) << missing;
    EXPECT_TRUE (attributes.Has ("empty"));
    EXPECT_EQ (attributes.GetInt ("sPos", -1), 5);
    EXPECT_EQ (attributes.GetInt ("missing", -1), -1);
    EXPECT_TRUE (attributes.GetBool ("stemUp", false));
    EXPECT_FALSE (attributes.GetBool ("s", true));
    EXPECT_TRUE (attributes.GetBool ("missing", true));

    // Names of one length that differ in one inner character only.
    juce::XmlElement alike ("A");
    for (const char* name : { "abcXefgh", "abcYefgh", "abcdXfgh", "abcdefXh" })
        alike.setAttribute (name, name[3] == 'X' ? 1 : name[3] == 'Y' ? 2 : name[4] == 'X' ? 3 : 4);
    CXmlAttr::CAttributes alikeIndex (alike);
    EXPECT_EQ (alikeIndex.GetInt ("abcdefXh", -1), 4);
    EXPECT_EQ (alikeIndex.GetInt ("abcYefgh", -1), 2);
    EXPECT_EQ (alikeIndex.GetInt ("abcdXfgh", -1), 3);
    EXPECT_EQ (alikeIndex.GetInt ("abcXefgh", -1), 1);
    EXPECT_EQ (alikeIndex.Find ("abcZefgh"), nullptr);
    EXPECT_EQ (alikeIndex.Find ("abcdefgh"), nullptr);

    // As many as it indexes: every name found asked from last to first,
    // names next to them missing.
    juce::XmlElement full ("F");
    for (int i = 0; i < 32; ++i)
        full.setAttribute ("n" + juce::String (i), i);
    CXmlAttr::CAttributes indexed (full);
    for (int i = 31; i >= 0; --i)
    {
        EXPECT_EQ (indexed.GetInt (("n" + juce::String (i)).toRawUTF8(), -1), i);
        EXPECT_EQ (indexed.Find (("n" + juce::String (i + 32)).toRawUTF8()), nullptr);
    }

    juce::XmlElement wide ("W");
    for (int i = 0; i < 40; ++i)
        wide.setAttribute ("a" + juce::String (i), i);
    CXmlAttr::CAttributes many (wide);
    EXPECT_EQ (many.GetInt ("a39", -1), 39);
    EXPECT_EQ (many.GetInt ("a0", -1), 0);
    EXPECT_EQ (many.Find ("a40"), nullptr);
}

// An index shared while its scope lasts serves only its own element: another
// element met inside is indexed itself, an inner scope's element is served by
// the inner one, and once the scopes end a changed element is indexed anew.
TEST (CXmlAttrTest, SharedAttributesServeOnlyTheirElementWhileTheyLast)
{
    juce::XmlElement outer ("A");
    outer.setAttribute ("a", 1);
    outer.setAttribute ("b", 2);
    juce::XmlElement inner ("B");
    inner.setAttribute ("x", 5);
    {
        const CXmlAttr::CSharedAttributes shared (outer);
        EXPECT_EQ (CXmlAttr::CAttributes (outer).GetInt ("b", -1), 2);
        EXPECT_EQ (CXmlAttr::CAttributes (inner).GetInt ("x", -1), 5);
        EXPECT_EQ (CXmlAttr::CAttributes (inner).Find ("a"), nullptr);
        {
            const CXmlAttr::CSharedAttributes nested (inner);
            EXPECT_EQ (CXmlAttr::CAttributes (inner).GetInt ("x", -1), 5);
            EXPECT_EQ (CXmlAttr::CAttributes (outer).GetInt ("a", -1), 1);
        }
        CXmlAttr::CAttributes again (outer);
        EXPECT_EQ (again.GetInt ("a", -1), 1);
        EXPECT_EQ (again.Find ("x"), nullptr);
    }
    outer.setAttribute ("b", 7);
    outer.setAttribute ("c", 3);
    CXmlAttr::CAttributes changed (outer);
    EXPECT_EQ (changed.GetInt ("b", -1), 7);
    EXPECT_EQ (changed.GetInt ("c", -1), 3);
}
