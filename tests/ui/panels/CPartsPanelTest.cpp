// The parts panel under Xvfb over a main score of three tracks: the tabs
// of each mode, the tool bar's enabling and the list's height rule.

#include "commands/PartExtraction.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "model/score/TPaper.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "model/score/TTitleText.h"
#include "model/score/TPart.h"
#include "model/score/PartLinks.h"
#include "render/ChooseFont.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "ui/palettes/ToolMenus.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CPartsPanel.h"
#include "ui/panels/PageLengths.h"
#include "ui/panels/PartRows.h"
#include "ui/panels/CSizeSlider.h"
#include "ui/controls/CImageBtn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <memory>
#include <vector>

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
            MakeParts();
            m_panel = std::make_unique<CPartsPanel>();
            m_panel->setSize (300, 1000);
            // As the program's start-up joins them.
            gPartLinks.refreshParts = [] { gPartsPanel->RefreshParts(); };
            gPartLinks.updatePartsList = [] { gPartsPanel->UpdatePartsList (true); };
        }

        // Parts A [Clarinet, Oboe] and B [Flute], none shown.
        void MakeParts()
        {
            m_score.ClosePartViews();
            m_score.m_curPart = -1;
            m_score.m_pParts = std::make_unique<TPartList> (2);
            TPart& a = m_score.m_pParts->at (0);
            a.SetName ("A");
            a.numTracks = 2;
            a.tracks[0].trackId = 42;
            a.tracks[1].trackId = 41;
            m_score.m_pParts->at (1).SetName ("B");
            m_score.m_pParts->at (1).tracks[0].trackId = 40;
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
    m_panel->SelectPartRow (1);
    m_panel->m_tabs->setCurrentTabIndex (1);
    const auto layout = m_panel->createComponentSnapshot (m_panel->getLocalBounds(), true, 1.0f);
    TestEnvironment::WritePictureBesideProgram (layout, "PartsPanelLayout.png");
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
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (m_panel->m_headerIndex, 1);
    header.text.setText ("Second", juce::sendNotificationSync);
    header.records[0].triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (header.text.getText(), "First");
    m_score.GetHeaderFooter (1, record);
    EXPECT_EQ (record.GetText(), "Second");

    m_score.m_bModified = false;
    header.justify[2].triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    m_score.GetHeaderFooter (0, record);
    EXPECT_EQ (record.m_justification, 2);
    EXPECT_TRUE (m_score.m_bModified);

    m_score.m_bModified = false;
    m_panel->m_footer.flip.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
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
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    THeaderFooter record;
    m_score.GetFooter (0, record);
    EXPECT_EQ (record.m_font.m_size, 21);
    EXPECT_EQ (m_score.GetActiveFont (TFontSet::FOOTER).m_size, 21);
    EXPECT_TRUE (m_score.m_bModified);

    confirm = false;
    m_score.m_bModified = false;
    m_panel->m_footer.font.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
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
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        EXPECT_EQ (m_panel->m_titleBlock, block);
        EXPECT_EQ (title.locked.isVisible(), block == 1 || block == 2) << "block " << block;
    }

    title.blocks[2].triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    m_score.m_bModified = false;
    title.locked.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    TTextBlock block;
    m_score.GetTitleText (2, block);
    EXPECT_EQ (block.m_locked, 1);
    EXPECT_TRUE (m_score.m_bModified) << "\"Locked\" marks the score changed";

    m_score.m_bModified = false;
    title.allPages.triggerClick();
    title.lines[1].setText ("J. Doe", juce::sendNotificationSync);
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    m_score.GetTitleText (2, block);
    EXPECT_EQ (block.m_allPages, 1);
    EXPECT_EQ (GetScoreInfoText (block, 1), "J. Doe");
    EXPECT_TRUE (m_score.m_bModified);

    title.blocks[0].triggerClick();
    title.blocks[2].triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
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
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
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
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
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
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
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
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_TRUE (m_score.m_settings.landScape);
    EXPECT_EQ (page.width.getText() + " x " + page.height.getText(), "11.00 x 8.50");
    page.width.setText ("12", juce::sendNotificationSync);
    EXPECT_EQ (m_score.m_paper.height, 14400);
    EXPECT_EQ (m_score.m_paper.width, 10200);

    page.width.setText ("1000", juce::sendNotificationSync);
    EXPECT_EQ (m_score.m_paper.height, PageLengths::MAX_PAPER);
    page.portrait.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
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

