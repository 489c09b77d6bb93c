#include "commands/CLoadStyleTask.h"

#include <algorithm>
#include <utility>

// The base's begin, then a copy of the fonts a style can change.
bool CLoadStyleTask::BeginTask (CScore* score, const juce::String& name)
{
    const bool begun = CScoreTask::BeginTask (score, name);
    if (score != nullptr)
    {
        std::copy (std::begin (score->m_fontSets), std::end (score->m_fontSets), m_fontSets);
        std::copy (std::begin (score->m_titles), std::end (score->m_titles), m_titles);
        std::copy (std::begin (score->m_headers), std::end (score->m_headers), m_headers);
        std::copy (std::begin (score->m_footers), std::end (score->m_footers), m_footers);
    }
    return begun;
}

// Exchanges the kept fonts with the live ones, so that undo and redo each
// bring back the other state. The fonts change first: the base's swap lays
// the score out again, measuring the track names in their font.
void CLoadStyleTask::SwapUndoState()
{
    CScore* score = GetScore();
    if (score != nullptr && IsUndoValid())
    {
        std::swap_ranges (std::begin (m_fontSets), std::end (m_fontSets), score->m_fontSets);
        std::swap_ranges (std::begin (m_titles), std::end (m_titles), score->m_titles);
        std::swap_ranges (std::begin (m_headers), std::end (m_headers), score->m_headers);
        std::swap_ranges (std::begin (m_footers), std::end (m_footers), score->m_footers);
    }
    CScoreTask::SwapUndoState();
}
