// "Edit Trill" under Xvfb, worked from a timer inside its modal loop: the
// clocks each rate shows, "Don't Trill" keeping the clocks, "Auxilary
// First" for a stored 0, the two ends' MIDI kept apart with one channel,
// the scope of the two change-all boxes, Cancel leaving the record, a
// damaged library index reset in the track, and a trill edited through the
// mark edit, undone and redone exactly.

#include "app/ProgramGlobals.h"
#include "commands/CommandLinks.h"
#include "commands/NotesMenuDispatch.h"
#include "model/items/CTrack.h"
#include "model/items/HitState.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "support/CFontTestSetup.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CEditMarkTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CTrillDlg.h"
#include "ui/itemdialogs/TOrnamentEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    constexpr int TRILL_TEST_MARKS_AREA = 3;

    class CTrillDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            std::memset (&m_edit, 0, sizeof (m_edit));
            m_edit[TOrnamentEdit::RATE] = 2;
            m_edit[TOrnamentEdit::CLOCKS] = 60;
            m_edit[TOrnamentEdit::AUX_FIRST] = 1;
        }
        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The dialog run over m_edit, worked by the step once it is open.
        bool Run (const std::function<void (CTrillDlg&)>& step, int track = 0, int voice = 0)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CTrillDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            CTrillDlg dialog;
            return RunTrillDlg (dialog, m_edit, track, voice);
        }

        // A click as the mouse gives it: a box toggles first.
        static void Click (CTrillDlg& dialog, juce::Button& button)
        {
            if (button.getClickingTogglesState())
                button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
            dialog.buttonClicked (&button);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        TOrnamentEdit m_edit {};
        CScore m_score;
    };
}

// Each rate shows its clocks (240 >> rate) and stores them; "Don't Trill"
// then leaves the field at the last rate's clocks and stores that value.
TEST_F (CTrillDlgTest, RatesSetTheClocks)
{
    TaskFixture::Build (m_score, 1, 1, {});
    struct TCase
    {
        std::vector<int> rates;
        int clocks;
    };
    const TCase cases[] = { { { 1 }, 120 }, { { 3 }, 30 }, { { 4 }, 15 }, { { 1, 0 }, 120 }, { { 0 }, 60 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clocks);
        m_edit[TOrnamentEdit::CLOCKS] = 60;
        ASSERT_TRUE (Run ([&c] (CTrillDlg& dialog) {
            for (const int rate : c.rates)
                Click (dialog, dialog.m_rates[static_cast<std::size_t> (rate)]);
            EXPECT_EQ (dialog.m_clocks.GetValue(), c.clocks);
            dialog.buttonClicked (&dialog.m_done);
        }));
        EXPECT_EQ (m_edit[TOrnamentEdit::CLOCKS], c.clocks);
        EXPECT_EQ (m_edit[TOrnamentEdit::RATE], c.rates.back());
    }
}

// The start and the end keep their own program, key switch, controller and
// value across switching; the channel is one for both.
TEST_F (CTrillDlgTest, TheTwoEndsKeepTheirOwnMidi)
{
    TaskFixture::Build (m_score, 1, 1, {});
    ASSERT_TRUE (Run ([] (CTrillDlg& dialog) {
        EXPECT_TRUE (dialog.m_ends[CTrillDlg::START_END].getToggleState());
        auto& lists = dialog.m_lists;
        lists[CTrillDlg::LIST_CHANNEL].setSelectedId (4, juce::dontSendNotification);
        lists[CTrillDlg::LIST_CONTROLLER].setSelectedId (8, juce::dontSendNotification);
        dialog.m_value.setText ("100", juce::sendNotificationSync);
        Click (dialog, dialog.m_ends[CTrillDlg::FINISH_END]);
        EXPECT_EQ (lists[CTrillDlg::LIST_CONTROLLER].getSelectedId(), 1) << "the end has none";
        EXPECT_EQ (dialog.m_value.GetValue(), 0);
        EXPECT_EQ (lists[CTrillDlg::LIST_CHANNEL].getSelectedId(), 4);
        lists[CTrillDlg::LIST_CONTROLLER].setSelectedId (12, juce::dontSendNotification);
        dialog.m_value.setText ("5", juce::sendNotificationSync);
        Click (dialog, dialog.m_ends[CTrillDlg::START_END]);
        EXPECT_EQ (lists[CTrillDlg::LIST_CONTROLLER].getSelectedId(), 8);
        EXPECT_EQ (dialog.m_value.GetValue(), 100);
        Click (dialog, dialog.m_ends[CTrillDlg::FINISH_END]);
        dialog.buttonClicked (&dialog.m_done);
    }));
    const TPlayback& p = m_edit.m_playback;
    EXPECT_EQ (p.m_channel, 3);
    EXPECT_EQ (p.m_ctrlNum[0], 7);
    EXPECT_EQ (p.m_ctrlValue[0], 100);
    EXPECT_EQ (p.m_ctrlNum[1], 11);
    EXPECT_EQ (p.m_ctrlValue[1], 5);
}

