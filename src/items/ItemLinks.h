#pragma once

// What the items of this folder ask of modules built above them: each
// module installs its entry (InstallProgramLinks); an empty entry skips the
// step.

struct TItemLinks
{
    // Hands a command id to the command router (a slur's 13072 "Edit
    // Playback", a tuplet's 13073 "Edit Tuplet").
    void (*doCommand) (int commandId) = nullptr;
};

extern TItemLinks gItemLinks;

// Empties the links and installs the track-bar's slur and tuplet entries
// (gMarkedItemServices) and note entry's tuplet entries (gTupletLinks).
void InstallItemLinks();
// Empties every link of this folder.
void ResetItemLinks();
