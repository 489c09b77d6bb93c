#pragma once

// The clef and key in effect at a slot of a track-bar, and the accidentals
// of its notes worked out from them: an accidental holds for the rest of the
// measure at the same staff position on the same staff, a note tied over the
// barline neither shows one nor starts the measure's state, and a key change
// inside the measure counts from its clock.
//
// Codes: clef index into gClefTable, key index into gKeyTable; accidental
// codes 0 none, 1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat.

#include <array>

struct CBarItem;
struct CLine;
struct CStaff;
struct CTrkBar;

// Respells one item of a track-bar for a key change (old key, new key, the
// clef in effect, the re-spell switch); installed by the note module. While
// it is missing the items keep their spelling and only the accidentals are
// worked out again.
extern void (*gRespellItemForKey) (CBarItem& item, int oldKey, int newKey, int clef, bool respell);

class CTrkBarKeys
{
public:
    // Staves of the accidental state (the head part's staff field, 3 bits).
    static constexpr int NUM_STAVES = 8;
    // Staff positions of the accidental state, centred on middle C.
    static constexpr int NUM_POSITIONS = 256;
    // Staff selectors of GetClefAndKey beside 0-2.
    static constexpr int FIRST_STAFF_SELECTOR = 3;
    static constexpr int LAST_STAFF_SELECTOR = 5;

    explicit CTrkBarKeys (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // The clef and key in effect at a slot on a staff of the track (0-2; 3
    // the first staff; 5 the track's last): from the track's staff in the
    // system, then the clefs of that staff and the key signatures (not the
    // courtesy ones) of the system's measures up to this one. Answers the
    // slot of the first change right of the slot in this track-bar, else
    // this measure's number. outKeySig (may be null) gets the key
    // signature in force, or keeps its value when none is met.
    int GetClefAndKey (int slot, int staffSelector, int& outClef, int& outKey, CBarItem** outKeySig);

    // Where a walk of GetClefAt stopped: the clef of one staff row and the
    // key in force at the end of a measure, with what they were found under
    // (the track-bar of that measure, its system and the system's first
    // measure, the track's staff there and its own clef and key); bar -1:
    // nothing walked.
    struct TClefRun
    {
        int bar = -1;
        int clef = 0;
        int key = 0;
        int row = -1;
        const CTrkBar* trkBar = nullptr;
        const CLine* line = nullptr;
        int firstBar = -1;
        const CStaff* staff = nullptr;
        int staffClef = -1;
        int staffKey = -1;
    };
    // A run for each staff a head part can name.
    using TStaffRuns = std::array<TClefRun, NUM_STAVES>;

    // The clef and answer of GetClefAndKey at a slot, the walk going on
    // from the run when the run stopped in an earlier measure of the same
    // system, track and staff row (else from the system's start); the run
    // then stops at the end of the measure before this one. So a reader
    // that goes from measure to measure walks each measure once. The
    // caller starts its runs again when a clef item of the measures a run
    // went through was added, removed or changed.
    int GetClefAt (TClefRun& run, int slot, int staffSelector, int& outClef);

    // GetClefAt with the key too: the caller also starts its runs again
    // when a key signature of those measures changed.
    int GetClefAndKeyAt (TClefRun& run, int slot, int staffSelector, int& outClef, int& outKey);

    // Recomputes the accidental code and its shown bit of every head part
    // of every note and raw note; heads that change are laid out again.
    // With runs (one a staff, kept as GetClefAndKeyAt keeps them) the clefs
    // and keys at the measure's start are walked on from them.
    void RedoAccidentals (TStaffRuns* runs = nullptr);

    // After the clef of a staff (0-7) changed at a slot, keeps the pitches
    // of the notes from that slot on by moving their written positions,
    // through the following measures until the next clef of that staff;
    // systems that start on the way take the clef. Notes tied in from a
    // note that did not move stay as they are. Nothing for drum tracks.
    void ApplyClefChange (int slot, int staff, int oldClef);

    // Replaces the key signature at the start of the track-bar (its voice
    // 0 clock) with one of the key (flag bits: c warning, a before the bar,
    // b the cancel type) and respells this and the following measures up
    // to lastBar. Drum and tablature tracks: true, nothing changes. False
    // when no signature could be made.
    bool AddKeySig (int slot, int lastBar, int key, bool noKey, bool respell, bool beforeBar, int cancelType,
                    bool warning, bool courtesy, int color);

    // Respells the items of this and the following track-bars up to
    // lastBar for a key change: later key signatures of the track go (the
    // bar line before each loses its kind 1), systems that start on the
    // way take the key, stems of lone voices are set again, forced
    // accidentals are released, the accidentals worked out again.
    void RespellForKey (int lastBar, int newKey, int oldKey, bool respell);

    // The measure of the next clef (of the same staff) or key signature
    // after an item of this track-bar, in this or a later track-bar of the
    // track; -1 when there is none.
    int FindNextChangeBar (const CBarItem& change);

    // The measures a clef or key change of the current track-bar governs:
    // from its own to the one of the next change (a clef: of its staff);
    // without one, a clef reaches the last measure, a key signature only
    // its own.
    static void GetAffectedBars (const CBarItem& change, int& first, int& last);

    // The score's measures recalculated, then the current track-bar's
    // clocks and accidentals.
    static void RecalcCurrent();

    // The accidental code a pitch needs at a written position under a key,
    // and the key's own accidental on that step (h); present is the part's
    // code before (kept where an enharmonic choice was made).
    static int GetRequiredAccidental (int key, int diatonic, int pitch, int present, int& keyAccidental);

private:
    // The walk of GetClefAndKey and GetClefAt (run may be null).
    int WalkClefAndKey (TClefRun* run, int slot, int staffSelector, int& outClef, int& outKey, CBarItem** outKeySig);

    CTrkBar& m_trkBar;
};
