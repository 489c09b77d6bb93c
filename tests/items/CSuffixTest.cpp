// Chord suffix definitions: the "Suffix" element with its "Elements",
// element fonts under "xOffset", and a count that promises more elements
// than the record has room for.

#include "items/CSuffix.h"
#include "render/FontTable.h"
#include "model/items/ItemOps.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    // A zeroed suffix record with room for a number of elements.
    struct TSuffixRecord
    {
        explicit TSuffixRecord (int elements = 1)
            : bytes (static_cast<std::size_t> (CSuffix::ELEMENTS_AT + CSuffix::ELEMENT_SIZE * elements + 16), 0xAB)
        {
            std::memset (bytes.data(), 0, bytes.size() - 16);
            Item().Init (SUFFIX_OBJ, CSuffix::ELEMENTS_AT + CSuffix::ELEMENT_SIZE * elements);
        }
        CSuffix& Item() { return *reinterpret_cast<CSuffix*> (bytes.data()); }
        // The 16 guard bytes after the record are untouched.
        bool GuardIntact() const
        {
            for (std::size_t i = bytes.size() - 16; i < bytes.size(); ++i)
                if (bytes[i] != 0xAB)
                    return false;
            return true;
        }
        std::vector<std::uint8_t> bytes;
    };
}

TEST (SuffixTest, ElementWritesReadsAndWritesAgain)
{
    // Fonts are written by name and read back to the ids of these names.
    const juce::StringArray savedNames = gFontNames;
    gFontNames = juce::StringArray ({ "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta" });
    EXPECT_STREQ (GetItemOps (SUFFIX_OBJ).className, "CSuffix");
    TSuffixRecord record (2);
    CSuffix& s = record.Item();
    s.m_uniqueID = 1169;
    s.m_upperRoot = 1;
    s.m_numElements = 2;
    s.m_numPitches = 4;
    s.m_scaleBits = static_cast<std::int32_t> (0x80000491u);
    s.Element (0) = { -12, 30, TFontInfo { 2, 14, 1, 0 }, 3, {} };
    s.Element (1) = { 40, -8, TFontInfo { 5, 9, 2, 0 }, 7, {} };

    juce::XmlElement first ("Suffix");
    s.WriteXml (first);
    EXPECT_EQ (first.getIntAttribute ("uniqueID"), 1169);
    const juce::XmlElement* elements = first.getChildByName ("Elements");
    ASSERT_NE (elements, nullptr);
    ASSERT_EQ (elements->getNumChildElements(), 2);
    EXPECT_EQ (elements->getChildElement (1)->getTagName(), "element");
    EXPECT_TRUE (elements->getChildElement (0)->hasAttribute ("xOffset")) << "the font's attribute name";

    TSuffixRecord copy (2);
    copy.Item().ReadXml (first);
    EXPECT_EQ (copy.Item().m_scaleBits, s.m_scaleBits);
    EXPECT_EQ (copy.Item().Element (1).font.m_id, 5);
    EXPECT_EQ (copy.Item().Element (1).font.m_size, 9);
    EXPECT_EQ (copy.Item().Element (1).font.m_style, 2);
    EXPECT_EQ (copy.Item().Element (0).eIndex, 3);
    EXPECT_EQ (copy.Item().Element (0).hOffset, -12);
    juce::XmlElement second ("Suffix");
    copy.Item().WriteXml (second);
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));
    EXPECT_EQ (elements->getChildElement (1)->getStringAttribute ("xOffset"), "Zeta,9,2");
    gFontNames = savedNames;
}

TEST (SuffixTest, NoElementsAndMissingAttributes)
{
    TSuffixRecord record;
    CSuffix& s = record.Item();
    s.m_uniqueID = 7;
    juce::XmlElement element ("Suffix");
    s.WriteXml (element);
    const juce::XmlElement* elements = element.getChildByName ("Elements");
    ASSERT_NE (elements, nullptr) << "an empty Elements child";
    EXPECT_EQ (elements->getNumChildElements(), 0);

    TSuffixRecord copy;
    copy.Item().Element (0).eIndex = 9;
    copy.Item().ReadXml (element);
    EXPECT_EQ (copy.Item().m_uniqueID, 7);
    EXPECT_EQ (copy.Item().m_numElements, 0);
    EXPECT_EQ (copy.Item().Element (0).eIndex, 9) << "no element read";
    copy.Item().m_numPitches = 3;

    // Missing attributes keep their fields; elements missing from the file stay.
    const auto partial = XmlText::Parse ("<Suffix numElements=\"1\"><Elements><x vOffset=\"4\"/></Elements></Suffix>");
    copy.Item().ReadXml (*partial);
    EXPECT_EQ (copy.Item().m_uniqueID, 7);
    EXPECT_EQ (copy.Item().m_numPitches, 3);
    EXPECT_EQ (copy.Item().m_numElements, 1);
    EXPECT_EQ (copy.Item().Element (0).vOffset, 4) << "children are taken by place, whatever their names";
    EXPECT_EQ (copy.Item().Element (0).eIndex, 9);
}

// 255 elements promised: only the one the 66-byte record holds is read,
// and the count says so; nothing is written past the record.
TEST (SuffixTest, CountBeyondTheRecordsRoom)
{
    juce::String xml = "<Suffix numElements=\"255\"><Elements>";
    for (int i = 0; i < 255; ++i)
        xml << "<element hOffset=\"" << i << "\" vOffset=\"1\" eIndex=\"2\"/>";
    xml << "</Elements></Suffix>";
    const auto element = XmlText::Parse (xml);

    TSuffixRecord record;
    record.Item().ReadXml (*element);
    EXPECT_TRUE (record.GuardIntact());
    EXPECT_EQ (record.Item().m_numElements, 1);
    EXPECT_EQ (record.Item().Element (0).eIndex, 2);

    TSuffixRecord longer (3);
    longer.Item().ReadXml (*element);
    EXPECT_TRUE (longer.GuardIntact());
    EXPECT_EQ (longer.Item().m_numElements, 3);
    EXPECT_EQ (longer.Item().Element (2).hOffset, 2);

    // A count the record cannot hold is never written out past it either.
    longer.Item().m_numElements = 200;
    juce::XmlElement written ("Suffix");
    longer.Item().WriteXml (written);
    EXPECT_EQ (written.getChildByName ("Elements")->getNumChildElements(), 3);
}
