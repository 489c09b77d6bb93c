#include "prefs/TEngraverSettings.h"

TEngraverSettings gEngraver = [] { TEngraverSettings s {}; SetEngraverDefaults (s); return s; }();

// The factory values, field by field.
void SetEngraverDefaults (TEngraverSettings& s)
{
    s = TEngraverSettings {};
    s.barsPerLine = 4;
    s.linesPerPage = 5;
    s.staffSpace = 700;
    s.systemSpace = 1200;
    s.groupSpace = 800;
    s.emptyBarMinSpace = 1400;
    s.barLineUnits = 12;
    s.beamGapUnits = 25;
    s.beamLineUnits = 50;
    s.stemLineUnits = 12;
    s.staffLineUnits = 12;
    s.legerLineUnits = 12;
    s.staffIndent = 1800;
    s.barToClef = 100;
    s.barToOther = 100;
    s.clefToNote = 200;
    s.clefToOther = 100;
    s.keyToNote = 250;
    s.keyToOther = 250;
    s.meterToOther = 250;
    s.endOfBarSpace = 100;
    s.hyphenSpaces = 8;
    s.bracketToName = 100;
    s.accToNote = 0;
    s.accGap = 0;
    s.gracePct = 60;
    s.smallClefPct = 65;
    s.minMultiBar = 2;
    s.maxMultiBar = 16;
    s.hairpinThickness = 16;
    s.tieXOffset = 25;
    s.tieYOffset = 25;
    s.tieHeight = 50;
    s.tieThickness = 16;
    s.slurThickness = 16;
    s.slurXOffset = 12;
    s.slurYOffset = 40;
    s.slurStemXOffset = 30;
    s.slurStemYOffset = -50;
    s.tupletThickness = 12;
    s.tupletSide = 0;
    s.tupletAvoidStaff = 1;
    s.dynamicAlign = 1;
    s.dynamicHOffset = 0;
    s.cueNotePct = 75;
    s.cueTextPct = 75;
}

// Factory values in the program-wide copy.
void ResetEngraverGlobals()
{
    SetEngraverDefaults (gEngraver);
}
