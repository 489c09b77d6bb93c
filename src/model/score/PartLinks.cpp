#include "model/score/PartLinks.h"

#include "model/score/CScore.h"

TPartLinks gPartLinks;
bool gExtractingPart = false;

// No extraction, panel or view.
void ResetPartGlobals()
{
    gPartLinks = TPartLinks {};
    gExtractingPart = false;
}
