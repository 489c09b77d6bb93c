#pragma once

// Stem directions of a track-bar's notes for other edits: one voice forced
// up or down with its beams, tuplets and ties following, and the beam end
// that a turned stem mirrors.

struct CBarItem;
struct CRawNote;
struct CTrkBar;

class CTrkBarStems
{
public:
    // Tuplets held aside while their notes turn.
    static constexpr int MAX_TUPLETS = 256;

    explicit CTrkBarStems (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Every live note of the voice gets its stem up (or down); a turned
    // note arranges its heads and relinks its ties, the beam end on it is
    // mirrored and the beam marked with its ends kept, a tuplet starting
    // on it turns with it unless its side was chosen by hand. The marked
    // items are laid out again, the system respaced (when the voice has
    // notes) and the ties of the tied notes of this and the previous
    // track-bar realigned. Answers whether a stem turned.
    bool SetVoiceStems (int voice, bool up);

    // Mirrors the ends of the beam over a note whose stem turned around the
    // middle of the note's outer heads (a beam above the heads goes as far
    // below them) and marks the beam with its refit request cleared, so
    // that the mirrored ends stay. Nothing without a beam.
    void MirrorBeamOf (CRawNote& note);

    // Turns one note's stem (a live note of this track-bar): heads
    // arranged, ties relinked, the beam end on it mirrored. Answers the
    // note where it lies afterwards, null when it is gone.
    CBarItem* TurnStem (CBarItem& note, bool up);

    // The staff positions of a note's outer heads.
    static void OuterHeads (const CRawNote& note, int& low, int& high);

    // Realigns the ties of every note with a tied head (in or out); with
    // selectedOnly only of notes with a selected head.
    static void AlignTiedNotes (CTrkBar& trkBar, int track, bool selectedOnly);

private:
    // The bar's beat chart again and its system's measures at their
    // natural widths, justified; the running task, when there is one,
    // saves the system first and repaints it. A snapshot or chart that
    // cannot be made throws the memory error.
    void RespaceSystem();

    CTrkBar& m_trkBar;
};
