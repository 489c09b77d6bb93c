// Three quarter notes inserted with the mouse (B4, D5 and G4 on clocks 0,
// 480 and 960), the second then dragged up two staff steps to F5, drawn
// with the real fonts into a picture beside the test program
// (note_entry.png) for a person to look at: B, F, G, then the rest of the
// measure.

#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "support/ItemPicture.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CDragNoteTask.h"
#include "tasks/edit/CInsertNoteTask.h"

#include <gtest/gtest.h>

TEST (NoteEntryPictureTest, ThreeInsertedNotesOneDraggedUp)
{
    ItemPicture::PaintItems ("note_entry.png", 1, [] (CScore& score) {
        gMainScore = &score;
        score.RecalcBars();
        score.UpdateLayout();
        CStaff& staff = *score.GetLine (0)->GetStaff (0);
        struct TClick { int clock, sPos; };
        for (const TClick& click : { TClick { 0, 0 }, TClick { 480, 2 }, TClick { 960, -2 } })
        {
            score.SetCurPosition (0, 0, 0, 0);
            score.m_context.m_hPos = score.GetBar (0)->ClockToPos (click.clock, true);
            score.m_context.m_sPos = click.sPos;
            score.m_context.m_voice = 0;
            score.m_context.m_valueIndex = QUARTER_NOTE_INDEX;
            auto* task = new CInsertNoteTask;
            ASSERT_TRUE (task->BeginTask (&score, "Insert Note", nullptr));
            const juce::Point<int> at (score.GetBar (0)->PosToX (score.m_context.m_hPos), staff.PosToY (click.sPos, 0, 0));
            task->MouseDown (at);
            task->MouseUp (at);
            EXPECT_TRUE (CDragTask::FileReleasedTask (task));
            score.UpdateLayout();
        }
        CBarItem* second = TaskFixture::HeadAt (score, 0, 0, 480);
        ASSERT_NE (second, nullptr);
        auto pitch = [&] { return reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480))->GetPart (0)->m_pitch; };
        EXPECT_EQ (pitch(), 74);
        EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 960))->GetPart (0)->m_pitch, 67);
        EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 960))->GetPart (0)->m_sPos, -2);
        EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0))->GetPart (0)->m_pitch, 71);
        // A plain press on another note selects it alone, as the page view does.
        CSelect::Of (score).DeselectItems();
        gFoundTrkBar = score.GetTrkBar (0, 0);
        gHitPart = 0;
        gHitArea = HIT_AREA_HEAD;
        score.SetCurPosition (0, 0, 0, 480);
        auto* drag = new CDragNoteTask;
        drag->BeginTask (&score, "Drag", second);
        juce::Point<int> at (score.GetBar (0)->PosToX (second->m_slot), staff.PosToY (2, 0, 0));
        drag->MouseDown (at);
        for (int event = 0; event < 200 && pitch() < 77; ++event)
            drag->MouseDrag (at += juce::Point<int> (0, -2));
        drag->MouseUp (at);
        EXPECT_TRUE (CDragTask::FileReleasedTask (drag));
        EXPECT_EQ (pitch(), 77);
        EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480))->GetPart (0)->m_sPos, 4);
        EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 960))->GetPart (0)->m_sPos, -2);
        score.UpdateLayout();
        gMainScore = nullptr;
    }, [] (CBarItem& item) {
        if (item.m_type == NOTE_OBJ || item.m_type == REST_OBJ || item.m_type == BEAM_OBJ)
            item.Draw();
    });
}
