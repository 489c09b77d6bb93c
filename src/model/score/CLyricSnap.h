#pragma once

// Re-attaches lyric syllables to the notes they stand under after a drag
// or a read: a syllable whose text overlaps a note of its staff and voice
// other than the one it is attached to takes that note's slot and clock,
// and its horizontal offset is brought back in steps of one staff unit
// (16) until it stands under the note. A syllable over no note, or over its
// own, keeps where it is. It also keeps syllables clear of the notes
// their row runs through, and of the verses above them. The score keeps
// the calls; this class does the work and keeps nothing of its own.

#include <functional>

class CScore;
struct CTrkBar;
struct CBarItem;

class CLyricSnap
{
public:
    explicit CLyricSnap (CScore& score) : m_score (score) {}

    // Every syllable of every track-bar of the score.
    void SnapAll();
    // The syllables of one track-bar, its records sorted again when one
    // moved; whether one did.
    bool SnapTrkBar (CTrkBar& trkBar);

    // Every syllable of every track-bar moved off the notes of its staff and
    // voice that it overlaps: the note's vertical middle inside its height.
    // Its vertical offset starts again from its verse row, it takes the
    // note's slot and clock, and it moves in steps of 16 away from the
    // note: down below it when it stands lower than the note's middle, up
    // above it otherwise. A lower verse at the same slot that the moved
    // syllable now covers moves down below it in the same steps.
    void AvoidCollisions();
    // The syllables of one track-bar, its records sorted again when one
    // moved; whether one did.
    bool AvoidInTrkBar (CTrkBar& trkBar);

private:
    // Calls visit with every track-bar that holds items.
    void ForEachTrkBar (const std::function<void (CTrkBar&)>& visit);
    // One syllable of the current track-bar; whether it moved.
    bool SnapSyllable (CTrkBar& trkBar, CBarItem& lyric);
    // One syllable kept off the notes it overlaps; whether it moved.
    bool AvoidNotes (CTrkBar& trkBar, CBarItem& lyric);

    CScore& m_score;
};
