#pragma once

// The dialogs of the edits of texts and page items (texts, title blocks,
// headers and footers, endings, navigation markers, repeats, hit points,
// guitar frames, the capo, harp pedals),
// built by the item-dialog modules above the tasks and installed at
// start-up. Each entry runs its dialog over the values the edit hands it
// and answers true for Done. An empty entry answers "cancelled": the edit
// is dropped and nothing is filed, and a menu command whose only road is
// that dialog stays disabled.

#include "model/items/ItemTypes.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

class CCapoTask;
class CEditHeaderTask;
class CEditNavigationTask;
class CEditRepeatTask;
class CEditTextTask;
class CEditTitleItemTask;
class CEndingTask;
class CScoreTask;
struct CGuitarFrame;
struct CHarpPed;
struct THitPointEdit;

struct TPageItemDialogLinks
{
    // --- Texts, title blocks, headers and footers ---
    // The text dialog over the task's working copy: every change recomposes
    // the copy (CEditTextTask::ApplyToItem), which the page shows at once.
    std::function<bool (CEditTextTask& task)> runTextEditDlg;
    // The title-block dialog over the task's working block: every change is
    // stored into the score at once (CEditTitleItemTask::StoreBlock).
    std::function<bool (CEditTitleItemTask& task)> runTitleItemDlg;
    // The header and footer dialog over the task's working record: every
    // change is stored into the score at once (CEditHeaderTask::StoreRecord).
    std::function<bool (CEditHeaderTask& task)> runHeaderItemDlg;

    // --- Endings, markers, repeats, hit points, guitar frames, capo, harp pedals.

    // "Set Ending" over the task's copy of the ending (passes and text) and
    // the font the task keeps for "Font".
    std::function<bool (CEndingTask& task)> runEndingDlg;
    // "Edit Navigation Marker" over the task's marker buffer, chosen kind,
    // text and sign size.
    std::function<bool (CEditNavigationTask& task)> runJumperDlg;
    // "Edit Repeat" over the task's winged choice and, when a repeat jump
    // was hit, gRepeatCount.
    std::function<bool (CEditRepeatTask& task)> runRepeatDlg;
    // "Edit Hit Point" over the title and the time code.
    std::function<bool (THitPointEdit& edit)> runHitPointDlg;
    // "Edit Chord": every control changes the frame at once and, when there
    // is a task (a frame of a score), asks it to repaint; null task for a
    // frame of the chord library. A call-out at the screen rectangle.
    std::function<bool (CGuitarFrame& frame, CScoreTask* task, juce::Rectangle<int> screenRect)> runGuitarFrameDlg;
    // "Set Capo Position" over the task's fret and suffix mode.
    std::function<bool (CCapoTask& task)> runCapoDlg;
    // "Edit Harp Pedal": every control changes the pedal diagram at once
    // and asks the task to repaint.
    std::function<bool (CHarpPed& harpPedal, CScoreTask& task)> runHarpDlg;
};

extern TPageItemDialogLinks gPageItemDialogLinks;

// Whether the double-click edit of an item of the type has its dialog:
// false for a text, page text, ending, navigation marker, repeat, guitar
// frame or harp pedal diagram whose entry is empty, true for every other type.
bool HasPageItemEditDialog (TItemType type);

// Every entry empty.
void ResetPageItemDialogLinks();
