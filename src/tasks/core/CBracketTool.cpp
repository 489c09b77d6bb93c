#include "tasks/core/CBracketTool.h"

#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "tasks/core/CSelect.h"

#include <utility>

// Begins "Insert Bracket" for the palette item.
CBracketTool::CBracketTool (int itemCode) : CDragSelect ("Insert Bracket", nullptr), m_itemCode (itemCode) {}

// The bracket kind a palette item puts over the staves.
int CBracketTool::KindOfItem (int itemCode)
{
    switch (itemCode)
    {
        case 9: return 3;
        case 10: return 2;
        case 11: return 1;
        case 12: return 4;
        default: return JOIN_BARLINES;
    }
}

// Brackets the staff range from the upper to the lower corner of the
// rectangle in every system; a click or an empty rectangle files nothing.
void CBracketTool::OnMouseUp (TDragInfo& drag)
{
    if (m_pScore == nullptr || gDragRect.getWidth() <= 0 || gDragRect.getHeight() <= 0 || ! drag.bMoved)
    {
        m_bAddToUndo = false;
        return;
    }
    CScore& score = *m_pScore;
    juce::Point<int> upper { drag.startPt[0], drag.startPt[1] };
    juce::Point<int> lower { drag.curPt[0], drag.curPt[1] };
    if (lower.y < upper.y)
        std::swap (upper.y, lower.y);
    const int kind = KindOfItem (m_itemCode);

    TScoreContext hit = score.GetContext();
    score.HitTest (upper, hit);
    const int system = hit.m_system;
    const int first = hit.m_track;
    CLine* line = score.GetLine (system);
    if (line == nullptr)
    {
        m_bAddToUndo = false;
        return;
    }
    score.HitTest (lower, hit);
    const int last = hit.m_system == system ? hit.m_track : line->m_numStaves - 1;

    // Staves no bracket covers yet start from clean bracket entries.
    bool bracketed = false;
    for (int s = first; s <= last && ! bracketed; ++s)
        bracketed = line->IsBracketed (s);
    if (! bracketed)
        for (int s = first; s <= last; ++s)
            if (CStaff* staff = line->GetStaff (s); staff != nullptr)
                for (TBracket& bracket : staff->m_brackets)
                    bracket = TBracket {};

    const bool linear = score.IsLinearView();
    if (linear)
        score.SetLinearView (false, false);
    for (int l = 0; l < score.GetNumLines(); ++l)
        if (CLine* each = score.GetLine (l); each != nullptr)
            each->SetBracket (kind, first, last, true);
    if (linear)
        score.SetLinearView (true, false);
    m_bRepaintAll = true;
    FinishTask();
}
