/*
 * Moves the selected heads of the walked notes onto the scale picked by the parameter. DoItem
 * rewrites pitch, staff position and accidental head by head, and EndPass finishes the track-bar
 * those heads belong to.
 */
#include "tasks/edit/CPentatonicTask.h"

#include "model/items/CTrkBar.h"
#include "notation/CRawNote.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "tasks/edit/ComposerTools.h"
#include "tasks/edit/ScalePitchEdits.h"

#include <algorithm>

namespace
{
    constexpr int BLUES_SCALE = 0;
}

// The key's pitch at the head's place, moved by its class's offset, then
// written where the key puts it with the key's accidental.
void CPentatonicTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    int clef = 0;
    int key = 0;
    CRawNote* note = item != nullptr && m_pTrkBar != nullptr ? ScalePitchEdits::PrepareItem (*item, *m_pTrkBar, clef, key) : nullptr;
    if (note == nullptr)
        return;
    // The clamp keeps the parameter a valid row of the offset table.
    const int scale = std::clamp (static_cast<int> (m_param), 0, NUM_COMPOSER_SCALES - 1);
    for (int n = 0; n < note->m_numParts; ++n)
    {
        THeadPart* head = note->GetPart (n);
        if (head == nullptr || ! head->IsSelected())
            continue;
        // The head's old pitch and accidental play no part: a chromatically altered head starts
        // from the key's own note at its staff position.
        const int keyPitch = ScalePosToPitch (head->m_sPos, clef, key);
        const int pitch = std::clamp (keyPitch + gScaleOffsets[scale][FloorMod (keyPitch, 12)], 0, 127);
        head->m_pitch = static_cast<std::uint8_t> (pitch);
        // Position and accidental both derive from the new pitch, so they are set after it.
        head->m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (pitch, clef, key), -127, 127));
        head->SetAccidental (KeyAccidentalOf (pitch, key));
        note->SetStemDir (0, false);
        if (scale == BLUES_SCALE && note->GetPart (n)->GetAccidental() == ACC_SHARP)
            note->CycleEnharmonic (clef, key);
    }
    note->SetNeedsUpdate (true);
}

// The pass's accidentals and layout.
void CPentatonicTask::EndPass()
{
    if (m_pTrkBar != nullptr)
        ScalePitchEdits::FinishPass (*m_pTrkBar);
}
