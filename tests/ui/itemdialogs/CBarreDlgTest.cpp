// "Edit Barre" under Xvfb, opened by the barre task through the command
// router and worked from a timer inside its modal loop.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CBarre.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CEditBarreTask.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "ui/itemdialogs/CBarreDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr int BARRE_DLG_EDIT_BARRE = 0x3301;
    constexpr int BARRE_DLG_KIND = 1;

    using NoteItemEditing::ItemsOf;
    using NoteItemEditing::MakeCurrent;

    class CBarreDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gNoteItemDialogLinks.runBarreDlg = RunBarreDlg;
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

        // The radios of a group as "010".
        template <typename Radios>
        static std::string Shown (const Radios& radios)
        {
            std::string text;
            for (const auto& radio : radios)
                text += radio.getToggleState() ? "1" : "0";
            return text;
        }

        // A new barre of the kind over the first two beats of a measure,
        // the dialog worked by the step.
        void Insert (int bar, int kind, std::function<void (CBarreDlg&)> step)
        {
            TaskFixture::Select (m_score, 0, bar, 0);
            TaskFixture::Select (m_score, 0, bar, 480);
            DialogWork::WhenOpen<CBarreDlg> (std::move (step));
            DoCommand (gOpenScores, BARRE_DLG_EDIT_BARRE, kind);
        }

        CBarre* BarreOf (int bar)
        {
            const auto barres = ItemsOf (m_score, 0, bar, BARRE_OBJ);
            return barres.size() == 1 ? static_cast<CBarre*> (barres.front()) : nullptr;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The first new barre after start offers "1/2 BII", dashed, brackets, fret
// 1 and strings "1/2"; what is chosen there is placed in one undo step and
// offered again by the second new barre, whose Cancel places nothing but
// keeps its own choices for the next one.
TEST_F (CBarreDlgTest, FirstBarreDefaultsThenTheLastChoices)
{
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        Insert (0, BARRE_DLG_KIND, [] (CBarreDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Edit Barre");
            EXPECT_EQ (dialog.m_frame.getWidth(), CBarreDlg::FRAME_WIDTH);
            EXPECT_EQ (dialog.m_fret.getX(), 195) << "centred in the 420-wide area";
            EXPECT_EQ (Shown (dialog.m_styles), "010");
            EXPECT_EQ (Shown (dialog.m_lines), "010");
            EXPECT_EQ (Shown (dialog.m_amounts), "000100");
            EXPECT_TRUE (dialog.m_brackets.getToggleState());
            EXPECT_EQ (dialog.m_fret.GetValue(), 1);
            DialogWork::Click (dialog, dialog.m_styles[2]);
            DialogWork::Click (dialog, dialog.m_lines[2]);
            DialogWork::Click (dialog, dialog.m_amounts[4]);
            DialogWork::Click (dialog, dialog.m_brackets);
            DialogWork::Type (dialog.m_fret, "7");
            EXPECT_EQ (Shown (dialog.m_styles), "001");
            EXPECT_EQ (Shown (dialog.m_amounts), "000010");
            dialog.PressDone();
        });
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Barre");
    const CBarre* first = BarreOf (0);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->GetLetterStyle(), 2);
    EXPECT_EQ (first->GetLineType(), 2);
    EXPECT_FALSE (first->HasFlag (CBarre::SHOW_BRACKETS));
    EXPECT_EQ (first->GetFret(), 7);
    EXPECT_EQ (first->m_amount, 4);

    const TaskFixture::TState before = TaskFixture::CaptureUnselected (m_score);
    const int filed = m_score.GetNumUndoTasks();
    Insert (1, BARRE_DLG_KIND, [] (CBarreDlg& dialog) {
        EXPECT_EQ (Shown (dialog.m_styles), "001");
        EXPECT_EQ (Shown (dialog.m_lines), "001");
        EXPECT_EQ (Shown (dialog.m_amounts), "000010");
        EXPECT_FALSE (dialog.m_brackets.getToggleState());
        EXPECT_EQ (dialog.m_fret.GetValue(), 7);
        DialogWork::Click (dialog, dialog.m_lines[0]);
        dialog.EndDialog (0);
    });
    EXPECT_EQ (BarreOf (1), nullptr) << "Cancel places nothing";
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    EXPECT_TRUE (TaskFixture::CaptureUnselected (m_score) == before);
    EXPECT_EQ (gBarreSettings.lineType, 0) << "the settings keep what Cancel left";
}

// Style, strings barred and fret belong to barres of a kind above 0: for
// kind 0 they are greyed and a click on them changes nothing, while the line
// and "Brackets" stay; editing a placed barre shows its own settings.
TEST_F (CBarreDlgTest, KindZeroGreysTheKindBoundControls)
{
    struct TCase
    {
        int kind;
        bool enabled;
        int bar;
    };
    for (const TCase c : { TCase { 0, false, 0 }, TCase { 2, true, 1 } })
    {
        SCOPED_TRACE (c.kind);
        ResetBarreSettings();
        Insert (c.bar, c.kind, [c] (CBarreDlg& dialog) {
            for (const auto& radio : dialog.m_styles)
                EXPECT_EQ (radio.isEnabled(), c.enabled);
            for (const auto& radio : dialog.m_amounts)
                EXPECT_EQ (radio.isEnabled(), c.enabled);
            EXPECT_EQ (dialog.m_fret.isEnabled(), c.enabled);
            for (const auto& radio : dialog.m_lines)
                EXPECT_TRUE (radio.isEnabled());
            EXPECT_TRUE (dialog.m_brackets.isEnabled());
            DialogWork::Click (dialog, dialog.m_styles[0]);
            DialogWork::Click (dialog, dialog.m_amounts[0]);
            DialogWork::Click (dialog, dialog.m_lines[0]);
            dialog.PressDone();
        });
        const CBarre* barre = BarreOf (c.bar);
        ASSERT_NE (barre, nullptr);
        EXPECT_EQ (barre->GetLetterStyle(), c.enabled ? 0 : 1);
        EXPECT_EQ (barre->m_amount, c.enabled ? 0 : 3);
        EXPECT_EQ (barre->GetLineType(), 0);
        EXPECT_EQ (barre->HasFlag (CBarre::SHOW_TEXT), c.kind == CBarre::ORDINARY);
    }

    // A double-click's edit shows the barre's own settings; a typed fret
    // stays within 1-31.
    ResetBarreSettings();
    CBarre* barre = BarreOf (1);
    ASSERT_NE (barre, nullptr);
    MakeCurrent (m_score, 0, 1, *barre);
    std::vector<int> typedFrets;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        DialogWork::WhenOpen<CBarreDlg> ([&typedFrets] (CBarreDlg& dialog) {
            EXPECT_EQ (Shown (dialog.m_styles), "100");
            EXPECT_EQ (Shown (dialog.m_amounts), "100000");
            EXPECT_TRUE (dialog.m_fret.isEnabled());
            for (const char* typed : { "40", "0", "9" })
            {
                DialogWork::Type (dialog.m_fret, typed);
                typedFrets.push_back (gBarreSettings.fret);
            }
            dialog.PressDone();
        });
        DoCommand (gOpenScores, BARRE_DLG_EDIT_BARRE, CEditBarreTask::EDIT_CURRENT);
    });
    EXPECT_EQ (typedFrets, (std::vector<int> { 31, 1, 9 }));
    barre = BarreOf (1);
    ASSERT_NE (barre, nullptr);
    EXPECT_EQ (barre->GetFret(), 9);
    EXPECT_EQ (barre->GetLetterStyle(), 0);
}
