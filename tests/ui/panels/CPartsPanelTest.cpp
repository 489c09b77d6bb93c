// The parts panel under Xvfb over a main score of three tracks: the tabs
// of each mode, the tool bar's enabling and the list's height rule.

#include "commands/PartExtraction.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "model/score/TPaper.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "model/score/TTitleText.h"
#include "model/score/TPart.h"
#include "render/ChooseFont.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CPartsPanel.h"
#include "ui/panels/PageLengths.h"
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

// Headers and footers: the starting page is stored from 0 and shown from
// 1; each record keeps its own text; every change marks the score changed.
TEST_F (CPartsPanelTest, HeadersAndFootersStoreTheirRecords)
{
    m_panel->UpdateFromScore();
    auto& header = m_panel->m_header;
    m_score.m_bModified = false;
    header.startingPage.setText ("3", juce::sendNotificationSync);
    THeaderFooter record;
    m_score.GetHeaderFooter (0, record);
    EXPECT_EQ (record.m_startingPage, 2);
    EXPECT_TRUE (m_score.m_bModified);
    header.startingPage.setText ("9", juce::dontSendNotification);
    m_panel->UpdateFromScore();
    EXPECT_EQ (header.startingPage.getText(), "3");

    header.text.setText ("First", juce::sendNotificationSync);
    header.records[1].triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (m_panel->m_headerIndex, 1);
    header.text.setText ("Second", juce::sendNotificationSync);
    header.records[0].triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (header.text.getText(), "First");
    m_score.GetHeaderFooter (1, record);
    EXPECT_EQ (record.GetText(), "Second");

    m_score.m_bModified = false;
    header.justify[2].triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    m_score.GetHeaderFooter (0, record);
    EXPECT_EQ (record.m_justification, 2);
    EXPECT_TRUE (m_score.m_bModified);

    m_score.m_bModified = false;
    m_panel->m_footer.flip.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    m_score.GetFooter (0, record);
    EXPECT_EQ (record.m_allPages, 1);
    EXPECT_TRUE (m_score.m_bModified) << "the flip marks the score changed";
}

// A footer font chosen goes into the footer and into the active font
// set's footer slot; a cancelled choice changes nothing.
TEST_F (CPartsPanelTest, FooterFontGoesToTheRecordAndTheFontSet)
{
    m_panel->UpdateFromScore();
    static bool confirm = true;
    gFontDialogLinks.runFontDialog = [] (const juce::String&, TFontInfo& font) {
        font.m_size = 21;
        font.m_style = 2;
        return confirm;
    };
    m_score.m_bModified = false;
    m_panel->m_footer.font.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    THeaderFooter record;
    m_score.GetFooter (0, record);
    EXPECT_EQ (record.m_font.m_size, 21);
    EXPECT_EQ (m_score.GetActiveFont (TFontSet::FOOTER).m_size, 21);
    EXPECT_TRUE (m_score.m_bModified);

    confirm = false;
    m_score.m_bModified = false;
    m_panel->m_footer.font.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (m_score.m_bModified);
    confirm = true;
}

// "Locked" is there for "Instructions" and "Composer" only; "All pages",
// "Locked" and a typed line are stored in the block and mark the score.
TEST_F (CPartsPanelTest, TitleBlocksAndTheirFlags)
{
    m_panel->UpdateFromScore();
    auto& title = m_panel->m_title;
    for (int block = 0; block < 4; ++block)
    {
        title.blocks[static_cast<size_t> (block)].triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (m_panel->m_titleBlock, block);
        EXPECT_EQ (title.locked.isVisible(), block == 1 || block == 2) << "block " << block;
    }

    title.blocks[2].triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    m_score.m_bModified = false;
    title.locked.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    TTextBlock block;
    m_score.GetTitleText (2, block);
    EXPECT_EQ (block.m_locked, 1);
    EXPECT_TRUE (m_score.m_bModified) << "\"Locked\" marks the score changed";

    m_score.m_bModified = false;
    title.allPages.triggerClick();
    title.lines[1].setText ("J. Doe", juce::sendNotificationSync);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    m_score.GetTitleText (2, block);
    EXPECT_EQ (block.m_allPages, 1);
    EXPECT_EQ (GetScoreInfoText (block, 1), "J. Doe");
    EXPECT_TRUE (m_score.m_bModified);

    title.blocks[0].triggerClick();
    title.blocks[2].triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (title.lines[1].getText(), "J. Doe");
    EXPECT_TRUE (title.allPages.getToggleState());
}

