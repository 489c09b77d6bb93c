// Multi-measure rests: the width taken from the score, the drag of the ends
// within its limits, the count, the range and "Tacet", the end strokes, the
// hidden count and the element.

#include "model/items/TrkBarFixture.h"

#include "model/items/CBarItemPlacement.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "notation/CMultiRest.h"
#include "notation/DragState.h"
#include "notation/EditActionLinks.h"
#include "support/CRecordingArtist.h"
#include "support/XmlText.h"

#include <cstring>

namespace
{
    class MultiRestTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            ScoreFixture::BuildLaidOut (m_score, 1, 4, 4, 1);
            std::memset (static_cast<void*> (&m_rest), 0, sizeof (m_rest));
            m_rest.Init (MULTIREST_OBJ, CMultiRest::RECORD_LENGTH);
            m_rest.m_pctWidth = 50;
            m_score.GetBar (0)->m_multiBarAmount = 2;
            TrkBar (0, 0).LinkChain();
            gCurStaff = m_score.GetLine (0)->GetStaff (0);
            gArtist = &m_artist;
        }

        // Draws the rest and answers the calls of a name it made.
        std::vector<CRecordingArtist::TCall> Drawn (const std::string& name)
        {
            m_artist.Clear();
            static_cast<CBarItem&> (m_rest).Draw();
            std::vector<CRecordingArtist::TCall> calls;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == name)
                    calls.push_back (call);
            return calls;
        }

        CMultiRest m_rest;
        CRecordingArtist m_artist;
    };
}

// A width of 0 read from a file becomes the score's default at the first layout.
TEST_F (MultiRestTest, AMissingWidthTakesTheScoreDefault)
{
    m_score.m_settings.multiRestPct = 70;
    juce::XmlElement element ("MultiRest");
    element.setAttribute ("pctWidth", 0);
    static_cast<CBarItem&> (m_rest).ReadXml (element);
    EXPECT_EQ (m_rest.m_pctWidth, 0);
    juce::Point<int> start, end;
    m_rest.GetLinePoints (start, end);
    EXPECT_EQ (m_rest.m_pctWidth, 70);
    EXPECT_LT (start.x, end.x);
    EXPECT_GT (m_rest.m_hOffset, 0);
}

// Dragging an end widens or narrows the bar and stops at 10 and 100 percent;
// dragging the body moves the count.
TEST_F (MultiRestTest, DraggedEndsStayWithinTheLimits)
{
    const struct { int part, dx, pct; } cases[] = {
        { CMultiRest::LEFT_END, 16 * 10, 40 }, { CMultiRest::RIGHT_END, 16 * 10, 60 },
        { CMultiRest::LEFT_END, 16 * 500, 10 }, { CMultiRest::RIGHT_END, 16 * 500, 100 },
        { CMultiRest::RIGHT_END, -16 * 500, 10 },
    };
    for (const auto& c : cases)
    {
        m_rest.m_pctWidth = 50;
        gHitPart = c.part;
        TDragInfo step;
        step.pixelDelta[0] = c.dx;
        static_cast<CBarItem&> (m_rest).MoveTo (step);
        EXPECT_EQ (m_rest.m_pctWidth, c.pct) << c.part << " " << c.dx;
    }
    gHitPart = CMultiRest::BODY;
    TDragInfo up;
    up.pixelDelta[1] = -20;
    static_cast<CBarItem&> (m_rest).MoveTo (up);
    EXPECT_EQ (m_rest.m_vOffset, 20);
}

// The count is drawn for a run; a rest over the whole score draws "Tacet"
// and no count, its range in a font two points larger.
TEST_F (MultiRestTest, ARestOverTheWholeScoreIsTacet)
{
    m_rest.SetOption (CMultiRest::SHOW_RANGE, true);
    for (TFontSet& set : m_score.m_fontSets)
        set.m_fonts[TFontSet::BAR_NUM] = TFontInfo { 0, 10, 0, 0 };
    auto numbers = Drawn ("DrawNumberCentred");
    ASSERT_EQ (numbers.size(), 1u);
    EXPECT_EQ (numbers[0].m_args.back(), 2);
    EXPECT_TRUE (Drawn ("TextCentred").empty());
    const auto plainFonts = Drawn ("SetFont");

    m_score.GetBar (0)->m_multiBarAmount = 4;
    EXPECT_TRUE (Drawn ("DrawNumberCentred").empty());
    const auto texts = m_artist.Named ("TextCentred");
    ASSERT_EQ (texts.size(), 1u);
    EXPECT_EQ (texts[0].m_text, "Tacet");
    const auto right = m_artist.Named ("DrawNumberRight");
    const auto left = m_artist.Named ("DrawNumberLeft");
    ASSERT_EQ (right.size(), 1u);
    ASSERT_EQ (left.size(), 1u);
    EXPECT_EQ (right[0].m_args.back(), 1);
    EXPECT_EQ (left[0].m_args.back(), 4);
    const auto tacetFonts = Drawn ("SetFont");
    ASSERT_FALSE (plainFonts.empty());
    ASSERT_FALSE (tacetFonts.empty());
    const auto& item = static_cast<CBarItem&> (m_rest);
    EXPECT_EQ (plainFonts[0].m_args[1], static_cast<int> (item.Scale (10.0f)));
    EXPECT_EQ (tacetFonts[0].m_args[1], static_cast<int> (item.Scale (12.0f))) << m_artist.Dump();
    EXPECT_EQ (tacetFonts[0].m_args[2], 1);
}

