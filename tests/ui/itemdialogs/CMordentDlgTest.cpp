// "Set Mordent/Turn" under Xvfb, worked from a timer inside its modal
// loop: the buttons a mordent and a turn offer and the kind cut for a
// mordent, the preview taking no choice, the preview's glyph, the scope, and
// a mordent edited through the mark edit, undone and redone exactly.

#include "app/ProgramGlobals.h"
#include "commands/CommandLinks.h"
#include "commands/NotesMenuDispatch.h"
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
#include "ui/itemdialogs/CMordentBtn.h"
#include "ui/itemdialogs/CMordentDlg.h"
#include "ui/itemdialogs/TOrnamentEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace
{
    constexpr int MORDENT_TEST_MARKS_AREA = 3;
    constexpr int MORDENT_TEST_CODE = 3;

    class CMordentDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            std::memset (&m_edit, 0, sizeof (m_edit));
        }
        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        bool Run (const std::function<void (CMordentDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CMordentDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            CMordentDlg dialog;
            return RunMordentDlg (dialog, m_edit);
        }

        static void Click (CMordentDlg& dialog, juce::Button& button)
        {
            button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
            dialog.buttonClicked (&button);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        TOrnamentEdit m_edit {};
        CScore m_score;
    };
}

// A mordent shows buttons 1 and 2 only and keeps the lowest bit of a stored
// kind; a turn shows all four and keeps its kind. The preview takes no
// choice; another button does, and the preview's glyph follows it.
TEST_F (CMordentDlgTest, ButtonsAndKindOfMordentsAndTurns)
{
    TaskFixture::Build (m_score, 1, 1, {});
    struct TCase
    {
        bool mordent;
        int stored, shown;
    };
    for (const TCase& c : { TCase { true, 2, 0 }, TCase { true, 3, 1 }, TCase { false, 3, 3 } })
    {
        SCOPED_TRACE (c.stored + (c.mordent ? 10 : 0));
        m_edit[TOrnamentEdit::IS_MORDENT] = c.mordent ? 1 : 0;
        m_edit[TOrnamentEdit::KIND] = c.stored;
        ASSERT_TRUE (Run ([&c] (CMordentDlg& dialog) {
            EXPECT_EQ (dialog.m_edit[TOrnamentEdit::KIND], c.shown);
            for (int b = 0; b < CMordentDlg::NUM_BUTTONS; ++b)
                EXPECT_EQ (dialog.m_buttons[static_cast<std::size_t> (b)].isVisible(), ! c.mordent || b < 3) << b;
            dialog.m_buttons[0].Choose();
            EXPECT_EQ (dialog.m_edit[TOrnamentEdit::KIND], c.shown) << "the preview chooses nothing";
            dialog.m_buttons[1].Choose();
            EXPECT_EQ (dialog.m_edit[TOrnamentEdit::KIND], 0);
            dialog.buttonClicked (&dialog.m_done);
        }));
        EXPECT_EQ (m_edit[TOrnamentEdit::KIND], 0);
    }

    struct TGlyph
    {
        int isMordent, kind, lower;
        juce::juce_wchar glyph;
    };
    const TGlyph glyphs[] = { { 1, 0, 0, 0xE56C }, { 1, 0, 1, 0xE56D }, { 1, 1, 0, 0xE56E },
                              { 1, 1, 1, 0xE5BD }, { 0, 2, 0, 0xE567 }, { 0, 0, 1, 0xE568 } };
    for (const auto& g : glyphs)
    {
        m_edit[TOrnamentEdit::IS_MORDENT] = g.isMordent;
        m_edit[TOrnamentEdit::KIND] = g.kind;
        m_edit[TOrnamentEdit::LOWER] = g.lower;
        EXPECT_EQ (CMordentBtn::PreviewGlyph (m_edit), g.glyph) << g.isMordent << g.kind << g.lower;
    }
}

