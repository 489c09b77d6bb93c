// The tool panel's boxes in the running program. The note box reached by
// keys, as a person writes music: in a new Piano score the keys the command
// table binds to the note values, the rest, the dot and the accidentals
// choose what the pencil enters, a click on the page enters it, and the tie
// key ties the selected note to the next; the measure written this way is
// saved and opened again and holds exactly those items. And the boxes'
// cells chosen with the mouse: a note value and a dot, a clef from a section
// opened by its title.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "support/MouseEvents.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    class ToolBoxScenariosTest : public ProgramFixture
    {
    protected:
        // The notes and rests of voice 0 of measure 0 of the first track, in
        // time order: "clock rest|pitch value dots [accidental] [tie]".
        static juce::String Items (CScore& score)
        {
            juce::StringArray items;
            for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            {
                if ((item->m_type != NOTE_OBJ && item->m_type != REST_OBJ) || item->GetVoice() != 0)
                    continue;
                const auto& head = static_cast<const CRawHead&> (*item);
                juce::String text;
                text << item->GetClock() << " ";
                if (item->m_type == REST_OBJ)
                    text << "rest";
                else
                {
                    const auto& note = static_cast<const CRawNote&> (*item);
                    const auto* part = note.GetPart (0);
                    text << static_cast<int> (part->m_pitch);
                    if (part->ShowsAccidental())
                        text << " acc" << part->GetAccidental();
                    if ((part->m_links & THeadPart::TIE_OUT) != 0)
                        text << " tie";
                }
                text << " v" << head.GetValueIndex() << " d" << head.GetNumDots();
                items.add (text);
            }
            return items.joinIntoString (", ");
        }

        // A press and release with the left button at a point of a component.
        static void Click (juce::Component& component, juce::Point<int> at)
        {
            const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            component.mouseDown (MouseEvents::At (component, at, pressed));
            component.mouseUp (MouseEvents::At (component, at, pressed));
        }

        // A click in the middle of a cell of a tool box.
        static void ClickCell (CToolBox& box, int cell)
        {
            Click (box, box.GetCellRect (cell).getCentre());
        }

        // The symbol page's section holding a kind.
        static CTBContainer* SectionOf (int kind)
        {
            for (auto& section : gSymbolPanel->m_sections)
                if (section.m_kind == kind)
                    return &section;
            return nullptr;
        }

        // A click with Ctrl held in the middle of a cell of a tool box.
        static void CtrlClickCell (CToolBox& box, int cell)
        {
            const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
            const juce::Point<int> at = box.GetCellRect (cell).getCentre();
            box.mouseDown (MouseEvents::At (box, at, pressed));
            box.mouseUp (MouseEvents::At (box, at, pressed));
        }

        // How many items of a type the first track holds in a measure.
        static int CountItems (int measure, TItemType type)
        {
            int count = 0;
            for (CBarItem* item : Score()->GetTrkBar (0, measure)->GetItems()->GetLiveRecords())
                count += item->m_type == type ? 1 : 0;
            return count;
        }
    };
}

// Keys and clicks alone: "4" and "." choose a dotted quarter, "8" an eighth,
// "4" and "r" a quarter rest, "r" the quarter note again; each click enters
// what the keys chose, and the note just entered stays selected, so "s"
// sharpens it. The first note selected and Alt+";" tie it to the next. The
// note box follows the keys; the saved file, opened again, holds the same
// measure.
TEST_F (ToolBoxScenariosTest, AMeasureWrittenByKeysAndClicks)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ASSERT_NE (gPaletteNoteTools, nullptr);

    ASSERT_TRUE (PressKey ("4"));
    ASSERT_TRUE (PressKey ("."));
    EXPECT_EQ (gToolState.m_noteCell, 3);
    EXPECT_EQ (gToolState.m_dots, 1);
    ClickPage (0, PagePoint (0, 0, 1));

    ASSERT_TRUE (PressKey ("8"));
    EXPECT_EQ (gToolState.m_noteCell, 4);
    EXPECT_EQ (gToolState.m_dots, 0) << "a new value drops the dot";
    ClickPage (0, PagePoint (0, 720, 1));

    ASSERT_TRUE (PressKey ("4"));
    ASSERT_TRUE (PressKey ("r"));
    EXPECT_EQ (gToolState.m_noteCell, 12);
    ClickPage (0, PagePoint (0, 960, 0));

    ASSERT_TRUE (PressKey ("r"));
    EXPECT_EQ (gToolState.m_noteCell, 3);
    ClickPage (0, PagePoint (0, 1440, -1));
    ASSERT_EQ (Selection().m_numSelected, 1) << "the note just entered stays selected";
    ASSERT_TRUE (PressKey ("s"));
    RunPostedMessages();

    // The first note selected, the tie key ties it to the next one.
    PressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    ClickPage (0, PagePoint (0, 0, 1));
    ASSERT_EQ (Selection().m_numSelected, 1);
    ASSERT_TRUE (PressKey ("Alt+;"));
    RunPostedMessages();

    const juce::String written = Items (*Score());
    EXPECT_EQ (written, "0 72 tie v3 d1, 720 72 v4 d0, 960 rest v3 d0, 1440 70 acc1 v3 d0") << written;

    const juce::File file = m_root.getChildFile ("Keys.stvx");
    ASSERT_TRUE (SaveAsCloseAndOpen (file));
    EXPECT_EQ (Items (*Score()), written);
}

