// "Edit Articulation" under Xvfb, worked from a timer inside its modal
// loop: the scope its two boxes give, Cancel leaving the caller's record,
// the lists filled for voice 0 when the context names none, and the mark
// edit of a note's staccato through the installed dialog, undone and
// redone exactly.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandLinks.h"
#include "commands/NotesMenuDispatch.h"
#include "model/items/HitState.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "support/CFontTestSetup.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/itemdialogs/CEditMarkDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace
{
    constexpr int STACCATO = 20;
    constexpr int MARKS_AREA = 3;

    class CEditMarkDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            CAlert::StartRecording();
            std::memset (&m_record, 0, sizeof (m_record));
            m_record.m_index = STACCATO - 16;
            m_record.m_durValue = 80;
            m_record.m_flags = TPlayback::DURATION_FLAG;
        }
        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The dialog run over the record, worked by the step once it is open.
        bool Run (const std::function<void (CEditMarkDlg&)>& step, int* scope, const TScoreContext& context)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CEditMarkDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            return RunEditMarkDlg (m_record, STACCATO, context, scope);
        }

        static void Click (CMarkPlaybackPane& pane, juce::Button& button)
        {
            button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
            pane.buttonClicked (&button);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        TPlayback m_record {};
        CScore m_score;
    };
}

// Done gives scope 0 with neither change-all box, 1 for the track box, 2
// for the score box and 1 with both (the track box wins); the edited copy
// comes back.
TEST_F (CEditMarkDlgTest, DoneGivesTheScopeOfTheBoxes)
{
    TaskFixture::Build (m_score, 1, 1, {});
    struct TCase
    {
        bool track, score;
        int scope;
    };
    const TCase cases[] = { { false, false, 0 }, { true, false, 1 }, { false, true, 2 }, { true, true, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scope * 10 + (c.track ? 1 : 0) + (c.score ? 2 : 0));
        int scope = -1;
        const bool done = Run (
            [c] (CEditMarkDlg& dialog) {
                CMarkPlaybackPane& pane = dialog.m_playbackPane;
                pane.m_changeInTrack.setToggleState (c.track, juce::dontSendNotification);
                pane.m_changeInScore.setToggleState (c.score, juce::dontSendNotification);
                pane.m_duration.setText ("50", juce::sendNotificationSync);
                dialog.buttonClicked (&dialog.m_done);
            },
            &scope, m_score.GetContext());
        EXPECT_TRUE (done);
        EXPECT_EQ (scope, c.scope);
        EXPECT_EQ (m_record.m_durValue, 50);
        m_record.m_durValue = 80;
    }
}

// Cancel after edits leaves the caller's record (and the scope) as they
// were: the controls edited only the dialog's copy.
TEST_F (CEditMarkDlgTest, CancelLeavesTheRecord)
{
    TaskFixture::Build (m_score, 1, 1, {});
    const TPlayback before = m_record;
    int scope = 7;
    const bool done = Run (
        [] (CEditMarkDlg& dialog) {
            CMarkPlaybackPane& pane = dialog.m_playbackPane;
            Click (pane, pane.m_velocityBox);
            pane.m_velocity.setText ("-40", juce::sendNotificationSync);
            Click (pane, pane.m_tremoloBox);
            Click (pane, pane.m_changeInScore);
            EXPECT_EQ (dialog.m_record.m_velValue, -40);
            dialog.buttonClicked (&dialog.m_cancel);
        },
        &scope, m_score.GetContext());
    EXPECT_FALSE (done);
    EXPECT_EQ (scope, 7);
    EXPECT_EQ (std::memcmp (&before, &m_record, sizeof (TPlayback)), 0);

    // Escape cancels as well.
    EXPECT_FALSE (Run (
        [] (CEditMarkDlg& dialog) {
            dialog.m_playbackPane.m_duration.setText ("10", juce::sendNotificationSync);
            dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        },
        nullptr, m_score.GetContext()));
    EXPECT_EQ (m_record.m_durValue, 80);
}

