// Slurs in the running program: four quarters entered with the insert
// tool, the measure's notes selected with the selection tool, Notes > Slur
// from the Notes menu lays one slur from the first note to the last, one
// undo step "Undo Add Slur"; Ctrl+Z takes the slur and its end marks back
// and Ctrl+Shift+Z brings it again, the page showing each state.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CSlur.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    // Notes > Slur.
    constexpr int CMD_ADD_SLUR = 0x2573;

    class SlurScenariosTest : public ProgramFixture
    {
    protected:
        // The live slurs of the first track's first measure.
        static std::vector<CSlur*> Slurs()
        {
            std::vector<CSlur*> slurs;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == SLUR_OBJ)
                    slurs.push_back (static_cast<CSlur*> (item));
            return slurs;
        }

        // The notes of voice 0 of the first measure, in buffer order.
        static std::vector<CRawNote*> Notes()
        {
            std::vector<CRawNote*> notes;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ && item->GetVoice() == 0)
                    notes.push_back (static_cast<CRawNote*> (item));
            return notes;
        }

        // What the first page pane shows.
        static juce::Image PagePicture()
        {
            RunPostedMessages();
            CPagePane* pane = PagePane (0);
            return pane != nullptr ? pane->createComponentSnapshot (pane->getLocalBounds()) : juce::Image();
        }

        // Whether two pictures hold the same pixels.
        static bool SamePixels (const juce::Image& a, const juce::Image& b)
        {
            if (a.getBounds() != b.getBounds())
                return false;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;
            return true;
        }
    };
}

TEST_F (SlurScenariosTest, SlurOverTheSelectedNotesFromTheNotesMenu)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    for (int beat = 0; beat < 4; ++beat)
        ClickPage (0, PagePoint (0, beat * 480, beat + 1));
    ASSERT_EQ (Notes().size(), 4u);

    // The selection tool; a click on empty paper lets go of the last note,
    // and Notes > Slur waits for a selection.
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    ASSERT_EQ (gToolState.m_tool, 0);
    ClickPage (0, PagePoint (0, 1800, 8));
    EXPECT_FALSE (IsCommandEnabled (CMD_ADD_SLUR));
    ClickPage (0, PagePoint (0, 1800, 8), juce::ModifierKeys::ctrlModifier, 2);
    ASSERT_GE (Selection().m_numSelected, 4);
    const juce::Image selected = PagePicture();

    EXPECT_TRUE (OpenMenuByKey ("Alt+n", 5));
    CloseMenus();
    ASSERT_TRUE (IsCommandEnabled (CMD_ADD_SLUR));
    const auto before = UndoState();
    ASSERT_TRUE (Perform (CMD_ADD_SLUR));

    ASSERT_EQ (Slurs().size(), 1u);
    {
        const CSlur& slur = *Slurs()[0];
        const auto notes = Notes();
        EXPECT_EQ (slur.m_slot, notes.front()->m_slot);
        EXPECT_EQ (slur.m_endBar, 0);
        EXPECT_EQ (slur.m_endSlot, notes.back()->m_slot);
        EXPECT_TRUE (notes.front()->HasLink (CRawNote::SLUR_OUT));
        EXPECT_TRUE (notes.back()->HasLink (CRawNote::SLUR_IN));
    }
    EXPECT_EQ (UndoState().done, before.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Add Slur");
    EXPECT_EQ (Selection().m_numSelected, 0) << "the notes are let go once slurred";
    const juce::Image slurred = PagePicture();
    EXPECT_FALSE (SamePixels (selected, slurred)) << "the page shows the slur";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-slur-added.png");

    EXPECT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_TRUE (Slurs().empty());
    for (const CRawNote* note : Notes())
        EXPECT_FALSE (note->HasLink (CRawNote::SLUR_OUT) || note->HasLink (CRawNote::SLUR_IN));
    EXPECT_EQ (UndoState().done, before.done);
    EXPECT_FALSE (SamePixels (PagePicture(), slurred)) << "the slur is gone from the page";

    EXPECT_TRUE (PressKey ("Ctrl+Shift+z"));
    EXPECT_EQ (Slurs().size(), 1u);
    EXPECT_TRUE (SamePixels (PagePicture(), slurred)) << "the page shows the slur as it was";
}
