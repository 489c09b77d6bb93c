// Beam layout and drawing: the end points, the member stems and their
// directions, the levels with feathers and stubs, tuplet digits, and a
// picture of beamed groups for a person to look at.

#include "app/ProgramGlobals.h"
#include "model/items/CurrentChain.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/BeamFixture.h"
#include "notation/BeamLayout.h"
#include "notation/NoteFixture.h"
#include "prefs/TEngraverSettings.h"
#include "notation/DragState.h"
#include "model/items/TDragInfo.h"
#include "support/CFontTestSetup.h"
#include "support/CRecordingArtist.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    using BeamFixture::CBeamScore;
    using BeamFixture::MakeChord;
    using BeamFixture::MakeItem;
    using BeamFixture::ParseToken;

    constexpr int NOTE_LEFT = 200;
    constexpr int NOTE_WIDTH = 800;

    class BeamLayoutTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // Beams a measure and makes it the one being drawn.
        void BeamAndLink (CBeamScore& score, const std::string& tokens, int tremolo = 0)
        {
            score.FillBar (0, tokens);
            score.AutoBeamBar (0, tremolo);
            Link (score);
        }

        // The chain as the drawing finds it: the measure's track-bar, the staff
        // and the note area.
        void Link (CBeamScore& score)
        {
            score.TrkBar (0).LinkChain();
            NoteFixture::SetUpStaff (m_staff);
            gChainView.bars = { TChainBar { NOTE_LEFT, NOTE_WIDTH, 1920 }, TChainBar { NOTE_LEFT + NOTE_WIDTH, NOTE_WIDTH, 1920 } };
        }

        // The DrawBeam calls made by the beam itself.
        std::vector<CRecordingArtist::TCall> Beams() const
        {
            std::vector<CRecordingArtist::TCall> calls;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == "DrawBeam")
                    calls.push_back (call);
            return calls;
        }

        CRecordingArtist m_artist;
        CStaff m_staff;
    };
}

TEST_F (BeamLayoutTest, StemsOfEveryMemberMeetTheBeam)
{
    CBeamScore score (1);
    BeamAndLink (score, "e:-4 e:-3 e:-2 e:-1 h");
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    TBeamEnds ends = GetBeamEnds (*beam);
    const auto members = LayoutBeamMembers (*beam, ends);
    ASSERT_EQ (members.size(), 4u);
    EXPECT_EQ (members[0].role, TBeamMember::ROLE_FIRST);
    EXPECT_EQ (members[1].role, TBeamMember::ROLE_MIDDLE);
    EXPECT_EQ (members[3].role, TBeamMember::ROLE_LAST);
    for (const auto& m : members)
    {
        // Stems up: from the head up to the beam.
        EXPECT_TRUE (static_cast<CRawNote*> (m.item)->StemIsUp());
        EXPECT_LT (m.endY, m.attachY);
    }
    EXPECT_EQ (ends.left.m_x, members.front().x);
    EXPECT_EQ (ends.right.m_x, members.back().x);
    EXPECT_TRUE (beam->m_firstLevel.Has (TBeamLevel::LEFT_UP));

    m_artist.Clear();
    beam->Draw();
    int stems = 0;
    for (const auto& call : m_artist.TopLevel())
        stems += call.m_name == "DrawStem" ? 1 : 0;
    EXPECT_EQ (stems, 4);
    ASSERT_EQ (Beams().size(), 1u);
    // The rising beam: its right end lies higher on the page.
    EXPECT_LT (Beams()[0].m_args[3], Beams()[0].m_args[1]);
}

TEST_F (BeamLayoutTest, HeadsOnBothSidesOfTheBeamGetOppositeStems)
{
    CBeamScore score (1);
    score.FillBar (0, "e:-6 e:6 q h");
    ASSERT_TRUE (score.BeamSelection (0, 0, 4));
    Link (score);
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    // A beam laid between the two heads (a mid-staff beam).
    beam->m_startSPos = 0;
    beam->m_endSPos = 0;
    beam->m_firstLevel.m_startVOffset = beam->m_firstLevel.m_endVOffset = 0;
    TBeamEnds ends = GetBeamEnds (*beam);
    const auto members = LayoutBeamMembers (*beam, ends);
    ASSERT_EQ (members.size(), 2u);
    EXPECT_TRUE (static_cast<CRawNote*> (members[0].item)->StemIsUp());
    EXPECT_FALSE (static_cast<CRawNote*> (members[1].item)->StemIsUp());
    EXPECT_GT (members[1].endY, members[1].attachY);
}