namespace
{
    // The menus of the panel answered with one id (0: dismissed).
    void PartsPanelAnswerMenus (int id)
    {
        gToolMenuLinks.showMenu = [id] (const juce::PopupMenu&) { return id; };
    }

    // "name:track ids" of every part, "|" between parts.
    std::string PartsPanelListText (const CScore& score)
    {
        std::string text;
        for (const TPart& part : *score.m_pParts)
        {
            if (! text.empty())
                text += "|";
            text += part.GetName().toStdString() + ":";
            for (int l = 0; l < part.numTracks; ++l)
                text += (l > 0 ? "," : "") + std::to_string (part.tracks[l].trackId);
        }
        return text;
    }
}

// Every edit of the list from the tool bar and the voice menu is one undo
// step of its own name; undo and redo give the score back byte for byte,
// and the panel's row shows the part it selected.
TEST_F (CPartsPanelTest, ListEditsAreUndoSteps)
{
    struct Case
    {
        const char* what;
        int row;        // selected before the edit
        int answer;     // the menu's answer
        std::function<void (CPartsPanel&)> edit;
        const char* undoName;
        const char* list;     // after the edit
        int rowAfter;
    };
    const Case cases[] = {
        { "create on the master row", 0, 3, [] (CPartsPanel& p) { p.OnPartListButton (CPartsPanel::CREATE_PART); },
          "Create Part", "Clarinet:42|A:42,41|B:40", 1 },
        { "create on B's line", 3, 1, [] (CPartsPanel& p) { p.OnPartListButton (CPartsPanel::CREATE_PART); },
          "Create Part", "A:42,41|Flute:40|B:40", 3 },
        { "add Oboe to B", 3, 2, [] (CPartsPanel& p) { p.OnPartListButton (CPartsPanel::ADD_INSTRUMENT); },
          "Add Instrument", "A:42,41|Flute, Oboe:40,41", 3 },
        { "move B up", 3, 0, [] (CPartsPanel& p) { p.OnPartListButton (CPartsPanel::MOVE_UP); },
          "Move Part", "B:40|A:42,41", 1 },
        { "move A's second line up", 2, 0, [] (CPartsPanel& p) { p.OnPartListButton (CPartsPanel::MOVE_UP); },
          "Move Part", "Oboe, Clarinet:41,42|B:40", 1 },
        { "delete A's second line", 2, 0, [] (CPartsPanel& p) { p.OnPartListButton (CPartsPanel::DELETE_SELECTED); },
          "Delete Parts", "Clarinet:42|B:40", 1 },
        { "voice 3 of A's second line", 2, 4, [] (CPartsPanel& p) { p.OnCellClicked (2, CPartsTable::VOICE_COLUMN, 2, false); },
          "Change Voice", "A:42,41|B:40", 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        m_score.ShowPart (-1, false);
        MakeParts();
        m_score.ClearUndoList();
        m_panel->UpdateFromScore();
        m_panel->m_table.m_list.deselectAllRows();
        m_panel->SelectPartRow (c.row);
        PartsPanelAnswerMenus (c.answer);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { c.edit (*m_panel); });
        EXPECT_EQ (m_score.GetUndoText(), "Undo " + juce::String (c.undoName));
        EXPECT_EQ (PartsPanelListText (m_score), c.list);
        EXPECT_EQ (m_panel->m_selectedRow, c.rowAfter);
        if (c.rowAfter > 0)
        {
            EXPECT_EQ (m_score.m_curPart, PartRows::FindRowEntry (c.rowAfter)->part) << "the row's part is shown";
        }
    }
}

