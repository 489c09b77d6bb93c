// The header and footer dialog under Xvfb, opened by the header task through
// the page view's link and worked from timers inside its modal loop: its
// pane stores every control into the score at once, "Starting Page" is kept
// as page - 1, Cancel gives every byte back (the font included), Done is one
// undo step, and a saved and reopened score shows the new header.

#include "app/PageEditing.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "model/score/TFontSet.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CEditHeaderTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "ui/itemdialogs/CHeaderItemDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    using THeaderStep = std::function<void (CHeaderPane&, CHeaderItemDlg&)>;

    bool SameHeaderRecord (const THeaderFooter& a, const THeaderFooter& b)
    {
        return std::memcmp (a.m_text, b.m_text, sizeof a.m_text) == 0 && std::memcmp (&a.m_font, &b.m_font, sizeof a.m_font) == 0
            && a.m_justification == b.m_justification && a.m_startingPage == b.m_startingPage && a.m_pageOffset == b.m_pageOffset
            && a.m_xOffset == b.m_xOffset && a.m_yOffset == b.m_yOffset && a.m_allPages == b.m_allPages;
    }

    class CHeaderItemDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            ASSERT_GE (gFontNames.size(), 2);
            gPageItemDialogLinks.runHeaderItemDlg = RunHeaderItemDlg;
            TaskFixture::Build (m_score, 1, 2, {});
            for (int index = 0; index < 4; ++index)
            {
                THeaderFooter record;
                record.SetText ("Page #P");
                record.m_font = { 0, 10, 0, 0 };
                record.m_justification = 1;
                record.m_startingPage = 4;
                record.m_pageOffset = 2;
                record.m_xOffset = -16;
                m_score.SetHeaderFooter (index, record);
            }
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        THeaderFooter Record (int index) const
        {
            THeaderFooter out;
            m_score.GetHeaderFooter (index, out);
            return out;
        }

        // The page view's edit of the record with the dialog worked by the
        // steps; the last step ends it.
        bool Edit (int index, std::vector<THeaderStep> steps)
        {
            std::vector<std::function<void (CHeaderItemDlg&)>> onDialog;
            for (auto& step : steps)
                onDialog.push_back ([step] (CHeaderItemDlg& d) { step (d.m_pane, d); });
            DialogWork::RunSteps (std::move (onDialog));
            TPageEditRequest request;
            request.name = index < 2 ? "Edit Header" : "Edit Footer";
            request.block = index;
            request.box = { 200, 40, 300, 30 };
            return gPageEditLinks.editHeader (request);
        }

        // Every control of the pane changed as a person would, the starting
        // page to the value given.
        static std::vector<THeaderStep> ChangeEverything (int startingPage)
        {
            return {
                [startingPage] (CHeaderPane& p, CHeaderItemDlg&) {
                    p.m_text.setText ("#P of #L", true);
                    p.m_size.setText ("14", juce::sendNotificationSync);
                    p.m_style.setSelectedId (2, juce::sendNotificationSync);
                    p.SetFontId (1);
                    p.m_alignments[CHeaderPane::RIGHT].setToggleState (true, juce::sendNotificationSync);
                    p.m_startingPage.setText (juce::String (startingPage), juce::sendNotificationSync);
                    p.m_pageOffset.setText ("-5", juce::sendNotificationSync);
                    p.m_xOffset.setText ("3", juce::sendNotificationSync);
                    p.m_yOffset.setText ("5", juce::sendNotificationSync);
                    p.m_flip.setToggleState (true, juce::sendNotificationSync);
                },
            };
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The pane shows the record: the text, the alignment's radio alone, the
// starting page from 1, the page offset and the offsets in whole units.
TEST_F (CHeaderItemDlgTest, PaneShowsTheRecord)
{
    EXPECT_FALSE (Edit (2, { [] (CHeaderPane& p, CHeaderItemDlg& d) {
        EXPECT_EQ (p.m_text.getText(), "Page #P");
        EXPECT_EQ (std::make_tuple (p.m_alignments[0].getToggleState(), p.m_alignments[1].getToggleState(), p.m_alignments[2].getToggleState()),
                   std::make_tuple (false, true, false));
        EXPECT_EQ (p.m_startingPage.GetValue(), 5);
        EXPECT_EQ (p.m_pageOffset.GetValue(), 2);
        EXPECT_EQ (p.m_xOffset.GetValue(), -1);
        EXPECT_EQ (p.m_size.GetValue(), 10);
        EXPECT_EQ (p.getWidth(), d.getWidth() - 70);
        EXPECT_EQ (p.getY(), 10);
        d.m_cancel.triggerClick();
    } }));
}

// Done keeps every control in one undo step named after the record, the
// starting page as page - 1 (1 is kept as 0) and the font also in the font
// set's entry of the record.
TEST_F (CHeaderItemDlgTest, DoneKeepsEveryControlWithTheStartingPageLessOne)
{
    struct TCase
    {
        int index;
        int startingPage;
        int stored;
        const char* undoText;
    };
    const TCase cases[] = { { 0, 1, 0, "Undo Edit Header" }, { 3, 1000, 999, "Undo Edit Footer" }, { 1, 3, 2, "Undo Edit Header" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        auto steps = ChangeEverything (c.startingPage);
        steps.push_back ([] (CHeaderPane&, CHeaderItemDlg& d) { d.m_done.triggerClick(); });
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Edit (c.index, steps)); });
        EXPECT_EQ (m_score.GetUndoText(), c.undoText);
        const THeaderFooter record = Record (c.index);
        EXPECT_EQ (record.GetText(), "#P of #L");
        EXPECT_EQ (record.m_startingPage, c.stored);
        EXPECT_EQ (std::make_tuple (record.m_justification, record.m_pageOffset, record.m_xOffset, record.m_yOffset, record.m_allPages),
                   std::make_tuple (2, -5, 48, 80, std::uint8_t { 1 }));
        EXPECT_EQ (std::make_tuple (record.m_font.m_id, record.m_font.m_size, record.m_font.m_style),
                   std::make_tuple (std::int16_t { 1 }, std::int16_t { 14 }, std::uint8_t { 1 }));
        const TFontInfo slot = m_score.GetActiveFont (TFontSet::HEADER + c.index);
        EXPECT_EQ (std::make_tuple (slot.m_id, slot.m_size, slot.m_style), std::make_tuple (std::int16_t { 1 }, std::int16_t { 14 }, std::uint8_t { 1 }));
    }
}

