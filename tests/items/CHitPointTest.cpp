#include "items/CHitPoint.h"

#include "files/ScoreFileLinks.h"
#include "files/ScoreRepairs.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/TrkBarFixture.h"
#include "model/score/CBar.h"
#include "model/score/CBarTimeLine.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/RawItems.h"
#include "support/XmlText.h"

namespace
{
    class HitPointTest : public TrkBarFixture::Test
    {
    };

    // A hit point record at a video time.
    CHitPoint MakeHitPoint (const juce::String& title, double ms)
    {
        CHitPoint hit {};
        hit.Init (HITPOINT_OBJ, CHitPoint::RECORD_LENGTH);
        hit.SetTitle (title);
        hit.m_videoPosition = ms;
        return hit;
    }
}

// Titles keep at most 63 bytes of whole characters.
TEST_F (HitPointTest, TitleKeepsWholeCharacters)
{
    const juce::String ascii = juce::String::repeatedString ("a", 70);
    EXPECT_EQ (MakeHitPoint (ascii, 0).GetTitle(), ascii.substring (0, 63));
    const juce::String accented = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 40);
    EXPECT_EQ (MakeHitPoint (accented, 0).GetTitle(), accented.substring (0, 31));
}

// Writes, reads and writes again the same; a damaged video time reads as 0.
TEST_F (HitPointTest, XmlRoundTrip)
{
    CHitPoint hit = MakeHitPoint ("Door slams", 83456.25);
    hit.m_enclosure.enclType = 2;
    juce::XmlElement first ("Hit");
    hit.WriteXml (first);
    const auto* read = static_cast<const CHitPoint*> (CTrkBar::ReadItemXml (first));
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->m_length, CHitPoint::RECORD_LENGTH);
    EXPECT_DOUBLE_EQ (read->m_videoPosition, 83456.25);
    juce::XmlElement second ("Hit");
    read->WriteXml (second);
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));

    first.setAttribute ("videoPosition", "nan");
    read = static_cast<const CHitPoint*> (CTrkBar::ReadItemXml (first));
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->m_videoPosition, 0.0);
}

namespace
{
    // Eight 4/4 measures, four to a system, drawn into a recording artist.
    class HitPointDrawingTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 8, 4, 2);
            m_score.RecalcBars();
            gArtist = &m_artist;
            m_artist.m_metrics.m_ascent = 8.0f;
            m_artist.m_metrics.m_descent = 2.0f;
        }

        // Draws hit point 0 of the score at a clock of a measure; answers
        // the centred texts.
        juce::StringArray DrawnBox (int bar, int clock)
        {
            TrkBar (0, bar).LinkChain();
            m_artist.Clear();
            CHitPoint::DrawHitPointAt (m_score, 0, clock, 300);
            juce::StringArray texts;
            for (const auto& call : m_artist.Named ("TextCentred"))
                texts.add (call.m_text);
            return texts;
        }

        CRecordingArtist m_artist;
    };
}

// The box: title, bar:beat:tick (clock 1000 of the fifth 4/4 measure is
// beat 3 and 40 ticks) and the time code at 25 frames, in a frame.
TEST_F (HitPointDrawingTest, BoxShowsBarBeatTickAndTimeCode)
{
    m_score.m_settings.timeCode.frames = 2;
    m_score.AddHitPoint (MakeHitPoint ("Explosion", 3725500.0));
    EXPECT_EQ (DrawnBox (4, 1000).joinIntoString ("|"), "Explosion|5:3:40|01:02:05:12");
    const auto frames = m_artist.Named ("DrawRect");
    ASSERT_EQ (frames.size(), 1u);
    const juce::Rectangle<int> bounds = CHitPoint::GetBoundsAt (m_score, 0, 1000, 300);
    EXPECT_EQ (frames[0].m_args[0], bounds.getX());
    EXPECT_EQ (frames[0].m_args[2], bounds.getWidth());
    EXPECT_TRUE (CHitPoint::GetBoundsAt (m_score, 1, 1000, 300).isEmpty());
    std::vector<std::uint8_t> copy;
    EXPECT_TRUE (m_score.GetHitPointAt (0, copy));
    EXPECT_FALSE (m_score.GetHitPointAt (1, copy));
}

