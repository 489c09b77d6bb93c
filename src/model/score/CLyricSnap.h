#pragma once

// Re-attaches lyric syllables to the notes they stand under after a drag
// or a read: a syllable whose text overlaps a note of its staff and voice
// other than the one it is attached to takes that note's slot and clock,
// and its horizontal offset is brought back in steps of one staff unit
// (16) until it stands under the note. A syllable over no note, or over its
// own, keeps where it is. The score keeps the call; this class does the
// work and keeps nothing of its own.

class CScore;
class CTrkBar;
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

private:
    // One syllable of the current track-bar; whether it moved.
    bool SnapSyllable (CTrkBar& trkBar, CBarItem& lyric);

    CScore& m_score;
};
