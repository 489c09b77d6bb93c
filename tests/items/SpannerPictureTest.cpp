// Slurs, ties and tuplets on a system of notes entered with the note tool,
// drawn with the real fonts into three pictures beside the test program
// (spanner-slurs.png, spanner-ties.png, spanner-tuplets.png) for a person to
// look at.

#include "files/BuildNewScore.h"
#include "items/CSlur.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/CNote.h"
#include "notation/CTrkBarEntry.h"
#include "notation/TTupletInfo.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/NoteToolEntry.h"
#include "support/RawItems.h"
#include "support/TestEnvironment.h"
#include "app/ProgramGlobals.h"

#include <gtest/gtest.h>

namespace
{
    using TEntry = NoteToolEntry::TClick;
    constexpr int Q = QUARTER_NOTE_INDEX;
    constexpr int E = EIGHTH_NOTE_INDEX;
    constexpr int H = HALF_NOTE_INDEX;
    constexpr int W = WHOLE_NOTE_INDEX;

    class SpannerPictureTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_score.BuildStructure (1, 4, 0);
            gScore = &m_score;
            NewScoreChoices choices;
            choices.meterKind = TMeter::KIND_4_4;
            BuildNewScore (choices);
            m_score.m_zoom = 175;
        }

        void TearDown() override
        {
            gScore = nullptr;
            ResetProgramGlobals();
        }

        // Enters a measure's notes.
        void Enter (int bar, const std::vector<TEntry>& entries)
        {
            for (const TEntry& entry : entries)
                ASSERT_TRUE (NoteToolEntry::Enter (m_score, 0, bar, entry)) << bar << " " << entry.clock;
        }

        // The note of voice 0 at a clock of a measure.
        CBarItem* NoteAt (int bar, int clock) { return NoteToolEntry::HeadAtClock (*m_score.GetTrkBar (0, bar), clock); }

        // A slur from the note at one clock to the note at another, bars
        // measures on, fitted as the marked-item pass fits it.
        void AddSlur (int bar, int clock, int endBar, int endClock, bool above)
        {
            CTrkBar& trkBar = *m_score.GetTrkBar (0, bar);
            const CBarItem* start = NoteAt (bar, clock);
            const CBarItem* end = NoteAt (bar + endBar, endClock);
            ASSERT_NE (start, nullptr);
            ASSERT_NE (end, nullptr);
            RawItems::TBytes bytes = RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, clock, start->m_slot, endBar, end->m_slot, 0, 0, 0);
            CSlur& slur = reinterpret_cast<CSlur&> (RawItems::Item (bytes));
            slur.SetAbove (above);
            slur.m_ctrlX0 = 256;
            slur.m_ctrlX1 = 768;
            trkBar.LinkChain();
            CBarItem* placed = trkBar.InsertItem (slur, false);
            ASSERT_NE (placed, nullptr);
            CSlur::FitMarkedSlur (trkBar, *placed);
        }

        // A tuplet over the notes of a measure from one clock to another.
        void AddTuplet (int bar, int clock, int endClock, int kind, int top, int bot, bool showSecond)
        {
            CTrkBar& trkBar = *m_score.GetTrkBar (0, bar);
            trkBar.LinkChain();
            std::vector<CBarItem*> members;
            for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
                if (item->IsNoteOrRest() && item->m_clock >= clock && item->m_clock <= endClock)
                    members.push_back (item);
            TTupletInfo info;
            info.kind = kind;
            info.top = top;
            info.bottom = bot;
            info.showSecond = showSecond;
            CalcTupletInfo (members.data(), static_cast<int> (members.size()), info);
            RawItems::TBytes bytes = RawItems::Record (TUPLET_OBJ, CTuplet::RECORD_LENGTH, info.clock, info.slot);
            CTuplet& tuplet = reinterpret_cast<CTuplet&> (RawItems::Item (bytes));
            tuplet.InitFromInfo (info);
            CBarItem* placed = trkBar.InsertItem (tuplet, false);
            ASSERT_NE (placed, nullptr);
            trkBar.LinkChain();
            static_cast<CTuplet&> (*placed).FitToNotes (CTuplet::AUTOMATIC);
        }

        // The system with its measures, then the slurs, ties and tuplets of
        // each measure, into a picture.
        void Draw (const char* name)
        {
            EXPECT_TRUE (ItemPicture::PaintFirstSystems (m_score, name, [] (CBarItem& item) {
                if (item.IsSlur() || item.IsTuplet() || item.IsTie())
                    item.DrawBody (false);
            }));
        }

        CScore m_score;
    };
}

