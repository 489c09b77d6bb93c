// The track list: which cells show, the three layouts by row height, the
// solo rule of the mute buttons, the volume and pan controls, and
// reordering tracks by dragging a row ("Reorder Tracks", one undo step).

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CTrackList.h"
#include "ui/graphic/CTrackListCell.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace
{
    using juce::ModifierKeys;

    class TrackListTest : public TaskFixture::TTaskTest
    {
    protected:
        // Three tracks of eight measures, each track named by its number.
        void Show (CScore& score)
        {
            TaskFixture::Build (score, 3, 8,
                                { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 1, 0, 0, WHOLE_NOTE_INDEX, 74 },
                                  { 2, 0, 0, WHOLE_NOTE_INDEX, 76 } });
            for (int t = 0; t < 3; ++t)
                score.GetTrack (t)->m_voices[0].volume = static_cast<std::int8_t> (100 + t);
            m_list.setSize (280, 3 * 44 + 10000);
            m_list.UpdateCells();
        }

        // The tracks' volumes, standing for their order.
        std::vector<int> Order (CScore& score)
        {
            std::vector<int> order;
            for (int t = 0; t < score.GetNumTracks(); ++t)
                order.push_back (score.GetTrack (t)->GetVoiceVolume (0));
            return order;
        }

        // A row pressed and dragged by dy pixels, then released.
        void DragRow (int track, int dy)
        {
            const juce::Point<int> press { 150, track * 44 + 22 };
            const juce::Point<int> to = press + juce::Point<int> { 0, dy };
            m_list.mouseDown (MouseEvents::At (m_list, press, ModifierKeys::leftButtonModifier));
            m_list.mouseDrag (MouseEvents::At (m_list, to, ModifierKeys::leftButtonModifier, 1, press));
            m_list.mouseUp (MouseEvents::At (m_list, to, {}, 1, press));
        }

        CScore m_score;
        CTrackList m_list;
    };
}

// Three tracks show cells 0..2 and hide the other 125, each as high as
// its track's row.
TEST_F (TrackListTest, OneCellShowsForEachTrack)
{
    Show (m_score);
    for (int j = 0; j < CTrackList::NUM_CELLS; ++j)
        EXPECT_EQ (m_list.GetCell (j).isVisible(), j < 3) << "cell " << j;
    m_score.GetTrack (1)->m_trackListHeight = 60;
    m_list.UpdateCells();
    EXPECT_EQ (m_list.GetCellArea (1), juce::Rectangle<int> (0, 44, 280, 60));
    EXPECT_EQ (m_list.GetCellArea (2).getY(), 104);
}

// Above 40 pixels the knob and slider show; from 33 to 40 only the buttons;
// at 32 and below no device or channel button either.
TEST_F (TrackListTest, RowHeightChoosesTheCellsLayout)
{
    Show (m_score);
    struct TCase
    {
        int height;
        bool knobAndSlider;
        bool buttons;
    };
    for (const auto& c : { TCase { 41, true, true }, TCase { 40, false, true }, TCase { 33, false, true },
                           TCase { 32, false, false }, TCase { 20, false, false } })
    {
        CTrackListCell& cell = m_list.GetCell (0);
        cell.setSize (280, c.height);
        EXPECT_EQ (cell.m_pan.isVisible(), c.knobAndSlider) << c.height;
        EXPECT_EQ (cell.m_volume.isVisible(), c.knobAndSlider) << c.height;
        EXPECT_EQ (! cell.m_channel.getBounds().isEmpty(), c.buttons) << c.height;
        EXPECT_EQ (! cell.m_device.getBounds().isEmpty(), c.buttons) << c.height;
        EXPECT_FALSE (cell.m_mute.getBounds().isEmpty()) << c.height;
        EXPECT_FALSE (cell.m_program.isVisible()) << "no plug-in; " << c.height;
    }
}

// A soloed track shows every other track's mute button pressed, and its
// own released.
TEST_F (TrackListTest, SoloShowsTheOtherTracksMuted)
{
    Show (m_score);
    m_score.GetTrack (1)->SetSolo (-1, true);
    m_list.UpdateCells();
    EXPECT_TRUE (m_list.GetCell (0).m_mute.getToggleState());
    EXPECT_FALSE (m_list.GetCell (1).m_mute.getToggleState());
    EXPECT_TRUE (m_list.GetCell (1).m_solo.getToggleState());
    EXPECT_TRUE (m_list.GetCell (2).m_mute.getToggleState());

    m_score.GetTrack (1)->SetSolo (-1, false);
    m_score.GetTrack (2)->SetMute (-1, true);
    m_list.UpdateCells();
    EXPECT_FALSE (m_list.GetCell (0).m_mute.getToggleState());
    EXPECT_TRUE (m_list.GetCell (2).m_mute.getToggleState());
}

