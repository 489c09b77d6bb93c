#pragma once

// The edits that the expression, text-font, lyric-font and chord panels and
// the video transport make on the current score (gScore) directly, each as
// one undo step: the expression library's entries, a font for lyrics or a
// kind of text, a chord-library chord for the selected chord symbol, and a
// film hit point at the cursor.

#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

namespace juce { class Component; }
struct TExpressionDef;

// What these edits ask of the dialogs above; an empty entry cancels.
struct TPanelItemLinks
{
    // Runs the expression dialog on an entry under a title ("New
    // Expression", "Edit Expression"): 1 Done, 2 remove, 0 cancel.
    int (*runExpressionDialog) (juce::Component* parent, const juce::String& title, TExpressionDef& entry) = nullptr;
};

extern TPanelItemLinks gPanelItemLinks;

// Removes the installed entries.
void ResetPanelItemLinks();

// Text kinds of ChangeTextFont.
constexpr int FONT_KIND_MEASURE_TEXT = 0;
constexpr int FONT_KIND_SYSTEM_TEXT = 1;
constexpr int FONT_KIND_REHEARSAL_TEXT = 2;
constexpr int FONT_KIND_LYRICS = 6;

// Runs the expression dialog on a library entry (a negative index: a new
// one). Answers the index of the stored entry, the index before a removed
// one, or -1 when cancelled; an index outside the library removes nothing.
// A change saves the user library.
int EditLibraryExpression (juce::Component* parent, int index);

// Gives the selected items of a kind (every item of it when nothing is
// selected) the font, as "Change Lyric Font" or "Change Text Font"; the
// font becomes the score's default for the kind either way. No undo step
// when no item changed. Nothing on a part, whose texts are copies its next
// showing builds again from the main score.
void ChangeTextFont (int kind, const TFontInfo& font);

// Replaces the chord of the one selected guitar frame of the cursor's
// track-bar by a chord-library entry as "Change Chord" and answers the
// frame's new name in chordText. Nothing unless exactly one frame is
// selected and the index lies in the library.
void ChangeChord (juce::String& chordText, int libraryIndex);

// Adds a hit point at the cursor to the main score's list as "Set Hit
// Point", titled "Hit " and its number, at a video time in milliseconds.
// Undo takes it out again.
void SetHitPoint (double milliseconds);