// The voice menu: "3" stores 3 and the cell shows it, "All" stores 0; a
// dismissed menu and a click on the master row file nothing.
TEST_F (CPartsPanelTest, VoiceMenuStoresTheVoice)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (2);
    const int tasks = m_score.GetNumUndoTasks();
    PartsPanelAnswerMenus (4);
    m_panel->OnCellClicked (2, CPartsTable::VOICE_COLUMN, 2, false);
    EXPECT_EQ (m_score.m_pParts->at (0).tracks[1].splitVoices, 3);
    EXPECT_EQ (CPartsTable::CellText (2, CPartsTable::VOICE_COLUMN), "3");
    PartsPanelAnswerMenus (1);
    m_panel->OnCellClicked (2, CPartsTable::VOICE_COLUMN, 2, false);
    EXPECT_EQ (m_score.m_pParts->at (0).tracks[1].splitVoices, 0);
    EXPECT_EQ (CPartsTable::CellText (2, CPartsTable::VOICE_COLUMN), "All");
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks + 2);

    PartsPanelAnswerMenus (0);
    m_panel->OnCellClicked (2, CPartsTable::VOICE_COLUMN, 2, false);
    PartsPanelAnswerMenus (4);
    m_panel->OnCellClicked (0, CPartsTable::VOICE_COLUMN, 2, false);
    m_panel->OnCellClicked (2, CPartsTable::VOICE_COLUMN, 1, false);
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks + 2);
    EXPECT_EQ (m_score.m_pParts->at (0).tracks[1].splitVoices, 0);
}

// A newer part edit is undone on its own: the older step stays, and a
// move that changes nothing files nothing and keeps the redo tail.
TEST_F (CPartsPanelTest, AnAddedLineOutlivesTheUndoOfAnOlderStep)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (2);
    PartsPanelAnswerMenus (4);
    m_panel->OnCellClicked (2, CPartsTable::VOICE_COLUMN, 2, false);   // the older step
    m_panel->SelectPartRow (3);
    PartsPanelAnswerMenus (2);
    m_panel->OnPartListButton (CPartsPanel::ADD_INSTRUMENT);
    ASSERT_EQ (PartsPanelListText (m_score), "A:42,41|Flute, Oboe:40,41");

    ASSERT_TRUE (m_score.Undo());
    EXPECT_EQ (PartsPanelListText (m_score), "A:42,41|B:40") << "the added line's own undo removes it";
    EXPECT_EQ (m_score.m_pParts->at (0).tracks[1].splitVoices, 3) << "the older step stays";
    ASSERT_TRUE (m_score.Redo());
    EXPECT_EQ (PartsPanelListText (m_score), "A:42,41|Flute, Oboe:40,41");

    ASSERT_TRUE (m_score.Undo());
    const int tasks = m_score.GetNumUndoTasks();
    m_panel->SelectPartRow (3);
    m_panel->OnPartListButton (CPartsPanel::MOVE_DOWN);   // the last part down: nothing
    EXPECT_EQ (PartsPanelListText (m_score), "A:42,41|B:40");
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks) << "nothing filed";
    EXPECT_TRUE (m_score.Redo()) << "the redo tail is kept";
}

// Deleting the current part's only line files "Delete Parts" and moves the
// panel to the previous part; A's second line and B's line go together,
// exactly those two, as one step.
TEST_F (CPartsPanelTest, DeletingSelectedRows)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (3);
    m_panel->OnPartListButton (CPartsPanel::DELETE_SELECTED);
    EXPECT_EQ (PartsPanelListText (m_score), "A:42,41");
    EXPECT_EQ (m_score.GetUndoText(), "Undo Delete Parts");
    EXPECT_EQ (m_panel->m_partIndex, 0);
    EXPECT_EQ (m_panel->m_selectedRow, 1);
    ASSERT_TRUE (m_score.Undo());
    EXPECT_EQ (PartsPanelListText (m_score), "A:42,41|B:40");

    m_panel->SelectPartRow (2);
    m_panel->m_table.m_list.selectRow (3, false, false);
    ASSERT_EQ (m_panel->m_table.m_list.getNumSelectedRows(), 2);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { m_panel->OnPartListButton (CPartsPanel::DELETE_SELECTED); });
    EXPECT_EQ (PartsPanelListText (m_score), "Clarinet:42") << "exactly those two lines, as one step";
    EXPECT_EQ (m_score.GetUndoText(), "Undo Delete Parts");

    m_panel->SelectPartRow (0);
    const int tasks = m_score.GetNumUndoTasks();
    m_panel->OnPartListButton (CPartsPanel::DELETE_SELECTED);
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks) << "the master row deletes nothing";
}

