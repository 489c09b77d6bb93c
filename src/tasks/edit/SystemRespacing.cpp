#include "tasks/edit/SystemRespacing.h"

#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "prefs/TPrefs.h"

// The system saved, the chart rebuilt, the widths reset and justified;
// the justification tells whether the measures still fit.
bool RespaceSystemOfBar (CScoreTask& task, CScore& score, int bar)
{
    CBar* record = score.GetBar (bar);
    if (! gPrefs.m_space || record == nullptr || record->m_lineIndex < 0)
        return false;
    CLine* line = score.GetLine (record->m_lineIndex);
    if (line == nullptr)
        return false;
    if (! task.SaveLine (record->m_lineIndex) || ! record->BuildBeatChart() || ! line->ResetBarWidths (true, false))
        ThrowMemoryError();
    return line->m_overfull != 0;
}

// A re-flow justifies every system it touches, which moves the items of
// their track-bars, so all of them are saved before it runs.
bool ReflowSystemsFrom (CScoreTask& task, CScore& score, int line)
{
    const CLine* first = score.GetLine (line);
    if (first == nullptr)
        return true;
    const int lastBar = score.GetNumBars() - 1;
    if (! task.SavePages() || ! task.SaveLines() || ! task.SaveBars (first->m_firstBar, lastBar)
        || ! task.SaveBarRange (first->m_firstBar, lastBar))
        return false;
    return score.ReflowBars (true, false, line, nullptr);
}
