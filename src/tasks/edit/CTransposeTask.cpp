/*
 * Moves the selected note heads, chord symbols and guitar frames by one signed amount taken from
 * four global settings. PrepareTask settles those settings, either from an octave command or
 * through the dialog; DoItem turns them into the amount for each item, and EndPass tidies the
 * track-bar afterwards. m_bNoteTransposed tells EndPass that DoItem moved note heads and
 * collisions need redoing.
 */
#include "tasks/edit/CTransposeTask.h"

#include "items/CChord.h"
#include "items/CGuitarFrame.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarServices.h"

std::uint8_t gTransposeUp = 1;
std::uint8_t gTransposeDiatonic = 1;
std::int16_t gTransposeSteps = 7;
std::int16_t gTransposeInterval = 7;
TTransposeDialogLinks gTransposeDialogLinks;

// The order matters: gTransposeInterval is an index into this table, so PERFECT_OCTAVE (18) must
// stay the index of the last row, 7 steps and 12 semitones.
const TQualifiedInterval gQualifiedIntervals[NUM_QUALIFIED_INTERVALS] = {
    { "Augmented Unison", 0, 1 },   { "Diminished Second", 1, 0 }, { "Minor Second", 1, 1 },
    { "Major Second", 1, 2 },       { "Augmented Second", 1, 3 },  { "Minor Third", 2, 3 },
    { "Major Third", 2, 4 },        { "Diminished Fourth", 3, 4 }, { "Perfect Fourth", 3, 5 },
    { "Augmented Fourth", 3, 6 },   { "Diminished Fifth", 4, 6 },  { "Perfect Fifth", 4, 7 },
    { "Augmented Fifth", 4, 8 },    { "Minor Sixth", 5, 8 },       { "Major Sixth", 5, 9 },
    { "Minor Seventh", 6, 10 },     { "Major Seventh", 6, 11 },    { "Diminished Octave", 7, 11 },
    { "Perfect Octave", 7, 12 },
};

const char* const gDiatonicIntervalNames[NUM_DIATONIC_INTERVALS] = { "Unison", "Second", "Third", "Fourth",
                                                                     "Fifth", "Sixth", "Seventh", "Octave" };

// Start values.
void ResetTransposeGlobals()
{
    gTransposeUp = 1;
    gTransposeDiatonic = 1;
    gTransposeSteps = 7;
    gTransposeInterval = 7;
    gTransposeDialogLinks = {};
}

// The selection stays; the octaves set the four settings, "Transpose" asks.
bool CTransposeTask::PrepareTask()
{
    m_bAutoDeselect = false;
    m_bNoteTransposed = false;
    if (m_cmd == CMD_UP_OCTAVE || m_cmd == CMD_DOWN_OCTAVE)
    {
        gTransposeUp = m_cmd == CMD_UP_OCTAVE ? 1 : 0;
        gTransposeDiatonic = 0;
        // The diatonic interval is put to an octave as well, though this run is chromatic, so both
        // kinds stand at an octave for the next dialog.
        gTransposeSteps = 7;
        gTransposeInterval = PERFECT_OCTAVE;
        return true;
    }
    // A cancelled dialog leaves the settings as they were, whatever it
    // showed meanwhile.
    const auto up = gTransposeUp;
    const auto diatonic = gTransposeDiatonic;
    const auto steps = gTransposeSteps;
    const auto interval = gTransposeInterval;
    // With no dialog installed the command counts as cancelled.
    if (gTransposeDialogLinks.runTransposeDlg != nullptr && gTransposeDialogLinks.runTransposeDlg())
        return true;
    gTransposeUp = up;
    gTransposeDiatonic = diatonic;
    gTransposeSteps = steps;
    gTransposeInterval = interval;
    return false;
}

// Each selected head, chord symbol and guitar frame by the amount; drum
// and tablature tracks stay.
void CTransposeTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr)
        return;
    const bool symbol = item->m_type == CHORD_OBJ || item->m_type == GUITARFRAME_OBJ;
    if (! symbol && item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ)
        return;
    const CTrack* track = m_pTrkBar->GetTrack();
    if (track != nullptr && (track->IsDrumTrack() || track->IsTablature()))
        return;
    const bool diatonic = gTransposeDiatonic != 0;
    // The chromatic amount is the table index plus one, so that index 0 still has a direction: 1
    // up, -1 down. A perfect octave, index 18, gives 19 or -19; a diatonic octave gives 7 or -7.
    int amount = diatonic ? gTransposeSteps : gTransposeInterval + 1;
    if (gTransposeUp == 0)
        amount = -amount;
    int clef = 0;
    int key = 0;
    m_pTrkBar->LinkChain();
    if (symbol)
    {
        // Chord symbols and frames find the key at their own slot.
        if (item->m_type == CHORD_OBJ)
            static_cast<CChord*> (item)->Transpose (amount, diatonic ? 1 : 0);
        else
            static_cast<CGuitarFrame*> (item)->Transpose (amount, diatonic ? 1 : 0);
        AddItemRect (*item, m_pTrkBar);
        return;
    }
    // Only heads are handed a clef and key, looked up at their own slot and staff.
    CTrkBarKeys (*m_pTrkBar).GetClefAndKey (item->m_slot, item->GetStaff(), clef, key, nullptr);
    static_cast<CRawNote*> (item)->Transpose (amount, diatonic ? 1 : 0, true, clef, key);
    AddItemRect (*item, m_pTrkBar);
    // Raw notes do not set the flag, so a track-bar where only they moved skips the collision
    // pass.
    if (item->m_type == NOTE_OBJ)
        m_bNoteTransposed = true;
}

// Accidentals and the marked items of the track-bar; moved notes may now
// collide with what stands beside them.
void CTransposeTask::EndPass()
{
    if (m_pTrkBar == nullptr)
        return;
    m_pTrkBar->LinkChain();
    CTrkBarKeys (*m_pTrkBar).RedoAccidentals();
    m_pTrkBar->UpdateMarkedItems (3);
    if (m_bNoteTransposed)
        CTrkBarServices (*m_pTrkBar).RedoCollisions();
    // Cleared so that the next track-bar does not inherit this one's result.
    m_bNoteTransposed = false;
}
