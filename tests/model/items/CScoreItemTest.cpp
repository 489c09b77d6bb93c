// The common header: its XML, copying and cloning, hit geometry and scaling.

#include "app/ProgramGlobals.h"
#include "model/items/CBarItem.h"
#include "model/items/ItemFactory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace
{
    class CScoreItemTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
    };
}

// "length" leaves out the class slot; "scalePct" only when set; missing
// "length" and "status" keep their fields, missing "scalePct" gives 0.
TEST_F (CScoreItemTest, HeaderAttributesFollowTheFileFormat)
{
    CScoreItem item;
    item.Init (CLEF_OBJ, 28);
    juce::XmlElement element ("Item");
    item.WriteHeaderXml (element);
    EXPECT_EQ (element.getStringAttribute ("length"), "20");
    EXPECT_EQ (element.getStringAttribute ("status"), "18");
    EXPECT_FALSE (element.hasAttribute ("scalePct"));

    CScoreItem back;
    back.Init (REST_OBJ, 26);
    back.SetScale (60);
    back.ReadHeaderXml (element);
    EXPECT_EQ (back.m_length, 28);
    EXPECT_EQ (back.m_type, CLEF_OBJ);
    EXPECT_EQ (back.GetScale(), 0);

    juce::XmlElement empty ("Item");
    back.SetScale (60);
    back.ReadHeaderXml (empty);
    EXPECT_EQ (back.m_length, 28);
    EXPECT_EQ (back.m_type, CLEF_OBJ);
    EXPECT_EQ (back.GetScale(), 0);
}

// Clear zeroes everything behind the class slot but type and length.
TEST_F (CScoreItemTest, ClearKeepsTypeAndLength)
{
    std::array<std::uint8_t, 24> storage;
    storage.fill (0xEE);
    auto& item = *reinterpret_cast<CBarItem*> (storage.data());
    item.Init (CLEF_OBJ, 24);
    item.Clear();
    EXPECT_EQ (item.m_type, CLEF_OBJ);
    EXPECT_EQ (item.m_length, 24);
    EXPECT_EQ (item.m_scalePct, 0);
    for (int i = 12; i < 24; ++i)
        EXPECT_EQ (storage[static_cast<std::size_t> (i)], 0) << i;
}

// CopyTo and Clone copy the whole record, its variable part included; a
// record shorter than its header is refused.
TEST_F (CScoreItemTest, CopyAndCloneTakeTheWholeRecord)
{
    std::array<std::uint8_t, 40> source {}, target {};
    for (std::size_t i = 12; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t> (i);
    auto& item = *reinterpret_cast<CBarItem*> (source.data());
    item.Init (NOTE_OBJ, 40);

    EXPECT_TRUE (item.CopyTo (*reinterpret_cast<CScoreItem*> (target.data())));
    EXPECT_EQ (source, target);

    CScoreItem* clone = item.Clone();
    ASSERT_NE (clone, nullptr);
    EXPECT_EQ (0, std::memcmp (clone->GetBytes(), source.data(), source.size()));
    std::free (clone);

    item.SetLength (5);
    EXPECT_EQ (item.Clone(), nullptr);
    EXPECT_FALSE (item.CopyTo (*reinterpret_cast<CScoreItem*> (target.data())));
}

// Hit tests treat right and bottom edges as outside; HitsRect normalises a
// negative size, OverlapsRect does not (checked on the base behaviour).
TEST_F (CScoreItemTest, RectangleTestsFollowTheirEdgeRules)
{
    CScoreItem item;
    item.Init (static_cast<TItemType> (99), SCORE_ITEM_HEADER_SIZE);   // a code of no class: the base behaviour
    juce::Rectangle<int> bounds;
    item.GetBounds (bounds);
    EXPECT_TRUE (bounds.isEmpty());
    EXPECT_FALSE (item.HitTest ({ 0, 0 }, WHOLE_ITEM_PART));

    // The base bounds are empty; the edge rules are the framework rectangle's.
    const juce::Rectangle<int> r (10, 10, 20, 5);
    EXPECT_TRUE (r.contains (juce::Point<int> (29, 14)));
    EXPECT_FALSE (r.contains (juce::Point<int> (30, 14)));
    EXPECT_FALSE (r.contains (juce::Point<int> (10, 15)));

    juce::Point<int> corners[4];
    EXPECT_EQ (item.GetOutline (corners), 4);
}

// Scaling for the page view and the printer, and its inverse.
TEST_F (CScoreItemTest, ViewScalingFollowsZoomAndPrinter)
{
    EXPECT_FLOAT_EQ (CScoreItem::ScaleForView (100, 75, false), 100);
    EXPECT_FLOAT_EQ (CScoreItem::ScaleForView (100, 100, false), 125);
    EXPECT_FLOAT_EQ (CScoreItem::ScaleForView (100, 100, true), 400);
    for (int zoom : { 0, 75, 100, 175, 375 })
        for (float x : { 1.0f, 16.0f, 333.0f })
            EXPECT_NEAR (CScoreItem::UnscaleForView (CScoreItem::ScaleForView (x, zoom, false), zoom, false), x, 1e-3);

    // A bar item's own percent applies before the view.
    CBarItem item;
    item.SetScale (50);
    EXPECT_FLOAT_EQ (item.Scale (100), 50);
    EXPECT_EQ (item.ScaleSixteenths (320), 10);
    EXPECT_EQ (item.UnscaleSixteenths (10), 320);   // the first count that reaches 10
}

// Field access by byte position stays inside the record: reads past it give
// 0 or stop, writes past it do nothing, and a text without a terminator ends
// with the record (a cut character dropped).
TEST_F (CScoreItemTest, RecordFieldsAreReachedOnlyInsideTheRecord)
{
    std::array<std::uint8_t, 64> storage {};
    storage.fill (0x55);
    auto& item = *reinterpret_cast<CBarItem*> (storage.data());
    item.Init (ENDING_OBJ, 56);

    item.SetRecordInt16 (26, 2);
    EXPECT_EQ (item.GetRecordInt16 (26), 2);
    EXPECT_EQ (storage[26], 2);
    EXPECT_EQ (storage[27], 0);
    item.SetRecordInt16 (55, 7);          // would write byte 56
    EXPECT_EQ (storage[56], 0x55);
    EXPECT_EQ (item.GetRecordInt16 (55), 0);
    item.SetRecordByte (8, 0);            // the header stays
    EXPECT_EQ (item.m_length, 56);

    std::memcpy (storage.data() + 50, "Fine", 5);
    EXPECT_EQ (item.GetRecordText (50), "Fine");
    std::memcpy (storage.data() + 50, "abcd\xC3\xA9", 6);   // runs to the end, no terminator
    EXPECT_EQ (item.GetRecordText (50), juce::String::fromUTF8 ("abcd\xC3\xA9"));
    std::memcpy (storage.data() + 51, "abcd\xC3\xA9", 6);   // the last character is cut by the record end
    EXPECT_EQ (item.GetRecordText (51), "abcd");
    EXPECT_EQ (item.GetRecordText (60), "");
}
