#pragma once

// Records of the binary score files that belong to the score rather than to
// one item: the engraver settings ("ENGR"), the blocks of the title page
// ("TITL"), and the old placement of fingering marks on notes and rests.
// Each reads through CBinStream and never trusts a length it reads.

class CBinStream;
class CScore;
struct CRawHead;
struct TEngraverSettings;
struct TTextBlock;

// Reads the "ENGR" chunk into the settings: bars and systems, the thirty
// spacing and thickness values from "staffSpace" on and the accidental
// gaps in the old unit, the percentages and multi-bar limits, the tie and
// slur thicknesses; then the fixed values of the files' time (thin lines at
// least 11, tuplets on the stem side outside the staff, clef gaps 275
// narrower, missing thicknesses 16 or 12, hyphens 8, before 1024 an end of
// bar space of 100). False, with the settings unchanged, when the stream
// does not hold the chunk there.
bool ReadMacEngraver (TEngraverSettings& settings, CBinStream& stream);

// Reads one block of the "TITL" chunk: the all-pages flag, its kind (3: no
// vertical offset), the offsets, then four lines of 8-bit text with their
// fonts (sizes 10 % larger). A line keeps at most 127 bytes of its text,
// cut on a character boundary once made UTF-8; the rest of the stored text
// is passed over. Files before 1024 show the block on the first page only.
void ReadMacTitleBlock (TTextBlock& block, CBinStream& stream);

// Moves the fingering marks (codes 100-116) of a note or rest read from the
// binary files to the current music characters and offsets; the offsets
// depend on the stem direction and, for notes, on the stem and the chord.
void ConvertOldFingerings (CRawHead& item);

// The fingerings of every live note and rest of every track-bar of the
// score, by ConvertOldFingerings.
void ConvertScoreFingerings (CScore& score);
