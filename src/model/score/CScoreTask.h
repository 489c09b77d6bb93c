#pragma once

#include <juce_core/juce_core.h>

class CScore;

// The base of every undoable edit. A task is begun on a score with its name
// (shown in the Undo and Redo menu texts), its command id and parameter; the
// score runs it (CScore::DoTask: PrepareTask, DoIt, FinishTask) and files it
// on its undo list when it changed something and saved a snapshot.
// SwapUndoState exchanges the snapshots with the live score, so calling it
// twice restores; a task without snapshots swaps nothing.
//
// This base holds what the undo list needs; the snapshot work is added by
// the task classes.
class CScoreTask
{
public:
    CScoreTask (CScore* score, const juce::String& name, int commandId = 0, int parameter = 0);
    virtual ~CScoreTask();

    CScoreTask (const CScoreTask&) = delete;
    CScoreTask& operator= (const CScoreTask&) = delete;

    // Gets the task ready (a dialog task runs its dialog here); false cancels.
    virtual bool PrepareTask();
    // Saves the track-bar of a track (0-127) in a measure for undo before it
    // changes; false when nothing was saved.
    virtual bool SaveTrkBar (int track, int measure);
    // Saves the whole score for undo.
    virtual void SaveAll();
    // Exchanges the saved state with the live score.
    virtual void SwapUndoState();
    // Repaints what the task touched.
    virtual void FinishTask();
    // Carries the edit out.
    virtual void DoIt();

    // The name shown in the menus ("Add Tie").
    const juce::String& GetName() const { return m_name; }
    // The score the task edits.
    CScore* GetScore() const { return m_pScore; }
    // The menu command that made the task.
    int GetCommandId() const { return m_commandId; }
    // The command's parameter.
    int GetParameter() const { return m_parameter; }

    // Whether the task changed the score.
    bool IsChanged() const { return m_bChanged; }
    // Records whether the task changed the score.
    void SetChanged (bool changed) { m_bChanged = changed; }
    // Whether the task saved a snapshot it can swap back.
    bool IsSaved() const { return m_bSaved; }
    // Records whether the task saved a snapshot.
    void SetSaved (bool saved) { m_bSaved = saved; }
    // Whether the score must be laid out again after the task.
    bool NeedsFullRelayout() const { return m_bFullRelayout; }
    // Records whether the score must be laid out again.
    void SetFullRelayout (bool full) { m_bFullRelayout = full; }

protected:
    CScore* m_pScore;
    juce::String m_name;
    int m_commandId;
    int m_parameter;
    bool m_bChanged = false;
    bool m_bSaved = false;
    bool m_bFullRelayout = false;
};
