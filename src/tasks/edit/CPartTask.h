#pragma once

#include "model/score/CScoreParts.h"
#include "model/score/CScoreTask.h"

#include <functional>
#include <memory>

// The undo step of a change of the parts list that the side panels make
// directly: a copy of the whole list is kept (naming no part score: those
// belong to the live list and are closed when the lists are exchanged),
// with the main score's "Use alternate meter on parts", and undo and redo
// exchange them with the main score's. Filed before the change
// (FilePartTask), never run through DoTask.
class CPartTask : public CScoreTask
{
public:
    // Named, bound to gMainScore, a copy of its parts list kept (none
    // when it has no list), marked as a change; nothing else is saved.
    void Begin (const juce::String& name);
    void FreeUndoData() override;
    // The lists exchanged (the part scores closed), the parts panel shown
    // again, and the part that the main score showed shown again.
    void SwapUndoState() override;

    std::unique_ptr<TPartList> m_pSavedParts;   // the other state of the parts list
    bool m_savedAlternateMeter = false;         // the other state of useAlternateMeterOnParts
};

// The undo step of a change of the main score's layout settings: the
// score's layout arrays, its layout record and "Use alternate meter on
// parts", exchanged by undo and redo (the base keeps "Left edge barline").
class CLayoutTask : public CScoreTask
{
public:
    void SwapUndoState() override;

    CScore::TLayout m_savedLayout {};   // the other state of the layout record
    bool m_savedAlternateMeter = false; // the other state of useAlternateMeterOnParts
};

// A part task begun and filed on gMainScore; nothing without one.
void FilePartTask (const juce::String& name);
// A layout task begun on gMainScore (every layout array saved) and filed;
// nothing without one.
void FileLayoutTask (const juce::String& name);

// A change of one entry of gMainScore's parts list that files no undo
// step, made also in every parts list its undo steps keep (done steps
// and the redo tail alike), so that no later Undo or Redo of an older
// step brings the old value back. The entry is followed from list to list
// by its position while the lists are as long as each other, else by its
// name and tracks (a list in which that is not one entry ends the walk in
// that direction). Nothing for a position outside the live list.
void KeepPartChangeThroughUndo (int part, const std::function<void (TPart&)>& change);
