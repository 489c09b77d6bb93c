#pragma once

// The base of every task that acts on the selection. It copies the selected
// range from the score's selection (the fourteen range values from
// m_firstPage to m_lastSlot, in member order), saves the undo snapshots of
// that range, walks it track by track, measure by measure, staff by staff
// and item by item, and calls DoItem for each selected item of the current
// staff and voice. Concrete tasks override DoItem, CruiseTrack (tasks that
// first collect and then act) or DoIt (tasks that do not walk).
//
// A walk whose snapshot ran out of memory still makes its edit but cannot
// be undone: the task is not filed and "Memory Error!" tells the user so.
// On a part score the walk reaches the undo list only through a shadow task
// on the main score that the concrete task made in its BeginTask.

#include "model/score/CScoreTask.h"

#include <cstdint>

class CCruise : public CScoreTask
{
public:
    // Indices of m_range, in the selection's member order.
    enum
    {
        FIRST_PAGE, FIRST_TRACK, FIRST_STAFF, FIRST_LINE, FIRST_BAR, FIRST_CLOCK, FIRST_SLOT,
        LAST_PAGE, LAST_TRACK, LAST_STAFF, LAST_LINE, LAST_BAR, LAST_CLOCK, LAST_SLOT,
        RANGE_SIZE
    };
    // Staff passes over a track-bar with an ossia.
    static constexpr int OSSIA_PASSES = 8;
    static constexpr int NUM_VOICES = 8;

    // BeginTask, then SetCommand.
    virtual bool CommandTask (CScore* score, const juce::String& name, int command, int parameter);
    // Stores the command, copies the range, sets the item-rectangle and
    // repair flags, clears the recalculation and by-voice flags.
    virtual void SetCommand (int command, int parameter);
    // The whole walk: range, snapshot, walk, selection, filing.
    virtual void CruiseSelection();
    // Each track of the range; the measures recomputed when asked.
    virtual void CruiseTracks();
    // The measures of the current track, then its whole-selection marks cleared.
    virtual void CruiseTrack();
    // The items of the current track-bar, voice by voice and staff by staff.
    virtual void CruiseTrkBar();
    // The tracks of the range voice by voice.
    virtual void CruiseByVoice();
    // The measures of one track for the current voice and staff.
    virtual void CruiseVoiceTrack();
    // The items of one track-bar for the current voice (any staff).
    virtual void CruiseVoiceTrkBar();
    // The selected staves of the systems of the current page.
    virtual void CruiseStaves();
    // CruiseSelection.
    void DoIt() override;
    // The per-item action; the base notes that a selected item was met.
    virtual void DoItem();
    // After every staff pass over a track-bar; nothing here.
    virtual void EndPass();
    // Purges the deleted items of the current track-bar and measure.
    virtual void RepairTrkBar();

    void ClearAddItemRects() { m_bAddItemRects = false; }
    void ClearRepairTrkBar() { m_bRepairTrkBar = false; }
    // No item of the snapshots stays selected, so undo never brings a
    // selection back.
    void DeselectSnapshots();
    // Marks deleted the part alterations of the current measure whose item
    // is gone (main scores only).
    void PurgePartAlterations();
    // SelectTiedNotes over the task's own range, widening it.
    void SelectTiedRange();
    // Deselects the selected items of the range's track-bars and zeroes the
    // selection's counts; the range stays.
    void DeselectRange();
    // Copies the fourteen range values from the score's selection.
    void CopyRange();
    // The number of staff passes over the current track-bar.
    int CountStaffPasses() const;

    bool m_bAddItemRects = false;
    bool m_bRepairTrkBar = false;
    bool m_voiceUsed[NUM_VOICES] = {};
    bool m_staffUsed[NUM_VOICES] = {};
    std::int32_t m_range[RANGE_SIZE] = {};
    std::int32_t m_bRecalcBars = 0;
    std::int32_t m_cmd = 0;
    std::int32_t m_param = 0;
    bool m_bByVoice = false;

protected:
    // Walks one staff pass over the current track-bar's items; answers
    // whether an item was deleted. With anyStaff the staff of m_itemSV is
    // not tested.
    bool WalkItems (bool anyStaff);
    // Makes measure m_bar of the current track current; false without it.
    bool EnterBar();
    // Sets the system, page and their indices of the current measure.
    void LinkBar();
    // Adds the track-bar's area and clears its whole-selection marks in
    // every measure of the current track.
    void ClearTrackMarks();
    // Sets the stems again of the touched staves when the count of voices
    // holding notes changed.
    void FixStems (int voicesBefore, int staff);
};
