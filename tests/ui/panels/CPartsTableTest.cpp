// The parts table under Xvfb over a main score of three tracks with the
// parts A [Clarinet, Oboe] and B [Flute]: its rows and cells, its picture,
// and the score a selected row shows.

#include "commands/PartExtraction.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CPartsTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    class CPartsTableTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            InstallPartExtraction();
            TaskFixture::Build (m_score, 3, 2, {});
            const char* const names[] = { "Flute", "Oboe", "Clarinet" };
            for (int t = 0; t < 3; ++t)
            {
                m_score.GetTrack (t)->m_uniqueId = 30 + t;
                std::strcpy (m_score.GetTrack (t)->m_name, names[t]);
            }
            m_score.m_pParts = std::make_unique<TPartList> (2);
            TPart& a = m_score.m_pParts->at (0);
            a.SetName ("A");
            a.numTracks = 2;
            a.tracks[0].trackId = 32;
            a.tracks[1].trackId = 31;
            a.tracks[1].splitVoices = 3;
            a.tracks[1].divisiType = 2;
            TPart& b = m_score.m_pParts->at (1);
            b.SetName ("B");
            b.tracks[0].trackId = 30;

            m_table.setBounds (8, 6, 283, 400);
            m_table.SetupColumns();
            m_table.m_onSelectRow = [this] (int row) { m_selected.push_back (row); };
        }

        void TearDown() override
        {
            m_score.ClosePartViews();
            TaskFixture::TTaskTest::TearDown();
        }

        CScore m_score;
        CPartsTable m_table;
        std::vector<int> m_selected;
    };
}

TEST_F (CPartsTableTest, RowsShowTheMasterScoreThePartsAndTheirLines)
{
    EXPECT_EQ (m_table.getNumRows(), 4);
    const char* const expected[4][3] = {
        { "Master Score", "", "" },
        { "A", "All", "Off" },
        { "Oboe", "3", "On" },       // a later line: its track's name
        { "B", "All", "Off" },
    };
    for (int row = 0; row < 4; ++row)
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ (CPartsTable::CellText (row, column), expected[row][column - 1]) << row << ", " << column;
    EXPECT_EQ (CPartsTable::CellText (4, 1), "");

    m_table.m_list.updateContent();
    m_table.m_list.selectRow (2);
    const auto picture = m_table.createComponentSnapshot (m_table.getLocalBounds(), true, 1.0f);
    TestEnvironment::WritePictureBesideProgram (picture, "PartsTable.png");

    gScore = gMainScore = nullptr;
    EXPECT_EQ (m_table.getNumRows(), 0);
}

// Row 0 shows the master score with no current part; a line's row shows
// its part. The owner hears of the row first.
TEST_F (CPartsTableTest, SelectingARowShowsItsScore)
{
    m_table.m_list.updateContent();
    m_table.m_list.selectRow (2);
    EXPECT_EQ (m_selected, std::vector<int> { 2 });
    EXPECT_EQ (m_score.m_curPart, 0);
    ASSERT_NE (gScore, &m_score);
    EXPECT_EQ (gScore->GetMainScore(), &m_score);

    m_table.m_list.selectRow (0);
    EXPECT_EQ (m_selected, (std::vector<int> { 2, 0 }));
    EXPECT_EQ (m_score.m_curPart, -1);
    EXPECT_EQ (gScore, &m_score);
    EXPECT_EQ (m_score.GetPart (0)->partScore, nullptr) << "the part views are closed";
}
