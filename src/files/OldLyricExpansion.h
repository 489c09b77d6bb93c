#pragma once

// The lyrics of the older binary score files: each lyric item names a line
// of the file's lyric-line list and a syllable of it, and takes the
// syllable's text and font from there when the file is read. The line and
// syllable indexes come from the file and are checked: a lyric whose line or
// syllable does not exist is deleted.

#include "render/TFontStorage.h"

#include <span>

class CLyricArray;
class CScore;
struct CLyric;
struct CTrkBar;

// Expands every live lyric item of the score whose text is not stored yet
// and maps its font through the file's font table. An empty line list
// changes nothing.
void ExpandOldLyrics (CScore& score, CLyricArray& lines, std::span<const TFontStorage> fontTable);

// Gives one lyric item its syllable's text (8-bit, made UTF-8) and font,
// its extender's note count and its hyphen; an underscore syllable, a lone
// hyphen under a hyphen flag and a missing syllable delete the item. The
// item where it now lies in the track-bar's buffer.
CLyric* ExpandOldSyllable (CLyric& lyric, CTrkBar& trkBar, CLyricArray& lines);
