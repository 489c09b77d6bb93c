// Collision avoidance: items below or above a staff pushed in steps of 25
// clear of the notes, rests and beams they cover, within their bounds on
// steps, and never while the preference is off or for tuplets.

#include "items/SpannerFixture.h"

#include "items/CDynamic.h"
#include "items/CTrkBarCollisions.h"
#include "items/CTuplet.h"
#include "model/items/CTrkBarSearch.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarServices.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"

using TrkBarFixture::Note;

namespace
{
    // A dynamic (mf) of the track-bar at a slot whose top lies the given
    // page units below the staff's middle line (negative: above it).
    RawItems::TBytes DynamicOf (CTrkBar& trkBar, int slot, int belowMiddle)
    {
        RawItems::TBytes bytes = RawItems::Record (DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 0, slot);
        auto& d = reinterpret_cast<CDynamic&> (RawItems::Item (bytes));
        d.m_index = 5;
        d.m_centred = 1;
        trkBar.LinkChain();
        const int middle = trkBar.GetStaff()->GetTop (0);
        // The offset is in hundredths of the font size: find the one that
        // puts the top where it is asked for.
        for (int v = -3000; v <= 3000; ++v)
        {
            d.m_vOffset = static_cast<std::int16_t> (v);
            juce::Rectangle<int> box;
            d.GetBounds (box);
            if (box.getY() >= middle + belowMiddle)
                break;
        }
        return bytes;
    }

    // The dynamic's collision offset.
    int Pushed (const CBarItem& item) { return reinterpret_cast<const CDynamic&> (item).m_repelVOffset; }

    class TrkBarCollisionsTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            gPrefs.m_collisions = true;
        }

        // A dynamic of the first measure (see DynamicOf).
        RawItems::TBytes DynamicAt (int slot, int belowMiddle) { return DynamicOf (TrkBar (0, 0), slot, belowMiddle); }
    };

    // Two systems of two measures each.
    class TrkBarCollisionsSystemsTest : public SpannerFixture::SystemsTest
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::SystemsTest::SetUp();
            gPrefs.m_collisions = true;
        }

        // The first staff hidden on that system (-1: none) and shown on
        // the other.
        void HideStaffOnSystem (int hiddenOn)
        {
            for (int l = 0; l < 2; ++l)
            {
                CStaff& staff = *m_score.GetLine (l)->GetStaff (0);
                staff.m_flagsA = static_cast<std::uint8_t> (l == hiddenOn ? staff.m_flagsA & ~CStaff::FLAGA_VISIBLE
                                                                          : staff.m_flagsA | CStaff::FLAGA_VISIBLE);
            }
        }
    };
}

// A dynamic below the staff under a low note moves down in steps of 25
// until it no longer covers the note, and never more than 16 steps for one
// note; one that covers nothing, and any while the preference is off, stays.
TEST_F (TrkBarCollisionsTest, DynamicBelowALowNote)
{
    struct TCase
    {
        const char* name;
        bool on;
        int sPos;           // the note's position
        int belowMiddle;    // where the dynamic's top lies
        bool moves;
    };
    const TCase cases[] = {
        { "under a low note", true, -12, 62, true },
        { "preference off", false, -12, 62, false },
        { "clear of a high note", true, 6, 20, false },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        gPrefs.m_collisions = c.on;
        RawItems::TBytes dynamic = DynamicAt (256, c.belowMiddle);
        std::vector<CBarItem*> items = Fill (TrkBar (0, 0), { Note (0, 256, QUARTER_NOTE_INDEX, 0, { { c.sPos, 50, 0, 0, 0 } }), dynamic });
        CBarItem& note = *items[0];
        CBarItem& item = *items[1];
        TrkBar (0, 0).LinkChain();
        juce::Rectangle<int> before;
        item.GetBounds (before);
        const bool covered = note.OverlapsRect (before);

        CTrkBarCollisions (TrkBar (0, 0)).AvoidCollisions (item);

        const int pushed = Pushed (item);
        EXPECT_EQ (pushed > 0, c.moves) << pushed;
        EXPECT_EQ (pushed % CTrkBarCollisions::STEP, 0);
        EXPECT_LE (pushed, CTrkBarCollisions::MAX_HEAD_STEPS * CTrkBarCollisions::STEP);
        if (c.moves)
        {
            EXPECT_TRUE (covered);
            juce::Rectangle<int> after;
            item.GetBounds (after);
            EXPECT_FALSE (note.OverlapsRect (after));
            // One step less would still cover the note.
            item.Repel (0, -CTrkBarCollisions::STEP);
            juce::Rectangle<int> oneLess;
            item.GetBounds (oneLess);
            EXPECT_TRUE (note.OverlapsRect (oneLess));
        }
    }
}