// "Page Settings to parts" from a landscape Letter score with half-inch
// margins: every part takes 10200 x 13200 paper, margins 600, landscape;
// one undo step.
TEST_F (CPartsPanelTest, CopyMenuGivesEveryPartThePageSettings)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (0);
    m_score.m_settings.landScape = true;
    m_score.m_paper = TPaper { 10200, 13200, 600, 600, 600, 600, 0 };
    m_score.m_pParts->at (0).width = 9924;
    PartsPanelAnswerMenus (0);
    m_panel->OnPartListButton (CPartsPanel::COPY_MENU);
    EXPECT_NE (m_score.m_pParts->at (0).width, 10200) << "a dismissed menu copies nothing";
    PartsPanelAnswerMenus (1);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { m_panel->OnPartListButton (CPartsPanel::COPY_MENU); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Copy Settings to Parts");
    for (const TPart& part : *m_score.m_pParts)
    {
        EXPECT_EQ (part.width, 10200);
        EXPECT_EQ (part.height, 13200);
        EXPECT_EQ (part.landScape, 1);
        for (int margin : { part.topMargin, part.bottomMargin, part.leftMargin, part.rightMargin })
            EXPECT_EQ (margin, 600);
    }
}

// The "Layout" tab of a part: a maximum below its minimum is stored and
// shown as the minimum; Ctrl at the press copies the typed point size to
// every part; "Top of page only" ticks its staff box and stores 2.
TEST_F (CPartsPanelTest, LayoutOfAPart)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (1);
    auto& layout = m_panel->m_layout;
    using L = CPartsPanel::TLayoutGroup;
    layout.mins[L::MULTI_RESTS].setText ("8", juce::sendNotificationSync);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { layout.maxs[L::MULTI_RESTS].setText ("5", juce::sendNotificationSync); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Change Layout");
    EXPECT_EQ (m_score.m_pParts->at (0).minMulti, 8);
    EXPECT_EQ (m_score.m_pParts->at (0).maxMulti, 8);
    EXPECT_EQ (layout.maxs[L::MULTI_RESTS].getText(), "8");

    layout.pointSize.m_pressMods = 0;
    layout.pointSize.setText ("20", juce::sendNotificationSync);
    EXPECT_EQ (m_score.m_pParts->at (0).size, 20);
    EXPECT_EQ (m_score.m_pParts->at (1).size, 24) << "without Ctrl only the selected part";
    layout.pointSize.m_pressMods = juce::ModifierKeys::commandModifier;
    layout.pointSize.setText ("12", juce::sendNotificationSync);
    for (const TPart& part : *m_score.m_pParts)
        EXPECT_EQ (part.size, 12);
    EXPECT_EQ (m_score.m_pParts->at (1).minMulti, 3) << "only the typed value goes to the other parts";

    m_score.m_pParts->at (0).showClefs = 0;
    m_panel->UpdateLayoutControls();
    ASSERT_FALSE (layout.clefs.getToggleState());
    layout.clefsTop.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_TRUE (layout.clefs.getToggleState());
    EXPECT_EQ (m_score.m_pParts->at (0).showClefs, 2);
    layout.clefs.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_FALSE (layout.clefsTop.getToggleState()) << "unticking the staff box unticks its top-of-page box";
    EXPECT_EQ (m_score.m_pParts->at (0).showClefs, 0);
}

