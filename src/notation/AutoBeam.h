#pragma once

// Automatic beaming: which notes of a voice share a beam, by the meter's
// beat groups (beat-bound beams) or as collected by a caller (a user's
// selection), and the beam items that join them with their levels
// (primary, secondary, fractional, tuplet numbers, tremolo strokes).
//
// The module keeps its working state in one program-wide context
// (gBeamContext). Every caller first calls InitAutoBeam, then AutoBeam,
// BeamCollectedNotes or UpdateBeam. The context holds pointers into item
// buffers that any insertion invalidates: callers initialise it again for
// each track-bar. Clocks are 480 per quarter; slots 0-1023 in a bar.

#include "model/items/TItemSV.h"
#include "music/PitchTables.h"

#include <vector>

class CScore;
struct CBar;
struct CBarItem;
struct CBeam;
struct CRawHead;
struct CTrkBar;

// An item of the beaming lists with the track-bar it lies in.
struct TBeamEntry
{
    CBarItem* item = nullptr;
    CTrkBar* trkBar = nullptr;
};

// The beaming context.
struct TBeamContext
{
    static constexpr int MAX_ITEMS = 256;
    static constexpr int MAX_BEAMS = 128;
    static constexpr int WORK_SIZE = 1024;

    // Where the notes are.
    CTrkBar* trkBar = nullptr;
    CBar* bar = nullptr;
    CScore* score = nullptr;
    int track = 0;

    // Mode.
    bool beatBound = false;
    int tremolo = 0;            // tremolo strokes, 0 none
    bool fixedGrace = false;
    bool gracePass = false;
    bool freeStem = true;
    bool notationMode = false;
    // Set by edit tasks that rebuild beams without changing stems (adding
    // dots or tuplets): beams keep the first note's stem side.
    bool keepStems = false;
    // Set while a stem-flip task runs: grace beams keep their notes' side.
    bool flippingStems = false;

    // The items AutoBeam collected, and where the grouping reads.
    std::vector<TBeamEntry> items;
    int readPos = 0;
    // The members of the beam being built.
    std::vector<TBeamEntry> notes;
    int graceMet = 0;

    // The beat-group cursor.
    int groupIndex = 0;
    int groupUnits = 0;
    int unitClocks = 240;
    int unitLevel = 1;
    int groupStart = 0;
    int groupEnd = 0;
    int firstGroupClocks = 0;
    int pulseClocks = CLOCKS_PER_QUARTER;
    int window16 = 0;           // sixteenth breaks: window length and end
    int window16End = 0;
    int window32 = 0;           // thirty-second breaks
    int window32End = 0;

    // Set by SetTupletSubdivision.
    int tupletSpan = 0;
    int tupletUnit = 0;
};

extern TBeamContext gBeamContext;

// Set while an edit task rebuilds a track-bar's rhythm and beams the voice
// again at the end: a beam deleted on the way leaves its members' stem
// directions to that beaming. Reset with the beaming module's globals.
extern bool gBatchRelayout;

// Brings the context back.
void ResetAutoBeamGlobals();
// Installs the beaming entries of the track-bar's marked-item pass; part
// of InstallProgramLinks.
void InstallAutoBeamLinks();

// Prepares the context for a track-bar (made current); answers the grace pass flag.
bool InitAutoBeam (CScore* score, CTrkBar& trkBar, bool beatBound, int tremolo, bool gracePass);

// The beat-group cursor at a clock of the context's bar.
void InitBeatGroups (int clock);
// Steps to the next group; its length in clocks.
int NextBeatGroup();

// Beams the notes and rests of the filter from one clock to another
// (0x7fff: the bar's end) in the context's track-bar.
void AutoBeam (int track, TItemSV filter, int from, int to);

// One member as the tuplet subdivision sees it: its dotted duration in
// clocks, its value index and its tuplet number (0 outside a tuplet).
struct TSubdivisionMember
{
    int duration = 0;
    int valueIndex = 0;
    int tupletTop = 0;
};

// Where secondary beams of a group are cut: the tuplet span and unit in
// clocks and the beam's firstSecondary.
struct TTupletSubdivision
{
    int span = 0;
    int unit = 0;
    int firstSecondary = 1;
};

// The span covers the group in tuplets of its shortest value; a group of
// two tuplets of six shortest values each, with equal values where they
// meet, is cut in two (firstSecondary 2). A non-zero firstSecondary stays.
TTupletSubdivision SetTupletSubdivision (const std::vector<TSubdivisionMember>& members, int firstSecondary);

// Groups the collected items and inserts a beam for each group; false when
// a beam could not be inserted (the beams inserted before stay).
bool BeamCollectedNotes (bool markNew);

// Builds a beam over the context's note list into a zeroed work buffer of
// WORK_SIZE bytes; the number of level records (0: no beam).
int BuildBeam (CBeam& work);

// Rebuilds a beam over its members (flags bit 0: place it again, bit 1:
// it may choose its stem side). Answers where the beam now lies (deleted
// when too few members remain). Throws TError 2 when its record cannot
// grow.
CBeam* UpdateBeam (CBeam& beam, int flags);

// The members of a beam into the context's note list.
void CollectBeamNotes (CBeam& beam);

// The beam a head with the beam bit belongs to, looked for in the head's
// track-bar and the earlier ones of its track; null when there is none.
// The beam's track-bar goes to outTrkBar.
CBeam* FindBeam (CTrkBar& trkBar, const CBarItem& head, CTrkBar** outTrkBar = nullptr);
