#pragma once

// "Edit Mark" (a double-click on a note's or rest's marks): the dialog of
// the mark's kind edits how it plays (a trill's notes, a mordent's form, a
// fermata's pause, any other mark's playback record); Done writes the mark
// back and, with "Change all in track" or "Change all in score", gives every
// mark of that kind in the track or the score the same settings and stores
// them as the track's default for the kind. The mark is the one the last
// hit named; a hit that names no mark of the note (or an item that is no
// note or rest) cancels the task with nothing filed.

#include "model/items/TPlayback.h"
#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

struct CRawHead;
struct CRawNote;
struct TNoteMark;

// A trill's playing settings as its dialog shows them.
struct TTrillSettings
{
    int interval = 0;       // 0 a half step, 1 a whole step
    int rate = 0;           // the speed step (high four bits of the style byte)
    bool auxFirst = false;  // start on the auxiliary note
    int rateClocks = 0;     // clocks per trill note
    int acceleration = 0;   // low four bits of the style byte
};

// A mordent's or turn's playing settings.
struct TMordentSettings
{
    bool isMordent = false; // kinds 3-5 (6 is the turn)
    int form = 0;           // flag bits 6-7
    bool lower = false;     // flag bit 4
    bool flag5 = false;     // flag bit 5: the ornament is not played out
};

// What the trill, mordent and articulation dialogs edit.
struct TMarkEditRecord
{
    enum { SCOPE_MARK, SCOPE_TRACK, SCOPE_SCORE };

    int markIndex = 0;      // the mark's place on the note (0-6)
    int scope = SCOPE_MARK;
    TTrillSettings trill;
    TMordentSettings mordent;
    TPlayback playback {};
};

class CEditMarkTask : public CCruise
{
public:
    static constexpr int FIRST_FERMATA = 39;
    static constexpr int LAST_FERMATA = 40;
    static constexpr int FIRST_MORDENT = 3;
    static constexpr int LAST_MORDENT = 5;
    static constexpr int TURN = 6;
    static constexpr int MAX_PAUSE = 255;
    // The kinds whose playback is stored as the track's default.
    static constexpr int FIRST_DEFAULT_KIND = 16;
    static constexpr int LAST_DEFAULT_KIND = 79;

    // The note copied, the mark found, its dialog run.
    bool PrepareTask() override;
    // The copy written back, the ornament applied, then the change-all.
    void DoIt() override;

    // The edited mark inside the note copy (null before PrepareTask found it).
    TNoteMark* GetMark();
    // The fermata dialog's Done: "Play" sets the pause bit alone, the pause
    // (tenths of a second) is kept within 0-255, and the type bits.
    void ApplyFermata (bool play, int pauseTenths, int type);

    TMarkEditRecord m_record;
    bool m_bTrillEdited = false;
    bool m_bMordentEdited = false;
    CBarItem* m_pNote = nullptr;            // the note or rest in the score
    std::vector<std::uint8_t> m_noteCopy;   // its bytes, which the dialogs edit

private:
    // Applied to the mark of the note in the score.
    void ApplyTrill (TNoteMark& mark, const TTrillSettings& before);
    void ApplyMordent (TNoteMark& mark);
    // The ornament's added heads of one note taken away, its first head
    // lengthened to where they ended.
    static void RemoveOrnamentHeads (CRawNote& note);
    void ChangeAll (const TNoteMark& edited, int oldKind);
    void CopyInto (TNoteMark& other) const;
};