// The chord-track box offers the tracks the part does not use; a choice
// ticks "Include chords from", "None" unticks it and stores -1; refilling
// the box writes nothing back.
TEST_F (CPartsPanelTest, ChordTrackBox)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (3);   // B: Flute
    auto& layout = m_panel->m_layout;
    ASSERT_EQ (layout.chordTrack.getNumItems(), 3);
    EXPECT_EQ (layout.chordTrack.getItemText (0), "None");
    EXPECT_EQ (layout.chordTrack.getItemText (1), "Oboe");

    TaskFixture::ExpectUndoRedoExact (m_score, [&] { layout.chordTrack.setSelectedId (42 + 1, juce::sendNotificationSync); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Change Chord Track");
    TPart& b = m_score.m_pParts->at (1);
    EXPECT_EQ (b.chordTrackId, 42);
    EXPECT_EQ (b.trackChords, 1);
    EXPECT_TRUE (layout.includeChords.getToggleState());

    layout.chordTrack.setSelectedId (-1, juce::sendNotificationSync);
    EXPECT_EQ (b.chordTrackId, -1);
    EXPECT_EQ (b.trackChords, 0);
    EXPECT_FALSE (layout.includeChords.getToggleState());

    b.chordTrackId = 99;   // a track that is not in the box
    b.trackChords = 1;
    const int tasks = m_score.GetNumUndoTasks();
    m_panel->UpdateLayoutControls();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (b.chordTrackId, 99) << "a refill writes nothing back";
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
}

// Master mode: the part-only controls are disabled and "Include chords
// from" unticked; "Measures per system" files "Change Layout" on the
// main score's record and Undo restores it.
TEST_F (CPartsPanelTest, LayoutOfTheMasterScore)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (3);
    auto& layout = m_panel->m_layout;
    layout.includeChords.setToggleState (true, juce::dontSendNotification);
    m_panel->SelectPartRow (0);
    for (juce::Component* control : std::initializer_list<juce::Component*> { &layout.includeChords, &layout.chordTrack,
                                                                                &layout.clefs, &layout.clefsTop, &layout.keys,
                                                                                &layout.keysTop, &layout.pointSize })
        EXPECT_FALSE (control->isEnabled());
    EXPECT_FALSE (layout.includeChords.getToggleState());
    EXPECT_TRUE (layout.counts[0].isEnabled());

    using L = CPartsPanel::TLayoutGroup;
    const CScore::TLayout before = m_score.m_layout;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { layout.maxs[L::MEASURES].setText ("6", juce::sendNotificationSync); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Change Layout");
    EXPECT_EQ (m_score.m_layout.barCount, 6);
    ASSERT_TRUE (m_score.Undo());
    EXPECT_EQ (m_score.m_layout.barCount, before.barCount);
}

// The size slider: the master score's page scale as one "Change Layout"
// step; a drag over a part is one "Change Size" step however far it goes.
TEST_F (CPartsPanelTest, SizeSlider)
{
    m_panel->UpdateFromScore();
    CSizeSlider& size = m_panel->m_page.size;
    EXPECT_EQ (juce::roundToInt (size.getValue()), m_score.m_pageScale);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { size.setValue (70.0, juce::sendNotificationSync); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Change Layout");
    EXPECT_EQ (m_score.m_pageScale, 70);

    m_panel->SelectPartRow (3);
    const int tasks = m_score.GetNumUndoTasks();
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        m_panel->sliderDragStarted (&size);
        size.setValue (60.0, juce::sendNotificationSync);
        size.setValue (55.0, juce::sendNotificationSync);
        m_panel->sliderDragEnded (&size);
    });
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks + 1);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Change Size");
    EXPECT_EQ (m_score.m_pParts->at (1).scoreSize, 55);
    EXPECT_EQ (m_score.m_pParts->at (0).scoreSize, 80) << "the other part keeps its size";
}

// "Layout Settings to parts" takes the "Layout" tab's counts and flags
// (each maximum at least its minimum) into every part, as one step.
TEST_F (CPartsPanelTest, CopyMenuGivesEveryPartTheLayoutSettings)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (0);
    auto& layout = m_panel->m_layout;
    using L = CPartsPanel::TLayoutGroup;
    layout.mins[L::MEASURES].SetValue (5);
    layout.maxs[L::MEASURES].SetValue (3);
    layout.counts[L::MEASURES].setToggleState (true, juce::dontSendNotification);
    layout.range.setToggleState (true, juce::dontSendNotification);
    PartsPanelAnswerMenus (2);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { m_panel->OnPartListButton (CPartsPanel::COPY_MENU); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Copy Settings to Parts");
    for (const TPart& part : *m_score.m_pParts)
    {
        EXPECT_EQ (part.minBarsPerSystem, 5);
        EXPECT_EQ (part.maxBarsPerSystem, 5);
        EXPECT_EQ (part.barsPerSystem, 1);
        EXPECT_EQ (part.showMRRange, 1);
        EXPECT_EQ (part.fontType, m_score.m_fontType);
    }
}

