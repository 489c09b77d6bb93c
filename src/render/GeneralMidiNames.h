#pragma once

#include <array>

// The General MIDI names a MIDI file brings with it: the 128 program names
// by program number (0-127) and the percussion names of keys 35-81. Constant
// program data, read by the MIDI file import for slot names and program
// change texts.

constexpr int GM_FIRST_PERCUSSION_KEY = 35;
constexpr int GM_LAST_PERCUSSION_KEY = 81;

// The instrument names of the General MIDI sound set, by program 0-127
// ("Acoustic Grand Piano" to "Gunshot"): the import's names and the
// program menus' names alike.
extern const std::array<const char*, 128> gGMPatchNames;
extern const std::array<const char*, GM_LAST_PERCUSSION_KEY - GM_FIRST_PERCUSSION_KEY + 1> gGMPercussionNames;

// The name of a program 0-127; null outside.
const char* GetGMProgramName (int program);
// The name of a percussion key 35-81; null outside.
const char* GetGMPercussionName (int key);

// The family of a General MIDI program as a printed score orders it: the
// order (0 woodwinds, 1 brass, 2 strings, 3 percussion, 4 chromatic
// percussion, 5 keyboards and organs, 6 guitars and basses, 7 choir, 8
// ethnic, 9 synthesizers, 10 sound effects), the program's place within
// the family, and the family's untranslated name.
struct TGMFamily
{
    int order = -1;
    int index = 0;
    const char* name = "";
};

// The family of a program 0-127; false, with nothing written, outside.
bool GetGMFamily (int program, TGMFamily& family);
