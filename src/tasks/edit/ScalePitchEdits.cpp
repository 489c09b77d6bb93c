#include "tasks/edit/ScalePitchEdits.h"

#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"

// Beams and slurs wait for the layout; notes go on with their clef and key.
CRawNote* ScalePitchEdits::PrepareItem (CBarItem& item, CTrkBar& trkBar, int& clef, int& key)
{
    if (item.m_type == BEAM_OBJ || item.m_type == SLUR_OBJ)
    {
        item.SetNeedsUpdate (true);
        return nullptr;
    }
    auto& note = reinterpret_cast<CRawNote&> (item);
    if (item.m_type != NOTE_OBJ || note.m_numParts == 0)
        return nullptr;
    trkBar.LinkChain();
    CTrkBarKeys (trkBar).GetClefAndKey (item.m_slot, item.GetStaff(), clef, key, nullptr);
    return &note;
}

// The shown accidentals follow the new pitches; beams and slurs are fitted.
void ScalePitchEdits::FinishPass (CTrkBar& trkBar)
{
    trkBar.LinkChain();
    CTrkBarKeys (trkBar).RedoAccidentals();
    trkBar.UpdateMarkedItems (3);
}
