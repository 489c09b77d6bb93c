// "Set Ending" under Xvfb, opened by the ending task through the command
// router and worked from a timer inside its modal loop.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CEnding.h"
#include "items/CJumper.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "music/PitchTables.h"
#include "render/ChooseFont.h"
#include "support/CFontTestSetup.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CEndingTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "ui/itemdialogs/CEndingDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    constexpr int ENDING_DLG_SET_ENDING = 0x3304;
    constexpr int ENDING_DLG_FONT_SIZE = 31;

    // "Choose Font" confirmed with the size changed.
    bool ChooseBiggerEndingFont (const juce::String&, TFontInfo& font)
    {
        font.m_size = ENDING_DLG_FONT_SIZE;
        return true;
    }

    class CEndingDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gPageItemDialogLinks.runEndingDlg = RunEndingDlg;
            gFontDialogLinks.runFontDialog = ChooseBiggerEndingFont;
            std::vector<TaskFixture::TNote> notes;
            for (int bar = 0; bar < 2; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    notes.push_back ({ 0, bar, beat * 480, QUARTER_NOTE_INDEX, 72 });
            TaskFixture::Build (m_score, 1, 2, notes);
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // An ending for the passes of the mask over measure 1, double-clicked.
        void AddEnding (int mask)
        {
            CEnding ending {};
            std::memset (static_cast<void*> (&ending), 0, sizeof (ending));
            ending.Init (ENDING_OBJ, CEnding::RECORD_LENGTH);
            ending.InitType (CJumper::FIRST_ENDING);
            ending.m_numPasses = static_cast<std::uint8_t> (mask);
            ending.SetText (CEndingTask::PassText (mask));
            CBarItem* added = m_score.GetBar (1)->AddBarItem (ending);
            ASSERT_NE (added, nullptr);
            m_score.RelinkAll (false);
            m_score.RecalcBars();
            m_score.UpdateLayout();
            TScoreContext& context = m_score.GetContext();
            context.m_track = 0;
            context.m_measure = 1;
            context.m_pItem = added;
            gHitItem = added;
            gHitBar = m_score.GetBar (1);
            gHitIndex = CBarHitTest::KIND_JUMP;
        }

        CEnding& Ending() { return *static_cast<CEnding*> (m_score.GetBar (1)->FindEnding()); }

        // The command with the dialog worked by the step once it is open.
        static void Edit (const std::function<void (CEndingDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CEndingDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            DoCommand (gOpenScores, ENDING_DLG_SET_ENDING, -1);
        }

        // A box clicked: its state turned and the click heard.
        static void Tick (CEndingDlg& dialog, int pass, bool on)
        {
            dialog.m_passes[static_cast<std::size_t> (pass - 1)].setToggleState (on, juce::sendNotificationSync);
        }

        static std::vector<bool> Ticks (const CEndingDlg& dialog)
        {
            std::vector<bool> ticks;
            for (const auto& box : dialog.m_passes)
                ticks.push_back (box.getToggleState());
            return ticks;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// An ending for passes 1 and 3 shows those boxes ticked; ticking "2" writes
// "1,2,3.", unticking every box empties the text; Done stores the ticked
// passes and the text as it stands, in one undo step named "Set Ending".
TEST_F (CEndingDlgTest, BoxesRewriteTheTextAndDoneStoresThem)
{
    AddEnding (0b101);
    std::vector<juce::String> texts;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Edit ([&texts] (CEndingDlg& dialog) {
            EXPECT_EQ (Ticks (dialog), (std::vector<bool> { true, false, true, false, false, false, false, false }));
            EXPECT_EQ (dialog.m_text.getText(), "1,3.");
            auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (image, "SetEndingDialog.png");
            Tick (dialog, 2, true);
            texts.push_back (dialog.m_text.getText());
            for (int pass : { 1, 2, 3 })
                Tick (dialog, pass, false);
            texts.push_back (dialog.m_text.getText());
            Tick (dialog, 8, true);
            Tick (dialog, 4, true);
            dialog.m_text.setText ("4. & 8.", juce::sendNotificationSync);
            dialog.PressDone();
        });
    });
    EXPECT_EQ (texts, (std::vector<juce::String> { "1,2,3.", "" }));
    EXPECT_EQ (Ending().m_numPasses, 0b10001000);
    EXPECT_EQ (Ending().GetText(), "4. & 8.");
    EXPECT_EQ (m_score.GetUndoText(), "Undo Set Ending");
}

// "Font" chooses into the task: after Cancel the score's ending font and
// every byte stay as they were; with Done the font is stored in the same
// undo step as the ending, and Undo takes it back with it.
TEST_F (CEndingDlgTest, FontOnlyWithDone)
{
    AddEnding (0b1);
    const TFontInfo before = m_score.GetActiveFont (TFontSet::ENDINGS);
    ASSERT_NE (before.m_size, ENDING_DLG_FONT_SIZE);
    const TaskFixture::TState untouched = TaskFixture::Capture (m_score);
    const juce::String undo = m_score.GetUndoText();
    Edit ([] (CEndingDlg& dialog) {
        dialog.buttonClicked (&dialog.m_fontBtn);
        EXPECT_EQ (dialog.m_text.getText(), "1.");
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetActiveFont (TFontSet::ENDINGS).m_size, before.m_size);
    const TaskFixture::TState afterCancel = TaskFixture::Capture (m_score);
    EXPECT_TRUE (afterCancel == untouched) << TaskFixture::Describe (untouched, afterCancel);
    EXPECT_EQ (m_score.GetUndoText(), undo);

    TaskFixture::ExpectUndoRedoExact (m_score, [] {
        Edit ([] (CEndingDlg& dialog) {
            dialog.buttonClicked (&dialog.m_fontBtn);
            dialog.PressDone();
        });
    });
    EXPECT_EQ (m_score.GetActiveFont (TFontSet::ENDINGS).m_size, ENDING_DLG_FONT_SIZE);
    m_score.Undo();
    EXPECT_EQ (m_score.GetActiveFont (TFontSet::ENDINGS).m_size, before.m_size);
}
