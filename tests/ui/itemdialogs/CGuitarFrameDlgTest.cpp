// "Edit Chord" under Xvfb, opened by the command a double-click on a chord
// frame sends (and by the frame editor for a frame of the chord library),
// worked from a timer inside its modal loop: the dialog changes the live
// frame and repaints the page, files one step on Done and puts the frame
// back on Cancel.

#include "commands/CommandLinks.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CGuitarFrame.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/MouseEvents.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "ui/itemdialogs/CGuitarFrameDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    int gFrameDlgRepaints = 0;

    class CGuitarFrameDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gPageItemDialogLinks.runGuitarFrameDlg = RunGuitarFrameDlg;
            gFrameDlgRepaints = 0;
            gTaskLinks.repaintPageRects = [] (CScore&, const std::vector<TPageRect>&) { ++gFrameDlgRepaints; };
            TaskFixture::Build (m_score, 1, 1, {});
            // A C major frame: x32010, named "C".
            auto& frame = static_cast<CGuitarFrame&> (NoteItemEditing::Insert (
                m_score, 0, 0, GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0, 0, [] (CBarItem& item) {
                    auto& f = static_cast<CGuitarFrame&> (item);
                    f.InitNew();
                    const int frets[] = { 0, 1, 0, 2, 3, -1 };
                    for (int s = 0; s < 6; ++s)
                        f.m_fretPos[s] = static_cast<std::int8_t> (frets[s]);
                    f.SetName ("C");
                }));
            NoteItemEditing::MakeCurrent (m_score, 0, 0, frame);
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        CGuitarFrame& Frame()
        {
            return static_cast<CGuitarFrame&> (*NoteItemEditing::ItemsOf (m_score, 0, 0, GUITARFRAME_OBJ).at (0));
        }

        // The double-click's command with the dialog worked by the step.
        static void Edit (std::function<void (CGuitarFrameDlg&)> step)
        {
            DialogWork::WhenOpen<CGuitarFrameDlg> (std::move (step));
            DoCommand (gOpenScores, CGuitarFrame::EDIT_FRAME_COMMAND, -1);
        }

        // A press in the middle of a string's row of the dialog's pane.
        static void Press (CGuitarFrameDlg& dialog, int string, int row, bool shift = false)
        {
            CFramePane& pane = dialog.m_pane;
            pane.LayOut();
            const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier
                                           | (shift ? juce::ModifierKeys::shiftModifier : 0));
            pane.mouseDown (MouseEvents::At (pane, pane.GetCellRect (string, row).getCentre(), mods));
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The dialog shows the frame; a dot, a Shift barre over two strings, "Fret
// Position" 3, " At Least 3 Frets" with a dot on fret 5 (five rows stay),
// both boxes and a new name change the live frame, each repainting the
// page; Done files one "Edit Chord" step that Undo and Redo take back and
// give again.
TEST_F (CGuitarFrameDlgTest, DoneFilesTheEditedFrame)
{
    int repaintsWhileOpen = 0;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Edit ([&] (CGuitarFrameDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Edit Chord");
            EXPECT_EQ (dialog.m_frame.getWidth(), CGuitarFrameDlg::FRAME_WIDTH);
            EXPECT_EQ (dialog.m_name.getText(), "C");
            EXPECT_FALSE (dialog.m_useName.getToggleState());
            EXPECT_FALSE (dialog.m_alwaysShow.getToggleState());
            EXPECT_EQ (dialog.m_fretPosition.getText(), "1");
            EXPECT_EQ (dialog.m_fretCount.getText(), " At Least 4 Frets");
            EXPECT_EQ (dialog.m_pane.m_pFrame, &Frame());
            EXPECT_NE (dialog.m_pane.m_pTask, nullptr);

            Press (dialog, 0, 4);            // the sixth string, stored first
            Press (dialog, 1, 2, true);
            Press (dialog, 2, 2, true);
            dialog.m_fretPosition.setSelectedItemIndex (2, juce::sendNotificationSync);
            dialog.m_fretCount.setSelectedItemIndex (3, juce::sendNotificationSync);
            EXPECT_EQ (Frame().m_numFrets, 6);
            Press (dialog, 5, 5);            // the first string, on fret 5
            dialog.m_fretCount.setSelectedItemIndex (0, juce::sendNotificationSync);
            EXPECT_EQ (Frame().m_minNumFrets, 3);
            EXPECT_EQ (Frame().m_numFrets, 5) << "raised to the highest dot";
            DialogWork::Click (dialog, dialog.m_alwaysShow);
            DialogWork::Click (dialog, dialog.m_useName);
            dialog.m_name.setText ("C/G with a long tail", juce::sendNotificationSync);
            EXPECT_EQ (dialog.m_name.getText(), "C/G with a long") << "the field shows the 15 bytes kept";
            repaintsWhileOpen = gFrameDlgRepaints;
            TestEnvironment::WritePictureBesideProgram (
                dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f), "EditChordDialog.png");
            dialog.PressDone();
        });
    });
    EXPECT_GE (repaintsWhileOpen, 7) << "every change repaints the page";
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Chord");
    const CGuitarFrame& frame = Frame();
    const int frets[] = { 5, 1, 0, 2, 2, 4 };
    const int barres[] = { 0, 0, 0, 2, 2, 0 };
    for (int s = 0; s < 6; ++s)
    {
        EXPECT_EQ (frame.m_fretPos[s], frets[s]) << s;
        EXPECT_EQ (frame.m_barre[s], barres[s]) << s;
    }
    EXPECT_EQ (frame.m_startFret, 2);
    EXPECT_EQ (frame.m_alwaysShow, 1);
    EXPECT_TRUE (frame.UsesInternalText());
    EXPECT_EQ (frame.GetName(), "C/G with a long");
}

