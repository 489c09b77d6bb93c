#pragma once

// The segno and coda signs of an imported score put at their beats. A sign
// is a measure item, anchored at the measure's start; a file writes it at a
// beat (after the measure's first notes, or moved there by an offset), and
// left at the start it prints on top of the measure's first sign or words.
// Once the measures are laid out, each such sign is moved along by its
// horizontal offset until it begins where its clock stands.

#include "interchange/CMusicXmlImport.h"

#include <vector>

class CScore;

class CImportedSigns
{
public:
    explicit CImportedSigns (CScore& score) : m_score (score) {}

    // Each noted sign of its kind in its measure, moved from the measure's
    // start to its clock's place on its track; the current records are kept
    // for the caller.
    void PlaceAtTheirBeats (const std::vector<TOffsetSign>& signs);

private:
    CScore& m_score;
};
