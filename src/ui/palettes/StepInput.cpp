#include "ui/palettes/StepInput.h"

#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/EditKeys.h"
#include "commands/StepEntry.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CToolPanel.h"

#include <algorithm>

int gStepAccidentals = 0;

namespace
{
    // Below this distance, from the fourth note of a chord on, a note
    // starts the lower hand; beyond an octave any note does.
    constexpr int STEP_HAND_GAP = 5;
    constexpr int STEP_OCTAVE = 12;
    constexpr int STEP_SPLIT_FROM_NOTE = 3;

    // Empties the program's MIDI input queue under its lock.
    void DropPlayedNotes()
    {
        if (gMidiInQueue != nullptr)
            gMidiInQueue->Clear();
    }

    // The staves of the cursor's track; 1 without one.
    int CursorTrackStaves (CScore& score)
    {
        const CTrack* track = score.GetTrack (score.GetContext().m_track);
        return track != nullptr ? track->GetNumStaves() : 1;
    }
}

// The tooltip names what a click does next and the command's key.
void ToggleStepInput()
{
    gStepInputOn = ! gStepInputOn;
    DropPlayedNotes();

    if (gStepInputOn)
    {
        if (gDocumentLinks.setTool)
            gDocumentLinks.setTool (TToolState::INSERT_TOOL);
        else
            gToolState.m_tool = TToolState::INSERT_TOOL;
        gToolState.m_cursorState = -1;
    }

    if (gPaletteNoteTools != nullptr)
        gPaletteNoteTools->ShowStepInputState();
}

// The button follows through the note box's refresh.
void ToggleStepArticulation()
{
    gToolState.m_bStepArticulation = ! gToolState.m_bStepArticulation;

    if (gRefreshNoteTools != nullptr)
        gRefreshNoteTools();
}

// The chord's heads go to the cursor's staff unless the split sends them
// to the upper and lower staves of a grand staff. Shift joins the chord
// before the cursor.
void StepInputTick()
{
    if (gPlaying)
        return;

    // "Redo Pitches" reads the same queue on the edit timer.
    if (gRedoPitches)
        return;

    if (! gStepInputOn || gToolState.m_tool != TToolState::INSERT_TOOL || gScore == nullptr)
    {
        DropPlayedNotes();
        return;
    }

    TInputNote played[CQueue::MAX_INPUT_NOTES] {};
    const int count = std::clamp (GetQueuedInputNotes (played), 0, CQueue::MAX_INPUT_NOTES);
    if (count == 0)
        return;

    CScore& score = *gScore;
    TStepChord chord;
    for (int i = 0; i < count; ++i)
        if (chord.Add (played[i].note, played[i].velocity, 0))
            chord.heads[chord.count - 1].releaseVelocity = played[i].releaseVelocity;

    const int staves = CursorTrackStaves (score);
    SplitStepChord (chord, gPrefs.m_splitStaves, staves, gPrefs.m_splitPitch);

    const int cursorStaff = std::clamp (static_cast<int> (score.GetContext().m_staff), 0, 1);
    bool split = false;
    for (int i = 0; i < chord.count; ++i)
        split = split || chord.heads[i].staff != 0;
    if (! split)
        for (int i = 0; i < chord.count; ++i)
            chord.heads[i].staff = static_cast<std::uint8_t> (cursorStaff);

    const bool joined = gShiftDown && StepBackIntoChord (score);
    chord.spelling = gStepAccidentals;
    InsertAtCursor (chord, true, ! joined);

    if (gPaletteNoteTools != nullptr)
        gPaletteNoteTools->RefreshFromTool();
}

// Sorted first; the split only where a second staff exists.
void SplitStepChord (TStepChord& chord, bool splitStaves, int trackStaves, int splitPitch)
{
    const int count = std::clamp (static_cast<int> (chord.count), 0, TStepChord::MAX_HEADS);
    std::stable_sort (chord.heads, chord.heads + count,
                      [] (const TStepHead& a, const TStepHead& b) { return a.pitch > b.pitch; });
    for (int i = 0; i < count; ++i)
        chord.heads[i].staff = 0;

    if (! splitStaves || trackStaves < 2 || trackStaves > 3)
        return;

    int split = splitPitch;
    for (int i = 1; i < count; ++i)
    {
        const int pitch = chord.heads[i].pitch;
        const int previous = chord.heads[i - 1].pitch;
        if (pitch < previous - STEP_OCTAVE || (i >= STEP_SPLIT_FROM_NOTE && pitch <= previous - STEP_HAND_GAP))
        {
            split = pitch + 1;
            break;
        }
    }

    for (int i = 0; i < count; ++i)
        if (chord.heads[i].pitch < split)
            chord.heads[i].staff = 1;
}

// The cursor is where the previous note or rest starts when it moved.
bool StepBackIntoChord (CScore& score)
{
    TScoreContext& context = score.GetContext();
    const int measure = context.m_measure;
    const double clock = context.m_clock;
    score.HitRawHead (false, false, 0);
    return context.m_measure != measure || context.m_clock != clock;
}

// Distances up and down are taken modulo 12; down only when shorter. The
// note box's accidental applies to the plain letter: a sharp on F in D major
// is F sharp, not G.
int TypedLetterPitch (int step, int key, int current, int accidental)
{
    const int acc = ValidAccidentalKind (accidental);
    const int pitchClass = FloorMod (StepToPitchClass (step, acc == ACC_NONE ? key : 0), STEP_OCTAVE);
    const int currentClass = FloorMod (current, STEP_OCTAVE);
    const int up = (pitchClass - currentClass + STEP_OCTAVE) % STEP_OCTAVE;
    const int down = (currentClass - pitchClass + STEP_OCTAVE) % STEP_OCTAVE;
    const int pitch = down < up ? current - down : current + up;

    return std::clamp (pitch + gAccidentalOffset[acc], 0, 127);
}

// The letter's plain pitch first; the key's own offset on that letter lies
// within a double accidental either way.
int ReaccidentedPitch (int pitch, int key, int oldAccidental, int newAccidental)
{
    const TSpelledPitch spelled = SpellPitchWithAccidental (pitch, key, oldAccidental);
    const int plain = pitch - gAccidentalOffset[ValidAccidentalKind (spelled.accidental)];
    const int acc = ValidAccidentalKind (newAccidental);
    const int keyOffset = FloorMod (StepToPitchClass (spelled.step, key) - gDegreeToSemitone[spelled.step] + 6, STEP_OCTAVE) - 6;
    return std::clamp (plain + (acc == ACC_NONE ? keyOffset : gAccidentalOffset[acc]), 0, 127);
}

// The switch lives with the editing keys; its reset is theirs.
void ResetStepInput()
{
    gStepInputOn = false;
    gStepAccidentals = 0;
}
