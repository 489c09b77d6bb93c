#include "tasks/edit/SystemRespacing.h"

#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "prefs/TPrefs.h"

namespace
{
    // The system of a measure saved, the measure's chart rebuilt, and the
    // widths reset and justified; with keepWhenSame a measure that needs
    // the room it needed before leaves its system as it is. True when the
    // system's measures no longer fit in it.
    bool JustifyOwnSystem (CScoreTask& task, CScore& score, int bar, bool keepWhenSame)
    {
        CBar* record = score.GetBar (bar);
        if (record == nullptr)
            return false;
        CLine* line = record->m_lineIndex >= 0 ? score.GetLine (record->m_lineIndex) : nullptr;
        if (line == nullptr)
        {
            if (! record->BuildBeatChart())
                ThrowMemoryError();
            return false;
        }
        const int needed = record->GetNeededWidth();
        if (! task.SaveLine (record->m_lineIndex) || ! record->BuildBeatChart())
            ThrowMemoryError();
        if (keepWhenSame && record->GetNeededWidth() == needed)
            return line->m_overfull != 0;
        if (! line->ResetBarWidths (true, false))
            ThrowMemoryError();
        return line->m_overfull != 0;
    }
}

// The system saved, the chart rebuilt, the widths reset and justified;
// the justification tells whether the measures still fit.
bool RespaceSystemOfBar (CScoreTask& task, CScore& score, int bar)
{
    CBar* record = score.GetBar (bar);
    if (! gPrefs.m_space || record == nullptr || record->m_lineIndex < 0 || score.GetLine (record->m_lineIndex) == nullptr)
        return false;
    return JustifyOwnSystem (task, score, bar, false);
}

// As above whatever "Space" says; a measure needing the same room keeps
// its system's widths, and one without a system only gets its chart.
void JustifySystemOfBar (CScoreTask& task, CScore& score, int bar)
{
    JustifyOwnSystem (task, score, bar, true);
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