TEST_F (BeamLayoutTest, RestAsFirstMemberAndRestInside)
{
    CBeamScore score (1);
    score.FillBar (0, "er e e e h");
    ASSERT_TRUE (score.BeamSelection (0, 0, 4));
    Link (score);
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    EXPECT_EQ (beam->GetSlot(), 0);   // outside beat-bound mode from the first item, the rest
    TBeamEnds ends = GetBeamEnds (*beam);
    const auto members = LayoutBeamMembers (*beam, ends);
    ASSERT_EQ (members.size(), 4u);
    EXPECT_TRUE (members[0].isRest);
    EXPECT_EQ (members[0].x, NOTE_LEFT);
    EXPECT_EQ (ends.left.m_x, NOTE_LEFT);

    // A rest later in the beam moves the stem position past its glyph.
    score.FillBar (0, "e er e e h");
    ASSERT_TRUE (score.BeamSelection (0, 0, 4));
    Link (score);
    beam = score.FirstBeam (0);
    ends = GetBeamEnds (*beam);
    const auto later = LayoutBeamMembers (*beam, ends);
    ASSERT_EQ (later.size(), 4u);
    ASSERT_TRUE (later[1].isRest);
    EXPECT_GT (later[1].x, ChainBarSlotToX (0, later[1].slot));
}

TEST_F (BeamLayoutTest, FeatheredEndsAndStubs)
{
    CBeamScore score (1);
    BeamAndLink (score, "s s s s q h");
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    ASSERT_EQ (beam->GetLevelCount(), 2);
    beam->ToggleFeather (0);
    m_artist.Clear();
    beam->Draw();
    auto pieces = Beams();
    ASSERT_EQ (pieces.size(), 2u);
    // Level 0 unfeathered in its depth; level 1 drawn with the left feather flag.
    EXPECT_EQ (pieces[0].m_args[9], 0);
    EXPECT_EQ (std::abs (pieces[1].m_args[9]), 1);
    EXPECT_EQ (pieces[1].m_args[12], 1);   // thirdLeft
    EXPECT_EQ (pieces[1].m_args[11], 0);   // thirdRight

    // A stub of one head's width.
    CBeamScore stubbed (1);
    BeamAndLink (stubbed, "s e s q h");
    beam = stubbed.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    ASSERT_EQ (beam->GetLevelCount(), 3);
    m_artist.Clear();
    beam->Draw();
    pieces = Beams();
    ASSERT_EQ (pieces.size(), 3u);
    const double stubWidth = pieces[1].m_args[2] - pieces[1].m_args[0];
    EXPECT_GT (stubWidth, 0);
    EXPECT_LT (stubWidth, pieces[0].m_args[2] - pieces[0].m_args[0]);
    EXPECT_EQ (pieces[1].m_args[0], pieces[0].m_args[0]);            // right of the first stem
    EXPECT_EQ (pieces[2].m_args[2] - pieces[2].m_args[0], stubWidth); // left of the last stem
    EXPECT_NEAR (pieces[2].m_args[2], pieces[0].m_args[2], 2.0);
}

// The beam's thickness and the gap between its levels follow the engraver's
// settings: doubling both doubles what every level is drawn with.
TEST_F (BeamLayoutTest, ThicknessAndGapFromTheEngraverSettings)
{
    CBeamScore score (1);
    BeamAndLink (score, "s s s s q h");
    gChainView.zoom = 375;
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    auto drawn = [&]
    {
        m_artist.Clear();
        beam->Draw();
        const auto pieces = Beams();
        return std::make_pair (pieces.at (1).m_args[8], pieces.at (1).m_args[10]);
    };
    const auto [thickness, gap] = drawn();
    const double space = m_staff.GetSpaceSize (0);
    EXPECT_NEAR (thickness, space / 2, 1.0);
    gEngraver.beamLineUnits = 100;
    gEngraver.beamGapUnits = 50;
    const auto [thick, wide] = drawn();
    EXPECT_NEAR (thick, space, 1.0);
    EXPECT_GT (wide, gap);
    EXPECT_NEAR (wide, space / 2, 1.0);
}

