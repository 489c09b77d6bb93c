#pragma once

// Puts the clipboard block into the current score at the current position
// as one undoable task: "Paste" (parameter 0), "Merge" (1), "Paste as cue"
// (2) and "Paste Special" (3). The block's copied tracks, staves and bars
// are laid into the target tracks and bars by clock; bars are appended at
// the score's end when the content runs past it.

#include "tasks/core/CCruise.h"
#include "model/items/ItemTypes.h"
#include "tasks/core/ClipboardBlock.h"

#include <cstdint>
#include <vector>

class CPasteTask : public CCruise
{
public:
    // The Edit menu's "Paste".
    static constexpr int CMD_PASTE = 8466;
    static constexpr int PARAM_PASTE = 0;
    static constexpr int PARAM_MERGE = 1;
    static constexpr int PARAM_CUE = 2;
    static constexpr int PARAM_SPECIAL = 3;
    static constexpr int MAX_TARGET_VOICE = 7;

    // The target area of a paste: tracks and bars.
    struct TPasteRange
    {
        int firstTrack = 0;
        int firstBar = 0;
        int lastTrack = 0;
        int lastBar = 0;
    };

    CPasteTask() = default;
    ~CPasteTask() override;

    // Paste Special asks which kinds to include; every other mode is ready.
    bool PrepareTask() override;
    // Loads the block with its snapshot, then pastes.
    void DoIt() override;

    // Copies the block and fixes the target; saves the undo snapshot when
    // asked. False when there is nothing to paste or a snapshot failed.
    bool LoadClipboard (bool save);
    // The target area, without changing anything.
    TPasteRange GetPasteRange() const;
    // The whole paste after the load; false when a step failed.
    bool Paste();
    // Moves an end-of-bar target into the next bar and appends bars until
    // the content fits.
    bool EnsureBars();
    // Marks deleted what the pasted notes replace.
    bool ClearTarget();
    // The selected texts and expressions of the copied bars.
    bool PasteBarItems();
    // Every copied staff into its target staff.
    bool PasteTracks();
    // One item into one target track-bar.
    bool PasteItem (const CBarItem& item, int srcTrack, int dstTrack, int dstStaff, int voice, int clock, CTrkBar& trkBar);
    // The copied page items onto the current page.
    bool PastePageItems();

    // --- The repairs after one source staff was laid into a target staff,
    // run in this order on the items carrying the pasted mark (CPasteRepair
    // does the work).

    // Pasted notes keep their pitches under the target's clefs (the marker
    // clefs turn into staff-step shifts), a clef repeating the one in
    // effect goes, and a track of another transposition gets the
    // difference.
    void AdjustClefs (int track, int staff);
    // Ties find their end notes, spanners their end heads, notes past a
    // barline are split into the next bar, stems, tie bits, accidentals,
    // rests and beams are made whole again.
    void RepairStaff (int track, int staff);
    // Merge only: each pasted note joins the first of voices 1-7 that is
    // free for it or holds a note of its rhythm; none free drops it. Ties
    // are made again between the merged notes.
    void MergeIntoChords (int track, int staff);
    // Tablature: each pasted head takes a string and its fret; a head no
    // string can play is reported and stays.
    void AssignTabStrings (int track, int staff);

    bool m_bMerge = false;
    bool m_bSpecial = false;
    bool m_bCue = false;
    std::int32_t m_dstTrack = 0;
    std::int32_t m_dstStaff = 0;
    std::int32_t m_dstBar = 0;
    std::int32_t m_dstVoice = 0;
    std::int32_t m_dstClock = 0;
    std::int32_t m_numSrcStaves = 0;
    std::int32_t m_lastDstTrack = 0;
    std::int32_t m_lastDstVoice = 0;
    std::int32_t m_lastDstBar = 0;
    std::int32_t m_endClock = 0;
    std::int32_t m_lastSavedBar = 0;
    // The source track has one voice and the target's clef or key differs:
    // the pasted notes take their stems anew.
    bool m_bRestemNotes = false;
    // The pasted content does not line up with the target's barlines: its
    // beams are made anew.
    bool m_bShifted = false;
    // The source staff is the target staff and the staff counts agree.
    bool m_bSameLayout = false;
    // The clef the pasted content is written for as the walk goes, and the
    // source clef at the current point (clef indexes).
    std::int32_t m_runClef = 0;
    std::int32_t m_srcClef = 0;
    // The target's key at the track-bar's start, and the target's
    // transposition minus the source's (semitones).
    std::int32_t m_dstKey = 0;
    std::int32_t m_transposeDiff = 0;
    // Where the last pasted event of each track's controller lies
    // (bar -1: none yet), 128 tracks x 128 controllers.
    struct TControllerRun
    {
        int bar = -1;
        int clock = 0;
    };
    static constexpr int RUN_TRACKS = 128;
    static constexpr int RUN_CONTROLLERS = 128;
    std::vector<TControllerRun> m_controllerRuns;
    // The target bar of the item being pasted.
    std::int32_t m_itemBar = 0;
    std::vector<std::uint8_t> m_header;
    std::vector<std::uint8_t> m_block;

private:
    // The repairs read the marker clefs.
    friend class CPasteRepair;

    // A 32-bit little-endian value of the block copy; 0 outside it.
    std::int32_t BlockInt (int offset) const;
    // A field of a copied track's record.
    std::int32_t TrackInt (int track, int field) const;
    // Appends one empty bar after saving every track from the first target bar.
    bool AppendOneBar();
    // Steps to the next staff, on to staff 0 of the next track.
    void NextStaff (int& track, int& staff) const;
    // Whether a kind of item passes the Paste Special choices.
    bool IsChosen (TItemType type) const;
    // Marks deleted the target's events of a controller between the last
    // pasted one and this one, then remembers this one.
    void ReplaceControllerRun (const CBarItem& item, int dstTrack, int clock);
    // The end of the paste: the score marked changed and its bars retimed.
    void FinishPaste();
    // The target bars' beat charts and layout, their systems respaced.
    bool RelayoutTargetBars();
    // The grace-note beams of a track-bar over the grace notes after them.
    static void FitGraceBeams (CTrkBar& trkBar);
    // "Advance cursor after paste": the cursor just past the pasted content.
    void AdvanceCursor();
    // Reads the target's clef, key and transposition for one pair of source
    // and target staff, and what follows from them.
    void BeginStaffPair (int srcTrack, int srcStaff, int dstTrack, int dstStaff);
    // Before an item written for another clef than the target's, a deleted,
    // pasted and selected clef holding the source clef.
    bool InsertMarkerClef (CTrkBar& trkBar, int staff, int clock);
    // A pasted item that ends on a later note gets its bar span and end
    // slot from the clock distance its copy holds.
    void PlaceEnd (CBarItem& item, const CTrkBar& trkBar);
    // The cue's name text, from the first copied track's name.
    bool InsertCueName (int srcTrack);
    // Whether a clef is such a marker.
    static bool IsMarkerClef (const CBarItem& item);
};
