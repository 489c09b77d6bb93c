// The score's picture store, group names and the search for a measure whose
// content does not add up.

#include "app/ProgramGlobals.h"
#include "model/score/TGroupName.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    class ScoreListsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::BuildLaidOut (m_score, 2, 4, 4, 1);
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore m_score;
    };
}

// The first free id is taken; a picture item in the last measure of the
// last track makes its id used.
TEST_F (ScoreListsTest, PictureStore)
{
    const juce::Image picture (juce::Image::RGB, 4, 4, true);
    for (int id : { 0, 1, 3 })
        m_score.m_images.push_back ({ picture, id });
    EXPECT_EQ (m_score.AddImage (picture), 2);
    EXPECT_EQ (m_score.AddImage (picture), 4);
    ASSERT_NE (m_score.FindImage (3), nullptr);
    EXPECT_EQ (m_score.FindImage (9), nullptr);

    EXPECT_FALSE (m_score.IsImageUsed (3));
    auto item = RawItems::Record (TItemType::GRAPHICIMAGE_OBJ, GetItemTypeInfo (TItemType::GRAPHICIMAGE_OBJ).length, 0, 0);
    RawItems::Item (item).SetValue (3);
    ASSERT_EQ (RawItems::Item (item).GetValue(), 3);
    RawItems::Fill (*m_score.GetTrkBar (1, 3)->GetItems(), { item });
    EXPECT_TRUE (m_score.IsImageUsed (3));
    EXPECT_FALSE (m_score.IsImageUsed (2));
}

// Past the list: an empty record, whatever the out record held.
TEST_F (ScoreListsTest, GroupNameOutsideTheList)
{
    TGroupName group;
    group.name = "Strings";
    group.bottomTrack = 1;
    m_score.m_groupNames.push_back (group);
    TGroupName out;
    m_score.GetGroupName (0, out);
    EXPECT_EQ (out.name, "Strings");
    m_score.GetGroupName (1, out);
    EXPECT_EQ (out.name, "");
    EXPECT_EQ (out.bottomTrack, 0);
    m_score.GetGroupName (-1, out);
    EXPECT_EQ (out.name, "");
}

// A measure whose second track holds one quarter note in 4/4 does not add
// up: the position goes there, staff 0, 512.
TEST_F (ScoreListsTest, FindNextProblemStopsAtAMeasureThatDoesNotAddUp)
{
    for (int t = 0; t < 2; ++t)
        for (int b = 0; b < 4; ++b)
            RawItems::Fill (*m_score.GetTrkBar (t, b)->GetItems(), { RawItems::Rest (0, 0, 0) });
    RawItems::Fill (*m_score.GetTrkBar (1, 2)->GetItems(), { RawItems::Note (0, 0, 3) });
    m_score.SetCurPosition (0, -1, 0, -1);
    ASSERT_TRUE (m_score.FindNextProblem (false));
    EXPECT_EQ (m_score.m_context.m_measure, 2);
    EXPECT_EQ (m_score.m_context.m_track, 1);
    EXPECT_EQ (m_score.m_context.m_staff, 0);
    EXPECT_EQ (m_score.m_context.m_hPos, 512);
}
