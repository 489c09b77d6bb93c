#include "items/CTieJoin.h"

#include "items/CTieType.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"

// The note and its track-bar.
CTieJoin::CTieJoin (CTrkBar& trkBar, CBarItem& note)
    : m_trkBar (trkBar), m_note (note)
{
}

// The last head of the staff and voice before the note decides: a note is
// the partner's candidate, a rest ends the search. Before the first head of
// a measure, the last head of the measure before decides.
CBarItem* CTieJoin::FindPrevious (CTrkBar*& where)
{
    const TItemSV filter = m_note.GetItemSV();
    const bool grace = IsGraceHead (m_note);
    CBarItem* last = nullptr;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextHead (cursor, filter))
        if (cursor != &m_note && IsGraceHead (*cursor) == grace && cursor->m_clock < m_note.m_clock)
            last = cursor;
    where = &m_trkBar;
    if (last == nullptr && m_trkBar.GetResolvedBarIndex() > 0)
        if (CTrkBar* before = m_trkBar.GetSibling (m_trkBar.GetResolvedBarIndex() - 1); before != nullptr && before->GetItems() != nullptr)
        {
            cursor = nullptr;
            while (before->GetNextHead (cursor, filter))
                if (IsGraceHead (*cursor) == grace)
                    last = cursor;
            where = before;
        }
    return last != nullptr && last->m_type == NOTE_OBJ ? last : nullptr;
}

// See the header.
CTrkBar* CTieJoin::PreviousTrkBar()
{
    CTrkBar* where = nullptr;
    return FindPrevious (where) != nullptr ? where : nullptr;
}

// Each head of the note against the tied-out heads of the note before.
int CTieJoin::Join()
{
    if (m_note.m_type != NOTE_OBJ)
        return 0;
    CTrkBar* where = nullptr;
    CBarItem* previous = FindPrevious (where);
    if (previous == nullptr)
        return 0;
    auto& note = static_cast<CRawNote&> (m_note);
    auto& before = static_cast<CRawNote&> (*previous);
    const int barSpan = m_trkBar.GetResolvedBarIndex() - where->GetResolvedBarIndex();
    int joined = 0;
    for (int h = 0; h < note.m_numParts; ++h)
    {
        THeadPart* head = note.GetPart (h);
        if (head == nullptr || (head->m_links & THeadPart::TIE_IN) != 0)
            continue;
        for (int k = 0; k < before.m_numParts; ++k)
        {
            const THeadPart* out = before.GetPart (k);
            if (out == nullptr || (out->m_links & THeadPart::TIE_OUT) == 0 || out->GetStaff() != head->GetStaff()
                || out->m_sPos != head->m_sPos || out->m_pitch != head->m_pitch)
                continue;
            where->LinkChain();
            CTrkBarSearch search (*where);
            CBarItem* item = search.FindTieFrom (*previous, k, false);
            int endPart = 0;
            // A tie that already reaches a tied-in head is no stub.
            if (item == nullptr || item->m_type != TIE_OBJ || search.FindTiedHead (*item, endPart, false) != nullptr)
                continue;
            auto& tie = static_cast<CTieType&> (*item);
            tie.m_endBar = static_cast<std::int16_t> (barSpan);
            tie.m_endSlot = m_note.m_slot;
            tie.m_endSPos = head->m_sPos;
            tie.SetEndStaffBits (head->GetStaff());
            tie.SetNeedsUpdate (true);
            head->SetLinkBits (THeadPart::TIE_IN, true);
            head->SetAccBits (THeadPart::SHOW_ACC, false);
            ++joined;
            break;
        }
    }
    m_trkBar.LinkChain();
    return joined;
}
