// The pointer of a note dragged on a page of the running program: the
// main view, the program's cursors and links, the pane's own mouse
// handling.

#include "app/CPagePane.h"
#include "app/CScoreView.h"
#include "app/PageMouseState.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "render/Cursors.h"
#include "support/MainViewFixture.h"
#include "support/MouseEvents.h"
#include "support/NoteToolEntry.h"
#include "support/ToolPress.h"
#include "tasks/core/CDragTask.h"
#include "tasks/edit/CDragNoteTask.h"

#include <gtest/gtest.h>

namespace
{
    const juce::ModifierKeys LEFT_BUTTON (juce::ModifierKeys::leftButtonModifier);

    // The pitch of the head at clock 0 of the first measure.
    int DraggedHeadPitch (CScore& score)
    {
        return reinterpret_cast<CRawNote*> (NoteToolEntry::HeadAtClock (*score.GetTrkBar (0, 0), 0))->GetPart (0)->m_pitch;
    }

    class NoteDragPointerTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            CreateCursors();
            m_view->setTopLeftPosition ({ 0, 0 });
            m_view->addToDesktop (0);
            m_view->setVisible (true);
            m_view->resized();
        }

        void TearDown() override
        {
            m_view->removeFromDesktop();
            MainViewFixture::TearDown();
        }
    };
}

// Pressed with the select tool the note's head hides the pointer over the
// pane; a step up puts the pointer on the head's new staff position; the
// release gives the pane back the pointer its tool had.
TEST_F (NoteDragPointerTest, HiddenWhileDraggedThenTheToolsPointerAgain)
{
    CScore& score = *gScore;
    ASSERT_TRUE (NoteToolEntry::Enter (score, 0, 0, { 0, QUARTER_NOTE_INDEX, 0 }));
    CBarItem* note = NoteToolEntry::HeadAtClock (*score.GetTrkBar (0, 0), 0);
    ASSERT_NE (note, nullptr);
    CPagePane* pane = gScoreView->GetPagePane (0);
    ASSERT_NE (pane, nullptr);
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (image);
    pane->paint (g);

    // A point on which the pane's hover finds the head.
    const juce::Point<int> base = ToolPress::PressAt (score, 0, note->m_slot, note->GetStaffPos());
    std::optional<juce::Point<int>> onNote;
    for (int dy = -6; dy <= 6 && ! onNote; ++dy)
        for (int dx = -10; dx <= 30 && ! onNote; ++dx)
        {
            pane->HoverHitTest (base + juce::Point<int> (dx, dy));
            if (gMouseContext.m_pItem == note)
                onNote = base + juce::Point<int> (dx, dy);
        }
    ASSERT_TRUE (onNote.has_value());
    pane->mouseMove (MouseEvents::At (*pane, *onNote));
    const int toolPointer = pane->GetPointerShape();

    pane->mouseDown (MouseEvents::At (*pane, *onNote, LEFT_BUTTON));
    ASSERT_NE (dynamic_cast<CDragNoteTask*> (gDragTask), nullptr) << "the note's own drag";
    EXPECT_TRUE (pane->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NoCursor));

    juce::Point<int> at = *onNote;
    const int pitch = DraggedHeadPitch (score);
    for (int step = 0; step < 40 && DraggedHeadPitch (score) == pitch; ++step)
        pane->mouseDrag (MouseEvents::At (*pane, at += juce::Point<int> (0, -4), LEFT_BUTTON, 1, *onNote));
    EXPECT_GT (DraggedHeadPitch (score), pitch);
    const juce::Point<int> placed = pane->getLocalPoint (nullptr, juce::Desktop::getMousePosition());
    EXPECT_EQ (placed.x, onNote->x) << "the pointer kept at the press's x";
    EXPECT_LT (placed.y, onNote->y) << "and put on the raised head";
    EXPECT_TRUE (pane->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NoCursor));

    pane->mouseUp (MouseEvents::At (*pane, at, LEFT_BUTTON, 1, *onNote));
    EXPECT_TRUE (pane->getMouseCursor() == gCursors[static_cast<size_t> (toolPointer)]);
    EXPECT_EQ (score.GetUndoText(), "Undo Drag");
}
