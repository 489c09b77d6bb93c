#include "commands/CHollywoodTask.h"

#include "commands/MeterDialogLinks.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"

// The block from the score, then the dialog.
bool CHollywoodTask::PrepareTask()
{
    CScore& score = *m_pScore;
    CBar* bar = score.GetBar (score.GetContext().m_measure);
    if (bar == nullptr)
        return false;
    m_display.Fill (score, *bar);
    if (gMeterDialogLinks.runHollywoodDialog == nullptr)
        return false;
    return gMeterDialogLinks.runHollywoodDialog (score, m_display) > 0;
}

// The measures are saved with the tracks, so that undo gives back the
// measure's values as well as the tracks' flags.
void CHollywoodTask::DoIt()
{
    CScore& score = *m_pScore;
    if (! SaveTracks() || ! SaveBarArray())
        throw TError { ERROR_OUT_OF_MEMORY };
    m_bRepaintAll = true;
    m_display.StoreInTracks (score, false);
    if (CBar* bar = score.GetBar (score.GetContext().m_measure))
        m_display.StoreInBar (*bar);
    score.RecalcBars();
}
