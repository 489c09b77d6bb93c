// The blank page pane: its pointer over page items, click selection, the
// chord-frame grid, the title-items menu and the score view giving blank
// pages their own pane.

#include "app/CBlankPagePane.h"
#include "app/PageMouseState.h"
#include "commands/CommandLinks.h"
#include "items/CGuitarFrame.h"
#include "model/items/CBarItem.h"
#include "model/items/ItemTypes.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/EditActionLinks.h"
#include "notation/TToolState.h"
#include "tasks/core/CSelect.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace
{
    const juce::ModifierKeys BLANK_LEFT { juce::ModifierKeys::leftButtonModifier };

    class BlankPagePaneTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_pFonts = std::make_unique<CFontTestSetup>();
            TaskFixture::Build (m_score, 1, 2, {});
            m_score.GetPage (0)->m_isBlank = 1;
            m_pane.SetPage (0, true);
            m_pane.setSize (m_score.GetPageWidth() + 2, m_score.GetPageHeight() + 2);
            juce::Image image (juce::Image::ARGB, 8, 8, true);
            juce::Graphics g (image);
            m_pane.paint (g);
        }

        void TearDown() override
        {
            ResetPageMouseState();
            m_pFonts = nullptr;
            TaskFixture::TTaskTest::TearDown();
        }

        // The title items of the page, and a point on one of them.
        juce::Point<int> PointOnTitle()
        {
            m_pane.AddTitleItems (CBlankPagePane::MENU_ADD_TITLE);
            return PointOnAPageItem();
        }

        // A point on the first page item found.
        juce::Point<int> PointOnAPageItem()
        {
            for (int y = 0; y < m_pane.getHeight(); y += 2)
                for (int x = 0; x < m_pane.getWidth(); x += 2)
                    if (m_pane.FindPageItemAt ({ x, y }) != nullptr)
                        return { x, y };
            ADD_FAILURE() << "no page item found";
            return {};
        }

        std::unique_ptr<CFontTestSetup> m_pFonts;
        CScore m_score;
        CBlankPagePane m_pane;
    };
}

