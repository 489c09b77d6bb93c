#pragma once

// Searches of a track-bar's items by clock and slot, and the length of a
// tie chain across measures.
//
// Slots 0-1023 across the measure's note area; clocks 480 per quarter.
// Filters are TItemSV pairs (-1 halves match any, except where said).

#include "model/items/ItemTypes.h"
#include "model/items/TItemSV.h"

#include <vector>

struct CBarItem;
struct CTrkBar;
struct CTieType;

// The track-bar in which the last search across measures that says so
// found its item (the spanner searches); a failed search leaves it
// unchanged. Null at start-up.
extern CTrkBar* gFoundTrkBar;

// Brings gFoundTrkBar back to null.
void ResetTrkBarSearchGlobals();

// A measure and a clock in it (the ends of a tie chain).
struct TBarClock
{
    int bar = 0;
    int clock = 0;
};

// The ends of a spanning item as its record gives them.
struct TSpan
{
    int endBar = 0;       // bars from the item's measure to its end's
    int endSlot = 0;
    int startStaff = 0;
    int endStaff = 0;
};

// One entry of the list of slurs passing over a head.
struct TSlurOver
{
    int tag = -32767;
    CBarItem* slur = nullptr;
    CBarItem* head = nullptr;
    CTrkBar* trkBar = nullptr;   // where the slur was found
};

class CTrkBarSearch
{
public:
    // The head index that stands for any head part.
    static constexpr int ANY_HEAD = -32767;
    // The type of FindSpannerFrom/To that stands for any bend-like item,
    // hairpin or slur (the end-of-bar code, which no spanner has).
    static constexpr TItemType ANY_SPANNER = EOB_OBJ;
    // How many measures CollectSlursOver looks back at most.
    static constexpr int SLUR_LOOK_BACK = 17;

