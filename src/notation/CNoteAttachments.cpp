#include "notation/CNoteAttachments.h"

#include "items/CTie.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/score/ScoreLinks.h"
#include "notation/CBeam.h"
#include "notation/CNote.h"
#include "notation/TTupletInfo.h"
#include "music/PitchTables.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    // Items marked deleted for a while so that the next search for their
    // kind passes over them; every bit is cleared again by Restore or at
    // the end. A fixed table: a search that cannot hide a further item stops.
    struct TTemporaryDeletes
    {
        std::array<CBarItem*, 64> items {};
        std::size_t count = 0;

        TTemporaryDeletes() = default;
        TTemporaryDeletes (const TTemporaryDeletes&) = delete;
        TTemporaryDeletes& operator= (const TTemporaryDeletes&) = delete;
        ~TTemporaryDeletes() { Restore(); }

        // Marks a live item deleted; false when it is deleted or the table is full.
        bool Hide (CBarItem* item)
        {
            if (count >= items.size() || item->IsDeleted())
                return false;
            item->m_flags = static_cast<std::uint8_t> (item->m_flags | BAR_ITEM_DELETED);
            items[count++] = item;
            return true;
        }

        // Clears the bits this table set.
        void Restore()
        {
            for (std::size_t i = 0; i < count; ++i)
                items[i]->m_flags = static_cast<std::uint8_t> (items[i]->m_flags & ~BAR_ITEM_DELETED);
            count = 0;
        }
    };

    // The items a head part links to by its own bits: ties, glissandi and
    // slides ending on it (ends) and starting on it.
    struct THeadLink
    {
        TNoteLink link;
        std::uint8_t THeadPart::*field;
        std::uint8_t bit;
        bool ends;
    };
    constexpr THeadLink HEAD_LINKS[] = {
        { TNoteLink::TIE_IN, &THeadPart::m_links, THeadPart::TIE_IN, true },
        { TNoteLink::TIE_OUT, &THeadPart::m_links, THeadPart::TIE_OUT, false },
        { TNoteLink::GLISS_IN, &THeadPart::m_links, THeadPart::GLISS_IN, true },
        { TNoteLink::GLISS_OUT, &THeadPart::m_links, THeadPart::GLISS_OUT, false },
        { TNoteLink::SLIDE_IN, &THeadPart::m_slide, THeadPart::SLIDE_IN, true },
        { TNoteLink::SLIDE_OUT, &THeadPart::m_slide, THeadPart::SLIDE_OUT, false },
    };


    // The common block of the spanning items moved with a head.
    constexpr int SPAN_STAVES = 20;          // bits 2-4 start staff, 5-7 end staff
    constexpr int SPAN_PITCH = 21;           // bit 0 rhythmic, bits 1-7 pitch
    constexpr int SPAN_START_POS = 22;
    constexpr int SPAN_END_POS = 24;

    // Moves a stored position of a spanning item by steps.
    void MoveSpanPos (CBarItem& item, int position, int steps)
    {
        item.SetRecordInt16 (position, item.GetRecordInt16 (position) + steps);
    }

    // Gives a spanning item a head's pitch, keeping its rhythmic bit.
    void SetSpanPitch (CBarItem& item, int pitch)
    {
        item.SetRecordByte (SPAN_PITCH, (item.GetRecordByte (SPAN_PITCH) & 1) | ((pitch & 0x7F) << 1));
    }

    // The tie starting on head n of a note in the current track-bar.
    CTie* TieFromHead (CNote& note, int n)
    {
        if (gCurTrkBar == nullptr)
            return nullptr;
        CBarItem* tie = CTrkBarSearch (*gCurTrkBar).FindTieFrom (note, n, false);
        return tie != nullptr && tie->m_length >= CTie::RECORD_LENGTH ? static_cast<CTie*> (tie) : nullptr;
    }

    // The displacement of head k, 0 outside the chord.
    int HOffsetOf (const CRawNote& note, int k)
    {
        const THeadPart* h = note.GetPart (k);
        return h != nullptr ? h->GetHOffset() : 0;
    }

    // The pedal glyphs a free symbol may show: down and up.
    constexpr int SYMBOL_PEDAL_DOWN = 0xE650;
    constexpr int SYMBOL_PEDAL_UP = 0xE655;

    // Whether an item is a symbol showing a pedal glyph (asked of the
    // symbol class through the track-bar drawing's links).
    bool IsPedalSymbol (const CBarItem& item)
    {
        if (item.m_type != SYMBOL_OBJ || gTrackBarDrawLinks.getSymbolGlyph == nullptr)
            return false;
        const int glyph = gTrackBarDrawLinks.getSymbolGlyph (item);
        return glyph == SYMBOL_PEDAL_DOWN || glyph == SYMBOL_PEDAL_UP;
    }
}

