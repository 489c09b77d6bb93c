/*
 * Writes a key signature over a range of measures and keeps the music after the range in its old
 * key. PrepareTask proposes the range and runs the dialog, whose answers are read from
 * gKeySigOptions. DoIt saves, leaves linear view, works out the entered and following keys as
 * shown for the current track, and calls ApplyToTrack for each keyed track. That method may turn
 * the score's transposed setting off for a while, so the order of its steps matters. Notes are
 * either respelled by AddKeySig or moved by TransposeRange, depending on the direction.
 */
#include "tasks/edit/CKeySigTask.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <algorithm>

TKeySigOptions gKeySigOptions;

namespace
{
    constexpr std::uint8_t DOUBLE_BAR = 1;

    // A track that key signatures leave alone.
    bool IsUnkeyed (const CTrack& track)
    {
        return track.IsDrumTrack() || track.IsTablature();
    }

    // The column of the key table that turns a concert key into the key a
    // track shows transposed.
    int ShownColumn (const CTrack& track)
    {
        const int semitones = IsUnkeyed (track) ? 0 : track.GetTransposition();
        // The remainder keeps the sign in C++, so 12 is added to stay in 0 to 11: a transposition
        // of 3 gives -3 + 12 = 9, and -14 gives 2.
        return ((-semitones) % 12 + 12) % 12;
    }

    // A key moved through a transposition column.
    int ThroughColumn (int key, int column)
    {
        // Keys outside the table pass through unchanged instead of indexing it.
        if (key < 0 || key >= NUM_KEYS)
            return key;
        return gKeyTable[key].transposeKey[column];
    }

    // Whether the score shows the track at written pitch.
    bool IsShownTransposed (const CScore& score, const CTrack& track)
    {
        return score.m_settings.transposed && ! IsUnkeyed (track) && track.GetTransposition() != 0;
    }

    // The key in effect at a slot of a track-bar.
    int KeyAt (CTrkBar& trkBar, int slot)
    {
        int clef = 0;
        int key = 0;
        trkBar.LinkChain();
        CTrkBarKeys (trkBar).GetClefAndKey (slot, 0, clef, key, nullptr);
        return key;
    }
}

// Start values.
void ResetKeySigOptions()
{
    gKeySigOptions = {};
}

// Without marked measures the range ends before the next key change of
// the current track.
bool CKeySigTask::PrepareTask()
{
    if (m_pScore == nullptr || m_pScore->GetNumBars() == 0 || m_pScore->GetNumTracks() == 0)
        return false;
    CScore& score = *m_pScore;
    const int numBars = score.GetNumBars();
    m_firstBar = std::clamp (score.m_context.m_measure, 0, numBars - 1);
    m_lastBar = numBars - 1;
    m_followKey = 0;
    int first = 0;
    int last = 0;
    const bool marked = CSelect::Of (score).GetMarkedBarRange (first, last);
    if (marked)
    {
        m_firstBar = std::clamp (first, 0, numBars - 1);
        m_lastBar = std::clamp (last, m_firstBar, numBars - 1);
    }
    const int track = score.m_context.m_track;
    bool found = false;
    // The scan starts one measure after the first, so a key change in the first measure itself
    // does not end the range. In a marked range it runs on to the end, and m_followKey is left
    // with the last key signature found.
    for (int bar = m_firstBar + 1; bar <= m_lastBar && ! found; ++bar)
    {
        CTrkBar* trkBar = score.GetTrkBar (track, bar);
        if (trkBar == nullptr || trkBar->m_pItems == nullptr)
            continue;
        for (CBarItem* item : trkBar->m_pItems->GetLiveRecords())
        {
            if (item->m_type != KEYSIG_OBJ)
                continue;
            m_followKey = static_cast<CKeySig*> (item)->m_concertKey;
            if (! marked)
            {
                // With the first measure at 4 and a key signature in measure 9, the range becomes
                // 4 to 8.
                m_lastBar = bar - 1;
                found = true;
                break;
            }
        }
    }
    m_bCourtesyOnly = false;
    return gLayoutDialogLinks.runKeySigDlg != nullptr && gLayoutDialogLinks.runKeySigDlg (*this);
}

