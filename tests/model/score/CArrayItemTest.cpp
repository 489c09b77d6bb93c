// The element header: identity-keeping copies and the "number" attribute.

#include "model/score/CArrayItem.h"

#include <gtest/gtest.h>

// Copying onto another element keeps the target's number and last bit and
// takes the source's selection bit and contents.
TEST (CArrayItemTest, CopyKeepsTheTargetsPlaceInItsArray)
{
    CArrayItem source, target;
    source.Init (BAR_OBJ, 16);
    source.m_number = 5;
    source.SetSelected (true);
    source.m_classByte = 0x5A;
    target.m_number = 9;
    target.SetLastElement (true);

    EXPECT_TRUE (source.CopyTo (target));
    EXPECT_EQ (target.m_number, 9);
    EXPECT_TRUE (target.IsLastElement());
    EXPECT_TRUE (target.IsSelected());
    EXPECT_EQ (target.m_type, BAR_OBJ);
    EXPECT_EQ (target.m_classByte, 0x5A);

    source.m_number = 1;
    source.SetLastElement (true);
    CArrayItem plain;
    EXPECT_TRUE (source.CopyTo (plain));
    EXPECT_FALSE (plain.IsLastElement());
}

// "number" comes before "length"; a missing "number" keeps the number.
TEST (CArrayItemTest, NumberAttributeComesFirstAndMissingKeeps)
{
    CArrayItem element;
    element.Init (PAGE_OBJ, 200);
    element.m_number = 3;
    juce::XmlElement xml ("Page");
    // The element behaviour itself (a page record answers with its own).
    CArrayItem::Ops::WriteXml (element, xml);
    EXPECT_EQ (xml.getAttributeName (0), "number");
    EXPECT_EQ (xml.getAttributeValue (0), "3");
    EXPECT_EQ (xml.getAttributeName (1), "length");

    CArrayItem back;
    CArrayItem::Ops::ReadXml (back, xml);
    EXPECT_EQ (back.m_number, 3);
    EXPECT_EQ (back.m_length, 200);

    juce::XmlElement noNumber ("Page");
    CArrayItem::Ops::ReadXml (back, noNumber);
    EXPECT_EQ (back.m_number, 3);
    EXPECT_FALSE (back.IsDeleted());
}
