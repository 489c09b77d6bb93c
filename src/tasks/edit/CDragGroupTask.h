#pragma once

// "Drag Symbols": a press on an item of a selection of two or more items
// drags every selected item together. Up and down, notes, rests and raw
// notes move by staff steps (rests stay while more than one item is
// selected) and every other item by 25 vertical offset units per step;
// sideways each item's own drag operation moves it. In the "Edit MIDI
// Data" mode a sideways drag moves the edited start or end of every
// selected head part; on the velocity bar every selected velocity follows
// the pointer. The whole score is saved at the start.

#include "tasks/core/CDragTask.h"

#include <cstdint>
#include <functional>

struct CRawNote;
struct THeadPart;

class CDragGroupTask : public CDragTask
{
public:
    // Vertical offset units a non-note item moves per step.
    static constexpr int OFFSET_STEP = 25;
    // The pressed head part's mark in its third byte while the drag runs.
    static constexpr std::uint8_t PRESSED_MARK = 0x04;

    // A plain task on the score (no shadow task), the whole score saved,
    // the selected range widened along its tie chains.
    bool BeginTask (CScore* score, const juce::String& name, CScoreItem* item);
    using CDragTask::BeginTask;

    // Sounds and marks the pressed head; the edited end of a time drag.
    void OnMouseDown (TDragInfo& drag) override;
    // Velocities, times, or every selected item by one step.
    void OnMouseDrag (TDragInfo& drag) override;
    // Silences the pressed head and takes its mark off.
    void OnMouseUp (TDragInfo& drag) override;

    std::int32_t m_firstBar = 0x7fff;   // the selected range; 0x7fff: none
    std::int32_t m_lastBar = 0;
    std::int32_t m_firstTrack = 0x7fff;
    std::int32_t m_lastTrack = 0;
    std::int32_t m_ordinal = -1;        // notes before the pressed one in its track-bar; -1 no note
    std::int32_t m_accum = 0;           // vertical movement counter, view units
    std::int32_t m_pressedBar = 0;      // measure of the pressed item
    std::int32_t m_numSelected = 0;     // selected items at the start

private:
    // The pressed note found again by its ordinal, or null.
    CRawNote* PressedNote() const;
    // The head part carrying the pressed mark, or 0.
    static int MarkedPart (const CRawNote& note);
    // Runs the action on every selected head of the range.
    void ForEachSelectedHead (const std::function<void (THeadPart&)>& action);
    // Every selected head's velocity changes by the pointer's movement.
    void AdjustSelectedVelocities (const TDragInfo& drag);
    // Every selected head's edited start or end moves by pixels.
    void AdjustSelectedTimes (const TDragInfo& drag);
    // Every selected item of the range moves one step.
    void MoveSelectedItems (const TDragInfo& drag, int step);

    bool m_bEditEnd = false;
    std::int64_t m_timeRest = 0;        // what the time drag's steps left over (pixels × clocks)
};
