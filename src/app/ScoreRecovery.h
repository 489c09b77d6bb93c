#pragma once

#include "files/CRunMarker.h"

#include <vector>

// Start-up after a run that did not end through its quit: each automatic
// copy worth offering (CRunMarker::FindRecoverable) is offered in the
// question box, one question a copy, newest first. A copy the user takes
// opens as a changed document under the score file it stands for (its own
// name when it stands for none), so that Save writes it where the user
// expects while nothing is written by the recovery itself; a score of that
// file opened unchanged from the command line gives way to it. A declined
// copy stays in its folder. Message thread only.

// Asks about the copies while fewer than four scores are open; answers how
// many were opened.
int OfferRecoveredScores (const std::vector<CRunMarker::TCopy>& copies);
