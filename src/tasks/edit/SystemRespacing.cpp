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
    CBar* record = score.GetBar (bar);
    if (! gPrefs.m_space || record == nullptr || record->m_lineIndex < 0)
        return;
    CLine* line = score.GetLine (record->m_lineIndex);
    if (line == nullptr)
        return;
    if (! task.SaveLine (record->m_lineIndex) || ! record->BuildBeatChart() || ! line->ResetBarWidths (true, false))
        ThrowMemoryError();
}
