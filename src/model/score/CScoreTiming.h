#pragma once

// The score's relinking, bar state and timing, done for a CScore: numbers
// and links of every track, track-bar, page, system and measure (RelinkAll),
// the targets of jumps and endings (LinkJumps), clef and key carried through
// the track-bars with the staves and meters they show (RecalcBars), and the
// tempo map, pauses and measure times (RecalcTiming, RecalcScoreTimes); for
// a measure added at the end, the same for the last measures alone
// (RelinkAppendedBar, RecalcAppendedBar). It keeps nothing of its own: the
// results live in the score, with the state carried into one measure that
// RecalcAppendedBar starts from (CScore::m_appendCarry).

#include "model/score/TBarCarry.h"

#include <cstdint>
#include <vector>

class CScore;
struct CBarItem;
struct TMeter;
struct CLine;

// What the timing asks of the item classes above the score: the tempo
// changes of a measure's tempo expressions, added to the score's tempo map
// with the beat (a note value, dotted or not) carried there. Installed at
// start-up; without it the timing reads tempo marks only.
struct TTimingLinks
{
    bool (*addExpressionTempo) (const CBarItem& expression, CScore& score, int bar, int noteValue, bool dotted) = nullptr;
    // The pause a free symbol holds the music for, tenths of a second (0
    // none); without the entry symbols hold nothing.
    int (*symbolPause) (const CBarItem& symbol) = nullptr;
};

extern TTimingLinks gTimingLinks;

// Removes the installed entry.
void ResetTimingLinks();

class CScoreTiming
{
public:
    explicit CScoreTiming (CScore& score) : m_score (score) {}

    // Renumbers tracks, track-bars, pages, systems and measures, links each to
    // its score, system and page, hides the measures under multi-measure
    // rests, runs the score clocks and the counted numbers, then links the
    // jumps. With extend, measures left over after the last system go into
    // new systems of the last system's size (the engraver's bars per system
    // when it holds none, at least one), the last one taking the remainder.
    void RelinkAll (bool extend);
    // Targets of segnos, codas, D.S. and D.C. jumps and repeats; endings are
    // cut to the score and count the endings of their group.
    void LinkJumps();
    // Carries clef and key through the track-bars (key signatures learn the
    // key they replace and how wide they are, courtesy signatures mark their
    // measure), then the timing; keeps the state carried into the measure
    // two before the last for RecalcAppendedBar.
    void RecalcBars();
    // RecalcBars for a measure just appended at the end: the last three
    // measures only (the one before the new one has just been read, and its
    // key signatures and meter may mark the one before it), from the state
    // the last recalculation kept for the first of them, then the widths of
    // their systems but the last one and the tempo carried into the new
    // measure. The last system's measures keep their places and widths until
    // a reader asks (JustifyAppendedSystem) or the next measure opens a
    // system after it: sharing its width out for every measure added to a
    // long system walked all the system's measures each time. The measures
    // before the three must be as that recalculation left them; the timing
    // of the score (tempo map, pauses, milliseconds) and the rehearsal
    // marks' numbers wait for the next RecalcBars. Without a kept state it
    // is RecalcBars.
    void RecalcAppendedBar();
    // The last measure's system shares its width out as RecalcBars would,
    // with the courtesy room RecalcAppendedBar keeps: for a reader about to
    // use the places or widths of its measures while measures are appended.
    void JustifyAppendedSystem();
    // RelinkAll for a measure just appended at the end, behind the measure
    // before it in the last system or opening a new last system (on the last
    // page or a new one): the new measure, its system and page and the
    // track-bars around it are numbered and linked from the measure before,
    // as RelinkAll would link them; the jumps wait for the next RelinkAll.
    // False (nothing done) when the measure cannot be told from the one
    // before: a first measure, systems or pages not linked yet in that order,
    // a multi-measure rest running into it.
    bool RelinkAppendedBar();
    // The tempo map, the pauses, each measure's start in milliseconds and the
    // score's total time.
    void RecalcTiming();
    // Each measure's start clock: the lengths of the measures before it.
    void RecalcScoreTimes();

private:
    // The pauses the measure at b asks of playback, into the score's list.
    void CollectPauses (int b);
    // Gives each tempo entry its measure and a tempo of at least 1.
    void ResolveTempoEntries();
    // Delays the measures after each pause; the milliseconds added.
    std::int64_t AddPauses (bool exact);
    // The target of an end repeat, taken off the stack of repeat starts.
    int PopRepeatTarget (std::vector<int>& repeatStarts, int afterLastSection);
    // Each ending's count of the endings in its group.
    void CountEndings();
    // Marks where the measure at b shows its meter (compared: the meter of
    // the measure before, null for the first), on the measure or on the
    // staves of the system it starts.
    void ShowMeter (int b, CLine* system, bool startsSystem, const TMeter* compared);
    // Numbers every track and its track-bars and binds them to the score.
    void LinkTracks();
    // Systems for measures left over after the last system, added on the
    // last page.
    void AddSystemsForBars (int leftOver);
    // The clef, key and atonal state one track carries through the measures.
    using TTrackState = TBarCarry::TTrack;
    // One measure of RecalcBars: its flags and widths from its track-bars'
    // items, carrying the states on (compared: the meter of the measure
    // before, null for the first; then this measure's).
    void RecalcBar (int b, std::vector<TTrackState>& states, const TMeter*& compared);
    // Keeps the states leading into the measure for RecalcAppendedBar.
    void KeepCarry (int b, const std::vector<TTrackState>& states);
    // The tempo, beat and dot in force where the measure before b ends, as
    // the measure's own (a tempo mark at b's start stands instead).
    void CarryTempo (int b);
    // The staves of a system take the carried state and their tracks' display switches.
    void SetSystemStaves (CLine& system, const std::vector<TTrackState>& states);
    // The tempo map, pauses and milliseconds: exact sums (the full pass) or
    // whole milliseconds per stretch (the timing pass).
    void RecalcTimes (bool exact);
    // Carries track t's state over one of its key signatures in the measure
    // at b, of the given system (startsSystem: the measure opens it).
    void CarryKeySig (CBarItem& signature, TTrackState& state, int b, int t, CLine* system, bool startsSystem);
    // The state each track starts the score with.
    std::vector<TTrackState> GetStartStates();

    CScore& m_score;
};
