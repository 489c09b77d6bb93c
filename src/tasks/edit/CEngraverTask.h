#pragma once

#include "model/score/CScoreTask.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One undoable change of the engraver settings or of the note spacing, as
// the engraver panel makes it. Unlike most tasks it does not run through
// the score's DoTask: the constructor snapshots the current score and
// files the task on its undo list at once, before anything changes; the
// caller then applies the change with one of the Apply operations, as
// often as a slider drag needs (the whole drag is one undo step).
//
// Undo and redo are the same exchange: the base's snapshot swap (which
// brings the records and gEngraver back), every page placed again, the beat
// charts rebuilt for a note-spacing task, the note-spacing slider put back
// where the task found it, and the engraver panel refreshed.
class CEngraverTask : public CScoreTask
{
public:
    // Filed on gScore's undo list, marked changed; gScore must exist.
    CEngraverTask (bool noteSpacing, juce::Slider* slider, int sliderValue);
    ~CEngraverTask() override;

    // The note spacing copied into the score and the beat charts rebuilt,
    // in page view (a linear view is left and entered again around it).
    void ApplyNoteSpacing (const TNoteSpacing& spacing);
    // The settings copied into the score and gEngraver; no re-layout.
    void ApplyEngraverSettings (const TEngraverSettings& settings);
    // The settings copied into the score and gEngraver, the bar attributes
    // recomputed when asked, the systems re-spaced, in page view.
    void ApplyEngraverLayout (const TEngraverSettings& settings, bool updateBars);

    void SwapUndoState() override;

    juce::Component::SafePointer<juce::Slider> m_pSlider;  // not owned, may be none
    bool m_bNoteSpacing = false;
    int m_sliderValue = 0;          // the slider position the next swap restores
};

// The task of the engraver panel's current slider gesture, or null. It
// belongs to the undo list: a task clears it when it is destroyed.
extern CEngraverTask* gSliderTask;

// Whether gSliderTask is live and still the newest done task of the score,
// the only state in which a slider step may go on through it.
bool IsSliderTaskCurrent (const CScore& score);
