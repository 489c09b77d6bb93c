// A track list cell on a real engine with the in-tree plug-ins: the program
// button of a plug-in with programs and its menu, the output device button's
// menu ("Change Track's Instrument", one undo step), and the instrument
// picture by row height with the double click that opens the plug-in's
// editor.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/PluginMenus.h"
#include "commands/TrackMixerOps.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/FakeAudioSystem.h"
#include "support/LoopUntil.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "support/TestAudioEngine.h"
#include "ui/graphic/CTrackList.h"
#include "ui/graphic/CTrackListCell.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace
{
    // Every item of a menu and its submenus: id -> (text, ticked).
    void ReadCellMenu (const juce::PopupMenu& menu, std::map<int, std::pair<juce::String, bool>>& items)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
                ReadCellMenu (*item.subMenu, items);
            else if (item.itemID != 0)
                items[item.itemID] = { item.text, item.isTicked };
        }
    }

    // Three tracks of two measures on the engine's score graph: track 0 on
    // the first built-in player, track 1 on the test player (three
    // programs), track 2 on the test synth (none). Port 2 is "B".
    class TrackListCellTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            TestAudioEngine::Start (m_system, "tracklistcell", true);
            CAlert::StartRecording();
            m_playerK = TestAudioEngine::ListTestInstruments();
            ASSERT_GE (m_playerK, 0);

            TaskFixture::Build (m_score, 3, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 } });
            m_score.GetTrack (0)->SetupPlayer (0, 0, 0, -1);
            m_score.GetTrack (1)->SetupPlayer (2000 + m_playerK, 0, 0, -1);
            m_score.GetTrack (2)->SetupPlayer (2000 + 1 - m_playerK, 0, 0, -1);
            ASSERT_NE (m_score.GetTrack (1)->m_voices[0].pluginIndex, -1);
            ASSERT_NE (m_score.GetTrack (2)->m_voices[0].pluginIndex, -1);
            m_list.setSize (280, 3 * 44 + 10000);
            m_list.UpdateCells();
        }

        void TearDown() override
        {
            gScore = gMainScore = nullptr;
            ResetProgramGlobals();
        }

        // The menu the cell shows answered with an item's id when the menu
        // holds it (0: dismissed); the items shown are kept.
        void AnswerMenu (int answer)
        {
            gPluginMenuLinks.showMenu = [this, answer] (const juce::PopupMenu& menu, juce::Component*) {
                m_shown.clear();
                ReadCellMenu (menu, m_shown);
                return m_shown.count (answer) != 0 ? answer : 0;
            };
        }

        FakeAudioSystem m_system { { "B" } };
        CScore m_score;
        CTrackList m_list;
        int m_playerK = 0;
        std::map<int, std::pair<juce::String, bool>> m_shown;
    };
}

// The program button shows the current program's number with its name as
// the tooltip, only for a plug-in with programs; its menu lists them with
// the current one ticked, a choice makes that program current and a
// dismissed menu changes nothing.
TEST_F (TrackListCellTest, ProgramButtonOnlyForAPluginWithPrograms)
{
    CTrackListCell& player = m_list.GetCell (1);
    EXPECT_FALSE (m_list.GetCell (0).m_program.isVisible()) << "built-in player";
    EXPECT_FALSE (m_list.GetCell (2).m_program.isVisible()) << "plug-in without programs";
    ASSERT_TRUE (player.m_program.isVisible());
    EXPECT_EQ (player.m_program.getButtonText(), "1");
    EXPECT_EQ (player.m_program.getTooltip(), "Legato Strings");

    AnswerMenu (3);
    player.m_program.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    const std::map<int, std::pair<juce::String, bool>> expected { { 1, { "1-Legato Strings", true } },
                                                                  { 2, { "2-Pizzicato", false } },
                                                                  { 3, { "3-Tremolo", false } } };
    EXPECT_EQ (m_shown, expected);
    EXPECT_EQ (m_score.GetTrack (1)->GetPluginProgram(), 2);
    EXPECT_EQ (player.m_program.getButtonText(), "3");
    EXPECT_EQ (player.m_program.getTooltip(), "Tremolo");

    AnswerMenu (0);
    player.m_program.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (m_score.GetTrack (1)->GetPluginProgram(), 2);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0) << "a program is no score edit";
}