// Entered groups high and low on the staff: the secondary level lies one
// beam step from the primary toward the heads, above it with the stems down
// and below it with them up.
TEST_F (BeamLayoutTest, SecondaryLevelLiesBesideThePrimaryTowardTheHeads)
{
    const struct
    {
        const char* tokens;
        bool stemsUp;
    } cases[] = {
        { "e:6 s:7 s:8 q h", false },
        { "s:5 s:6 s:7 s:8 q h", false },
        { "e:-6 s:-5 s:-4 q h", true },
        { "s:-6 s:-5 s:-4 s:-3 q h", true },
    };
    for (const auto& c : cases)
    {
        CBeamScore score (1);
        BeamAndLink (score, c.tokens);
        CBeam* beam = score.FirstBeam (0);
        ASSERT_NE (beam, nullptr) << c.tokens;
        m_artist.Clear();
        beam->Draw();
        const auto pieces = Beams();
        ASSERT_EQ (pieces.size(), 2u) << c.tokens;
        const auto& primary = pieces[0].m_args;
        const auto& secondary = pieces[1].m_args;
        const double step = secondary[8] + secondary[10];
        const double drawnStart = secondary[1] + secondary[9] * step;
        const double primaryThere = primary[1] + (primary[3] - primary[1]) * (secondary[0] - primary[0]) / (primary[2] - primary[0]);
        EXPECT_NEAR (drawnStart - primaryThere, c.stemsUp ? step : -step, 1.0) << c.tokens;
    }
}

// A beamed group of slashed grace notes shows one slash, across its first
// stem; a group of appoggiaturas none.
TEST_F (BeamLayoutTest, SlashedGraceGroupShowsOneSlashOnItsFirstStem)
{
    for (const bool appoggiatura : { false, true })
    {
        CBeamScore score (1);
        score.FillBar (0, "gs:-3 gs:-2 q q h");
        score.AutoBeamBar (0);
        CBeam* beam = score.FirstBeam (0);
        ASSERT_NE (beam, nullptr);
        ASSERT_TRUE (beam->Has (CBeam::GRACE));
        // The beat chart gives each grace note a column of its own: the
        // second one and the beam's end stand 60 slots on.
        int graces = 0;
        for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
            if (item->IsNote() && static_cast<CRawHead*> (item)->HasFlag (CRawHead::GRACE))
            {
                item->m_slot = static_cast<std::int16_t> (60 * graces++);
                static_cast<CRawNote*> (item)->SetNoteFlag (CRawNote::HIDE_SLASH, appoggiatura);
            }
        for (int n = 0; n < beam->GetLevelCount(); ++n)
            beam->GetLevels()[n].m_endSlot = 60;
        Link (score);
        m_artist.Clear();
        beam->Draw();
        std::vector<CRecordingArtist::TCall> stems, strokes;
        for (const auto& call : m_artist.TopLevel())
            (call.m_name == "DrawStem" ? stems : strokes).push_back (call);
        strokes.erase (std::remove_if (strokes.begin(), strokes.end(), [] (const auto& c) { return c.m_name != "DrawThickLine"; }),
                       strokes.end());
        ASSERT_EQ (stems.size(), 2u) << m_artist.Dump();
        if (appoggiatura)
        {
            EXPECT_TRUE (strokes.empty()) << m_artist.Dump();
            continue;
        }
        ASSERT_EQ (strokes.size(), 1u) << m_artist.Dump();
        // Across the first stem: its x inside the stroke, the stroke's middle within the stem.
        const auto& s = strokes[0].m_args;
        const double stemX = stems[0].m_args[0];
        EXPECT_LT (s[0], stemX);
        EXPECT_GT (s[2], stemX);
        EXPECT_LT (s[2], stems[1].m_args[0]);
        const double middleY = (s[1] + s[3]) / 2;
        EXPECT_GT (middleY, std::min (stems[0].m_args[1], stems[0].m_args[2]));
        EXPECT_LT (middleY, std::max (stems[0].m_args[1], stems[0].m_args[2]));
    }
}

