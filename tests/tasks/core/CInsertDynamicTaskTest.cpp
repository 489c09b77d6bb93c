// Dynamics and hairpins inserted with the palette: at a press through the
// page view's drag calls, and at the current position through DoCommand;
// the copies to later tracks, the hairpin stretched over the selected
// notes, and the controllers they play.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "devices/DeviceLookups.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "support/TaskFixture.h"
#include "tasks/core/CInsertDynamicTask.h"

#include "support/ToolPress.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int DYN_Q = QUARTER_NOTE_INDEX;

    class InsertDynamicTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 4, 2,
                                { { 0, 0, 0, DYN_Q, 72 }, { 0, 0, 480, DYN_Q, 74 }, { 0, 0, 960, DYN_Q, 76 },
                                  { 0, 0, 1440, DYN_Q, 77 }, { 0, 1, 0, DYN_Q, 79 }, { 2, 0, 480, DYN_Q, 67 },
                                  { 3, 0, 0, DYN_Q, 65 } });
        }

        // The palette item pressed at a slot of measure 0 of track 0 with
        // the modifiers, then released there, filed as the page view does.
        bool Click (int item, int slot, bool ctrl = false, bool alt = false)
        {
            gToolState.m_code = item;
            m_score.SetCurPosition (0, 0, 0, 0);
            TScoreContext& context = m_score.GetContext();
            CBar& bar = *m_score.GetBar (0);
            context.m_hPos = slot;
            context.m_clock = bar.PosToClock (slot);
            context.m_hitValues[0] = 6;
            const juce::Point<int> point { bar.PosToX (slot), m_score.GetLine (0)->GetStaff (0)->PosToY (6, 0, 0) };
            gCtrlDown = ctrl;
            gAltDown = alt;
            auto* task = new CInsertDynamicTask;
            task->BeginTask (&m_score, item >= CInsertDynamicTask::FIRST_HAIRPIN_ITEM ? "Insert Hairpin" : "Insert Dynamic");
            gCtrlDown = gAltDown = false;
            task->MouseDown (point);
            task->MouseUp (point);
            return CDragTask::FileReleasedTask (task);
        }

        std::vector<CBarItem*> ItemsOf (int track, int bar, TItemType type)
        {
            return ToolPress::ItemsOf (m_score, bar, type, track);
        }

        CScore m_score;
    };
}

// A dynamic clicked near a note takes the note's place; Ctrl copies it to
// every later shown track, Alt only to later tracks with a note in the
// measure; a hidden track gets none.
TEST_F (InsertDynamicTaskTest, CopiesToLaterTracks)
{
    m_score.GetTrack (3)->m_viewFlags |= CTrack::HIDDEN;
    struct TCase
    {
        const char* what;
        bool ctrl;
        bool alt;
        std::vector<int> tracksWithCopies;
    };
    const TCase cases[] = { { "plain", false, false, {} }, { "Ctrl", true, false, { 1, 2 } }, { "Alt", false, true, { 2 } } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        const TaskFixture::TState before = TaskFixture::Capture (m_score);
        const int note = TaskFixture::HeadAt (m_score, 0, 0, 480)->m_slot;
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Click (3, note + 10, c.ctrl, c.alt)); });
        const auto dynamics = ItemsOf (0, 0, DYNAMIC_OBJ);
        ASSERT_EQ (dynamics.size(), 1u);
        EXPECT_EQ (dynamics[0]->m_clock, 480) << "the dynamic takes the nearest note's place";
        EXPECT_EQ (static_cast<const CDynamic&> (*dynamics[0]).m_index, 3);
        for (int t = 1; t < 4; ++t)
        {
            const bool expected = std::find (c.tracksWithCopies.begin(), c.tracksWithCopies.end(), t) != c.tracksWithCopies.end();
            EXPECT_EQ (ItemsOf (t, 0, DYNAMIC_OBJ).size(), expected ? 1u : 0u) << "track " << t;
        }
        EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Dynamic");
        m_score.Undo();
        EXPECT_EQ (TaskFixture::Capture (m_score), before);
    }
}

