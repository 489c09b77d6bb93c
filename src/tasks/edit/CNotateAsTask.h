#pragma once

// "Notate As": a figure that was played, or entered note by note, is
// rewritten as the notation that stands for it. The variant is the
// command:
//   9648 "Arpeggio"       the notes become one chord with an arpeggio mark
//   9649 "Reduced Rests"  rests after notes are absorbed into them
//   9650 "Swing Eighths"  swung pairs become straight eighths
//   9651 "Trill"          the notes become one note with a trill mark
//   9653 "Turn"           the notes become one note with a turn mark
//   9654 "Cue"            the selection becomes cue-sized and muted
//   9655 "Single Note"    tied pairs become one note
//   9656 "Tied Notes"     each note becomes two tied notes
// The selected notes and rests of one staff and voice of a track-bar are
// collected while it is walked (at most MAX_ITEMS; a pass that meets more
// leaves that figure as it is) and rewritten at the end of the pass. The
// importers and the recorder run "Reduced Rests" unfiled: DoIt, then
// delete the task.

#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

struct CRawNote;
struct THeadPart;

class CNotateAsTask : public CCruise
{
public:
    static constexpr int CMD_ARPEGGIO = 9648;
    static constexpr int CMD_REDUCED_RESTS = 9649;
    static constexpr int CMD_SWING = 9650;
    static constexpr int CMD_TRILL = 9651;
    static constexpr int CMD_TURN = 9653;
    static constexpr int CMD_CUE = 9654;
    static constexpr int CMD_SINGLE_NOTE = 9655;
    static constexpr int CMD_TIED_NOTES = 9656;

    // Bounds of a pass's collection and of each tie list.
    static constexpr int MAX_ITEMS = 128;
    static constexpr int MAX_TIES = 128;
    // Mark codes of the combined notes.
    static constexpr int ARPEGGIO_MARK = 31;
    static constexpr int TRILL_MARK = 0;
    static constexpr int TURN_MARK = 6;
    // Reduced rests: the longest note and rest merged on their own, and the
    // shortest value a drum note takes part with.
    static constexpr int MAX_REDUCED_LENGTH = 960;
    static constexpr int BEAT_CLOCKS = 480;
    static constexpr int HALF_BEAT_CLOCKS = 240;

    // Empty lists, no item rectangles, repair or deselection; the walk;
    // then the selection's note counts are cleared.
    void DoIt() override;
    // Collects a selected note or rest (rests of the combining variants
    // are deleted); other items only toggle their cue state for "Cue".
    void DoItem() override;
    // Rewrites what the pass collected, then lays the bar out again.
    void EndPass() override;

    // The importers' and the re-notation's run: every measure of a track
    // selected, "Reduced Rests" carried out and the task deleted, not
    // filed. The task that runs the score's edit stays its current one.
    static void RunReducedRests (CScore& score, int track);
    // The same over the bars first..last of a track only (a dropped MIDI
    // file's notes): they are selected, in every voice, and stay selected.
    static void RunReducedRests (CScore& score, int track, int firstBar, int lastBar);

    bool m_bTurn = false;
    std::int32_t m_trillEnd = -1;
    std::int32_t m_trillRate = 0;
    std::vector<CBarItem*> m_items;      // the pass's collection, in buffer order
    std::vector<CBarItem*> m_tiesIn;     // ties ending at collected notes
    std::vector<CBarItem*> m_tiesOut;    // ties leaving the group
    bool m_bOverflow = false;            // the pass met more than MAX_ITEMS
    bool m_bPassCounted = false;         // the pass's size was checked

private:
    bool IsCombining() const { return m_cmd == CMD_ARPEGGIO || m_cmd == CMD_TRILL || m_cmd == CMD_TURN; }
    // Whether the current pass holds more selected notes and rests than
    // can be collected.
    bool PassTooLarge();
    void RewriteTiedNotes();
    void RewriteCue();
    void CombineNotes();
    void ReduceRests();
    void StraightenSwing();
    void JoinSingleNotes();
    // The combining variants' tie lists (and the ties absorbed inside the
    // group).
    void CollectGroupTies();
    // The marked items refreshed, the marks of the combined notes, the
    // beaming range, then purge, layout, beat chart and beams.
    void FinishPass();
    // A swung eighth on the half beat tied to the note a half beat later
    // becomes a quarter; answers where the note lies now.
    CBarItem* JoinTiedOffBeat (CBarItem& item);
    // The two ending notes of a trill as grace notes after it.
    void InsertTrillEnding (const CRawNote& trill, const std::vector<THeadPart>& ending);
};
