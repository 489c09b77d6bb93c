#pragma once

// Track-bar services for lines and recording: the clock of a place in the
// measure, the playback levels of a hairpin from the dynamics and hairpins
// around it, the pitch shift and vertical place of ottava lines, recorded
// raw notes and their distribution over the two staves of a grand staff.
//
// Positions across measures: measure × 1024 + slot (hairpins), measure ×
// 65536 + clock (raw-note spans). Levels are MIDI velocities 0-127.

#include "model/items/TItemSV.h"

struct CBarItem;
struct CPage;
struct CTrack;
struct CTrkBar;
struct TMidiPendingNote;
struct TPlayback;
class CScore;

// What re-running the automatic collision avoidance needs of the modules
// that own it; each installs its entry. Without the preference entry the
// avoidance counts as switched off.
struct TCollisionLinks
{
    // Whether automatic collision avoidance is on (the preference).
    bool (*isAutomatic) () = nullptr;
    // Saves a track-bar (track, measure) for undo in the score's running
    // edit task; nothing when no task runs.
    void (*saveTrkBar) (CScore* score, int track, int measure) = nullptr;
    // Places a collision-aware item of a track-bar clear of the others.
    void (*avoidCollisions) (CTrkBar& trkBar, CBarItem& item) = nullptr;
    // Has a page measure its systems again.
    void (*fitSystems) (CPage& page) = nullptr;
};

extern TCollisionLinks gCollisionLinks;

// Removes the installed entries.
void ResetCollisionLinks();

// What applying playing techniques needs of the item and playback modules;
// without both entries nothing is applied.
struct TTechniqueLinks
{
    // Fills the 32-byte playback record of an expression or a symbol; false
    // when the item plays nothing.
    bool (*getPlayback) (const CBarItem& item, TPlayback& out) = nullptr;
    // Sends a playback record's technique switches for a track at once
    // (technique slot 0 with the record).
    void (*sendSwitches) (CTrack& track, const TPlayback& record) = nullptr;
};

extern TTechniqueLinks gTechniqueLinks;

// Removes the installed entries.
void ResetTechniqueLinks();

// What the ottava shift reads of an ottava line beyond its dispatched kind,
// bar span and end slot: its pitch offset, from the ottava item class
// (InstallItemLinks). Without it no ottava shifts.
struct TOttavaLinks
{
    int (*pitchOffset) (const CBarItem& ottava) = nullptr;
};

extern TOttavaLinks gOttavaLinks;

// Removes the installed entries.
void ResetOttavaLinks();

class CTrkBarServices
{
public:
    // Hairpin playback levels: values[0] start, values[3] middle, values[6] end.
    static constexpr int NUM_HAIRPIN_VALUES = 7;
    // A level this far (1024 per measure) past the hairpin's end only pulls
    // its end level half-way.
    static constexpr int NEAR_DISTANCE = 256;

    explicit CTrkBarServices (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // The clock at which a staff/voice reaches a slot: the end of the last
    // head left of it (a pickup measure starts late); with no head before
    // it, the slot's clock in the beat chart taken down to a whole beat.
    int GetVoiceClockAtSlot (TItemSV filter, int slot);

    // The clock a page x stands for in the measure: the clock of a head at
    // that slot, else a share of the way between the heads around it (on
    // any staff of the track); a place left of the note area answers its
    // (negative) slot, or 0 in the first measure.
    int XToClock (int x);

    // Sets a hairpin of this track-bar's start, end and (two-way) middle
    // levels from the dynamics and hairpins of its staff and voice around
    // it, then fills the levels between them. Unchanged when nothing
    // around it sets a level, or when the last item met is a hairpin
    // running the same way.
    void SetHairpinDynamics (CBarItem& hairpin);

    // The pitch offset (semitones) of the first ottava line of the item's
    // staff and voice, in this or an earlier measure, whose measures reach
    // this one; 0 when none does.
    int GetOttavaShift (const CBarItem& item);

    // A raw note (112) from a recorded note event on a staff of the track
    // (-1: 0): a quarter value, marked and flagged as recorded, spelled for
    // the clef and key at its place, its stem set from the track. False
    // when the item cannot be created.
    bool AddRawNote (const TMidiPendingNote& event, int staff);

    // The next lyric of a verse for the lyric cursor: from this track-bar
    // on, the first lyric of the filter and verse right of the slot (any
    // slot in later measures). outX gets the page x where its text starts,
    // running on across the systems before it; outCount the notes passed
    // before it. Null (outX and outCount as far as counted) after the last
    // measure.
    CTrkBar* FindNextLyricPos (TItemSV filter, int slot, int verse, int& outX, int& outCount);

    // Puts the track into the playing techniques in force at a slot: the
    // switches of every expression and symbol of the filter at or left of
    // the slot are sent, in buffer order.
    void ApplyTechniques (int slot, TItemSV filter);

    // Runs the automatic collision avoidance again (when it is on and the
    // shown score is not in the linear view) over the track-bar before this
    // one, those linked before it, and this one: each is saved for undo, its
    // collision-aware items lose their avoidance offsets and are placed
    // again; then the current page measures its systems.
    void RedoCollisions();

    // On a two-staff track (trackIndex -1: the score's current track),
    // sends the low raw notes to staff 1: per quantize cell (a value index
    // of gNoteDurations) the notes below the split pitch (splitPoint, or
    // where a wide gap opens in the chord), and any note overlapping one
    // more than an octave above it in this or a neighbouring measure.
    void SplitStaves (int trackIndex, int quantizeIndex, int splitPoint);

    // Fills a hairpin's values between start, middle and end in straight
    // lines, as the hairpin does it (gMarkedItemServices.interpolateHairpin).
    static void InterpolateHairpin (CBarItem& hairpin);

private:
    // Writes a raw note to staff 1 with the accidental and staff position
    // that the clef and key of that staff at its slot give.
    void MoveToLowerStaff (CBarItem& note);
    // Gives a raw note's first head the accidental and staff position that
    // the clef and key of the note's staff at its slot give its pitch.
    void SpellFirstHead (CBarItem& note);
    // The track's track-bar of a measure (this one for its own); null
    // outside the track.
    CTrkBar* TrkBarAt (int bar) const;
    // SplitStaves by cell: notes below the cell's split pitch move down.
    void MoveLowNotesPerCell (int grid, int splitPoint);
    // SplitStaves by overlap: notes under one an octave above move down.
    void MoveNotesUnderOctaves();

    CTrkBar& m_trkBar;
};
