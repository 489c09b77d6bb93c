#include "tasks/core/CDragSelect.h"

#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int gDragRectPage = 0;

// Clears the rectangle's page, for a fresh program state.
void ResetDragSelectGlobals() { gDragRectPage = 0; }

namespace
{
    // The name a form begins under.
    juce::String NameOfForm (CDragSelect::TForm form)
    {
        return form == CDragSelect::TForm::Erase ? "Erase" : "Drag";
    }

    // Asks the page panes to repaint the rectangle's area on its page.
    void RepaintDragArea (const juce::Rectangle<int>& area)
    {
        if (area.isEmpty() || gSelectionViewLinks.repaintPageRects == nullptr)
            return;
        const TUpdateRect rect { gDragRectPage, area.getX(), area.getY(), area.getWidth(), area.getHeight() };
        gSelectionViewLinks.repaintPageRects (&rect, 1);
    }
}

// Begins on gScore in one of the press forms.
CDragSelect::CDragSelect (TForm form, CScoreItem* item)
{
    CDragTask::BeginTask (gScore, NameOfForm (form), form == TForm::Select ? item : nullptr);
    if (form == TForm::Erase)
        m_clickCommand = CLEAR_COMMAND;
}

// Begins on gScore under a tool's name with the pressed item.
CDragSelect::CDragSelect (const juce::String& name, CScoreItem* item)
{
    CDragTask::BeginTask (gScore, name, item);
}

// Starts an empty rectangle at the press on the task's page.
void CDragSelect::OnMouseDown (TDragInfo& drag)
{
    gDragRectPage = m_page;
    gDragRect = { drag.startPt[0], drag.startPt[1], 0, 0 };
}

// Spans the rectangle from the press to the pointer.
void CDragSelect::OnMouseDrag (TDragInfo& drag)
{
    RepaintDragArea (gDragRect);
    gDragRect = { std::min (drag.startPt[0], drag.curPt[0]), std::min (drag.startPt[1], drag.curPt[1]),
                  std::abs (drag.curPt[0] - drag.startPt[0]), std::abs (drag.curPt[1] - drag.startPt[1]) };
    RepaintDragArea (gDragRect);
}

// Selects by the gesture and, for a plain rectangle, by whole staves.
void CDragSelect::OnMouseUp (TDragInfo& drag)
{
    m_bAddToUndo = false;
    if (m_pScore == nullptr)
        return;
    CSelect::Of (*m_pScore).FinishDragSelect ({ drag.curPt[0], drag.curPt[1] });
    if (m_toolCmd == 0)
        SelectWholeStaves();
    if (gTaskLinks.repaintScoreView != nullptr)
        gTaskLinks.repaintScoreView();
}

// Half spaces above the top line for a line map (bit i: a line at 2 × (i - 8)).
int CDragSelect::LinesAboveTop (std::uint16_t lineMap)
{
    if (lineMap == 0x7C0)
        return 2;
    if ((lineMap & ~0x100u) == 0)
        return 1;
    if ((lineMap & 0x7FFF) == 0)
        return -1;
    int highest = 14;
    while (highest > 0 && (lineMap & (1u << highest)) == 0)
        --highest;
    return highest - 8;
}

// Every staff of the task's page whose box the rectangle wholly contains.
void CDragSelect::SelectWholeStaves()
{
    if (gDragRect.isEmpty())
        return;
    CScore& score = *m_pScore;
    CSelect& select = CSelect::Of (score);
    const int lines = score.GetNumLines();
    for (int l = 0; l < lines; ++l)
    {
        CLine* line = score.GetLine (l);
        if (line == nullptr || (lines > 1 && CLine::Ops::GetPageNumber (*line) != m_page))
            continue;
        for (int j = 0; j < line->m_numStaves; ++j)
        {
            const CStaff* staff = line->GetStaff (j);
            if (staff == nullptr)
                continue;
            juce::Rectangle<int> bounds;
            CStaff::Ops::GetBounds (*staff, bounds);
            const int margin = static_cast<int> (staff->Scale (100.0f, 0) * 0.0625f);
            const int left = bounds.getX() - margin;
            int width = bounds.getWidth() + 2 * margin;
            if (width < 1 || bounds.getHeight() < 1)
                width = 0;
            for (int k = 0; k < staff->GetRowCount(); ++k)
            {
                const int space = static_cast<int> (staff->GetSpaceSize (k) + 0.499f);
                const int top = staff->GetTop (k) - LinesAboveTop (staff->m_lineMap) * space;
                const int bottom = staff->GetBottomLineY (k);
                const int boxTop = std::min (top, bottom);
                if (width > 0 && left >= gDragRect.getX() && boxTop >= gDragRect.getY()
                    && left + width <= gDragRect.getRight() && bottom <= gDragRect.getBottom())
                    select.SelectBars (j, k, j, k, true);
            }
        }
    }
}