// ---------------------------------------------------------------------------
// Collecting what hangs on the note.

// Beams, slur and bend chains, tuplets, the heads' links, then the items at
// the note's slot; temporary deleted bits are cleared before returning.
void CNoteAttachments::CollectAttachedItems (TAttachedItems& list, int part)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr)
        return;
    const int savedHitPart = gHitPart;
    const int savedHitArea = gHitArea;

    // Items marked deleted while a search must pass over them.
    TTemporaryDeletes hidden;
    const auto hide = [&] (CBarItem* item) { return hidden.Hide (item); };
    const auto find = [&] (TNoteLink link, int n, CTrkBar& from, CTrkBar*& where) -> CBarItem* {
        where = &from;
        if (gNoteLinkFinder == nullptr)
            return nullptr;
        CBarItem* item = gNoteLinkFinder (from, m_note, link, n, where);
        if (where == nullptr)
            where = &from;
        return item;
    };
    // Every item of a kind: each found one is hidden for the next search.
    const auto collectAll = [&] (TNoteLink link) {
        CTrkBar* where = nullptr;
        while (CBarItem* item = find (link, 0, *trkBar, where))
        {
            list.Add (0, item, &m_note, where);
            if (! hide (item))
                break;
        }
    };

    if (m_note.HasFlag (CNote::HAS_BEAM))
    {
        CTrkBar* where = nullptr;
        if (CBarItem* beam = find (TNoteLink::BEAM, 0, *trkBar, where))
        {
            list.Add (0, beam, &m_note, where);
            if (m_note.HasTremoloBeam() && hide (beam))
            {
                CTrkBar* second = nullptr;
                if (CBarItem* other = find (TNoteLink::BEAM, 0, *where, second))
                    list.Add (0, other, &m_note, second);
            }
        }
    }
    if (m_note.HasLink (CNote::SLUR_IN))
        collectAll (TNoteLink::SLUR_IN);
    if (m_note.HasLink (CNote::BEND_IN))
        collectAll (TNoteLink::BEND_IN);
    if (m_note.HasLink (CNote::SLUR_OUT))
        collectAll (TNoteLink::SLUR_OUT);
    if (m_note.HasLink (CNote::BEND_OUT))
        collectAll (TNoteLink::BEND_OUT);
    if (m_note.HasFlag (CNote::HAS_TUPLET))
        collectAll (TNoteLink::TUPLET);

    for (int n = 0; n < m_note.m_numParts; ++n)
    {
        THeadPart* head = m_note.GetPart (n);
        if (head == nullptr || (part != WHOLE_ITEM_PART && part != n))
            continue;
        for (const auto& link : HEAD_LINKS)
        {
            if ((head->*link.field & link.bit) == 0)
                continue;
            CTrkBar* where = nullptr;
            if (CBarItem* item = find (link.link, n, *trkBar, where))
                list.Add (n, item, &m_note, where);
            else if (gNoteLinkFinder != nullptr && ! head->IsSelected())
                head->*link.field = static_cast<std::uint8_t> (head->*link.field & ~link.bit);
        }
    }

    hidden.Restore();

    if (CItemArray* items = trkBar->GetItems())
        for (CBarItem* item = items->GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
             item = items->GetRecordAfter (item))
        {
            const TItemType type = item->m_type;
            if ((type == DYNAMIC_OBJ || type == LYRIC_OBJ || type == PEDAL_OBJ || IsPedalSymbol (*item)) && ! item->IsDeleted()
                && item->GetSlot() == m_note.GetSlot() && item->GetStaff() == m_note.GetStaff() && item->GetVoice() == m_note.GetVoice())
                list.Add (0, item, &m_note, trkBar);
        }

    gHitPart = savedHitPart;
    gHitArea = savedHitArea;
}

