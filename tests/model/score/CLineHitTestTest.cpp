// What lies under a point at the level of a system: brackets (markers
// included), staff-group names, the tracks' name areas and staff rows.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CLineDrawing.h"
#include "model/score/CScore.h"
#include "model/score/CTrackNameLayout.h"
#include "render/FontTable.h"
#include "support/CRecordingArtist.h"
#include "support/ScoreFixture.h"
#include "support/SystemFixture.h"

#include <gtest/gtest.h>

namespace
{
    class LineHitTest : public SystemFixture
    {
    protected:
        static juce::Point<int> Centre (const CRect& r) { return { r.m_x + r.m_width / 2, r.m_y + r.m_height / 2 }; }
    };
}

// A bracket over staves 0-1 in slot 1 is hit in its rectangle: the slot, the
// staff and the last staff whose top line lies above the point; a marker
// slot hits too; elsewhere nothing is hit.
TEST_F (LineHitTest, Brackets)
{
    m_line->GetStaff (0)->m_brackets[1] = TBracket { TBracket::HOOKED, 1, 0, 0, 0, 0 };
    m_line->GetStaff (2)->m_brackets[0] = TBracket { TBracket::MARKER, 0, 0, 0, 0, 0 };
    const CRect rect = m_line->GetBracketRect (0, 1);
    ASSERT_GT (rect.m_height, 0);
    int staff = -1;
    const juce::Point<int> low { rect.m_x + rect.m_width / 2, rect.m_y + rect.m_height - 2 };
    ASSERT_TRUE (m_line->HitBracket (low, staff));
    EXPECT_EQ (staff, 0);
    EXPECT_EQ (gHitPart, 1);
    EXPECT_EQ (gHitIndex, 0);
    EXPECT_EQ (gHitIndex2, 1);

    const CRect marker = m_line->GetBracketRect (2, 0);
    ASSERT_TRUE (m_line->HitBracket (Centre (marker), staff));
    EXPECT_EQ (staff, 2);
    EXPECT_EQ (gHitPart, 0);
    EXPECT_EQ (gHitIndex2, 2);

    EXPECT_FALSE (m_line->HitBracket ({ m_line->GetRight() - 5, rect.m_y + 2 }, staff));
    EXPECT_EQ (gHitIndex2, -1);
}

// A group name is hit around its anchor, where it is drawn.
TEST_F (LineHitTest, GroupNames)
{
    m_score.m_settings.showGroupNames = true;
    TGroupName group;
    group.topTrack = 0;
    group.bottomTrack = 2;
    group.name = "Strings";
    m_score.m_groupNames.push_back (group);
    m_line->UpdateLayout();
    const int middle = (m_line->GetStaff (0)->GetTopLineY (0) + m_line->GetStaff (2)->GetBottomLineY (-1)) / 2;
    int index = -1;
    ASSERT_TRUE (m_line->HitGroupName ({ m_line->GetNameX (0), middle }, index));
    EXPECT_EQ (index, 0);
    EXPECT_EQ (gHitPart, 0);
    EXPECT_FALSE (m_line->HitGroupName ({ m_line->GetNameX (0), middle + 200 }, index));
}

// The track whose name area holds the point; none elsewhere.
TEST_F (LineHitTest, TrackNames)
{
    for (int t = 0; t < 3; ++t)
        m_score.GetTrack (t)->m_flags &= static_cast<std::uint8_t> (~CTrack::SHOW_NAME);
    CTrack& flute = *m_score.GetTrack (1);
    flute.m_flags |= CTrack::SHOW_NAME;
    CTrackNames::SetName (flute, "Flute");
    m_line->UpdateLayout();
    const CRect rect = CTrackNameLayout::GetNameRect (flute, *m_line);
    int index = -1;
    ASSERT_TRUE (m_line->FindTrackAt (Centre (rect), index));
    EXPECT_EQ (index, 1);
    EXPECT_FALSE (m_line->FindTrackAt ({ rect.m_x - 5, rect.m_y }, index));
}

// The nearest row among the shown staves; a hidden staff is passed over.
TEST_F (LineHitTest, StaffRows)
{
    const CStaff& second = *m_line->GetStaff (1);
    int row = 7;
    EXPECT_EQ (m_line->FindStaffRow ({ 0, second.GetTop (0) }, row), 1);
    EXPECT_EQ (row, 0);
    EXPECT_EQ (m_line->FindStaffRow ({ 0, second.GetTop (0) - 3 }, row), 1);
    m_line->GetStaff (1)->m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_VISIBLE);
    const int staff = m_line->FindStaffRow ({ 0, second.GetTop (0) }, row);
    EXPECT_NE (staff, 1);
}

