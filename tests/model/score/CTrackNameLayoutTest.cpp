// Track names at the start of a system through a recording artist: how a
// name text splits into lines, where the lines are drawn, how a bracket
// part is spread over the staff, and the rectangle the name occupies.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CTrackNameLayout.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    // One track on two systems at zoom 75, the name font 12 points (s = 12),
    // ascent 9 and descent 3; characters are 10 wide.
    class TrackNameLayoutTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            m_artist.m_metrics.m_ascent = 9.0f;
            m_artist.m_metrics.m_descent = 3.0f;
            ScoreFixture::Build (m_score, 1, 4, 2, 2);
            m_score.m_zoom = 75;
            m_score.m_fontSets[m_score.m_fontType].m_fonts[1].m_size = 12;
            m_score.RelinkAll (false);
            m_track = m_score.GetTrack (0);
            m_track->m_flags |= CTrack::SHOW_NAME | CTrack::SHOW_ABBR;
            m_line = m_score.GetLine (0);
            m_line->UpdateLayout();
            m_line->LinkChain();
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The accidental texts drawn: x, y, justification and text.
        struct TText
        {
            int x, y, justify;
            juce::String text;
        };
        std::vector<TText> Texts() const
        {
            std::vector<TText> texts;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == "DrawTextWithAccidental")
                    texts.push_back ({ static_cast<int> (call.m_args[0]), static_cast<int> (call.m_args[1]),
                                       static_cast<int> (call.m_args[5]), call.m_text });
            return texts;
        }

        CScore m_score;
        CRecordingArtist m_artist;
        CTrack* m_track = nullptr;
        CLine* m_line = nullptr;
    };
}

