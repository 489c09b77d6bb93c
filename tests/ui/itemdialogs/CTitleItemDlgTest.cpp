// The title-block dialog under Xvfb, opened by the title task through the
// page view's link and worked from timers inside its modal loop: every
// control stores into the score at once, Cancel gives every byte back
// (fonts included), Done is one undo step, "Break" and "Copyright" insert
// into the line that last had the focus, and a saved and reopened score
// shows the new title.

#include "app/PageEditing.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "model/score/TFontSet.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CEditTitleItemTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "ui/itemdialogs/CTitleItemDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    using TTitleStep = std::function<void (CTitleItemDlg&)>;

    // The fields of a block the dialog and the task may touch, compared
    // byte for byte (the drawn rectangles are the page's, not the block's).
    void ExpectSameBlock (const TTextBlock& a, const TTextBlock& b)
    {
        EXPECT_EQ (std::memcmp (a.m_lines, b.m_lines, sizeof a.m_lines), 0);
        EXPECT_EQ (std::memcmp (a.m_fonts, b.m_fonts, sizeof a.m_fonts), 0);
        EXPECT_EQ (std::memcmp (a.m_lineOffsets, b.m_lineOffsets, sizeof a.m_lineOffsets), 0);
        EXPECT_EQ (std::make_tuple (a.m_xOffset, a.m_yOffset, a.m_topYOffset, a.m_reserved, a.m_fromTop, a.m_allPages, a.m_extract, a.m_locked),
                   std::make_tuple (b.m_xOffset, b.m_yOffset, b.m_topYOffset, b.m_reserved, b.m_fromTop, b.m_allPages, b.m_extract, b.m_locked));
    }

    // A line given the keyboard focus as a click would, the frame brought
    // to the front first (a new window is mapped late on a loaded machine),
    // once the dialog's own focus timer has run.
    void FocusLine (CTitleItemDlg& dialog, int line)
    {
        CItemEditBox& editor = dialog.m_lines[static_cast<std::size_t> (line)];
        // The dialog's own timer focuses line 0 once; it goes first.
        LoopUntil::Holds ([&dialog] { return ! dialog.isTimerRunning(); });
        LoopUntil::Holds ([&dialog, &editor] {
            if (editor.hasKeyboardFocus (false))
                return true;
            dialog.m_frame.toFront (true);
            editor.grabKeyboardFocus();
            return false;
        });
        EXPECT_TRUE (editor.hasKeyboardFocus (false)) << "line " << line << " never took the focus";
    }

    class CTitleItemDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            ASSERT_GE (gFontNames.size(), 2);
            gPageItemDialogLinks.runTitleItemDlg = RunTitleItemDlg;
            TaskFixture::Build (m_score, 1, 2, {});
            for (int block = 0; block < 4; ++block)
            {
                TTextBlock text;
                SetScoreInfoText (text, 0, "Line one");
                SetScoreInfoText (text, 1, "ab cd");
                SetScoreInfoText (text, 2, "Third");
                for (int line = 0; line < 4; ++line)
                    text.m_fonts[line] = { 0, static_cast<std::int16_t> (24 - 4 * line), 0, 0 };
                text.m_xOffset = 32;
                text.m_lineOffsets[2] = 5;
                m_score.SetTitleText (block, text);
            }
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        TTextBlock Block (int block) const
        {
            TTextBlock out;
            m_score.GetTitleText (block, out);
            return out;
        }

        // The page view's edit of the block with the dialog worked by the
        // steps; the last step ends it.
        bool Edit (int block, std::vector<TTitleStep> steps)
        {
            DialogWork::RunSteps (std::move (steps));
            TPageEditRequest request;
            request.name = PageEditing::TitleBlockTaskName (block);
            request.block = block;
            request.box = { 200, 200, 300, 40 };
            return gPageEditLinks.editTitleBlock (request);
        }

        // Every control of the dialog changed as a person would change it,
        // on line 1 (which takes the focus first).
        static std::vector<TTitleStep> ChangeEverything (juce::String& shownWhileOpen, CScore& score)
        {
            return {
                [] (CTitleItemDlg& d) { FocusLine (d, 1); },
                [] (CTitleItemDlg& d) {
                    EXPECT_EQ (d.GetCurrentLine(), 1) << "the focused line is the current one";
                    d.m_lines[1].setText (juce::String::fromUTF8 ("in G \xc3\xa9"), true);
                    d.m_size.setText ("20", juce::sendNotificationSync);
                    d.m_style.setSelectedId (3, juce::sendNotificationSync);
                    d.SetCurrentFontId (1);
                    d.m_xOffset.setText ("3", juce::sendNotificationSync);
                    d.m_yOffset.setText ("-2", juce::sendNotificationSync);
                    for (auto& box : d.m_boxes)
                        if (box.isVisible())
                            box.setToggleState (true, juce::sendNotificationSync);
                },
                [&shownWhileOpen, &score] (CTitleItemDlg& d) {
                    TTextBlock shown;
                    score.GetTitleText (d.m_task.GetBlock(), shown);
                    shownWhileOpen = GetScoreInfoText (shown, 1);
                },
            };
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// Every control changes the score while the dialog is open; Cancel puts the
// block, its font-set entries and the rest of the score back as they were
// and files nothing.
TEST_F (CTitleItemDlgTest, CancelAfterSeveralEditsRestoresTheBlockExactly)
{
    const TTextBlock old = Block (1);
    TFontInfo oldSlots[4];
    for (int line = 0; line < 4; ++line)
        oldSlots[line] = m_score.GetActiveFont (TFontSet::TITLE + 4 + line);
    const TaskFixture::TState before = TaskFixture::Capture (m_score);

    juce::String shownWhileOpen;
    auto steps = ChangeEverything (shownWhileOpen, m_score);
    steps.push_back ([] (CTitleItemDlg& d) { d.m_cancel.triggerClick(); });
    EXPECT_FALSE (Edit (1, steps));

    EXPECT_EQ (shownWhileOpen, juce::String::fromUTF8 ("in G \xc3\xa9")) << "the page shows the edit while the dialog is open";
    ExpectSameBlock (Block (1), old);
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ (std::memcmp (&oldSlots[line], &m_score.m_fontSets[m_score.m_fontType].m_fonts[TFontSet::TITLE + 4 + line], sizeof (TFontInfo)), 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
}

// Done keeps every control's value in one undo step named after the block:
// the line, the current line's font (also in the font set), the offsets in
// sixteenths and the flags the block shows; the copyright block has no
// "Locked" and "Extract".
TEST_F (CTitleItemDlgTest, DoneKeepsEveryControlInOneUndoStep)
{
    struct TCase
    {
        int block;
        const char* undoText;
        bool lockable;
    };
    const TCase cases[] = { { 2, "Undo Composer", true }, { 3, "Undo Copyright", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.block);
        juce::String shownWhileOpen;
        auto steps = ChangeEverything (shownWhileOpen, m_score);
        steps.push_back ([] (CTitleItemDlg& d) { d.m_done.triggerClick(); });
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Edit (c.block, steps)); });
        EXPECT_EQ (m_score.GetUndoText(), c.undoText);
        const TTextBlock block = Block (c.block);
        EXPECT_EQ (GetScoreInfoText (block, 0), "Line one");
        EXPECT_EQ (GetScoreInfoText (block, 1), juce::String::fromUTF8 ("in G \xc3\xa9"));
        const TFontInfo& font = block.m_fonts[1];
        EXPECT_EQ (std::make_tuple (font.m_id, font.m_size, font.m_style), std::make_tuple (std::int16_t { 1 }, std::int16_t { 20 }, std::uint8_t { 2 }));
        EXPECT_EQ (block.m_fonts[0].m_size, 24) << "the other lines keep their fonts";
        const TFontInfo slot = m_score.GetActiveFont (TFontSet::TITLE + 4 * c.block + 1);
        EXPECT_EQ (std::make_tuple (slot.m_id, slot.m_size, slot.m_style), std::make_tuple (font.m_id, font.m_size, font.m_style));
        EXPECT_EQ (std::make_tuple (block.m_xOffset, block.m_yOffset), std::make_tuple (48, -32));
        EXPECT_EQ (block.m_allPages, 1);
        EXPECT_EQ (std::make_tuple (block.m_locked, block.m_extract),
                   c.lockable ? std::make_tuple (std::uint8_t { 1 }, std::uint8_t { 1 }) : std::make_tuple (std::uint8_t { 0 }, std::uint8_t { 0 }));
    }
}