TEST_F (BeamLayoutTest, LevelsWhoseEndsMatchNoMemberAreNotDrawn)
{
    CBeamScore score (1);
    BeamAndLink (score, "s s s s q h");
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    beam->GetLevels()[1].m_endSlot = 999;
    m_artist.Clear();
    beam->Draw();
    EXPECT_EQ (Beams().size(), 1u);
}

TEST_F (BeamLayoutTest, TupletDigitsOnTheBeam)
{
    CBeamScore score (1);
    BeamAndLink (score, "e3 e3 e3 q h");
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    auto digits = [&]
    {
        std::vector<int> codes;
        for (const auto& call : m_artist.TopLevel())
            if (call.m_name == "DrawGlyph" && call.m_args[2] >= 0xE880 && call.m_args[2] <= 0xE889)
                codes.push_back (static_cast<int> (call.m_args[2]));
        return codes;
    };
    m_artist.Clear();
    beam->Draw();
    EXPECT_EQ (digits(), (std::vector<int> { 0xE883 }));

    beam->GetLevels()[0].m_tuplet = 12;
    m_artist.Clear();
    beam->Draw();
    EXPECT_EQ (digits(), (std::vector<int> { 0xE881, 0xE882 }));

    beam->SetStaffFlag (CBeam::HIDE_TUPLET, true);
    m_artist.Clear();
    beam->Draw();
    EXPECT_TRUE (digits().empty());
}

TEST_F (BeamLayoutTest, BoundsCoverTheEndsLevelsAndTupletNumber)
{
    CBeamScore score (1);
    BeamAndLink (score, "e3:4 e3:4 e3:4 q h");
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    ASSERT_FALSE (beam->m_firstLevel.Has (TBeamLevel::LEFT_UP));
    const TBeamEnds ends = GetBeamEnds (*beam);
    const float fs = m_staff.GetFontSize (0);
    juce::Rectangle<int> box;
    beam->GetBounds (box);
    EXPECT_EQ (box.getX(), ends.left.m_x);
    EXPECT_EQ (box.getRight(), ends.right.m_x + static_cast<int> (fs / 4.0f));
    EXPECT_EQ (box.getY(), std::min (ends.left.m_y, ends.right.m_y));
    // The number below the stems-down beam reaches 2.5 font sizes down.
    EXPECT_GE (box.getBottom(), ends.left.m_y + static_cast<int> (2.5f * fs));

    beam->SetStaffFlag (CBeam::HIDE_TUPLET, true);
    beam->GetBounds (box);
    EXPECT_EQ (box.getBottom(), std::max (ends.left.m_y, ends.right.m_y) + static_cast<int> (fs / 2.0f));
}

TEST_F (BeamLayoutTest, EndBarPastTheLastMeasureIsClamped)
{
    CBeamScore score (1);
    BeamAndLink (score, "e e e e h");
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    gChainView.bars[0].last = true;
    beam->SetEnd (2, 500);
    GetBeamEnds (*beam);
    EXPECT_EQ (beam->GetBarSpan(), 0);
    EXPECT_EQ (beam->GetEndSlot(), 1023);
}

TEST_F (BeamLayoutTest, HandlesAtTheEndsAndAlongTheBeam)
{
    CBeamScore score (1);
    BeamAndLink (score, "e:-4 e:-3 e:-2 e:-1 h");
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    const TBeamEnds ends = GetBeamEnds (*beam);
    struct TCase
    {
        juce::Point<int> point;
        bool hit;
        int part;
    };
    const int midX = (ends.left.m_x + ends.right.m_x) / 2;
    const int midY = CPoint::InterpolateY (ends.left, ends.right, midX);
    const TCase cases[] = {
        { { ends.left.m_x, ends.left.m_y }, true, 0 },
        { { ends.left.m_x + 1, ends.left.m_y - 1 }, true, 0 },
        { { ends.right.m_x, ends.right.m_y }, true, 100 },
        { { midX, midY + 1 }, true, 1 },
        { { midX, midY - 20 }, false, -1 },
        { { ends.right.m_x + 40, ends.right.m_y }, false, -1 },
    };
    for (const auto& c : cases)
    {
        gHitPart = -1;
        EXPECT_EQ (beam->HitTest (c.point, 0), c.hit) << c.point.x << "," << c.point.y;
        EXPECT_EQ (gHitPart, c.part) << c.point.x << "," << c.point.y;
    }
}

