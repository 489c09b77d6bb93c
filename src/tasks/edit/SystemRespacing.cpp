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
    // the room it needed before leaves its system as it is.
    void JustifyOwnSystem (CScoreTask& task, CScore& score, int bar, bool keepWhenSame)
    {
        CBar* record = score.GetBar (bar);
        if (record == nullptr)
            return;
        CLine* line = record->m_lineIndex >= 0 ? score.GetLine (record->m_lineIndex) : nullptr;
        if (line == nullptr)
        {
            if (! record->BuildBeatChart())
                ThrowMemoryError();
            return;
        }
        const int needed = record->GetNeededWidth();
        if (! task.SaveLine (record->m_lineIndex) || ! record->BuildBeatChart())
            ThrowMemoryError();
        if (keepWhenSame && record->GetNeededWidth() == needed)
            return;
        if (! line->ResetBarWidths (true, false))
            ThrowMemoryError();
    }
}

// The system saved, the chart rebuilt, the widths reset and justified.
void RespaceSystemOfBar (CScoreTask& task, CScore& score, int bar)
{
    CBar* record = score.GetBar (bar);
    if (gPrefs.m_space && record != nullptr && record->m_lineIndex >= 0)
        JustifyOwnSystem (task, score, bar, false);
}

// As above whatever "Space" says; a measure needing the same room keeps
// its system's widths, and one without a system only gets its chart.
void JustifySystemOfBar (CScoreTask& task, CScore& score, int bar)
{
    JustifyOwnSystem (task, score, bar, true);
}
