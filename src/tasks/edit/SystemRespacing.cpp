#include "tasks/edit/SystemRespacing.h"

#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "prefs/TPrefs.h"

// The system saved, the chart rebuilt, the widths reset and justified.
void RespaceSystemOfBar (CScoreTask& task, CScore& score, int bar)
{
    if (gPrefs.m_space)
        JustifySystemOfBar (task, score, bar);
}

// The system saved, the chart rebuilt, the widths reset and justified; a
// measure without a system only gets its chart, as undo and redo lay out
// only systems.
void JustifySystemOfBar (CScoreTask& task, CScore& score, int bar)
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
    if (! task.SaveLine (record->m_lineIndex) || ! record->BuildBeatChart() || ! line->ResetBarWidths (true, false))
        ThrowMemoryError();
}
