#pragma once

#include "model/items/TError.h"

#include <juce_core/juce_core.h>

class CBinStream;
class CScore;

// The reader of the program's earlier binary score files (".stv", ".lrw",
// first four bytes "STSC"). They are read, never written. All values are
// big-endian; a file is the header chunk, the track, page, system and
// measure lists, the bar-level records of each measure ("COND"), the items
// of each track-bar ("BDAT"), then tagged chunks up to FF FF FF FF.
//
// Nothing read is trusted: a count below 0 (or above 128 tracks) fails the
// read with 10, a wrong list tag with 3, and every loop also stops at the
// end of the file.

// Fills an empty score from the file; answers 0 or the code of a failure
// (3 not such a file, 5 a newer file, 10 damaged, 2 out of memory). The
// reading context is cleared on every way out; on a failure the caller
// discards the half-filled score.
TErrorCode ReadBinaryScore (CScore& score, const juce::File& file);

// Reads the header chunk into the score's settings, paper and first font
// set and sets the reading context (gFileVersion, gBinaryRelease, the Mac
// and short-header flags). Answers 0 or throws TError (3, 5, 10).
int ReadBinaryHeader (CScore& score, CBinStream& stream);

// Reads everything after the header and finishes the score. Answers 0 or
// throws TError.
int ReadBinaryChunks (CScore& score, CBinStream& stream);

// Shows the score's audio graph and gives every track its player; a score
// opened only for a preview gets neither.
void StartBinaryScorePlayers (CScore& score);
