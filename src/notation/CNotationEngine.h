#pragma once

// The notation engine's passes over a range of bars of one track: raw notes
// quantized to the grid (moved over the barline when they round to the
// next bar), sorted and merged into chords, spread over two voices when
// asked, written as notes (CNoteWriter), filled with rests, beamed and the
// bars repaired. The settings are gNotation (InitNotation).

class CScore;
struct CBarItem;
struct CTrkBar;

class CNotationEngine
{
public:
    // Results of NotateBars.
    static constexpr int NOTATE_OK = 0;
    static constexpr int NOTATE_FAILED = 2;   // out of memory; the caller undoes the change

    // Who rebuilds the beat charts and systems of the notated bars: the
    // engine at once, or the caller, once, after notating several tracks
    // over the same bars in a row (RepairMeasures).
    enum class ERepair { now, byCaller };

    // Notates bars first..last, staves firstStaff..lastStaff of the track,
    // from the first voice.
    static int NotateBars (int track, int firstBar, int lastBar, int firstStaff, int lastStaff, int firstVoice,
                           ERepair repair = ERepair::now);

    // The passes, on the current staff and voice of gNotation.
    static bool PrepareRawNotes (int firstBar, int lastBar);
    static bool QuantizeRawNotes (CTrkBar& trkBar);
    static void SortRawChords (CTrkBar& trkBar);
    static bool MergeRawChords (CTrkBar& trkBar);
    static void AssignVoices (CTrkBar& trkBar);
    // Rebuilds the beat charts of the track's bars and lays each of their
    // systems out once.
    static void RepairBars (CScore& score, int track, int firstBar, int lastBar);
    // Rebuilds the beat chart of each measure once with every track's
    // content, and lays each of their systems out once.
    static void RepairMeasures (CScore& score, int firstBar, int lastBar);

private:
    // Moves a raw note to clock 0 of the next track-bar; false when memory ran out.
    static bool MoveToNextBar (CTrkBar& trkBar, CBarItem& raw);
    // Whether a raw note near the bar end follows the next bar's first raw note over.
    static bool BelongsToNextBar (CTrkBar& trkBar, const CBarItem& raw);
    // With voice separation: merges raw notes of one clock that belong together.
    static bool MergeSeparated (CTrkBar& trkBar);
    // The slot a note of voice separation goes to.
    static int ChooseSlot (int start, int soundStart, int scalePos);
    // Notates, fills and beams the voices of one bar of one staff.
    static bool NotateBar (CTrkBar& trkBar);
    // Gives a tied note of another voice the untied heads of a note at its clock.
    static bool RepairChords (CTrkBar& trkBar);
};

// The engine's entry point (see CNotationEngine::NotateBars).
int NotateBars (int track, int firstBar, int lastBar, int firstStaff, int lastStaff, int firstVoice);