// Checking "Change all in track" and then "Change all in score" hands back
// 2; unchecking the score's box afterwards 0.
TEST_F (CMordentDlgTest, TheLastScopeClickDecides)
{
    TaskFixture::Build (m_score, 1, 1, {});
    m_edit[TOrnamentEdit::IS_MORDENT] = 1;
    for (const bool uncheck : { false, true })
    {
        ASSERT_TRUE (Run ([uncheck] (CMordentDlg& dialog) {
            Click (dialog, dialog.m_changeInTrack);
            Click (dialog, dialog.m_changeInScore);
            if (uncheck)
                Click (dialog, dialog.m_changeInScore);
            dialog.buttonClicked (&dialog.m_done);
        }));
        EXPECT_EQ (m_edit[TOrnamentEdit::SCOPE], uncheck ? 0 : 2);
    }
}

// Double-clicking a mordent: "Lower Mordent/Turn", the second picture,
// "Play" unchecked and a start controller make it a long mordent (kind 5)
// with the lower and no-playback bits and the controller at the start;
// Cancel beforehand filed nothing. Undo and Redo restore exactly.
TEST_F (CMordentDlgTest, EditingAMordentThroughTheMarkEdit)
{
    gPlaybackEditDialogLinks.runMordentDlg = RunMordentDlgForTask;
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    TNoteMark added = TNoteMark::Make();
    added.m_code = MORDENT_TEST_CODE;
    added.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (MORDENT_TEST_CODE));
    auto& head = reinterpret_cast<CRawHead&> (*TaskFixture::HeadAt (m_score, 0, 0, 0));
    ASSERT_NE (head.AddMark (*m_score.GetTrkBar (0, 0)->GetItems(), added), nullptr);
    const auto doubleClick = [this] {
        CBarItem& note = *TaskFixture::HeadAt (m_score, 0, 0, 0);
        NoteItemEditing::MakeCurrent (m_score, 0, 0, note);
        gHitPart = 0;
        gCommandLinks.getHitPart = [] { return MORDENT_TEST_MARKS_AREA; };
        EditNoteMarks (note);
    };

    juce::Timer::callAfterDelay (60, [] {
        auto* dialog = dynamic_cast<CMordentDlg*> (gOpenDialogs.getLast());
        ASSERT_NE (dialog, nullptr);
        Click (*dialog, dialog->m_lower);
        dialog->buttonClicked (&dialog->m_cancel);
    });
    doubleClick();
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);

    juce::Timer::callAfterDelay (60, [] {
        auto* dialog = dynamic_cast<CMordentDlg*> (gOpenDialogs.getLast());
        ASSERT_NE (dialog, nullptr);
        EXPECT_TRUE (dialog->m_play.getToggleState());
        EXPECT_FALSE (dialog->m_lower.getToggleState());
        Click (*dialog, dialog->m_lower);
        Click (*dialog, dialog->m_play);
        dialog->m_buttons[2].Choose();
        auto image = dialog->m_frame.createComponentSnapshot (dialog->m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (image, "SetMordentDialog.png");
        dialog->m_lists[CMordentDlg::LIST_CONTROLLER].setSelectedId (11, juce::dontSendNotification);
        dialog->m_value.setText ("64", juce::sendNotificationSync);
        dialog->buttonClicked (&dialog->m_done);
    });
    TaskFixture::ExpectUndoRedoExact (m_score, doubleClick);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Mark");
    const TNoteMark& mark = *reinterpret_cast<CRawHead&> (*TaskFixture::HeadAt (m_score, 0, 0, 0)).GetMark (0);
    EXPECT_EQ (mark.m_code, 5);
    EXPECT_EQ (mark.m_flags & 0xF0, 0x40 | 0x20 | 0x10);
    EXPECT_EQ (mark.m_playback.m_ctrlNum[0], 10);
    EXPECT_EQ (mark.m_playback.m_ctrlValue[0], 64);
    EXPECT_EQ (mark.m_playback.m_ctrlNum[1], 0);
}
