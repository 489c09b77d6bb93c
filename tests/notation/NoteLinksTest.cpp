// The search for the items hanging on a note: spanners that start on it in
// its track-bar, spanners that end on it from this or an earlier measure,
// tuplets over its slot; deleted items are passed over.

#include "app/ProgramGlobals.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "notation/CBeam.h"
#include "notation/CNote.h"
#include "notation/NoteFixture.h"
#include "notation/NoteLinks.h"
#include "support/CFakeScore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace
{
    // A spanning item's common block as the searches read it.
    struct TSpanSpec
    {
        TItemType type;
        int slot;
        int voice = 0;
        int startPos = 0;
        int endPos = 0;
        int pitch = 0;
        int barSpan = 0;
        int endSlot = 0;
        int endStaff = 0;
        int kind = 0;
        int tag = 0;       // last byte, read by no search: tells the items apart
    };

    // The tag of a found item; 0 for none.
    int Tag (const CBarItem* item) { return item != nullptr ? item->GetRecordByte (63) : 0; }

    // Inserts a 64-byte spanner record into a track-bar (the buffer may
    // move: items are told apart by their tags afterwards).
    CBarItem* AddSpan (CTrkBar& trkBar, const TSpanSpec& span)
    {
        std::vector<std::uint8_t> bytes (64, 0);
        auto* item = reinterpret_cast<CBarItem*> (bytes.data());
        item->m_type = span.type;
        item->m_length = 64;
        item->m_slot = static_cast<std::int16_t> (span.slot);
        item->SetVoice (span.voice);
        const auto put16 = [&] (int at, int value) {
            bytes[static_cast<std::size_t> (at)] = static_cast<std::uint8_t> (value & 0xFF);
            bytes[static_cast<std::size_t> (at + 1)] = static_cast<std::uint8_t> ((value >> 8) & 0xFF);
        };
        bytes[20] = static_cast<std::uint8_t> (span.endStaff << 5);
        bytes[21] = static_cast<std::uint8_t> (span.pitch << 1);
        put16 (22, span.startPos);
        put16 (24, span.endPos);
        put16 (26, span.barSpan);
        put16 (28, span.endSlot);
        bytes[40] = static_cast<std::uint8_t> (span.kind);
        bytes[63] = static_cast<std::uint8_t> (span.tag);
        return trkBar.GetItems()->InsertItemByClock (*item);
    }

    // A two-headed note of voice 0 at slot 100: position 0 pitch 71, position 2 pitch 74.
    CNote* AddNote (CTrkBar& trkBar)
    {
        auto bytes = NoteFixture::MakeNoteBytes ({ 0, 2 }, NOTE_OBJ);
        auto* note = reinterpret_cast<CNote*> (bytes.data());
        note->m_slot = 100;
        note->GetPart (0)->m_pitch = 71;
        note->GetPart (1)->m_pitch = 74;
        return static_cast<CNote*> (trkBar.GetItems()->InsertItemByClock (*note));
    }

    class NoteLinksTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The fake installs its look-ups over the program's, so it is
            // made after the reset.
            ResetProgramGlobals();
            m_score.emplace();
            m_score->Build (2, 1);
            m_trkBar = m_score->m_tracks[0].GetTrkBar (1);
            gCurTrkBar = m_trkBar;
        }
        void TearDown() override
        {
            m_score.reset();
            ResetProgramGlobals();
        }

        // The search for a link of a head of the note found at its slot.
        CBarItem* Find (TNoteLink link, int part, CTrkBar** where = nullptr)
        {
            CBarItem* cursor = nullptr;
            EXPECT_TRUE (m_trkBar->GetNextNote (cursor, TItemSV { -1, -1 }));
            CTrkBar* found = nullptr;
            CBarItem* item = gNoteLinkFinder (*m_trkBar, *static_cast<CRawNote*> (cursor), link, part, found);
            if (where != nullptr)
                *where = found;
            return item;
        }

        std::optional<CFakeScore> m_score;
        CTrkBar* m_trkBar = nullptr;
    };
}

