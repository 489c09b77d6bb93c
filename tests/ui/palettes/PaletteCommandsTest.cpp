// The palette commands: a cell picked as the tool in its box, or applied
// to the score's selection; the tuplet presets and the rest switch of the
// note box.

#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "support/ToolBoxShelf.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTupletTask.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/PaletteCommands.h"

#include <gtest/gtest.h>

namespace
{
    class PaletteCommandsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_shelf.Install();
            m_notes.InitBox ({ 0, 0 }, CToolBox::NOTES_KIND, 36, 9, 3);
            const std::pair<CToolBox*, std::pair<int, int>> boxes[] = {
                { &m_groups, { CToolBox::GROUPS_KIND, 17 } },     { &m_articulations, { CToolBox::ARTICULATIONS_KIND, 36 } },
                { &m_ornaments, { CToolBox::ORNAMENTS_KIND, 16 } }, { &m_jazz, { CToolBox::JAZZ_KIND, 13 } },
                { &m_guitar, { CToolBox::GUITAR_KIND, 27 } },
            };
            m_shelf.Add (m_notes);
            for (const auto& [box, kindCells] : boxes)
            {
                box->InitBox ({ 0, 0 }, kindCells.first, kindCells.second, 9, 0);
                m_shelf.Add (*box);
            }
        }

        void TearDown() override { ResetProgramGlobals(); }

        // Two quarter notes selected; the task makers record.
        void SelectTwoNotes() { CToolBoxShelf::SelectTwoQuarterNotes (m_score); }

        CScore m_score;
        CToolBoxShelf m_shelf;
        CNoteTools m_notes;
        CToolBox m_groups, m_articulations, m_ornaments, m_jazz, m_guitar;
    };
}

// Each block's offset is the cell of its box, which becomes the insert tool;
// a row past the box makes the box current and picks nothing; ids outside
// the blocks do nothing.
TEST_F (PaletteCommandsTest, CellCommandsPickTheirBoxesCell)
{
    struct TCase { int id; int kind; int code; };
    const TCase cases[] = {
        { 0x5103, CToolBox::GROUPS_KIND, 3 },       { 0x5205, CToolBox::ORNAMENTS_KIND, 5 },
        { 0x5303, CToolBox::ARTICULATIONS_KIND, 3 }, { 0x5402, CToolBox::JAZZ_KIND, 2 },
        { 0x5519, CToolBox::GUITAR_KIND, 25 },      { 0x5005, CToolBox::NOTES_KIND, 5 },
    };

    for (const auto& c : cases)
    {
        gToolState.m_tool = 0;
        DoPaletteCommand (c.id);
        EXPECT_EQ (gToolState.m_tool, 1) << std::hex << c.id;
        EXPECT_EQ (gToolState.m_kind, c.kind) << std::hex << c.id;
        EXPECT_EQ (gToolState.m_code, c.code) << std::hex << c.id;
        EXPECT_EQ (m_shelf.m_current->m_kind, c.kind);
    }
    EXPECT_EQ (gToolState.m_noteCell, 5);

    gToolState.m_tool = 0;
    DoPaletteCommand (0x5330);
    EXPECT_EQ (m_shelf.m_current, &m_articulations);
    EXPECT_EQ (m_articulations.m_cell, 3);
    EXPECT_EQ (gToolState.m_tool, 0);

    const int finds = m_shelf.m_finds;
    for (const int id : { 0x5700, 0x2000, 0x4FFF })
        DoPaletteCommand (id);
    EXPECT_EQ (m_shelf.m_finds, finds);
}

// With two notes selected and the selection tool current, "Marcato" goes to
// the selection and the tool stays; with nothing selected it becomes the
// insert tool. The note box's ids go to the box while the note tool is at work.
TEST_F (PaletteCommandsTest, SelectionTakesTheCommand)
{
    SelectTwoNotes();
    gToolState.m_tool = 0;
    DoPaletteCommand (0x5303);
    ASSERT_EQ (gRecordedTasks.size(), 1u);
    EXPECT_EQ (gRecordedTasks[0].cmd, 0x5303);
    EXPECT_EQ (gToolState.m_tool, 0);
    EXPECT_EQ (m_articulations.m_cell, 0);

    gToolState.m_tool = 1;
    gToolState.m_kind = CToolBox::NOTES_KIND;
    gRecordedTasks.clear();
    DoPaletteCommand (0x5012);
    EXPECT_TRUE (gRecordedTasks.empty());
    EXPECT_EQ (gToolState.m_dots, 1);

    m_score.DeselectItems();
    gToolState.m_tool = 0;
    DoPaletteCommand (0x5303);
    EXPECT_TRUE (gRecordedTasks.empty());
    EXPECT_EQ (gToolState.m_tool, 1);
    EXPECT_EQ (gToolState.m_kind, CToolBox::ARTICULATIONS_KIND);
    EXPECT_EQ (gToolState.m_code, 3);
}

// "Set to Duplet" .. "Set to Nontuplet": the preset becomes the last tuplet
// and the note box's tuplet, even with notes selected.
TEST_F (PaletteCommandsTest, TupletPresetsSetTheLastTuplet)
{
    SelectTwoNotes();
    const std::pair<int, int> presets[] = { { 2, 3 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, 4 }, { 7, 4 }, { 8, 6 }, { 9, 8 } };

    for (int k = 0; k < 8; ++k)
    {
        const auto [number, in] = presets[k];
        gClickCount = 2;
        DoPaletteCommand (0x50C8 + k);
        EXPECT_EQ (std::make_pair (gTupletInfo.top, gTupletInfo.bottom), presets[k]);
        EXPECT_EQ (std::make_pair (gToolState.m_tupletNum, gToolState.m_tupletIn), presets[k]);
        EXPECT_EQ (GetPresetTupletIn (number), in);
        EXPECT_EQ (gToolState.m_kind, CToolBox::NOTES_KIND);
    }
    EXPECT_TRUE (gRecordedTasks.empty());

    DoPaletteCommand (0x50CB);
    EXPECT_EQ (m_notes.GetStatusText(), "Tuplet 5:4");
    DoPaletteCommand (0x50CA);
    EXPECT_EQ (std::make_pair (gTupletInfo.top, gTupletInfo.bottom), std::make_pair (4, 3));
}

// The rest switch: the quarter note becomes the quarter rest and back; a
// tuplet that was set survives the switch.
TEST_F (PaletteCommandsTest, ToggleRestSwitchesValueAndKeepsTheTuplet)
{
    DoPaletteCommand (0x5063);
    EXPECT_EQ (gToolState.m_noteCell, 12);
    EXPECT_EQ (gToolState.m_sub, CNoteTools::REST_VARIANT);
    DoPaletteCommand (0x5063);
    EXPECT_EQ (gToolState.m_noteCell, 3);
    EXPECT_EQ (gToolState.m_sub, 0);

    DoPaletteCommand (0x50C9);
    DoPaletteCommand (0x5063);
    EXPECT_EQ (gToolState.m_noteCell, 12);
    EXPECT_EQ (std::make_pair (gToolState.m_tupletNum, gToolState.m_tupletIn), std::make_pair (3, 2));
}
