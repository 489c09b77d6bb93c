#include "tasks/edit/CNotateTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "notation/CNotationEngine.h"
#include "notation/CTrkBarLayout.h"
#include "music/PitchTables.h"
#include "notation/TNotationSettings.h"
#include "prefs/TPrefs.h"

#include <algorithm>

// The quantize grid of the preferences.
CNotateTask::CNotateTask()
{
    m_grid = gNoteDurations[GridIndex (gPrefs.m_quantizeIndex)];
}

// A stored index outside the note values would read past the table.
int CNotateTask::GridIndex (int quantizeIndex)
{
    return std::clamp (quantizeIndex, 0, NUM_NOTE_VALUES - 1);
}

// Raw notes first; then each walked staff and voice of every track notated
// over the selected measures (and any earlier one a raw note moved into).
void CNotateTask::CruiseTracks()
{
    m_bRepaintViews = true;
    m_bAutoDeselect = false;
    CNoteToRawTask::CruiseTracks();

    InitNotationForCommand (m_pScore, m_grid);
    const int firstBar = m_lowBar >= 0 ? std::min (m_lowBar, m_range[FIRST_BAR]) : m_range[FIRST_BAR];
    const int lastBar = m_range[LAST_BAR];
    for (int track = m_range[FIRST_TRACK]; track <= m_range[LAST_TRACK]; ++track)
    {
        for (int staff = 0; staff < NUM_VOICES; ++staff)
            for (int voice = 0; voice < NUM_VOICES; ++voice)
                if (m_staffFlags[staff] != 0 && m_voiceFlags[voice] != 0
                    && NotateBars (track, firstBar, lastBar, staff, staff, voice) != CNotationEngine::NOTATE_OK)
                    ThrowMemoryError();
        for (int bar = firstBar; bar <= lastBar && bar < m_pScore->GetNumBars(); ++bar)
            if (CTrkBar* trkBar = m_pScore->GetTrkBar (track, bar))
            {
                CTrkBarLayout (*trkBar).ArrangeItems (-1);
                AddUpdateTrkBar (*trkBar);
            }
    }
}
