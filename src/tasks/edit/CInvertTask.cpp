/*
 * Inverts selected heads one item at a time. DoItem works on the current item and mirrors staff
 * positions rather than semitones, so the key decides the resulting pitch. EndPass then does the
 * finishing that concerns the whole track-bar.
 */
#include "tasks/edit/CInvertTask.h"

#include "model/items/CTrkBar.h"
#include "notation/CRawNote.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "tasks/edit/ComposerTools.h"
#include "tasks/edit/ScalePitchEdits.h"

#include <algorithm>

// Mirrored position, the key's pitch there moved against the head's own
// sharp or flat, then the position and the key's spelling of that pitch.
void CInvertTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    int clef = 0;
    int key = 0;
    // PrepareItem also fills clef and key, which the conversions below need; a null result means
    // the item is left alone.
    CRawNote* note = item != nullptr && m_pTrkBar != nullptr ? ScalePitchEdits::PrepareItem (*item, *m_pTrkBar, clef, key) : nullptr;
    if (note == nullptr)
        return;
    const int axis = std::clamp (static_cast<int> (gComposerAxis), -MAX_COMPOSER_AXIS, MAX_COMPOSER_AXIS);
    for (int n = 0; n < note->m_numParts; ++n)
    {
        THeadPart* head = note->GetPart (n);
        if (head == nullptr || ! head->IsSelected())
            continue;
        // With axis 2, a head at 5 goes to 2 * 2 - 5 = -1; the clamp keeps the result within the
        // signed byte that stores positions.
        const int mirrored = std::clamp (2 * axis - head->m_sPos, -127, 127);
        int pitch = ScalePosToPitch (mirrored, clef, key);
        if (head->GetAccidental() == ACC_SHARP)
            pitch -= 1;
        else if (head->GetAccidental() == ACC_FLAT)
            pitch += 1;
        pitch = std::clamp (pitch, 0, 127);
        head->m_pitch = static_cast<std::uint8_t> (pitch);
        // The position is derived again from the final pitch, because the semitone shift or the
        // clamp may have moved it off the mirrored step.
        head->m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (pitch, clef, key), -127, 127));
        head->SetAccidental (KeyAccidentalOf (pitch, key));
        note->SetStemDir (0, false);
    }
    note->SetNeedsUpdate (true);
}

// The pass's accidentals and layout.
void CInvertTask::EndPass()
{
    if (m_pTrkBar != nullptr)
        ScalePitchEdits::FinishPass (*m_pTrkBar);
}
