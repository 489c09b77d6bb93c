// The drawing, dragging and hit tests every bar item shares: an item whose
// span runs into the next system is drawn and hit on both systems (of a
// note, only its trill), with the measures put back afterwards, whatever
// happens while they are moved.

#include "app/ProgramGlobals.h"
#include "model/items/CBarItemDrawing.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CBarDrawing.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "notation/NoteFixture.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace
{
    // Two tracks, four measures on two systems of two measures, laid out.
    class BarItemDrawingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            ScoreFixture::BuildLaidOut (m_score, 2, 4, 2, 2);
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A tie in track 0 of a measure running endBar measures on.
        CBarItem& PutTie (int bar, int endBar)
        {
            auto tie = RawItems::Spanner (TItemType::TIE_OBJ, 52, 0, 900, endBar, 0, 0, 0, 60);
            RawItems::Fill (*m_score.GetTrkBar (0, bar)->GetItems(), { tie });
            return *m_score.GetTrkBar (0, bar)->GetItems()->GetFirstRecord();
        }

        // The tie's measure current for drawing, as the track-bar drawing has it.
        void MakeCurrent (int bar)
        {
            m_score.GetTrkBar (0, bar)->LinkChain();
            CBarDrawing (*m_score.GetBar (bar)).FillChainBars();
        }

        // xPos, width and system of every measure.
        std::vector<std::tuple<int, int, int>> Layout()
        {
            std::vector<std::tuple<int, int, int>> fields;
            for (int b = 0; b < m_score.GetNumBars(); ++b)
            {
                const CBar& bar = *m_score.GetBar (b);
                fields.emplace_back (static_cast<int> (bar.m_xPos), static_cast<int> (bar.m_width), static_cast<int> (bar.m_lineIndex));
            }
            return fields;
        }

        int EndBar (const CBarItem& tie)
        {
            std::int16_t v = 0;
            std::memcpy (&v, reinterpret_cast<const std::uint8_t*> (&tie) + TieTypeField::BAR_SPAN, 2);
            return v;
        }

        CScore m_score;
        CRecordingArtist m_artist;
    };
}

// A tie within its system is drawn once, unclipped; one into the next system
// is drawn on each, clipped to it, and the measures are as before afterwards.
TEST_F (BarItemDrawingTest, SpanningItemDrawnOnEachSystem)
{
    CBarItem& inner = PutTie (0, 1);
    MakeCurrent (0);
    inner.DrawDragging();
    EXPECT_TRUE (m_artist.Named ("ClipToRect").empty()) << m_artist.Dump();
    EXPECT_FALSE (m_artist.Named ("DrawArcCurve").empty()) << m_artist.Dump();

    CBarItem& spanning = PutTie (1, 1);
    const auto before = Layout();
    m_artist.Clear();
    MakeCurrent (1);
    spanning.DrawDragging();
    const auto clips = m_artist.Named ("ClipToRect");
    ASSERT_EQ (clips.size(), 2u) << m_artist.Dump();
    const CLine& first = *m_score.GetLine (0);
    const CLine& second = *m_score.GetLine (1);
    EXPECT_EQ (clips[0].m_args[0] + clips[0].m_args[2], first.GetRight());
    EXPECT_EQ (clips[1].m_args[0], second.GetStartX());
    EXPECT_EQ (Layout(), before);
    EXPECT_EQ (gContinuation, 0);
    EXPECT_EQ (gCurBar, m_score.GetBar (1));

    // The measure drawing of the next system draws it there once more.
    m_artist.Clear();
    m_score.GetBar (1)->LinkChain();
    m_score.GetBar (1)->DrawSpanningItem (spanning, 1);
    ASSERT_EQ (m_artist.Named ("ClipToRect").size(), 1u) << m_artist.Dump();
    EXPECT_EQ (m_artist.Named ("ClipToRect")[0].m_args[0], second.GetStartX());
    EXPECT_EQ (Layout(), before);
}

