// The staff lane's geometry: the pitch under a press by clef and key, and
// the staff space shrinking to fit the track's staves.

#include "model/items/CBarItem.h"
#include "items/CExpression.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "model/score/CBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CStaffLane.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

namespace
{
    class CStaffLaneTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_data.m_pInfo = &m_info;
            m_lane.m_pData = &m_data;
        }

        CGraphicInfo m_info;
        CGraphicData m_data;
        CStaffLane m_lane;
    };
}

// Space 11, treble clef, C major: the middle line and up to 6 pixels below
// it are B (71), a pixel above is C (72), 7 below is A (69).
TEST_F (CStaffLaneTest, PitchUnderAPress)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    m_lane.setSize (400, 300);
    ASSERT_EQ (m_lane.Space(), 11);
    const int middle = m_lane.m_staffY[0];
    ASSERT_EQ (middle, 150);
    struct TCase
    {
        int dy, pitch;
        const char* label;
    };
    const TCase cases[] = { { 0, 71, "B3" }, { 6, 71, "B3" }, { -1, 72, "C4" }, { 7, 69, "A3" }, { -6, 74, "D4" } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.dy);
        int staff = -1;
        EXPECT_EQ (m_lane.YToPitch (middle + c.dy, &staff), c.pitch);
        EXPECT_EQ (staff, 0);
        EXPECT_EQ (m_lane.GetPositionLabel (middle + c.dy), c.label);
    }
    for (const int y : { -100000, 100000 })
    {
        const int pitch = m_lane.YToPitch (y, nullptr);
        EXPECT_TRUE (pitch >= 0 && pitch <= 127) << y << " gives " << pitch;
    }
}

// The lane measures an expression in the font the page draws it in: a
// stored size of 0 as 12 points, and under music-font set 1 the groove
// text font one point larger. Each box equals that of an expression whose
// record names that font outright.
TEST_F (CStaffLaneTest, ExpressionsInTheFontThePageUses)
{
    CFontTestSetup fonts;
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    const juce::String text ("dolce");
    const int bytes = static_cast<int> (text.getNumBytesAsUTF8());
    for (const int clock : { 0, 960 })
        NoteItemEditing::Insert (score, 0, 0, EXPRESSION_OBJ, CExpression::LengthForText (bytes), clock, 0,
                                 [&text] (CBarItem& made) {
                                     auto& e = static_cast<CExpression&> (made);
                                     e.m_playback.Init();
                                     e.SetFlag (CExpression::HAS_TEXT, true);
                                     e.SetText (text);
                                 });
    const auto expressions = NoteItemEditing::ItemsOf (score, 0, 0, EXPRESSION_OBJ);
    ASSERT_EQ (expressions.size(), 2u);
    auto& subject = static_cast<CExpression&> (*expressions[0]);
    auto& named = static_cast<CExpression&> (*expressions[1]);
    m_lane.setSize (400, 300);
    m_lane.LayOutStaves();
    LayoutBarPositions (20.0f);
    ASSERT_TRUE (m_lane.BeginBar (0));
    gPrefs.m_showDataExpressions = true;
    // Boxes compared without their x: the two lie at different clocks.
    auto box = [this] (CExpression& e) { return m_lane.GetItemRect (&e).withX (0); };

    subject.m_font = gFallbackFont;
    subject.m_font.m_size = 0;
    named.m_font = gFallbackFont;
    named.m_font.m_size = 12;
    EXPECT_FALSE (box (named).isEmpty());
    EXPECT_EQ (box (subject), box (named)) << "size 0 measured as 12";

    subject.m_font.m_size = 14;
    const auto plain = box (subject);
    named.m_font.m_id = static_cast<std::int16_t> (GetFontId ("Corvane Raziro Text", true));
    named.m_font.m_size = 15;
    const auto groove = box (named);
    gRaziroFontSetActive = true;
    const auto underSet = box (subject);
    gRaziroFontSetActive = false;
    EXPECT_EQ (underSet, groove);
    EXPECT_NE (underSet, plain);
    gPrefs.m_showDataExpressions = false;
}