// Cancel after a new name, grid presses and a fret count puts every byte
// of the frame back, files nothing and repaints the page once more, so the
// old name shows again.
TEST_F (CGuitarFrameDlgTest, CancelPutsTheFrameBack)
{
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    CGuitarFrame kept;
    std::memcpy (static_cast<void*> (&kept), &Frame(), sizeof (CGuitarFrame));
    juce::String nameWhileOpen;
    int repaintsWhileOpen = 0;
    Edit ([&] (CGuitarFrameDlg& dialog) {
        dialog.m_name.setText ("Cadd9", juce::sendNotificationSync);
        nameWhileOpen = Frame().GetName();
        Press (dialog, 3, 3);
        dialog.m_fretCount.setSelectedItemIndex (3, juce::sendNotificationSync);
        repaintsWhileOpen = gFrameDlgRepaints;
        dialog.EndDialog (0);
    });
    EXPECT_EQ (nameWhileOpen, "Cadd9") << "the page shows the name as it is typed";
    EXPECT_EQ (std::memcmp (&Frame(), &kept, sizeof (CGuitarFrame)), 0);
    EXPECT_TRUE (TaskFixture::Capture (m_score) == before);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_GT (gFrameDlgRepaints, repaintsWhileOpen) << "the restored frame is not repainted";
}

// A frame of the chord library (no score) is edited without a task: the
// pane repaints nothing but itself, Done keeps the change, Cancel puts the
// frame back.
TEST_F (CGuitarFrameDlgTest, LibraryFrameWithoutATask)
{
    CGuitarFrame library {};
    library.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    library.InitNew();
    const CGuitarFrame kept = library;
    for (const bool done : { false, true })
    {
        SCOPED_TRACE (done ? "Done" : "Cancel");
        DialogWork::WhenOpen<CGuitarFrameDlg> ([done] (CGuitarFrameDlg& dialog) {
            EXPECT_EQ (dialog.m_pTask, nullptr);
            Press (dialog, 2, 1);
            dialog.EndDialog (done ? 1 : 0);
        });
        EXPECT_EQ (gCommandLinks.editChordFrame (nullptr, library, { 100, 100, 40, 40 }), done);
    }
    EXPECT_EQ (library.m_fretPos[3], 1);
    library.m_fretPos[3] = 0;
    library.m_uniqueID = kept.m_uniqueID;
    EXPECT_EQ (std::memcmp (&library, &kept, sizeof (CGuitarFrame)), 0);
    EXPECT_EQ (gFrameDlgRepaints, 0);
}