// The last click decides the scope; both boxes start unchecked each time.
TEST_F (CTrillDlgTest, TheLastScopeClickDecides)
{
    TaskFixture::Build (m_score, 1, 1, {});
    enum { TRACK, SCORE };
    struct TCase
    {
        std::vector<int> clicks;
        int scope;
    };
    const TCase cases[] = { { {}, 0 }, { { TRACK }, 1 }, { { SCORE }, 2 }, { { TRACK, SCORE }, 2 },
                            { { TRACK, SCORE, SCORE }, 0 }, { { SCORE, TRACK }, 1 }, { { TRACK, TRACK }, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.clicks));
        ASSERT_TRUE (Run ([&c] (CTrillDlg& dialog) {
            EXPECT_FALSE (dialog.m_changeInTrack.getToggleState());
            EXPECT_FALSE (dialog.m_changeInScore.getToggleState());
            for (const int box : c.clicks)
                Click (dialog, box == TRACK ? dialog.m_changeInTrack : dialog.m_changeInScore);
            dialog.buttonClicked (&dialog.m_done);
        }));
        EXPECT_EQ (m_edit[TOrnamentEdit::SCOPE], c.scope);
    }
}

// Cancel (and Escape) leave every word as it was after edits; a library
// index above 1000 of the voice is 0 in the track once the dialog opened.
TEST_F (CTrillDlgTest, CancelLeavesTheRecordAndTheDamagedLibraryIsReset)
{
    TaskFixture::Build (m_score, 1, 1, {});
    m_score.GetTrack (0)->m_voices[2].libraryIndex = 1500;
    m_edit.m_playback.m_ctrlNum[0] = 9;
    const TOrnamentEdit before = m_edit;
    EXPECT_FALSE (Run (
        [] (CTrillDlg& dialog) {
            Click (dialog, dialog.m_intervals[2]);
            Click (dialog, dialog.m_rates[4]);
            Click (dialog, dialog.m_auxFirst);
            Click (dialog, dialog.m_changeInScore);
            dialog.m_lists[CTrillDlg::LIST_CONTROLLER].setSelectedId (30, juce::dontSendNotification);
            dialog.buttonClicked (&dialog.m_cancel);
        },
        0, 2));
    EXPECT_EQ (std::memcmp (&before, &m_edit, sizeof (TOrnamentEdit)), 0);
    EXPECT_EQ (m_score.GetTrack (0)->m_voices[2].libraryIndex, 0);
    EXPECT_FALSE (Run ([] (CTrillDlg& dialog) {
        Click (dialog, dialog.m_rates[1]);
        dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }));
    EXPECT_EQ (std::memcmp (&before, &m_edit, sizeof (TOrnamentEdit)), 0);
}