// The hidden count is only kept with the range: without it the first drawing clears it.
TEST_F (MultiRestTest, AHiddenCountNeedsTheRange)
{
    m_rest.SetOption (CMultiRest::HIDE_MAIN, true);
    EXPECT_EQ (Drawn ("DrawNumberCentred").size(), 1u);
    EXPECT_FALSE (m_rest.HasOption (CMultiRest::HIDE_MAIN));

    m_rest.SetOption (CMultiRest::SHOW_RANGE | CMultiRest::HIDE_MAIN, true);
    EXPECT_TRUE (Drawn ("DrawNumberCentred").empty());
    EXPECT_TRUE (m_rest.HasOption (CMultiRest::HIDE_MAIN));
}

// End cap 2 draws no end strokes; caps 1 and 3 draw the same thick ones, wider than cap 0's.
TEST_F (MultiRestTest, EndCapsChooseTheEndStrokes)
{
    auto strokes = [this] (int cap) {
        m_rest.SetEndCap (cap);
        std::vector<std::string> calls;
        for (const auto& call : Drawn ("FillRectF"))
            calls.push_back (call.ToString());
        return calls;
    };
    EXPECT_TRUE (strokes (2).empty());
    const auto thin = strokes (0);
    const auto thick = strokes (1);
    ASSERT_EQ (thin.size(), 2u);
    ASSERT_EQ (thick.size(), 2u);
    EXPECT_EQ (strokes (3), thick);
    EXPECT_NE (thin, thick);
}

// The element writes, reads and writes again identically; missing flags read as clear.
TEST_F (MultiRestTest, TheElementRoundTrips)
{
    m_rest.SetOption (CMultiRest::IS_JAZZ | CMultiRest::SHOW_RANGE | CMultiRest::HIDE_MAIN, true);
    m_rest.SetEndCap (3);
    m_rest.m_vOffset = -12;
    juce::XmlElement first ("MultiRest");
    static_cast<const CBarItem&> (m_rest).WriteXml (first);
    CMultiRest back = m_rest;
    back.m_options = 0xFF;
    static_cast<CBarItem&> (back).ReadXml (first);
    juce::XmlElement second ("MultiRest");
    static_cast<const CBarItem&> (back).WriteXml (second);
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));
    EXPECT_FALSE (back.HasOption (CMultiRest::SHOW_BELOW));

    int command = 0;
    gEditActionLinks.doCommand = [&command] (int id, int) { command = id; };
    static_cast<CBarItem&> (m_rest).EditAction();
    EXPECT_EQ (command, 13071);
}