// The score shows the edits while the dialog is open; Cancel puts the
// record, its font-set entry and the rest of the score back and files
// nothing.
TEST_F (CHeaderItemDlgTest, CancelRestoresTheRecordExactly)
{
    const THeaderFooter old = Record (1);
    const TFontInfo oldSlot = m_score.GetActiveFont (TFontSet::HEADER + 1);
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    juce::String shownWhileOpen;
    auto steps = ChangeEverything (7);
    steps.push_back ([this, &shownWhileOpen] (CHeaderPane&, CHeaderItemDlg&) { shownWhileOpen = Record (1).GetText(); });
    steps.push_back ([] (CHeaderPane&, CHeaderItemDlg& d) { d.m_cancel.triggerClick(); });
    EXPECT_FALSE (Edit (1, steps));
    EXPECT_EQ (shownWhileOpen, "#P of #L");
    EXPECT_TRUE (SameHeaderRecord (Record (1), old));
    const TFontInfo slot = m_score.GetActiveFont (TFontSet::HEADER + 1);
    EXPECT_EQ (std::memcmp (&slot, &oldSlot, sizeof slot), 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
}

// Text typed and Done or Cancel clicked at once, before the editor's notice
// of the change has reached the pane: Done still keeps the text as one undo
// step, Cancel still leaves the record as it was (the late notice does not
// store the cancelled text after the record was put back).
TEST_F (CHeaderItemDlgTest, TextTypedJustBeforeDoneOrCancelFollowsTheButton)
{
    struct TCase
    {
        const char* name;
        int index;
        bool done;
        const char* text;
        int undoTasksAdded;
    };
    const TCase cases[] = { { "Done", 0, true, "#P of #L", 1 }, { "Cancel", 3, false, "Page #P", 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int undoTasks = m_score.GetNumUndoTasks();
        EXPECT_EQ (Edit (c.index, { [&c] (CHeaderPane& p, CHeaderItemDlg& d) {
                       p.m_text.setText ("#P of #L", true);
                       DialogWork::Click (d, c.done ? d.m_done : d.m_cancel);
                   } }),
                   c.done);
        EXPECT_EQ (Record (c.index).GetText(), c.text);
        EXPECT_EQ (m_score.GetNumUndoTasks() - undoTasks, c.undoTasksAdded);
    }
}

// The edited footer saved and read back.
TEST_F (CHeaderItemDlgTest, SavedAndReopenedScoreShowsTheNewFooter)
{
    auto steps = ChangeEverything (1);
    steps.push_back ([] (CHeaderPane&, CHeaderItemDlg& d) { d.m_done.triggerClick(); });
    ASSERT_TRUE (Edit (2, steps));
    const juce::File file = TestEnvironment::MakeTempFolder ("headerdialog").getChildFile (juce::String ("header") + NATIVE_EXTENSION);
    ASSERT_EQ (SaveScoreFile (m_score, file), ERROR_NONE);
    CScore reopened;
    ASSERT_EQ (LoadScoreFile (reopened, file), ERROR_NONE);
    THeaderFooter record;
    reopened.GetHeaderFooter (2, record);
    EXPECT_TRUE (SameHeaderRecord (record, Record (2)));
    EXPECT_EQ (record.GetText(), "#P of #L");
    EXPECT_EQ (record.m_startingPage, 0);
}
