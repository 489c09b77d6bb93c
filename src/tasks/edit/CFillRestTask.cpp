/*
 * Closes the gaps in sounding voices with rests, one whole track-bar at a time. DoIt runs the base
 * walk, which hands each track-bar to CruiseTrkBar; there it is saved, filled staff by staff,
 * re-clocked and its system justified, in that order.
 */
#include "tasks/edit/CFillRestTask.h"

#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/SystemRespacing.h"

// The walk, then nothing stays selected.
void CFillRestTask::DoIt()
{
    m_bAutoDeselect = false;
    m_bRepaintAll = true;
    CCruise::DoIt();
    if (m_pScore != nullptr)
        CSelect::Of (*m_pScore).DeselectItems();
}

// Each voice holding notes on each staff of the track-bar, from the
// measure's start.
void CFillRestTask::CruiseTrkBar()
{
    // A track-bar that can't be saved is skipped before anything in it changes.
    if (m_pTrkBar == nullptr || ! SaveTrkBar (*m_pTrkBar))
        return;
    m_pTrkBar->LinkChain();
    const bool allVoices = m_pScore->m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0;
    // Clamped so that a stored voice out of range still matches one pass of the voice loop.
    const int current = std::clamp (m_pScore->m_context.m_voice, 0, NUM_VOICES - 1);
    const int passes = CountStaffPasses();
    for (int staff = 0; staff < passes; ++staff)
    {
        TVoiceRanges ranges;
        CTrkBarVoices (*m_pTrkBar).GetVoiceRanges (staff, ranges, true);
        for (int voice = 0; voice < NUM_VOICES; ++voice)
            if (ranges.voices[voice].count > 0 && (allVoices || voice == current))
                CTrkBarRests (*m_pTrkBar).FillRests (TItemSV { staff, voice }, -1, false, false);
    }
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    if (m_pBar != nullptr && m_pScore != nullptr)
        JustifySystemOfBar (*this, *m_pScore, m_pBar->m_number);
    AddUpdateTrkBar (*m_pTrkBar);
}