// Spanners starting on the note: at its slot and in its voice, ties on the
// head's position and pitch, glissandi and slides on its position; bends of
// kind 32 are slides, every bend answers the bend link; deleted ones are skipped.
TEST_F (NoteLinksTest, ItemsStartingOnTheNote)
{
    AddNote (*m_trkBar);
    AddSpan (*m_trkBar, { TIE_OBJ, 100, 0, 2, 2, 74, 0, 0, 0, 0, 9 })->MarkDeleted();
    AddSpan (*m_trkBar, { TIE_OBJ, 100, 0, 2, 2, 73, 0, 0, 0, 0, 8 });
    AddSpan (*m_trkBar, { TIE_OBJ, 100, 0, 2, 2, 74, 0, 0, 0, 0, 1 });
    AddSpan (*m_trkBar, { SLUR_OBJ, 100, 1, 0, 0, 0, 0, 0, 0, 0, 7 });
    AddSpan (*m_trkBar, { SLUR_OBJ, 100, 0, 0, 0, 0, 0, 0, 0, 0, 2 });
    AddSpan (*m_trkBar, { GLISSANDO_OBJ, 120, 0, 0, 0, 0, 0, 0, 0, 0, 6 });
    AddSpan (*m_trkBar, { BEND_OBJ, 100, 0, 0, 0, 0, 0, 0, 0, 0, 3 });
    AddSpan (*m_trkBar, { BEND_OBJ, 100, 0, 2, 0, 0, 0, 0, 0, 32, 4 });

    EXPECT_EQ (Tag (Find (TNoteLink::TIE_OUT, 1)), 1) << "the deleted tie is passed";
    EXPECT_EQ (Tag (Find (TNoteLink::TIE_OUT, 0)), 0) << "no tie on position 0";
    EXPECT_EQ (Tag (Find (TNoteLink::SLUR_OUT, 0)), 2) << "the other voice's slur is passed";
    EXPECT_EQ (Tag (Find (TNoteLink::GLISS_OUT, 0)), 0) << "another slot";
    EXPECT_EQ (Tag (Find (TNoteLink::SLIDE_OUT, 0)), 0) << "a plain bend is no slide";
    CBarItem* slide = Find (TNoteLink::SLIDE_OUT, 1);
    ASSERT_EQ (Tag (slide), 4);
    EXPECT_NE (Tag (Find (TNoteLink::BEND_OUT, 0)), 0) << "bends and slides answer the bend link";
    slide->MarkDeleted();
    EXPECT_EQ (Tag (Find (TNoteLink::BEND_OUT, 0)), 3);
    EXPECT_EQ (Find (TNoteLink::SLUR_IN, 0), nullptr);
}

// Spanners ending on the note come from this measure (bar span 0) or from
// an earlier one whose bar span reaches here; the found track-bar is named
// while the global one stays as it was.
TEST_F (NoteLinksTest, ItemsEndingOnTheNote)
{
    CTrkBar* previous = m_score->m_tracks[0].GetTrkBar (0);
    AddSpan (*previous, { TIE_OBJ, 900, 0, 0, 0, 71, 1, 100, 0, 0, 1 });
    AddSpan (*previous, { SLUR_OBJ, 500, 0, 0, 0, 0, 0, 100, 0, 0, 7 });
    AddSpan (*m_trkBar, { GLISSANDO_OBJ, 10, 0, 5, 3, 0, 0, 100, 0, 0, 8 });
    AddSpan (*m_trkBar, { GLISSANDO_OBJ, 20, 0, 5, 2, 0, 0, 100, 0, 0, 2 });
    AddSpan (*m_trkBar, { SLUR_OBJ, 20, 0, 0, 0, 0, 0, 100, 1, 0, 6 });
    AddNote (*m_trkBar);

    CTrkBar* where = nullptr;
    gFoundTrkBar = m_trkBar;
    EXPECT_EQ (Tag (Find (TNoteLink::TIE_IN, 0, &where)), 1);
    EXPECT_EQ (where, previous);
    EXPECT_EQ (gFoundTrkBar, m_trkBar) << "the caller's found track-bar is kept";
    EXPECT_EQ (Tag (Find (TNoteLink::TIE_IN, 1)), 0) << "pitch 74 is not tied";
    EXPECT_EQ (Tag (Find (TNoteLink::GLISS_IN, 1, &where)), 2);
    EXPECT_EQ (where, m_trkBar);
    EXPECT_EQ (Tag (Find (TNoteLink::SLUR_IN, 0)), 0)
        << "the earlier slur ends in its own measure, this one on another staff";
}