// The track-bar's re-run of the avoidance reaches this one through the
// installed links and the preference: offsets cleared, then placed again.
TEST_F (TrkBarCollisionsTest, RedoCollisionsRunsTheAvoidance)
{
    for (const bool on : { true, false })
    {
        SCOPED_TRACE (on);
        gPrefs.m_collisions = on;
        RawItems::TBytes dynamic = DynamicAt (256, 62);
        reinterpret_cast<CDynamic&> (RawItems::Item (dynamic)).m_repelVOffset = 1000;
        std::vector<CBarItem*> items =
            Fill (TrkBar (0, 0), { Note (0, 256, QUARTER_NOTE_INDEX, 0, { { -12, 50, 0, 0, 0 } }), dynamic });

        CTrkBarServices (TrkBar (0, 0)).RedoCollisions();

        const int pushed = Pushed (*items[1]);
        if (on)
        {
            EXPECT_GT (pushed, 0);
            EXPECT_LE (pushed, CTrkBarCollisions::MAX_HEAD_STEPS * CTrkBarCollisions::STEP);
            EXPECT_EQ (pushed % CTrkBarCollisions::STEP, 0);
        }
        else
            EXPECT_EQ (pushed, 1000);
    }
}

// A chord that reaches far below the dynamic stops it after 16 steps,
// still covering the chord.
TEST_F (TrkBarCollisionsTest, SixteenStepsForOneNote)
{
    RawItems::TBytes dynamic = DynamicAt (256, 20);
    RawItems::TBytes chord = Note (0, 256, QUARTER_NOTE_INDEX, 0, { { -4, 67, 0, 0, 0 }, { -40, 36, 0, 0, 0 } });
    std::vector<CBarItem*> items = Fill (TrkBar (0, 0), { chord, dynamic });

    CTrkBarCollisions (TrkBar (0, 0)).AvoidCollisions (*items[1]);

    EXPECT_EQ (Pushed (*items[1]), CTrkBarCollisions::MAX_HEAD_STEPS * CTrkBarCollisions::STEP);
    TrkBar (0, 0).LinkChain();
    juce::Rectangle<int> box;
    items[1]->GetBounds (box);
    EXPECT_TRUE (items[0]->OverlapsRect (box));
}

// A tuplet is collision-aware but never moved.
TEST_F (TrkBarCollisionsTest, TupletsNeverMove)
{
    RawItems::TBytes tuplet = RawItems::Tuplet (0, 256, 300, 3, 2);
    std::vector<CBarItem*> items = Fill (TrkBar (0, 0), { Note (0, 256, QUARTER_NOTE_INDEX, 0, { { -12, 50, 0, 0, 0 } }), tuplet });
    const RawItems::TBytes before (items[1]->GetBytes(), items[1]->GetBytes() + items[1]->m_length);
    ASSERT_TRUE (items[1]->IsCollisionAware());

    CTrkBarCollisions (TrkBar (0, 0)).AvoidCollisions (*items[1]);

    EXPECT_EQ (RawItems::TBytes (items[1]->GetBytes(), items[1]->GetBytes() + items[1]->m_length), before);
}

// The gathering keeps at most 512 notes and rests, whatever the measure holds.
TEST_F (TrkBarCollisionsTest, ObstaclesAreBounded)
{
    std::vector<RawItems::TBytes> heads;
    for (int k = 0; k < 600; ++k)
        heads.push_back (RawItems::Rest (0, k % 1024, EIGHTH_NOTE_INDEX));
    heads.push_back (DynamicAt (0, 400));
    std::vector<CBarItem*> items = Fill (TrkBar (0, 0), heads);
    EXPECT_EQ (CTrkBarCollisions (TrkBar (0, 0)).GatherObstacles (*items.back()).size(),
               static_cast<std::size_t> (CTrkBarCollisions::MAX_OBSTACLES));
}

namespace
{
    class TrkBarCollisionsBeamTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gPrefs.m_collisions = true;
        }
        void TearDown() override { ResetProgramGlobals(); }
        CScore m_score;
    };
}

