// Times note entry through the program's own entry functions: the same music
// entered into scores of 4 and 16 tracks, with the time per entered note or
// rest for each. Built only with -DSTAVERLY_BENCH_ENTRY=ON (see README.md).

#include "app/ProgramGlobals.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/CTrkBarEntry.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    // One step of the music: a note, a rest, or a head added to the last note.
    struct TStep
    {
        enum Kind { NOTE, REST, CHORD } kind;
        int value;          // value index
        int sPos;           // staff position of the head
        int accidental;     // pending accidental choice (0 none, 1 sharp, 2 flat, 3 natural)
    };

    // Four measures of music, used in turn: quarters with accidentals,
    // beamed eighths, quarter chords with a rest, a half, a rest and a note.
    const std::vector<TStep> MEASURES[4] = {
        { { TStep::NOTE, 3, 0, 1 }, { TStep::NOTE, 3, 2, 0 }, { TStep::NOTE, 3, 4, 2 }, { TStep::NOTE, 3, 1, 0 } },
        { { TStep::NOTE, 4, 0, 0 }, { TStep::NOTE, 4, 1, 0 }, { TStep::NOTE, 4, 2, 1 }, { TStep::NOTE, 4, 3, 0 },
          { TStep::NOTE, 4, 4, 0 }, { TStep::NOTE, 4, 3, 3 }, { TStep::NOTE, 4, 2, 0 }, { TStep::NOTE, 4, 1, 0 } },
        { { TStep::NOTE, 3, 0, 0 }, { TStep::CHORD, 3, 4, 0 }, { TStep::NOTE, 3, -2, 0 }, { TStep::CHORD, 3, 2, 2 },
          { TStep::REST, 3, 0, 0 }, { TStep::NOTE, 3, 1, 0 }, { TStep::CHORD, 3, 3, 0 } },
        { { TStep::NOTE, 2, 3, 0 }, { TStep::REST, 3, 0, 0 }, { TStep::NOTE, 3, -1, 1 } },
    };

    // The live note of voice 0 at a clock, or null.
    CBarItem* NoteAtClock (CTrkBar& trkBar, int clock)
    {
        CBarItem* note = nullptr;
        while (trkBar.GetNextNote (note, TItemSV { 0, 0 }))
            if (note->m_clock == clock)
                return note;
        return nullptr;
    }

    // Enters one measure's music into a track-bar; answers the entries made.
    int EnterMeasure (CTrkBar& trkBar, const std::vector<TStep>& steps)
    {
        trkBar.LinkChain();
        TScoreContext ctx;
        ctx.Reset();
        ctx.m_hPos = 0;
        ctx.m_clock = 0;
        int lastClock = 0;
        int entries = 0;
        for (const TStep& step : steps)
        {
            gToolState.m_accidentalChoice = step.accidental;
            if (step.kind == TStep::CHORD)
            {
                CBarItem* note = NoteAtClock (trkBar, lastClock);
                if (note == nullptr)
                    continue;
                TScoreContext chord = ctx;
                chord.m_valueIndex = step.value;
                chord.m_hPos = note->m_slot;
                chord.m_clock = lastClock;
                chord.m_sPos = step.sPos;
                chord.m_pitch = 71 + step.sPos;
                CTrkBarEntry (trkBar).InsertNote (&chord, true);
                ++entries;
                continue;
            }
            lastClock = static_cast<int> (ctx.m_clock);
            ctx.m_sPos = step.sPos;
            ctx.m_pitch = 71 + step.sPos;
            if (step.kind == TStep::REST)
            {
                ctx.m_valueIndex = step.value + NUM_NOTE_VALUES;
                CTrkBarEntry (trkBar).InsertRest (&ctx, true);
            }
            else
            {
                ctx.m_valueIndex = step.value;
                CTrkBarEntry (trkBar).InsertNote (&ctx, true);
            }
            ++entries;
        }
        gToolState.m_accidentalChoice = 0;
        return entries;
    }

    // The result of one run.
    struct TRun
    {
        int entries = 0;
        double seconds = 0;
    };

    // Builds a score of the measures and tracks and enters the music: track
    // by track (each through all measures), or measure by measure (all
    // tracks of a measure before the next).
    TRun Run (int tracks, int measures, bool byMeasure)
    {
        ResetProgramGlobals();
        CScore score;
        score.BuildStructure (tracks, measures, 0);
        for (int m = 0; m < measures; ++m)
            score.GetBar (m)->BuildBeatChart();

        TRun run;
        const auto start = std::chrono::steady_clock::now();
        const int outer = byMeasure ? measures : tracks;
        const int inner = byMeasure ? tracks : measures;
        for (int a = 0; a < outer; ++a)
            for (int b = 0; b < inner; ++b)
            {
                const int t = byMeasure ? b : a;
                const int m = byMeasure ? a : b;
                run.entries += EnterMeasure (*score.GetTrkBar (t, m), MEASURES[m % 4]);
            }
        run.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        ResetProgramGlobals();
        return run;
    }
}

// entry_bench [measures] [repeats]: per-note entry times at 4 and 16 tracks.
int main (int argc, char** argv)
{
    const int measures = argc > 1 ? std::max (1, std::atoi (argv[1])) : 100;
    const int repeats = argc > 2 ? std::max (1, std::atoi (argv[2])) : 3;
    InstallProgramLinks();
    juce::ScopedJuceInitialiser_GUI framework;

    std::printf ("%-10s %6s %8s %9s %12s\n", "order", "tracks", "measures", "entries", "us/entry");
    for (const bool byMeasure : { false, true })
    {
        double perEntry[2] {};
        int k = 0;
        for (const int tracks : { 4, 16 })
        {
            double best = 0;
            int entries = 0;
            for (int r = 0; r < repeats; ++r)
            {
                const TRun run = Run (tracks, measures, byMeasure);
                const double us = run.seconds * 1e6 / std::max (1, run.entries);
                best = r == 0 ? us : std::min (best, us);
                entries = run.entries;
            }
            perEntry[k++] = best;
            std::printf ("%-10s %6d %8d %9d %12.2f\n", byMeasure ? "measures" : "tracks", tracks, measures, entries, best);
        }
        std::printf ("%-10s 16 / 4 tracks: %.2f x\n", byMeasure ? "measures" : "tracks", perEntry[1] / perEntry[0]);
    }
    return 0;
}