// Tuplets run over the note's slot: ending after it, or reaching into a later measure.
TEST_F (NoteLinksTest, TupletsOverTheSlot)
{
    AddSpan (*m_trkBar, { TUPLET_OBJ, 0, 0, 0, 0, 0, 0, 100, 0, 0, 7 });
    AddNote (*m_trkBar);
    EXPECT_EQ (Tag (Find (TNoteLink::TUPLET, 0)), 0) << "ends at the note's slot";
    AddSpan (*m_trkBar, { TUPLET_OBJ, 50, 0, 0, 0, 0, 1, 0, 0, 0, 1 });
    EXPECT_EQ (Tag (Find (TNoteLink::TUPLET, 0)), 1);
}

// With the search in place, collecting finds both slurs starting on the
// note and the tie of its upper head, clears the tie bit of the head that
// has none, and leaves no item deleted.
TEST_F (NoteLinksTest, CollectingWithTheSearch)
{
    AddSpan (*m_trkBar, { SLUR_OBJ, 100, 0 });
    AddSpan (*m_trkBar, { SLUR_OBJ, 100, 0 });
    AddSpan (*m_trkBar, { TIE_OBJ, 100, 0, 2, 2, 74 });
    CNote* note = AddNote (*m_trkBar);
    note->SetLink (CRawNote::SLUR_OUT, true);
    note->GetPart (0)->SetLinkBits (THeadPart::TIE_OUT, true);
    note->GetPart (1)->SetLinkBits (THeadPart::TIE_OUT, true);

    auto list = std::make_unique<TAttachedItems>();
    note->CollectAttachedItems (*list, WHOLE_ITEM_PART);
    ASSERT_EQ (list->count, 3);
    EXPECT_EQ (list->entries[0].item->m_type, SLUR_OBJ);
    EXPECT_EQ (list->entries[1].item->m_type, SLUR_OBJ);
    EXPECT_EQ (list->entries[2].item->m_type, TIE_OBJ);
    EXPECT_EQ (list->entries[2].part, 1);
    EXPECT_EQ (note->GetPart (0)->m_links & THeadPart::TIE_OUT, 0);
    EXPECT_NE (note->GetPart (1)->m_links & THeadPart::TIE_OUT, 0);
    for (CBarItem* item : m_trkBar->GetItems()->GetLiveRecords())
        EXPECT_FALSE (item->IsDeleted());
    EXPECT_EQ (m_trkBar->GetItems()->GetLiveRecords().size(), 4u);
}

namespace
{
    // A beam of voice 0 from slot `from` to slot `to` on staff 0, its ends at 8 and 4.
    CBeam* AddBeam (CTrkBar& trkBar, int from, int to, int startStaff)
    {
        std::vector<std::uint8_t> bytes (CBeam::NATURAL_SIZE, 0);
        auto* beam = reinterpret_cast<CBeam*> (bytes.data());
        beam->m_type = BEAM_OBJ;
        beam->m_length = CBeam::NATURAL_SIZE;
        beam->m_slot = static_cast<std::int16_t> (from);
        beam->m_numLevels = 1;
        beam->m_startSPos = 8;
        beam->m_endSPos = 4;
        beam->m_staves = static_cast<std::uint8_t> (startStaff);
        beam->GetLevels()->m_startSlot = static_cast<std::int16_t> (from);
        beam->GetLevels()->m_endSlot = static_cast<std::int16_t> (to);
        return static_cast<CBeam*> (trkBar.GetItems()->InsertItemByClock (*beam));
    }

    // The first item of a type in a track-bar.
    CBarItem* First (CTrkBar& trkBar, TItemType type)
    {
        CBarItem* cursor = nullptr;
        return trkBar.GetNextItemOfType (cursor, type, TItemSV { -1, -1 }) ? cursor : nullptr;
    }
}