// While an expression is dragged on the page the lane draws it where the
// page has it: its page box's left, found in the next measure of the
// system, as that measure's clock. Another expression stays at its clock,
// and the box the lane hits keeps the stored place.
TEST_F (CStaffLaneTest, AnExpressionDraggedOnThePageFollowsIt)
{
    CFontTestSetup fonts;
    // Page boxes are measured outside the pictures drawn here.
    CMeasureGraphics::Create();
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    for (const char* text : { "dolce", "f" })
    {
        const int bytes = static_cast<int> (std::strlen (text));
        NoteItemEditing::Insert (score, 0, 0, EXPRESSION_OBJ, CExpression::LengthForText (bytes), 960, 0,
                                 [text] (CBarItem& made) {
                                     auto& e = static_cast<CExpression&> (made);
                                     e.m_font = gFallbackFont;
                                     e.m_playback.Init();
                                     e.SetFlag (CExpression::HAS_TEXT, true);
                                     e.SetText (text);
                                 });
    }
    const auto expressions = NoteItemEditing::ItemsOf (score, 0, 0, EXPRESSION_OBJ);
    ASSERT_EQ (expressions.size(), 2u);
    CBarItem& dragged = *expressions[0];
    CBarItem& other = *expressions[1];
    const CBar& first = *score.GetBar (0);
    const CBar& second = *score.GetBar (1);
    ASSERT_EQ (first.m_lineIndex, second.m_lineIndex) << "one system";
    m_lane.setSize (400, 300);
    m_lane.LayOutStaves();
    LayoutBarPositions (20.0f);
    ASSERT_TRUE (m_lane.BeginBar (0));
    gPrefs.m_showDataExpressions = true;
    const juce::Rectangle<int> stored = m_lane.GetItemRect (&dragged);
    ASSERT_EQ (stored.getX(), 2 + 96);

    // The leftmost inked column of an expression drawn alone.
    auto inkLeft = [this] (CBarItem& item) {
        juce::Image picture (juce::Image::ARGB, 400, 300, true);
        juce::Graphics g (picture);
        m_lane.DrawItem (g, &item, nullptr, 0);
        for (int x = 0; x < 400; ++x)
            for (int y = 0; y < 300; ++y)
                if (picture.getPixelAt (x, y).getAlpha() > 0)
                    return x;
        return -1;
    };
    score.GetTrkBar (0, 0)->LinkChain();
    const int still = inkLeft (dragged);
    EXPECT_NEAR (still, stored.getX(), 2);

    // The drag carries the box past the first measure's right edge.
    gDraggedItem = &dragged;
    gDragging = true;
    juce::Rectangle<int> page;
    CMeasureGraphics::Scope measuring;
    for (gSpanStartDrag = 0; gSpanStartDrag < 20000; gSpanStartDrag += 10)
    {
        dragged.GetBounds (page);
        if (page.getX() > first.GetRight() + 10)
            break;
    }
    ASSERT_GT (page.getX(), first.GetRight() + 10);
    ASSERT_LT (page.getX(), second.GetRight());
    const int expected = static_cast<int> (second.m_linearX + static_cast<float> (second.XToClock (page.getX())) * second.m_linearWidth
                                                                  / static_cast<float> (second.GetLinearLength()));
    EXPECT_GE (expected, static_cast<int> (second.m_linearX));
    EXPECT_NEAR (inkLeft (dragged), expected, 2);
    EXPECT_NEAR (inkLeft (other), still, 2) << "not dragged";
    EXPECT_EQ (m_lane.GetItemRect (&dragged), stored);

    gDragging = false;
    EXPECT_NEAR (inkLeft (dragged), still, 2) << "the drag over";
    gDraggedItem = nullptr;
    gSpanStartDrag = 0;
    gPrefs.m_showDataExpressions = false;
}

// The staff zoom shrinks (never below 2) until the staves fit; the staves
// lie 8 spaces apart around the middle.
TEST_F (CStaffLaneTest, SpaceShrinksToFitTheStaves)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    struct TCase
    {
        int height, trackType, space;
        int firstMiddle;
    };
    const TCase cases[] = {
        { 400, 0, 11, 200 },
        { 400, 1, 11, 200 - 44 },
        { 100, 2, 3, 50 - 24 },
        { 10, 2, 2, 5 - 16 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.height << " type " << c.trackType);
        score.GetTrack (0)->m_trackType = c.trackType;
        m_lane.setSize (400, c.height);
        m_lane.LayOutStaves();
        EXPECT_EQ (m_lane.Space(), c.space);
        EXPECT_EQ (m_info.m_staffSpace, c.space);
        EXPECT_EQ (m_lane.m_staffY[0], c.firstMiddle);
        EXPECT_EQ (m_lane.m_staffY[1], c.firstMiddle + 8 * c.space);
    }
}

