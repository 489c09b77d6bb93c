// Slurs, ties, tuplets, bends and pedals on a system of notes entered with
// the note tool, drawn with the real fonts into pictures beside the test
// program (spanner-slurs.png, spanner-ties.png, spanner-tuplets.png,
// spanner-bends.png, spanner-pedals.png, spanner-glissandi.png,
// spanner-ottavas.png, spanner-harp-pedals.png) for a person to look at.

#include "items/CBend.h"
#include "items/CGlissando.h"
#include "items/CHarpPed.h"
#include "items/COttava.h"
#include "items/CPedal.h"
#include "items/CSlur.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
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
            ItemPicture::BuildScore (m_score, 4);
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

        // Puts a new record built in a scratch of room enough into a measure.
        template <typename TFill>
        void AddNew (int bar, TFill&& fill)
        {
            CTrkBar& trkBar = *m_score.GetTrkBar (0, bar);
            trkBar.LinkChain();
            RawItems::TBytes bytes (CBend::RECORD_LENGTH + 4 * CBend::POINT_LENGTH, 0);
            CBarItem& item = RawItems::Item (bytes);
            fill (item);
            ASSERT_NE (trkBar.InsertItem (item, false), nullptr);
        }

        // The system with its measures, then the slurs, ties and tuplets of
        // each measure, into a picture.
        void Draw (const char* name)
        {
            m_score.RelinkAll (false);
            for (int l = 0; l < m_score.GetNumLines(); ++l)
                m_score.GetLine (l)->UpdateLayout();
            CPage& page = *m_score.GetPage (0);
            page.Relayout();
            const juce::Image image = TestEnvironment::PaintPicture (m_score.GetPageWidth(), m_score.GetPageHeight() / 3, [&] {
                for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines; ++l)
                {
                    CLine& line = *m_score.GetLine (l);
                    line.LinkChain();
                    line.DrawSystem();
                    for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
                    {
                        m_score.GetBar (b)->Draw();
                        CTrkBar& trkBar = *m_score.GetTrkBar (0, b);
                        trkBar.LinkChain();
                        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
                            if (item->IsSlur() || item->IsTuplet() || item->IsTie() || item->IsBend() || item->m_type == PEDAL_OBJ
                                || item->m_type == GLISSANDO_OBJ || item->m_type == HARPPED_OBJ)
                                item->DrawBody (false);
                            else if (item->IsOttava())
                                item->DrawBody (false);
                        if (b == line.m_firstBar + line.m_numBars - 1 && ! m_continued.empty())
                        {
                            // A segment continued onto this system from an earlier one.
                            gContinuation = 1;
                            RawItems::Item (m_continued).DrawBody (true);
                            gContinuation = 0;
                        }
                    }
                }
            });
            ASSERT_TRUE (TestEnvironment::WritePictureBesideProgram (image, name));
            const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (name);
            EXPECT_GT (file.getSize(), 1000);
        }

        CScore m_score;
        // An ottava drawn in the last measure as the second segment of a
        // line begun on an earlier system (kept out of the track-bar, whose
        // own drawing would show it as a first segment).
        RawItems::TBytes m_continued;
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

// Every bend kind on a note of its own, with amounts at the end and at the
// points; the slide last.
TEST_F (SpannerPictureTest, Bends)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    const std::vector<int> kinds = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, CTieType::SLIDE_KIND };
    for (int bar = 0; bar < 4; ++bar)
        Enter (bar, { { 0, Q, -2 }, { 480, Q, 0 }, { 960, Q, -1 }, { 1440, Q, 1 } });
    for (std::size_t k = 0; k < kinds.size(); ++k)
    {
        const int bar = static_cast<int> (k) / 4;
        const int clock = static_cast<int> (k % 4) * 480;
        const CBarItem* note = NoteAt (bar, clock);
        ASSERT_NE (note, nullptr);
        const int sPos = static_cast<const CRawNote*> (note)->GetPart (0)->m_sPos;
        AddNew (bar, [&] (CBarItem& item) {
            auto& bend = static_cast<CBend&> (item);
            bend.InitFromPlacement (0, clock, note->m_slot, 0, sPos, kinds[k]);
            bend.m_endSlot = static_cast<std::int16_t> (std::min (1023, note->m_slot + 200));
            if (kinds[k] == CBend::PRE_BEND)
                bend.m_endSlot = note->m_slot;
            bend.SetAmount (CBend::END_HANDLE, kinds[k] == 3 ? -4 : (kinds[k] <= CBend::BEND_HOLD ? 2 + static_cast<int> (k) : 0));
            if (bend.PointCount() > 0)
                bend.SetAmount (1, 4);
        });
    }
    Draw ("spanner-bends.png");
}

