#include "tasks/core/CPageTextDrag.h"

#include "model/score/CPage.h"
#include "model/score/CScore.h"

TPageTextDragLinks gPageTextDragLinks;

// Nothing installed.
void ResetPageTextDragLinks()
{
    gPageTextDragLinks = {};
}

// The drag has no item; the text's own record is its undo.
void CPageTextDrag::BeginPageText (const juce::String& name, int updateKind, int updateIndex)
{
    CDragTask::BeginTask (gScore, name, nullptr);
    AddUpdateRecord ({ updateKind, updateIndex, 0 });
}

// The part score's clearing of the file flag is for items with a shadow
// task; a page text has none.
void CPageTextDrag::MouseUp (juce::Point<int> point)
{
    CDragTask::MouseUp (point);
    m_bAddToUndo = m_drag.bMoved;
}

// Through the page's scale; without a page the view units themselves.
int CPageTextDrag::StepX (const TDragInfo& drag) const
{
    return m_pPage != nullptr ? m_pPage->UnscaleSixteenths (drag.pixelDelta[0]) : drag.pixelDelta[0];
}

// The same downward.
int CPageTextDrag::StepY (const TDragInfo& drag) const
{
    return m_pPage != nullptr ? m_pPage->UnscaleSixteenths (drag.pixelDelta[1]) : drag.pixelDelta[1];
}