// The edit over the range; see the header.
void CKeySigTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const int numBars = score.GetNumBars();
    const int numTracks = score.GetNumTracks();
    // The dialog was handed the task and may have set the range, so it is limited to the score
    // again.
    m_firstBar = std::clamp<int> (m_firstBar, 0, numBars - 1);
    m_lastBar = std::clamp<int> (m_lastBar, m_firstBar, numBars - 1);
    m_bRelayoutPages = true;
    m_bRepaintAll = true;
    // One measure more is saved on each side, because the edit reaches there: the measure before
    // can change its bar line, and the one after can receive the following key.
    if (! SaveRange (0, std::max (0, m_firstBar - 1), numTracks - 1, std::min (numBars - 1, m_lastBar + 1)))
        ThrowMemoryError();
    const bool linear = score.IsLinearView();
    if (linear)
        score.SetLinearView (false, false);

    const int currentTrack = std::clamp (score.m_context.m_track, 0, numTracks - 1);
    m_slot = std::max (0, score.m_context.m_hPos);
    m_bFollowNoKey = false;
    if (m_lastBar < numBars - 1)
    {
        CTrkBar& next = *score.GetTrkBar (currentTrack, m_lastBar + 1);
        // Read before any track is edited, since the new key would otherwise carry into this
        // measure. The current track's key serves for every track in the loop.
        m_followKey = KeyAt (next, 0);
        m_bFollowNoKey = next.m_noKey != 0;
    }

    const int enteredKey = gKeySigOptions.key;
    int convertedKey = enteredKey;
    int followKey = m_followKey;
    const CTrack& current = *score.GetTrack (currentTrack);
    if (IsShownTransposed (score, current))
    {
        convertedKey = ThroughColumn (enteredKey, ShownColumn (current));
        followKey = ThroughColumn (m_followKey, ShownColumn (current));
    }
    // 0 respells the notes in place, 1 moves them up and -1 moves them down.
    gKeySigOptions.direction = ! gKeySigOptions.transpose ? 0 : gKeySigOptions.transposeUp ? 1 : -1;

    if (m_firstBar > 0 && gPrefs.m_doubleBar)
    {
        CBar& before = *score.GetBar (m_firstBar - 1);
        // The right bar line sits in the high nibble, so 0x13 becomes 0x03. The double bar returns
        // after the track loop if a track's key really changed.
        if ((before.m_barTypes >> 4) == DOUBLE_BAR)
            before.m_barTypes &= 0x0F;
    }

    bool changed = false;
    const int firstTrack = gKeySigOptions.allStaves ? 0 : currentTrack;
    const int lastTrack = gKeySigOptions.allStaves ? numTracks - 1 : currentTrack;
    for (int t = firstTrack; t <= lastTrack; ++t)
        if (! IsUnkeyed (*score.GetTrack (t)) && ApplyToTrack (t, enteredKey, convertedKey, followKey))
            changed = true;

    if (changed && m_firstBar > 0 && gPrefs.m_doubleBar && ! m_bCourtesyOnly)
        SetDoubleBarAfter (m_firstBar - 1);
    score.RecalcBars();
    if (linear)
        score.SetLinearView (true, false);
}

