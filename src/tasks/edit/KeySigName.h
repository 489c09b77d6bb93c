#pragma once

#include <juce_core/juce_core.h>

// The name of a key chooser index, as the key chooser, the key signature
// dialog and the New Score dialog write it under or on their key pictures.
//
// Chooser index 0-15: 0 C major, 1-7 one to seven flats, 8 "No Key", 9-15
// one to seven sharps; that is the key table's code (0 C, 1-7 flats, 8-14
// sharps) with 8 put in for "No Key".

constexpr int NUM_KEY_CHOICES = 16;
constexpr int NO_KEY_CHOICE = 8;

// "No Key" for 8; otherwise the major tonic's name, " ", "Major", "/", the
// relative minor tonic's name (three semitones lower), " ", "Minor", both
// spelled in the key in the note-name style of the preferences ("Eb
// Major/C Minor"); "Major", "Minor" and "No Key" translated. Empty for an
// index outside 0-15.
juce::String GetKeySigName (int chooserIndex);

// The key table's code of a chooser index (0 for "No Key").
int KeyOfChoice (int chooserIndex);

// The chooser index of a key table code, or "No Key" with noKey.
int ChoiceOfKey (int key, bool noKey);