// Moving a head carries what hangs on it: the tie found by the old pitch
// takes the new pitch and position, glissandi and slurs move their ends at
// the note, a missing glissando clears its bit; head 0 of a beamed note
// moves the beam end at its slot, and a beam on a lower staff is only
// flagged.
TEST_F (NoteLinksTest, MovingAHeadCarriesItsItems)
{
    AddSpan (*m_trkBar, { TIE_OBJ, 100, 0, 2, 2, 74, 0, 300 });
    AddSpan (*m_trkBar, { GLISSANDO_OBJ, 100, 0, 0, -3, 0, 0, 300 });
    AddSpan (*m_trkBar, { SLUR_OBJ, 10, 0, 1, 6, 0, 0, 100 });
    CNote* note = AddNote (*m_trkBar);
    note->GetPart (1)->SetLinkBits (THeadPart::TIE_OUT, true);
    note->GetPart (0)->SetLinkBits (THeadPart::GLISS_OUT | THeadPart::GLISS_IN, true);
    note->SetLink (CRawNote::SLUR_IN, true);

    note->GetPart (1)->m_pitch = 76;
    note->ShiftHeadPos (1, 1, 74);
    const CBarItem* tie = First (*m_trkBar, TIE_OBJ);
    EXPECT_EQ (tie->GetRecordByte (21) >> 1, 76);
    EXPECT_EQ (tie->GetRecordInt16 (22), 3);
    EXPECT_EQ (tie->GetRecordInt16 (24), 3);
    EXPECT_EQ (note->GetPart (1)->m_sPos, 3);
    EXPECT_NE (note->GetPart (1)->m_links & THeadPart::TIE_OUT, 0);

    note->ShiftHeadPos (0, -1);
    EXPECT_EQ (note->GetPart (0)->m_sPos, -1);
    EXPECT_EQ (First (*m_trkBar, GLISSANDO_OBJ)->GetRecordInt16 (22), -1);
    EXPECT_EQ (First (*m_trkBar, SLUR_OBJ)->GetRecordInt16 (24), 5);
    EXPECT_EQ (note->GetPart (0)->m_links & THeadPart::GLISS_IN, 0) << "no glissando ends here";
    for (CBarItem* item : m_trkBar->GetItems()->GetLiveRecords())
        EXPECT_FALSE (item->IsDeleted());

    // A beam from this note's slot: its start moves; one on a lower staff stays.
    note->SetRhythmFlag (CRawHead::HAS_BEAM, true);
    AddBeam (*m_trkBar, 100, 300, 0);
    note = static_cast<CNote*> (First (*m_trkBar, NOTE_OBJ));
    note->ShiftHeadPos (0, 2);
    auto* beam = static_cast<CBeam*> (First (*m_trkBar, BEAM_OBJ));
    EXPECT_EQ (beam->m_startSPos, 10);
    EXPECT_EQ (beam->m_endSPos, 4);
    EXPECT_TRUE (beam->NeedsUpdate());
    beam->SetNeedsUpdate (false);
    beam->m_staves = 1;
    note->ShiftHeadPos (0, 2);
    EXPECT_EQ (beam->m_startSPos, 10);
    EXPECT_TRUE (beam->NeedsUpdate()) << "flagged all the same";
}

