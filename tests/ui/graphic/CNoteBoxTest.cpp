// The info bar's note box: its seventeen cells and their commands, a press
// reaching the program's note tool (the pencil chosen with it), a press
// nobody answers doing nothing, and the record the pencil inserts with.

#include "notation/TToolState.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "support/ToolBoxShelf.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CNoteBox.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CToolBox.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class CNoteBoxTest : public TaskFixture::TTaskTest
    {
    protected:
        // The centre of a cell of the info bar's box.
        juce::Point<int> CellCentre (int cell) const
        {
            return m_info.m_noteBox->GetCellRect (cell).getCentre();
        }

        // A press on a cell of the info bar's box.
        void Press (int cell)
        {
            CNoteBox& box = *m_info.m_noteBox;
            box.mouseDown (MouseEvents::At (box, CellCentre (cell)));
        }

        CGraphicInfo m_info;
    };
}

// Values from the whole note to the 128th, then dots, tuplet, grace and
// four accidentals, each cell running the command of its code.
TEST_F (CNoteBoxTest, CellsAndTheirCommands)
{
    const CNoteBox& box = *gGraphicNoteBox;
    EXPECT_EQ (&box, m_info.m_noteBox.get());
    EXPECT_EQ (box.m_count, 17);
    EXPECT_EQ (box.getWidth(), 4 * 27);
    EXPECT_EQ (box.GetCellRect (16), juce::Rectangle<int> (0, 4 * 27, 27, 27));
    const std::pair<int, int> cells[] = {
        { 0, 0x5001 }, { 7, 0x5008 }, { 8, 0x500A + 8 }, { 11, 0x5000 + CNoteTools::TUPLET_CELL },
        { 13, 0x5000 + CNoteTools::SHARP_CELL }, { 16, 0x500A + 16 }, { 17, 0 }, { -1, 0 },
    };
    for (const auto& [cell, command] : cells)
        EXPECT_EQ (box.CellCommand (cell), command) << "cell " << cell;
    EXPECT_TRUE (box.m_bDetached);
    EXPECT_FALSE (box.m_articulationBtn.isVisible());
}

// With the tool panel's note box there, a value cell becomes the note
// value and a dot cell a dot; the pencil becomes the tool; the box lights
// what the record holds, and the pencil's record carries it.
TEST_F (CNoteBoxTest, PressChoosesValueAndPencil)
{
    CToolBoxShelf shelf;
    shelf.Install();
    CNoteTools panelBox;
    panelBox.InitBox ({ 0, 0 }, CToolBox::NOTES_KIND, CNoteTools::NUM_CELLS, 9, 3);
    shelf.Add (panelBox);
    gToolState.m_noteCell = 3;

    Press (4);   // the sixteenth
    EXPECT_EQ (gToolState.m_noteCell, 5);
    EXPECT_EQ (m_info.m_tool, CGraphicInfo::TOOL_PENCIL);
    EXPECT_TRUE (m_info.m_toolButtons[1]->getToggleState());
    Press (8);   // one dot
    EXPECT_EQ (gToolState.m_dots, 1);

    const CNoteBox& box = *m_info.m_noteBox;
    for (int cell = 0; cell < 8; ++cell)
        EXPECT_EQ (box.m_selected[static_cast<std::size_t> (cell)] != 0, cell == 4) << "value cell " << cell;
    EXPECT_NE (box.m_selected[8], 0);

    gToolState.m_tool = 0;
    gToolState.m_kind = CToolBox::GRAPHICS_KIND;
    const TToolState& state = GetGraphicInsertState();
    EXPECT_EQ (&state, &m_info.m_noteBox->m_insertState);
    EXPECT_EQ (state.m_tool, TToolState::INSERT_TOOL);
    EXPECT_EQ (state.m_kind, CToolBox::NOTES_KIND);
    EXPECT_EQ (state.m_noteCell, 5);
    EXPECT_EQ (state.m_dots, 1);
    EXPECT_EQ (gToolState.m_kind, CToolBox::GRAPHICS_KIND) << "the program's record is left alone";
}

// Without a tool panel to take the commands the cells do nothing, and the
// pencil is not chosen either.
TEST_F (CNoteBoxTest, UnansweredPressDoesNothing)
{
    ResetToolBoxHost();
    gToolState.m_noteCell = 3;
    Press (4);
    EXPECT_EQ (gToolState.m_noteCell, 3);
    EXPECT_EQ (m_info.m_tool, CGraphicInfo::TOOL_SELECT);
}

// Without the info bar the pencil still gets a note-tool record.
TEST (CNoteBoxAloneTest, InsertStateWithoutInfoBar)
{
    const TToolState saved = gToolState;
    gToolState.m_kind = CToolBox::CLEFS_KIND;
    gToolState.m_noteCell = 6;
    const TToolState& state = GetGraphicInsertState();
    EXPECT_EQ (state.m_kind, CToolBox::NOTES_KIND);
    EXPECT_EQ (state.m_noteCell, 6);
    EXPECT_EQ (state.m_code, 6);
    gToolState = saved;
}
