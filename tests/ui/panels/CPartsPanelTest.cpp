// The parts panel under Xvfb over a main score of three tracks: the tabs
// of each mode, the tool bar's enabling and the list's height rule.

#include "commands/PartExtraction.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CPartsPanel.h"
#include "ui/panels/PartRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    // Parts A [Clarinet, Oboe] and B [Flute].
    class CPartsPanelTest : public TaskFixture::TTaskTest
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
                m_score.GetTrack (t)->m_uniqueId = 40 + t;
                std::strcpy (m_score.GetTrack (t)->m_name, names[t]);
            }
            m_score.m_pParts = std::make_unique<TPartList> (2);
            TPart& a = m_score.m_pParts->at (0);
            a.SetName ("A");
            a.numTracks = 2;
            a.tracks[0].trackId = 42;
            a.tracks[1].trackId = 41;
            m_score.m_pParts->at (1).SetName ("B");
            m_score.m_pParts->at (1).tracks[0].trackId = 40;
            m_panel = std::make_unique<CPartsPanel>();
            m_panel->setSize (300, 1000);
        }

        void TearDown() override
        {
            m_panel.reset();
            m_score.ClosePartViews();
            TaskFixture::TTaskTest::TearDown();
        }

        CScore m_score;
        std::unique_ptr<CPartsPanel> m_panel;
    };
}

TEST_F (CPartsPanelTest, ModesChooseTheirTabsAndKeepTheCurrentOne)
{
    EXPECT_EQ (gPartsPanel, m_panel.get());
    EXPECT_EQ (m_panel->GetTabNames(), juce::StringArray ({ "Page", "Layout", "Title", "Header", "Footer", "Text" }));

    m_panel->UpdateFromScore();
    EXPECT_EQ (m_panel->m_selectedRow, 0);
    EXPECT_EQ (m_panel->m_partIndex, -1);
    EXPECT_EQ (m_panel->GetTabNames(), juce::StringArray ({ "Page", "Layout", "Title Page", "Header", "Footer" }));
    EXPECT_EQ (m_score.m_curPart, -1);

    m_panel->m_tabs->setCurrentTabIndex (1);
    m_panel->SelectPartRow (2);
    EXPECT_EQ (m_panel->m_selectedRow, 2);
    EXPECT_EQ (m_panel->m_partIndex, 0);
    EXPECT_EQ (m_panel->m_entryIndex, 1);
    EXPECT_EQ (m_panel->GetTabNames(), juce::StringArray ({ "Page", "Layout", "Text" }));
    EXPECT_EQ (m_panel->m_tabs->getCurrentTabIndex(), 1);
    EXPECT_EQ (m_score.m_curPart, 0) << "the part is shown";

    m_panel->SelectPartRow (3);
    EXPECT_EQ (m_panel->m_partIndex, 1);
    EXPECT_EQ (m_panel->GetTabNames(), juce::StringArray ({ "Page", "Layout", "Text" }));
    EXPECT_EQ (m_panel->m_tabs->getCurrentTabIndex(), 1) << "a second part row keeps the tab";

    m_panel->m_tabs->setCurrentTabIndex (2);
    m_panel->SelectPartRow (0);
    EXPECT_EQ (m_panel->m_tabs->getCurrentTabName(), "Title Page");
    EXPECT_EQ (m_panel->m_tabs->getHeight(), 272 + CTabbedComponent::RESIZE_EXTRA);
    EXPECT_EQ (m_score.m_curPart, -1);
}

TEST_F (CPartsPanelTest, ToolStatesFollowThePartsAndTheSelectedLine)
{
    using P = CPartsPanel;
    const TPartRow line { 0, 0, 40 };
    struct Case
    {
        int parts;
        std::optional<TPartRow> row;
        int lines;
        const char* states;   // print, save, create, delete, add, up, down, copy
    };
    const Case cases[] = {
        { 1, line, 1, "11000000" },    // exactly one part
        { 2, line, 6, "11111111" },
        { 2, line, 7, "11110111" },    // seven lines take no more
        { 2, std::nullopt, 1, "11110111" },   // the master row
        { 0, std::nullopt, 0, "11000000" },
    };
    for (const auto& c : cases)
    {
        juce::String shown;
        for (bool on : P::ToolStates (c.parts, c.row, c.lines))
            shown << (on ? "1" : "0");
        EXPECT_EQ (shown, c.states) << c.parts << " parts, " << c.lines << " lines";
    }
}

// Thirty lines in all: the master row and 20 lines in 336 pixels of list,
// the tabs 10 below the table.
TEST_F (CPartsPanelTest, ListShowsAtMostTwentyLines)
{
    m_score.m_pParts->resize (15);
    for (int p = 0; p < 15; ++p)
    {
        TPart& part = m_score.m_pParts->at (static_cast<size_t> (p));
        part.numTracks = 2;
        part.tracks[0].trackId = 40;
        part.tracks[1].trackId = 41;
    }
    ASSERT_EQ (PartRows::CountRows(), 31);
    m_panel->UpdatePartsList (true);
    EXPECT_EQ (m_panel->m_table.m_list.getHeight(), 336);
    EXPECT_EQ (m_panel->m_table.getHeight(), 336 + CPartsTable::FRAME_EXTRA);
    EXPECT_EQ (m_panel->m_tabs->getY(), m_panel->m_table.getBottom() + 10);

    m_score.m_pParts->resize (2);
    m_panel->UpdatePartsList (true);
    EXPECT_EQ (m_panel->m_table.m_list.getHeight(), 80) << "(4 lines + 1) x 16 + 7, less its rest";

    m_panel->setSize (300, 500);   // 500 - 6 - 368 - 142 leaves nothing
    m_panel->UpdatePartsList (true);
    EXPECT_EQ (m_panel->m_table.m_list.getHeight(), 0) << "a short panel leaves the list no room";
}

TEST_F (CPartsPanelTest, Picture)
{
    m_panel->setSize (300, 900);
    m_panel->UpdateFromScore();
    m_panel->UpdatePartsList (true);
    const auto picture = m_panel->createComponentSnapshot (m_panel->getLocalBounds(), true, 1.0f);
    TestEnvironment::WritePictureBesideProgram (picture, "PartsPanel.png");
}
