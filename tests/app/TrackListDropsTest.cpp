// Instruments of the library dropped on the track view's list: where a
// drop goes (onto a track, before it, appended), the channel it plays on,
// the sources and scores that are refused, and the main view's list taking
// a drop. The library's choice and the track operations are stand-ins that
// record what they are asked.

#include "app/CMainView.h"
#include "app/CTrackViewContainer.h"
#include "app/PageDrops.h"
#include "app/TrackListDrops.h"
#include "commands/CurrentScore.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/MainViewFixture.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CTrackList.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace
{
    // What the stand-in track operations were asked.
    struct TAsked
    {
        bool change = false;
        int track = -1;
        int channel = -1;
        bool below = false;
    };

    // The library offers a device; the operations record their requests.
    void StandInLibrary (int device, std::vector<TAsked>& asked)
    {
        gPageDropLinks.libraryInstrument = [device] {
            TInstrumentRequest request;
            request.device = device;
            request.channel = 9;
            return std::optional<TInstrumentRequest> (request);
        };
        gPageDropLinks.changeTrackDevice = [&asked] (const TInstrumentRequest& request) {
            asked.push_back ({ true, request.track, request.channel, false });
        };
        gPageDropLinks.insertTrack = [&asked] (const TInstrumentRequest& request, bool below) {
            asked.push_back ({ false, request.track, request.channel, below });
        };
    }

    juce::DragAndDropTarget::SourceDetails Drop (const char* description, int y)
    {
        return { juce::var (description), nullptr, { 150, y } };
    }

    class TrackListDropsTest : public TaskFixture::TTaskTest
    {
    protected:
        // Three tracks of 44-pixel rows: tracks 0 and 1 on MIDI device 5,
        // channels 0 and 1, track 2 on device 7; the list hands its drops on
        // as the track view does.
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 3, 4, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 } });
            for (int t = 0; t < 3; ++t)
            {
                CTrack& track = *m_score.GetTrack (t);
                track.m_trackListHeight = 44;
                track.m_voices[0].deviceId = t < 2 ? 5 : 7;
                track.m_voices[0].channel = static_cast<std::int8_t> (t);
            }
            m_list.setSize (280, 3 * 44 + 10000);
            m_list.m_acceptsInstrument = [] { return TrackListTakesInstrument(); };
            m_list.m_dropInstrument = [] (const TInstrumentDropPlace& place) { DropInstrumentOnTrackList (place); };
            m_list.UpdateCells();
        }

        CScore m_score;
        CTrackList m_list;
        std::vector<TAsked> m_asked;
    };
}

// Rows walked from the top: the first third of a row inserts before it (its
// boundary itself is on the track), the middle third is the track, the last
// third belongs to the next row; below all rows the new track is appended.
TEST_F (TrackListDropsTest, DropPlaceByThirdsOfTheRows)
{
    StandInLibrary (5, m_asked);
    struct TCase
    {
        int y;
        TAsked asked;
    };
    const TCase cases[] = {
        { 0, { false, 0, 2, false } },         // top third of the first row: a new track at 0
        { 14, { true, 0, 0, false } },         // exactly on the first third's boundary: onto track 0
        { 44 + 29, { true, 1, 1, false } },    // last pixel of track 1's middle third
        { 44 + 30, { false, 2, 2, false } },   // its last third: before track 2
        { 88 + 22, { true, 2, 2, false } },    // track 2 plays on device 7: a free channel of 5
        { 3 * 44 + 5, { false, 2, 2, true } }, // below every row: after the last
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.y);
        m_asked.clear();
        ASSERT_TRUE (m_list.isInterestedInDragSource (Drop ("InstrumentDrop", c.y)));
        m_list.itemDropped (Drop ("InstrumentDrop", c.y));
        ASSERT_EQ (m_asked.size(), 1u);
        EXPECT_EQ (m_asked[0].change, c.asked.change);
        EXPECT_EQ (m_asked[0].track, c.asked.track);
        EXPECT_EQ (m_asked[0].channel, c.asked.channel);
        EXPECT_EQ (m_asked[0].below, c.asked.below);
    }
}

