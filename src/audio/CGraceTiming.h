#pragma once

// Grace notes played on the beat. A run of grace notes of one voice and
// staff takes its time from the start of the main note that follows it in
// the bar: the first grace sounds where the main note is written, each
// grace after the one before, and the main note after the last grace, to
// its own end. A slashed grace (acciaccatura) is short; an unslashed one
// (appoggiatura) takes its written value. A run never takes more than
// half of its main note. Times are clocks (480 a quarter).

struct CRawNote;
struct CTrkBar;

class CGraceTiming
{
public:
    // The longest a slashed grace sounds: a 32nd.
    static constexpr int SHORT_GRACE = 60;

    struct TPlace
    {
        bool found = false;   // false: the note is no grace with a main note after it in the bar
        int mainClock = 0;    // the main note's clock in the bar
        int delay = 0;        // from the main note's written start to this grace's start
        int length = 0;       // how long the grace sounds
    };

    explicit CGraceTiming (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Where a grace note of the track-bar sounds.
    TPlace ForGrace (const CRawNote& grace) const;
    // How long the grace notes before a main note of the track-bar take (0 without any).
    int DelayOfMain (const CRawNote& main) const;

private:
    // The run of grace notes that the note belongs to or that leads to it
    // (when it is a main note): the share of each grace and the main note.
    struct TRun;
    bool FindRun (const CRawNote& note, TRun& run) const;

    CTrkBar& m_trkBar;
};