// ---------------------------------------------------------------------------
// Moves and deletions of heads with their links.

// Each kind hanging on the head is found and moved before the head itself
// moves; several of a kind are found by hiding each found one until the end.
void CNoteAttachments::ShiftHeadPosLinked (int n, int steps, int oldPitch)
{
    THeadPart* head = m_note.GetPart (n);
    if (head == nullptr)
        return;
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar != nullptr && gNoteLinkFinder != nullptr && steps != 0)
    {
        TTemporaryDeletes hidden;
        const auto findAll = [&] (TNoteLink link, int part) {
            std::vector<std::pair<CBarItem*, CTrkBar*>> found;
            CTrkBar* where = nullptr;
            while (CBarItem* item = gNoteLinkFinder (*trkBar, m_note, link, part, where))
            {
                found.emplace_back (item, where != nullptr ? where : trkBar);
                if (! hidden.Hide (item))
                    break;
            }
            return found;
        };
        const auto unhide = [&] { hidden.Restore(); };
        // One linked item of a head; a missing one clears the head's bit.
        const auto findOne = [&] (TNoteLink link, std::uint8_t THeadPart::*field, std::uint8_t bit) -> CBarItem* {
            if ((head->*field & bit) == 0)
                return nullptr;
            CTrkBar* where = nullptr;
            CBarItem* item = gNoteLinkFinder (*trkBar, m_note, link, n, where);
            if (item == nullptr)
                head->*field = static_cast<std::uint8_t> (head->*field & ~bit);
            return item;
        };

        if (n == 0 && m_note.HasFlag (CNote::HAS_BEAM))
        {
            for (const auto& [item, where] : findAll (TNoteLink::BEAM, 0))
            {
                auto& beam = *static_cast<CBeam*> (item);
                if (! beam.IsOnLowerStaff())
                {
                    const TBeamLevel& level = *beam.GetLevels();
                    if (where == trkBar && level.m_startSlot == m_note.GetSlot())
                        beam.m_startSPos = static_cast<std::int8_t> (beam.m_startSPos + steps);
                    else
                        beam.m_endSPos = static_cast<std::int8_t> (beam.m_endSPos + steps);
                }
                const int start = beam.m_staves & CBeam::START_STAFF_MASK;
                const int end = (beam.m_staves >> CBeam::END_STAFF_SHIFT) & CBeam::START_STAFF_MASK;
                beam.SetOption (CBeam::SAME_STAFF, start == end);
                beam.SetNeedsUpdate (true);
            }
            unhide();
        }

        // The tie is found by the pitch it was tied with.
        const int newPitch = head->m_pitch;
        if (oldPitch >= 0)
            head->m_pitch = static_cast<std::uint8_t> (oldPitch);
        CBarItem* tie = findOne (TNoteLink::TIE_OUT, &THeadPart::m_links, THeadPart::TIE_OUT);
        head->m_pitch = static_cast<std::uint8_t> (newPitch);
        if (tie != nullptr && tie->GetRecordInt16 (SPAN_START_POS) == head->m_sPos)
        {
            SetSpanPitch (*tie, newPitch);
            tie->SetRecordInt16 (SPAN_START_POS, head->m_sPos + steps);
            tie->SetRecordInt16 (SPAN_END_POS, head->m_sPos + steps);
        }

        if (CBarItem* gliss = findOne (TNoteLink::GLISS_OUT, &THeadPart::m_links, THeadPart::GLISS_OUT))
            MoveSpanPos (*gliss, SPAN_START_POS, steps);
        if (CBarItem* gliss = findOne (TNoteLink::GLISS_IN, &THeadPart::m_links, THeadPart::GLISS_IN))
        {
            SetSpanPitch (*gliss, newPitch);
            MoveSpanPos (*gliss, SPAN_END_POS, steps);
        }
        if (CBarItem* slide = findOne (TNoteLink::SLIDE_OUT, &THeadPart::m_slide, THeadPart::SLIDE_OUT))
            MoveSpanPos (*slide, SPAN_START_POS, steps);
        if (CBarItem* slide = findOne (TNoteLink::SLIDE_IN, &THeadPart::m_slide, THeadPart::SLIDE_IN))
        {
            SetSpanPitch (*slide, newPitch);
            MoveSpanPos (*slide, SPAN_END_POS, steps);
        }

        if (n == 0)
        {
            // Bends up to the first slide, and slurs, at either end.
            const auto moveEnds = [&] (TNoteLink link, int position, bool bends) {
                for (const auto& [item, where] : findAll (link, 0))
                {
                    if (bends && item->GetRecordByte (TieTypeField::KIND) == CTieType::SLIDE_KIND)
                        break;
                    MoveSpanPos (*item, position, steps);
                }
            };
            if (m_note.HasLink (CNote::BEND_IN))
                moveEnds (TNoteLink::BEND_IN, SPAN_END_POS, true);
            if (m_note.HasLink (CNote::SLUR_IN))
                moveEnds (TNoteLink::SLUR_IN, SPAN_END_POS, false);
            if (m_note.HasLink (CNote::BEND_OUT))
                moveEnds (TNoteLink::BEND_OUT, SPAN_START_POS, true);
            if (m_note.HasLink (CNote::SLUR_OUT))
                moveEnds (TNoteLink::SLUR_OUT, SPAN_START_POS, false);
            if (m_note.HasFlag (CNote::HAS_TUPLET))
                for (const auto& [item, where] : findAll (TNoteLink::TUPLET, 0))
                    item->SetNeedsUpdate (true);
            unhide();
        }
        SortGlissPositions (TNoteLink::GLISS_OUT);
        SortGlissPositions (TNoteLink::SLIDE_OUT);
    }
    head->m_sPos = static_cast<std::int8_t> (std::clamp (head->m_sPos + steps, -128, 127));
}

