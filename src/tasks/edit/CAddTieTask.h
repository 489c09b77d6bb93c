#pragma once

// "Add Tie": ties the selected notes to the notes that follow them (the
// commands "Tie" 9584, "Tie Forward" 9585 and the dotted tie 9586). Track
// by track, the walk records one TTieInfo per selected visible head that
// has a partner (the next note of the same staff and voice with a head of
// the same staff position and pitch, across the barline too); Convert then
// makes one tie (type 30) per record. A single selected note without a
// partner gets a tie to its neighbour, or a stub: forward to the next
// measure (ending at the end of its own measure in the score's last
// measure), backward from the measure's left edge for a note at clock 0.
// The selection stays as it was.

#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

struct CNote;

// One tie to make.
struct TTieInfo
{
    std::int32_t track = 0;
    std::int32_t noteStaff = 0;     // the note's staff within its track
    std::int32_t headStaff = 0;     // the head's own staff
    std::int32_t clock = 0;         // the start note's clock
    std::int32_t endClock = 0;      // where the end note ends (the start note's until a partner is found)
    std::int32_t slot = 0;          // the start note's slot
    std::int32_t endSlot = 0;       // the end note's slot
    std::int32_t part = 0;          // the head in the start note
    std::int32_t endPart = 0;       // the matching head in the end note
    std::int32_t pitch = 0;
    std::int32_t noteIndex = 0;     // value index of the start note
    std::int8_t sPos = 0;
    std::int8_t voice = 0;
    std::int32_t startHOffset = 0;  // always 0
    std::int32_t endHOffset = 0;    // 100 per head offset step
    bool smallTie = false;          // sixteenths and shorter
    bool aboveNote = false;
    bool bIsRhythmic = false;
    bool bIsOffsetLeft = false;     // shifted left with no close neighbour in the chord
    CNote* pNote = nullptr;
    CTrkBar* pTrkBar = nullptr;
    CTrkBar* pEndTrkBar = nullptr;
};

class CAddTieTask : public CCruise
{
public:
    static constexpr int MAX_TIE_NOTES = 1000;
    static constexpr int CMD_TIE = 9584;
    static constexpr int CMD_TIE_FORWARD = 9585;
    static constexpr int CMD_DOTTED_TIE = 9586;
    // The slot a backward stub starts at, left of the measure.
    static constexpr int STUB_START_SLOT = -256;
    // The end of a measure's note area, in slots.
    static constexpr int BAR_END_SLOT = 1024;

    CAddTieTask();

    // The counters reset, the selection kept, the walk, then Convert.
    void CruiseTrack() override;
    // Records the selected heads of the current note.
    void DoItem() override;

    // The next note or rest of the record's staff and voice after the note
    // (grace status as the note's), in this track-bar or at clock 0 of the
    // next one (then saved and handed back): a note with a visible head of
    // the record's position and pitch, else null.
    CNote* FindNextNote (TTieInfo& info, CNote* note, CTrkBar*& trkBar);
    // The nearest earlier note with such a head in the track-bar, or for a
    // note at clock 0 the last note of the previous track-bar (saved and
    // handed back) when it has one.
    CNote* FindPrevNote (TTieInfo& info, CNote* note, CTrkBar*& trkBar);
    // The start (end false) or end note of a record, found again by slot.
    CNote* FindTieNote (const TTieInfo& info, bool end);
    // Marks one end of a tie on a head: tie in (accidental hidden) or tie
    // out (an old tie from the head deleted).
    void SetTieBit (CNote* note, int head, CTrkBar* trkBar, bool tieIn);
    // Lets the start note lay out its ties.
    void AlignTies (const TTieInfo& info);
    // Makes the ties of the track.
    void Convert();
    // The one note found, tied to its neighbour or given a stub.
    void ConvertSingle();

    TTieInfo* m_pTie = nullptr;
    std::vector<TTieInfo> m_tieArray;
    std::int32_t m_numNotesFound = 0;
    std::int32_t m_numTieNotes = 0;

private:
    // Back to the first record, nothing found.
    void Reset();
    // Creates, fills and places the tie of a record; the accidentals and
    // the slash-notation spanners of both track-bars redone.
    void MakeTie (TTieInfo& info, bool rhythmicMark);
};
