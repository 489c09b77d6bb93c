// "Edit Navigation Marker" under Xvfb, opened by the marker task through the
// command router (a marker's edit, and the Measures menu's new marker) and
// worked from a timer inside its modal loop.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CJumper.h"
#include "items/CTextJumper.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "render/ChooseFont.h"
#include "support/CFontTestSetup.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CEditNavigationTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "ui/itemdialogs/CJumperDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    // Both ids reach the marker task through DoCommand in Edit: the first opens the marker set up
    // as hit by AddSegno, the second needs no hit marker, only a current measure.
    constexpr int JUMPER_DLG_EDIT_MARKER = 0x330B;
    constexpr int JUMPER_DLG_ADD_MARKER = 0x2423;

    // Answers for the font dialog at once, so a click on the font button opens no second modal
    // loop. Returning true accepts the choice; 29 differs from the 20 that AddSegno sets, so a
    // size carried over by mistake would show.
    bool ChooseBiggerMarkerFont (const juce::String&, TFontInfo& font)
    {
        font.m_size = 29;
        return true;
    }

    class CJumperDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            // Both links are set after the base SetUp and before any command runs, since the task
            // and the font button reach their dialogs through them.
            gPageItemDialogLinks.runJumperDlg = RunJumperDlg;
            gFontDialogLinks.runFontDialog = ChooseBiggerMarkerFont;
            std::vector<TaskFixture::TNote> notes;
            // Two measures of four quarter notes, at ticks 0, 480, 960 and 1440 of each.
            for (int bar = 0; bar < 2; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    notes.push_back ({ 0, bar, beat * 480, QUARTER_NOTE_INDEX, 72 });
            TaskFixture::Build (m_score, 1, 2, notes);
            m_score.GetContext().m_track = 0;
            // Measures count from 0, so this is the second one, the same that AddSegno fills and
            // Markers reads.
            m_score.GetContext().m_measure = 1;
        }

        void TearDown() override
        {
            // The fonts go before the base class tears down, the reverse of SetUp.
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // A segno over measure 1 placed away from its anchor, double-clicked.
        void AddSegno()
        {
            CTextJumper marker {};
            // The zeroing has to come before Init and InitType, as it would wipe the type and kind
            // they set.
            std::memset (static_cast<void*> (&marker), 0, sizeof (marker));
            marker.Init (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH);
            marker.InitType (CJumper::SEGNO);
            marker.SetText ("#1");
            // Offsets other than 0 let a test tell a placement that was reset from one that was
            // never touched.
            marker.m_textHOffset = 40;
            marker.m_segnoVOffset = -20;
            marker.m_charFont.m_size = 20;
            CBarItem* added = m_score.GetBar (1)->AddBarItem (marker);
            ASSERT_NE (added, nullptr);
            m_score.RelinkAll (false);
            m_score.RecalcBars();
            m_score.UpdateLayout();
            // From here on, the state a double-click would leave: the context and the hit globals
            // name the item now in the score, not the local marker.
            m_score.GetContext().m_pItem = added;
            gHitItem = added;
            gHitBar = m_score.GetBar (1);
            gHitIndex = CBarHitTest::KIND_JUMP;
        }

        std::vector<CTextJumper*> Markers()
        {
            std::vector<CTextJumper*> markers;
            // A null from GetJump ends the loop. The type is checked before the cast because a
            // measure's jumps need not be text markers.
            for (int n = 0; CBarItem* jump = m_score.GetBar (1)->GetJump (n); ++n)
                if (jump->m_type == TEXTJUMPER_OBJ)
                    markers.push_back (static_cast<CTextJumper*> (jump));
            return markers;
        }

        // The timer must be started before DoCommand, which does not return until the dialog
        // closes; the step then runs inside that modal loop. Each step therefore has to end with
        // Done or Cancel.
        static void Edit (int command, const std::function<void (CJumperDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CJumperDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            DoCommand (gOpenScores, command, -1);
        }

        // Gives -1 with no button on and 99 with two or more, so comparing the result with one
        // kind also proves that the other buttons are off.
        static int KindShown (const CJumperDlg& dialog)
        {
            int shown = -1;
            for (int i = 0; i < CJumperDlg::NUM_KINDS; ++i)
                if (dialog.m_kinds[static_cast<std::size_t> (i)].getToggleState())
                    shown = shown < 0 ? i : 99;
            return shown;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// A segno switched to "D.S. al Coda": only that button on, the text
// replaced; Done stores the kind, the text and the size typed (held to 36)
// and resets the placement, in one undo step.
TEST_F (CJumperDlgTest, NewKindReplacesTextAndResetsPlacement)
{
    AddSegno();
    TaskFixture::ExpectUndoRedoExact (m_score, [] {
        Edit (JUMPER_DLG_EDIT_MARKER, [] (CJumperDlg& dialog) {
            EXPECT_EQ (KindShown (dialog), CJumper::SEGNO);
            EXPECT_EQ (dialog.m_text.getText(), "#1");
            EXPECT_EQ (dialog.m_size.GetValue(), 20);
            auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (image, "EditNavigationMarkerDialog.png");
            // Typed over first, to show that picking a kind replaces even text the user has
            // changed.
            dialog.m_text.setText ("typed", juce::sendNotificationSync);
            dialog.buttonClicked (&dialog.m_kinds[CJumper::DS_AL_CODA]);
            EXPECT_EQ (KindShown (dialog), CJumper::DS_AL_CODA);
            EXPECT_EQ (dialog.m_text.getText(), "D.S. al Coda");
            dialog.m_size.setText ("40", juce::sendNotificationSync);
            dialog.PressDone();
        });
    });
    ASSERT_EQ (Markers().size(), 1u);
    // The vector is a temporary, but the marker it points to belongs to the score, so the
    // reference outlives it.
    const CTextJumper& marker = *Markers()[0];
    EXPECT_EQ (marker.m_kind, CJumper::DS_AL_CODA);
    EXPECT_EQ (marker.GetText(), "D.S. al Coda");
    EXPECT_EQ (marker.m_charFont.m_size, CEditNavigationTask::MAX_SIGN_SIZE);
    EXPECT_EQ (marker.m_textHOffset, 0);
    EXPECT_EQ (marker.m_textVOffset, CTextJumper::NEW_TEXT_V_OFFSET);
    EXPECT_EQ (marker.m_segnoVOffset, 0);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Navigation Marker");
}

// A font chosen and then Cancel leave the marker and the score as they
// were; chosen and Done, the marker's text takes it.
TEST_F (CJumperDlgTest, FontGoesIntoTheCopyOnly)
{
    AddSegno();
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    Edit (JUMPER_DLG_EDIT_MARKER, [] (CJumperDlg& dialog) {
        dialog.buttonClicked (&dialog.m_fontBtn);
        dialog.buttonClicked (&dialog.m_cancel);
    });
    const TaskFixture::TState after = TaskFixture::Capture (m_score);
    EXPECT_TRUE (before == after) << TaskFixture::Describe (before, after);

    Edit (JUMPER_DLG_EDIT_MARKER, [] (CJumperDlg& dialog) {
        dialog.buttonClicked (&dialog.m_fontBtn);
        dialog.PressDone();
    });
    ASSERT_EQ (Markers().size(), 1u);
    // The font button changes m_font, while the size field in the test above goes to m_charFont.
    EXPECT_EQ (Markers()[0]->m_font.m_size, 29);
}

// The Measures menu's command: the dialog opens on a segno with "#1" and
// Done adds it to the current measure; Cancel adds nothing.
TEST_F (CJumperDlgTest, NewMarkerStartsAsSegno)
{
    // Cancelled first on a measure without markers, so the single marker counted at the end can
    // only come from Done.
    Edit (JUMPER_DLG_ADD_MARKER, [] (CJumperDlg& dialog) { dialog.buttonClicked (&dialog.m_cancel); });
    EXPECT_TRUE (Markers().empty());
    TaskFixture::ExpectUndoRedoExact (m_score, [] {
        Edit (JUMPER_DLG_ADD_MARKER, [] (CJumperDlg& dialog) {
            EXPECT_EQ (KindShown (dialog), CJumper::SEGNO);
            EXPECT_EQ (dialog.m_text.getText(), "#1");
            dialog.PressDone();
        });
    });
    ASSERT_EQ (Markers().size(), 1u);
    EXPECT_EQ (Markers()[0]->m_kind, CJumper::SEGNO);
    EXPECT_EQ (Markers()[0]->GetText(), "#1");
}