// The mouse on the tool panel: the quarter note cell and then the page enter
// a quarter note; the dot cell lights beside it (the picture of the panel is
// written beside the program); the Clefs section, closed at first, opens at
// a click on its title, and its treble clef cell and a click into the second
// measure insert a clef there.
TEST_F (ToolBoxScenariosTest, CellsChosenWithTheMouse)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_NE (gSymbolPanel, nullptr);
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    CNoteTools& notes = *gSymbolPanel->GetNoteBox();
    ASSERT_TRUE (notes.isShowing());

    ClickCell (notes, 3);
    EXPECT_EQ (gToolState.m_tool, 1) << "a cell picks the insert tool";
    EXPECT_EQ (gToolState.m_kind, 0);
    EXPECT_EQ (gToolState.m_noteCell, 3);
    ClickPage (0, PagePoint (0, 0, 1));
    EXPECT_EQ (Items (*Score()).upToFirstOccurrenceOf (",", false, false), "0 72 v3 d0");

    ClickCell (notes, 18);
    EXPECT_EQ (gToolState.m_dots, 1);
    EXPECT_TRUE (notes.m_selected[3] != 0 && notes.m_selected[18] != 0);
    EXPECT_EQ (notes.m_selected[33], 0);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-tool-panel-note-box.png");

    CTBContainer* clefs = SectionOf (CToolBox::CLEFS_KIND);
    ASSERT_NE (clefs, nullptr);
    ASSERT_FALSE (clefs->m_bOpen);
    Click (*clefs, { 30, 10 });
    ASSERT_TRUE (clefs->m_bOpen);
    CToolBox& clefBox = *clefs->GetBox();
    ASSERT_TRUE (clefBox.isShowing());
    ClickCell (clefBox, 0);
    EXPECT_EQ (gToolState.m_kind, CToolBox::CLEFS_KIND);
    EXPECT_EQ (gToolState.m_code, 0);

    const int before = CountItems (1, CLEF_OBJ);
    ClickPage (0, PagePoint (1, 480, 0));
    EXPECT_EQ (CountItems (1, CLEF_OBJ), before + 1);
}

// A guitar finger from the tool box on the selected notes: two notes
// written with the pencil, the measure selected, Ctrl and a click on the
// Guitar box's "Ring Finger" cell put the finger on both notes as its
// symbol in the music font, one undo step "Undo Add Mark", the tool left as
// it was; Ctrl+Z takes the marks away again.
TEST_F (ToolBoxScenariosTest, GuitarFingerFromTheToolBoxOnTheSelectedNotes)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_NE (gSymbolPanel, nullptr);
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ClickPage (0, PagePoint (0, 0, 1));
    ClickPage (0, PagePoint (0, 960, 3));
    const auto notes = [] {
        std::vector<const CRawHead*> heads;
        for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ && item->GetVoice() == 0)
                heads.push_back (static_cast<const CRawHead*> (item));
        return heads;
    };
    ASSERT_EQ (notes().size(), 2u);

    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    ClickPage (0, PagePoint (0, 1800, 8), juce::ModifierKeys::ctrlModifier, 2);
    ASSERT_GE (Selection().m_numSelected, 2);

    CTBContainer* guitar = SectionOf (CToolBox::GUITAR_KIND);
    ASSERT_NE (guitar, nullptr);
    if (! guitar->m_bOpen)
        Click (*guitar, { 30, 10 });
    ASSERT_TRUE (guitar->m_bOpen);
    CToolBox& box = *guitar->GetBox();
    ASSERT_TRUE (box.isShowing());
    const TToolState tool = gToolState;
    const auto before = UndoState();
    CtrlClickCell (box, 3);

    for (const CRawHead* head : notes())
    {
        ASSERT_EQ (head->GetNumMarks(), 1);
        const TNoteMark& mark = *head->GetMark (0);
        EXPECT_EQ (mark.m_code, 103) << "the ring finger, the fourth symbol of the first guitar group";
        EXPECT_NE (mark.m_symbol.symbol, 0) << "the mark carries its glyph";
    }
    EXPECT_EQ (UndoState().done, before.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Add Mark");
    EXPECT_EQ (gToolState.m_tool, tool.m_tool) << "applying a cell leaves the tool as it was";
    EXPECT_EQ (gToolState.m_kind, tool.m_kind);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-guitar-finger-marks.png");

    EXPECT_TRUE (PressKey ("Ctrl+z"));
    for (const CRawHead* head : notes())
        EXPECT_EQ (head->GetNumMarks(), 0);
}