// A current voice of -1 fills the lists for voice 0 of the context's
// track; the dialog is 650 x 402 with the symbol above the controls.
TEST_F (CEditMarkDlgTest, NoCurrentVoiceFillsTheListsForVoiceZero)
{
    TaskFixture::Build (m_score, 2, 1, {});
    TScoreContext context = m_score.GetContext();
    context.m_track = 1;
    context.m_voice = -1;
    CEditMarkDlg dialog (m_record, STACCATO, context);
    dialog.BuildControls();
    EXPECT_EQ (dialog.m_voice, 0);
    EXPECT_EQ (dialog.m_playbackPane.GetListVoice(), 0);
    EXPECT_EQ (dialog.m_playbackPane.GetListTrack(), 1);
    EXPECT_EQ (dialog.m_markPane.GetCode(), STACCATO);
    EXPECT_EQ (dialog.m_markPane.getBounds(), juce::Rectangle<int> (150, 10, 266, 40));
    EXPECT_EQ (dialog.m_playbackPane.getBounds(), juce::Rectangle<int> (0, 50, 590, 402));
    EXPECT_EQ (dialog.m_playbackPane.m_channelList.getNumItems(), 17);
    EXPECT_TRUE (dialog.m_playbackPane.IsInDialog());
}

// Double-clicking a note's staccato opens the dialog on the mark's record;
// a new duration and Done change that mark only, filed as "Edit Mark",
// which Undo and Redo restore exactly. The dialog's picture is written.
TEST_F (CEditMarkDlgTest, EditingAStaccatoThroughTheMarkEdit)
{
    gPlaybackEditDialogLinks.runEditMarkDlg = RunEditMarkDlgForTask;
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 960, QUARTER_NOTE_INDEX, 72 } });
    for (const int clock : { 0, 960 })
    {
        TNoteMark mark = TNoteMark::Make();
        mark.m_code = STACCATO;
        mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (STACCATO));
        auto& head = reinterpret_cast<CRawHead&> (*TaskFixture::HeadAt (m_score, 0, 0, clock));
        ASSERT_NE (head.AddMark (*m_score.GetTrkBar (0, 0)->GetItems(), mark), nullptr);
    }
    const auto markAt = [this] (int clock) -> const TNoteMark& {
        return *reinterpret_cast<CRawHead&> (*TaskFixture::HeadAt (m_score, 0, 0, clock)).GetMark (0);
    };
    const int otherDuration = markAt (960).m_playback.m_durValue;

    int seenCode = -1;
    juce::Timer::callAfterDelay (60, [&seenCode] {
        ASSERT_FALSE (gOpenDialogs.isEmpty());
        auto* dialog = dynamic_cast<CEditMarkDlg*> (gOpenDialogs.getLast());
        ASSERT_NE (dialog, nullptr);
        seenCode = dialog->m_markPane.GetCode();
        auto image = dialog->m_frame.createComponentSnapshot (dialog->m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (image, "EditArticulationDialog.png");
        CMarkPlaybackPane& pane = dialog->m_playbackPane;
        pane.m_durationBox.setToggleState (true, juce::dontSendNotification);
        pane.buttonClicked (&pane.m_durationBox);
        pane.m_duration.setText ("50", juce::sendNotificationSync);
        dialog->buttonClicked (&dialog->m_done);
    });
    TaskFixture::ExpectUndoRedoExact (m_score, [this] {
        CBarItem& note = *TaskFixture::HeadAt (m_score, 0, 0, 0);
        NoteItemEditing::MakeCurrent (m_score, 0, 0, note);
        gHitPart = 0;
        gCommandLinks.getHitPart = [] { return MARKS_AREA; };
        EditNoteMarks (note);
    });
    EXPECT_EQ (seenCode, STACCATO);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Mark");
    EXPECT_EQ (markAt (0).m_playback.m_durValue, 50);
    EXPECT_NE (markAt (0).m_playback.m_flags & TPlayback::DURATION_FLAG, 0);
    EXPECT_EQ (markAt (960).m_playback.m_durValue, otherDuration);
}
