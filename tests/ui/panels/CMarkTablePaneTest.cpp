// The articulation grid of the inspector: which cell a point falls in for
// each table, the cells' names shown as tooltips, the table buttons, and
// clicks that do nothing without a score to edit.

#include "model/score/CScore.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "ui/panels/CArticulationPanel.h"
#include "ui/panels/CMarkTablePane.h"

#include <gtest/gtest.h>

namespace
{
    class CMarkTablePaneTest : public TaskFixture::TTaskTest
    {
    };
}

// The grid (1, 30, 266, 74) of 24-pixel cells, 11 a row: the right edge,
// the rows past the table's count and every border.
TEST_F (CMarkTablePaneTest, CellUnderAPoint)
{
    struct TCase
    {
        int x, y;
        bool jazz;
        int cell;
    };
    const TCase cases[] = {
        { 264, 40, false, 10 }, { 266, 40, false, -1 }, { 267, 40, false, -1 }, { 1, 30, false, 0 },
        { 0, 30, false, -1 },   { 1, 29, false, -1 },   { 24, 53, false, 0 },    { 25, 54, false, 12 },
        { 49, 78, false, 24 },  { 73, 101, false, 25 }, { 97, 78, false, -1 },   { 1, 104, false, -1 },
        { 1, 54, true, 11 },    { 25, 54, true, -1 },   { 100, 103, true, -1 },  { 264, 31, true, 10 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CMarkTablePane::CellAt ({ c.x, c.y }, c.jazz), c.cell)
            << c.x << ", " << c.y << (c.jazz ? " jazz" : " normal");
}

// Articulation cells carry the articulation palette's names, the last two
// normal cells the trills', jazz cells the jazz marks' names; the tooltip
// follows the pointer and stays where no cell is.
TEST_F (CMarkTablePaneTest, NamesAsTooltips)
{
    EXPECT_EQ (CMarkTablePane::CellName (false, 9), "Staccato");
    EXPECT_EQ (CMarkTablePane::CellName (false, 15), "Snap Pizzicato");
    EXPECT_EQ (CMarkTablePane::CellName (false, 24), "Major Trill");
    EXPECT_EQ (CMarkTablePane::CellName (false, 25), "Minor Trill");
    EXPECT_EQ (CMarkTablePane::CellName (true, 0), "Lift");
    EXPECT_FALSE (CMarkTablePane::CellName (true, 11).isEmpty());

    CMarkTablePane table;
    table.SetOwner (nullptr);
    table.setSize (284, 110);
    table.mouseMove (MouseEvents::At (table, { 5 + 9 * 24, 40 }));
    EXPECT_EQ (table.getTooltip(), "Staccato");
    table.mouseMove (MouseEvents::At (table, { 5, 10 }));
    EXPECT_EQ (table.getTooltip(), "Staccato");
}

// "Jazz" switches "Normal" off and makes the first jazz entry current;
// "Normal" the reverse. A click on the grid without tracks chooses nothing.
TEST_F (CMarkTablePaneTest, TableButtonsAndClicksWithoutTracks)
{
    CMarkTablePane table;
    table.SetOwner (nullptr);
    table.setSize (284, 110);
    EXPECT_TRUE (table.m_normalBtn.getToggleState());
    EXPECT_FALSE (table.IsJazz());

    table.buttonClicked (&table.m_jazzBtn);
    EXPECT_TRUE (table.IsJazz());
    EXPECT_TRUE (table.m_jazzBtn.getToggleState());
    EXPECT_FALSE (table.m_normalBtn.getToggleState());
    EXPECT_EQ (gCurMarkIndex, CArticulationPanel::FIRST_JAZZ_ENTRY);
    table.buttonClicked (&table.m_normalBtn);
    EXPECT_FALSE (table.IsJazz());
    EXPECT_FALSE (table.m_jazzBtn.getToggleState());
    EXPECT_EQ (gCurMarkIndex, 0);

    CScore empty;
    gScore = &empty;
    table.mouseDown (MouseEvents::At (table, { 30, 40 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (gCurMarkIndex, 0);
}
