#pragma once

#include <cstdint>

// The engraver settings of a score: spacing and line values of the layout.
// Distances are in page units (1/1200 inch at 100 %) unless said otherwise;
// the ...Units values are line thicknesses in hundredths of a staff space's
// eighth, the ...Pct values percentages.
struct TEngraverSettings
{
    std::int16_t barsPerLine;
    std::int16_t linesPerPage;
    std::int16_t staffSpace;        // between the staves of a system
    std::int16_t systemSpace;       // between systems
    std::int16_t groupSpace;
    std::int16_t emptyBarMinSpace;
    std::int16_t barLineUnits;
    std::int16_t beamGapUnits;
    std::int16_t beamLineUnits;
    std::int16_t stemLineUnits;
    std::int16_t staffLineUnits;
    std::int16_t legerLineUnits;
    std::int16_t staffIndent;
    std::int16_t barToClef;
    std::int16_t barToOther;
    std::int16_t clefToNote;
    std::int16_t clefToOther;
    std::int16_t keyToNote;
    std::int16_t keyToOther;
    std::int16_t meterToOther;
    std::int16_t endOfBarSpace;
    std::int16_t hyphenSpaces;
    std::int16_t bracketToName;
    std::int16_t accToNote;
    std::int16_t accGap;
    std::int16_t gracePct;
    std::int16_t smallClefPct;
    std::int16_t minMultiBar;
    std::int16_t maxMultiBar;
    std::int16_t hairpinThickness;
    std::int16_t tieXOffset;
    std::int16_t tieYOffset;
    std::int16_t tieHeight;
    std::int16_t tieThickness;
    std::int16_t slurThickness;
    std::int16_t slurXOffset;
    std::int16_t slurYOffset;
    std::int16_t slurStemXOffset;
    std::int16_t slurStemYOffset;
    std::int16_t tupletThickness;
    std::int16_t tupletSide;
    std::int16_t tupletAvoidStaff;
    std::int16_t dynamicAlign;
    std::int16_t dynamicHOffset;
    std::int16_t cueNotePct;
    std::int16_t cueTextPct;
};

// The program-wide copy of the displayed score's engraver settings; layout
// and drawing read their spacing from it.
extern TEngraverSettings gEngraver;

// Fills a record with the factory defaults (a new score's values).
void SetEngraverDefaults (TEngraverSettings& settings);

// Brings gEngraver back to the factory defaults.
void ResetEngraverGlobals();
