#pragma once

// The rows of the clef and key tables (gClefTable, gKeyTable) that the
// notation tests name.

// Clef indexes.
constexpr int TREBLE = 0;
constexpr int BASS = 1;
constexpr int ALTO = 2;
constexpr int TENOR = 3;
constexpr int G_8VA = 7;
constexpr int G_8VB = 9;

// Key indexes: 0 C major, 1-7 one to seven flats, 8-14 one to seven sharps,
// 15 the extra signature.
constexpr int C_MAJOR = 0;
constexpr int F_MAJOR = 1;
constexpr int B_FLAT_MAJOR = 2;
constexpr int D_FLAT_MAJOR = 5;
constexpr int C_FLAT_MAJOR = 7;
constexpr int G_MAJOR = 8;
constexpr int D_MAJOR = 9;
constexpr int A_MAJOR = 10;
constexpr int E_MAJOR = 11;
constexpr int C_SHARP_MAJOR = 14;
constexpr int EXTRA_KEY = 15;