// The parts as the panel left them are the parts read back from the saved
// score: names, lines, voices and layout.
TEST_F (CPartsPanelTest, EditedPartsAreSavedAndReadBack)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (3);
    PartsPanelAnswerMenus (2);
    m_panel->OnPartListButton (CPartsPanel::ADD_INSTRUMENT);
    PartsPanelAnswerMenus (4);
    m_panel->OnCellClicked (4, CPartsTable::VOICE_COLUMN, 2, false);
    m_panel->m_layout.maxs[CPartsPanel::TLayoutGroup::MEASURES].setText ("7", juce::sendNotificationSync);
    ASSERT_EQ (PartsPanelListText (m_score), "A:42,41|Flute, Oboe:40,41");

    juce::XmlElement root ("Score");
    m_score.WriteActiveParts (root);
    CScore reader;
    reader.ReadActiveParts (root);
    ASSERT_EQ (reader.CountParts(), 2);
    EXPECT_EQ (PartsPanelListText (reader), PartsPanelListText (m_score));
    const TPart& b = reader.m_pParts->at (1);
    EXPECT_EQ (b.tracks[1].splitVoices, 3);
    EXPECT_EQ (b.maxBarsPerSystem, 7);
    EXPECT_EQ (b.minBarsPerSystem, m_score.m_pParts->at (1).minBarsPerSystem);
}

// "Left edge barline" and "Use alternate meter on parts" are main-score
// settings in master mode, and the alternate meter stays one on a part's
// row: each change is one "Change Layout" step whose undo gives the setting
// back.
TEST_F (CPartsPanelTest, MainScoreLayoutFlagsUndo)
{
    auto& layout = m_panel->m_layout;
    const struct
    {
        const char* what;
        int row;
        CCheckBox* box;
        bool CScore::TSettings::*flag;
    } cases[] = {
        { "left edge, master", 0, &layout.leftEdge, &CScore::TSettings::leftEdge },
        { "alternate meter, master", 0, &layout.alternateMeter, &CScore::TSettings::useAlternateMeterOnParts },
        { "alternate meter, part", 3, &layout.alternateMeter, &CScore::TSettings::useAlternateMeterOnParts },
    };
    m_panel->UpdateFromScore();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        m_panel->SelectPartRow (c.row);
        const bool before = m_score.m_settings.*c.flag;
        ASSERT_EQ (c.box->getToggleState(), before);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { c.box->setToggleState (! before, juce::sendNotificationSync); });
        EXPECT_EQ (m_score.GetUndoText(), "Undo Change Layout");
        EXPECT_EQ (m_score.m_settings.*c.flag, ! before);
        ASSERT_TRUE (m_score.Undo());
        EXPECT_EQ (m_score.m_settings.*c.flag, before);
        m_panel->UpdateLayoutControls();
    }
}

// The seven picture buttons cut whole 24-pixel cells out of their strip,
// and no two of them show the same picture.
TEST_F (CPartsPanelTest, ToolPicturesDiffer)
{
    std::vector<juce::Image> cells;
    for (int i = 0; i < CPartsPanel::COPY_MENU; ++i)
    {
        const CImageBtn& tool = m_panel->m_tools[static_cast<std::size_t> (i)];
        ASSERT_TRUE (tool.m_image.isValid());
        const int side = tool.m_image.getWidth() / tool.m_cellCount;
        EXPECT_EQ (side * tool.m_cellCount, tool.m_image.getWidth()) << "tool " << i;
        EXPECT_EQ (side, 24) << "tool " << i;
        cells.push_back (tool.m_image.getClippedImage ({ tool.m_cellIndex * side, 0, side, tool.m_image.getHeight() }));
    }
    for (std::size_t a = 0; a < cells.size(); ++a)
        for (std::size_t b = a + 1; b < cells.size(); ++b)
        {
            bool same = true;
            for (int y = 0; y < cells[a].getHeight() && same; ++y)
                for (int x = 0; x < cells[a].getWidth() && same; ++x)
                    same = cells[a].getPixelAt (x, y) == cells[b].getPixelAt (x, y);
            EXPECT_FALSE (same) << "tools " << a << " and " << b;
        }
}

