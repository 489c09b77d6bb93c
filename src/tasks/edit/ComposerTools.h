#pragma once

// "Composer Tools" (9489): the choices of the Composer Tools dialog and
// the task the chosen tool makes. Repeating the command ("Repeat Last
// Command") reuses the last choice without the dialog.

#include <cstdint>

class CScore;
class CScoreTask;

// The tool: 0 "Reverse Pitches", 1 "Reverse Rhythms", 2 "Invert Pitches",
// 3 "Convert to Scale".
extern std::int32_t gComposerTool;
// The scale: 0 blues, 1 dorian, 2 major pentatonic, 3 minor pentatonic,
// 4 mixolydian.
extern std::int32_t gComposerScale;
// The inversion axis as a staff position, -8..8 (0 the middle line, up
// positive).
extern std::int32_t gComposerAxis;

constexpr int NUM_COMPOSER_TOOLS = 4;
constexpr int NUM_COMPOSER_SCALES = 5;
constexpr int MAX_COMPOSER_AXIS = 8;

// Semitones added to a pitch of each pitch class (0 = C .. 11 = B) to put
// it on each scale.
extern const std::int8_t gScaleOffsets[NUM_COMPOSER_SCALES][12];

// The tools' and the scales' names, as the dialog shows them.
extern const char* const kComposerToolNames[NUM_COMPOSER_TOOLS];
extern const char* const kComposerScaleNames[NUM_COMPOSER_SCALES];

// The dialog, installed by the dialogs layer: shows the choices, stores
// them in the globals above and answers 1 on Done, 0 on Cancel.
struct TComposerDialogLinks
{
    int (*runComposerDlg) () = nullptr;
};

extern TComposerDialogLinks gComposerDialogLinks;

// The dialog (unless repeating), then a new task for the chosen tool,
// begun on the score with the tool's name and its parameter and keeping
// the selection; null when the dialog was cancelled or cannot be shown.
CScoreTask* RunComposerTools (CScore& score, bool repeat);

// Tool, scale and axis 0 and no dialog.
void ResetComposerToolGlobals();
