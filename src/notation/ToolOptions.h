#pragma once

// The options the tool boxes' choosers set and the insert tools read.

// Graphic lines: 0 solid, 1 dashed, 2 dotted.
extern int gLineStyle;
// Graphic line thickness in sixteenths of a point (0: none).
extern int gLineThickness;
// Graphic fill: 0 transparent, 1 opaque.
extern int gLineOpaque;
// Graphic arrows: 0 plain line, 1 at the start, 2 at the end, 3 at both ends.
extern int gLineArrows;
// Wave shapes (0-6) of the guitar vibrato and the jazz wave tools.
extern int gVibratoWave;
extern int gJazzWave;
// How many grace notes the drum grace tool inserts (1-8).
extern int gGraceCount;

// Brings every option back to its start value.
void ResetToolOptions();
