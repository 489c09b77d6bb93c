#include "tasks/edit/CEngraverTask.h"

#include "model/score/CPage.h"
#include "model/score/CScore.h"

CEngraverTask* gSliderTask = nullptr;

namespace
{
    // The task names of the Undo and Redo menu texts.
    const char* const engraverTaskNoteSpacingName = "Edit Note Spacing Settings";
    const char* const engraverTaskSettingsName = "Edit Engraver Settings";

    // The score view repainted, when it is there.
    void EngraverTaskRepaint()
    {
        if (gTaskLinks.repaintScoreView != nullptr)
            gTaskLinks.repaintScoreView();
    }
}

// Snapshot, filed, marked changed; nothing is applied yet.
CEngraverTask::CEngraverTask (bool noteSpacing, juce::Slider* slider, int sliderValue)
{
    BeginTask (gScore, noteSpacing ? engraverTaskNoteSpacingName : engraverTaskSettingsName);
    SaveAll();
    m_pSlider = slider;
    m_bNoteSpacing = noteSpacing;
    m_sliderValue = sliderValue;
    if (gScore != nullptr)
        gScore->AddUndoTask (this);
}

// A dropped or trimmed task is no longer the slider's.
CEngraverTask::~CEngraverTask()
{
    if (gSliderTask == this)
        gSliderTask = nullptr;
}

// In page view; the linear view comes back afterwards.
void CEngraverTask::ApplyNoteSpacing (const TNoteSpacing& spacing)
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const bool linear = score.IsLinearView();
    if (linear)
        score.SetLinearView (false, false);
    score.m_noteSpacing = spacing;
    score.RebuildBeatCharts();
    if (linear)
        score.SetLinearView (true, false);
    EngraverTaskRepaint();
}

// Drawing settings only.
void CEngraverTask::ApplyEngraverSettings (const TEngraverSettings& settings)
{
    if (m_pScore == nullptr)
        return;
    m_pScore->m_engraver = settings;
    gEngraver = settings;
    EngraverTaskRepaint();
}

// In page view; the linear view comes back afterwards.
void CEngraverTask::ApplyEngraverLayout (const TEngraverSettings& settings, bool updateBars)
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const bool linear = score.IsLinearView();
    if (linear)
        score.SetLinearView (false, false);
    score.m_engraver = settings;
    gEngraver = settings;
    if (updateBars)
        score.UpdateBarAttributes();
    score.RespaceLines();
    if (linear)
        score.SetLinearView (true, false);
    EngraverTaskRepaint();
}

// The base's exchange, the pages placed again, the slider and the panel.
void CEngraverTask::SwapUndoState()
{
    CScoreTask::SwapUndoState();
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    if (score.IsLinearView())
        score.m_linePage.Relayout();
    else
        score.RelayoutAllPages();
    if (m_bNoteSpacing)
        score.RebuildBeatCharts();

    if (m_pSlider != nullptr)
    {
        const int shown = static_cast<int> (m_pSlider->getValue());
        m_pSlider->setValue (m_sliderValue, juce::dontSendNotification);
        m_sliderValue = shown;
    }

    if (gTaskLinks.refreshEngraverPanel != nullptr)
        gTaskLinks.refreshEngraverPanel();
}

// Live (a destroyed task clears the pointer) and the newest done task.
bool IsSliderTaskCurrent (const CScore& score)
{
    if (gSliderTask == nullptr || gSliderTask->GetScore() != &score)
        return false;
    const int done = score.GetUndoIndex();
    return done > 0 && done == score.GetNumUndoTasks() && score.GetUndoTask (done - 1) == gSliderTask;
}
