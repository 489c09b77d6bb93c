// The track view's data area with the mouse: selecting whole track-bars,
// dragging them to another measure ("Move Measures", one undo step) or
// copying them with Ctrl, presses during playback, Shift double clicks,
// rubber bands, and painting and presses without anything to show.

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "render/CArtist.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/CTrackData.h"
#include "ui/graphic/CTrackViewPort.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace
{
    using juce::ModifierKeys;

    constexpr int BAR_WIDTH = 192; // a 4/4 measure at zoom 20
    constexpr int ROW = 44;

    class TrackDataTest : public TaskFixture::TTaskTest
    {
    protected:
        // Three tracks of eight measures, a whole note in most track-bars,
        // shown in a 1400 x 400 window at zoom 20.
        void Show()
        {
            TaskFixture::Build (m_score, 3, 8,
                                { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 1, 1, 0, WHOLE_NOTE_INDEX, 74 },
                                  { 1, 2, 0, WHOLE_NOTE_INDEX, 76 }, { 1, 3, 0, WHOLE_NOTE_INDEX, 77 },
                                  { 1, 5, 0, WHOLE_NOTE_INDEX, 79 }, { 2, 2, 0, WHOLE_NOTE_INDEX, 81 } });
            m_port.SetParts (&m_data, nullptr);
            m_port.setBounds (0, 0, 1400, 400);
            m_data.setSize (0, GetTotalTrackHeight());
            m_port.SetHorizontalZoom (CTrackViewPort::DEFAULT_ZOOM, 0);
        }

        void TearDown() override
        {
            gPlaying = false;
            m_port.SetParts (nullptr, nullptr);
            TaskFixture::TTaskTest::TearDown();
        }

        // The middle of a track-bar's block.
        static juce::Point<int> Centre (int track, int bar)
        {
            return { 2 + bar * BAR_WIDTH + BAR_WIDTH / 2, track * ROW + ROW / 2 };
        }

        void Press (juce::Point<int> at, ModifierKeys mods = ModifierKeys::leftButtonModifier, int clicks = 1)
        {
            m_press = at;
            m_data.mouseDown (MouseEvents::At (m_data, at, mods, clicks));
        }

        void Drag (juce::Point<int> to, ModifierKeys mods = ModifierKeys::leftButtonModifier)
        {
            m_data.mouseDrag (MouseEvents::At (m_data, to, mods, 1, m_press));
        }

        void Release (juce::Point<int> at, ModifierKeys mods = {}, int clicks = 1)
        {
            m_data.mouseUp (MouseEvents::At (m_data, at, mods, clicks, m_press));
        }

        // A double click on a block: its track-bar selected whole.
        void SelectBlock (int track, int bar)
        {
            Press (Centre (track, bar), ModifierKeys::leftButtonModifier, 2);
            Release (Centre (track, bar), {}, 2);
        }

        // The pitches of the live notes of a track-bar.
        std::vector<int> Pitches (int track, int bar)
        {
            std::vector<int> pitches;
            for (CBarItem* item : m_score.GetTrkBar (track, bar)->GetItems()->GetLiveRecords())
                if (item->IsNote())
                    pitches.push_back (reinterpret_cast<CRawNote*> (item)->m_firstPart.m_pitch);
            return pitches;
        }

        bool Marked (int track, int bar) { return m_score.GetTrkBar (track, bar)->IsAnyStaffSelected(); }

        CScore m_score;
        CTrackData m_data;
        CTrackViewPort m_port;
        juce::Point<int> m_press;
    };
}

// A double click marks the block's track-bar whole and the block list
// holds its area.
TEST_F (TrackDataTest, DoubleClickSelectsTheTrackBar)
{
    Show();
    SelectBlock (1, 2);
    EXPECT_TRUE (Marked (1, 2));
    EXPECT_FALSE (Marked (1, 1));
    EXPECT_GT (CSelect::Of (m_score).m_numSelected, 0);
    m_data.BuildBlockList();
    ASSERT_EQ (m_data.GetBlockList().size(), 1u);
    EXPECT_EQ (m_data.GetBlockList()[0], juce::Rectangle<int> (2 + 2 * BAR_WIDTH, ROW, BAR_WIDTH, ROW));
}

// The selected block of track 1, measure 2 dragged onto measure 5: one
// "Move Measures" that Undo takes back and Redo does again.
TEST_F (TrackDataTest, DraggingASelectedBlockMovesItsMeasure)
{
    Show();
    SelectBlock (1, 2);
    const auto drop = Centre (1, 5);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        Press (Centre (1, 2));
        Drag (Centre (1, 3));
        EXPECT_TRUE (m_data.IsMoving());
        Drag (drop);
        EXPECT_EQ (m_data.GetDragRect(), juce::Rectangle<int> (2 + 5 * BAR_WIDTH, ROW, BAR_WIDTH, ROW));
        Release (drop);
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Move Measures");
    EXPECT_EQ (Pitches (1, 5), std::vector<int> { 76 });
    EXPECT_TRUE (Pitches (1, 2).empty()) << "the measure moved away holds no notes";
    EXPECT_TRUE (m_data.GetDragRect().isEmpty());
    EXPECT_FALSE (m_data.IsMoving());
}

// Ctrl held at the release pastes a copy: the measure keeps its notes.
TEST_F (TrackDataTest, CtrlAtTheReleaseCopiesTheMeasure)
{
    Show();
    SelectBlock (1, 2);
    const auto drop = Centre (1, 5);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        Press (Centre (1, 2));
        Drag (Centre (1, 3));
        Drag (drop, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier));
        Release (drop, ModifierKeys::ctrlModifier);
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Paste");
    EXPECT_EQ (Pitches (1, 5), std::vector<int> { 76 });
    EXPECT_EQ (Pitches (1, 2), std::vector<int> { 76 }) << "a copy leaves the measure as it was";
}