// Ties, glissandi and slides of the head go; a tremolo beam goes, another
// is laid out again; the last head takes the slurs with it, flags the
// tuplets and drops the note's links whose items are gone.
void CNoteAttachments::DeleteHeadLinks (int n)
{
    THeadPart* head = m_note.GetPart (n);
    if (head == nullptr)
        return;
    m_note.SetStemHeight (0);
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || gNoteLinkFinder == nullptr)
        return;
    const auto find = [&] (TNoteLink link, int part) {
        CTrkBar* where = nullptr;
        return gNoteLinkFinder (*trkBar, m_note, link, part, where);
    };
    // Deletes every item of a link; the deleted ones are no longer found. An
    // item lying in another measure's track-bar is deleted with that
    // track-bar current, so that it finds the notes at its ends.
    const auto deleteAll = [&] (TNoteLink link, int part) {
        int count = 0;
        CTrkBar* where = nullptr;
        while (CBarItem* item = gNoteLinkFinder (*trkBar, m_note, link, part, where))
        {
            const bool elsewhere = where != nullptr && where != trkBar;
            if (elsewhere)
                where->LinkChain();
            item->Delete();
            if (elsewhere)
                trkBar->LinkChain();
            if (! item->IsDeleted())
                break;
            ++count;
        }
        return count;
    };
    for (const auto& link : HEAD_LINKS)
        if ((head->*link.field & link.bit) != 0)
        {
            deleteAll (link.link, n);
            head->*link.field = static_cast<std::uint8_t> (head->*link.field & ~link.bit);
        }

    if (m_note.HasFlag (CNote::HAS_BEAM))
    {
        TTemporaryDeletes hidden;
        while (CBarItem* beam = find (TNoteLink::BEAM, 0))
        {
            if (static_cast<CBeam*> (beam)->Has (CBeam::TREMOLO))
                beam->Delete();
            else
                beam->SetNeedsUpdate (true);
            if (! beam->IsDeleted() && ! hidden.Hide (beam))
                break;
        }
    }

    if (m_note.m_numParts > 1)
        return;
    if (m_note.HasLink (CNote::SLUR_IN))
        deleteAll (TNoteLink::SLUR_IN, 0);
    if (m_note.HasLink (CNote::SLUR_OUT))
        deleteAll (TNoteLink::SLUR_OUT, 0);
    if (m_note.HasFlag (CNote::HAS_TUPLET))
    {
        // A tuplet left empty without the note goes; the others are redone.
        std::vector<CBarItem*> emptied;
        {
            TTemporaryDeletes hidden;
            CTrkBar* where = nullptr;
            while (CBarItem* tuplet = gNoteLinkFinder (*trkBar, m_note, TNoteLink::TUPLET, 0, where))
            {
                tuplet->SetNeedsUpdate (true);
                if (gTupletLinks.isEmptyWithout != nullptr
                    && gTupletLinks.isEmptyWithout (where != nullptr ? *where : *trkBar, *tuplet, m_note))
                    emptied.push_back (tuplet);
                if (! hidden.Hide (tuplet))
                    break;
            }
        }
        for (CBarItem* tuplet : emptied)
            tuplet->MarkDeleted();
    }
    // The note's links whose items no longer exist.
    m_note.SetLink (CNote::SLUR_IN, m_note.HasLink (CNote::SLUR_IN) && find (TNoteLink::SLUR_IN, 0) != nullptr);
    m_note.SetLink (CNote::SLUR_OUT, m_note.HasLink (CNote::SLUR_OUT) && find (TNoteLink::SLUR_OUT, 0) != nullptr);
    m_note.SetLink (CNote::BEND_IN, m_note.HasLink (CNote::BEND_IN) && find (TNoteLink::BEND_IN, 0) != nullptr);
    m_note.SetLink (CNote::BEND_OUT, m_note.HasLink (CNote::BEND_OUT) && find (TNoteLink::BEND_OUT, 0) != nullptr);
    m_note.SetRhythmFlag (CNote::HAS_BEAM, m_note.HasFlag (CNote::HAS_BEAM) && find (TNoteLink::BEAM, 0) != nullptr);
    m_note.SetRhythmFlag (CNote::HAS_TUPLET, m_note.HasFlag (CNote::HAS_TUPLET) && find (TNoteLink::TUPLET, 0) != nullptr);
}

