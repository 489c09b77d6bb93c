#include "notation/NoteLinks.h"

#include "model/items/CTrkBar.h"
#include "model/items/ItemFieldOffsets.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"

#include <algorithm>

TNoteLinkFinder gNoteLinkFinder = nullptr;

namespace
{
    // The common block of spanning items behind the bar-item header.
    constexpr int SPAN_STAVES = TieTypeField::FLAGS;     // bits 2-4 start staff, 5-7 end staff
    constexpr int SPAN_PITCH = 21;                       // bit 0 rhythmic, bits 1-7 pitch
    constexpr int SPAN_START_POS = TieTypeField::STAFF_POS;
    constexpr int SPAN_END_POS = 24;
    constexpr int SPAN_BAR_SPAN = TieTypeField::BAR_SPAN;
    constexpr int SPAN_END_SLOT = TieTypeField::END_SLOT;
    // A bend of this kind is a slide.
    constexpr int SLIDE_KIND = 32;
    // How far back a search for an item ending here may look.
    constexpr int MAX_LOOK_BACK = 255;

    // The fields of a spanning item that the searches compare.
    struct TSpan
    {
        int endStaff;
        int pitch;
        int startPos;
        int endPos;
        int barSpan;
        int endSlot;
    };

    // Reads the common block; fields past a short record read as 0.
    TSpan ReadSpan (const CBarItem& item)
    {
        return { item.GetRecordByte (SPAN_STAVES) >> 5,   item.GetRecordByte (SPAN_PITCH) >> 1,
                 item.GetRecordInt16 (SPAN_START_POS),  item.GetRecordInt16 (SPAN_END_POS),
                 item.GetRecordInt16 (SPAN_BAR_SPAN),   item.GetRecordInt16 (SPAN_END_SLOT) };
    }

    // Whether a bend is a slide.
    bool IsSlide (const CBarItem& item)
    {
        return item.GetRecordByte (TieTypeField::KIND) == SLIDE_KIND;
    }

    // The type code a link searches for.
    int LinkType (TNoteLink link)
    {
        switch (link)
        {
            case TNoteLink::SLUR_IN:
            case TNoteLink::SLUR_OUT: return SLUR_OBJ;
            case TNoteLink::BEND_IN:
            case TNoteLink::BEND_OUT:
            case TNoteLink::SLIDE_IN:
            case TNoteLink::SLIDE_OUT: return BEND_OBJ;
            case TNoteLink::TIE_IN:
            case TNoteLink::TIE_OUT: return TIE_OBJ;
            case TNoteLink::GLISS_IN:
            case TNoteLink::GLISS_OUT: return GLISSANDO_OBJ;
            case TNoteLink::TUPLET: return TUPLET_OBJ;
            case TNoteLink::BEAM: return BEAM_OBJ;
        }
        return -1;
    }

    // Whether an item starting in the note's track-bar at its slot starts on
    // head `part` (or on the note, for the links of the whole note).
    bool StartsOn (const CBarItem& item, const CRawNote& note, TNoteLink link, const THeadPart* head)
    {
        if (item.GetSlot() != note.GetSlot() || item.GetStaff() != note.GetStaff() || item.GetVoice() != note.GetVoice())
            return false;
        const TSpan span = ReadSpan (item);
        switch (link)
        {
            case TNoteLink::SLUR_OUT:
            case TNoteLink::BEND_OUT: return true;
            case TNoteLink::SLIDE_OUT: return IsSlide (item) && head != nullptr && span.startPos == head->m_sPos;
            case TNoteLink::GLISS_OUT: return head != nullptr && span.startPos == head->m_sPos;
            case TNoteLink::TIE_OUT:
                return head != nullptr && span.startPos == head->m_sPos && span.pitch == head->m_pitch;
            default: return false;
        }
    }

