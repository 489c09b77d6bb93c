#include "notation/CTrkBarLinks.h"

#include "items/CTieType.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"
#include "notation/NoteLinks.h"

#include <algorithm>

namespace
{
    // No head links more items of one kind than this; a search that keeps
    // answering stops here.
    constexpr int MAX_LINKED = 1024;

    // The note-link search's view of a head. Rests share the header and
    // rhythm bytes that the beam and tuplet searches read.
    const CRawNote& AsNote (const CBarItem& head)
    {
        return reinterpret_cast<const CRawNote&> (head);
    }

    // The first live item of a kind linked to a head; null when none is.
    CBarItem* FindLinked (CTrkBar& trkBar, const CBarItem& head, TNoteLink link)
    {
        CTrkBar* where = nullptr;
        return gNoteLinkFinder (trkBar, AsNote (head), link, CTrkBarSearch::ANY_HEAD, where);
    }
}

// Drops each flag whose item the search cannot find.
void CTrkBarLinks::RepairNoteLinks (CBarItem& head)
{
    if (gNoteLinkFinder == nullptr || (head.m_type != NOTE_OBJ && head.m_type != REST_OBJ))
        return;
    if (head.m_type == NOTE_OBJ)
    {
        auto& note = static_cast<CRawNote&> (head);
        struct TLinkFlag
        {
            std::uint8_t bit;
            TNoteLink link;
        };
        static constexpr TLinkFlag NOTE_LINKS[] = {
            { CRawNote::BEND_IN, TNoteLink::BEND_IN },
            { CRawNote::BEND_OUT, TNoteLink::BEND_OUT },
            { CRawNote::SLUR_IN, TNoteLink::SLUR_IN },
            { CRawNote::SLUR_OUT, TNoteLink::SLUR_OUT },
        };
        for (const TLinkFlag& flag : NOTE_LINKS)
            if (note.HasLink (flag.bit) && FindLinked (m_trkBar, head, flag.link) == nullptr)
                note.SetLink (flag.bit, false);
    }
    auto& rhythm = static_cast<CRawHead&> (head);
    if (rhythm.HasFlag (CRawHead::HAS_BEAM) && FindLinked (m_trkBar, head, TNoteLink::BEAM) == nullptr)
        rhythm.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    if (rhythm.HasFlag (CRawHead::HAS_TUPLET) && FindLinked (m_trkBar, head, TNoteLink::TUPLET) == nullptr)
        rhythm.SetRhythmFlag (CRawHead::HAS_TUPLET, false);
}

// Each search in turn, passing what the earlier ones found.
int CTrkBarLinks::CollectLinkedItems (CBarItem& head, std::vector<CBarItem*>& list, int kind)
{
    if (head.m_type != NOTE_OBJ && head.m_type != REST_OBJ)
        return 0;
    // One search: a note link through the note-link search, or (no link) a
    // hairpin through the spanner searches.
    struct TSearch
    {
        TNoteLink link;
        bool pitchBendsToo;
        bool hairpinEnding;
        bool hairpinStarting;
    };
    std::vector<TSearch> searches;
    const auto add = [&searches] (TNoteLink link, bool pitchBendsToo = true) {
        searches.push_back ({ link, pitchBendsToo, false, false });
    };
    const auto addHairpin = [&searches] (bool ending) { searches.push_back ({ TNoteLink::BEAM, true, ending, ! ending }); };
    const bool beamed = static_cast<CRawHead&> (head).HasFlag (CRawHead::HAS_BEAM);
    switch (kind)
    {
        case ENDING_HERE:
            add (TNoteLink::BEND_IN, false);
            add (TNoteLink::SLUR_IN);
            if (beamed)
                addHairpin (true);
            break;
        case STARTING_HERE: add (TNoteLink::BEND_OUT); add (TNoteLink::SLUR_OUT); addHairpin (false); break;
        case SLURS_ENDING: add (TNoteLink::SLUR_IN); break;
        case SLURS_STARTING: add (TNoteLink::SLUR_OUT); break;
        case BENDS_ENDING: add (TNoteLink::BEND_IN, false); break;
        case BENDS_STARTING: add (TNoteLink::BEND_OUT); break;
        case TUPLETS: add (TNoteLink::TUPLET); break;
        case BEAMS: add (TNoteLink::BEAM); break;
        default: return 0;
    }

    const auto find = [&] (const TSearch& search) -> CBarItem* {
        if (search.hairpinEnding)
            return CTrkBarSearch (m_trkBar).FindSpannerTo (head, HAIRPIN_OBJ);
        if (search.hairpinStarting)
            return CTrkBarSearch (m_trkBar).FindSpannerFrom (head, HAIRPIN_OBJ);
        return gNoteLinkFinder != nullptr ? FindLinked (m_trkBar, head, search.link) : nullptr;
    };
    std::vector<CBarItem*> passed;
    int appended = 0;
    for (const TSearch& search : searches)
        for (int guard = 0; guard < MAX_LINKED; ++guard)
        {
            CBarItem* item = find (search);
            if (item == nullptr || item->IsDeleted())
                break;
            item->m_flags = static_cast<std::uint8_t> (item->m_flags | BAR_ITEM_DELETED);
            passed.push_back (item);
            if (! search.pitchBendsToo && CTieType::IsSlideBend (*item))
                continue;
            if (std::find (list.begin(), list.end(), item) == list.end())
            {
                list.push_back (item);
                ++appended;
            }
        }
    for (CBarItem* item : passed)
        item->m_flags = static_cast<std::uint8_t> (item->m_flags & ~BAR_ITEM_DELETED);
    return appended;
}