// A head is hit within half a space and a pixel around its staff position
// (a whole space with diamond heads), its start, body and end by thirds.
TEST_F (CStaffLaneTest, HeadsHitAroundTheirStaffPosition)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    m_lane.setSize (400, 300);
    m_lane.LayOutStaves();
    LayoutBarPositions (20.0f);
    ASSERT_TRUE (m_lane.BeginBar (0));
    CBarItem* note = TaskFixture::HeadAt (score, 0, 0, 0);
    ASSERT_NE (note, nullptr);
    // The head's centre lies half a space per step from the middle line
    // (150); it is 6 pixels high.
    const int centre = 150 - (11 * TaskFixture::StaffPosOfPitch (72)) / 2;
    const int top = centre - 3;
    struct TCase
    {
        juce::Point<int> at;
        bool hit;
        int start, body, end;
    };
    const TCase cases[] = {
        { { 10, top }, true, 1, 0, 0 },
        { { 25, top + 5 }, true, 0, 1, 0 },
        { { 45, top + 2 }, true, 0, 0, 1 },
        { { 25, top - 1 }, false, 0, 0, 0 },
        { { 25, top + 6 }, false, 0, 0, 0 },
        { { 50, top + 2 }, false, 0, 0, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.at.x << ", " << c.at.y);
        CBarItem* hit = m_lane.HitItem (c.at, note, false);
        EXPECT_EQ (hit == note, c.hit);
        if (hit == nullptr)
            continue;
        EXPECT_EQ (m_lane.m_dragStart, c.start);
        EXPECT_EQ (m_lane.m_dragBody, c.body);
        EXPECT_EQ (m_lane.m_dragEnd, c.end);
    }
    m_info.m_diamondHeads.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (m_lane.HitItem ({ 10, centre - 5 }, note, false), note) << "a diamond is a space high";
    EXPECT_EQ (m_lane.m_dragBody, 1);
}

// An expression is drawn and hit at its text box only while the lane shows
// expressions; one without a text is never hit.
TEST_F (CStaffLaneTest, ExpressionsWhileShown)
{
    CFontTestSetup fonts;
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    auto addExpression = [&score] (int clock, const juce::String& text) {
        const int bytes = static_cast<int> (text.getNumBytesAsUTF8());
        NoteItemEditing::Insert (score, 0, 0, EXPRESSION_OBJ, CExpression::LengthForText (bytes), clock, 0,
                                        [&text] (CBarItem& made) {
                                            auto& e = static_cast<CExpression&> (made);
                                            e.m_font = gFallbackFont;
                                            e.m_playback.Init();
                                            e.SetFlag (CExpression::HAS_TEXT, ! text.isEmpty());
                                            e.SetText (text);
                                        });
    };
    addExpression (0, "");
    addExpression (960, "dolce");
    // Found again: each insertion may move the buffer.
    const auto expressions = NoteItemEditing::ItemsOf (score, 0, 0, EXPRESSION_OBJ);
    ASSERT_EQ (expressions.size(), 2u);
    CBarItem& empty = *expressions[0];
    CBarItem& dolce = *expressions[1];
    ASSERT_EQ (dolce.GetClock(), 960);
    m_lane.setSize (400, 300);
    m_lane.LayOutStaves();
    LayoutBarPositions (20.0f);
    ASSERT_TRUE (m_lane.BeginBar (0));

    gPrefs.m_showDataExpressions = false;
    EXPECT_TRUE (m_lane.GetItemRect (&dolce).isEmpty());
    gPrefs.m_showDataExpressions = true;
    const auto box = m_lane.GetItemRect (&dolce);
    ASSERT_FALSE (box.isEmpty());
    EXPECT_EQ (box.getX(), 2 + 96) << "at its clock";
    EXPECT_EQ (m_lane.HitItem (box.getCentre(), &dolce, false), &dolce);
    EXPECT_EQ (m_lane.HitItem (box.getTopLeft() - juce::Point<int> (1, 0), &dolce, false), nullptr);
    gPrefs.m_showDataExpressions = false;
    EXPECT_EQ (m_lane.HitItem (box.getCentre(), &dolce, false), nullptr);

    gPrefs.m_showDataExpressions = true;
    EXPECT_TRUE (m_lane.GetItemRect (&empty).isEmpty());
    juce::Image picture (juce::Image::ARGB, 400, 300, true);
    juce::Graphics g (picture);
    m_lane.DrawItem (g, &dolce, nullptr, 0);
    int inked = 0;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            inked += picture.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (inked, 0) << "the text drawn in its box";
}
