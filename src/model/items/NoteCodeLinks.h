#pragma once

// The model's calls into the note code built above it.

#include "model/items/TItemSV.h"

#include <vector>

struct CBarItem;
struct CTrkBar;
struct TSlotEntry;

// What the measures, the score and the track-bar searches of the model ask
// of the note code built above them: a track-bar's opening key signature,
// the measuring and arranging of a track-bar on its measure's beat chart,
// the pauses a head's fermatas hold and the clock a voice reaches at a
// slot. The note links' install (InstallNoteLinks, notation/NoteLinks)
// fills them at start-up; while an entry is missing its step does nothing
// and its answer is "none".
struct TNoteCodeLinks
{
    // Puts the key signature (key, noKey) at the start of a track-bar.
    void (*addOpeningKeySig) (CTrkBar& trkBar, int key, bool noKey) = nullptr;
    // Raises each slot of a table of count entries to the room the
    // track-bar's items need there.
    void (*measureSlots) (CTrkBar& trkBar, TSlotEntry* table, int count) = nullptr;
    // Gives the track-bar's notes, rests and clefs the slots of their clocks
    // on the measure's beat chart.
    void (*arrangeItems) (CTrkBar& trkBar) = nullptr;
    // Whether arranging the track-bar reads more than it and its beat chart.
    bool (*arrangeReadsBeyond) (CTrkBar& trkBar) = nullptr;
    // The pauses (tenths of a second) that the fermatas of a note or rest
    // hold the music for, in the order of its marks.
    std::vector<int> (*headPauses) (const CBarItem& head) = nullptr;
    // The clock a voice of the track-bar reaches at a slot.
    int (*voiceClockAtSlot) (CTrkBar& trkBar, TItemSV filter, int slot) = nullptr;
};

extern TNoteCodeLinks gNoteCodeLinks;

// Removes the installed entries.
void ResetNoteCodeLinks();
