#include "notation/TNotationSettings.h"

#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"

#include <algorithm>

TNotationSettings gNotation;
TNotationLinks gNotationLinks;

// Floor division toward minus infinity, so that negative clocks round down too.
static int FloorToGrid (int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Rounds a clock to the grid with the engine's rounding offset.
int TNotationSettings::Round (int t) const
{
    const int g = std::max (grid, 1);
    return g * FloorToGrid (t + offset - 1, g);
}

// Treated raw notes are all of them, or the selected ones.
bool TNotationSettings::IsTreated (const CRawNote& note) const
{
    return allNotes || (note.m_flags & BAR_ITEM_SELECTED) != 0;
}

// The start values, the links empty.
void ResetNotationGlobals()
{
    gNotation = TNotationSettings {};
    gNotationLinks = TNotationLinks {};
}

// Stores the caller's part of the settings.
void InitNotation (CScore* score, int grid, bool allNotes, bool beam, bool separateVoices)
{
    gNotation.score = score;
    gNotation.grid = std::max (grid, 1);
    gNotation.offset = gNotation.grid / 2 - 1;
    gNotation.allNotes = allNotes;
    gNotation.beam = beam;
    gNotation.separateVoices = separateVoices;
    gNotation.lastBarTouched = -1;
    gNotation.pendingTuplets.clear();
}

// The notate command notates the selected raw notes voice by voice.
void InitNotationForCommand (CScore* score, int grid)
{
    InitNotation (score, grid, false, true, false);
}

// A recording is notated whole with the preferences' grid and voices.
void InitNotationForRecording (CScore* score)
{
    const int index = std::clamp (gPrefs.m_quantizeIndex, 0, NUM_NOTE_VALUES - 1);
    InitNotation (score, gNoteDurations[index], true, gPrefs.m_beam, ! gPrefs.m_oneVoice);
}

// Drum tracks are notated voice by voice, never separated.
void InitNotationForImport (CScore* score, int grid, bool allNotes, bool twoVoices, bool drumTrack)
{
    InitNotation (score, grid, allNotes, true, twoVoices && ! drumTrack);
}

// A dropped file's grid is its finest start distance, never below a sixteenth.
void InitNotationForDrop (CScore* score, int smallestDistance)
{
    InitNotation (score, std::max (smallestDistance, 120), true, true, false);
}

// A track notated again after its drum map changed.
void InitNotationForRenotation (CScore* score)
{
    InitNotation (score, 120, true, true, false);
}