// "Break" inserts "^" and "Copyright" the copyright sign at the caret of
// the line that last had the keyboard focus (the focus then being on the
// button); before any line had it, into line 0.
TEST_F (CTitleItemDlgTest, BreakAndCopyrightInsertIntoTheLineThatLastHadTheFocus)
{
    struct TCase
    {
        int focusLine;   // -1: no line focused before the buttons
        int line;
        const char* expected;
    };
    const TCase cases[] = {
        { -1, 0, "Li^\xc2\xa9ne one" },
        { 1, 1, "ab^\xc2\xa9 cd" },
        { 3, 3, "^\xc2\xa9" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.focusLine);
        std::vector<TTitleStep> steps;
        if (c.focusLine >= 0)
            steps.push_back ([c] (CTitleItemDlg& d) { FocusLine (d, c.focusLine); });
        steps.push_back ([c] (CTitleItemDlg& d) {
            ASSERT_TRUE (d.m_break.isVisible());
            EXPECT_EQ (d.GetCurrentLine(), c.line);
            d.m_lines[static_cast<std::size_t> (c.line)].setCaretPosition (2);
            d.m_break.grabKeyboardFocus();
            d.buttonClicked (&d.m_break);
            d.buttonClicked (&d.m_copyright);
        });
        steps.push_back ([] (CTitleItemDlg& d) { d.m_done.triggerClick(); });
        // The first step comes before the dialog's own focus timer.
        ASSERT_TRUE (Edit (3, steps));
        const TTextBlock block = Block (3);
        for (int line = 0; line < 4; ++line)
        {
            if (line != c.line)
            {
                EXPECT_EQ (GetScoreInfoText (block, line), GetScoreInfoText (Block (0), line)) << line;
            }
        }
        EXPECT_EQ (GetScoreInfoText (block, c.line), juce::String::fromUTF8 (c.expected));
        ASSERT_TRUE (m_score.Undo());
    }
}

