// The editing keys with juce::KeyPress on a laid-out score: what each key
// and modifier does with and without a selection, and the edit timer's
// cursor step.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandState.h"
#include "commands/DocumentLinks.h"
#include "commands/EditKeys.h"
#include "model/items/HitState.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int KEY_TEST_QUARTER = 3;

    class EditKeysTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            TaskFixture::Build (m_score, 2, 1, { { 1, 0, 0, KEY_TEST_QUARTER, 72 }, { 1, 0, 480, KEY_TEST_QUARTER, 74 } });
            InstallRecordingMakers();
            TScoreContext& context = m_score.GetContext();
            context.m_track = 1;
            context.m_staff = 0;
            context.m_measure = 0;
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore m_score;
    };

    // One key press with its modifiers.
    juce::KeyPress Key (int code, int modifiers = 0)
    {
        return juce::KeyPress (code, juce::ModifierKeys (modifiers), 0);
    }
}

// Up and Down: without a modifier on a selection the key goes on; Ctrl
// moves the selection an octave; Shift (also with Ctrl) nudges; Shift+Alt
// moves the cursor a staff and clears the selection.
TEST_F (EditKeysTest, ArrowKeys)
{
    using MK = juce::ModifierKeys;
    struct TCase
    {
        const char* name;
        int code;
        int modifiers;
        bool used;
        int command;     // the task's command; 0 none
        int track;       // the cursor's track afterwards
        bool keepsSelection;
    };
    const TCase cases[] = {
        { "Up", juce::KeyPress::upKey, 0, false, 0, 1, true },
        { "Ctrl+Up", juce::KeyPress::upKey, MK::ctrlModifier, true, 0x2501, 1, true },
        { "Ctrl+Down", juce::KeyPress::downKey, MK::ctrlModifier, true, 0x2502, 1, true },
        { "Shift+Ctrl+Up", juce::KeyPress::upKey, MK::shiftModifier | MK::ctrlModifier, true, 0x2192, 1, true },
        { "Shift+Down", juce::KeyPress::downKey, MK::shiftModifier, true, 0x2193, 1, true },
        { "Shift+Alt+Up", juce::KeyPress::upKey, MK::shiftModifier | MK::altModifier, true, 0, 0, false },
    };

    for (const TCase& c : cases)
    {
        gRecordedTasks.clear();
        gNudgeRepeat = false;
        m_score.GetContext().m_track = 1;
        TaskFixture::Select (m_score, 1, 0, 480);
        ASSERT_EQ (CSelect::Of (m_score).m_numSelected, 1) << c.name;

        EXPECT_EQ (HandleEditKey (Key (c.code, c.modifiers)), c.used) << c.name;
        if (c.command != 0)
        {
            ASSERT_EQ (gRecordedTasks.size(), 1u) << c.name;
            EXPECT_EQ (gRecordedTasks[0].cmd, c.command) << c.name;
            EXPECT_TRUE (gNudgeRepeat) << c.name;
        }
        else
        {
            EXPECT_TRUE (gRecordedTasks.empty()) << c.name;
        }
        EXPECT_EQ (m_score.GetContext().m_track, c.track) << c.name;
        EXPECT_EQ (CSelect::Of (m_score).m_numSelected > 0, c.keepsSelection) << c.name;
        m_score.DeselectItems();
    }

    // Nothing selected: the arrow moves the cursor a staff down.
    m_score.GetContext().m_track = 0;
    EXPECT_TRUE (HandleEditKey (Key (juce::KeyPress::downKey)));
    EXPECT_EQ (m_score.GetContext().m_track, 1);
    EXPECT_FALSE (HandleEditKey (Key ('a')));
}

// Delete with nothing selected erases the note right of the cursor
// ("Delete Items" on the hit note); Backspace at the start of the staff
// only puts the cursor's slot at 0; a selection is cleared through "Clear";
// while playing both keys are swallowed.
TEST_F (EditKeysTest, EraseKeys)
{
    CBarItem* first = TaskFixture::HeadAt (m_score, 1, 0, 0);
    ASSERT_NE (first, nullptr);
    TScoreContext& context = m_score.GetContext();
    context.m_clock = 0;
    context.m_hPos = first->GetSlot();

    EXPECT_TRUE (HandleEditKey (Key (juce::KeyPress::deleteKey)));
    ASSERT_EQ (gRecordedTasks.size(), 1u);
    EXPECT_EQ (gRecordedTasks[0].cmd, 0x3406);
    EXPECT_EQ (gRecordedTasks[0].param, 0);
    EXPECT_EQ (gHitItem, first);
    EXPECT_EQ (gHitIndex, -0x7FFF);

    gRecordedTasks.clear();
    context.m_clock = 0;
    context.m_hPos = first->GetSlot();
    EXPECT_TRUE (HandleEditKey (Key (juce::KeyPress::backspaceKey)));
    EXPECT_TRUE (gRecordedTasks.empty());
    EXPECT_EQ (m_score.GetContext().m_hPos, 0);
    EXPECT_EQ (m_score.GetContext().m_measure, 0);

    TaskFixture::Select (m_score, 1, 0, 480);
    EXPECT_TRUE (HandleEditKey (Key (juce::KeyPress::backspaceKey)));
    ASSERT_EQ (gRecordedTasks.size(), 1u);
    EXPECT_EQ (gRecordedTasks[0].cmd, 0x2113);

    gRecordedTasks.clear();
    gPlaying = true;
    for (const int code : { juce::KeyPress::backspaceKey, juce::KeyPress::deleteKey })
        EXPECT_TRUE (HandleEditKey (Key (code)));
    EXPECT_TRUE (gRecordedTasks.empty());
    EXPECT_EQ (CSelect::Of (m_score).m_numSelected, 1);
}

// The timer redraws the cursor once it moved (old place, then new) and
// remembers it; while playing the hover is left alone.
TEST_F (EditKeysTest, TimerFollowsTheCursor)
{
    int hovers = 0;
    gDocumentLinks.updateHover = [&hovers] { ++hovers; };
    TScoreContext& context = m_score.GetContext();
    context.m_hPos = 300;

    EditTimerTick();
    EXPECT_EQ (context.m_cursorTrack, 1);
    EXPECT_EQ (context.m_cursorBar, 0);
    EXPECT_EQ (context.m_cursorSlot, 300);
    EXPECT_EQ (hovers, 1);

    gPlaying = true;
    context.m_hPos = 400;
    EditTimerTick();
    EXPECT_EQ (context.m_cursorSlot, 400);
    EXPECT_EQ (hovers, 1);
}
