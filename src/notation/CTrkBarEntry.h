#pragma once

// Note and rest entry into a track-bar: one note or rest, entered with the
// mouse, the computer keyboard or a MIDI keyboard, put into the current
// track-bar at the request's slot and clock. A note joins a chord, replaces
// what occupies its time, moves to a free voice or is refused; the measure
// is left consistent (clocks, accidentals, beams, tuplets, stems, rests).
//
// The request is a TScoreContext (its insertion fields, slot m_hPos, clock
// m_clock, voice m_voice, staff m_staff); clock, slot and voice are written
// back. The caller has made the track-bar current (CTrkBar::LinkChain).
// Clocks 480 per quarter; slots 0-1023.

#include "model/items/TItemSV.h"

struct CBarItem;
struct CTrkBar;
struct TScoreContext;

// The clock of the last insertion; rest filling may hide rests before it.
extern int gInsertClock;

// Brings gInsertClock back to 0.
void ResetNoteEntryGlobals();

// What a new tuplet covers.
struct TTupletInfo
{
    int voice = 0;
    int actual = 0;         // notes played in the tuplet's time
    int normal = 0;         // notes whose time they take
    int startClock = 0;
    int startSlot = 0;
    int staff = 0;
    int endSlot = 0;
    int numItems = 0;       // notes and rests covered
};

class CTrkBarEntry
{
public:
    // The most notes and rests a new tuplet takes in.
    static constexpr int MAX_TUPLET_ITEMS = 128;
    // Click positions (staff positions) that count as on or near the staff.
    static constexpr int CLICK_RANGE = 49;

    explicit CTrkBarEntry (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Inserts the request's note; false when it was refused (alert sound) or
    // a needed item could not be made.
    bool InsertNote (TScoreContext* ctx, bool select);
    // Inserts the request's rest (value index 9-17, taken modulo 9).
    bool InsertRest (TScoreContext* ctx, bool select);
    // Adds the request's head to a note; the note where it now lies, or null.
    CBarItem* AddNoteToChord (CBarItem* note, TScoreContext* ctx, bool select);
    // Makes a new note for the request, replacing or shifting what occupies
    // its time; occupant is the note or rest at the insertion point, or null.
    CBarItem* InsertNewNote (CBarItem* occupant, TScoreContext* ctx, bool select);
    // Turns a note, and the notes of its voice that follow within
    // newDuration clocks of its clock, into rests in place; answers the first.
    CBarItem* NotesToRests (CBarItem* note, int newDuration);
    // Completes the tuplet the request's note or rest begins or continues:
    // a given tuplet's end follows its members, a new one is made over the
    // items of one group. False when a needed tuplet could not be made.
    bool CompleteTuplet (TScoreContext* ctx, CBarItem* tuplet, int actual, int normal);
    // Makes a tuplet item from a description and marks its members.
    CBarItem* CreateTuplet (const TTupletInfo& info);

    // The search tolerance around a slot, in slots: for notes from the view's
    // zoom and the staff's size, for rests from its music-font size; a
    // quarter of the note tolerance for grace notes.
    int GetTolerance (bool rest, bool grace) const;

private:
    // Finds the note this call inserted (of the staff and voice, at the
    // clock, of the grace state), after buffer changes moved it.
    CBarItem* FindInsertedNote (int staff, int voice, int clock, bool grace);
    // Where a new head of a length goes in its voice when nothing occupies
    // its place: a head that would end past the bar moves back to end with
    // it; in an empty voice a whole note goes to the start, a half note no
    // later than the bar's second half, and one longer than the bar
    // (fullLength) to the clock of its slot on the beat chart.
    double PlaceInVoice (TItemSV sv, double clock, int valueIndex, double length, double fullLength, bool tuplet, int slot);
    // The clock of a slot from the beat chart for a note longer than the bar.
    int SlotToChartClock (int slot) const;

    CTrkBar& m_trkBar;
};
