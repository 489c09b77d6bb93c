/*
 * Lengthens the selected notes and rests by dots while CCruise walks the selection, then repairs
 * the voice once per pass. DoItem changes only the item itself and leaves two marks: that
 * something changed, and the clock of the first item handled. EndPass reads both to rebuild
 * clocks, beams and rests, and clears them so the next pass starts fresh.
 */
#include "tasks/edit/CAddDotTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "notation/AutoBeam.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarRests.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/EditTaskGlobals.h"

// The selection stays; no item handled yet.
void CAddDotTask::DoIt()
{
    m_bAutoDeselect = false;
    m_firstClock = -1;
    CCruise::DoIt();
}

// One more dot; the heads play the new duration.
void CAddDotTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || (item->m_type != NOTE_OBJ && item->m_type != REST_OBJ))
        return;
    // Clock 0 is a valid position, so -1 stands for none. With items at 480 and 960 handled in
    // that order, the value stays 480.
    if (m_firstClock < 0)
        m_firstClock = item->m_clock;
    auto& head = *static_cast<CRawHead*> (item);
    head.CycleDots();
    if (item->m_type == NOTE_OBJ)
    {
        auto& note = static_cast<CNote&> (*item);
        // Read after CycleDots, so it includes the new dot: a plain quarter of 480 clocks gives
        // 720 to each head.
        const int duration = static_cast<int> (note.GetDuration());
        for (int n = 0; n < note.m_numParts; ++n)
            note.GetPart (n)->m_clocks = static_cast<std::uint16_t> (duration);
        note.ArrangeHeads();
        note.AlignTies (m_curTrack, false);
    }
    m_bChanged = true;
}

// Clocks, beams, rests, accidentals and layout of the walked voice.
void CAddDotTask::EndPass()
{
    if (! m_bChanged || m_pTrkBar == nullptr)
    {
        m_firstClock = -1;
        return;
    }
    m_pTrkBar->LinkChain();
    gBatchRelayout = true;
    // Clocks come first, since beaming and rest filling both work by clock position.
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    if (m_pBar != nullptr)
        m_pBar->Recalc();
    if (gPrefs.m_beam)
    {
        InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, false);
        AutoBeam (m_curTrack, m_itemSV, 0, BAR_END_CLOCK);
    }
    CTrkBarRests (*m_pTrkBar).FillRests (m_itemSV, m_firstClock, false, false);
    // Recalculated again because filling rests can change the voice's contents.
    if (m_pBar != nullptr)
        m_pBar->Recalc();
    CTrkBarKeys (*m_pTrkBar).RedoAccidentals();
    CTrkBarLayout (*m_pTrkBar).ArrangeItems (-1);
    AddUpdateTrkBar (*m_pTrkBar);
    gBatchRelayout = false;
    m_bChanged = false;
    m_firstClock = -1;
}