// The glissandi (or slides) starting on the heads, in head order, take
// their start positions and then their end positions in falling order.
void CNoteAttachments::SortGlissPositions (TNoteLink link)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || gNoteLinkFinder == nullptr)
        return;
    std::vector<CBarItem*> items;
    for (int n = 0; n < m_note.m_numParts; ++n)
    {
        CTrkBar* where = nullptr;
        if (CBarItem* item = gNoteLinkFinder (*trkBar, m_note, link, n, where))
            items.push_back (item);
    }
    for (const int position : { SPAN_START_POS, SPAN_END_POS })
    {
        std::vector<int> values;
        for (const CBarItem* item : items)
            values.push_back (item->GetRecordInt16 (position));
        std::sort (values.begin(), values.end(), std::greater<int>());
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i]->SetRecordInt16 (position, values[i]);
    }
}

// The ties, glissandi and slides of every head follow the note to the new
// slot (their end slot where they end on it, their slot where they start),
// and so do its unselected lyrics.
void CNoteAttachments::MoveLinksToSlot (int slot)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar != nullptr && gNoteLinkFinder != nullptr)
    {
        std::vector<std::pair<CBarItem*, bool>> found;
        for (int n = 0; n < m_note.m_numParts; ++n)
        {
            THeadPart* head = m_note.GetPart (n);
            if (head == nullptr)
                continue;
            for (const auto& f : HEAD_LINKS)
            {
                if ((head->*f.field & f.bit) == 0)
                    continue;
                CTrkBar* where = nullptr;
                if (CBarItem* item = gNoteLinkFinder (*trkBar, m_note, f.link, n, where))
                    found.emplace_back (item, f.ends);
                else
                    head->*f.field = static_cast<std::uint8_t> (head->*f.field & ~f.bit);
            }
        }
        // Moved only after every search, which finds items by the old slot.
        for (const auto& [item, ends] : found)
        {
            if (ends)
                item->SetRecordInt16 (TieTypeField::END_SLOT, slot);
            else
                item->SetSlotRaw (slot);
        }
    }
    if (trkBar != nullptr)
    {
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextItemOfType (cursor, LYRIC_OBJ, TItemSV { m_note.GetStaff(), m_note.GetVoice() }))
            if (cursor->GetSlot() == m_note.GetSlot() && cursor->GetClock() == m_note.GetClock() && ! cursor->IsSelected())
                cursor->SetSlotRaw (slot);
    }
}

// ---------------------------------------------------------------------------
// Ties.

