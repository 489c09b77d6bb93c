#pragma once

// The furniture a score's printed pages show beside the music when the
// score does not bring its own: measure numbers at the systems' starts, a
// page number on the pages after the first, the copyright on every page and
// the short instrument names on the later systems. Imported scores and new
// scores get it alike.

class CScore;

// Adds what the score lacks of it; a score that has its own measure
// numbers, headers or footers keeps them. False when the measure-number
// item could not be stored (the rest is done all the same).
bool AddPageFurniture (CScore& score);
