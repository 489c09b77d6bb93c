#include "model/items/TrkBarFixture.h"

#include "notation/CTrkBarLinks.h"
#include "notation/CTrkBarVoices.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"
#include "notation/NoteLinks.h"

using TrkBarFixture::Note;

namespace
{
    class TrkBarLinksTest : public TrkBarFixture::Test
    {
    };

    // A stand-in for the note-link search: the first live item of the
    // link's type in the track-bar that starts (or, for the "in" links,
    // ends) at the head's slot.
    CBarItem* FindBySlot (CTrkBar& trkBar, const CRawNote& note, TNoteLink link, int, CTrkBar*& foundIn)
    {
        foundIn = &trkBar;
        TItemType type = ANY_ITEM_TYPE;
        bool atEnd = false;
        switch (link)
        {
            case TNoteLink::SLUR_IN: type = SLUR_OBJ; atEnd = true; break;
            case TNoteLink::SLUR_OUT: type = SLUR_OBJ; break;
            case TNoteLink::BEND_IN: type = BEND_OBJ; atEnd = true; break;
            case TNoteLink::BEND_OUT: type = BEND_OBJ; break;
            case TNoteLink::BEAM: type = BEAM_OBJ; break;
            case TNoteLink::TUPLET: type = TUPLET_OBJ; break;
            default: return nullptr;
        }
        CBarItem* cursor = nullptr;
        while (trkBar.FindNextOfType (cursor, type))
            if ((atEnd ? cursor->GetRecordInt16 (TieTypeField::END_SLOT) : cursor->m_slot) == note.m_slot)
                return cursor;
        return nullptr;
    }

    // A slur, bend or other slur-like line from a slot to an end slot.
    RawItems::TBytes Line (TItemType type, int slot, int endSlot, int kind = 0)
    {
        RawItems::TBytes bytes = RawItems::Record (type, 70, slot * 2, slot);
        RawItems::Item (bytes).SetRecordInt16 (TieTypeField::END_SLOT, endSlot);
        RawItems::Item (bytes).SetRecordByte (TieTypeField::KIND, kind);
        return bytes;
    }

    // A note at a slot carrying link bits (byte 26) and rhythm flags (byte 22).
    RawItems::TBytes LinkedNote (int slot, int links, int rhythmFlags, int voice = 0, int sPos = 0)
    {
        RawItems::TBytes bytes = Note (slot * 2, slot, 3, voice, { { sPos, 60 } });
        auto& note = static_cast<CRawNote&> (RawItems::Item (bytes));
        note.m_links = static_cast<std::uint8_t> (links);
        note.m_rhythmFlags = static_cast<std::uint8_t> (rhythmFlags);
        return bytes;
    }

    // The items of a type in a list of records.
    std::vector<CBarItem*> OfType (const std::vector<CBarItem*>& items, TItemType type)
    {
        std::vector<CBarItem*> found;
        for (CBarItem* item : items)
            if (item->m_type == type)
                found.push_back (item);
        return found;
    }
}

// Link flags whose item is gone (or deleted) are cleared, the others kept;
// rests lose only a beam or tuplet flag; with no search installed nothing
// is touched.
TEST_F (TrkBarLinksTest, RepairNoteLinks)
{
    Build (1, 1);
    const int allLinks = CRawNote::SLUR_IN | CRawNote::SLUR_OUT | CRawNote::BEND_IN | CRawNote::BEND_OUT;
    const int bothFlags = CRawHead::HAS_BEAM | CRawHead::HAS_TUPLET;
    RawItems::TBytes deletedSlur = Line (SLUR_OBJ, 50, 100);
    RawItems::SetDeleted (deletedSlur);
    RawItems::TBytes rest = RawItems::Rest (400, 200, 3);
    static_cast<CRawHead&> (RawItems::Item (rest)).m_rhythmFlags = static_cast<std::uint8_t> (bothFlags);
    auto items = Fill (TrkBar (0, 0), { LinkedNote (100, allLinks, bothFlags), Line (SLUR_OBJ, 100, 300), deletedSlur,
                                        Line (BEND_OBJ, 20, 100), RawItems::Record (BEAM_OBJ, 60, 200, 100), rest,
                                        RawItems::Tuplet (400, 200, 300, 3, 2) });
    auto& note = static_cast<CRawNote&> (*items[0]);
    auto& restItem = static_cast<CRawHead&> (*items[5]);

    gNoteLinkFinder = nullptr;
    CTrkBarLinks (TrkBar (0, 0)).RepairNoteLinks (note);
    EXPECT_EQ (note.m_links, allLinks) << "no search installed: every flag kept";

    gNoteLinkFinder = &FindBySlot;
    CTrkBarLinks links (TrkBar (0, 0));
    links.RepairNoteLinks (note);
    EXPECT_EQ (note.m_links, CRawNote::SLUR_OUT | CRawNote::BEND_IN);
    EXPECT_EQ (note.m_rhythmFlags, CRawHead::HAS_BEAM);
    links.RepairNoteLinks (restItem);
    EXPECT_EQ (restItem.m_rhythmFlags, CRawHead::HAS_TUPLET);

    // A note whose slur was deleted loses its slur-out flag.
    items[1]->m_flags |= BAR_ITEM_DELETED;
    links.RepairNoteLinks (note);
    EXPECT_EQ (note.m_links, CRawNote::BEND_IN);
}

