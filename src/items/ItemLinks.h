#pragma once

// What the items of this folder ask of modules built above them: each
// module installs its entry (InstallProgramLinks); an empty entry skips the
// step.

#include <cstdint>

// Where a part score's alteration of an item is kept in the main score: the
// item's type, its alteration index, and the key (the main score's index of
// the track, the measure, the item's voice and its alteration id).
struct TAlterationKey
{
    int type = 0;
    int alterIndex = 0;
    int track = -1;
    int bar = 0;
    int voice = 0;
    int alterId = 0;
};

struct TItemLinks
{
    // Hands a command id to the command router (a slur's 13072 "Edit
    // Playback", a tuplet's 13073 "Edit Tuplet").
    void (*doCommand) (int commandId) = nullptr;
    // Finds or makes the main score's part-alteration item of a key and
    // stores count values in it (the measure's bar marker).
    void (*setBarMarker) (const TAlterationKey& key, const std::int16_t* values, int count) = nullptr;
};

extern TItemLinks gItemLinks;

// Empties the links and installs the track-bar's slur, tuplet and hairpin
// entries (gMarkedItemServices), note entry's tuplet entries (gTupletLinks)
// and the playing-technique entry that answers expressions (gTechniqueLinks).
void InstallItemLinks();
// Empties every link of this folder.
void ResetItemLinks();
