#include "commands/DocumentSeams.h"

int gLastCommand = -1;
bool gAutoSaving = false;
int gClipboardSize = 0;
bool gQuitting = false;
bool gRedoPitches = false;
bool gLoadingScore = false;

std::function<TSelectionSummary (const CScore&)> gSelectionSummary;
std::function<TPartsSummary (const CScore&)> gPartsSummary;

// The installed look-up, or an empty selection.
TSelectionSummary GetSelectionSummary (const CScore& score)
{
    return gSelectionSummary ? gSelectionSummary (score) : TSelectionSummary {};
}

// The installed look-up, or a main score without parts.
TPartsSummary GetPartsSummary (const CScore& score)
{
    return gPartsSummary ? gPartsSummary (score) : TPartsSummary {};
}

// Start values.
void ResetDocumentSeams()
{
    gLastCommand = -1;
    gAutoSaving = false;
    gClipboardSize = 0;
    gQuitting = false;
    gRedoPitches = false;
    gLoadingScore = false;
    gSelectionSummary = nullptr;
    gPartsSummary = nullptr;
}