// Side, height and offsets of every tie starting on the note.
void CNoteAttachments::AlignTies (int track, bool setDirection)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr)
        return;
    const CTrack* trk = track < 0 ? gCurTrack : GetScoreTrack (trkBar->m_pScore, track);
    const int voice = std::max (0, m_note.GetVoice());
    const int voiceStemDir = trk != nullptr ? trk->GetStemDir (voice) : 0;
    bool alone = true;
    for (int v = 0; v < 8; ++v)
        alone = alone && (v == voice || trkBar->m_voiceUsed[v] == 0);

    const int n = m_note.m_numParts;
    const int index = m_note.GetValueIndex();
    const int dots = m_note.GetNumDots();
    const bool up = m_note.StemIsUp();
    const bool hasStem = index >= HALF_NOTE_INDEX;
    const bool longValue = index <= WHOLE_NOTE_INDEX;
    int displaced = 0;
    int lowest = 0;
    for (int k = 0; k < n; ++k)
    {
        displaced += HOffsetOf (m_note, k) != 0 ? 1 : 0;
        if (m_note.GetPart (k)->m_sPos < m_note.GetPart (lowest)->m_sPos)
            lowest = k;
    }
    const bool flagged = ! m_note.HasFlag (CNote::HAS_BEAM) && index >= 4 && ! m_note.HasNoteFlag (CNote::HIDE_STEM);
    CTrkBar* savedFound = gFoundTrkBar;

    for (int i = 0; i < n; ++i)
    {
        THeadPart* head = m_note.GetPart (i);
        if (head == nullptr || (head->m_links & THeadPart::TIE_OUT) == 0)
            continue;
        CTie* tie = TieFromHead (m_note, i);
        if (tie == nullptr || (! setDirection && ! tie->IsSelected()))
            continue;
        bool above = tie->IsAbove();
        if (setDirection)
        {
            above = m_note.GetTieDir (head->m_sPos, voiceStemDir);
            tie->SetAbove (above);
            const int height = index < 3 ? 96 : 75;
            tie->m_height = static_cast<std::int16_t> (above ? height : -height);
        }
        const bool stemSide = above == up;
        const bool crowded = displaced >= 2 && i != 0 && i != n - 1;
        const bool flaggedLast = flagged && i == n - 1;
        const int hOffset = head->GetHOffset();
        const THeadPart* next = i + 1 < n ? m_note.GetPart (i + 1) : nullptr;

        int vOffset = 0;
        int startH = 0;
        int endH = 0;
        if (n == 1)
        {
            vOffset = above ? -50 : 60;
            if (stemSide && hasStem)
                vOffset = above ? -48 : 48;
            startH = -36;
            endH = 36;
            if (stemSide && up && hasStem)
                startH = 12;
            else if (stemSide && ! up)
                endH = -12;
        }
        else if (dots > 0)
        {
            startH += 50 * dots + 25 + (dots >= 2 ? 12 : 0);
            if (m_note.HasFlag (CNote::DOTS_RIGHT) || (flaggedLast && up && m_note.GetStemHeight() < 0))
                startH += 100;
        }
        if (dots == 0 && ! crowded)
        {
            if (hOffset < 0 && ! above && ! flaggedLast && ((next != nullptr && next->m_sPos <= head->m_sPos) || i == lowest))
            {
                startH = longValue ? -156 : -106;
                vOffset = i == n - 1 ? 12 : -12;
            }
            const bool nextStepUp = next != nullptr && next->m_sPos == head->m_sPos + 1;
            if ((above && hOffset != 1 && up && (nextStepUp || flaggedLast))
                || ((! above || hOffset == 1) && (hOffset == 1 || (hOffset == 0 && displaced >= 2 && flaggedLast))))
                startH = longValue ? 162 : 112;
        }
        else if (dots == 0 && displaced > 0 && up)
            startH = longValue ? 162 : 112;
        if (crowded || ! alone)
        {
            if (next != nullptr && next->GetHOffset() < 0)
                vOffset -= 12;
            if (hOffset < 0)
                vOffset += 12;
            if (next != nullptr && next->GetHOffset() == 1)
                vOffset += 12;
            if (hOffset == 1)
                vOffset -= 12;
        }
        if (longValue)
            startH += 25;

        int k = i;
        CBarItem* endItem = CTrkBarSearch (*trkBar).FindNextTiedNote (m_note, k);
        if (endItem != nullptr && endItem->m_type == NOTE_OBJ)
        {
            const auto& endNote = static_cast<const CRawNote&> (*endItem);
            const int m = endNote.m_numParts;
            const THeadPart* endHead = endNote.GetPart (k);
            const int far = endNote.GetValueIndex() <= WHOLE_NOTE_INDEX ? 150 : 100;
            int endDisplaced = 0;
            bool leftBefore = false;
            for (int j = 0; j < m; ++j)
            {
                endDisplaced += HOffsetOf (endNote, j) != 0 ? 1 : 0;
                leftBefore = leftBefore || (j < k && HOffsetOf (endNote, j) < 0);
            }
            int highestEnd = 0;
            for (int j = 0; j < m; ++j)
                if (endNote.GetPart (j)->m_sPos > endNote.GetPart (highestEnd)->m_sPos)
                    highestEnd = j;
            if (endHead != nullptr && alone)
            {
                const int eh = endHead->GetHOffset();
                const THeadPart* after = k + 1 < m ? endNote.GetPart (k + 1) : nullptr;
                if (eh < 0)
                    endH = -far;
                else if (eh == 1 && (k == highestEnd || (above && after != nullptr && after->m_sPos > endHead->m_sPos + 2)))
                    endH = far;
                else if (eh == 0 && ! endNote.StemIsUp() && k != 0 && k != m - 1 && endDisplaced > 1 && leftBefore)
                    endH = -far;
            }
            else if (endHead != nullptr && endDisplaced > 0 && ! endNote.StemIsUp())
            {
                if (endHead->GetHOffset() < 0 || (! above && k + 1 < m && HOffsetOf (endNote, k + 1) < 0))
                    endH = -far;
            }
        }
        tie->m_startHOffset = static_cast<std::int16_t> (startH);
        tie->m_endHOffset = static_cast<std::int16_t> (endH);
        tie->m_startVOffset = tie->m_endVOffset = static_cast<std::int16_t> (vOffset);
    }
    gFoundTrkBar = savedFound;
}

