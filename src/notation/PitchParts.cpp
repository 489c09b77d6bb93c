/*
 * Takes the letter from the staff position alone and measures the alteration against that
 * position's natural pitch in the clef.
 */
#include "notation/PitchParts.h"

#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "render/MusicNameTables.h"

// Splits a written pitch into the letter, the alteration and the octave.
TPitchParts SpellPitchParts (int scalePos, int pitch, int clef)
{
    const TClefInfo& c = ClefInfo (clef);

    TPitchParts parts;
    // FloorMod keeps the index within 0-6 for negative differences too: -1 gives 6.
    parts.letter = gXmlStepNames[static_cast<std::size_t> (FloorMod (scalePos - c.posOffset, 7))];

    const int natural = ScalePosToPitch (scalePos, clef, 0);
    if (pitch == 0)
    {
        parts.alteration = 0;
        parts.octave = FloorDiv (natural, 12) - 1;
    }
    else
    {
        // Pitch 61 over natural 60 gives 1, a sharp.
        parts.alteration = pitch - natural;
        parts.octave = FloorDiv (pitch, 12) - 1;
    }
    return parts;
}
