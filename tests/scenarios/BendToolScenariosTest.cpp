// Guitar bends and slides put between two notes with the mouse in the
// running program: two quarters entered with the pencil, a cell of the
// symbol page's guitar box clicked (the bend up, then the slide), then a
// click on the page between the notes, or a drag from the first note's head
// to the second's. The item starts at the first note and ends at the
// second, in one "Insert Guitar Bend" step that Edit > Undo takes back; the
// slide is a slide and marks the heads it joins, and the page shows the
// item.

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/PageMouseState.h"
#include "app/CommandIds.h"
#include "items/CBend.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "tasks/core/CBendTool.h"
#include "tasks/core/CDragTask.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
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

        // The part of a component's area that its window shows (each
        // parent clips it), in screen pixels.
        static juce::Rectangle<int> ShownPart (juce::Component& component, juce::Rectangle<int> area)
        {
            auto shown = component.localAreaToGlobal (area);
            for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
                shown = shown.getIntersection (parent->getScreenBounds());
            return shown;
        }

        // An area of a component of the symbol page brought whole into the
        // page's view as a person brings it: the server's wheel turned a
        // notch at a time over the page's middle, each once the notch
        // before has moved the sections, until the area shows whole.
        static testing::AssertionResult ScrollIntoView (juce::Component& component, juce::Rectangle<int> area)
        {
            CSymbolPanel& page = *gSymbolPanel;
            const auto whole = [&component, area] { return ShownPart (component, area) == component.localAreaToGlobal (area); };
            if (whole())
                return testing::AssertionSuccess();
            const auto middle = ShownPart (page, page.getLocalBounds()).getCentre();
            if (! MovePointerTo (middle))
                return testing::AssertionFailure() << "the pointer never came over the symbol page";
            for (int notch = 0; ! whole(); ++notch)
            {
                constexpr int WHEEL_UP = 4;
                constexpr int WHEEL_DOWN = 5;
                const int before = component.getScreenY();
                const bool below = component.localAreaToGlobal (area).getBottom() > middle.y;
                if (notch > 100 || ! XScreen::ClickButton (below ? WHEEL_DOWN : WHEEL_UP)
                    || ! RunLoopUntil ([&component, before] { return component.getScreenY() != before; }))
                    return testing::AssertionFailure() << "the wheel does not bring " << area.toString() << " of "
                                                       << component.getName() << " into the page's view";
            }
            RunPostedMessages();
            return testing::AssertionSuccess();
        }

        // A click of the server's pointer at a point of a component of the
        // symbol page, the point scrolled into view first.
        static testing::AssertionResult Click (juce::Component& component, juce::Point<int> at)
        {
            if (auto scrolled = ScrollIntoView (component, juce::Rectangle<int> (at.x - 2, at.y - 2, 5, 5)); ! scrolled)
                return scrolled;
            if (! ClickNowAt (component, at))
                return testing::AssertionFailure() << "the click on " << component.getName() << " was never taken";
            return testing::AssertionSuccess();
        }

        // A drag of the server's pointer on the first page.
        static testing::AssertionResult Drag (const std::vector<juce::Point<int>>& path)
        {
            CPagePane* pane = PaintedPagePane (0);
            if (pane == nullptr)
                return testing::AssertionFailure() << "no painted first page";
            return DragNow (*pane, path);
        }

        // The middle of a note head at a clock and staff position of the
        // first measure: a head stands right of its slot's x, one staff
        // space wide.
        static juce::Point<int> HeadAt (int clock, int staffPos)
        {
            const CBar& bar = *Score()->GetBar (0);
            const CStaff& staff = *Score()->GetLine (bar.m_lineIndex)->GetStaff (0);
            const int space = staff.PosToY (0, 0, 0) - staff.PosToY (2, 0, 0);
            return PagePoint (0, clock, staffPos) + juce::Point<int> (space / 2, 0);
        }

        // A Piano score with two quarters (C5 and E5, with three a G5
        // after them) entered with the pencil, and the guitar box's cell
        // chosen on the symbol page.
        void TwoNotesAndTheGuitarCell (int cell, int notes = 2)
        {
            ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
            ASSERT_TRUE (RunLoopUntil ([] { return gSymbolPanel != nullptr && gSymbolPanel->isShowing() && gSlidingPanel == nullptr; }));
            // The quarter of the note box, as a click on it chooses it.
            CToolBox& noteBox = *gSymbolPanel->GetNoteBox();
            ASSERT_TRUE (Click (noteBox, noteBox.GetCellRect (QUARTER_CELL).getCentre()));
            ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
            ClickPage (0, PagePoint (0, 0, 1));
            ClickPage (0, PagePoint (0, 480, 3));
            if (notes == 3)
                ClickPage (0, PagePoint (0, 960, 5));
            ASSERT_EQ (ItemsOf (NOTE_OBJ).size(), static_cast<std::size_t> (notes));

            CTBContainer* guitar = nullptr;
            for (auto& section : gSymbolPanel->m_sections)
                if (section.m_kind == CToolBox::GUITAR_KIND)
                    guitar = &section;
            ASSERT_NE (guitar, nullptr) << "the symbol page has a guitar section";
            if (! guitar->m_bOpen)
                ASSERT_TRUE (Click (*guitar, { 30, 10 })) << "the guitar section's header";
            ASSERT_TRUE (RunLoopUntil ([guitar] { return guitar->m_bOpen && guitar->GetBox() != nullptr && guitar->GetBox()->isShowing(); }));
            CToolBox& box = *guitar->GetBox();
            ASSERT_TRUE (Click (box, box.GetCellRect (cell).getCentre()));
            RunLoopUntil ([] { return gToolState.m_kind == CToolBox::GUITAR_KIND; });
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

// A person drags the bend or slide from the first note's head to the
// second's, or on past the second note: the item joins the two notes as a
// click between them does (the start clear of the first head, the end short
// of the second, the kind's own end height, a slide's higher end lifted),
// not with ends that the drag moved off both notes.
TEST_F (BendToolScenariosTest, BendAndSlideDraggedFromHeadToHead)
{
    // What places the item on the page.
    struct TEnds
    {
        int slot, endBar, endSlot, startSPos, endSPos, startH, startV, endH, endV;

        static TEnds Of (const CBend& bend)
        {
            return { bend.m_slot,        bend.m_endBar,       bend.m_endSlot,    bend.m_startSPos, bend.m_endSPos,
                     bend.m_startHOffset, bend.m_startVOffset, bend.m_endHOffset, bend.m_endVOffset };
        }
        bool operator== (const TEnds&) const = default;
        juce::String Text() const
        {
            return juce::String::formatted ("slot %d, end bar %d, end slot %d, positions %d to %d, offsets (%d, %d) to (%d, %d)",
                                            slot, endBar, endSlot, startSPos, endSPos, startH, startV, endH, endV);
        }
    };
    struct TCase
    {
        const char* what;
        int cell;
        bool slide;
        int releaseClock;
    };
    for (const TCase& c : { TCase { "bend up to the second head", BEND_UP_CELL, false, 480 },
                            TCase { "slide to the second head", CGuitarTools::SLIDE_CELL, true, 480 },
                            TCase { "slide released past the second note", CGuitarTools::SLIDE_CELL, true, 720 } })
    {
        SCOPED_TRACE (c.what);
        ASSERT_NO_FATAL_FAILURE (TwoNotesAndTheGuitarCell (c.cell));
        const int firstSlot = ItemsOf (NOTE_OBJ)[0]->m_slot;
        const int secondSlot = ItemsOf (NOTE_OBJ)[1]->m_slot;
        ClickPage (0, PagePoint (0, 240, 2));
        ASSERT_EQ (ItemsOf (BEND_OBJ).size(), 1u);
        const TEnds clicked = TEnds::Of (*static_cast<const CBend*> (ItemsOf (BEND_OBJ).front()));
        ASSERT_TRUE (Perform (CMD_UNDO));
        ASSERT_TRUE (ItemsOf (BEND_OBJ).empty());
        const TUndoState undoBefore = UndoState();

        const juce::Point<int> from = HeadAt (0, 1);
        const juce::Point<int> to = HeadAt (c.releaseClock, 3);
        ASSERT_TRUE (Drag ({ from, (from + to) / 2, to }));

        const auto bends = ItemsOf (BEND_OBJ);
        ASSERT_EQ (bends.size(), 1u);
        const CBend& bend = *static_cast<const CBend*> (bends.front());
        EXPECT_EQ (bend.m_slot, firstSlot) << "starts at the first note";
        EXPECT_EQ (bend.m_endBar, 0);
        EXPECT_EQ (bend.m_endSlot, secondSlot) << "ends at the second note";
        const TEnds dragged = TEnds::Of (bend);
        EXPECT_TRUE (dragged == clicked) << "dragged: " << dragged.Text() << "\nclicked: " << clicked.Text();
        if (c.slide)
        {
            const auto notes = ItemsOf (NOTE_OBJ);
            EXPECT_NE (static_cast<CRawNote*> (notes[0])->GetPart (0)->m_slide & THeadPart::SLIDE_OUT, 0);
            EXPECT_NE (static_cast<CRawNote*> (notes[1])->GetPart (0)->m_slide & THeadPart::SLIDE_IN, 0);
        }
        EXPECT_EQ (UndoState().done, undoBefore.done + 1);
        EXPECT_EQ (UndoState().undoText, "Undo Insert Guitar Bend");
        TestEnvironment::WritePictureBesideProgram (PagePicture(), juce::String ("scenario-bend-tool-dragged-")
                                                                        + (c.slide ? "slide-" : "bend-") + juce::String (c.releaseClock) + ".png");

        ASSERT_TRUE (Perform (CMD_UNDO));
        EXPECT_TRUE (ItemsOf (BEND_OBJ).empty());
        if (c.slide)
        {
            for (CBarItem* note : ItemsOf (NOTE_OBJ))
                EXPECT_EQ (static_cast<CRawNote*> (note)->GetPart (0)->m_slide & (THeadPart::SLIDE_IN | THeadPart::SLIDE_OUT), 0)
                    << "Undo takes the slide's marks back";
        }
    }
}

// A bend or slide made between the first two of three notes, selected with
// the selection tool and its end handle dragged to the third note's head:
// it keeps its start on the first note and ends on the third, a slide's
// mark moving from the second head to the third.
TEST_F (BendToolScenariosTest, AnEndDraggedToTheNextNote)
{
    for (const auto& [what, cell] : { std::pair { "bend up", BEND_UP_CELL }, std::pair { "slide", CGuitarTools::SLIDE_CELL } })
    {
        SCOPED_TRACE (what);
        ASSERT_NO_FATAL_FAILURE (TwoNotesAndTheGuitarCell (cell, 3));
        const int firstSlot = ItemsOf (NOTE_OBJ)[0]->m_slot;
        const int thirdSlot = ItemsOf (NOTE_OBJ)[2]->m_slot;
        ClickPage (0, PagePoint (0, 240, 2));
        ASSERT_EQ (ItemsOf (BEND_OBJ).size(), 1u);
        ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));

        // The item as a person finds it: the pointer moved over the page
        // until it lies on the item, a click there, then its end handle.
        CPagePane& pane = *PaintedPagePane (0);
        const auto find = [&pane] (int part) {
            const juce::Rectangle<int> area (HeadAt (0, 1).x, HeadAt (0, 12).y, HeadAt (960, 1).x - HeadAt (0, 1).x,
                                             HeadAt (0, -2).y - HeadAt (0, 12).y);
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    pane.HoverHitTest ({ x, y });
                    if (gMouseContext.m_pItem != nullptr && gMouseContext.m_pItem->GetType() == BEND_OBJ
                        && (part == CDragTask::WHOLE_ITEM || gHitPart == part))
                        return juce::Point<int> (x, y);
                }
            return juce::Point<int>();
        };
        const juce::Point<int> onItem = find (CDragTask::WHOLE_ITEM);
        ASSERT_NE (onItem, juce::Point<int>()) << "not found on the page";
        ClickPage (0, onItem);
        ASSERT_TRUE (ItemsOf (BEND_OBJ).front()->IsSelected());
        const juce::Point<int> end = find (CBend::END_HANDLE);
        ASSERT_NE (end, juce::Point<int>()) << "no end handle found on the selected item";
        const TUndoState before = UndoState();

        const juce::Point<int> third = HeadAt (960, 5);
        ASSERT_TRUE (Drag ({ end, (end + third) / 2, third }));

        const auto bends = ItemsOf (BEND_OBJ);
        ASSERT_EQ (bends.size(), 1u);
        const CBend& bend = *static_cast<const CBend*> (bends.front());
        EXPECT_EQ (bend.m_slot, firstSlot) << "still starts at the first note";
        EXPECT_EQ (bend.m_endBar, 0);
        EXPECT_EQ (bend.m_endSlot, thirdSlot) << "ends at the third note";
        EXPECT_EQ (bend.m_endSPos, 5) << "on its head";
        EXPECT_EQ (bend.m_endHOffset, CBend::END_NOTE_H_OFFSET) << "short of the head";
        if (bend.IsSlide())
        {
            const auto notes = ItemsOf (NOTE_OBJ);
            EXPECT_EQ (static_cast<CRawNote*> (notes[1])->GetPart (0)->m_slide & THeadPart::SLIDE_IN, 0) << "the second head let go";
            EXPECT_NE (static_cast<CRawNote*> (notes[2])->GetPart (0)->m_slide & THeadPart::SLIDE_IN, 0) << "the third head joined";
        }
        EXPECT_EQ (UndoState().done, before.done + 1) << "one step";
        TestEnvironment::WritePictureBesideProgram (PagePicture(), juce::String ("scenario-bend-end-dragged-") + what + ".png");
    }
}