// Port "B" chosen from the device button's menu files "Change Track's
// Instrument" on the track, which plays on B on a free channel, and Undo
// gives the score back exactly; the device the track already plays on, or
// a dismissed menu, files nothing. A plug-in instrument chosen for track 0
// makes a new instance whose programs its program button then shows.
TEST_F (TrackListCellTest, DeviceMenuChangesTheTrackDevice)
{
    CTrackListCell& cell = m_list.GetCell (0);
    ASSERT_TRUE (cell.m_device.isEnabled());
    const juce::String before = cell.m_device.getButtonText();

    // Ids are the device + 1: 0 dismissed, 1 the first built-in player.
    for (int id : { 0, 1 })
    {
        AnswerMenu (id);
        EXPECT_FALSE (ShowTrackDeviceMenu (0, -1, {})) << id;
        EXPECT_EQ (m_score.GetNumUndoTasks(), 0) << id;
    }
    ASSERT_EQ (m_shown.count (1), 1u);
    ASSERT_EQ (m_shown.count (3), 1u) << "port B";

    AnswerMenu (3);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        cell.m_device.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Change Track's Instrument");
    EXPECT_EQ (m_score.GetTrack (0)->m_voices[0].deviceId, 2);
    m_list.UpdateCells();
    EXPECT_EQ (cell.m_device.getButtonText(), "B");
    EXPECT_NE (before, "B");

    AnswerMenu (2001 + m_playerK);
    ASSERT_TRUE (ShowTrackDeviceMenu (0, -1, {}));
    const CTrack& track = *m_score.GetTrack (0);
    EXPECT_NE (track.m_voices[0].pluginIndex, -1);
    EXPECT_NE (track.m_voices[0].pluginIndex, m_score.GetTrack (1)->m_voices[0].pluginIndex) << "a new instance";
    m_list.UpdateCells();
    EXPECT_TRUE (cell.m_program.isVisible());
}

// The picture's square in each layout: beside the mute button in a tall
// row (at most 50, shrunk to end 4 pixels before the mute button), the
// picture shrunk to the row in a middle row, the row less 6 in a compact
// row; none while the track does not show its picture. A double click left
// of the picture's right edge opens the track's plug-in editor titled with
// the track's name; right of it, nothing opens.
TEST_F (TrackListCellTest, PictureByRowHeightAndItsDoubleClick)
{
    CTrack& track = *m_score.GetTrack (1);
    track.m_imageIndex = 40;
    const juce::Image picture = track.GetImage();
    ASSERT_TRUE (picture.isValid());
    const int shrink = std::max (0, picture.getHeight() - (36 - 6));

    struct TCase
    {
        int height;
        bool shown;
        juce::Rectangle<int> expected;
    };
    const TCase cases[] = {
        { 60, true, { 30, 7, 46, 46 } },
        { 80, true, { 30, 17, 46, 46 } },
        { 36, true, { 30, (36 - (picture.getHeight() - shrink)) / 2, picture.getWidth() - shrink, picture.getHeight() - shrink } },
        { 30, true, { 30, 3, 24, 24 } },
        { 60, false, {} },
        { 30, false, {} },
    };
    CTrackListCell& cell = m_list.GetCell (1);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.height);
        SCOPED_TRACE (c.shown);
        track.m_trackListHeight = c.height;
        track.m_viewFlags = static_cast<std::uint8_t> (c.shown ? track.m_viewFlags | CTrack::SHOW_IMAGE
                                                               : track.m_viewFlags & ~CTrack::SHOW_IMAGE);
        m_list.UpdateCells();
        ASSERT_EQ (cell.getHeight(), c.height);
        cell.createComponentSnapshot (cell.getLocalBounds());
        EXPECT_EQ (cell.m_picture, c.expected);
    }

    track.m_trackListHeight = 60;
    track.m_viewFlags |= CTrack::SHOW_IMAGE;
    m_list.UpdateCells();
    cell.createComponentSnapshot (cell.getLocalBounds());
    ASSERT_EQ (cell.m_picture.getRight(), 76);
    CTrackNames::SetName (track, "Strings");
    juce::StringArray opened;
    gAudioEngineLinks.showPluginWindow = [&] (juce::AudioProcessorGraph::Node* node, const juce::String& title) {
        if (node != nullptr && (int) node->nodeID.uid == track.m_voices[0].pluginIndex)
            opened.add (title);
        return nullptr;
    };
    const int rowMiddle = cell.getY() + 30;
    for (int x : { 76, 75, 30 })
        m_list.mouseDown (MouseEvents::At (m_list, { x, rowMiddle }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (opened, juce::StringArray ({ "Strings", "Strings" }));
    EXPECT_EQ (m_score.GetContext().m_track, 1);
}
