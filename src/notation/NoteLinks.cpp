#include "notation/NoteLinks.h"

TNoteLinkFinder gNoteLinkFinder = nullptr;

// No search until the track-bar walking code installs one.
void ResetNoteLinks()
{
    gNoteLinkFinder = nullptr;
}

// Appends unless listed or full.
bool TAttachedItems::Add (int part, CBarItem* item, CRawNote* note, CTrkBar* trkBar)
{
    const int room = capacity < CAPACITY ? capacity : CAPACITY;
    if (item == nullptr || count >= room || Contains (item))
        return false;
    entries[static_cast<std::size_t> (count++)] = { part, item, note, trkBar };
    return true;
}

// A linear look over the entries used.
bool TAttachedItems::Contains (const CBarItem* item) const
{
    for (int i = 0; i < count; ++i)
        if (entries[static_cast<std::size_t> (i)].item == item)
            return true;
    return false;
}
