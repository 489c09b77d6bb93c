#pragma once

#include "render/TFontInfo.h"

// The font records start-up fills beside the drawing's own (gTextFont, the
// artist's "Arial" 7; gFallbackFont, the text font "Times New Roman" 10;
// gMusicFont, "CorvaneU" 18). A font that is not installed has id -1.
extern TFontInfo gGrooveMusicFont;    // "Corvane DodoreD" 16
extern TFontInfo gGrooveTextFont;     // "Corvane Raziro Text" 10, else the text font
extern TFontInfo gAltMusicFont;       // "Bravura" 17
extern TFontInfo gDefaultMusicFont;   // copy of the music font, 18
extern TFontInfo gSecondTextFont;     // copy of the text font, 10
extern TFontInfo gTextFont10;         // the text font at 10
extern TFontInfo gTextFont7;          // the text font at 7

// Reads the installed font names and fills the text and music records;
// false (and nothing more filled) when the music font is missing.
bool SetUpFirstFonts();

// Fills the remaining records, after the first three.
void SetUpOtherFonts();

// Every record of this module back to 0.
void ResetStartupFonts();
