#include "model/score/TScoreContext.h"

// Every field 0 or null, then the defaults of a new score.
void TScoreContext::Reset()
{
    *this = TScoreContext {};
    m_flags[FLAG_ALL_VOICES] = 1;
    m_noteEntryValue = 60;
    m_entryValues[10] = 100;
    m_entryValues[11] = 100;
}
