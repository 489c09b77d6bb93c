// Guitar bends and slides put between two notes with the mouse in the
// running program: two quarters entered with the pencil, a cell of the
// symbol page's guitar box clicked (the bend up, then the slide), then a
// click on the page between the notes. The item starts at the first note
// and ends at the second, in one "Insert Guitar Bend" step that Edit > Undo
// takes back; the slide is a slide and marks the heads it joins, and the
// page shows the item.

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CBend.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/palettes/CGuitarTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CTBContainer.h"

#include <gtest/gtest.h>

namespace
{
    // The guitar box's first bend cell ("bend up" is the second).
    constexpr int BEND_UP_CELL = 17;
    constexpr int QUARTER_CELL = 3;

    class BendToolScenariosTest : public ProgramFixture
    {
    protected:
        // The live items of a type in the first measure of the first track.
        static std::vector<CBarItem*> ItemsOf (TItemType type)
        {
            std::vector<CBarItem*> items;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == type)
                    items.push_back (item);
            return items;
        }

        // A press and release with the left button.
        static void Click (juce::Component& component, juce::Point<int> at)
        {
            const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            component.mouseDown (MouseEvents::At (component, at, pressed));
            component.mouseUp (MouseEvents::At (component, at, pressed));
        }

        // A Piano score with two quarters (C5 and E5) entered with the
        // pencil, and the guitar box's cell chosen on the symbol page.
        void TwoNotesAndTheGuitarCell (int cell)
        {
            ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
            ASSERT_TRUE (RunLoopUntil ([] { return gSymbolPanel != nullptr && gSymbolPanel->isShowing() && gSlidingPanel == nullptr; }));
            // The quarter of the note box, as a click on it chooses it.
            CToolBox& noteBox = *gSymbolPanel->GetNoteBox();
            Click (noteBox, noteBox.GetCellRect (QUARTER_CELL).getCentre());
            ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
            ClickPage (0, PagePoint (0, 0, 1));
            ClickPage (0, PagePoint (0, 480, 3));
            ASSERT_EQ (ItemsOf (NOTE_OBJ).size(), 2u);

            CTBContainer* guitar = nullptr;
            for (auto& section : gSymbolPanel->m_sections)
                if (section.m_kind == CToolBox::GUITAR_KIND)
                    guitar = &section;
            ASSERT_NE (guitar, nullptr) << "the symbol page has a guitar section";
            if (! guitar->m_bOpen)
                Click (*guitar, { 30, 10 });
            ASSERT_TRUE (guitar->m_bOpen);
            CToolBox& box = *guitar->GetBox();
            Click (box, box.GetCellRect (cell).getCentre());
            RunLoop (50);
            ASSERT_EQ (gToolState.m_kind, CToolBox::GUITAR_KIND);
        }
    };
}

TEST_F (BendToolScenariosTest, BendAndSlideClickedBetweenTwoNotes)
{
    struct TCase
    {
        const char* what;
        int cell;
        bool slide;
    };
    for (const TCase& c : { TCase { "bend up", BEND_UP_CELL, false }, TCase { "slide", CGuitarTools::SLIDE_CELL, true } })
    {
        SCOPED_TRACE (c.what);
        ASSERT_NO_FATAL_FAILURE (TwoNotesAndTheGuitarCell (c.cell));
        // The slots only: the insert grows the measure's buffer.
        const int firstSlot = ItemsOf (NOTE_OBJ)[0]->m_slot;
        const int secondSlot = ItemsOf (NOTE_OBJ)[1]->m_slot;
        const juce::Image before = PagePicture();
        const TUndoState undoBefore = UndoState();

        ClickPage (0, PagePoint (0, 240, 2));

        const auto bends = ItemsOf (BEND_OBJ);
        ASSERT_EQ (bends.size(), 1u);
        const CBend& bend = *static_cast<const CBend*> (bends.front());
        EXPECT_EQ (bend.m_slot, firstSlot) << "starts at the first note";
        EXPECT_EQ (bend.m_endBar, 0);
        EXPECT_EQ (bend.m_endSlot, secondSlot) << "ends at the second note";
        EXPECT_EQ (bend.m_kind, c.slide ? CTieType::SLIDE_KIND : CBend::BEND_UP);
        if (c.slide)
        {
            const auto notes = ItemsOf (NOTE_OBJ);
            EXPECT_NE (static_cast<CRawNote*> (notes[0])->GetPart (0)->m_slide & THeadPart::SLIDE_OUT, 0);
            EXPECT_NE (static_cast<CRawNote*> (notes[1])->GetPart (0)->m_slide & THeadPart::SLIDE_IN, 0);
        }
        EXPECT_EQ (UndoState().done, undoBefore.done + 1);
        EXPECT_EQ (UndoState().undoText, "Undo Insert Guitar Bend");
        const juce::Image after = PagePicture();
        TestEnvironment::WritePictureBesideProgram (after, juce::String ("scenario-bend-tool-") + (c.slide ? "slide" : "bend") + ".png");
        EXPECT_FALSE (SamePicture (before, after)) << "the page shows the item";

        ASSERT_TRUE (Perform (CMD_UNDO));
        EXPECT_TRUE (ItemsOf (BEND_OBJ).empty());
    }
}