// Every linked item of a kind is gathered once, each search passing what
// it found before; pitch bends are left out of the bends that end at a
// head; the items are live again afterwards.
TEST_F (TrkBarLinksTest, CollectLinkedItems)
{
    Build (1, 1);
    gNoteLinkFinder = &FindBySlot;
    auto items = Fill (TrkBar (0, 0), { LinkedNote (100, 0, 0), Line (SLUR_OBJ, 10, 100), Line (SLUR_OBJ, 20, 100),
                                        Line (SLUR_OBJ, 100, 400), Line (BEND_OBJ, 30, 100, 32),
                                        Line (BEND_OBJ, 40, 100), Line (BEND_OBJ, 100, 200, 32) });
    CBarItem& note = *items[0];
    CTrkBarLinks links (TrkBar (0, 0));

    const struct { int kind; std::vector<int> slots; } cases[] = {
        { CTrkBarLinks::ENDING_HERE, { 40, 10, 20 } },
        { CTrkBarLinks::STARTING_HERE, { 100, 100 } },
        { CTrkBarLinks::SLURS_ENDING, { 10, 20 } },
        { CTrkBarLinks::BENDS_ENDING, { 40 } },
        { CTrkBarLinks::BENDS_STARTING, { 100 } },
        { CTrkBarLinks::TUPLETS, {} },
        { 7, {} },
    };
    for (const auto& c : cases)
    {
        std::vector<CBarItem*> list;
        EXPECT_EQ (links.CollectLinkedItems (note, list, c.kind), static_cast<int> (c.slots.size())) << c.kind;
        std::vector<int> slots;
        for (const CBarItem* item : list)
            slots.push_back (item->m_slot);
        EXPECT_EQ (slots, c.slots) << c.kind;
        for (const CBarItem* item : items)
            EXPECT_FALSE (item->IsDeleted());
    }

    // What the list holds already is not appended again.
    std::vector<CBarItem*> list { items[1] };
    EXPECT_EQ (links.CollectLinkedItems (note, list, CTrkBarLinks::SLURS_ENDING), 1);
    EXPECT_EQ (list.size(), 2u);
}

// Hairpins linked to a head: those ending there only when it is beamed,
// every one starting there; found with or without a note-link search.
TEST_F (TrkBarLinksTest, CollectLinkedHairpins)
{
    Build (1, 1);
    const auto hairpin = [] (int slot, int endSlot) {
        RawItems::TBytes bytes = RawItems::Record (HAIRPIN_OBJ, 132, slot * 2, slot);
        RawItems::Item (bytes).SetRecordInt16 (HairpinField::END_SLOT, endSlot);
        return bytes;
    };
    auto items = Fill (TrkBar (0, 0), { LinkedNote (100, 0, CRawHead::HAS_BEAM), LinkedNote (200, 0, 0),
                                        hairpin (20, 100), hairpin (30, 100), hairpin (100, 300), hairpin (100, 200),
                                        hairpin (150, 200), hairpin (200, 400) });
    CTrkBarLinks links (TrkBar (0, 0));
    const struct { const char* what; int head; int kind; std::vector<int> slots; } cases[] = {
        { "ending at a beamed head", 0, CTrkBarLinks::ENDING_HERE, { 20, 30 } },
        { "starting at a beamed head", 0, CTrkBarLinks::STARTING_HERE, { 100, 100 } },
        { "ending at an unbeamed head", 1, CTrkBarLinks::ENDING_HERE, {} },
        { "starting at an unbeamed head", 1, CTrkBarLinks::STARTING_HERE, { 200 } },
        { "slurs only", 0, CTrkBarLinks::SLURS_ENDING, {} },
    };
    for (auto finder : { static_cast<TNoteLinkFinder> (nullptr), &FindBySlot })
    {
        gNoteLinkFinder = finder;
        for (const auto& c : cases)
        {
            std::vector<CBarItem*> list;
            EXPECT_EQ (links.CollectLinkedItems (*items[static_cast<std::size_t> (c.head)], list, c.kind),
                       static_cast<int> (c.slots.size())) << c.what;
            std::vector<int> slots;
            for (const CBarItem* item : list)
                slots.push_back (item->m_slot);
            EXPECT_EQ (slots, c.slots) << c.what;
            for (const CBarItem* item : items)
                EXPECT_FALSE (item->IsDeleted()) << c.what;
        }
    }
}

// Stems set from the voices' places: a note that carries the marked bit has
// its tuplet redone although its stem keeps its direction; a note that is
// neither marked nor turned leaves its tuplet alone.
TEST_F (TrkBarLinksTest, StemDirectionsRedoTheTupletsOfMarkedNotes)
{
    Build (1, 1);
    gNoteLinkFinder = &FindBySlot;
    // The marks are what is looked at: no refit clears them.
    gMarkedItemServices.refitTuplet = nullptr;
    RawItems::TBytes upper = LinkedNote (100, 0, CRawHead::HAS_TUPLET, 0, 4);
    static_cast<CRawNote&> (RawItems::Item (upper)).SetStemUp (true);
    RawItems::Item (upper).m_flags |= BAR_ITEM_MARKED;
    RawItems::TBytes lower = LinkedNote (500, 0, CRawHead::HAS_TUPLET, 1, -4);
    auto items = Fill (TrkBar (0, 0), { upper, lower, RawItems::Tuplet (200, 100, 300, 3, 2),
                                        RawItems::Tuplet (1000, 500, 700, 3, 2, 0, 1) });
    CTrkBarVoices (TrkBar (0, 0)).SetStemDirections (0, false);

    const auto tuplets = OfType (RawItems::Records (*TrkBar (0, 0).GetItems()), TUPLET_OBJ);
    ASSERT_EQ (tuplets.size(), 2u);
    for (const CBarItem* tuplet : tuplets)
        EXPECT_EQ (tuplet->NeedsUpdate(), tuplet->m_slot == 100) << tuplet->m_slot;
}
