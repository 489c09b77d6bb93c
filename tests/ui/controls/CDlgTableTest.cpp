// The dialog table and the tab container: what the table hands to its
// dialog, its rows, header and scroll bars, and the container's resizing to
// the page shown.

#include "app/ProgramGlobals.h"
#include "support/MouseEvents.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CDlgTable.h"
#include "ui/controls/CTabbedComponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class CDlgTableTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A dialog that notes what its table hands it.
    class CTableDialog : public CDialog
    {
    public:
        CTableDialog() : CDialog ("Table") {}

        void TableCellClicked (int row, int column, int x, int y, const juce::ModifierKeys& mods) override
        {
            clicks.push_back ({ row, column, x, y, mods.isShiftDown() });
        }
        void PaintTableCell (juce::Graphics&, int row, int column, int, int, bool) override
        {
            cells.push_back ({ row, column });
        }
        void PaintTableRow (juce::Graphics&, int row, int, int, bool selected) override
        {
            rows.push_back ({ row, selected ? 1 : 0 });
        }

        struct TClick { int row, column, x, y; bool shift; };
        std::vector<TClick> clicks;
        std::vector<std::pair<int, int>> cells, rows;
    };

    // A table of two columns and the rows, in a 300 x 200 dialog.
    void FillDlgTable (CDlgTable& table, int rows)
    {
        table.GetHeader().addColumn ("Name", 1, 120);
        table.GetHeader().addColumn ("Kind", 2, 80);
        table.m_numRows = rows;
        table.m_list.updateContent();
        table.setBounds (0, 0, 300, 200);
    }
}

// Rows 18 high under a 20-pixel header inside the 2-pixel bevel, one row
// selected at a time, scroll bars 12 wide without arrows.
TEST_F (CDlgTableTest, RowsHeaderAndScrollBars)
{
    CDlgTable table;
    FillDlgTable (table, 100);

    EXPECT_EQ (table.m_list.getRowHeight(), 18);
    EXPECT_EQ (table.m_list.getHeaderHeight(), 20);
    EXPECT_EQ (table.m_list.getBounds(), juce::Rectangle<int> (2, 2, 296, 196));
    EXPECT_NE (dynamic_cast<CDlgTableHeaderComponent*> (&table.GetHeader()), nullptr);
    EXPECT_EQ (table.m_list.getViewport()->getScrollBarThickness(), 12);
    EXPECT_FALSE (table.m_list.getLookAndFeel().areScrollbarButtonsVisible());
    EXPECT_TRUE (table.m_list.getViewport()->getVerticalScrollBar().isVisible());

    table.m_list.selectRow (3);
    table.m_list.selectRow (5, false, false);
    EXPECT_EQ (table.m_list.getNumSelectedRows(), 1);
    EXPECT_EQ (table.m_list.getSelectedRow(), 5);
}

// Rows and cells are painted by the parent dialog, or by the owner when one
// is set; a click reaches it with the column, the place in the row and the
// keys; no dialog, nothing is called.
TEST_F (CDlgTableTest, PaintingAndClicksGoToTheDialog)
{
    CTableDialog parent, owner;
    CDlgTable table;
    FillDlgTable (table, 3);
    parent.addAndMakeVisible (table);

    table.m_list.selectRow (1);
    juce::Image image (juce::Image::ARGB, 300, 200, true);
    juce::Graphics g (image);
    table.paintEntireComponent (g, false);
    EXPECT_FALSE (parent.cells.empty());
    EXPECT_NE (std::find (parent.rows.begin(), parent.rows.end(), std::pair<int, int> (1, 1)), parent.rows.end());
    EXPECT_NE (std::find (parent.cells.begin(), parent.cells.end(), std::pair<int, int> (2, 2)), parent.cells.end());

    table.m_pOwner = &owner;
    auto* row = table.m_list.getComponentForRowNumber (2);
    ASSERT_NE (row, nullptr);
    table.cellClicked (2, 2, MouseEvents::At (*row, { 130, 9 }, juce::ModifierKeys::shiftModifier));
    ASSERT_EQ (owner.clicks.size(), 1u);
    EXPECT_EQ (owner.clicks[0].row, 2);
    EXPECT_EQ (owner.clicks[0].column, 2);
    EXPECT_EQ (owner.clicks[0].x, 130);
    EXPECT_EQ (owner.clicks[0].y, 9);
    EXPECT_TRUE (owner.clicks[0].shift);
    EXPECT_TRUE (parent.clicks.empty());

    CDlgTable loose;
    FillDlgTable (loose, 2);
    loose.paintEntireComponent (g, false);
    loose.cellClicked (0, 1, MouseEvents::At (loose, { 1, 1 }));
}

// An auto-resizing container takes the shown page's height when it was
// added + 20; one built without the flag keeps its height, and a page not
// added through AddTab changes nothing.
TEST_F (CDlgTableTest, TabbedContainerFollowsThePageHeight)
{
    juce::Component first, second;
    first.setSize (300, 100);
    second.setSize (300, 250);

    CTabbedComponent autoTabs (true), fixedTabs (false);
    for (auto* tabs : { &autoTabs, &fixedTabs })
    {
        tabs->setBounds (10, 20, 400, 500);
        tabs->AddTab ("One", juce::Colours::lightgrey, &first);
        tabs->AddTab ("Two", juce::Colours::lightgrey, &second);
    }
    EXPECT_EQ (autoTabs.getTabBarDepth(), 26);

    autoTabs.setCurrentTabIndex (1);
    EXPECT_EQ (autoTabs.getBounds(), juce::Rectangle<int> (10, 20, 400, 270));
    autoTabs.setCurrentTabIndex (0);
    EXPECT_EQ (autoTabs.getBounds(), juce::Rectangle<int> (10, 20, 400, 120));

    fixedTabs.setCurrentTabIndex (1);
    fixedTabs.setCurrentTabIndex (0);
    EXPECT_EQ (fixedTabs.getHeight(), 500);

    juce::Component stranger;
    stranger.setSize (10, 40);
    autoTabs.addTab ("Three", juce::Colours::lightgrey, &stranger, false);
    autoTabs.setCurrentTabIndex (2);
    EXPECT_EQ (autoTabs.getHeight(), 120);
}
