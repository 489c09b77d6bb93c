#pragma once

#include "music/PitchTables.h"

#include <cstdint>
#include <vector>

// One measure of the system being drawn as notes and rests see it, view
// units: the note area's left edge and width, the measure's length in
// clocks, and its place among the measures that follow.
struct TChainBar
{
    int noteLeft = 0;          // left edge of the note area
    int width = 0;             // width of the note area
    int length = CLOCKS_PER_WHOLE; // clocks
    bool last = false;         // the score's last measure
    bool lastOfSystem = false; // the last measure of its system
    int gapToNext = 0;         // from the system's right end to the next measure's left edge
    int beatClocks = CLOCKS_PER_QUARTER; // clocks of the meter's beat
    bool showBeatChart = false;// the measure's beat-chart display switch (not stored)
};

// What the staff conversions read of the drawing in progress besides the
// print flag: the zoom of the score being drawn and the text-area edges of
// the current page, in view units. Whoever makes a page, system or bar
// current for drawing (the page pane's paint, the chain linking) fills it from
// the chain score (its linear-view zoom while the linear view is on, else its
// page zoom) and the current page (its top margin, and its left text edge:
// the left margin, or the right one on odd pages of mirrored margins). Item
// drawing also reads the chain score's "showVoiceColors" setting from it.
//
// Until the chain's measures and systems reach them, it also carries what
// rhythmic items and staves read of them: the measures of the track from the
// current one on (slot and clock to x), the system's clef and key positions,
// the engraver's line widths and the score's view switches. The current
// staff is the chain's gCurStaff.
//
// With no score being drawn it holds zoom 75, at which one page unit is 1/16
// view unit, and zero margins.
struct TChainView
{
    int zoom = 75;          // zoom percent of the chain score
    int topMargin = 0;      // the page's top margin, view units
    int leftTextEdge = 0;   // the page's left text edge, view units
    std::vector<TChainBar> bars;      // bars[0] the current measure, then the following ones
    int systemClefX = 0;              // x of the system's start clef (view units)
    int systemTop = 0;                // top of the system (view units)
    int systemBottom = 0;             // bottom of the system's last shown staff
    int barItemStaffTop = 0;          // top of the staff that carries the bar-level items
    int keySigX = 0;                  // x of the system's key signature (view units)
    std::uint16_t trackLineMap = 0x7C0;   // the track's line map
    bool linearView = false;
    bool showVoiceColors = false;     // items are drawn in their voices' colours
    int currentVoice = -1;            // -1: all voices are shown
    int stemLineUnits = 12;           // the engraver's stem width, page units
    int staffLineUnits = 12;          // the engraver's staff-line width, page units
    // The view switches of the staff's text-row handles.
    bool showChordRows = false;
    int numChordRows = 0;
    bool showLyricRow = false;
    int lyricLine = 0;                // current lyric line 0-7
    bool showSlashRow = false;
    bool showDynamicsRows = false;
    bool showTimeCodeRow = false;
    int timeCodeStaff = 0;            // number of the system's first shown staff
    bool rawHeads = false;            // the "RawHeads" preference: raw notes draw note heads
    int headWidth = 0;                // stored by the last drawn note or rest for its marks
    int stemInset = 0;                // from a head's edge to its stem, same
};

extern TChainView gChainView;

// The Edit menu's "Edit MIDI Data" mode: notes are drawn and hit as their
// performed heads, and measures draw their beat charts. Kept apart from the
// chain view (a view setting of the program, not of the drawing in
// progress); ResetChainView clears it too.
extern bool gEditMidiData;

// Brings the chain view back to "no score being drawn".
void ResetChainView();

// The x of a slot (0-1023) in the current measure (gCurBar, CBar::PosToX);
// without a measure on a system, spread evenly over the chain view's first
// measure, and 0 without one.
int ChainSlotToX (int slot);
// The x of a slot in the measure barOffset after the current one, measures
// of following systems lying right of the current system's end
// (CBar::PosToXAbs); past the score's last measure its right edge.
int ChainBarSlotToX (int barOffset, int slot);

// The x of a clock in the current measure, measured linearly over its length.
int ChainClockToX (int clock);
