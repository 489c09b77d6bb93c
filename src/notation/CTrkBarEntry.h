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

#include "notation/TTupletInfo.h"
#include "model/items/TItemSV.h"

struct CBarItem;
struct CTrkBar;
struct TScoreContext;

// The clock of the last insertion; rest filling may hide rests before it.
extern int gInsertClock;

// Brings gInsertClock back to 0.
void ResetNoteEntryGlobals();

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
    // Makes a tuplet item from a description through the tuplet class
    // (gTupletLinks): filled from the description, applied to its members
    // and fitted with the engraver's "tupletSide". The tuplet where it lies
    // once its members have moved; null when no record could be made.
    CBarItem* CreateTuplet (const TTupletInfo& info);

    // The search tolerance around a slot, in slots: for notes from the view's
    // zoom and the staff's size, for rests from its music-font size; a
    // quarter of the note tolerance for grace notes.
    int GetTolerance (bool rest, bool grace) const;
    // The width of a head in staff spaces, as notes draw it.
    static constexpr float HEAD_WIDTH_IN_SPACES = 1.18f;
    // The note or rest of a staff and voice, grace or not, whose head is
    // drawn over a slot (a click on it), or null.
    CBarItem* FindHeadUnderSlot (TItemSV sv, int slot, bool grace);

private:
    // The request's voice and drum-map state from before an entry.
    struct TVoiceState
    {
        int voice = 0;
        int drumPending = 0;
    };
    // What a note entry learns about the new note, step by step.
    struct TNoteEntry
    {
        int staff = 0;
        int voice = 0;
        int clock = 0;
        int value = 0;              // value index of the new note
        bool grace = false;
        bool chord = false;         // the note joined a chord
        bool hadBeam = false;       // the note had a beam when made
        bool tupletAtSlot = false;  // a tuplet lies at the note's slot
    };
    // The members of a tuplet group: its last head and how many heads.
    struct TTupletMembers
    {
        CBarItem* last = nullptr;
        int count = 0;
    };

    // The request's voice state before an entry.
    static TVoiceState SaveVoice (const TScoreContext& ctx);
    // Gives the request its voice state back.
    static void RestoreVoice (TScoreContext& ctx, const TVoiceState& saved);
    // Insertion clock, clef, key, Ctrl voice and drum-map voice of a note request.
    void PrepareNoteRequest (TScoreContext& ctx);
    // The voice, occupant and chord test of a note; false for a refused chord.
    bool ChooseVoice (TScoreContext& ctx, bool grace, CBarItem*& occupant, bool& chord);
    // The head at the clicked slot that a note would replace or join.
    CBarItem* FindOccupant (TScoreContext& ctx, TItemSV sv, int tolerance, bool grace);
    // The width of the track-bar's note area in view units.
    int GetNoteAreaWidth() const;
    // Whether a voice has no room for the request's note.
    bool IsVoiceTaken (const TScoreContext& ctx, TItemSV sv, const CBarItem* occupant, bool grace);
    // Drops or refits the new note's beam; whether it had one.
    bool ReleaseBeam (CBarItem& note, int valueIndex);
    // Drops or refits the new note's tuplet, then fills the voice's rests.
    void RefitTupletAndRests (CBarItem& note, const TNoteEntry& entry);
    // Completes the tuplet of a tuplet note; false when one could not be made.
    bool CompleteNoteTuplet (TScoreContext* ctx, TNoteEntry& entry);
    // Completes the request's tuplet found at a slot of the voice.
    bool CompleteTupletAtSlot (TScoreContext* ctx, int slot, TItemSV sv);
    // Beams, refits and sets stems after a note entry.
    void RebeamAfterEntry (const TScoreContext& ctx, const TNoteEntry& entry);
    // The length of the beam group a new note is beamed from, by the meter's
    // bottom number and first beam pattern group (in eighths).
    int BeamGroupLength (int botNum, int firstPattern, const TNoteEntry& entry, int requestValue);
    // Moves the request on to a clock when the cursor advances.
    void AdvanceCursor (TScoreContext& ctx, double clock);
    // Replaces a new note's occupant; how far later items move on.
    double ReplaceOccupant (CBarItem& occupant, TScoreContext& ctx, int valueIndex, double length);
    // Drops the rests at a new note's clock and moves later items on.
    void MakeRoomForNote (TItemSV sv, double clock, bool shifting, double shift);
    // Makes and fills the new note record of the request.
    CBarItem* CreateNote (const TScoreContext& ctx, bool select);
    // The clock and length of a new rest, replacing the head it was put on.
    double PlaceRest (TScoreContext& ctx, TItemSV sv, int valueIndex, bool grace);
    // Moves the items after a new rest on by its length; rests go.
    void ShiftLaterItems (TItemSV sv, int clock, double length);
    // Makes and fills the new rest record of the request.
    CBarItem* CreateRest (const TScoreContext& ctx, TItemSV sv, int clock, bool select);
    // Drops or refits the tuplet at a new rest; whether there was one.
    bool RefitRestTuplet (CBarItem& rest, TItemSV sv);
    // The head that starts a tuplet group.
    CBarItem* FindFirstTupletMember (TItemSV sv, int startClock, int actual);
    // The heads of a tuplet group from its first member to its end clock.
    TTupletMembers CollectTupletMembers (CBarItem& first, TItemSV sv, int end);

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