// A block still marked while the selection counts nothing carries nothing:
// no copy, no move, nothing filed.
TEST_F (TrackDataTest, DragOnAMarkedBlockOfAnEmptySelectionDoesNothing)
{
    Show();
    m_score.GetTrkBar (1, 2)->SetStaffSelected (CTrkBar::ALL_STAVES, 1);
    CSelect::Of (m_score).Reset();
    Press (Centre (1, 2));
    Drag (Centre (1, 5));
    EXPECT_FALSE (m_data.IsMoving());
    EXPECT_TRUE (m_data.GetDragRect().isEmpty());
    Release (Centre (1, 5));
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (Pitches (1, 5), std::vector<int> { 79 });
}

// A move whose outline meets no shown track-bar (dropped below the rows)
// files nothing and clears the outline.
TEST_F (TrackDataTest, MoveMeetingNoTrackBarFilesNothing)
{
    Show();
    SelectBlock (1, 2);
    Press (Centre (1, 2));
    Drag (Centre (1, 3));
    const juce::Point<int> below { Centre (1, 2).x, 3 * ROW + 200 };
    Drag (below);
    Release (below);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_TRUE (m_data.GetDragRect().isEmpty());
    EXPECT_FALSE (m_data.IsMoving());
    EXPECT_EQ (Pitches (1, 2), std::vector<int> { 76 });
}

// During playback a press moves the cursor and keeps the selection.
TEST_F (TrackDataTest, PressDuringPlaybackKeepsTheSelection)
{
    Show();
    SelectBlock (1, 2);
    gPlaying = true;
    Press (Centre (2, 6));
    Release (Centre (2, 6));
    EXPECT_EQ (m_score.GetContext().m_track, 2);
    EXPECT_EQ (m_score.GetContext().m_measure, 6);
    EXPECT_TRUE (Marked (1, 2));
    gPlaying = false;

    Press (Centre (2, 6));
    Release (Centre (2, 6));
    EXPECT_FALSE (Marked (1, 2)) << "stopped, a plain click deselects";
}

// A Shift double click on empty space extends the region from the measure
// double-clicked before.
TEST_F (TrackDataTest, ShiftDoubleClickExtendsTheRegion)
{
    Show();
    SelectBlock (1, 1);
    const auto empty = Centre (1, 4); // measure 4 of track 1 holds only a rest
    const ModifierKeys shift (ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier);
    Press (empty, shift, 2);
    Release (empty, ModifierKeys::shiftModifier, 2);
    for (int bar = 0; bar < 8; ++bar)
        EXPECT_EQ (Marked (1, bar), bar >= 1 && bar <= 4) << "measure " << bar;
}

// A rubber band selects whole the track-bars with music it meets; a band
// without Shift or Ctrl replaces the selection.
TEST_F (TrackDataTest, RubberBandSelectsTheBlocksWithMusic)
{
    Show();
    SelectBlock (0, 0);
    Press (Centre (1, 1) - juce::Point<int> { 20, 10 });
    Drag (Centre (2, 4));
    EXPECT_FALSE (m_data.GetDragRect().isEmpty());
    Release (Centre (2, 4));
    EXPECT_TRUE (m_data.GetDragRect().isEmpty());

    struct TCase
    {
        int track, bar;
        bool marked;
    };
    const TCase cases[] = { { 0, 0, false }, { 1, 1, true }, { 1, 2, true }, { 1, 3, true },
                            { 1, 4, false }, { 2, 2, true }, { 2, 3, false }, { 1, 5, false } };
    for (const auto& c : cases)
        EXPECT_EQ (Marked (c.track, c.bar), c.marked) << "track " << c.track << ", measure " << c.bar;
}

// Without a score, tracks or measures nothing is painted and the mouse
// changes nothing.
TEST_F (TrackDataTest, NothingWithoutScoreTracksOrMeasures)
{
    m_data.setSize (300, 100);
    for (CScore* score : { static_cast<CScore*> (nullptr), &m_score })
    {
        gScore = score;
        juce::Image image (juce::Image::ARGB, 300, 100, true);
        {
            juce::Graphics g (image);
            m_data.paint (g);
        }
        bool blank = true;
        for (int y = 0; y < 100 && blank; ++y)
            for (int x = 0; x < 300 && blank; ++x)
                blank = image.getPixelAt (x, y).getAlpha() == 0;
        EXPECT_TRUE (blank) << (score == nullptr ? "no score" : "an empty score");

        Press ({ 50, 20 });
        Drag ({ 150, 60 });
        EXPECT_TRUE (m_data.GetDragRect().isEmpty());
        Release ({ 150, 60 });
    }
}

// The play line stands at the measure's clock while playback runs and
// goes when playback ends.
TEST_F (TrackDataTest, PlayLineFollowsThePlayPosition)
{
    Show();
    m_port.addToDesktop (0);
    m_port.setVisible (true);
    m_data.SetPlayPosition (3, 960);
    ASSERT_TRUE (m_data.HasPlayLine());
    EXPECT_EQ (m_data.GetPlayLineBounds(), juce::Rectangle<int> (2 + 3 * BAR_WIDTH + BAR_WIDTH / 2, 0, 1, m_data.getHeight()));
    m_data.SetPlayPosition (-1, 0);
    EXPECT_FALSE (m_data.HasPlayLine());
    m_port.removeFromDesktop();
}
