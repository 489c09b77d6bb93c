#include "notation/ClefKeyIndexes.h"
#include "notation/PitchParts.h"

#include <gtest/gtest.h>

// The MusicXML parts of a written pitch; pitch 0 asks for the position only.
TEST (PitchParts, SpellPitchParts)
{
    const struct { int pos, pitch, clef; const char* letter; int alteration, octave; } cases[] = {
        { -6, 60, TREBLE, "C", 0, 4 },
        { -6, 61, TREBLE, "C", 1, 4 },
        { -5, 61, TREBLE, "D", -1, 4 },
        { -7, 60, TREBLE, "B", 1, 4 },       // B sharp: the octave follows the pitch
        { 1, 0, TREBLE, "C", 0, 5 },
        { 6, 60, BASS, "C", 0, 4 },
        { 0, 0, ALTO, "C", 0, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pos " << c.pos << " pitch " << c.pitch);
        const TPitchParts parts = SpellPitchParts (c.pos, c.pitch, c.clef);
        EXPECT_STREQ (parts.letter, c.letter);
        EXPECT_EQ (parts.alteration, c.alteration);
        EXPECT_EQ (parts.octave, c.octave);
    }
}