// A drop with Ctrl gives every rest of the measure the dragged width, or the
// count's side and distance when the count was dragged.
TEST_F (MultiRestTest, ACtrlDropReachesEveryTrack)
{
    ScoreFixture::BuildLaidOut (m_score, 3, 4, 4, 1);
    std::vector<CBarItem*> rests;
    for (int track = 0; track < 3; ++track)
        rests.push_back (Fill (TrkBar (track, 0), { RawItems::Record (MULTIREST_OBJ, CMultiRest::RECORD_LENGTH, 0, 0) })[0]);
    auto& dragged = static_cast<CMultiRest&> (*rests[0]);
    dragged.m_pctWidth = 40;
    dragged.m_hOffset = 12;
    dragged.m_vOffset = 30;
    dragged.SetOption (CMultiRest::SHOW_BELOW, true);
    TrkBar (0, 0).LinkChain();
    gCtrlDown = true;
    gHitPart = CMultiRest::RIGHT_END;
    TDropState drop;
    static_cast<CBarItem&> (dragged).Drop (drop);
    for (int track = 1; track < 3; ++track)
    {
        CBarItem* cursor = nullptr;
        ASSERT_TRUE (TrkBar (track, 0).FindNextOfType (cursor, MULTIREST_OBJ));
        const auto& other = static_cast<CMultiRest&> (*cursor);
        EXPECT_EQ (other.m_pctWidth, 40);
        EXPECT_EQ (other.m_hOffset, 12);
        EXPECT_EQ (other.m_vOffset, 0);
        EXPECT_FALSE (other.HasOption (CMultiRest::SHOW_BELOW));
    }
    TrkBar (0, 0).LinkChain();
    gHitPart = CMultiRest::BODY;
    CBarItem* first = nullptr;
    ASSERT_TRUE (TrkBar (0, 0).FindNextOfType (first, MULTIREST_OBJ));
    static_cast<CBarItem&> (*first).Drop (drop);
    CBarItem* cursor = nullptr;
    ASSERT_TRUE (TrkBar (2, 0).FindNextOfType (cursor, MULTIREST_OBJ));
    EXPECT_EQ (static_cast<CMultiRest&> (*cursor).m_vOffset, 30);
    EXPECT_TRUE (static_cast<CMultiRest&> (*cursor).HasOption (CMultiRest::SHOW_BELOW));
}

// An old Mac record: flag bits in the old order and offsets big-endian in
// the old units; a record read into less room keeps the bytes past it.
TEST_F (MultiRestTest, OldMacRecordsAreConverted)
{
    struct TCase { int capacity; int options; int hOffset; int vOffset; };
    const TCase cases[] = {
        { CMultiRest::RECORD_LENGTH, CMultiRest::IS_JAZZ | CMultiRest::SHOW_RANGE, 24 * 500 / 120, -24 * 500 / 120 },
        { 24, CMultiRest::IS_JAZZ | CMultiRest::SHOW_RANGE, 24 * 500 / 120, static_cast<std::int16_t> (0xe8ff) },
    };
    for (const TCase& c : cases)
    {
        auto* bytes = reinterpret_cast<std::uint8_t*> (&m_rest);
        bytes[20] = 0x80 | 0x40;                   // jazz and range in the old bit order
        bytes[22] = 0x00, bytes[23] = 0x18;        // 24 old units
        bytes[24] = 0xff, bytes[25] = 0xe8;        // -24 old units
        static_cast<CBarItem&> (m_rest).SwapMacFields (768, c.capacity);
        EXPECT_EQ (m_rest.m_options, c.options) << c.capacity;
        EXPECT_EQ (m_rest.m_hOffset, c.hOffset) << c.capacity;
        EXPECT_EQ (m_rest.m_vOffset, c.vOffset) << c.capacity;
    }
}

// A run ending in the score's last bar stops two font sizes short of the
// closing double bar the score draws there; with a barline of its own, or
// without the closing bar, it reaches as far as elsewhere.
TEST_F (MultiRestTest, ARunEndingTheScoreStopsBeforeTheFinalBar)
{
    m_rest.m_pctWidth = 100;
    m_score.GetBar (0)->m_multiBarAmount = 1;
    m_score.GetBar (2)->m_multiBarAmount = 2;
    TrkBar (0, 2).LinkChain();
    const int f = static_cast<int> (2.0f * gCurStaff->GetFontSize (0));
    auto endX = [this] (bool closingBar, int rightType) {
        m_score.m_settings.doubleBarAtEnd = closingBar;
        CBar& last = *m_score.GetBar (3);
        last.m_barTypes = static_cast<std::uint8_t> ((last.m_barTypes & 0x0F) | (rightType << 4));
        juce::Point<int> start, end;
        m_rest.GetLinePoints (start, end);
        return end.x;
    };
    const int plain = endX (false, 0);
    EXPECT_EQ (endX (true, 0), plain - f);
    EXPECT_EQ (endX (true, 1), plain);
    EXPECT_GT (f, 0);
}

// Drawn in its track-bar, a rest that shows its range keeps the measure's
// own bar number from being drawn as well; without the range it does not.
TEST_F (MultiRestTest, ARangeShownTakesTheMeasureNumber)
{
    for (const bool range : { true, false })
    {
        auto record = RawItems::Record (MULTIREST_OBJ, CMultiRest::RECORD_LENGTH, 0, 0);
        static_cast<CMultiRest&> (RawItems::Item (record)).SetOption (CMultiRest::SHOW_RANGE, range);
        Fill (TrkBar (0, 0), { record });
        gMultiRestShowsRange = false;
        TrkBar (0, 0).LinkChain();
        TrkBar (0, 0).Draw();
        EXPECT_EQ (gMultiRestShowsRange, range);
    }
}
