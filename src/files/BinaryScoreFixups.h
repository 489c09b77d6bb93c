#pragma once

// The passes that bring a score read from an older binary file to the
// current model, always run in this order right after the score is
// relinked: ottavas stored one per bar joined into one line, piano-like
// pairs of braced one-staff tracks merged into two-staff tracks, and the
// old staff scales and system distances converted. They work on item
// classes above the score model, so they live with the readers.

class CScore;

// Each ottava's chain through the following bars of its track becomes one
// ottava whose endBar counts the bars joined (the others are deleted), its
// segments at its own vertical offset; slur offsets are upgraded by the
// file's version.
void JoinOldSpanners (CScore& score);

// A treble track braced to a following bass track becomes one two-staff
// track (the bass track's items on staff 1) and the bass track goes; the
// items of every other track are put on staff 0. Afterwards the score's
// stored track count equals its tracks.
void MergeGrandStaffTracks (CScore& score);

// Track scales become staff sizes (s × 24 / 100 points), staves after the
// first move up by their scale's share of 400 units, and system offsets are
// measured as the current layout measures them.
void ConvertOldSpacing (CScore& score);
