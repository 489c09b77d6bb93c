#pragma once

// "Nudge": the arrow keys move the selected items one step. The Edit
// menu's "Nudge Left" and "Nudge Right" (8592, 8593) move them one
// beat-chart position, "Nudge Up" and "Nudge Down" (8594, 8595) one step
// in pitch (notes) or one unit up or down (other items); the graphic
// editor's left and right arrows (13376, 13377) move the selected heads'
// played onsets by the parameter's clocks. Items that hang from a selected
// note move with it and are not moved again; MIDI data items stay.
//
// While the key is held the Edit menu's router runs the filed task again
// (CruiseTracks), at most once every 100 ms, so that the whole movement is
// one undo step; m_bContinuable marks such a task.

#include "tasks/core/CCruise.h"

// The first moved note of a run is heard once (when "DragNote" is on).
extern bool gNudgeAudition;

// gNudgeAudition back to off.
void ResetNudgeTaskGlobals();

class CNudgeTask : public CCruise
{
public:
    static constexpr int CMD_LEFT = 8592;
    static constexpr int CMD_RIGHT = 8593;
    static constexpr int CMD_UP = 8594;
    static constexpr int CMD_DOWN = 8595;
    static constexpr int CMD_ONSET_EARLIER = 13376;
    static constexpr int CMD_ONSET_LATER = 13377;
    // How many measures back the marked items are laid out again.
    static constexpr int RELAYOUT_BARS_BACK = 8;

    // Begins as the base; the next walk is the first.
    bool CommandTask (CScore* score, const juce::String& name, int command, int parameter) override;
    // One run: the tied notes join the first vertical run, then the walk
    // and the repaint.
    void CruiseTracks() override;
    // Moves one selected item.
    void DoItem() override;
    // The measure's own texts, the heads and ties, and the layout of the
    // bars the move reaches.
    void EndPass() override;

    bool m_bWalking = false;
    bool m_bFirstRun = false;

private:
    bool IsVertical() const { return m_cmd == CMD_UP || m_cmd == CMD_DOWN; }
    bool IsHorizontal() const { return m_cmd == CMD_LEFT || m_cmd == CMD_RIGHT; }
    // Whether the item hangs from a selected note, at its start or end.
    bool HangsFromSelectedNote (CBarItem& item);
    // The first moved note sounds its heads once.
    void Audition (CBarItem& note);
};
