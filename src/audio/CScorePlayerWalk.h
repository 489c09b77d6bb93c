#pragma once

// The collecting phase of a run, done for a CScorePlayer: the bars in
// playing order (range, loop, repeats, endings, D.C., D.S., coda, fine),
// one bar a call through every track's items into the event list with its
// bar marker, the bars a one- or two-bar repeat sign plays again, and the
// chase of what was in force before a start in the middle. The items are
// interpreted by CScorePlayerNotes and CScorePlayerItems. It keeps nothing
// of its own: the state lives in the player.

class CScorePlayer;

class CScorePlayerWalk
{
public:
    explicit CScorePlayerWalk (CScorePlayer& player) : m_player (player) {}

    // Packs the next bar (the clock's packing timer and the start); at most
    // one bar a call and never more than two bars ahead of the sound.
    void Pack (int ticks);
    // Packs the items of packBar for packTrack; false when the pool was full
    // (the item is packed again on the next call).
    bool PackTrackBar();
    // The bar to pack after a bar, following the range, its loop, repeats,
    // endings and jumps; -1 ends playback. Counts passes as it goes.
    int GetNextBar (int bar);
    // Replays the last tempo before the start and sets up the jump state
    // of the bars already passed; walkOnly walks the score and replays nothing.
    void Chase (bool walkOnly);
    // Packs one earlier bar's items of the track being packed again at a
    // tick; false when the pool filled (the place is kept for the next call).
    bool PackBarAgain (int barIndex, int atTick, int stage);

private:
    // A bar marker at a tick; false when not even a reserved record is left.
    bool AddBarMarker (int tick, int bar);
    // A jump from the end of a bar to another bar than the next ends every
    // hairpin that crosses it: controller steps from the jump's tick on are
    // left out, a velocity ramp holds the level it had reached.
    void EndRampsAtJump (int fromBar, int toBar, int tick);

    CScorePlayer& m_player;
};