// Parts edited through the panel (a voice, a part's paper, its point size
// and staff clefs, a created part) are the same once the score is saved
// and opened again. The chord track a part copies from has no place in
// the file, so only its include flag comes back.
TEST_F (CPartsPanelTest, PartsSavedAndReopenedAreTheSame)
{
    m_panel->UpdateFromScore();
    m_panel->SelectPartRow (2);
    PartsPanelAnswerMenus (4);
    m_panel->OnCellClicked (2, CPartsTable::VOICE_COLUMN, 2, false);
    m_panel->SelectPartRow (3);
    m_panel->m_page.paper.setSelectedId (5, juce::sendNotificationSync);
    m_panel->m_layout.pointSize.setText ("14", juce::sendNotificationSync);
    m_panel->m_layout.clefsTop.setToggleState (true, juce::sendNotificationSync);
    m_panel->SelectPartRow (0);
    PartsPanelAnswerMenus (3);
    m_panel->OnPartListButton (CPartsPanel::CREATE_PART);
    ASSERT_EQ (m_score.CountParts(), 3);

    const auto written = [] (const CScore& score) {
        juce::XmlElement root ("root");
        score.WriteActiveParts (root);
        return root.toString();
    };
    const juce::File file = TestEnvironment::MakeTempFolder ("partspanel").getChildFile (juce::String ("parts") + NATIVE_EXTENSION);
    ASSERT_EQ (SaveScoreFile (m_score, file), ERROR_NONE);
    CScore reopened;
    ASSERT_EQ (LoadScoreFile (reopened, file), ERROR_NONE);
    // Reading fills unsized fonts from the score and the first unison type
    // from the voice table; past that a second save and reopen changes nothing.
    const juce::File again = file.getSiblingFile (juce::String ("again") + NATIVE_EXTENSION);
    ASSERT_EQ (SaveScoreFile (reopened, again), ERROR_NONE);
    CScore twice;
    ASSERT_EQ (LoadScoreFile (twice, again), ERROR_NONE);
    EXPECT_EQ (written (twice), written (reopened));
    ASSERT_EQ (reopened.CountParts(), 3);
    EXPECT_EQ (PartsPanelListText (reopened), PartsPanelListText (m_score));
    EXPECT_EQ (reopened.GetPart (1)->tracks[1].splitVoices, 3);
    EXPECT_EQ (reopened.GetPart (2)->width, 9924);
    EXPECT_EQ (reopened.GetPart (2)->size, 14);
    EXPECT_EQ (reopened.GetPart (2)->showClefs, 2);
}

// On the master score the right margin lays the systems out again on the
// pages they are on, and the other margins paginate again (pagination
// lifts a system's distance from the one above to the engraver's least).
TEST_F (CPartsPanelTest, OnlyTheRightMarginKeepsThePages)
{
    m_panel->UpdateFromScore();
    ASSERT_GT (m_score.GetNumLines(), 0);
    constexpr std::int32_t outOfStep = -30000;
    const struct
    {
        int margin;
        bool paginates;
    } cases[] = { { 2, false }, { 0, true }, { 1, true }, { 3, true } };
    for (const auto& c : cases)
    {
        m_score.GetLine (0)->m_vOffset = outOfStep;
        m_panel->m_page.margins[static_cast<std::size_t> (c.margin)].setText ("1.25", juce::sendNotificationSync);
        EXPECT_EQ (m_score.GetLine (0)->m_vOffset != outOfStep, c.paginates) << "margin " << c.margin;
    }
}