// A note whose trill reaches into the next system is not drawn there
// itself: the next system's first measure draws only the trill's wave, from
// the system's first measure to the trill's end slot.
TEST_F (BarItemDrawingTest, NoteTrillOnTheNextSystem)
{
    CItemArray& items = *m_score.GetTrkBar (0, 1)->GetItems();
    RawItems::Fill (items, {});
    CRawNote* note = NoteFixture::AddNote (items, { 0 }, NOTE_OBJ);
    ASSERT_NE (note, nullptr);
    note->SetSlot (800);
    TNoteMark trill = NoteFixture::Mark (0);
    trill.m_flags |= TNoteMark::HAS_SECTION;
    trill.m_trill.endBar = 1;
    trill.m_trill.endSlot = 512;
    note = static_cast<CRawNote*> (note->ToggleMark (items, trill));
    ASSERT_EQ (note->GetBarSpan(), 1);
    const auto before = Layout();
    m_score.GetBar (2)->LinkChain();
    m_score.GetBar (1)->DrawSpanningItem (*note, 1);
    const auto waves = m_artist.Named ("DrawGlyphLine");
    ASSERT_EQ (waves.size(), 1u) << m_artist.Dump();
    EXPECT_TRUE (m_artist.Named ("DrawGlyph").empty()) << "no head, stem or trill sign";
    const CBar& opening = *m_score.GetBar (2);
    EXPECT_EQ (waves[0].m_args[0], opening.GetLeft());
    EXPECT_EQ (waves[0].m_args[2], opening.PosToX (512));
    EXPECT_EQ (Layout(), before);
}

// The continuation of a spanning tie is hit on the next system in the page
// view; the linear view hits only what lies in the current system.
TEST_F (BarItemDrawingTest, HitOnTheContinuation)
{
    CBarItem& spanning = PutTie (1, 1);
    MakeCurrent (1);
    juce::Rectangle<int> onNext;
    CBarItemDrawing (spanning).ForEachSystem ([&] {
        if (gContinuation == 1)
            spanning.GetBounds (onNext);
        return false;
    });
    ASSERT_FALSE (onNext.isEmpty());
    const juce::Point<int> point = onNext.getCentre();
    const CLine& second = *m_score.GetLine (1);
    ASSERT_GT (point.y, second.GetTop());

    MakeCurrent (1);
    EXPECT_TRUE (spanning.HitTest (point, -32767));
    m_score.m_bLinearView = true;
    MakeCurrent (1);
    EXPECT_FALSE (spanning.HitTest (point, -32767));
}

// A span 30000 measures past the score's end is clamped to the last measure
// (end slot 1023) by the hit test, and the walk stops there.
TEST_F (BarItemDrawingTest, SpanPastTheScoreEnd)
{
    CBarItem& tie = PutTie (1, 30000);
    MakeCurrent (1);
    const auto before = Layout();
    tie.HitTest ({ -1000, -1000 }, -32767);
    EXPECT_EQ (EndBar (tie), m_score.GetNumBars() - 1 - 1);
    EXPECT_EQ (tie.GetEndSlot(), MAX_SLOT);
    int systems = 0;
    MakeCurrent (1);
    CBarItemDrawing (tie).ForEachSystem ([&] {
        ++systems;
        return false;
    });
    EXPECT_EQ (systems, 2);
    EXPECT_EQ (Layout(), before);
}

// An exception while the measures are moved leaves every measure's xPos,
// width and system as they were, and the continuation count at 0.
TEST_F (BarItemDrawingTest, ExceptionLeavesTheLayout)
{
    CBarItem& spanning = PutTie (1, 1);
    const auto before = Layout();
    MakeCurrent (1);
    bool moved = false;
    EXPECT_THROW (CBarItemDrawing (spanning).ForEachSystem ([&]() -> bool {
                      if (gContinuation == 0)
                          return false;
                      moved = Layout() != before;
                      throw std::runtime_error ("drawing failed");
                  }),
                  std::runtime_error);
    EXPECT_TRUE (moved);
    EXPECT_EQ (Layout(), before);
    EXPECT_EQ (gContinuation, 0);
}
