// The score file's attribute rules and the enclosure attributes built on them.

#include "model/items/CXmlAttr.h"
#include "model/items/TEnclosure.h"

#include <gtest/gtest.h>

#include <climits>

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