// In part mode "Display on all pages" changes the main score's
// instrument-name record, marks it changed and shows the part again; the
// part name's font goes into the main score's active font set.
TEST_F (CPartsPanelTest, PartFontsChangeTheMainScoreAndShowThePartAgain)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (3);
    ASSERT_EQ (m_score.m_curPart, 1);
    const CScore* shown = gScore;
    ASSERT_NE (shown, &m_score);

    m_score.m_bModified = false;
    m_panel->m_partNameAllPages.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    TTitleText name;
    m_score.GetInstrumentNameText (name);
    EXPECT_EQ (name.m_allPages, 1);
    EXPECT_TRUE (m_score.m_bModified);
    EXPECT_EQ (m_score.m_curPart, 1);
    EXPECT_NE (gScore, &m_score) << "the part is shown again";

    gFontDialogLinks.runFontDialog = [] (const juce::String&, TFontInfo& font) {
        font.m_size = 17;
        return true;
    };
    m_panel->m_partNameFont.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (m_score.GetActiveFont (TFontSet::INSTRUMENT).m_size, 17);
}

// The "Page" tab on the master score: lengths in inches or centimetres,
// typed values converted, a chosen paper stored, landscape showing the
// sides swapped, and lengths past reason bounded.
TEST_F (CPartsPanelTest, PageLengthsOfTheMasterScore)
{
    auto& page = m_panel->m_page;
    m_panel->UpdateFromScore();
    EXPECT_EQ (page.width.getText() + " x " + page.height.getText(), "8.50 x 11.00");
    page.centimetres.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (m_score.m_settings.numberSystem, 1);
    EXPECT_EQ (page.width.getText() + " x " + page.height.getText(), "21.59 x 27.94");

    page.width.setText ("21.01", juce::sendNotificationSync);
    EXPECT_EQ (m_score.m_paper.width, 9925) << "converted, not snapped to the table";
    EXPECT_EQ (page.paper.getText(), "Custom");
    page.paper.setSelectedId (5, juce::sendNotificationSync);   // "A4"
    EXPECT_EQ (m_score.m_paper.width, 9924);
    EXPECT_EQ (m_score.m_paper.height, 14027);
    EXPECT_EQ (page.width.getText() + " x " + page.height.getText(), "21.01 x 29.69");
    page.width.setText ("21.59", juce::sendNotificationSync);
    page.height.setText ("27.94", juce::sendNotificationSync);
    EXPECT_EQ (page.paper.getText(), "Letter") << "a typed size of the table selects it";

    page.inches.triggerClick();
    page.landscape.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (m_score.m_settings.landScape);
    EXPECT_EQ (page.width.getText() + " x " + page.height.getText(), "11.00 x 8.50");
    page.width.setText ("12", juce::sendNotificationSync);
    EXPECT_EQ (m_score.m_paper.height, 14400);
    EXPECT_EQ (m_score.m_paper.width, 10200);

    page.width.setText ("1000", juce::sendNotificationSync);
    EXPECT_EQ (m_score.m_paper.height, PageLengths::MAX_PAPER);
    page.portrait.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    page.height.setText ("11", juce::sendNotificationSync);
    page.margins[0].setText ("11", juce::sendNotificationSync);   // a top margin as tall as the paper
    EXPECT_EQ (m_score.m_paper.topMargin, 13200 - 600 - PageLengths::MIN_CONTENT);
    EXPECT_GE (m_score.GetNumPages(), 1);
    EXPECT_GT (m_score.GetNumLines(), 0) << "the score still lays out";
    EXPECT_TRUE (m_score.m_bModified);
}

// In part mode the paper goes into the part's record and the part is
// extracted and shown again with it.
TEST_F (CPartsPanelTest, PagePaperOfAPart)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (3);
    ASSERT_EQ (m_score.m_curPart, 1);
    m_panel->m_page.paper.setSelectedId (5, juce::sendNotificationSync);
    const TPart* part = m_score.GetPart (1);
    EXPECT_EQ (part->width, 9924);
    EXPECT_EQ (part->height, 14027);
    EXPECT_EQ (m_score.m_paper.width, 10200) << "the master score keeps its paper";
    ASSERT_NE (gScore, &m_score);
    EXPECT_EQ (gScore->m_paper.width, 9924) << "the part is shown again with its paper";
    m_panel->m_page.margins[1].setText ("1", juce::sendNotificationSync);
    EXPECT_EQ (m_score.GetPart (1)->leftMargin, 1200);
}