// A backslash ends a line; the first "[" starts the bracket part, whose "]"
// go; a later "[" stays in the text; there is always a main line.
TEST_F (TrackNameLayoutTest, SplitName)
{
    struct TCase
    {
        const char* text;
        juce::StringArray main, bracket;
    };
    const TCase cases[] = {
        { "Violin[div. 1\\div. 2]", { "Violin" }, { "div. 1", "div. 2" } },
        { "Flute\\Piccolo", { "Flute", "Piccolo" }, {} },
        { "[Solo]", { "" }, { "Solo" } },
        { "", { "" }, {} },
        { "A[b]c[d", { "A" }, { "bc[d" } },
        { "Horn[", { "Horn" }, { "" } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::StringArray main { "stale" };
        juce::StringArray bracket { "stale" };
        CTrackNameLayout::SplitName (c.text, main, bracket);
        EXPECT_EQ (main, c.main);
        EXPECT_EQ (bracket, c.bracket);
    }
}

// A one-line full name is centred on x with its baseline at y + trunc(s / 2);
// a two-line name starts at y; a three-line bracket part on a staff 60 high
// has its gap G spread from 3 to 12 and stands right-aligned at the limit.
TEST_F (TrackNameLayoutTest, DrawNameLines)
{
    CTrackNames::SetName (*m_track, "Flute");
    CTrackNameLayout::DrawName (*m_track, 500, 300, 100, CTrackNameLayout::FULL_NAME, 60);
    auto texts = Texts();
    ASSERT_EQ (texts.size(), 1u);
    EXPECT_EQ (texts[0].x, 500);
    EXPECT_EQ (texts[0].y, 306);
    EXPECT_EQ (texts[0].justify, 1);

    m_artist.Clear();
    CTrackNames::SetName (*m_track, "Flute\\Piccolo");
    CTrackNameLayout::DrawName (*m_track, 500, 300, 100, CTrackNameLayout::FULL_NAME, 60);
    texts = Texts();
    ASSERT_EQ (texts.size(), 2u);
    EXPECT_EQ (texts[0].y, 300);
    EXPECT_EQ (texts[1].y, 312);

    m_artist.Clear();
    CTrackNames::SetName (*m_track, "Strings[a\\b\\c]");
    CTrackNameLayout::DrawName (*m_track, 500, 300, 100, CTrackNameLayout::FULL_NAME, 60);
    texts = Texts();
    ASSERT_EQ (texts.size(), 4u);
    // H = 60: the first baseline trunc(300 - 30 + 9), then s + G = 24 apart.
    EXPECT_EQ (texts[1].x, 100);
    EXPECT_EQ (texts[1].justify, 2);
    EXPECT_EQ (texts[1].y, 279);
    EXPECT_EQ (texts[2].y, 303);
    EXPECT_EQ (texts[3].y, 327);

    // A group member's text without a bracket part is one line, even with "\".
    m_artist.Clear();
    CTrackNameLayout::DrawGroupMemberName (*m_track, 400, 300, "1\\2", 60);
    texts = Texts();
    ASSERT_EQ (texts.size(), 1u);
    EXPECT_EQ (texts[0].text, "1\\2");
    EXPECT_EQ (texts[0].y, 304);
    EXPECT_EQ (texts[0].justify, 2);

    // An empty text draws nothing.
    m_artist.Clear();
    m_track->m_abbr[0] = 0;
    m_track->m_name[0] = 0;
    m_track->m_shortName[0] = 0;
    CTrackNameLayout::DrawName (*m_track, 500, 300, 100, CTrackNameLayout::SHORT_NAME, 60);
    EXPECT_TRUE (m_artist.m_calls.empty()) << m_artist.Dump();
}

// The rectangle of a one-line name hangs around the anchor as measured
// (centred, or ending at it with right-justified names); hidden names have
// none; a two-line name's rectangle holds the lines where they are drawn.
TEST_F (TrackNameLayoutTest, NameRect)
{
    CTrackNames::SetName (*m_track, "Flute");
    m_line->UpdateLayout();
    const int anchor = m_line->GetNameX (0);
    const int T = m_score.GetTopMargin();
    const int Y = m_score.GetPage (0)->ScaleSixteenths (m_line->GetStaff (0)->m_staffY);
    CRect rect = CTrackNameLayout::GetNameRect (*m_track, *m_line);
    EXPECT_EQ (rect.m_x, anchor - 25);
    EXPECT_EQ (rect.m_y, T + Y - 6);
    EXPECT_EQ (rect.m_width, 50);
    EXPECT_EQ (rect.m_height, 12);

    m_score.m_settings.rightJustifyTrackNames = true;
    m_line->UpdateLayout();
    rect = CTrackNameLayout::GetNameRect (*m_track, *m_line);
    EXPECT_EQ (rect.m_x, m_line->GetNameX (0) - 50);

    m_track->m_flags &= static_cast<std::uint8_t> (~CTrack::SHOW_NAME);
    rect = CTrackNameLayout::GetNameRect (*m_track, *m_line);
    EXPECT_EQ (rect.m_width, 0);
    EXPECT_EQ (rect.m_height, 0);
    m_track->m_flags |= CTrack::SHOW_NAME;

    // Two lines: the drawn baselines lie inside the rectangle, whose top is
    // the first line's top (the measured rectangle would stand s / 2 higher).
    CTrackNames::SetName (*m_track, "Flute\\Piccolo");
    m_line->UpdateLayout();
    rect = CTrackNameLayout::GetNameRect (*m_track, *m_line);
    m_artist.Clear();
    const int y = CTrackNameLayout::GetNameY (*m_line, 0);
    CTrackNameLayout::DrawName (*m_track, m_line->GetNameX (0), y, m_line->GetLeft(), CTrackNameLayout::FULL_NAME, 0);
    const auto texts = Texts();
    ASSERT_EQ (texts.size(), 2u);
    EXPECT_EQ (rect.m_y, texts[0].y - 12);
    EXPECT_EQ (rect.m_y + rect.m_height, texts[1].y);
    EXPECT_EQ (rect.m_width, 70);
}

namespace
{
    // A task that queues the repaint of one track.
    class CTrackRepaintTask : public CScoreTask
    {
    public:
        explicit CTrackRepaintTask (CTrack& track) : m_track (track) {}
        void DoIt() override { AddItemRect (m_track, nullptr); }

    private:
        CTrack& m_track;
    };
}

// A task that changes a track repaints its name where the system draws it
// (the rectangle grown by the repaint margin); a name the system does not
// show repaints nothing.
TEST_F (TrackNameLayoutTest, ATaskRepaintsTheTracksName)
{
    static std::vector<TPageRect> repainted;
    repainted.clear();
    gTaskLinks.repaintPageRects = [] (CScore&, const std::vector<TPageRect>& rects) { repainted = rects; };
    gScore = &m_score;
    CTrackNames::SetName (*m_track, "Flute");
    m_line->UpdateLayout();
    const CRect name = CTrackNameLayout::GetNameRect (*m_track, *m_line);
    ASSERT_GT (name.m_width, 0);

    for (const bool shown : { true, false })
    {
        if (! shown)
            m_track->m_flags &= static_cast<std::uint8_t> (~CTrack::SHOW_NAME);
        repainted.clear();
        CTrackRepaintTask task (*m_track);
        ASSERT_TRUE (task.BeginTask (&m_score, "Rename"));
        task.DoIt();
        task.FinishTask();
        if (! shown)
        {
            EXPECT_TRUE (repainted.empty());
            continue;
        }
        ASSERT_EQ (repainted.size(), 1u);
        const int margin = task.GetRepaintMargin();
        EXPECT_EQ (repainted[0].page, 0);
        EXPECT_EQ (repainted[0].x, name.m_x - margin);
        EXPECT_EQ (repainted[0].y, name.m_y - margin);
        EXPECT_EQ (repainted[0].width, name.m_width + 2 * margin);
        EXPECT_EQ (repainted[0].height, name.m_height + 2 * margin);
    }
    gScore = nullptr;
}
