// The staff-group name record and its attributes.

#include "model/score/TGroupName.h"

#include <gtest/gtest.h>

// Offsets of 0 are not written; the range and both texts always are; a
// record read back equals the one written.
TEST (TGroupNameTest, AttributesRoundTrip)
{
    TGroupName plain;
    plain.topTrack = 2;
    plain.bottomTrack = 4;
    plain.name = "Strings";
    juce::XmlElement element ("GroupName");
    plain.WriteXml (element);
    EXPECT_EQ (element.getNumAttributes(), 4);
    EXPECT_EQ (element.getStringAttribute ("abbr"), "");
    EXPECT_TRUE (element.hasAttribute ("abbr"));

    TGroupName full = plain;
    full.nameHOffset = -300;
    full.abbrVOffset = 40;
    full.abbr = "Str.";
    juce::XmlElement second ("GroupName");
    full.WriteXml (second);
    EXPECT_EQ (second.getNumAttributes(), 6);
    TGroupName read;
    read.ReadXml (second);
    EXPECT_EQ (read.topTrack, 2);
    EXPECT_EQ (read.bottomTrack, 4);
    EXPECT_EQ (read.nameHOffset, -300);
    EXPECT_EQ (read.abbrVOffset, 40);
    EXPECT_EQ (read.name, "Strings");
    EXPECT_EQ (read.abbr, "Str.");
}

// A missing attribute keeps what the record held: a fresh record reads an
// element without "abbr" as an empty abbreviation.
TEST (TGroupNameTest, MissingAttributesKeepTheRecord)
{
    auto element = juce::parseXML ("<GroupName topTrack=\"1\" bottomTrack=\"3\" name=\"Winds\"/>");
    ASSERT_NE (element, nullptr);
    TGroupName fresh;
    fresh.ReadXml (*element);
    EXPECT_EQ (fresh.abbr, "");
    EXPECT_EQ (fresh.name, "Winds");
    TGroupName kept;
    kept.abbr = "W.";
    kept.nameVOffset = 12;
    kept.ReadXml (*element);
    EXPECT_EQ (kept.abbr, "W.");
    EXPECT_EQ (kept.nameVOffset, 12);
    EXPECT_TRUE (kept.Contains (3));
    EXPECT_FALSE (kept.Contains (4));
}
