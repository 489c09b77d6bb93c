#pragma once

// Merging a note with the item after it in its voice: a rest, or the note
// every one of its heads is tied to, becomes part of the note when the sum
// of the two durations is one note value (plain, dotted or double-dotted)
// that starts and ends where the beats allow. The importers use it to
// carry drum notes over the rests after them; "Notate As" to absorb rests
// and join tied notes.
//
// Durations are clocks (480 per quarter), the items' dotted and tuplet-
// scaled durations truncated to whole clocks.

struct CBarItem;
struct CTrkBar;

// first: a note of the track-bar; second: the rest or note after it in the
// same staff and voice (the caller chooses the pair). True when first took
// the merged value and second was deleted; false, with nothing changed,
// otherwise.
bool MergeNotePair (CTrkBar& trkBar, CBarItem& first, CBarItem& second);

// The value index and dots that write a sum of clocks: the first value not
// longer than it (the shortest when none), no dot below one and a half of
// it, one dot below one and three quarters, else two.
void MergedValueOf (int clocks, int& index, int& dots);
