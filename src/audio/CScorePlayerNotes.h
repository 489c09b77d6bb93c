#pragma once

// The notes of a run, done for a CScorePlayer while it packs a track-bar:
// a note's or recorded note's heads as timed note events (play styles,
// swing, rolls, ties, duration and legato ranges, tremolos, trills,
// mordents and turns, the switches its marks set and take back), the runs
// of glissandi and the strummed chords of guitar frames. It keeps nothing
// of its own: the state lives in the player.

#include <array>

class CScorePlayer;
struct CBarItem;
struct CRawNote;

class CScorePlayerNotes
{
public:
    explicit CScorePlayerNotes (CScorePlayer& player) : m_player (player) {}

    // The note events of a note or recorded note of the track-bar being
    // packed; false (nothing added) when the pool lacks room.
    bool PackNote (CBarItem& item);
    // A glissando, or a slide (a bend of the slide kind): a run of notes
    // from its start note toward its end note.
    bool PackGlissando (CBarItem& item);
    // A guitar frame: its chord strummed from its roll start to roll end.
    bool PackGuitarFrame (CBarItem& item);

private:
    // A run of notes between two notes: its start note and head, voice and
    // staff, start tick and length (clocks), and its pitches in order.
    struct TRun
    {
        const CRawNote* startNote = nullptr;
        int startHead = 0, voice = 0, staff = 0;
        int startTick = 0, length = 0, count = 0;
        std::array<int, 128> pitches {};
    };
    bool PlanGlissando (CBarItem& item, TRun& plan);
    static void FillRun (TRun& plan, int startTick, int length, int endPitch, bool withEnd, const std::array<bool, 12>& inScale);
    bool RunPlaysHead (CRawNote& note, int head);
    bool PackRun (const TRun& plan);

    CScorePlayer& m_player;
};