// The new lines, fonts, offsets and flags of the dialog saved and read
// back: the reopened score shows the new title, and the composer block
// keeps its "Locked" and "Extract" as the dialog left them.
TEST_F (CTitleItemDlgTest, SavedAndReopenedScoreShowsTheNewTitle)
{
    for (const int b : { 0, 2 })
    {
        SCOPED_TRACE (b);
        juce::String shownWhileOpen;
        auto steps = ChangeEverything (shownWhileOpen, m_score);
        steps.push_back ([] (CTitleItemDlg& d) { d.m_done.triggerClick(); });
        ASSERT_TRUE (Edit (b, steps));
        const TTextBlock edited = Block (b);
        EXPECT_EQ (std::make_tuple (edited.m_locked, edited.m_extract), b == 2 ? std::make_tuple (std::uint8_t { 1 }, std::uint8_t { 1 }) : std::make_tuple (std::uint8_t { 0 }, std::uint8_t { 0 }));

        const juce::File file = TestEnvironment::MakeTempFolder ("titledialog").getChildFile (juce::String ("title") + NATIVE_EXTENSION);
        ASSERT_EQ (SaveScoreFile (m_score, file), ERROR_NONE);
        CScore reopened;
        ASSERT_EQ (LoadScoreFile (reopened, file), ERROR_NONE);
        TTextBlock block;
        reopened.GetTitleText (b, block);
        EXPECT_EQ (GetScoreInfoText (block, 1), juce::String::fromUTF8 ("in G \xc3\xa9"));
        EXPECT_EQ (std::make_tuple (block.m_fonts[1].m_id, block.m_fonts[1].m_size, block.m_fonts[1].m_style),
                   std::make_tuple (std::int16_t { 1 }, std::int16_t { 20 }, std::uint8_t { 2 }));
        EXPECT_EQ (std::make_tuple (block.m_xOffset, block.m_yOffset, block.m_allPages), std::make_tuple (48, -32, std::uint8_t { 1 }));
        EXPECT_EQ (std::make_tuple (block.m_locked, block.m_extract), std::make_tuple (edited.m_locked, edited.m_extract));
    }
}