// A hairpin clicked after selecting notes runs from the nearest note to the
// last of the selected notes that follow each other, into the next measure.
TEST_F (InsertDynamicTaskTest, HairpinOverTheSelection)
{
    for (const int clock : { 480, 960, 1440 })
        TaskFixture::Select (m_score, 0, 0, clock);
    TaskFixture::Select (m_score, 0, 1, 0);
    const int start = TaskFixture::HeadAt (m_score, 0, 0, 480)->m_slot;
    const int end = TaskFixture::HeadAt (m_score, 0, 1, 0)->m_slot;

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] { EXPECT_TRUE (Click (16, start + 5)); });
    const auto hairpins = ItemsOf (0, 0, HAIRPIN_OBJ);
    ASSERT_EQ (hairpins.size(), 1u);
    const auto& hairpin = static_cast<const CHairpin&> (*hairpins[0]);
    EXPECT_EQ (hairpin.m_clock, 480);
    EXPECT_EQ (hairpin.m_endBar, 1);
    EXPECT_EQ (hairpin.m_endSlot, end);
    EXPECT_EQ (hairpin.m_endHOffset, CInsertDynamicTask::STRETCHED_END_H_OFFSET);
    EXPECT_EQ (hairpin.m_hairpinType, CHairpin::CRESCENDO);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Hairpin");
}

// The controller a dynamic or hairpin plays: the track's own, else its
// device's "Volume"; anything outside 0-127 plays 7. The hairpin's levels
// by its item.
TEST_F (InsertDynamicTaskTest, ControllersAndLevels)
{
    struct TCase
    {
        int trackController;
        int deviceVolume;   // -1: the device names none
        int expected;
        bool found;
    };
    const TCase cases[] = { { 11, -1, 11, true }, { 300, -1, 7, true }, { -1, 21, 21, true }, { -1, -1, 7, false } };
    for (const TCase& c : cases)
    {
        CTrack& track = *m_score.GetTrack (0);
        track.SetVolumeControllerNumber (c.trackController);
        gDeviceLookups.getDeviceControllers = [&] (int, int, const TPatchContext&, TControllerNames& names) {
            if (c.deviceVolume < 0)
                return false;
            names.count = 1;
            names.names[static_cast<std::size_t> (c.deviceVolume)] = "Volume";
            return true;
        };
        bool found = false;
        EXPECT_EQ (CInsertDynamicTask::VolumeControllerOf (track, found), c.expected) << c.trackController;
        EXPECT_EQ (found, c.found) << c.trackController;
    }

    using TLevels = std::array<std::int16_t, 7>;
    EXPECT_EQ (CInsertDynamicTask::LevelsOf (16), (TLevels { 50, 60, 70, 80, 90, 100, 110 }));
    EXPECT_EQ (CInsertDynamicTask::LevelsOf (17), (TLevels { 110, 100, 90, 80, 70, 60, 50 }));
    EXPECT_EQ (CInsertDynamicTask::LevelsOf (18), (TLevels { 50, 60, 70, 80, 70, 60, 50 }));

    // A hairpin of a track whose controller lies outside 0-127 plays 7.
    m_score.GetTrack (0)->SetVolumeControllerNumber (200);
    ASSERT_TRUE (Click (17, 900));
    const auto hairpins = ItemsOf (0, 0, HAIRPIN_OBJ);
    ASSERT_EQ (hairpins.size(), 1u);
    EXPECT_EQ (static_cast<const CHairpin&> (*hairpins[0]).m_controller, 7);
}

// A text hairpin writes the crescendo word in the text style of the
// score's active font set, bold italic.
TEST_F (InsertDynamicTaskTest, TextHairpinFont)
{
    m_score.m_fontType = 1;
    TFontInfo& style = m_score.m_fontSets[1].m_fonts[TFontSet::MEASURE];
    style.m_id = 3;
    style.m_size = 13;
    style.m_style = 0;
    ASSERT_TRUE (Click (19, 900));
    const auto hairpins = ItemsOf (0, 0, HAIRPIN_OBJ);
    ASSERT_EQ (hairpins.size(), 1u);
    const auto& hairpin = static_cast<const CHairpin&> (*hairpins[0]);
    EXPECT_STREQ (hairpin.m_text, "cresc.");
    EXPECT_EQ (hairpin.m_font.m_id, 3);
    EXPECT_EQ (hairpin.m_font.m_size, 13);
    EXPECT_EQ (hairpin.m_font.m_style, 3);
}

// The palette's dynamic command inserts the dynamic at the current position
// and files it, leaving the tool's item code as it was.
TEST_F (InsertDynamicTaskTest, CommandDropsAtTheCurrentPosition)
{
    gToolState.m_code = 2;
    m_score.SetCurPosition (0, 0, 1, 0);
    m_score.GetContext().m_hPos = 0;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { DoCommand (gOpenScores, 0x5600 + 6, -1); });
    const auto dynamics = ItemsOf (0, 1, DYNAMIC_OBJ);
    ASSERT_EQ (dynamics.size(), 1u);
    EXPECT_EQ (static_cast<const CDynamic&> (*dynamics[0]).m_index, 6);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Dynamic");
    EXPECT_EQ (gToolState.m_code, 2);
}