// The slider sends volume to the track; a controller changed elsewhere
// moves the cell's controls only.
TEST_F (TrackListTest, VolumeAndPanFollowTheTrack)
{
    Show (m_score);
    m_list.GetCell (1).m_volume.setValue (77, juce::sendNotificationSync);
    EXPECT_EQ (m_score.GetTrack (1)->GetVoiceVolume (0), 77);
    m_list.GetCell (2).m_pan.setValue (20, juce::sendNotificationSync);
    EXPECT_EQ (m_score.GetTrack (2)->GetVoicePan (0), 20);

    const int pan = m_score.GetTrack (0)->GetVoicePan (0);
    m_list.ShowCellController (0, 10, 100);
    EXPECT_EQ (static_cast<int> (m_list.GetCell (0).m_pan.getValue()), 100);
    EXPECT_EQ (m_score.GetTrack (0)->GetVoicePan (0), pan) << "the track holds what it held";
    m_list.ShowCellController (0, 7, 50);
    EXPECT_EQ (static_cast<int> (m_list.GetCell (0).m_volume.getValue()), 50);
}

// Row 2 dragged above row 0 files "Reorder Tracks" with the same result as
// the score's own track move, and Undo gives the order back.
TEST_F (TrackListTest, DraggingARowReordersTheTracks)
{
    Show (m_score);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { DragRow (2, -2 * 44); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Reorder Tracks");
    EXPECT_EQ (Order (m_score), (std::vector<int> { 102, 100, 101 }));

    CScore moved;
    Show (moved);
    moved.MoveTrack (2, 0);
    EXPECT_EQ (TaskFixture::Capture (m_score).fileText, TaskFixture::Capture (moved).fileText);
}

// A drop above the first row's top leaves the order and files nothing.
TEST_F (TrackListTest, DropAboveTheFirstRowFilesNothing)
{
    Show (m_score);
    DragRow (1, -44 - 40);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (Order (m_score), (std::vector<int> { 100, 101, 102 }));
}

// The strip of a dragged row shows on its host (the main view) over the
// pressed row, as wide as the host less 32; it follows the pointer
// vertically only and stops 40 pixels above the list; at the release it
// leaves the host and its middle, taken back into the list, decides the
// drop.
TEST_F (TrackListTest, DragStripMovesOnItsHostWithinItsLimits)
{
    Show (m_score);
    juce::Component host;
    host.setSize (900, 700);
    host.addAndMakeVisible (m_list);
    m_list.setTopLeftPosition (10, 100);
    m_list.m_pStripHost = &host;

    const juce::Point<int> press { 150, 44 + 22 };
    m_list.mouseDown (MouseEvents::At (m_list, press, ModifierKeys::leftButtonModifier));
    m_list.mouseDrag (MouseEvents::At (m_list, press + juce::Point<int> (70, 10), ModifierKeys::leftButtonModifier, 1, press));
    ASSERT_EQ (m_list.m_dragStrip.getParentComponent(), &host);
    EXPECT_EQ (m_list.m_dragStrip.getBounds(), juce::Rectangle<int> (10, 100 + 44 + 10, 900 - 32, 44)) << "sideways moves are kept out";

    m_list.mouseDrag (MouseEvents::At (m_list, press + juce::Point<int> (0, -500), ModifierKeys::leftButtonModifier, 1, press));
    EXPECT_EQ (m_list.m_dragStrip.getY(), 100 - 40) << "no higher than 40 pixels above the list";

    const juce::Point<int> to = press + juce::Point<int> (0, 44);
    m_list.mouseDrag (MouseEvents::At (m_list, to, ModifierKeys::leftButtonModifier, 1, press));
    m_list.mouseUp (MouseEvents::At (m_list, to, {}, 1, press));
    EXPECT_EQ (m_list.m_dragStrip.getParentComponent(), nullptr);
    EXPECT_EQ (Order (m_score), (std::vector<int> { 100, 102, 101 }));
    host.removeChildComponent (&m_list);
}