// The following key first, so that the new key's respelling stops there.
bool CKeySigTask::ApplyToTrack (int track, int enteredKey, int convertedKey, int followKey)
{
    CScore& score = *m_pScore;
    const int numBars = score.GetNumBars();
    const TKeySigOptions& o = gKeySigOptions;
    const bool transposedScore = score.m_settings.transposed;
    const CTrack& trackRecord = *score.GetTrack (track);
    const bool swap = ! m_bCourtesyOnly && (! o.allStaves || score.GetNumTracks() == 1) && transposedScore
                      && trackRecord.GetTransposition() != 0;
    // In a swap the key is written as entered, with the transposed setting off; otherwise the
    // converted key is used with the setting as it stands.
    const int applied = swap ? enteredKey : convertedKey;
    if (swap)
        score.m_settings.transposed = false;

    // Nothing is written after the range when the key and its "No Key" state would stay the same,
    // or when the range reaches the last measure.
    if (! m_bCourtesyOnly && (applied != followKey || o.noKey != m_bFollowNoKey) && m_lastBar < numBars - 1)
    {
        const bool shown = score.m_settings.transposed;
        score.m_settings.transposed = false;
        CTrkBar& next = *score.GetTrkBar (track, m_lastBar + 1);
        next.LinkChain();
        // The measure after the range keeps the key it had, "No Key" included.
        const bool ok = CTrkBarKeys (next).AddKeySig (0, m_lastBar + 1, followKey, m_bFollowNoKey, false, o.beforeBarLine,
                                                      o.previousKeyMode, o.warning, false, m_color);
        // This puts back the value found on entering the block, not transposedScore, because a
        // swap may already have turned the setting off.
        score.m_settings.transposed = shown;
        if (! ok)
            throw TError { ERROR_OUT_OF_MEMORY };
        if (gPrefs.m_doubleBar)
            SetDoubleBarAfter (m_lastBar);
    }

    // At the start of the score there is no earlier key, so this default makes the final
    // comparison report no change and no double bar is asked for.
    int keyBefore = applied;
    if (m_firstBar > 0)
    {
        // A slot beyond the last one takes in key changes inside the previous measure as well.
        keyBefore = KeyAt (*score.GetTrkBar (track, m_firstBar - 1), MAX_SLOT + 1);
        if (IsShownTransposed (score, trackRecord))
            keyBefore = ThroughColumn (keyBefore, ShownColumn (trackRecord));
    }
    CTrkBar& first = *score.GetTrkBar (track, m_firstBar);
    first.LinkChain();
    // Read before AddKeySig replaces it, as TransposeRange needs the key the notes were written
    // in.
    const int oldKey = KeyAt (first, 0);
    // AddKeySig respells the notes only when they are not to be transposed; otherwise
    // TransposeRange rewrites them afterwards.
    const bool respell = o.direction == 0;
    if (! CTrkBarKeys (*score.GetTrkBar (track, m_firstBar))
              .AddKeySig (m_slot, m_lastBar, applied, o.noKey, respell, o.beforeBarLine, o.previousKeyMode, o.warning,
                          m_bCourtesyOnly, m_color))
        throw TError { ERROR_OUT_OF_MEMORY };
    if (! m_bCourtesyOnly && o.direction != 0)
        TransposeRange (track, oldKey, applied);

    if (swap)
        score.m_settings.transposed = transposedScore;
    // Tells DoIt whether the key differs from the one just before the range, which decides the
    // double bar there.
    return keyBefore != applied;
}

// Every note and raw note of the range moves to the new tonic.
void CKeySigTask::TransposeRange (int track, int oldKey, int newKey)
{
    CScore& score = *m_pScore;
    for (int bar = m_firstBar; bar <= m_lastBar; ++bar)
    {
        CTrkBar& trkBar = *score.GetTrkBar (track, bar);
        if (trkBar.m_pItems == nullptr)
            continue;
        trkBar.LinkChain();
        for (CBarItem* item : trkBar.m_pItems->GetLiveRecords())
        {
            if (! item->IsNoteOrRawNote())
                continue;
            int clef = 0;
            int key = 0;
            // Clef and key are looked up at each note's own slot and staff, because a clef may
            // change within the measure.
            CTrkBarKeys (trkBar).GetClefAndKey (item->m_slot, item->GetStaff(), clef, key, nullptr);
            static_cast<CRawNote*> (item)->TransposeToKey (oldKey, newKey, gKeySigOptions.direction, 0, clef);
        }
        // Accidentals depend on the other notes of the measure, so they are redone once after all
        // of its notes have moved.
        CTrkBarKeys (trkBar).RedoAccidentals();
    }
}

// Kind 1 in the right bar line's nibble.
void CKeySigTask::SetDoubleBarAfter (int bar)
{
    CBar& measure = *m_pScore->GetBar (bar);
    // Only a bar line of kind 0 is replaced, and the low nibble is kept: 0x03 becomes 0x13, while
    // 0x23 stays as it is.
    if ((measure.m_barTypes >> 4) == 0)
        measure.m_barTypes = static_cast<std::uint8_t> ((measure.m_barTypes & 0x0F) | (DOUBLE_BAR << 4));
}