// A rectangle meets a sloping beam only along the beam itself, not in the
// empty corner of its box; the tuplet number's place counts.
TEST_F (BeamLayoutTest, RectanglesMeetTheBeamLineNotItsBox)
{
    CBeamScore score (1);
    BeamAndLink (score, "e3:-4 e3:-3 e3:-1 q h");
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    ASSERT_TRUE (beam->m_firstLevel.Has (TBeamLevel::LEFT_UP));
    const TBeamEnds ends = GetBeamEnds (*beam);
    ASSERT_GT (ends.left.m_y, ends.right.m_y + 3);
    const int midX = (ends.left.m_x + ends.right.m_x) / 2;
    const int midY = CPoint::InterpolateY (ends.left, ends.right, midX);
    struct TCase
    {
        const char* name;
        juce::Rectangle<int> rect;
        bool meets;
    };
    const TCase cases[] = {
        { "the left end", { ends.left.m_x - 1, ends.left.m_y - 1, 3, 3 }, true },
        { "across the middle of the line", { midX - 1, midY - 5, 2, 10 }, true },
        { "the empty corner of the box", { ends.left.m_x + 1, ends.right.m_y - 1, 2, 2 }, false },
        { "the tuplet number above the middle", { midX - 1, midY - 3, 2, 2 }, true },
        { "far to the right", { ends.right.m_x + 50, ends.right.m_y, 5, 5 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (beam->HitsRect (c.rect), c.meets);
    }
    // The empty corner lies inside the beam's box all the same.
    juce::Rectangle<int> box;
    beam->GetBounds (box);
    EXPECT_TRUE (box.intersects (cases[2].rect));
}

// On a tablature track a beam is drawn only when the track shows rhythm;
// with the rhythm outside the staff a beam above the notes keeps off the
// top line, and fret-number notes mark the beam as a tablature beam.
TEST_F (BeamLayoutTest, TablatureRhythm)
{
    CBeamScore score (1);
    BeamAndLink (score, "e:-4 e:-3 e:-2 e:-1 h");
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    CTrack& track = score.m_score.m_tracks[0];
    track.m_trackType = CTrack::TYPE_TABLATURE;

    track.m_staffFlags2 = 0;
    m_artist.Clear();
    beam->Draw();
    EXPECT_TRUE (m_artist.TopLevel().empty());

    track.m_staffFlags2 = 0x04;   // rhythm among the strings
    const TBeamEnds inside = GetBeamEnds (*beam);
    track.m_staffFlags2 = 0x05;   // rhythm outside the staff
    const TBeamEnds outside = GetBeamEnds (*beam);
    const int limit = m_staff.GetTopLineY (0) - static_cast<int> (m_staff.GetFontSize (0));
    ASSERT_GT (inside.left.m_y, limit);
    EXPECT_EQ (outside.left.m_y, limit);
    EXPECT_EQ (outside.right.m_y, std::min (inside.right.m_y, limit));
    m_artist.Clear();
    beam->Draw();
    for (const auto& call : m_artist.TopLevel())
        if (call.m_name == "DrawStem")
        {
            EXPECT_LE (std::min (call.m_args[1], call.m_args[2]), m_staff.GetTopLineY (0) - m_staff.GetFontSize (0) / 2);
        }
    EXPECT_EQ (beam->m_options2 & CBeam::TABLATURE, 0);

    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        if (item->IsNote())
            static_cast<CRawNote*> (item)->SetNoteFlag (CRawNote::TABLATURE, true);
    TBeamEnds ends = GetBeamEnds (*beam);
    LayoutBeamMembers (*beam, ends);
    EXPECT_NE (beam->m_options2 & CBeam::TABLATURE, 0);
}

// A beam laid through a chord: the head beyond the beam is marked opposite
// and sends a stem piece of its own to the beam, past it by two units.
TEST_F (BeamLayoutTest, ChordHeadBeyondTheBeamGetsItsOwnStem)
{
    CBeamScore score (1);
    RawItems::Fill (*score.TrkBar (0).GetItems(),
                    { MakeChord (0, 0, 4, { -6, 6 }), MakeItem (ParseToken ("e:-6"), 240, 1920), MakeItem (ParseToken ("q"), 480, 1920),
                      MakeItem (ParseToken ("h"), 960, 1920) });
    score.AutoBeamBar (0);
    Link (score);
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    beam = score.LayThroughMiddle (*beam);
    Link (score);

    CRawNote* first = nullptr;
    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        if (item->IsNote() && first == nullptr)
            first = static_cast<CRawNote*> (item);
    ASSERT_NE (first, nullptr);
    ASSERT_EQ (first->m_numParts, 2);
    EXPECT_TRUE (first->StemIsUp());
    EXPECT_FALSE (first->GetPart (0)->IsOppositeSide());
    EXPECT_TRUE (first->GetPart (1)->IsOppositeSide());

    m_artist.Clear();
    beam->Draw();
    const auto stems = m_artist.Named ("DrawStem");
    ASSERT_EQ (stems.size(), 3u);
    const int highHead = m_staff.PosToY (6, 0, 0);
    const int lineY = m_staff.PosToY (0, 0, 0);
    EXPECT_EQ (stems[1].m_args[1], highHead);
    EXPECT_GT (stems[1].m_args[2], lineY);
}

// Dragging follows the pointer at half its speed: a dragged end (both for
// the whole beam) lands at its height plus the move, on its staff's
// positions; with Shift the end moves by a key step instead.
TEST_F (BeamLayoutTest, DraggedEndsFollowThePointer)
{
    CBeamScore score (1);
    BeamAndLink (score, "e:-4 e:-3 e:-2 e:-1 h");
    gChainView.zoom = 375;
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    auto heights = [&]
    {
        const TBeamEnds ends = GetBeamEnds (*beam);
        return std::make_pair (ends.left.m_y, ends.right.m_y);
    };
    struct TCase
    {
        const char* name;
        int part;
        int dy;
        bool shift;
        int leftMove, rightMove;
    };
    const TCase cases[] = {
        { "left end down", 0, 40, false, 20, 0 },
        { "right end up", 100, -31, false, 0, -15 },
        { "whole beam down", 1, 20, false, 10, 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = heights();
        gHitPart = c.part;
        TDragInfo step;
        step.pixelDelta[1] = c.dy;
        step.bFirstStep = true;
        beam->MoveTo (step);
        const auto after = heights();
        EXPECT_NEAR (after.first - before.first, c.leftMove, 1.0);
        EXPECT_NEAR (after.second - before.second, c.rightMove, 1.0);
    }

    // Shift: the key step of 12 fine units in the pointer's direction.
    const int offset = beam->GetEndVOffset();
    gHitPart = 100;
    gShiftDown = true;
    TDragInfo up;
    up.pixelDelta[1] = -9;
    up.bFirstStep = true;
    beam->MoveTo (up);
    EXPECT_EQ (beam->GetEndVOffset(), offset - 12);

    // Dropped on a staff lying elsewhere, the ends keep the page heights
    // they had: their positions on the new staff are taken again.
    const auto dragged = heights();
    m_staff.SetStaffY (1300);
    ASSERT_NE (heights(), dragged);
    beam->DropAt (dragged.first, dragged.second);
    EXPECT_NEAR (heights().first, dragged.first, 1.0);
    EXPECT_NEAR (heights().second, dragged.second, 1.0);
}

// A tremolo between notes drawn without stems lays out no members: its
// strokes stand at their stored slots and offsets between the heads.
TEST_F (BeamLayoutTest, TremoloWithoutStemsKeepsItsStoredPlaces)
{
    CBeamScore score (1);
    score.FillBar (0, "h h");
    ASSERT_TRUE (score.BeamSelection (0, 0, 2, 2));
    Link (score);
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    beam->SetOption (CBeam::NO_STEMS, true);
    TBeamEnds ends = GetBeamEnds (*beam);
    const TBeamEnds stored = ends;
    EXPECT_TRUE (LayoutBeamMembers (*beam, ends).empty());
    EXPECT_EQ (ends.left.m_x, stored.left.m_x);
    EXPECT_EQ (ends.right.m_x, stored.right.m_x);
    m_artist.Clear();
    beam->Draw();
    EXPECT_EQ (Beams().size(), static_cast<std::size_t> (beam->GetLevelCount()));
}

TEST_F (BeamLayoutTest, SelectedBeamShowsHandlesButNotOnPaper)
{
    CBeamScore score (1);
    BeamAndLink (score, "e e e e h");
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    beam->m_flags |= BAR_ITEM_SELECTED;
    m_artist.Clear();
    beam->Draw();
    EXPECT_EQ (m_artist.Named ("DrawHandle").size(), 2u);
    gPrinting = true;
    m_artist.Clear();
    beam->Draw();
    EXPECT_TRUE (m_artist.Named ("DrawHandle").empty());
}

// Beamed groups on two staves in a picture. Upper staff: eighths, two
// sixteenths and an eighth whose secondary beam is feathered at its right
// end, a triplet with its number, and sixteenth stubs either side of an
// eighth. Lower staff: four sixteenths with their beam moved between the
// heads (stems both ways, the secondary beam on the far side), and a chord
// with the beam through it (the upper head sends its own stem down to it).
TEST_F (BeamLayoutTest, PictureOfBeamedGroups)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CBeamScore score (1);
    score.FillBar (0, "e:-3 e:2 s:4 s:3 e:1 e3:-2 e3:0 e3:-1 s:5 e:2 s:0");
    score.AutoBeamBar (0);
    CBeamScore mixed (1);
    std::vector<RawItems::TBytes> records;
    int clock = 0;
    for (const char* token : { "s:-6", "s:6", "s:-6", "s:6" })
    {
        records.push_back (MakeItem (ParseToken (token), clock, 1920));
        clock += 120;
    }
    records.push_back (MakeChord (960, 512, 4, { -5, 5 }));
    records.push_back (MakeItem (ParseToken ("e:-5"), 1200, 1920));
    records.push_back (MakeItem (ParseToken ("h"), 1440, 1920));
    RawItems::Fill (*mixed.TrkBar (0).GetItems(), records);
    mixed.AutoBeamBar (0);
    // Each beam laid through the middle of the staff (their records may
    // move: each is found again).
    for (std::size_t n = 0;; ++n)
    {
        std::vector<CBeam*> beams;
        for (CBarItem* item : mixed.TrkBar (0).GetItems()->GetLiveRecords())
            if (item->IsBeam())
                beams.push_back (static_cast<CBeam*> (item));
        if (n >= beams.size())
            break;
        mixed.LayThroughMiddle (*beams[n]);
    }

    gChainView = TChainView();
    gChainView.zoom = 375;
    gChainView.bars = { TChainBar { 120, 1250, 1920 } };
    m_staff.Reset (2000, 0);
    m_staff.SetIndent (400, 8000);
    m_staff.SetStaffY (1000);
    CStaff lower;
    lower.Reset (2000, 0);
    lower.SetIndent (400, 8000);
    lower.SetStaffY (2300);
    CBeam* feathered = nullptr;
    int beams = 0;
    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        if (item->IsBeam())
        {
            ++beams;
            if (static_cast<CBeam*> (item)->GetLevelCount() > 1 && feathered == nullptr)
                feathered = static_cast<CBeam*> (item);
        }
    ASSERT_GE (beams, 3);
    ASSERT_NE (feathered, nullptr);
    feathered->ToggleFeather (1);

    auto drawBar = [] (CBeamScore& bar, CStaff& staff)
    {
        bar.TrkBar (0).LinkChain();
        gCurStaff = &staff;
        staff.DrawLines();
        // The beams first: they set the stems the heads are drawn with.
        for (CBarItem* item : bar.TrkBar (0).GetItems()->GetLiveRecords())
            if (item->IsBeam())
                item->Draw();
        // The notes draw their own heads and leave the stems to the beams.
        for (CBarItem* item : bar.TrkBar (0).GetItems()->GetLiveRecords())
            if (item->IsNote())
                item->Draw();
    };
    auto drawAll = [&]
    {
        drawBar (score, m_staff);
        drawBar (mixed, lower);
    };
    gArtist = &m_artist;
    drawAll();
    EXPECT_GE (m_artist.Named ("DrawBeam").size(), static_cast<std::size_t> (beams));

    const juce::Image image = TestEnvironment::PaintPicture (1500, 700, drawAll);
    ASSERT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "beams.png"));
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getParentDirectory()
                          .getChildFile ("beams.png");
    EXPECT_GT (file.getSize(), 1000);
}
