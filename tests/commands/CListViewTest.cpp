// The event list window: the header and the list of the current
// track-bar drawn through a recording artist, a picture of both written
// beside the test program, and the window hidden by its close button and
// shown again by the Shift+F11 operation under Xvfb.

#include "commands/CListHeader.h"
#include "commands/CListMainView.h"
#include "commands/CListView.h"
#include "commands/CListWnd.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
    class CListViewTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gArtist = &m_artist;
        }
        void TearDown() override
        {
            gArtist = &gScreenArtist;
            TaskFixture::TTaskTest::TearDown();
        }

        CRecordingArtist m_artist;
    };

    // A measure with a chord of three notes, rests after it and a clef at
    // the third beat, current in its score.
    void BuildListedBar (CScore& score)
    {
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 64, true },
                                           { 0, 0, 0, QUARTER_NOTE_INDEX, 67, true } });
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        RawItems::TBytes clef = RawItems::Clef (960, score.GetBar (0)->ClockToPos (960, true), 0);
        trkBar.InsertItem (RawItems::Item (clef), false);
        score.SetCurPosition (0, 0, 0, -1);
    }

    // The calls of a name at a baseline.
    std::vector<CRecordingArtist::TCall> CallsAt (const CRecordingArtist& artist, const std::string& name, double x, double y)
    {
        std::vector<CRecordingArtist::TCall> found;
        for (const auto& call : artist.Named (name))
            if (call.m_args.size() >= 2 && call.m_args[0] == x && call.m_args[1] == y)
                found.push_back (call);
        return found;
    }

    // The x positions of the vertical lines drawn.
    std::set<int> VerticalLines (const CRecordingArtist& artist)
    {
        std::set<int> xs;
        for (const auto& call : artist.Named ("DrawThickLine"))
            if (call.m_args.size() >= 4 && call.m_args[0] == call.m_args[2])
                xs.insert (static_cast<int> (call.m_args[0]));
        return xs;
    }
}

// A chord takes three rows, its type, slot, voice and staff on the first
// only; each row shows its head's pitch; the column lines stand at their
// eight places.
TEST_F (CListViewTest, ChordRowsAndColumnLines)
{
    CScore score;
    BuildListedBar (score);
    CListView::PaintList (false);

    const auto types = CallsAt (m_artist, "TextLeft", 3, 11);
    ASSERT_EQ (types.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (types[0].m_text, "Note");
    const char* pitches[] = { "(60)", "(64)", "(67)" };
    for (int n = 0; n < 3; ++n)
    {
        const double y = 11 + 12 * n;
        const auto names = CallsAt (m_artist, "TextLeft", 406, y);
        ASSERT_EQ (names.size(), 1u) << "row " << n;
        EXPECT_TRUE (names[0].m_text.endsWith (pitches[n])) << names[0].m_text;
        EXPECT_EQ (CallsAt (m_artist, "DrawNumberCentred", 290, y).size(), n == 0 ? 1u : 0u) << "voice, row " << n;
        EXPECT_EQ (CallsAt (m_artist, "DrawNumberCentred", 258, y).size(), n == 0 ? 1u : 0u) << "staff, row " << n;
        EXPECT_EQ (CallsAt (m_artist, "TextCentred", 122, y).size(), 1u) << "position, row " << n;
    }
    // The next item starts 14 below the chord's last row; the clef is listed.
    EXPECT_EQ (CallsAt (m_artist, "TextLeft", 3, 35 + 14).size(), 1u);
    bool clefListed = false;
    for (const auto& call : m_artist.Named ("TextLeft"))
        clefListed = clefListed || (call.m_args[0] == 3 && call.m_text == "Clef");
    EXPECT_TRUE (clefListed) << m_artist.Dump();
    EXPECT_EQ (VerticalLines (m_artist), (std::set<int> { 100, 210, 242, 274, 306, 338, 370, 402 }));
}

// The header's labels and the column lines on its lower half; without a
// score only the background and the middle line.
TEST_F (CListViewTest, HeaderLabels)
{
    CScore score;
    BuildListedBar (score);
    CListHeader::PaintHeader (800, 30);
    juce::StringArray labels;
    for (const auto& call : m_artist.TopLevel())
        if (call.m_name == "TextLeft" && call.m_args[1] == 12)
            labels.add (call.m_text.upToFirstOccurrenceOf ("= ", true, false));
    EXPECT_EQ (labels.joinIntoString ("|"), "PixWidth = |LogWidth = |BCWidth = |TotalClocks = |Space Width = ");
    EXPECT_EQ (VerticalLines (m_artist), (std::set<int> { 100, 210, 242, 274, 306, 338, 370, 402 }));

    m_artist.Clear();
    gScore = nullptr;
    CListHeader::PaintHeader (800, 30);
    EXPECT_TRUE (m_artist.Named ("TextLeft").empty());
    EXPECT_EQ (m_artist.Named ("DrawThickLine").size(), 1u);
    EXPECT_EQ (m_artist.Named ("FillRectF").size(), 1u);
}

// Positions as beat and clock; a cut-time measure counts half beats.
TEST_F (CListViewTest, PositionsCountBeats)
{
    struct TCase { int clock; int beat; const char* text; };
    const TCase cases[] = { { 0, 480, "001:000" }, { 720, 480, "002:240" }, { 960, 480, "003:000" }, { 1919, 960, "002:959" } };
    for (const TCase& c : cases)
        EXPECT_EQ (CListView::FormatPosition (c.clock, c.beat), c.text);

    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, HALF_NOTE_INDEX, 60 }, { 0, 0, 960, HALF_NOTE_INDEX, 62 } });
    score.GetBar (0)->m_meter.Init (TMeter::KIND_CUT_TIME, false);
    score.SetCurPosition (0, 0, 0, -1);
    CListView::PaintList (false);
    juce::StringArray positions;
    for (const auto& call : m_artist.Named ("TextCentred"))
        if (call.m_args[0] == 122)
            positions.add (call.m_text);
    EXPECT_EQ (positions.joinIntoString (" "), "001:000 003:000");
}

// The window's picture, its close button and the Shift+F11 operation.
TEST_F (CListViewTest, WindowHidesAndShowsAgain)
{
    CScore score;
    BuildListedBar (score);
    gArtist = &gScreenArtist;
    {
        CListMainView view;
        view.setSize (800, 400);
        juce::Image image (juce::Image::ARGB, 800, 400, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        view.paintEntireComponent (g, true);
        EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "EventList.png"));
    }

    CListWnd window;
    EXPECT_EQ (window.getName(), "List Window");
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (800, 100, 800, 400));
    EXPECT_EQ (window.getContentComponent(), &window.m_content);
    EXPECT_TRUE (ToggleEventListWindow());
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.m_content.m_header.getHeight(), 30);
    EXPECT_EQ (window.m_content.m_list.getY(), 30);
    window.closeButtonPressed();
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (gEventListWindow, &window);
    EXPECT_TRUE (ToggleEventListWindow());
    EXPECT_TRUE (window.isVisible());
    EXPECT_FALSE (ToggleEventListWindow());
    EXPECT_FALSE (window.isVisible());
}
