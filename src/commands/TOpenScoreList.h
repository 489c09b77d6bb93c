#pragma once

#include <juce_core/juce_core.h>

class CScore;

// The open documents: their main scores in the order they were opened,
// owned by the list, and the index of the one shown. Never a part score or
// the New Score dialog's preview. The callers that open a document keep the
// list at MAX_OPEN_SCORES at most.
struct TOpenScoreList
{
    static constexpr int MAX_OPEN_SCORES = 4;

    TOpenScoreList() = default;

    // The number of open documents.
    int GetOpenScoreCount() const { return m_scores.size(); }

    // Shows the document at the index (the Windows menu and the New Score
    // dialog): nothing for an index outside the list.
    void ShowScore (int index);

    int m_current = -1;   // index of the shown document; -1 exactly when the list is empty
    // Grows to (n + n/2 + 8) rounded down to a multiple of 8 and gives
    // storage back when less than half is used, never below 8 entries.
    juce::Array<CScore*> m_scores;
};

extern TOpenScoreList gOpenScores;
