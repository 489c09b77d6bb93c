/*
 * Holds the drag and curve state that the page panes share; the reset empties all of it but leaves
 * the painted area alone.
 */
#include "render/PageViewGlobals.h"

CRect gRubberRect {};
int gRubberPage = 0;
juce::Array<juce::Point<int>> gDataPoints;
juce::Point<int> gDataOrigin;
bool gDataStraight = false;
CStaff* gDataStaff = nullptr;
int gDataStaffRow = 0;

// Empties the rubber band and the curve.
void ResetPageViewGlobals()
{
    gRubberRect = CRect {};
    gRubberPage = 0;
    gDataPoints.clear();
    gDataOrigin = {};
    gDataStraight = false;
    gDataStaff = nullptr;
    gDataStaffRow = 0;
}
