#pragma once

// "Display on Previous Staff" and "Display on Next Staff" (9632, 9633):
// the selected heads of a note are drawn on the neighbouring staff of a
// two- or three-staff track while the note keeps its voice and rhythm;
// rests and other symbols move to that staff. Ties, slurs, beams and the
// other note-bound items, and MIDI data, stay. Named "Change Staff".

#include "model/items/CStdArray.h"
#include "model/items/TItemSV.h"
#include "tasks/core/CCruise.h"

#include <cstdint>

struct CRawNote;
struct CTrack;
struct CTrkBar;

// The failure of the staff tasks' work list to take storage.
enum class EStaffPairsError { noMemory };

// The staff and voice pairs a staff task touched in a track-bar, each once.
using TStaffPairs = CStdArray<TItemSV, EStaffPairsError>;

class CNewStaffTask : public CCruise
{
public:
    static constexpr int CMD_DISPLAY_PREVIOUS = 9632;
    static constexpr int CMD_DISPLAY_NEXT = 9633;
    static constexpr int CMD_MOVE_PREVIOUS = 9634;
    static constexpr int CMD_MOVE_NEXT = 9635;

    // The work list takes its start storage; a refusal is the memory error.
    CNewStaffTask();

    // The work list emptied, then the track-bar walked.
    void CruiseTrkBar() override;
    // A note's selected heads go to the neighbouring staff; other items
    // (but note-bound items and MIDI data) take that staff.
    void DoItem() override;
    // The items arranged, clocks recomputed and marked items laid out.
    void EndPass() override;

    // +1 for the next (lower) staff, -1 for the previous one.
    static int Direction (int command);
    // Staves of a track: 1-3 for staff groups, 1 for drum and tablature.
    static int StaffCount (const CTrack& track);
    // Head n of a note put on a staff of its track, placed again by its
    // pitch under that staff's clef and key at the note; the ties and
    // glissandi on the head go with it when withAttached.
    static void PutHeadOnStaff (CRawNote& note, int n, int staff, CTrkBar& trkBar, bool withAttached);

protected:
    // The work list emptied with its start storage.
    void ResetPairs();

    TStaffPairs m_pairs;
    std::uint8_t m_flag = 0;
};
