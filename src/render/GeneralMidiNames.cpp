/*
 * Names General MIDI programs and percussion keys, and sorts programs into instrument families.
 * The two name lookups check their number and then index a constant table, directly for programs
 * and offset by the first key for percussion. Families come from a search through a table of
 * program ranges, each of which also carries the arithmetic for a position within its group. A
 * number out of range gives a null pointer from the name lookups and false from the family lookup,
 * so callers must test the result before using it.
 */
#include "render/GeneralMidiNames.h"

// The position is the zero-based program number as sent in a MIDI program change: 0 is the grand
// piano and 40 the violin. Lists that count programs from 1 are one higher.
const std::array<const char*, 128> gGMPatchNames {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (mute)", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "SynthBrass 1", "SynthBrass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass+lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bag pipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};

// The length follows from the key constants, so moving either bound means adding or removing names
// at that end. Too few names would still compile and leave null pointers at the end.
const std::array<const char*, GM_LAST_PERCUSSION_KEY - GM_FIRST_PERCUSSION_KEY + 1> gGMPercussionNames {
    "Acoustic Bass Drum", "Bass Drum 1", "Side Stick", "Acoustic Snare", "Hand Clap",
    "Electric Snare", "Low Floor Tom", "Closed Hi-Hat", "High Floor Tom", "Pedal Hi-Hat",
    "Low Tom", "Open Hi-Hat", "Low-Mid Tom", "Hi-Mid Tom", "Crash Cymbal 1",
    "High Tom", "Ride Cymbal 1", "Chinese Cymbal", "Ride Bell", "Tambourine",
    "Splash Cymbal", "Cowbell", "Crash Cymbal 2", "Vibraslap", "Ride Cymbal 2",
    "Hi Bongo", "Low Bongo", "Mute Hi Conga", "Open Hi Conga", "Low Conga",
    "High Timbale", "Low Timbale", "High Agogo", "Low Agogo", "Cabasa",
    "Maracas", "Short Whistle", "Long Whistle", "Short Guiro", "Long Guiro",
    "Claves", "Hi Wood Block", "Low Wood Block", "Mute Cuica", "Open Cuica",
    "Mute Triangle", "Open Triangle",
};

// Programs outside the table have no name.
const char* GetGMProgramName (int program)
{
    return program >= 0 && program < 128 ? gGMPatchNames[static_cast<size_t> (program)] : nullptr;
}

// Keys outside 35-81 have no percussion name.
const char* GetGMPercussionName (int key)
{
    // Both bounds are inclusive. Key 42 becomes index 42 - 35 = 7, "Closed Hi-Hat".
    return key >= GM_FIRST_PERCUSSION_KEY && key <= GM_LAST_PERCUSSION_KEY
               ? gGMPercussionNames[static_cast<size_t> (key - GM_FIRST_PERCUSSION_KEY)]
               : nullptr;
}

namespace
{
    // One run of programs of a family: index = program x indexSign + indexBase.
    struct TGMFamilyRun
    {
        // Both ends belong to the run, so a single program has first equal to last.
        int first, last;
        const char* name;
        // Not unique to a name: Guitar and Bass Guitar share 6, and Keyboards and Organ share 5.
        int order;
        // A sign of 1 shifts the program by the base, while a sign of 0 drops the program and
        // leaves the base alone as the index.
        int indexSign, indexBase;
    };

    // The runs cover 0-127 without gap or overlap, which any edit must preserve. Programs 46 and
    // 47, harp and timpani, are split off from the strings around them. Bases can continue the
    // numbering across runs of one order: guitars take 0-7 and basses, from 32 - 24, take 8-15.
    constexpr TGMFamilyRun kGMFamilyRuns[] = {
        { 0, 7, "Keyboards", 5, 1, 0 },               { 8, 15, "Chromatic Percussion", 4, 1, 0 },
        { 16, 23, "Organ", 5, 1, -8 },                { 24, 31, "Guitar", 6, 1, -24 },
        { 32, 39, "Bass Guitar", 6, 1, -24 },         { 40, 45, "Strings", 2, 1, -36 },
        { 46, 46, "Keyboards", 5, 0, 16 },            { 47, 47, "Percussion", 3, 0, 16 },
        { 48, 51, "Strings", 2, 1, -48 },             { 52, 55, "Choir", 7, 1, -52 },
        { 56, 63, "Brass", 1, 1, -56 },               { 64, 71, "Woodwinds", 0, 1, -60 },
        { 72, 79, "Woodwinds", 0, 1, -72 },           { 80, 87, "Synth Lead", 9, 1, -80 },
        { 88, 95, "Synth Pad", 9, 1, -80 },           { 96, 103, "Synth Effects", 9, -1, 112 },
        { 104, 111, "Ethnic", 8, 1, -104 },           { 112, 119, "Percussive", 3, 1, -112 },
        { 120, 127, "Sound Effects", 10, 1, -120 },
    };
}

// Looked up in the runs of the General MIDI families.
bool GetGMFamily (int program, TGMFamily& family)
{
    // Since no runs overlap, at most one matches and the order of the rows does not affect the
    // result.
    for (const TGMFamilyRun& run : kGMFamilyRuns)
        if (program >= run.first && program <= run.last)
        {
            family.order = run.order;
            // Program 34 gives 34 x 1 - 24 = 10; program 46 gives 46 x 0 + 16 = 16.
            family.index = program * run.indexSign + run.indexBase;
            family.name = run.name;
            return true;
        }
    // Reached only for a program outside 0-127; family has not been written and keeps whatever the
    // caller had in it.
    return false;
}
