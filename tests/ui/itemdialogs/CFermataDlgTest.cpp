// "Fermata Settings" under Xvfb through the mark edit: the pause kept
// within its byte (300 is stored as 255, not wrapped to 44), "Play" as the
// pause bit alone, the chosen shape in the mark's kind bits, and Cancel
// filing nothing.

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
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CFermataDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    constexpr int FERMATA_TEST_MARKS_AREA = 3;
    constexpr int FERMATA_TEST_CODE = 39;

    class CFermataDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gPlaybackEditDialogLinks.runFermataDlg = RunFermataDlg;
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
            TNoteMark mark = TNoteMark::Make();
            mark.m_code = FERMATA_TEST_CODE;
            mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (FERMATA_TEST_CODE));
            mark.m_playback.m_flags = 0xFF;
            mark.m_playback.m_pauseValue = 12;
            auto& head = reinterpret_cast<CRawHead&> (*TaskFixture::HeadAt (m_score, 0, 0, 0));
            head.AddMark (*m_score.GetTrkBar (0, 0)->GetItems(), mark);
        }
        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        const TNoteMark& Mark()
        {
            return *reinterpret_cast<CRawHead&> (*TaskFixture::HeadAt (m_score, 0, 0, 0)).GetMark (0);
        }

        // The double-click on the fermata with the dialog worked by the step.
        void EditFermata (const std::function<void (CFermataDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CFermataDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            CBarItem& note = *TaskFixture::HeadAt (m_score, 0, 0, 0);
            NoteItemEditing::MakeCurrent (m_score, 0, 0, note);
            gHitPart = 0;
            gCommandLinks.getHitPart = [] { return FERMATA_TEST_MARKS_AREA; };
            EditNoteMarks (note);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// A pause typed as 300 is stored as 255 and one of 25 as 25; Done leaves
// only the pause bit of the flags (or none without "Play"); the third shape
// goes into the kind bits. Undo and Redo restore exactly.
TEST_F (CFermataDlgTest, DoneStoresPausePlayAndShape)
{
    struct TCase
    {
        const char* typed;
        bool play;
        int stored;
    };
    for (const TCase& c : { TCase { "300", true, 255 }, TCase { "25", false, 25 } })
    {
        SCOPED_TRACE (c.typed);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            EditFermata ([&c] (CFermataDlg& dialog) {
                EXPECT_TRUE (dialog.m_play.getToggleState());
                EXPECT_TRUE (dialog.m_types[0].getToggleState());
                EXPECT_EQ (dialog.m_pause.m_max, CFermataDlg::MAX_PAUSE);
                dialog.m_pause.setText (c.typed, juce::sendNotificationSync);
                dialog.m_play.setToggleState (c.play, juce::dontSendNotification);
                dialog.m_types[2].m_choose (2);
                EXPECT_TRUE (dialog.m_types[2].getToggleState());
                EXPECT_FALSE (dialog.m_types[0].getToggleState());
                dialog.buttonClicked (&dialog.m_done);
            });
        });
        EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Mark");
        EXPECT_EQ (Mark().m_playback.m_pauseValue, c.stored);
        EXPECT_EQ (Mark().m_playback.m_flags, c.play ? 0x20 : 0);
        EXPECT_EQ (Mark().GetKindValue(), 2);
        m_score.Undo();
    }
}

// Cancel after changes files nothing and leaves the mark.
TEST_F (CFermataDlgTest, CancelFilesNothing)
{
    EditFermata ([] (CFermataDlg& dialog) {
        dialog.m_pause.setText ("99", juce::sendNotificationSync);
        dialog.m_types[1].m_choose (1);
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (Mark().m_playback.m_pauseValue, 12);
    EXPECT_EQ (Mark().m_playback.m_flags, 0xFF);
    EXPECT_EQ (Mark().GetKindValue(), 0);
}
