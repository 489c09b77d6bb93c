// The two hidden bar-attribute items of the part scores: part alterations
// read at most sixteen values whatever the file or caller says, line breaks
// and part alterations survive the XML, draw nothing and stay when the user
// deletes them.

#include "app/ProgramGlobals.h"
#include "model/items/CItemAltered.h"
#include "model/items/CItemArray.h"
#include "model/items/CLineBreak.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    class PartAlterationItemsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            ScoreFixture::BuildLaidOut (m_score, 1, 2, 2, 1);
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A part alteration and a line break in the first track-bar.
        void PutBoth()
        {
            auto altered = RawItems::Record (TItemType::ITEMALTERED_OBJ, CItemAltered::RECORD_LENGTH, 0, 0);
            auto lineBreak = RawItems::Record (TItemType::LINEBREAK_OBJ, CLineBreak::RECORD_LENGTH, 0, 0);
            RawItems::Fill (*m_score.GetTrkBar (0, 0)->GetItems(), { altered, lineBreak });
        }

        CScore m_score;
        CRecordingArtist m_artist;
    };

    // A fresh record of the class's length.
    template <typename TItem>
    TItem Blank (TItemType type)
    {
        TItem item;
        std::memset (static_cast<void*> (&item), 0, sizeof (item));
        item.m_length = TItem::RECORD_LENGTH;
        item.m_type = type;
        return item;
    }
}

// "numOffsets" absent reads sixteen values, a larger count keeps sixteen,
// a smaller one reads that many.
TEST_F (PartAlterationItemsTest, ReadsAtMostSixteenValues)
{
    struct TCase
    {
        const char* numOffsets;
        int count;
        int lastValue;      // the value at count - 1
    };
    const TCase cases[] = { { nullptr, 16, 16 }, { "20", 16, 16 }, { "3", 3, 3 } };
    juce::String values;
    for (int i = 1; i <= 20; ++i)
        values << (i > 1 ? "," : "") << i;
    for (const TCase& c : cases)
    {
        juce::XmlElement element ("PartAlter");
        element.setAttribute ("type", 37);
        element.setAttribute ("index", 1);
        element.setAttribute ("values", values);
        if (c.numOffsets != nullptr)
            element.setAttribute ("numOffsets", c.numOffsets);
        auto item = Blank<CItemAltered> (TItemType::ITEMALTERED_OBJ);
        item.ReadXml (element);
        EXPECT_EQ (item.m_numOffsets, c.count);
        EXPECT_EQ (item.GetValue (c.count - 1), c.lastValue);
        EXPECT_EQ (item.GetValue (c.count), 0);   // never filled, or past the record
        EXPECT_EQ (item.GetKind(), 37);
        EXPECT_EQ (item.m_index, 1);
        EXPECT_EQ (item.m_length, CItemAltered::RECORD_LENGTH);
    }
}

// SetValues keeps sixteen of a longer list and ignores an empty one.
TEST_F (PartAlterationItemsTest, SetValuesCapsTheCount)
{
    std::int16_t values[20];
    for (int i = 0; i < 20; ++i)
        values[i] = static_cast<std::int16_t> (100 + i);
    auto item = Blank<CItemAltered> (TItemType::ITEMALTERED_OBJ);
    item.SetValues (20, values);
    EXPECT_EQ (item.m_numOffsets, 16);
    EXPECT_EQ (item.GetValue (15), 115);
    item.SetValues (0, values + 4);
    EXPECT_EQ (item.m_numOffsets, 16);
    EXPECT_EQ (item.GetValue (0), 100);
}

// Write and read give back the same bytes for both records.
TEST_F (PartAlterationItemsTest, XmlRoundTrip)
{
    auto altered = Blank<CItemAltered> (TItemType::ITEMALTERED_OBJ);
    altered.InitAlteration (10, 2, 3, 5);
    const std::int16_t values[4] = { -7, 40, 0, 12 };
    altered.SetValues (4, values);
    juce::XmlElement alteredXml ("PartAlter");
    altered.WriteXml (alteredXml);
    EXPECT_EQ (alteredXml.getStringAttribute ("values"), "-7,40,0,12");
    auto alteredBack = Blank<CItemAltered> (TItemType::ITEMALTERED_OBJ);
    alteredBack.ReadXml (alteredXml);
    EXPECT_EQ (std::memcmp (&alteredBack, &altered, sizeof (altered)), 0);

    auto lineBreak = Blank<CLineBreak> (TItemType::LINEBREAK_OBJ);
    lineBreak.m_flags = BAR_ITEM_HIDDEN;
    lineBreak.m_breakType = 3;
    lineBreak.m_numBars = 5;
    juce::XmlElement breakXml ("LineBreak");
    lineBreak.WriteXml (breakXml);
    auto breakBack = Blank<CLineBreak> (TItemType::LINEBREAK_OBJ);
    breakBack.ReadXml (breakXml);
    EXPECT_EQ (std::memcmp (&breakBack, &lineBreak, sizeof (lineBreak)), 0);
}

// Deleting a selection that holds both leaves them live; drawing them draws
// nothing, while a box can still find them.
TEST_F (PartAlterationItemsTest, NeitherDeletedNorDrawn)
{
    PutBoth();
    CTrkBar& trkBar = *m_score.GetTrkBar (0, 0);
    trkBar.LinkChain();
    std::vector<CBarItem*> live = trkBar.GetItems()->GetLiveRecords();
    ASSERT_EQ (live.size(), 2u);
    for (CBarItem* item : live)
    {
        item->Select();
        item->Delete();
    }
    EXPECT_EQ (trkBar.GetItems()->GetLiveRecords().size(), 2u);

    m_artist.Clear();
    for (CBarItem* item : live)
    {
        item->Draw();
        juce::Rectangle<int> bounds;
        item->GetBounds (bounds);
        EXPECT_FALSE (bounds.isEmpty()) << static_cast<int> (item->m_type);
    }
    EXPECT_TRUE (m_artist.TopLevel().empty()) << m_artist.Dump();
}
