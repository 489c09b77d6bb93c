#pragma once

// A staff and voice pair, used as a filter when walking the items of a
// track-bar.

struct TItemSV
{
    int staff = 0;   // staff within the track, 0-7; -1 in a filter means any staff
    int voice = 0;   // voice, 0-7; -1 in a filter means any voice

    // Whether two pairs are equal, half by half (no wildcard).
    friend bool operator== (const TItemSV&, const TItemSV&) = default;
};
