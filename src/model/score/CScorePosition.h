#pragma once

// The score's current position and its time: making a track, staff,
// measure and clock current (a hidden track gives way to a shown one; the
// system and page follow the measure; the output that step entry plays to
// and the position's time are published), the clock with its horizontal
// position, the time of a clock in milliseconds through the measure's
// tempo marks, and back from a time to a measure and clock. The score
// keeps the calls (CScore::SetCurPosition, ...); this class does the work
// and keeps nothing of its own.

class CScore;
struct CTrack;
struct TScoreContext;

class CScorePosition
{
public:
    explicit CScorePosition (CScore& score) : m_score (score) {}

    double SetCurPosition (int track, int staff, int measure, int clock);
    void SetCurClock (int measure, int clock);
    double GetClockTime (int measure, int clock);
    void SetPlayPos (double time, TScoreContext& target);

private:
    // The track itself, or, when it is hidden, the first shown track; when
    // every track is hidden the asked one is shown again.
    int ShownTrack (int track);
    // The context's system and page become the measure's.
    void FollowMeasure (int measure);
    // gCurrentOutput from the track's voice 0 device and the current voice.
    void PublishOutput (const CTrack& track);

    CScore& m_score;
};
