#pragma once

// The clef and key in effect at a slot of a track-bar, and the accidentals
// of its notes worked out from them: an accidental holds for the rest of the
// measure at the same staff position on the same staff, a note tied over the
// barline neither shows one nor starts the measure's state, and a key change
// inside the measure counts from its clock.
//
// Codes: clef index into gClefTable, key index into gKeyTable; accidental
// codes 0 none, 1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat.

struct CBarItem;
struct CTrkBar;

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

    // Recomputes the accidental code and its shown bit of every head part
    // of every note and raw note; heads that change are laid out again.
    void RedoAccidentals();

    // The accidental code a pitch needs at a written position under a key,
    // and the key's own accidental on that step (h); present is the part's
    // code before (kept where an enharmonic choice was made).
    static int GetRequiredAccidental (int key, int diatonic, int pitch, int present, int& keyAccidental);

private:
    CTrkBar& m_trkBar;
};