// Slurs above and below, one across a barline, one from a grace note, one
// pushed clear of a high middle note.
TEST_F (SpannerPictureTest, Slurs)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    Enter (0, { { 0, Q, -3 }, { 480, Q, -1 }, { 960, Q, 4 }, { 1440, Q, 2 } });
    Enter (1, { { 0, Q, -2 }, { 480, Q, 7 }, { 960, Q, -2 }, { 1440, Q, 1 } });
    Enter (2, { { 0, H, 3 }, { 960, H, -4 } });
    Enter (3, { { 0, Q, -4 }, { 480, Q, 0 }, { 960, H, 2 } });
    AddSlur (0, 0, 0, 480, true);
    AddSlur (0, 960, 0, 1440, false);
    AddSlur (1, 0, 0, 960, true);
    AddSlur (1, 1440, 1, 0, true);

    // A grace note before the last measure's first note, slurred to it.
    CTrkBar& last = *m_score.GetTrkBar (0, 3);
    last.LinkChain();
    TScoreContext ctx;
    ctx.Reset();
    ctx.m_valueIndex = E;
    const int mainSlot = NoteAt (3, 0)->m_slot;
    ctx.m_hPos = mainSlot;
    ctx.m_clock = 0;
    ctx.m_sPos = 1;
    ctx.m_grace = 1;
    ctx.m_clickPos = 100;
    ASSERT_TRUE (CTrkBarEntry (last).InsertNote (&ctx, false));
    CBarItem* graceNote = nullptr;
    for (CBarItem* item : last.GetItems()->GetLiveRecords())
        if (item->IsNote() && static_cast<CRawHead*> (item)->HasFlag (CRawHead::GRACE))
            graceNote = item;
    ASSERT_NE (graceNote, nullptr);
    static_cast<CRawNote*> (graceNote)->SetStemUp (true);
    // Drawn a little left of its main note, as the layout places grace notes.
    graceNote->m_slot = static_cast<std::int16_t> (mainSlot - 60);
    const int graceSlot = graceNote->m_slot;
    RawItems::TBytes bytes = RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, 0, graceSlot, 0, mainSlot, 0, 0, 0);
    CBarItem* placed = last.InsertItem (RawItems::Item (bytes), false);
    ASSERT_NE (placed, nullptr);
    CSlur::FitMarkedSlur (last, *placed);
    Draw ("spanner-slurs.png");

    // The slur over the high note was pushed up clear of it.
    CTrkBar& second = *m_score.GetTrkBar (0, 1);
    for (CBarItem* item : second.GetItems()->GetLiveRecords())
        if (item->IsSlur() && item->GetBarSpan() == 0)
        {
            const CSlur& pushed = *static_cast<CSlur*> (item);
            EXPECT_LT (pushed.m_repelVOffsets[0] + pushed.m_repelVOffsets[1] + pushed.m_startVOffset + pushed.m_endVOffset, 0);
        }
}

// A three-head chord tied into the next measure, and a tie arriving from
// the left edge of a system's first measure.
TEST_F (SpannerPictureTest, Ties)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    Enter (0, { { 0, H, 0 }, { 960, H, -3 }, { 960, H, 1, 0, false, true }, { 960, H, 4, 0, false, true } });
    Enter (1, { { 0, H, -3 }, { 0, H, 1, 0, false, true }, { 0, H, 4, 0, false, true }, { 960, H, 2 } });
    Enter (2, { { 0, W, 0 } });
    Enter (3, { { 0, W, 3 } });
    CTrkBar& first = *m_score.GetTrkBar (0, 0);
    first.LinkChain();
    auto* chord = static_cast<CRawNote*> (NoteAt (0, 960));
    ASSERT_NE (chord, nullptr);
    ASSERT_EQ (chord->m_numParts, 3);
    std::vector<std::uint8_t> ties;
    ASSERT_TRUE (CTie::CreateTiesForNote (*chord, false, NoteAt (1, 0)->m_slot, 1, ties, false));
    for (std::size_t at = 0; at < ties.size(); at += CTie::RECORD_LENGTH)
        ASSERT_NE (first.InsertItem (*reinterpret_cast<CBarItem*> (ties.data() + at), false), nullptr);
    first.LinkChain();
    static_cast<CNote*> (NoteAt (0, 960))->RelinkTies();
    CTrkBar& second = *m_score.GetTrkBar (0, 1);
    second.LinkChain();
    auto* next = static_cast<CRawNote*> (NoteAt (1, 0));
    for (int k = 0; k < next->m_numParts; ++k)
        next->GetPart (k)->SetLinkBits (THeadPart::TIE_IN, true);

    // A single-note tie arriving from the left edge of the last measure.
    CTrkBar& last = *m_score.GetTrkBar (0, 3);
    last.LinkChain();
    const CRawNote& whole = *static_cast<CRawNote*> (NoteAt (3, 0));
    RawItems::TBytes edge (CTie::RECORD_LENGTH, 0);
    CTie& tie = reinterpret_cast<CTie&> (RawItems::Item (edge));
    tie.m_length = CTie::RECORD_LENGTH;
    tie.FillIn (0, 0, 0, whole.m_slot - CTie::LEFT_EDGE_SLOTS, whole.m_slot, 3, 0, false, true, false);
    tie.SetPitch (whole.GetPart (0)->m_pitch);
    ASSERT_NE (last.InsertItem (tie, false), nullptr);

    Draw ("spanner-ties.png");
    EXPECT_TRUE (static_cast<CRawNote*> (NoteAt (3, 0))->HasTieIn());
}

// A bracketed 3, a number-only 3, a curved 3 and a broken bracket with 10:8.
TEST_F (SpannerPictureTest, Tuplets)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    const auto triplets = [] (std::vector<int> positions) {
        std::vector<TEntry> entries;
        int clock = 0;
        for (int p : positions)
        {
            entries.push_back ({ clock, E, p });
            clock += 240;
        }
        return entries;
    };
    Enter (0, triplets ({ -1, 1, 3, 0, 2, 4, 1, 0 }));
    Enter (1, triplets ({ 2, 4, 6, 5, 3, 1, -1, -3 }));
    Enter (2, triplets ({ -5, -4, -3, -2, -1, 0, 1, 2 }));
    Enter (3, triplets ({ 0, 2, 1, 3, 2, 4, 3, 5 }));
    AddTuplet (0, 0, 480, TTupletInfo::BRACKET, 3, 2, false);
    AddTuplet (1, 0, 480, TTupletInfo::NUMBER_ONLY, 3, 2, false);
    AddTuplet (2, 960, 1440, TTupletInfo::CURVE, 3, 2, false);
    AddTuplet (3, 0, 1680, TTupletInfo::BROKEN_BRACKET, 10, 8, true);
    Draw ("spanner-tuplets.png");
}
