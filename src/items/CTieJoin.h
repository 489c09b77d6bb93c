#pragma once

// Joins a note that has just been placed to the ties waiting for it. A tie
// made before its partner exists (the tie key pressed in step entry, the
// tie command on a single note) is a stub: its start head ties out but no
// head ties in. When a note of the same staff position and pitch then
// follows in the same staff and voice, the stub becomes a tie to it: the
// note's head ties in (its accidental hidden) and the tie's end is moved
// onto the note. Both ends then agree, which is what playback, the MIDI
// file and the MusicXML writer read.

struct CBarItem;
struct CTrkBar;

class CTieJoin
{
public:
    // The note at its place in the track-bar (the current chain or not).
    CTieJoin (CTrkBar& trkBar, CBarItem& note);

    // The track-bar of the note before the one given, in this measure or
    // (for the first note of a measure) the last of the one before; null
    // when a rest or nothing stands before it. Its caller saves it for undo
    // before Join changes it.
    CTrkBar* PreviousTrkBar();
    // Joins every head of the note whose partner before it ties out into
    // a stub; answers how many were joined. The note's track-bar is the
    // current chain afterwards.
    int Join();

private:
    // The note before, of the same staff, voice and grace status, and its
    // track-bar; null when a rest stands there or nothing does.
    CBarItem* FindPrevious (CTrkBar*& where);

    CTrkBar& m_trkBar;
    CBarItem& m_note;
};
