#pragma once

// Where a beam lies: which side of the notes (all its notes then take that
// stem direction), the staff positions of its two ends and the fine nudges
// of the ends, by the engraving rules: a slope limited by the interval of
// the outer notes, flat beams for repeated or enclosing figures, clearance
// over inner notes and smaller slopes for grace beams.
//
// Positions are half spaces from the middle line, upward positive; vertical
// offsets are hundredths of a space (UNIT_SPACE). Slots of later bars count
// 1024 per bar.

#include "music/PitchTables.h"

#include <cstdint>
#include <functional>
#include <vector>

struct CBeam;
struct CStaff;
struct CRawNote;

constexpr int UNIT_SPACE = 100;
constexpr int UNIT_HSPACE = 50;
constexpr int UNIT_QSPACE = 25;

// What placement reads of one member note.
struct TPlaceNote
{
    int top = 0;                // highest head position (slash notes: the slash position)
    int bottom = 0;             // lowest head position
    int stemLength = 14;        // stem length as an end note, quarter spaces
    int innerStemLength = 0;    // as an inner note (the stored stem height only)
    int valueIndex = EIGHTH_NOTE_INDEX;         // note value index (4 eighth)
    int slot = 0;
    int scalePct = 0;           // 0 and 100 unscaled
    bool grace = false;
    bool rhythmic = false;
    bool stemUp = false;        // the note's current direction
    bool hasStem = true;        // half notes and shorter
};

// The module's switches and what the beam brings.
struct TPlaceOptions
{
    bool freeStem = true;       // the beam may choose its side
    bool flatBeams = false;     // the track draws every beam flat
    bool flipTask = false;      // a stem-flip task runs: grace notes keep their stems
    bool tupletSpan = false;    // the beaming context found a tuplet span
    bool graceBeam = false;
    int beamScalePct = 0;       // the beam's own percent, 0 none
    int tremoloStrokes = 0;     // a tremolo between notes
    const CStaff* staff = nullptr;  // the track's staves, for beams across them
};

// The result: the side, both positions and both offsets.
struct TBeamPlacement
{
    bool up = false;
    int startPos = 0;
    int endPos = 0;
    int startVOffset = 0;
    int endVOffset = 0;
};

// The end positions and slope on one staff (PlaceBeamEnds). Empty notes
// give the default placement.
TBeamPlacement PlaceBeamEnds (const std::vector<TPlaceNote>& notes, const TPlaceOptions& options);

// The stem side from a survey of the notes: free, by the extremes and
// counts; otherwise the first note's. Grace first notes point up.
bool ChooseStemUp (const std::vector<TPlaceNote>& notes, const TPlaceOptions& options);

// What placement reads of a note record: its heads, value and the note's
// stem lengths (GetStemLength; inner notes its stored height alone).
TPlaceNote DescribeNote (const CRawNote& note, int barOffset);

// The track staff a head of a note stands on (0 the first); the note's own
// staff for a part it does not have.
int GetHeadStaff (const CRawNote& note, int part);

// The staff a beam end takes from its note: with the stem up the staff of
// the head at the stem's end (the highest staff row), else head 0's.
int GetBeamEndStaff (const CRawNote& note, bool stemUp);

// Places the beam between its notes (PlaceBeam on one staff): sets the
// beam's positions, the primary level's offsets and up bits, the staves,
// and every note's stem direction.
void PlaceBeam (CBeam& beam, const std::vector<CRawNote*>& notes, const std::vector<int>& barOffsets,
                bool allowFreeStem, const TPlaceOptions& base);

// One head of a beam that crosses staves: its track staff row and position.
struct TCrossHead
{
    int row = 0;
    int pos = 0;
};

// One member of a cross-staff beam: the row of its stem base and its heads.
struct TCrossNote
{
    int row = 0;
    std::vector<TCrossHead> heads;
};

// Page geometry of the track's staves: the y of a position (y grows
// downward) and the position nearest a y with the fine offset left over.
struct TStaffGeometry
{
    std::function<int (int pos, int row)> posToY;
    std::function<int (int y, int row, std::int16_t& fine)> yToPos;
};

// A beam across staves lies halfway between the highest head on the first
// note's staff and the lowest head on the others; each end reads that
// height on its own note's staff. Side and slope stay as the notes have them.
TBeamPlacement PlaceCrossStaffBeam (const std::vector<TCrossNote>& notes, const TStaffGeometry& geometry);

// The same over a staff's own rows.
TBeamPlacement PlaceCrossStaffBeam (const std::vector<TCrossNote>& notes, const CStaff& staff);