// A dynamic above a falling beamed group of low notes, at its first and
// highest head, is lifted in steps of 25
// until its bottom lies above the beam's line at the head plus the
// clearance and it no longer covers the head; one step less would not do.
TEST_F (TrkBarCollisionsBeamTest, LiftedAboveTheBeamLine)
{
    TaskFixture::Build (m_score, 1, 1,
                        { { 0, 0, 0, EIGHTH_NOTE_INDEX, 65 }, { 0, 0, 240, EIGHTH_NOTE_INDEX, 64 },
                          { 0, 0, 480, EIGHTH_NOTE_INDEX, 62 }, { 0, 0, 720, EIGHTH_NOTE_INDEX, 60 } });
    CTrkBar& trkBar = *m_score.GetTrkBar (0, 0);
    CBarItem* first = TaskFixture::HeadAt (m_score, 0, 0, 0);
    ASSERT_NE (first, nullptr);
    ASSERT_TRUE (AsRawHead (*first).HasFlag (CRawHead::HAS_BEAM));
    const int slot = first->m_slot;
    trkBar.LinkChain();
    juce::Rectangle<int> note;
    first->GetBounds (note);

    // The dynamic's bottom starts just below the stem tips.
    RawItems::TBytes bytes = RawItems::Record (DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 0, slot);
    auto& d = reinterpret_cast<CDynamic&> (RawItems::Item (bytes));
    d.m_index = 5;
    d.m_centred = 1;
    for (int v = -3000; v <= 3000; ++v)
    {
        d.m_vOffset = static_cast<std::int16_t> (v);
        juce::Rectangle<int> box;
        d.GetBounds (box);
        if (box.getBottom() >= note.getY() + 4)
            break;
    }
    CBarItem* item = trkBar.InsertItem (d, false);
    ASSERT_NE (item, nullptr);

    CTrkBarCollisions (trkBar).AvoidCollisions (*item);

    const int pushed = reinterpret_cast<const CDynamic&> (*item).m_repelVOffset;
    EXPECT_LT (pushed, 0);
    EXPECT_EQ (pushed % CTrkBarCollisions::STEP, 0);
    trkBar.LinkChain();
    const int clearance = trkBar.GetStaff()->ScaleFont (CTrkBarCollisions::BEAM_CLEARANCE, 0);
    juce::Rectangle<int> after;
    item->GetBounds (after);
    // At the group's first head the line is the beam's start position (the
    // insertion may have moved the buffer).
    first = TaskFixture::HeadAt (m_score, 0, 0, 0);
    const auto* beam = static_cast<const CBeam*> (CTrkBarSearch (trkBar).FindBeam (*first));
    ASSERT_NE (beam, nullptr);
    const int line = trkBar.GetStaff()->PosToY (beam->m_startSPos, 0, 0);
    EXPECT_LT (after.getBottom(), line + clearance);
    EXPECT_FALSE (first->OverlapsRect (after));
    // One step less leaves it on the line or on the head.
    item->Repel (0, CTrkBarCollisions::STEP);
    juce::Rectangle<int> oneLess;
    item->GetBounds (oneLess);
    EXPECT_TRUE (oneLess.getBottom() >= line + clearance || first->OverlapsRect (oneLess));
}

// Whether a mark is shown, and so moved clear of the notes, is its own
// system's answer, whichever system happens to be current when the
// avoidance runs: a dynamic under a low note in the second system, with its
// staff hidden on one of the two systems and the first system current.
TEST_F (TrkBarCollisionsSystemsTest, TheMarksOwnSystemSaysWhetherItIsShown)
{
    struct TCase
    {
        const char* name;
        int hiddenOn;   // the system whose staff is hidden, -1 for none
        bool moves;
    };
    const TCase cases[] = {
        { "shown on both systems", -1, true },
        { "hidden only on the current system", 0, true },
        { "hidden on its own system", 1, false },
    };
    ASSERT_EQ (m_score.GetNumLines(), 2);
    ASSERT_NE (TrkBar (0, 0).GetBar()->GetLine(), TrkBar (0, 2).GetBar()->GetLine());
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        HideStaffOnSystem (c.hiddenOn);
        RawItems::TBytes dynamic = DynamicOf (TrkBar (0, 2), 256, 62);
        std::vector<CBarItem*> items = Fill (TrkBar (0, 2), { Note (0, 256, QUARTER_NOTE_INDEX, 0, { { -12, 50, 0, 0, 0 } }), dynamic });
        TrkBar (0, 0).LinkChain();

        CTrkBarCollisions (TrkBar (0, 2)).AvoidCollisions (*items[1]);

        EXPECT_EQ (Pushed (*items[1]) > 0, c.moves) << Pushed (*items[1]);
        EXPECT_EQ (gCurTrkBar, &TrkBar (0, 0)) << "the current measure is put back";
    }
}

// The re-run from a measure reaches back to the measure before, here on the
// system before: its marks are placed again when that system shows their
// staff, whatever the system of the measure it was run from shows.
TEST_F (TrkBarCollisionsSystemsTest, RedoCollisionsAsksEachMeasuresOwnSystem)
{
    struct TCase
    {
        const char* name;
        int hiddenOn;   // the system whose staff is hidden
        bool placed;    // whether the earlier measure's dynamic is placed again
    };
    const TCase cases[] = {
        { "hidden on the later system", 1, true },
        { "hidden on the dynamic's own system", 0, false },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        HideStaffOnSystem (c.hiddenOn);
        RawItems::TBytes dynamic = DynamicOf (TrkBar (0, 1), 256, 62);
        reinterpret_cast<CDynamic&> (RawItems::Item (dynamic)).m_repelVOffset = 1000;
        std::vector<CBarItem*> items = Fill (TrkBar (0, 1), { Note (0, 256, QUARTER_NOTE_INDEX, 0, { { -12, 50, 0, 0, 0 } }), dynamic });
        TrkBar (0, 2).LinkChain();

        CTrkBarServices (TrkBar (0, 2)).RedoCollisions();

        const int pushed = Pushed (*items[1]);
        if (c.placed)
        {
            EXPECT_GT (pushed, 0);
            EXPECT_LE (pushed, CTrkBarCollisions::MAX_HEAD_STEPS * CTrkBarCollisions::STEP);
        }
        else
            EXPECT_EQ (pushed, 1000);
    }
}
