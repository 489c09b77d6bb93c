#pragma once

// "Add Slur" (9587 solid, 9588 dashed) and the base of the tasks that lay
// one spanning item per track and voice over the selected notes: the walk
// goes voice by voice (voice 0 first), collects the first and last
// selected note of the voice and the highest and lowest positions the item
// must clear, builds the item in a template inside the task, lets the
// placement steps (SetStart, SetEnd, SetShape) fill it in and inserts a
// copy into the first note's track-bar. A single note is joined to the
// next note of its measure, or to a note at clock 0 of the next measure.
// Groups, pedals and bends change only the item and the placement steps.
//
// Positions are staff positions (one step a line or space, larger is
// higher); heights and offsets are in 1/100 of a staff space, 50 a step,
// positive downwards; slots run 0-1023 across a measure.

#include "tasks/core/CCruise.h"

#include <cstdint>

struct CBarItem;
struct CTieType;
struct CTrkBar;

class CAddSlurTask : public CCruise
{
public:
    static constexpr int SOLID_COMMAND = 9587;
    static constexpr int DASHED_COMMAND = 9588;
    // The template's room.
    static constexpr int ITEM_BUFFER_SIZE = 1024;
    // Playback "offsetClock0" of a new slur.
    static constexpr int SLUR_OFFSET_CLOCK = 10;
    // The collected extremes before any note is met.
    static constexpr int NO_MAX = -32767;
    static constexpr int NO_MIN = 32767;

    CAddSlurTask();

    // The template's kind first, then the walk voice by voice with the
    // selection kept, then everything deselected.
    void DoIt() override;
    // One voice of one track: collect, find a partner for a lone note, place.
    void CruiseVoiceTrack() override;
    // A note of the walked voice is collected.
    void DoItem() override;

    // Makes the template the task's item.
    virtual void InitItem();
    // Side, start note, pitch and start position; the start note marked.
    virtual void SetStart();
    // End staff, end position, span and end slot; the end note marked.
    virtual void SetEnd();
    // The length, the height and (slurs) the control points.
    virtual void SetShape();
    // The current item becomes the first or the last collected note.
    virtual void AddNote();

    // The item inserted by the last voice placed (null when none); valid
    // until the next voice is placed.
    CBarItem* GetInserted() const { return m_pInserted; }

protected:
    // The placement of one voice after its walk.
    void PlaceItem();
    // Whether a note or rest of another voice than the voice lies in the
    // track-bar.
    static bool HasOtherVoice (CTrkBar& trkBar, int voice);
    // The template as a line item.
    CTieType& Item();
    // The template cleared to an end-of-bar record.
    void ClearItem();
    // Collects a note without the type test (AddNote on m_pCurItem).
    void Collect (CBarItem& note, CTrkBar& trkBar);

    alignas (8) std::uint8_t m_itemBuffer[ITEM_BUFFER_SIZE] = {};
    CBarItem* m_pItem = nullptr;
    CBarItem* m_pFirstNote = nullptr;
    CTrkBar* m_pFirstTrkBar = nullptr;
    CBarItem* m_pLastNote = nullptr;
    CTrkBar* m_pLastTrkBar = nullptr;
    CBarItem* m_pInserted = nullptr;
    int m_numNotes = 0;
    int m_numStemsUp = 0;
    int m_numStemsDown = 0;
    int m_maxSPos = NO_MAX;
    int m_minSPos = NO_MIN;
    int m_lastSPos = 0;
    bool m_bLyrics = false;
    // The template's two flag values kept across SetStart.
    std::int8_t m_flag0 = 0;
    std::int8_t m_flag1 = 0;
    // Whether the current voice's lone note took a partner at clock 0 of
    // the next measure.
    bool m_bNextBarPartner = false;
};