// The measure under x and the position, clock and beat there; right of the
// last measure the last one; a system without measures answers nothing.
TEST_F (LineHitTest, MeasureUnderAPoint)
{
    TScoreContext context;
    context.Reset();
    context.m_track = 0;
    context.m_filterStaff = -1;
    context.m_filterVoice = -1;
    const CBar& second = *m_score.GetBar (1);
    const int x = (second.GetLeft() + second.GetRight()) / 2;
    ASSERT_TRUE (m_line->HitStaff ({ x, 0 }, context));
    EXPECT_EQ (context.m_measure, 1);
    EXPECT_GE (context.m_hPos, 0);
    EXPECT_LE (context.m_hPos, 1023);
    EXPECT_EQ (context.m_beat, static_cast<int> (context.m_clock) / second.m_meter.m_beatClocks);

    ASSERT_TRUE (m_line->HitStaff ({ m_line->GetRight() + 50, 0 }, context));
    EXPECT_EQ (context.m_measure, 1);
    EXPECT_EQ (context.m_hPos, 1023);
    ASSERT_TRUE (m_line->HitStaff ({ 0, 0 }, context));
    EXPECT_EQ (context.m_measure, 0);
    EXPECT_EQ (context.m_hPos, 0);

    m_line->m_numBars = 0;
    context.m_measure = 9;
    EXPECT_FALSE (m_line->HitStaff ({ x, 0 }, context));
    EXPECT_EQ (context.m_measure, 9);
}

// A large meter's joining stroke is hit where it is drawn (part 1, the staff
// that closes it, the measure current); a text-font large meter also answers
// in the band of its height above a meter staff's middle line (2) and below
// it (3); a plain one does not.
TEST_F (LineHitTest, HollywoodMeter)
{
    for (int t = 0; t < 3; ++t)
        m_score.GetTrack (t)->SetStaffFlag (CLineDrawing::STAFF_DRAWS_METERS, t != 1);
    CBar& bar = *m_score.GetBar (0);
    bar.m_meter.SetHollywood (true);
    bar.m_hollywoodWidth = 12;
    bar.m_centerHPos = 300;
    const auto connectors = CLineDrawing (*m_line).GetHollywoodConnectors (bar, false);
    ASSERT_EQ (connectors.size(), 1u);
    const CRect stroke = connectors[0].rect;

    int staff = -1;
    gCurBar = nullptr;
    ASSERT_TRUE (m_line->HitHollywoodMeter (Centre (stroke), staff));
    EXPECT_EQ (gHitPart, 1);
    EXPECT_EQ (staff, 2);
    EXPECT_EQ (gCurBar, &bar);
    EXPECT_FALSE (m_line->HitHollywoodMeter ({ stroke.m_x - 1, stroke.m_y + 1 }, staff));
    EXPECT_FALSE (m_line->HitHollywoodMeter ({ stroke.m_x + 1, stroke.m_y + stroke.m_height }, staff));

    const CStaff& first = *m_line->GetStaff (0);
    const juce::Point<int> above { 300, first.GetTop (0) - 1 };
    const juce::Point<int> below { 300, first.GetTop (0) + 1 };
    EXPECT_FALSE (m_line->HitHollywoodMeter (above, staff));
    // A music meter font of 16 points: the meter reaches half its size.
    gMusicFont.m_id = 5;
    m_score.m_fontSets[m_score.m_fontType].m_fonts[TFontSet::ALT_METER] = TFontInfo { 5, 16, 0 };
    bar.m_meter.SetAlternateFont (true);
    ASSERT_TRUE (m_line->HitHollywoodMeter (above, staff));
    EXPECT_EQ (first.m_meterPos, static_cast<int> (first.Scale (16.0f, 0)) / 2);
    ASSERT_GT (first.m_meterPos, 1);
    ASSERT_TRUE (m_line->HitHollywoodMeter (above, staff));
    EXPECT_EQ (gHitPart, 2);
    EXPECT_EQ (staff, 0);
    ASSERT_TRUE (m_line->HitHollywoodMeter (below, staff));
    EXPECT_EQ (gHitPart, 3);

    bar.m_meter.SetHollywood (false);
    EXPECT_FALSE (m_line->HitHollywoodMeter (Centre (stroke), staff));
}