// A note moved to another slot takes along the tie ending on it (end slot),
// the glissando starting on it (slot) and its unselected lyric at its slot;
// a selected lyric and a missing slide stay behind (the slide bit goes).
TEST_F (NoteLinksTest, ChangingSlotTakesTheLinksAlong)
{
    AddSpan (*m_trkBar, { TIE_OBJ, 10, 0, 0, 0, 71, 0, 100 });
    AddSpan (*m_trkBar, { GLISSANDO_OBJ, 100, 0, 2, -3, 0, 0, 300 });
    AddSpan (*m_trkBar, { LYRIC_OBJ, 100, 0, 0, 0, 0, 0, 0, 0, 0, 1 });
    AddSpan (*m_trkBar, { LYRIC_OBJ, 100, 0, 0, 0, 0, 0, 0, 0, 0, 2 })->SetSelected (true);
    CNote* note = AddNote (*m_trkBar);
    note->GetPart (0)->SetLinkBits (THeadPart::TIE_IN, true);
    note->GetPart (1)->SetLinkBits (THeadPart::GLISS_OUT, true);
    note->GetPart (1)->m_slide |= THeadPart::SLIDE_IN;

    static_cast<CBarItem*> (note)->SetSlotRaw (180);
    EXPECT_EQ (note->GetSlot(), 180);
    EXPECT_EQ (First (*m_trkBar, TIE_OBJ)->GetRecordInt16 (28), 180);
    EXPECT_EQ (First (*m_trkBar, TIE_OBJ)->GetSlot(), 10);
    EXPECT_EQ (First (*m_trkBar, GLISSANDO_OBJ)->GetSlot(), 180);
    EXPECT_EQ (First (*m_trkBar, GLISSANDO_OBJ)->GetRecordInt16 (28), 300);
    for (CBarItem* item : m_trkBar->GetItems()->GetLiveRecords())
        if (item->m_type == LYRIC_OBJ)
        {
            EXPECT_EQ (item->GetSlot(), Tag (item) == 1 ? 180 : 100) << "lyric " << Tag (item);
        }
    EXPECT_EQ (note->GetPart (1)->m_slide & THeadPart::SLIDE_IN, 0);
    EXPECT_NE (note->GetPart (0)->m_links & THeadPart::TIE_IN, 0);
}

// Deleting a head deletes its tie and glissando but not the slur; deleting
// the last head deletes the slur too, clears the note's slur bit and
// leaves the tie of another note alone; a tremolo beam goes with the head,
// a plain beam is only flagged.
TEST_F (NoteLinksTest, DeletingHeadsDeletesTheirItems)
{
    AddSpan (*m_trkBar, { TIE_OBJ, 100, 0, 2, 2, 74, 0, 300, 0, 0, 1 });
    AddSpan (*m_trkBar, { GLISSANDO_OBJ, 100, 0, 2, -3, 0, 0, 300, 0, 0, 2 });
    AddSpan (*m_trkBar, { SLUR_OBJ, 100, 0, 0, 0, 0, 0, 300, 0, 0, 3 });
    AddSpan (*m_trkBar, { TIE_OBJ, 10, 0, 0, 0, 71, 0, 50, 0, 0, 4 });
    AddBeam (*m_trkBar, 100, 300, 0);
    CNote* note = AddNote (*m_trkBar);
    note->SetRhythmFlag (CRawHead::HAS_BEAM, true);
    note->SetStemHeight (5);
    note->GetPart (1)->SetLinkBits (THeadPart::TIE_OUT | THeadPart::GLISS_OUT, true);
    note->SetLink (CRawNote::SLUR_OUT, true);

    const auto live = [&] {
        std::vector<int> tags;
        for (CBarItem* item : m_trkBar->GetItems()->GetLiveRecords())
            if (item->m_type != NOTE_OBJ && item->m_type != BEAM_OBJ)
                tags.push_back (Tag (item));
        std::sort (tags.begin(), tags.end());
        return tags;
    };
    note->DeleteHeadPart (1);
    EXPECT_EQ (live(), (std::vector<int> { 3, 4 })) << "the tie and the glissando are gone";
    EXPECT_EQ (note->m_numParts, 1);
    EXPECT_EQ (note->GetStemHeight(), 0);
    EXPECT_TRUE (First (*m_trkBar, BEAM_OBJ)->NeedsUpdate());
    EXPECT_FALSE (First (*m_trkBar, BEAM_OBJ)->IsDeleted());
    EXPECT_TRUE (note->HasLink (CRawNote::SLUR_OUT));

    static_cast<CBeam*> (First (*m_trkBar, BEAM_OBJ))->SetOption (CBeam::TREMOLO, true);
    note->DeleteHeadPart (0);
    EXPECT_EQ (live(), (std::vector<int> { 4 })) << "the slur went with the last head";
    EXPECT_FALSE (note->HasLink (CRawNote::SLUR_OUT));
    EXPECT_TRUE (note->IsDeleted());
    EXPECT_EQ (First (*m_trkBar, BEAM_OBJ), nullptr) << "the tremolo beam went too";
}
