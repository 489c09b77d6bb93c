#pragma once

// "Set Voice" (9680-9687, the parameter the voice 0-7) and "Change Voice"
// (from a track's drum map): the selected notes, heads and attached items
// move into another voice of their staff. Selected heads of a chord leave
// it and join the target voice's note at the same clock, or form a new note
// there; ties, glissandi and slides go with their heads, a single-headed
// note's beams are dropped and its slurs go along. The moved heads are
// gathered as note copies while a staff pass is walked and put in place at
// its end; then both voices are filled with rests and beamed again.

#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

struct CRawNote;
struct CTrack;

class CVoiceTask : public CCruise
{
public:
    static constexpr int CMD_FIRST = 9680;
    static constexpr int CMD_LAST = 9687;

    // Repaints the side views; the copies start empty.
    void DoIt() override;
    // The notes tied to the selected heads move with them.
    void CruiseTracks() override;
    // Collects the moved heads of a note, or moves another item.
    void DoItem() override;
    // Puts the copies in place, fills rests and beams both voices.
    void EndPass() override;

    // Deletes the beams of a note or rest and gives its slurs the target
    // voice.
    void DetachSpanners (CBarItem& item);
    // Gives a voice to every item linked to one head of a note (glissandi,
    // slides, ties; with one head also its beam and slurs).
    static void SetAttachedVoice (CBarItem& note, int head, int voice, CTrkBar& trkBar);

    // "Change Voice" from a track's drum map: the entry takes the voice,
    // every note and raw note head of its pitch is selected, and the task
    // is filed first and then run.
    static void ChangeDrumVoice (CTrack& track, int index, int voice);

    // Whether a note may join a voice: no note of that voice on its staff
    // overlaps it unless it starts and ends with it.
    static bool NoteFitsVoice (CTrkBar& trkBar, const CBarItem& note, int voice);

    std::int16_t m_count = 0;                 // copies collected in the pass
    std::vector<std::uint8_t> m_copies;       // the note copies, back to back; grows as needed

private:
    // The slurs ending (or starting) at a note, each found once.
    static std::vector<CBarItem*> CollectSlurs (CTrkBar& trkBar, CBarItem& note, bool ending);
    // Moves the copies into the target voice; false when one could not be
    // put in place.
    bool PlaceCopies (bool& anyNote);
    // Clears slur flags of notes whose slur is gone.
    void RepairSlurFlags();
};
