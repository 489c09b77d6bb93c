#pragma once

// A written pitch split into the letter, alteration and octave that the
// MusicXML writer puts in its "pitch" elements; the letters come from the
// program's MusicXML step names (render/MusicNameTables), which is why this
// stays above the pitch arithmetic of music/PitchSpelling.

// The parts of a written pitch as the MusicXML writer needs them.
struct TPitchParts
{
    const char* letter = "C";   // "C" ... "B"
    int alteration = 0;         // semitones away from the plain letter
    int octave = 4;             // octave number, middle C in octave 4
};

// The letter, alteration and octave of a written pitch. A pitch of 0 asks for
// the display position only: the octave then follows the plain letter and
// the alteration is 0.
TPitchParts SpellPitchParts (int scalePos, int pitch, int clef);