// Tie-out bits from the ties at the note's slot.
void CNoteAttachments::RelinkTies()
{
    for (int k = 0; k < m_note.m_numParts; ++k)
        m_note.GetPart (k)->SetLinkBits (THeadPart::TIE_OUT, false);
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return;
    bool any = false;
    CBarItem* cursor = nullptr;
    while (trkBar->GetNextItemOfType (cursor, TIE_OBJ, m_note.GetItemSV()))
    {
        const CTieType* tie = CTrkBarSearch::AsSpanner (*cursor);
        if (tie == nullptr || cursor->m_slot != m_note.m_slot)
            continue;
        for (int k = 0; k < m_note.m_numParts; ++k)
            if (THeadPart* h = m_note.GetPart (k); h->m_sPos == tie->m_startSPos && h->m_pitch == tie->GetPitch())
            {
                h->SetLinkBits (THeadPart::TIE_OUT, true);
                any = true;
                break;
            }
    }
    if (any)
        AlignTies (-1, false);
}

// From the note's own bar over the attached items' track-bars; the hit
// globals are kept by the collection.
void CNoteAttachments::GetAffectedBars (int& first, int& last)
{
    first = last = gCurTrkBar != nullptr ? gCurTrkBar->GetBarIndex() : 0;
    auto list = std::make_unique<TAttachedItems>();
    CollectAttachedItems (*list, WHOLE_ITEM_PART);
    for (int i = 0; i < list->count; ++i)
        if (const CTrkBar* where = list->entries[static_cast<std::size_t> (i)].trkBar)
        {
            first = std::min (first, where->GetBarIndex());
            last = std::max (last, where->GetBarIndex());
        }
}

// The re-layout request on everything attached but pedal marks.
void CNoteAttachments::FlagAttachedItems()
{
    auto list = std::make_unique<TAttachedItems>();
    CollectAttachedItems (*list, WHOLE_ITEM_PART);
    for (int i = 0; i < list->count; ++i)
    {
        CBarItem* item = list->entries[static_cast<std::size_t> (i)].item;
        if (item->m_type != PEDAL_OBJ)
            item->SetNeedsUpdate (true);
    }
}