// The marker: the title under the marker line, the marker glyph with the
// grid; nothing at all in a part score.
TEST_F (HitPointDrawingTest, MarkerModeAndPartScores)
{
    m_score.AddHitPoint (MakeHitPoint ("Cut", 1000.0));
    m_score.m_settings.timeCode.drawGrid = true;
    EXPECT_TRUE (DrawnBox (0, 0).isEmpty());
    std::vector<CRecordingArtist::TCall> titles;
    for (const auto& call : m_artist.TopLevel())
        if (call.m_name == "TextLeft")
            titles.push_back (call);
    ASSERT_EQ (titles.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (titles[0].m_text, "Cut");
    const auto marks = m_artist.Named ("DrawCharAt");
    ASSERT_FALSE (marks.empty());
    EXPECT_EQ (marks.back().m_args[2], 0xE091);

    CScore main;
    m_score.m_pParent = &main;
    DrawnBox (0, 0);
    EXPECT_TRUE (m_artist.m_calls.empty()) << m_artist.Dump();
    m_score.m_pParent = nullptr;
}

// The time line reaches the hit points through its links once start-up
// installed them: the times in list order.
TEST_F (HitPointDrawingTest, TimeLineLinks)
{
    ASSERT_NE (gTimeLineLinks.getHitPointTimes, nullptr);
    ASSERT_NE (gTimeLineLinks.drawHitPoint, nullptr);
    m_score.AddHitPoint (MakeHitPoint ("a", 1500.7));
    m_score.AddHitPoint (MakeHitPoint ("b", 250.0));
    EXPECT_EQ (gTimeLineLinks.getHitPointTimes (m_score), (std::vector<int> { 1500, 250 }));
    m_score.SetHitPoint (1, MakeHitPoint ("c", 9000.0));
    EXPECT_EQ (gTimeLineLinks.getHitPointTimes (m_score), (std::vector<int> { 1500, 9000 }));
}

// "HitPoints" writes one "Hit" per hit point, reads back the same and
// writes again identically; a score without hit points writes no section.
TEST_F (HitPointDrawingTest, HitPointsSectionRoundTrip)
{
    ASSERT_TRUE (gScoreFileLinks.writeHitPoints);
    ASSERT_TRUE (gScoreFileLinks.readHitPoints);
    juce::XmlElement empty ("Score");
    gScoreFileLinks.writeHitPoints (m_score, empty);
    EXPECT_EQ (empty.getNumChildElements(), 0);

    m_score.AddHitPoint (MakeHitPoint ("Door", 1234.5));
    m_score.AddHitPoint (MakeHitPoint (juce::String::fromUTF8 ("Caf\xc3\xa9"), 98765.0));
    juce::XmlElement first ("Score");
    gScoreFileLinks.writeHitPoints (m_score, first);
    ASSERT_NE (first.getChildByName ("HitPoints"), nullptr);
    EXPECT_EQ (first.getChildByName ("HitPoints")->getIntAttribute ("numItems"), 2);
    CScore read;
    gScoreFileLinks.readHitPoints (read, first);
    ASSERT_EQ (read.GetNumHitPoints(), 2);
    juce::XmlElement second ("Score");
    gScoreFileLinks.writeHitPoints (read, second);
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));
}

// Two untitled hit points in track-bars of an older file join the score's
// list as "Hit 1" and "Hit 2" at the times of their clocks; a titled one
// keeps its title; the track-bars no longer hold them.
TEST_F (HitPointDrawingTest, RepairMovesTrackBarHitPointsIntoTheList)
{
    const struct { int bar; int clock; const char* title; } found[] = {
        { 1, 0, "" }, { 2, 480, "" }, { 3, 960, "Boom" },
    };
    for (const auto& f : found)
    {
        RawItems::TBytes bytes = RawItems::Record (HITPOINT_OBJ, CHitPoint::RECORD_LENGTH, f.clock, 0);
        reinterpret_cast<CHitPoint&> (RawItems::Item (bytes)).SetTitle (f.title);
        RawItems::Fill (*TrkBar (0, f.bar).GetItems(), { bytes });
    }
    // A file read so far has no measure times of its own.
    for (int b = 0; b < m_score.GetNumBars(); ++b)
        m_score.GetBar (b)->m_smpteTime = 0;
    ScoreRepairs::RepairItems (m_score, 1, 8);
    ASSERT_EQ (m_score.GetNumHitPoints(), 3);
    const char* titles[] = { "Hit 1", "Hit 2", "Boom" };
    for (int n = 0; n < 3; ++n)
    {
        CHitPoint point;
        const std::vector<std::uint8_t> record = m_score.GetHitPoint (n);
        ASSERT_EQ (record.size(), sizeof (CHitPoint));
        std::memcpy (static_cast<void*> (&point), record.data(), sizeof (CHitPoint));
        EXPECT_EQ (point.GetTitle(), juce::String (titles[n])) << n;
        EXPECT_NEAR (point.m_videoPosition, m_score.GetClockTime (found[n].bar, found[n].clock), 0.5) << n;
        EXPECT_FALSE (point.IsMarkedDeleted());
    }
    EXPECT_GT (m_score.GetClockTime (3, 960), 0.0);
    for (const auto& f : found)
        for (CBarItem* item : TrkBar (0, f.bar).GetItems()->GetLiveRecords())
            EXPECT_NE (item->m_type, HITPOINT_OBJ);
}
