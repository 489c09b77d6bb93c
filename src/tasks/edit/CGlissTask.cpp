/*
 * Joins two notes with a glissando record stored in the earlier note's track-bar. DoItem only
 * remembers notes during the walk; DoIt then finds a partner if there was one note, orders the
 * pair, marks the two heads and fills in the record. Every look-up that can fail comes before the
 * first change to a head's link bits, so the early exits can drop the edit from the undo list.
 */
#include "tasks/edit/CGlissTask.h"

#include "items/CGlissando.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The first selected head part of a note; its first head when none is.
    THeadPart* SelectedHead (CBarItem& note)
    {
        // The fallback to head 0 covers a note whose heads carry no selection of their own.
        auto& raw = static_cast<CRawNote&> (note);
        for (int n = 0; n < raw.m_numParts; ++n)
            if (THeadPart* part = raw.GetPart (n); part != nullptr && part->IsSelected())
                return part;
        return raw.GetPart (0);
    }

    // A note's place in the score, for putting two in order.
    long OrderOf (const CTrkBar& trkBar, const CBarItem& note)
    {
        // The measure outweighs the slot: measure 1, slot 500 gives 66036 and measure 2, slot 10
        // gives 131082, so the second note is later although its slot is smaller.
        return static_cast<long> (trkBar.GetBarIndex()) * 65536L + note.m_slot;
    }
}

// Notes only; the second and later ones overwrite the last.
void CGlissTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != NOTE_OBJ)
        return;
    if (m_pFirstNote == nullptr)
    {
        m_pFirstNote = item;
        m_pFirstTrkBar = m_pTrkBar;
        return;
    }
    // With three selected notes the first and the third are joined; the middle one is overwritten
    // here.
    m_pLastNote = item;
    m_pLastTrkBar = m_pTrkBar;
}

// The walk, the partner of a single note, the heads marked and the record
// inserted at the earlier note; the range deselected in every case.
void CGlissTask::DoIt()
{
    m_pFirstNote = m_pLastNote = nullptr;
    m_pFirstTrkBar = m_pLastTrkBar = nullptr;
    // The heads must still be selected after the walk, because SelectedHead reads their selection
    // to choose the ends within a chord.
    SetAutoDeselect (false);
    CruiseSelection();

    if (m_pFirstNote != nullptr && m_pLastNote == nullptr && m_pFirstTrkBar != nullptr)
    {
        CBarItem* cursor = m_pFirstNote;
        const TItemSV filter { m_pFirstNote->GetStaff(), m_pFirstNote->GetVoice() };
        // The cursor must have moved to another note; otherwise m_pLastNote stays null and the
        // exit below is taken.
        if (m_pFirstTrkBar->GetNextNote (cursor, filter) && cursor != nullptr && cursor != m_pFirstNote)
        {
            m_pLastNote = cursor;
            m_pLastTrkBar = m_pFirstTrkBar;
            if (THeadPart* part = static_cast<CRawNote*> (cursor)->GetPart (0))
                part->SetSelected (true);
        }
    }

    if (m_pFirstNote == nullptr || m_pLastNote == nullptr || m_pFirstTrkBar == nullptr || m_pLastTrkBar == nullptr)
    {
        // Nothing joined: the edit changed nothing and is not filed.
        DeselectRange();
        m_bAddToUndo = false;
        return;
    }

    // The record measures its end forward from its start, so the notes and their track-bars are
    // swapped together.
    if (OrderOf (*m_pLastTrkBar, *m_pLastNote) < OrderOf (*m_pFirstTrkBar, *m_pFirstNote))
    {
        std::swap (m_pFirstNote, m_pLastNote);
        std::swap (m_pFirstTrkBar, m_pLastTrkBar);
    }

    m_pFirstTrkBar->LinkChain();
    THeadPart* firstHead = SelectedHead (*m_pFirstNote);
    THeadPart* lastHead = SelectedHead (*m_pLastNote);
    if (firstHead == nullptr || lastHead == nullptr)
    {
        DeselectRange();
        m_bAddToUndo = false;
        return;
    }
    firstHead->SetSelected (false);
    lastHead->SetSelected (false);
    firstHead->SetLinkBits (THeadPart::GLISS_OUT, true);
    lastHead->SetLinkBits (THeadPart::GLISS_IN, true);

    CGlissando glissando;
    // Fields not set below stay 0.
    std::memset (static_cast<void*> (&glissando), 0, sizeof (glissando));
    glissando.Init (GLISSANDO_OBJ, CGlissando::RECORD_LENGTH);
    glissando.SetVoice (m_pFirstNote->GetVoice());
    glissando.m_clock = m_pFirstNote->m_clock;
    glissando.m_slot = m_pFirstNote->m_slot;
    glissando.SetStartStaffBits (firstHead->GetStaff());
    glissando.CBarItem::SetStaff (firstHead->GetStaff());
    glissando.SetEndStaffBits (lastHead->GetStaff());
    glissando.SetPitch (firstHead->m_pitch);
    glissando.SetStartSPos (firstHead->m_sPos);
    glissando.SetEndSPos (lastHead->m_sPos);
    glissando.m_endSlot = m_pLastNote->m_slot;
    // The end measure is stored relative to the start: from measure 4 to measure 6 it is 2, within
    // one measure 0.
    glissando.m_endBar = static_cast<std::int16_t> (m_pLastTrkBar->GetBarIndex() - m_pFirstTrkBar->GetBarIndex());
    glissando.m_startHOffset = START_H_OFFSET;
    glissando.m_endHOffset = END_H_OFFSET;
    glissando.m_endVOffset = END_V_OFFSET;
    glissando.SetWavy (m_cmd == WAVY_COMMAND ? CGlissando::WAVY : CGlissando::STRAIGHT);
    glissando.m_lineThickness = LINE_THICKNESS;
    glissando.SetText (CGlissando::DEFAULT_TEXT);
    glissando.m_font = gTextFont;
    glissando.m_font.m_size = FONT_SIZE;

    if (CBarItem* inserted = m_pFirstTrkBar->InsertItem (glissando, false))
        AddItemRect (*inserted, m_pFirstTrkBar);
    // The measure knows how far its items reach, for drawing across systems.
    if (CBar* start = m_pScore->GetBar (m_pFirstTrkBar->GetBarIndex()))
        start->m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (start->m_maxCrossBar, glissando.m_endBar));
    AddUpdateTrkBar (*m_pFirstTrkBar);
    AddUpdateTrkBar (*m_pLastTrkBar);
    DeselectRange();
}
