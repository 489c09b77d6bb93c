/*
 * Builds the task for one of four composer tools from choices held in globals. RunComposerTools
 * lets the dialog run first unless it is a repeat, then reads the tool and scale, so a repeat
 * reuses whatever the globals still hold. The caller gets a begun task that has not been run, or
 * null.
 */
#include "tasks/edit/ComposerTools.h"

#include "model/score/CScore.h"
#include "tasks/edit/CInvertTask.h"
#include "tasks/edit/CPentatonicTask.h"
#include "tasks/edit/CReversePitchTask.h"
#include "tasks/edit/CReverseRhythmTask.h"

#include <juce_core/juce_core.h>

#include <memory>

std::int32_t gComposerTool = 0;
std::int32_t gComposerScale = 0;
std::int32_t gComposerAxis = 0;
TComposerDialogLinks gComposerDialogLinks;

// The rows stand in the same order as kComposerScaleNames, so one scale index fits both tables.
const std::int8_t gScaleOffsets[NUM_COMPOSER_SCALES][12] = {
    { 0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, -1 },       // blues
    { 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, -1 },      // dorian
    { 0, 0, 0, 0, 0, -1, -2, 0, 0, 0, -1, -2 },    // major pentatonic
    { 0, 0, 1, 0, -1, 0, 0, 0, 0, 1, 0, -1 },      // minor pentatonic
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1 },       // mixolydian
};

const char* const kComposerToolNames[NUM_COMPOSER_TOOLS] = { "Reverse Pitches", "Reverse Rhythms", "Invert Pitches",
                                                            "Convert to Scale" };
const char* const kComposerScaleNames[NUM_COMPOSER_SCALES] = { "Blues Scale", "Dorian", "Major Pentatonic Scale",
                                                              "Minor Pentatonic Scale", "Mixolydian" };

// The choices back to their start.
void ResetComposerToolGlobals()
{
    gComposerTool = 0;
    gComposerScale = 0;
    gComposerAxis = 0;
    gComposerDialogLinks = {};
}

// A repeat takes the last tool; otherwise the dialog decides.
CScoreTask* RunComposerTools (CScore& score, bool repeat)
{
    if (! repeat)
    {
        // A missing dialog link counts as a cancel, as does a result of zero or less.
        if (gComposerDialogLinks.runComposerDlg == nullptr || gComposerDialogLinks.runComposerDlg() <= 0)
            return nullptr;
    }

    std::unique_ptr<CCruise> task;
    // Stays 0 except for the scale tool, which passes its scale index.
    int parameter = 0;
    switch (gComposerTool)
    {
        case 0: task = std::make_unique<CReversePitchTask>(); break;
        case 1: task = std::make_unique<CReverseRhythmTask>(); break;
        case 2: task = std::make_unique<CInvertTask>(); break;
        case 3:
            task = std::make_unique<CPentatonicTask>();
            parameter = gComposerScale;
            break;
        default: return nullptr;
    }
    // The switch has already turned away other tool numbers, so the index stays within the four
    // names.
    task->CommandTask (&score, kComposerToolNames[gComposerTool], gComposerTool, parameter);
    task->SetAutoDeselect (false);
    // Ownership passes to the caller.
    return task.release();
}