// The menu offers the title items; a choice adds them to this page as one
// undo step, with the instrumentation block for the second item.
TEST_F (BlankPagePaneTest, TitleItemsMenu)
{
    const juce::PopupMenu menu = CBlankPagePane::BuildTitleMenu();
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().text);
    EXPECT_EQ (texts, juce::StringArray ({ "Add Title and Composer", "Add Instrumentation" }));

    const int before = m_score.GetNumPageItems();
    const int undo = m_score.GetNumUndoTasks();
    m_pane.m_runMenu = [] (const juce::PopupMenu&) { return CBlankPagePane::MENU_ADD_TITLE; };
    m_pane.mouseDown (MouseEvents::At (m_pane, { 50, 50 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    m_pane.mouseUp (MouseEvents::At (m_pane, { 50, 50 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_GT (m_score.GetNumPageItems(), before);
    ASSERT_EQ (m_score.GetNumUndoTasks(), undo + 1);
    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Add Parts Names");
    EXPECT_TRUE (m_score.Undo());
    EXPECT_EQ (m_score.GetNumPageItems(), before);
}

// Over a page item the drag pointer, elsewhere the tool's pointer.
TEST_F (BlankPagePaneTest, PointerOverPageItems)
{
    const juce::Point<int> onTitle = PointOnTitle();
    const struct { int tool; bool onItem; int shape; } rows[] = {
        { 0, true, 10 }, { 1, true, 10 }, { 0, false, 1 }, { 1, false, 2 }, { 2, true, 3 }, { 2, false, 3 },
    };

    for (const auto& row : rows)
    {
        gToolState.m_tool = row.tool;
        m_pane.mouseMove (MouseEvents::At (m_pane, row.onItem ? onTitle : juce::Point<int> (3, 3)));
        EXPECT_EQ (m_pane.GetPointerShape(), row.shape) << "tool " << row.tool << " on item " << row.onItem;
    }
}

// A plain click empties the selection and the release selects the item;
// Shift-click keeps the selection as it was.
TEST_F (BlankPagePaneTest, ClickSelection)
{
    const juce::Point<int> onTitle = PointOnTitle();
    CBarItem* item = m_pane.FindPageItemAt (onTitle);
    ASSERT_NE (item, nullptr);

    m_pane.mouseDown (MouseEvents::At (m_pane, onTitle, BLANK_LEFT));
    m_pane.mouseUp (MouseEvents::At (m_pane, onTitle, BLANK_LEFT));
    EXPECT_TRUE (item->IsSelected());

    CPagePane::DeselectAndRelink();
    const juce::ModifierKeys shift (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    m_pane.mouseDown (MouseEvents::At (m_pane, onTitle, shift));
    EXPECT_FALSE (item->IsSelected());
    EXPECT_EQ (m_pane.m_pClickedItem, item);
}

// Page offsets go to the nearest 300, ties downwards; y first to the page
// height's twentieths.
TEST_F (BlankPagePaneTest, ChordFrameGrid)
{
    const struct { int in; int out; } grid[] = {
        { 0, 0 }, { 149, 0 }, { 150, 0 }, { 151, 300 }, { 450, 300 }, { 451, 600 }, { -149, 0 }, { -150, -300 },
    };
    for (const auto& row : grid)
        EXPECT_EQ (CBlankPagePane::SnapToGrid (row.in), row.out) << row.in;

    EXPECT_EQ (CBlankPagePane::SnapToTwentieths (0, 2000), 0);
    EXPECT_EQ (CBlankPagePane::SnapToTwentieths (51, 2000), 100);
    EXPECT_EQ (CBlankPagePane::SnapToTwentieths (149, 2000), 100);

    CGuitarFrame frame {};
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    frame.InitNew();
    frame.m_clock = 240;
    const int before = m_score.GetNumPageItems();
    ASSERT_TRUE (m_pane.DropChordSymbol (frame, { 233, 417 }));
    ASSERT_EQ (m_score.GetNumPageItems(), before + 1);
    const auto* placed = static_cast<const CGuitarFrame*> (m_score.GetPageItem (before));
    EXPECT_EQ (placed->m_hOffset % 300, 0);
    EXPECT_EQ (placed->m_vOffset % 300, 0);
    EXPECT_EQ (placed->m_clock, 0);
    EXPECT_EQ (placed->m_slot, 0);
    EXPECT_EQ (CScore::GetPageItemPage (*placed), 0);
    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Insert Chord Symbol");
}

// Dragging a page item begins its drag at the first move, selects it whole
// and files the drag once at the release; the eraser on an item deletes it
// through "Delete Items".
TEST_F (BlankPagePaneTest, DragAndEraseAPageItem)
{
    const juce::Point<int> onTitle = PointOnTitle();
    const int undo = m_score.GetNumUndoTasks();
    const juce::Point<int> to = onTitle + juce::Point<int> (40, 30);
    m_pane.mouseDown (MouseEvents::At (m_pane, onTitle, BLANK_LEFT));
    m_pane.mouseDrag (MouseEvents::At (m_pane, onTitle + juce::Point<int> (20, 15), BLANK_LEFT, 1, onTitle));
    ASSERT_NE (gDragTask, nullptr);
    m_pane.mouseDrag (MouseEvents::At (m_pane, to, BLANK_LEFT, 1, onTitle));
    m_pane.mouseUp (MouseEvents::At (m_pane, to, BLANK_LEFT, 1, onTitle));
    EXPECT_EQ (gDragTask, nullptr);
    EXPECT_EQ (m_score.GetNumUndoTasks(), undo + 1);

    std::vector<int> commands;
    gEditActionLinks.doCommand = [&commands] (int id, int) { commands.push_back (id); };
    gToolState.m_tool = 2;
    const juce::Point<int> moved = PointOnAPageItem();
    m_pane.mouseDown (MouseEvents::At (m_pane, moved, BLANK_LEFT));
    m_pane.mouseUp (MouseEvents::At (m_pane, moved, BLANK_LEFT));
    EXPECT_EQ (commands, std::vector<int> { 0x3406 });
}

// The picture tool on a blank page loads a chosen file and places it as a
// page picture; a cancelled choice places nothing.
TEST_F (BlankPagePaneTest, PictureToolPlacesAFileOnThePage)
{
    juce::TemporaryFile picture (".png");
    {
        juce::Image image (juce::Image::ARGB, 5, 3, true);
        image.clear (image.getBounds(), juce::Colours::blue);
        juce::FileOutputStream out (picture.getFile());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    juce::File chosen = picture.getFile();
    std::vector<std::pair<int, bool>> placed;
    gCommandLinks.choosePictureFile = [&chosen] (const juce::String&, const juce::String&, const juce::File&) { return chosen; };
    gCommandLinks.insertGraphic = [&placed] (const juce::Image& image, bool onPage) {
        placed.push_back ({ image.getWidth(), onPage });
        return true;
    };
    gToolState.m_tool = 1;
    gToolState.m_kind = 9;
    gToolState.m_code = 11;

    for (const bool cancelled : { true, false })
    {
        chosen = cancelled ? juce::File() : picture.getFile();
        m_pane.mouseDown (MouseEvents::At (m_pane, { 60, 60 }, BLANK_LEFT));
        m_pane.mouseUp (MouseEvents::At (m_pane, { 60, 60 }, BLANK_LEFT));
    }
    ASSERT_EQ (placed.size(), 1u);
    EXPECT_EQ (placed[0], std::make_pair (5, true));
}
