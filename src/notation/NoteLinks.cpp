#include "notation/NoteLinks.h"

#include "items/CTieType.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/NoteCodeLinks.h"
#include "model/items/TPlayback.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarServices.h"
#include "notation/TNoteMark.h"

TNoteLinkFinder gNoteLinkFinder = nullptr;

namespace
{
    // Whether a tuplet of the note's staff and voice starts at or before its
    // slot and ends after it or runs into a later measure.
    bool HoldsNote (CBarItem& tuplet, const CRawNote& note)
    {
        const CTieType* span = CTrkBarSearch::AsSpanner (tuplet);
        return span != nullptr && tuplet.GetStaff() == note.GetStaff() && tuplet.GetVoice() == note.GetVoice()
               && tuplet.GetSlot() <= note.GetSlot() && (span->m_endSlot > note.GetSlot() || span->m_endBar != 0);
    }

    // The first live tuplet of the track-bar holding the note.
    CBarItem* FindHoldingTuplet (CTrkBar& trkBar, const CRawNote& note)
    {
        if (trkBar.GetItems() == nullptr)
            return nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextItemOfType (cursor, TUPLET_OBJ, TItemSV { -1, -1 }))
            if (HoldsNote (*cursor, note))
                return cursor;
        return nullptr;
    }

    // The track-bar search answering a link; head is the part for the
    // links of one head part.
    CBarItem* SearchLink (CTrkBar& trkBar, CBarItem& note, TNoteLink link, int head)
    {
        CTrkBarSearch search (trkBar);
        switch (link)
        {
            case TNoteLink::BEAM: return search.FindBeam (note);
            case TNoteLink::SLUR_IN: return search.FindSlurTo (note, false);
            case TNoteLink::SLUR_OUT: return search.FindSlurFrom (note);
            case TNoteLink::BEND_IN: return search.FindBendTo (note, CTrkBarSearch::ANY_HEAD);
            case TNoteLink::BEND_OUT: return search.FindBendFrom (note, CTrkBarSearch::ANY_HEAD);
            case TNoteLink::TIE_IN: return search.FindTieTo (note, head);
            case TNoteLink::TIE_OUT: return search.FindTieFrom (note, head, false);
            case TNoteLink::GLISS_IN: return search.FindGlissandoTo (note, head);
            case TNoteLink::GLISS_OUT: return search.FindGlissandoFrom (note, head);
            case TNoteLink::SLIDE_IN: return search.FindPitchBendTo (note, head);
            case TNoteLink::SLIDE_OUT: return search.FindPitchBendFrom (note, head);
            case TNoteLink::TUPLET: break;
        }
        return nullptr;
    }

    // The fermata and pause marks of notes and rests.
    constexpr int MARK_FERMATA = 39;
    constexpr int MARK_FERMATA_2 = 40;

    // The pauses of the fermatas of a note or rest whose playback asks the
    // music to hold, mark by mark.
    std::vector<int> HeadPauses (const CBarItem& item)
    {
        std::vector<int> pauses;
        const auto* head = reinterpret_cast<const CRawHead*> (&item);
        for (int m = 0; m < head->GetNumMarks(); ++m)
        {
            const TNoteMark* mark = head->GetMark (m);
            if (mark == nullptr || (mark->m_code != MARK_FERMATA && mark->m_code != MARK_FERMATA_2))
                continue;
            if ((mark->m_playback.m_flags & TPlayback::PAUSE_FLAG) == 0)
                continue;
            pauses.push_back (mark->m_playback.m_pauseValue);
        }
        return pauses;
    }
}

// Tuplets by the note's own rule; every other link through the track-bar
// search, whose found track-bar is read and the caller's put back.
CBarItem* FindNoteLink (CTrkBar& trkBar, const CRawNote& note, TNoteLink link, int part, CTrkBar*& foundIn)
{
    foundIn = &trkBar;
    if (link == TNoteLink::TUPLET)
        return FindHoldingTuplet (trkBar, note);

    CTrkBar* const callersFound = gFoundTrkBar;
    gFoundTrkBar = nullptr;
    // The searches only read the note; they take it as a plain item.
    CBarItem* item = SearchLink (trkBar, const_cast<CRawNote&> (note), link, part);
    if (item != nullptr && gFoundTrkBar != nullptr)
        foundIn = gFoundTrkBar;
    gFoundTrkBar = callersFound;
    return item;
}

// The track-bar search is the one in place.
void ResetNoteLinks()
{
    gNoteLinkFinder = nullptr;
    ResetNoteCodeLinks();
}

// The track-bar searches answer the note links; the track-bar helpers of
// this layer answer what the measures and the score ask of notes.
void InstallNoteLinks()
{
    gNoteLinkFinder = &FindNoteLink;
    gNoteCodeLinks.addOpeningKeySig = [] (CTrkBar& trkBar, int key, bool noKey) {
        CTrkBarKeys (trkBar).AddKeySig (0, 0, key, noKey, false, false, 0, false, false, 0);
    };
    gNoteCodeLinks.measureSlots = [] (CTrkBar& trkBar, TSlotEntry* table, int count) {
        CTrkBarLayout (trkBar).MeasureSlots (table, count);
    };
    gNoteCodeLinks.arrangeItems = [] (CTrkBar& trkBar) { CTrkBarLayout (trkBar).ArrangeItems (0); };
    gNoteCodeLinks.arrangeReadsBeyond = [] (CTrkBar& trkBar) { return CTrkBarLayout (trkBar).ReadsBeyondItself(); };
    gNoteCodeLinks.headPauses = &HeadPauses;
    // A note whose beam went or whose accidentals changed lays its heads out
    // again (its own UpdateForNotes; other heads keep the empty default).
    gMarkedItemServices.layoutHead = [] (CBarItem& head) { head.UpdateForNotes(); };
    gNoteCodeLinks.voiceClockAtSlot = [] (CTrkBar& trkBar, TItemSV filter, int slot) {
        return CTrkBarServices (trkBar).GetVoiceClockAtSlot (filter, slot);
    };
}

// Appends unless listed or full.
bool TAttachedItems::Add (int part, CBarItem* item, CRawNote* note, CTrkBar* trkBar)
{
    const int room = capacity < CAPACITY ? capacity : CAPACITY;
    if (item == nullptr || count >= room || Contains (item))
        return false;
    entries.push_back ({ part, item, note, trkBar });
    ++count;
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
