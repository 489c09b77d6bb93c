#pragma once

// The notes of a run, done for a CScorePlayer while it packs a track-bar:
// a note's or recorded note's heads as timed note events (play styles,
// swing, rolls, ties, duration and legato ranges, tremolos, trills,
// mordents and turns, the switches its marks set and take back), the runs
// of glissandi and the strummed chords of guitar frames. It keeps nothing
// of its own: the state lives in the player.

class CScorePlayer;
struct CBarItem;

class CScorePlayerNotes
{
public:
    explicit CScorePlayerNotes (CScorePlayer& player) : m_player (player) {}

    // The note events of a note or recorded note of the track-bar being
    // packed; false (nothing added) when the pool lacks room.
    bool PackNote (CBarItem& item);
    // A glissando: a run of notes from its start note toward its end note.
    bool PackGlissando (CBarItem& item);
    // A guitar frame: its chord strummed from its roll start to roll end.
    bool PackGuitarFrame (CBarItem& item);

private:
    CScorePlayer& m_player;
};
