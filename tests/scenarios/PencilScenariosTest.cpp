// The insert tool's click on a note that is already there, in the running
// program: the click at the note's time adds the clicked pitch to it as a
// chord (with Ctrl the pitch goes beside it into the second voice), a click
// on the note's own head takes the note instead of entering one, and a
// click clear of the head enters a note of its own after it. The note cursor
// that follows the pointer over the staff goes when the pointer leaves the
// page.

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "support/ProgramFixture.h"
#include "support/XScreen.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    class PencilScenariosTest : public ProgramFixture
    {
    protected:
        // The upper staff of the piano in measure 0.
        static const CStaff& UpperStaff()
        {
            const CBar& measure = *Score()->GetBar (0);
            return *Score()->GetLine (measure.m_lineIndex)->GetStaff (0);
        }

        // The pane pixel of a clock of measure 0 on a staff position (half
        // spaces from the middle line, up positive), moved right by dx.
        static juce::Point<int> ClockPoint (int clock, int staffPos, int dx = 0)
        {
            CBar& measure = *Score()->GetBar (0);
            return { measure.PosToX (measure.ClockToPos (clock, true)) + dx, UpperStaff().PosToY (staffPos, 0, 0) };
        }

        // One staff space of the upper staff in pane pixels.
        static int Space() { return UpperStaff().PosToY (0, 0, 0) - UpperStaff().PosToY (2, 0, 0); }

        // The notes of a voice of measure 0: "clock:pitch" with a chord's
        // pitches from low to high joined by "+".
        static juce::String Notes (int voice)
        {
            juce::StringArray notes;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            {
                if (item->m_type != NOTE_OBJ || item->GetVoice() != voice)
                    continue;
                const auto& note = static_cast<const CRawNote&> (*item);
                std::vector<int> pitches;
                for (int part = 0; part < note.m_numParts; ++part)
                    pitches.push_back (note.GetPart (part)->m_pitch);
                std::sort (pitches.begin(), pitches.end());
                juce::StringArray text;
                for (int pitch : pitches)
                    text.add (juce::String (pitch));
                notes.add (juce::String (item->GetClock()) + ":" + text.joinIntoString ("+"));
            }
            return notes.joinIntoString (" ");
        }
    };
}

// A Piano score with the quarters C5 D5 E5 F5 entered with the insert tool;
// then one click at the time of D5 (clock 480), each case on the same four
// notes: where on the note's column, on which staff position, with which
// key held. A pitch other than D5 at its time makes a chord with it in one
// undo step, wherever over the head the click falls, with Shift too; Ctrl
// puts the pitch into the second voice at D5's time; a click on D5's own
// head selects it and changes nothing; a click clear of the head enters a
// note after D5. Undo gives the four notes back.
TEST_F (PencilScenariosTest, ClickAtTheTimeOfANote)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    for (int n = 0; n < 4; ++n)
        ClickPage (0, ClockPoint (n * 480, n + 1));
    const juce::String entered = "0:72 480:74 960:76 1440:77";
    ASSERT_EQ (Notes (0), entered);
    ASSERT_GE (Space(), 4) << "a staff space of a few pixels at the page's zoom";

    // Across D5's head: its left edge (the note's slot), its middle and
    // just inside its right edge (a head is 1.18 spaces wide).
    const int middle = Space() * 6 / 10;
    const int rightEdge = Space() * 11 / 10;
    const struct
    {
        const char* what;
        int dx;
        int staffPos;
        juce::ModifierKeys mods;
        const char* voice0;
        const char* voice1;
        int steps;
    } cases[] = {
        { "A5 above the head's left edge", 0, 6, {}, "0:72 480:74+81 960:76 1440:77", "", 1 },
        { "A5 above the head's middle", middle, 6, {}, "0:72 480:74+81 960:76 1440:77", "", 1 },
        { "F4 below the head's right edge", rightEdge, -3, {}, "0:72 480:65+74 960:76 1440:77", "", 1 },
        { "G5 above the middle, Shift", middle, 5, juce::ModifierKeys::shiftModifier, "0:72 480:74+79 960:76 1440:77", "", 1 },
        { "A5 above the middle, Ctrl", middle, 6, juce::ModifierKeys::ctrlModifier, "0:72 480:74 960:76 1440:77", "480:81", 1 },
        { "D5 on the head itself", middle, 2, {}, "0:72 480:74 960:76 1440:77", "", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = UndoState();
        ClickPage (0, ClockPoint (480, c.staffPos, c.dx), c.mods);
        EXPECT_EQ (Notes (0), juce::String (c.voice0));
        EXPECT_EQ (Notes (1), juce::String (c.voice1));
        EXPECT_EQ (UndoState().done, before.done + c.steps);
        if (c.steps == 0)
        {
            EXPECT_EQ (Selection().m_numSelected, 1) << "the clicked note is taken";
            continue;
        }
        if (std::string (c.what) == "A5 above the head's middle")
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-pencil-chord.png");
        EXPECT_EQ (UndoState().undoText, "Undo Insert Note");
        EXPECT_TRUE (PressKey ("Ctrl+z"));
        EXPECT_EQ (Notes (0), entered);
        EXPECT_EQ (Notes (1), "");
    }

    // Clear of the head, halfway to E5: a note of its own after D5.
    const auto before = UndoState();
    ClickPage (0, ClockPoint (720, 6));
    EXPECT_EQ (Notes (0).upToFirstOccurrenceOf (" 960:", false, false), "0:72 480:74") << Notes (0);
    EXPECT_TRUE (Notes (0).contains ("960:81")) << Notes (0);
    EXPECT_EQ (UndoState().done, before.done + 1);
    EXPECT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_EQ (Notes (0), entered);
}

// The X server's pointer moved over the staff with the insert tool shows
// the note cursor; moved off the page onto the window's tool bar, the
// cursor goes with it instead of staying drawn as a ghost note.
TEST_F (PencilScenariosTest, NoteCursorLeavesWithThePointer)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    CPagePane* pane = PaintedPagePane (0);
    ASSERT_NE (pane, nullptr);

    // The tool panel slides in beside a new score and moves the page.
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    ASSERT_TRUE (RunLoopUntil ([pane] { return XScreen::ReadyForClick (*pane); })) << "the page stands where it was placed";
    XScreen::MovePointer (pane->localPointToGlobal (ClockPoint (960, 1)));
    ASSERT_TRUE (RunLoopUntil ([pane] { return pane->m_cursor.isVisible(); }))
        << "the note cursor over the staff: pane " << pane->getScreenBounds().toString() << ", pointer at "
        << juce::Desktop::getMousePosition().toString() << ", wanted " << pane->localPointToGlobal (ClockPoint (960, 1)).toString()
        << ", over the pane " << pane->isMouseOver();

    const auto outside = pane->getScreenBounds().getTopLeft() - juce::Point<int> (0, 20);
    XScreen::MovePointer (outside);
    EXPECT_TRUE (RunLoopUntil ([pane] { return ! pane->isMouseOver() && ! pane->m_cursor.isVisible(); }))
        << "the note cursor stays on the page after the pointer left it: pane " << pane->getScreenBounds().toString()
        << ", pointer at " << outside.toString() << ", over the pane " << pane->isMouseOver()
        << ", cursor shown " << pane->m_cursor.isVisible();
}