    // Whether an item that reaches `barsBack` measures forward from its own
    // track-bar ends on head `part` (or on the note).
    bool EndsOn (const CBarItem& item, const CRawNote& note, TNoteLink link, const THeadPart* head, int barsBack)
    {
        const TSpan span = ReadSpan (item);
        if (span.barSpan != barsBack || span.endSlot != note.GetSlot() || item.GetVoice() != note.GetVoice())
            return false;
        switch (link)
        {
            case TNoteLink::SLUR_IN:
            case TNoteLink::BEND_IN: return span.endStaff == note.GetStaff();
            case TNoteLink::SLIDE_IN:
                if (! IsSlide (item))
                    return false;
                [[fallthrough]];
            case TNoteLink::GLISS_IN:
                return span.endStaff == note.GetStaff() && head != nullptr && span.endPos == head->m_sPos;
            case TNoteLink::TIE_IN:
                return item.GetStaff() == note.GetStaff() && head != nullptr && span.endPos == head->m_sPos
                       && span.pitch == head->m_pitch;
            default: return false;
        }
    }

    // Whether a tuplet of the note's staff and voice runs over its slot.
    bool HoldsNote (const CBarItem& tuplet, const CRawNote& note)
    {
        const TSpan span = ReadSpan (tuplet);
        return tuplet.GetStaff() == note.GetStaff() && tuplet.GetVoice() == note.GetVoice()
               && tuplet.GetSlot() <= note.GetSlot() && (span.endSlot > note.GetSlot() || span.barSpan != 0);
    }

    // The first live item of a type in a track-bar that passes the test.
    template <typename TTest>
    CBarItem* FindInTrkBar (CTrkBar& trkBar, int type, TTest&& test)
    {
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextItemOfType (cursor, type, TItemSV { -1, -1 }))
            if (! cursor->IsDeleted() && test (*cursor))
                return cursor;
        return nullptr;
    }
}

// Beams through the beam search, items starting here in this track-bar,
// items ending here in this or an earlier one.
CBarItem* FindNoteLink (CTrkBar& trkBar, const CRawNote& note, TNoteLink link, int part, CTrkBar*& foundIn)
{
    foundIn = &trkBar;
    const THeadPart* head = note.GetPart (part);
    switch (link)
    {
        case TNoteLink::BEAM:
        {
            CTrkBar* where = nullptr;
            CBarItem* beam = FindBeam (trkBar, note, &where);
            if (beam != nullptr && where != nullptr)
                foundIn = where;
            return beam;
        }
        case TNoteLink::TUPLET:
            return FindInTrkBar (trkBar, TUPLET_OBJ, [&] (const CBarItem& item) { return HoldsNote (item, note); });
        case TNoteLink::SLUR_OUT:
        case TNoteLink::BEND_OUT:
        case TNoteLink::SLIDE_OUT:
        case TNoteLink::GLISS_OUT:
        case TNoteLink::TIE_OUT:
            return FindInTrkBar (trkBar, LinkType (link),
                                 [&] (const CBarItem& item) { return StartsOn (item, note, link, head); });
        case TNoteLink::SLUR_IN:
        case TNoteLink::BEND_IN:
        case TNoteLink::SLIDE_IN:
        case TNoteLink::GLISS_IN:
        case TNoteLink::TIE_IN:
            break;
    }

    // Items ending here start in this measure or an earlier one.
    const int barIndex = std::max (0, trkBar.GetBarIndex());
    for (int back = 0; back <= std::min (barIndex, MAX_LOOK_BACK); ++back)
    {
        CTrkBar* candidate = back == 0 ? &trkBar : trkBar.GetSibling (barIndex - back);
        if (candidate == nullptr)
            break;
        if (CBarItem* item = FindInTrkBar (*candidate, LinkType (link),
                                           [&] (const CBarItem& i) { return EndsOn (i, note, link, head, back); }))
        {
            foundIn = candidate;
            return item;
        }
    }
    return nullptr;
}

// The track-bar search is the one in place.
void ResetNoteLinks()
{
    gNoteLinkFinder = &FindNoteLink;
}

// Appends unless listed or full.
bool TAttachedItems::Add (int part, CBarItem* item, CRawNote* note, CTrkBar* trkBar)
{
    const int room = capacity < CAPACITY ? capacity : CAPACITY;
    if (item == nullptr || count >= room || Contains (item))
        return false;
    entries[static_cast<std::size_t> (count++)] = { part, item, note, trkBar };
    return true;
}

// A linear look over the entries used.
bool TAttachedItems::Contains (const CBarItem* item) const
{
    for (int i = 0; i < count; ++i)
        if (entries[static_cast<std::size_t> (i)].item == item)
            return true;
    return false;
}