    explicit CTrkBarSearch (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // --- Within this track-bar (none of these sets gFoundTrkBar)

    // The first item of the filter of a type (0 any) at a clock.
    CBarItem* FindItemAtClock (TItemSV filter, TItemType type, int clock);
    // The first item of the filter, clock and type; a lyric must also be of
    // the verse (-1 any).
    CBarItem* FindItem (TItemSV filter, int clock, TItemType type, int verse);
    // The first note or rest of exactly the filter's staff (-1 is no
    // wildcard there) and voice, of a grace state, at a clock.
    CBarItem* FindHeadAtClock (TItemSV filter, int clock, bool grace);
    // The first item of the filter (type 0 any) whose slot lies in
    // [slot - tolerance / 2, slot + 3 × tolerance / 2].
    CBarItem* FindItemNearSlot (TItemSV filter, int slot, int tolerance, TItemType type);
    // The first note or rest (notes only when asked) of exactly the filter's
    // staff and of its voice whose slot lies in [slot - tolerance / 2,
    // slot + 2 × tolerance]; a note drawn right of its slot is tried again
    // one music-font size further right (nothing further while the
    // measure's note area has no width).
    CBarItem* FindHeadAtSlot (TItemSV filter, int slot, int tolerance, bool notesOnly);
    // The note or rest (notes only when asked) nearest to a slot; the first
    // of equally near ones.
    CBarItem* FindNearestHead (TItemSV filter, int slot, bool notesOnly);
    // The lyric of a verse nearest to a slot; the first of equally near ones.
    CBarItem* FindNearestLyric (TItemSV filter, int slot, int verse);
    // The next note of the item's filter behind the item in the buffer.
    CBarItem* GetNextNoteAfter (CBarItem& item);
    // Appends the notes and rests of the item's filter from its slot to its
    // end slot (inclusive).
    void CollectHeadsInRange (CBarItem& item, std::vector<CBarItem*>& out);

    // --- Spanners starting at a note, in this track-bar (slot = the note's)

    CBarItem* FindSlurFrom (CBarItem& note);
    // head: the head part whose position the start must have (ANY_HEAD).
    CBarItem* FindGlissandoFrom (CBarItem& note, int head);
    CBarItem* FindBendFrom (CBarItem& note, int head);
    // FindBendFrom, kept only for a pitch bend (a slide).
    CBarItem* FindPitchBendFrom (CBarItem& note, int head);
    // The tie of the head's pitch starting at its position (with
    // alternative, the stored start position may match instead).
    CBarItem* FindTieFrom (CBarItem& note, int head, bool alternative);
    // An item of a type, or (ANY_SPANNER) any bend-like item, hairpin or slur.
    CBarItem* FindSpannerFrom (CBarItem& note, TItemType type);

    // --- Spanners ending at a note: this track-bar, then each earlier one
    // down to measure 0 (its measure plus its bar span is this measure, its
    // end slot the note's slot)

    // Voice and end staff of the note; retryAnyVoice runs again with any voice.
    CBarItem* FindSlurTo (CBarItem& note, bool retryAnyVoice);
    CBarItem* FindGlissandoTo (CBarItem& note, int head);
    CBarItem* FindBendTo (CBarItem& note, int head);
    CBarItem* FindPitchBendTo (CBarItem& note, int head);
    // The tie of the head's pitch ending at its position.
    CBarItem* FindTieTo (CBarItem& note, int head);
    CBarItem* FindSpannerTo (CBarItem& note, TItemType type);

    // --- From a spanning item to its notes

    // The note where a beam, tuplet or tie-like item starts, in this track-bar.
    CBarItem* FindStartNote (CBarItem& item);
    // The note where it ends, bar span measures on (the span first clamped
    // to the score's last measure and written back); a slur that finds
    // nothing tries again with any voice.
    CBarItem* FindEndNote (CBarItem& item);
    // The same with rests allowed.
    CBarItem* FindEndHead (CBarItem& item);
    // The note at the other end of a spanning item: its end (backward false,
    // bar span measures on, the span clamped) or its start (this track-bar,
    // then the one before). Ties, glissandi and pitch bends need a head part
    // at the end's (start's) staff and position carrying their in-bit
    // (out-bit); head receives it. Other kinds: head 0.
    CBarItem* FindTiedHead (CBarItem& item, int& head, bool backward);

    // --- Beams and tuplets

    // The beam of a note or rest; a head with its cross-beam bit looks back
    // through the earlier measures.
    CBarItem* FindBeam (CBarItem& head);
    // On the current track-bar: the beam starting at the head (none for a
    // cross-beam head).
    static CBarItem* FindBeamAt (CBarItem& head);
    // On the current track-bar: the beam ending at the head.
    static CBarItem* FindBeamEndingAt (CBarItem& head);
    // The first tuplet of the head's filter over its clock.
    CBarItem* FindTuplet (CBarItem& head);
    // The first tuplet of the filter over a slot.
    CBarItem* FindTupletAtSlot (int slot, TItemSV filter);

    // --- Tie chains

    // The note the head's tie leads to; head becomes its head part;
    // gFoundTrkBar its track-bar.
    CBarItem* FindNextTiedNote (CBarItem& note, int& head);
    // The note the head's tie comes from; head becomes its head part;
    // gFoundTrkBar its track-bar.
    CBarItem* FindPrevTiedNote (CBarItem& note, int& head);
    // Clocks from a head part's start to the end of the last note of its
    // tie chain, following the tie bits through the next measures; the
    // note's value (or, usePerformed, the part's performed length) ends a
    // head. The chain ends at a part without its tie-out bit, at a measure
    // without the next note, or at the score's last measure.
    int GetTiedEndClock (CBarItem& note, int headIndex, bool usePerformed);
    // The first and last note of the head's tie chain (measure and clock;
    // the end clock is the last head's end), answering the chain's length in
    // clocks. Links each track-bar it visits and this one again at the end.
    int GetTieChainSpan (CBarItem& note, int headIndex, TBarClock& start, TBarClock& end);

    // --- Across measures by position (measure, when given, receives the
    // measure of the track-bar searched; without it the search stays here)

    CBarItem* FindNextNote (TItemSV filter, int slot, int* measure);
    CBarItem* FindPrevNote (TItemSV filter, int slot, int* measure);
    CBarItem* FindPrevItemOfType (TItemSV filter, int slot, TItemType type, int* measure);
    // The next (previous) note or rest; forward goes one measure on even
    // without a measure out-parameter. Only the context's current voice
    // counts unless it takes every voice.
    CBarItem* FindAdjacentHead (TItemSV filter, int slot, int* measure, bool forward);
    // The next item of the item's filter and type right of its slot, through
    // all following measures (notes of the same grace state).
    CBarItem* FindNextLikeItem (CBarItem& item, int& measure);
    // The next place for a lyric of a verse right of the slot: a lyric met
    // first, else the next note (tied-in notes passed over with skipTied).
    CBarItem* FindNextLyricSlot (TItemSV filter, int slot, int verse, int* measure, bool skipTied);
    // The backward twin.
    CBarItem* FindPrevLyricSlot (TItemSV filter, int slot, int verse, int* measure, bool skipTied);
    // The first lyric of the verse in the nearest measure back that has one.
    CBarItem* FindPrevLyric (TItemSV filter, int slot, int verse, int* measure);
    // Adds the slurs passing over a head (the list keeps its capacity);
    // true when one was met.
    bool CollectSlursOver (CBarItem& head, std::vector<TSlurOver>& list, std::size_t capacity);
    // The notes and rests of a beam level (0 the primary), from this
    // measure through the beam's span.
    void CollectBeamHeads (CBarItem& beam, int level, std::vector<CBarItem*>& out);
    // Clocks from a head part to the next note or rest of the item's filter.
    int GetTimeToNextHead (CBarItem& item, int headIndex);

    // Whether a note is drawn right of its slot (shifted right, or its first
    // head right of a stem that does not point up).
    static bool IsDrawnRight (const CBarItem& item);
    // One music-font size of the track's staff in note-area positions
    // (1024ths of the measure's note area); 0 while the area has no width.
    int GetRightShift() const;

    // The spanner block of an item when it is a spanner whose record holds
    // it (slurs, ties, tuplets, glissandi, bends, barres, pedals, groups).
    static CTieType* AsSpanner (CBarItem& item);
    // The ends of a spanning item: from its spanner block, a hairpin's
    // fields, or its own operations.
    static TSpan GetSpan (CBarItem& item);

private:
    // The track-bar at an offset from this one in its track; null outside.
    CTrkBar* Sibling (int offset) const;
    // The items of a type starting at the note's slot in this track-bar
    // that pass the test.
    template <typename TTest>
    CBarItem* FindFromNote (CBarItem& note, TItemType type, TItemSV filter, TTest test);
    // The items of a type ending at a slot in this measure, searched here
    // and back to measure 0.
    template <typename TTest>
    CBarItem* FindToNote (CBarItem& note, TItemType type, TItemSV filter, TTest test);
    // Glissandi and bends by the head's position, at either end.
    CBarItem* FindFromHead (CBarItem& note, int head, TItemType type);
    CBarItem* FindToHead (CBarItem& note, int head, TItemType type);
    // The bend when it is a slide; else null with gFoundTrkBar put back.
    CBarItem* KeepPitchBend (CBarItem* bend);
    // Visits this track-bar and, with a measure out-parameter, the following
    // (forward) or earlier ones until the visit answers an item; each visit
    // gets the slot limit (the slot here, every slot elsewhere).
    template <typename TVisit>
    CBarItem* AcrossMeasures (int slot, int* measure, bool forward, TVisit visit);
    // Clamps a span to the track's last measure (written back); false for
    // a negative span.
    bool ClampSpan (CBarItem& item, TSpan& span);
    // The end search shared by FindEndNote and FindEndHead.
    CBarItem* FindEnd (CBarItem& item, bool restsToo);

    CTrkBar& m_trkBar;
    CTrkBar* m_savedFound = nullptr;   // gFoundTrkBar before a pitch-bend search
};
