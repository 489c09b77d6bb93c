#pragma once

// "Notes to Raw" (9665): the selected notes become raw notes, one 44-byte
// raw note (type 112) per head part at its performed clock (the note's
// clock plus the head's start offset), lasting as long as the whole tie
// chain the head starts. The ties of the chain, the later notes of the
// chain, the beams, slurs, tuplets, glissandi and bends at the converted
// notes are deleted; a raw note whose clock falls outside its measure moves
// into the measure where it falls. Selected rests are deleted; tablature
// tracks are left alone. The recorder also runs it unfiled (DoIt, then
// delete).

#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

struct CNote;

class CNoteToRawTask : public CCruise
{
public:
    static constexpr int CMD_NOTES_TO_RAW = 9665;
    // Bytes of a converted raw note: the 28-byte header and one head part.
    static constexpr int RAW_LENGTH = 44;

    // From one measure before the first to one after the latest end of a
    // selected note of the range, and at least one after the last measure.
    bool SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar) override;
    // The flags cleared, the walk, the selection's note and rest counts 0.
    void DoIt() override;
    // Notes marked for conversion, rests deleted, the voice and staff noted.
    void DoItem() override;
    // Converts the marked notes of the current track-bar.
    void EndPass() override;

    bool m_bPending = false;                // a note was marked in this pass
    std::int32_t m_lowBar = -1;             // lowest measure a raw note went into; -1 none
    std::int32_t m_highBar = -1;            // highest measure touched; -1 none
    std::int16_t m_voiceFlags[NUM_VOICES] {};
    std::int16_t m_staffFlags[NUM_VOICES] {};

protected:
    // Converts every marked note left in the track-bar; true when one was.
    bool ConvertMarkedNotes (CTrkBar& trkBar);
    // One note into raw notes, inserted where their clocks fall.
    void ConvertNote (CTrkBar& trkBar, CNote& note);
    // Follows the tie chain that head part `part` of the note starts and
    // answers the clocks from the head's start to the end of the chain.
    int JoinTieChain (CTrkBar& trkBar, CNote& note, int part);
    // Deletes the beam and the spanners at the note.
    void DeleteAttachedItems (CTrkBar& trkBar, CNote& note);
    // Inserts a raw note into the measure of the track where its clock falls.
    void InsertRawNote (CTrkBar& trkBar, std::vector<std::uint8_t>& record);
    // Saves a track-bar for undo (by reference, once per task) and notes
    // its measure as touched.
    void Touch (CTrkBar& trkBar);
};
