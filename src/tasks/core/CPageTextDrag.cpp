#include "tasks/core/CPageTextDrag.h"

#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "tasks/edit/CPartTask.h"

#include <memory>

TPageTextDragLinks gPageTextDragLinks;

// Nothing installed.
void ResetPageTextDragLinks()
{
    gPageTextDragLinks = {};
}

// The drag has no item; the text's own record is its undo. On a part the
// move is kept as the part record's offset from the main score's text, so
// the step filed is a copy of the main score's parts list taken now.
void CPageTextDrag::BeginPageText (const juce::String& name, int updateKind, int updateIndex)
{
    CDragTask::BeginTask (gScore, name, nullptr);
    AddUpdateRecord ({ updateKind, updateIndex, 0 });
    if (m_pScore != nullptr && m_pScore->IsPartScore() && gMainScore == m_pScore->GetMainScore())
    {
        auto shadow = std::make_unique<CPartTask>();
        shadow->Begin (name);
        m_pShadowScore = gMainScore;
        m_pShadowTask = std::move (shadow);
    }
}

// Filed whenever the pointer moved; on a part the base filed the parts-list
// step in the main score, and this task, bound to the part score that the
// next showing destroys, is not filed.
void CPageTextDrag::MouseUp (juce::Point<int> point)
{
    CDragTask::MouseUp (point);
    m_bAddToUndo = m_drag.bMoved && m_pScore != nullptr && ! m_pScore->IsPartScore();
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
