#pragma once

#include "model/items/TError.h"

#include <juce_core/juce_core.h>

class CDataFile;
class CScore;

// The reader of the version-2 score files (".stv", ".lrw" beginning "STP0"
// or "STP1"), written by an early generation of the program on PCs. They
// are read, never written; every value is little-endian. A file is the
// header, the "SCOR" chunk with the structure's counts, the track, page,
// system and bar lists and a track-bar list per track, then the page-item,
// lyric-line and font-table sections, two sections passed over, and tagged
// chunks to the end of the file ("TITL" read, others skipped).
//
// Only the structure, bar numbers and jumps, page items, lyrics, fonts,
// titles and the item kinds ConvertV2Item carries over are read. Counts and
// lengths are checked against the bytes the file holds before anything is
// sized from them.

// Fills an empty score from the file; answers 0, 3 (no header or "SCOR", a
// list that cannot be read) or 10 (counts that cannot be). The reading
// context is cleared and the file closed on every way out; on a failure
// the caller discards the half-filled score.
TErrorCode ReadPCScore (CScore& score, const juce::File& file);

// The "TITL" chunk body of these files: four title blocks, two headers and
// two footers, each text at most 127 bytes (the rest passed over), 8-bit
// text made UTF-8.
void ReadPCTitleChunk (CScore& score, CDataFile& body);
