#include "tasks/core/CDragLoopTask.h"

#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CScore.h"

// The loop of the press is kept for undo.
CDragLoopTask::CDragLoopTask (CBar& bar) : m_pDragBar (&bar)
{
    CDragTask::BeginTask (gScore, "Drag", nullptr);
    if (m_pScore != nullptr)
        m_savedLoop = m_pScore->m_loop;
}

// Markers are drawn across every system.
bool CDragLoopTask::SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar)
{
    m_bRepaintAll = true;
    return CDragTask::SaveRange (firstTrack, firstBar, lastTrack, lastBar);
}

// The copy and the score's range change places.
void CDragLoopTask::SwapUndoState()
{
    if (m_pScore != nullptr)
        std::swap (m_pScore->m_loop, m_savedLoop);
    m_bRepaintAll = true;
    CDragTask::SwapUndoState();
}

// The measure's own drag begins.
void CDragLoopTask::OnMouseDown (TDragInfo&)
{
    gHitIndex = CBarHitTest::KIND_LOOP_MARKER;
    int width = 0;
    if (m_pDragBar != nullptr)
        m_pDragBar->BeginDrag (width);
}

// The marker follows the pointer.
void CDragLoopTask::OnMouseDrag (TDragInfo& drag)
{
    if (m_pDragBar != nullptr)
        m_pDragBar->DragTo (drag.curPt[0], drag.pixelDelta[0]);
    FinishTask();
}

// The measure's drop; filed when the pointer moved.
void CDragLoopTask::OnMouseUp (TDragInfo& drag)
{
    if (m_pDragBar != nullptr)
        m_pDragBar->Drop (drag.bMoved);
    m_bAddToUndo = drag.bMoved;
    FinishTask();
}
