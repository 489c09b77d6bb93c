#include "commands/TOpenScoreList.h"

#include "commands/OpenScores.h"

TOpenScoreList gOpenScores;

// The entry becomes the current one and is shown.
void TOpenScoreList::ShowScore (int index)
{
    if (index < 0 || index >= GetOpenScoreCount())
        return;

    m_current = index;
    SetCurrentScore (*m_scores[index]);
}
