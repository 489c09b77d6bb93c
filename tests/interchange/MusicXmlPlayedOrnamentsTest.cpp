// A file's glissando, slide, rolled chords and grace notes as the player
// sends them and the MIDI export writes them: the glissando and the slide
// sound every semitone between their notes through the first note's time,
// a rolled chord spreads from its lowest note (or its highest, rolling
// down) a 32nd apart, and grace notes sound on their main note's beat,
// the main note after them.

#include "support/MusicXmlFixture.h"

namespace
{
    using TPlayedOnsets = MusicXmlFixture::TNoteOns;   // tick (480 a quarter), pitch
    using MusicXmlPlayedOrnamentsTest = MusicXmlFixture::Test;
}

// The real-file case: a wavy glissando C4 to G4 over a half note, a rolled
// C major chord and a D minor one rolled down, a slashed grace before C5
// and an unslashed eighth grace before E5, and a slide from E4 to A4.
TEST_F (MusicXmlPlayedOrnamentsTest, GlissandoSlideRollsAndGracesSoundAsTheFileMeansThem)
{
    ASSERT_NO_FATAL_FAILURE (ImportCase ("glissando-roll-graces.musicxml"));
    const TPlayedOnsets meant {
        // The glissando: seven semitones through the half note, then G4.
        { 0, 60 }, { 137, 61 }, { 274, 62 }, { 411, 63 }, { 548, 64 }, { 686, 65 }, { 823, 66 }, { 960, 67 },
        // The chords, rolled a 32nd (60 clocks) apart.
        { 1920, 60 }, { 1980, 64 }, { 2040, 67 }, { 2100, 72 }, { 2880, 69 }, { 2940, 65 }, { 3000, 62 },
        // The slashed grace for a 32nd on the beat, the unslashed for its eighth.
        { 3840, 74 }, { 3900, 72 }, { 4320, 77 }, { 4560, 76 }, { 4800, 74 },
        // The slide: five semitones through the quarter, then A4.
        { 5760, 64 }, { 5856, 65 }, { 5952, 66 }, { 6048, 67 }, { 6144, 68 }, { 6240, 69 },
    };
    EXPECT_EQ (ExportedNoteOns ("ornaments.mid"), meant);
    EXPECT_EQ (PlayedNoteOns (7680), meant);
}
