#include "model/score/CScoreTask.h"

// A task on a score, not yet run.
CScoreTask::CScoreTask (CScore* score, const juce::String& name, int commandId, int parameter)
    : m_pScore (score), m_name (name), m_commandId (commandId), m_parameter (parameter)
{
}

// The base owns nothing beyond its name.
CScoreTask::~CScoreTask() = default;

// Ready to run.
bool CScoreTask::PrepareTask()
{
    return true;
}

// The base keeps no snapshots.
bool CScoreTask::SaveTrkBar (int, int)
{
    return false;
}

// The base keeps no snapshots.
void CScoreTask::SaveAll() {}

// Nothing saved, nothing to exchange.
void CScoreTask::SwapUndoState() {}

// Nothing to repaint.
void CScoreTask::FinishTask() {}

// The base edits nothing.
void CScoreTask::DoIt() {}
