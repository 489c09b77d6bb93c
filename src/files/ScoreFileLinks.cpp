#include "files/ScoreFileLinks.h"

TScoreFileLinks gScoreFileLinks;

// No module installed.
void ResetScoreFileLinks()
{
    gScoreFileLinks = {};
}
