#pragma once

// What ties a note to the items hanging on it: the attached-items list its
// edits fill and the track-bar search that finds each linked item. The
// search is reached through gNoteLinkFinder (FindNoteLink after the reset),
// so that tests can put a search of their own in its place.

#include <vector>

struct CBarItem;
struct CRawNote;
struct CTrkBar;

// What a search looks for, seen from the note.
enum class TNoteLink
{
    BEAM,           // a beam holding the note
    SLUR_IN,        // a slur ending on the note ("startSlur")
    SLUR_OUT,       // a slur starting on it ("endSlur")
    BEND_IN,        // a bend or slide ending on the note ("startBend")
    BEND_OUT,       // one starting on it ("endBend")
    TUPLET,         // a tuplet of the note's staff and voice over its slot
    TIE_IN,         // the tie ending on head part `part`
    TIE_OUT,        // the tie starting on it
    GLISS_IN,
    GLISS_OUT,
    SLIDE_IN,       // a bend of kind 32 ending on the head part
    SLIDE_OUT,
};

// Finds the first item of the kind, skipping deleted items, searching from
// trkBar (items of a neighbouring track-bar may be answered; foundIn then
// names it, else it is trkBar). Null when there is none.
using TNoteLinkFinder = CBarItem* (*) (CTrkBar& trkBar, const CRawNote& note, TNoteLink link, int part,
                                       CTrkBar*& foundIn);
extern TNoteLinkFinder gNoteLinkFinder;

// The search itself: the track-bar searches (CTrkBarSearch) answer the
// beam, slurs, bends, ties, glissandi and slides, reporting where they found
// the item while gFoundTrkBar stays as the caller had it; a tuplet holds the
// note when it runs over its slot in its staff and voice, ending after it or
// in a later measure.
CBarItem* FindNoteLink (CTrkBar& trkBar, const CRawNote& note, TNoteLink link, int part, CTrkBar*& foundIn);

// One entry of an attached-items list.
struct TAttachedItem
{
    int part = 0;                  // head part; 0 for items of the whole note
    CBarItem* item = nullptr;
    CRawNote* note = nullptr;
    CTrkBar* trkBar = nullptr;     // the track-bar holding the item
};

// A list of the items hanging on notes, of a fixed capacity (at most
// CAPACITY); entries past it are dropped silently, none is entered twice.
// The entries grow with the items listed, so that an empty list costs
// nothing to make.
struct TAttachedItems
{
    static constexpr int CAPACITY = 1204;

    int capacity = CAPACITY;       // the entries used, at most CAPACITY
    int count = 0;                 // the size of entries
    std::vector<TAttachedItem> entries;

    // Adds an entry unless the item is listed or the list is full; true
    // when it was added.
    bool Add (int part, CBarItem* item, CRawNote* note, CTrkBar* trkBar);
    // Whether the item is listed.
    bool Contains (const CBarItem* item) const;
};

// Removes the search (no note links are found until one is installed) and
// the model's entries into the note code (gNoteCodeLinks).
void ResetNoteLinks();
// Puts FindNoteLink in place and answers the model's entries into the note
// code (key signatures, track-bar layout, fermata pauses, voice clocks);
// part of InstallProgramLinks.
void InstallNoteLinks();
