#pragma once

// What the items of this folder ask of modules built above them: each
// module installs its entry (InstallProgramLinks); an empty entry skips the
// step.

struct TDragStep;

struct TItemLinks
{
    // Hands a command id to the command router (a slur's 13072 "Edit
    // Playback", a tuplet's 13073 "Edit Tuplet").
    void (*doCommand) (int commandId) = nullptr;
    // The drag task's reading of its pointer for one step: the score's
    // measure under it, the slot there and the pointer's distance from
    // that slot's x in offset units; false when it lies over no measure.
    // An ottava's end follows it.
    bool (*barUnderPointer) (const TDragStep& step, int& bar, int& slot, int& offset) = nullptr;
};

extern TItemLinks gItemLinks;

// Empties the links and installs the track-bar's slur and tuplet entries
// (gMarkedItemServices), its ottava entries (gOttavaLinks) and note entry's
// tuplet entries (gTupletLinks).
void InstallItemLinks();
// Empties every link of this folder.
void ResetItemLinks();