// A bracket, a notched line with two changes, the pedal sign and the
// "Una Corda" texts, one per measure, each as the pedal tool makes it
// (hooks and notches pointing up from the line under the staff).
TEST_F (SpannerPictureTest, Pedals)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    for (int bar = 0; bar < 4; ++bar)
        Enter (bar, { { 0, H, -2 }, { 960, H, 1 } });
    const std::pair<int, int> kinds[] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 2 } };
    for (int bar = 0; bar < 4; ++bar)
        AddNew (bar, [&] (CBarItem& item) {
            auto& pedal = static_cast<CPedal&> (item);
            pedal.InitFromPlacement (0, 0, NoteAt (bar, 0)->m_slot, 0, kinds[bar].first);
            pedal.m_subType = static_cast<std::uint8_t> (kinds[bar].second);
            pedal.m_startSPos = pedal.m_endSPos = -10;
            pedal.m_startVOffset = pedal.m_endVOffset = 0;
            pedal.m_endSlot = 900;
            if (kinds[bar].first == 1)
            {
                pedal.AddLength (CBend::POINT_LENGTH);
                pedal.m_numPoints = 2;
                pedal.GetPoint (0).m_slot = 250;
                pedal.GetPoint (1).m_slot = 550;
            }
        });
    Draw ("spanner-pedals.png");
}

// A straight glissando with its text and a wavy one in each of two measures.
TEST_F (SpannerPictureTest, Glissandi)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    for (int bar = 0; bar < 4; ++bar)
        Enter (bar, { { 0, H, bar % 2 == 0 ? -3 : 4 }, { 960, H, bar % 2 == 0 ? 4 : -3 } });
    for (int bar = 0; bar < 4; ++bar)
    {
        const CBarItem* start = NoteAt (bar, 0);
        const CBarItem* end = NoteAt (bar, 960);
        const int from = static_cast<const CRawNote*> (start)->GetPart (0)->m_sPos;
        const int to = static_cast<const CRawNote*> (end)->GetPart (0)->m_sPos;
        RawItems::TBytes bytes = RawItems::Spanner (GLISSANDO_OBJ, CGlissando::RECORD_LENGTH, 0, start->m_slot, 0, end->m_slot, from, to, 60);
        auto& gliss = reinterpret_cast<CGlissando&> (RawItems::Item (bytes));
        gliss.m_startHOffset = 160;
        gliss.m_endHOffset = -120;
        gliss.m_lineThickness = 16;
        gliss.m_hasText = bar < 2 ? 1 : 0;
        gliss.SetWavy (bar % 2);
        CTrkBar& trkBar = *m_score.GetTrkBar (0, bar);
        trkBar.LinkChain();
        ASSERT_NE (trkBar.InsertItem (gliss, false), nullptr);
    }
    Draw ("spanner-glissandi.png");
}

// An 8va with a solid line, a dashed 8vb below the staff, and a segment
// continued onto a system (drawn in the last measure as segment 1).
TEST_F (SpannerPictureTest, Ottavas)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    for (int bar = 0; bar < 4; ++bar)
        Enter (bar, { { 0, H, bar == 1 ? -6 : 6 }, { 960, H, bar == 1 ? -5 : 7 } });
    const struct { int bar; int type; std::uint8_t flags; int vOffset; } lines[] = {
        { 0, COttava::OTTAVA_ALTA, COttava::SHOW_VA | COttava::SHOW_BRACKETS, -420 },
        { 1, COttava::OTTAVA_BASSA, COttava::SHOW_VA | COttava::SHOW_BRACKETS | COttava::DASHED, 560 },
        { 3, COttava::OTTAVA_ALTA, COttava::SHOW_VA | COttava::SHOW_BRACKETS, -420 },
    };
    for (const auto& l : lines)
    {
        RawItems::TBytes bytes = RawItems::Record (OTTAVA_OBJ, COttava::RECORD_LENGTH, 0, NoteAt (l.bar, 0)->m_slot);
        auto& ottava = reinterpret_cast<COttava&> (RawItems::Item (bytes));
        ottava.m_ottavaFlags = l.flags;
        ottava.SetOttavaType (l.type);
        ottava.m_vOffset = static_cast<std::int16_t> (l.vOffset);
        ottava.m_lineVOffsets[1] = static_cast<std::int16_t> (l.vOffset);
        ottava.m_endSlot = 980;
        ottava.m_pitchOffset = static_cast<std::int16_t> (COttava::PitchOffsetOf (l.type));
        if (l.bar == 3)
        {
            m_continued = bytes;
            continue;
        }
        CTrkBar& trkBar = *m_score.GetTrkBar (0, l.bar);
        trkBar.LinkChain();
        ASSERT_NE (trkBar.InsertItem (ottava, false), nullptr);
    }
    Draw ("spanner-ottavas.png");
}

// The pedal diagram, then the letters in one row, in two rows and for the
// changed pedals only.
TEST_F (SpannerPictureTest, HarpPedals)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    for (int bar = 0; bar < 4; ++bar)
    {
        Enter (bar, { { 0, W, 0 } });
        RawItems::TBytes bytes = RawItems::Record (HARPPED_OBJ, CHarpPed::RECORD_LENGTH, 0, NoteAt (bar, 0)->m_slot);
        auto& harp = reinterpret_cast<CHarpPed&> (RawItems::Item (bytes));
        harp.m_displayType = static_cast<std::uint8_t> (bar);
        harp.m_change = 0x29;
        harp.m_vOffset = 700;
        const std::int8_t data[] = { -1, 0, 1, 0, -1, 1, 0 };
        std::copy (std::begin (data), std::end (data), harp.m_data);
        CTrkBar& trkBar = *m_score.GetTrkBar (0, bar);
        trkBar.LinkChain();
        ASSERT_NE (trkBar.InsertItem (harp, false), nullptr);
    }
    Draw ("spanner-harp-pedals.png");
}