// The channel by device id: the track's own channel for its MIDI device,
// else the device's first free channel; plug-in instruments channel 0;
// graph nodes their first free channel too.
TEST_F (TrackListDropsTest, ChannelByDevice)
{
    struct TCase
    {
        int device;
        TInstrumentDropPlace place;
        int channel;
    };
    const TCase cases[] = {
        { 5, { 1, true }, 1 },    { 5, { 2, true }, 2 },    { 5, { 0, false }, 2 },
        { 7, { 2, true }, 2 },    { 7, { 0, true }, 0 },    { 2100, { 2, true }, 0 },
        { 3001, { 0, true }, 0 }, { 12, { 3, false }, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.device);
        TInstrumentRequest request;
        request.device = c.device;
        EXPECT_EQ (InstrumentDropChannel (request, c.place), c.channel);
    }

    // Every channel of device 5 taken: channel 0.
    for (int t = 0; t < 3; ++t)
    {
        CTrack& track = *m_score.GetTrack (t);
        track.m_numVoices = static_cast<decltype (track.m_numVoices)> (std::min (6, CTrack::NUM_VOICES));
        for (int v = 0; v < track.m_numVoices; ++v)
        {
            track.m_voices[v].deviceId = 5;
            track.m_voices[v].channel = static_cast<std::int8_t> ((t * track.m_numVoices + v) % 16);
        }
    }
    ASSERT_EQ (PageDrops::FindFreeChannel (5), -1);
    TInstrumentRequest request;
    request.device = 5;
    EXPECT_EQ (InstrumentDropChannel (request, { 0, false }), 0);
}

// Other sources, a part score, and a library or operations not there are
// refused, and a refused drop asks nothing; the row light follows the
// pointer's middle third and goes out when the drag leaves.
TEST_F (TrackListDropsTest, RefusedDropsAskNothing)
{
    EXPECT_FALSE (m_list.isInterestedInDragSource (Drop ("InstrumentDrop", 60))) << "no library yet";
    StandInLibrary (5, m_asked);
    EXPECT_FALSE (m_list.isInterestedInDragSource (Drop ("FrameDrop", 60)));
    m_list.itemDropped (Drop ("FrameDrop", 60));
    EXPECT_TRUE (m_asked.empty());

    m_list.itemDragMove (Drop ("InstrumentDrop", 44 + 22));
    EXPECT_TRUE (m_list.GetCell (1).m_dropHighlight);
    EXPECT_FALSE (m_list.GetCell (0).m_dropHighlight);
    m_list.itemDragMove (Drop ("InstrumentDrop", 44 + 40));
    EXPECT_FALSE (m_list.GetCell (1).m_dropHighlight) << "the last third lights nothing";
    m_list.itemDragMove (Drop ("InstrumentDrop", 22));
    m_list.itemDragExit (Drop ("InstrumentDrop", 22));
    EXPECT_FALSE (m_list.GetCell (0).m_dropHighlight);

    CScore part;
    TaskFixture::Build (part, 3, 4, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 } });
    {
        TaskFixture::TShownPart shown (m_score, part);
        ASSERT_TRUE (gScore->IsPartScore());
        EXPECT_FALSE (m_list.isInterestedInDragSource (Drop ("InstrumentDrop", 60)));
        m_list.itemDropped (Drop ("InstrumentDrop", 60));
        EXPECT_TRUE (m_asked.empty());
    }
}

namespace
{
    class TrackListDropsInViewTest : public MainViewFixture
    {
    };
}

// The main view's track list hands a drop on its first track to the track
// operations.
TEST_F (TrackListDropsInViewTest, MainViewsListTakesTheDrop)
{
    std::vector<TAsked> asked;
    StandInLibrary (0, asked);
    m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
    CTrackList& list = m_view->GetTrackViewContainer().m_list;
    ASSERT_GT (gScore->GetNumTracks(), 0);
    const int height = gScore->GetTrack (0)->m_trackListHeight;
    ASSERT_TRUE (list.isInterestedInDragSource (Drop ("InstrumentDrop", height / 2)));
    list.itemDropped (Drop ("InstrumentDrop", height / 2));
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_TRUE (asked[0].change);
    EXPECT_EQ (asked[0].track, 0);
}