// Double-clicking a trill whose auxFirst is 0: "Auxilary First" is checked
// and its rate on; "Whole Step", "Fast" and a key switch at the note's end
// are written into that mark only, filed as "Edit Mark", auxFirst still 0;
// Undo and Redo restore exactly. The dialog's picture is written.
TEST_F (CTrillDlgTest, EditingATrillThroughTheMarkEdit)
{
    gPlaybackEditDialogLinks.runTrillDlg = RunTrillDlgForTask;
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 960, QUARTER_NOTE_INDEX, 72 } });
    for (const int clock : { 0, 960 })
    {
        TNoteMark mark = TNoteMark::Make();
        mark.m_code = TNoteMark::CODE_MAJOR_TRILL;
        mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (TNoteMark::CODE_MAJOR_TRILL));
        mark.m_trill.auxFirst = 0;
        mark.m_trill.interval = 1;
        mark.m_trill.clocks = 60;
        mark.m_trill.style = 0x20;
        auto& head = reinterpret_cast<CRawHead&> (*TaskFixture::HeadAt (m_score, 0, 0, clock));
        ASSERT_NE (head.AddMark (*m_score.GetTrkBar (0, 0)->GetItems(), mark), nullptr);
    }
    const auto markAt = [this] (int clock) -> const TNoteMark& {
        return *reinterpret_cast<CRawHead&> (*TaskFixture::HeadAt (m_score, 0, 0, clock)).GetMark (0);
    };
    const TTrillFields otherTrill = markAt (960).m_trill;
    const TPlayback otherPlayback = markAt (960).m_playback;

    bool seen = false;
    juce::Timer::callAfterDelay (60, [&seen] {
        ASSERT_FALSE (gOpenDialogs.isEmpty());
        auto* dialog = dynamic_cast<CTrillDlg*> (gOpenDialogs.getLast());
        ASSERT_NE (dialog, nullptr);
        seen = true;
        EXPECT_TRUE (dialog->m_auxFirst.getToggleState());
        EXPECT_TRUE (dialog->m_rates[2].getToggleState());
        EXPECT_TRUE (dialog->m_intervals[1].getToggleState());
        EXPECT_EQ (dialog->m_frame.getWidth(), CTrillDlg::FRAME_WIDTH);
        EXPECT_EQ (dialog->m_frame.getHeight(), CTrillDlg::FRAME_HEIGHT);
        auto image = dialog->m_frame.createComponentSnapshot (dialog->m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (image, "EditTrillDialog.png");
        Click (*dialog, dialog->m_intervals[2]);
        Click (*dialog, dialog->m_accelerations[3]);
        Click (*dialog, dialog->m_ends[CTrillDlg::FINISH_END]);
        dialog->m_lists[CTrillDlg::LIST_KEY_SWITCH].setSelectedId (40, juce::dontSendNotification);
        dialog->buttonClicked (&dialog->m_done);
    });
    TaskFixture::ExpectUndoRedoExact (m_score, [this] {
        CBarItem& note = *TaskFixture::HeadAt (m_score, 0, 0, 0);
        NoteItemEditing::MakeCurrent (m_score, 0, 0, note);
        gHitPart = 0;
        gCommandLinks.getHitPart = [] { return TRILL_TEST_MARKS_AREA; };
        EditNoteMarks (note);
    });
    EXPECT_TRUE (seen);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Mark");
    const TNoteMark& edited = markAt (0);
    EXPECT_EQ (edited.m_trill.interval, 2);
    EXPECT_EQ (edited.m_trill.style, 0x23);
    EXPECT_EQ (edited.m_trill.clocks, 60);
    EXPECT_EQ (edited.m_trill.auxFirst, 0);
    EXPECT_EQ (edited.m_playback.m_keySwitch[1], 39);
    EXPECT_EQ (edited.m_playback.m_keySwitch[0], 0);
    EXPECT_EQ (std::memcmp (&markAt (960).m_trill, &otherTrill, sizeof (TTrillFields)), 0);
    EXPECT_EQ (std::memcmp (&markAt (960).m_playback, &otherPlayback, sizeof (TPlayback)), 0);
}
