// The title-block and header-or-footer edits through the page view's links:
// the dialogs answered by the test as their controls would (each change
// stored into the score at once), Cancel, undo and redo, the cut of long
// lines, the offsets' units and a part score's own title entries.

#include "app/PageEditing.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "model/score/TPart.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CEditHeaderTask.h"
#include "tasks/edit/CEditTitleItemTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "tasks/edit/SixteenthOffsets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    bool SameBlock (const TTextBlock& a, const TTextBlock& b)
    {
        return std::memcmp (a.m_lines, b.m_lines, sizeof a.m_lines) == 0 && std::memcmp (a.m_fonts, b.m_fonts, sizeof a.m_fonts) == 0
            && a.m_xOffset == b.m_xOffset && a.m_yOffset == b.m_yOffset && a.m_allPages == b.m_allPages && a.m_fromTop == b.m_fromTop;
    }

    bool SameRecord (const THeaderFooter& a, const THeaderFooter& b)
    {
        return std::memcmp (a.m_text, b.m_text, sizeof a.m_text) == 0 && std::memcmp (&a.m_font, &b.m_font, sizeof a.m_font) == 0
            && a.m_justification == b.m_justification && a.m_startingPage == b.m_startingPage && a.m_pageOffset == b.m_pageOffset
            && a.m_xOffset == b.m_xOffset && a.m_yOffset == b.m_yOffset && a.m_allPages == b.m_allPages;
    }

    // A string of so many bytes of two-byte characters, an odd one first.
    juce::String TwoByteLine (int bytes)
    {
        return "x" + juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), (bytes - 1) / 2);
    }

    class TitleHeaderTasksTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 2, {});
            TTextBlock title;
            SetScoreInfoText (title, 0, "Sonata");
            title.m_fonts[0] = { 0, 24, 1, 0 };
            m_score.SetTitleText (0, title);
            THeaderFooter header;
            header.SetText ("Page #P");
            header.m_font = { 0, 10, 0, 0 };
            m_score.SetHeaderFooter (0, header);
            // The font set chosen since: its entries no longer match the
            // block's and record's fonts, and must come back as they are.
            TFontSet& set = m_score.m_fontSets[m_score.m_fontType];
            set.m_fonts[TFontSet::TITLE + 1] = { 0, 31, 2, 0 };
            set.m_fonts[TFontSet::HEADER] = { 0, 11, 1, 0 };
            set.m_fonts[TFontSet::FOOTER + 1] = { 0, 9, 2, 0 };
        }

        bool EditBlock (int block)
        {
            TPageEditRequest request;
            request.name = PageEditing::TitleBlockTaskName (block);
            request.block = block;
            return gPageEditLinks.editTitleBlock (request);
        }

        bool EditHeader (int index)
        {
            TPageEditRequest request;
            request.name = index < 2 ? "Edit Header" : "Edit Footer";
            request.block = index;
            return gPageEditLinks.editHeader (request);
        }

        TTextBlock Block (int block)
        {
            TTextBlock out;
            m_score.GetTitleText (block, out);
            return out;
        }

        THeaderFooter Record (int index)
        {
            THeaderFooter out;
            m_score.GetHeaderFooter (index, out);
            return out;
        }

        // Several changes of a title block, each stored at once as the
        // dialog's controls store them.
        static void ChangeTitle (CEditTitleItemTask& task)
        {
            task.SetLine (0, "Sonatina");
            task.StoreBlock();
            task.SetLine (1, "in G");
            task.m_block.m_fonts[1] = { 0, 18, 2, 0 };
            task.StoreBlock();
            task.SetOffsets (3, -2);
            task.m_block.m_allPages = 1;
            task.StoreBlock();
        }

        // Several changes of a header, each stored at once.
        static void ChangeHeader (CEditHeaderTask& task)
        {
            task.SetText ("#P of #L");
            task.StoreRecord();
            task.m_record.m_font.m_size = 14;
            task.m_record.m_justification = 2;
            task.StoreRecord();
            task.SetOffsets (3, 5);
            task.m_record.m_startingPage = 1;
            task.m_record.m_allPages = 1;
            task.StoreRecord();
        }

        CScore m_score;
    };
}

// The block shows every change while the dialog is open; Cancel stores the
// old block (and its font-set entries) back and files nothing.
TEST_F (TitleHeaderTasksTest, CancelRestoresTheTitleBlockAndHeaderExactly)
{
    const TTextBlock oldBlock = Block (0);
    const THeaderFooter oldRecord = Record (0);
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    juce::String shownWhileOpen;
    gPageItemDialogLinks.runTitleItemDlg = [&] (CEditTitleItemTask& task) {
        ChangeTitle (task);
        shownWhileOpen = GetScoreInfoText (Block (0), 0);
        return false;
    };
    gPageItemDialogLinks.runHeaderItemDlg = [&] (CEditHeaderTask& task) {
        ChangeHeader (task);
        EXPECT_EQ (Record (0).GetText(), "#P of #L");
        return false;
    };
    EXPECT_FALSE (EditBlock (0));
    EXPECT_FALSE (EditHeader (0));
    EXPECT_EQ (shownWhileOpen, "Sonatina");
    EXPECT_TRUE (SameBlock (Block (0), oldBlock));
    EXPECT_TRUE (SameRecord (Record (0), oldRecord));
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
}

// Done is one undo step named after the block or record; undo gives the
// old one back, redo the edited one.
TEST_F (TitleHeaderTasksTest, DoneIsOneUndoStepForEveryBlockAndRecord)
{
    gPageItemDialogLinks.runTitleItemDlg = [] (CEditTitleItemTask& task) {
        ChangeTitle (task);
        return true;
    };
    gPageItemDialogLinks.runHeaderItemDlg = [] (CEditHeaderTask& task) {
        ChangeHeader (task);
        return true;
    };
    const char* const titleNames[] = { "Undo Edit Title", "Undo Edit Instructions", "Undo Composer", "Undo Copyright" };
    for (int block = 0; block < 4; ++block)
    {
        SCOPED_TRACE (block);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (EditBlock (block)); });
        EXPECT_EQ (m_score.GetUndoText(), titleNames[block]);
        EXPECT_EQ (GetScoreInfoText (Block (block), 1), "in G");
        EXPECT_EQ (Block (block).m_fonts[1].m_size, 18);
        EXPECT_EQ (m_score.GetActiveFont (TFontSet::TITLE + 4 * block + 1).m_size, 18);
    }
    for (int index = 0; index < 4; ++index)
    {
        SCOPED_TRACE (index);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (EditHeader (index)); });
        EXPECT_EQ (m_score.GetUndoText(), index < 2 ? "Undo Edit Header" : "Undo Edit Footer");
        EXPECT_EQ (Record (index).GetText(), "#P of #L");
        EXPECT_EQ (m_score.GetActiveFont (TFontSet::HEADER + index).m_size, 14);
    }
}

// An offset of 3 is kept as 48 sixteenths; a 200-byte line or header text
// is cut after its last whole character within 127 bytes.
TEST_F (TitleHeaderTasksTest, OffsetsAreSixteenthsAndLongLinesAreCutOnWholeCharacters)
{
    const juce::String line = TwoByteLine (200);
    ASSERT_EQ (line.getNumBytesAsUTF8(), 199u);
    gPageItemDialogLinks.runTitleItemDlg = [&] (CEditTitleItemTask& task) {
        task.SetLine (2, line);
        task.SetOffsets (3, -1);
        task.StoreBlock();
        return true;
    };
    gPageItemDialogLinks.runHeaderItemDlg = [&] (CEditHeaderTask& task) {
        task.SetText (line);
        task.SetOffsets (3, 0);
        task.StoreRecord();
        return true;
    };
    ASSERT_TRUE (EditBlock (2));
    ASSERT_TRUE (EditHeader (3));
    const TTextBlock block = Block (2);
    EXPECT_EQ (block.m_xOffset, 48);
    EXPECT_EQ (block.m_yOffset, -16);
    const std::size_t stored = std::strlen (block.m_lines[2]);
    EXPECT_EQ (stored, 127u);   // "x" and 63 two-byte characters
    EXPECT_EQ (GetScoreInfoText (block, 2), line.substring (0, 64));
    EXPECT_EQ (Record (3).m_xOffset, 48);
    EXPECT_EQ (Record (3).GetText(), line.substring (0, 64));
    EXPECT_EQ (RecordOffsetToShown (-40), -2);
}

// In a part score Done keeps the block's all-pages flag, fonts and offsets
// in the part's own title entry, one step on the main score's list that
// holds the parts list from before (nothing on the part's own list), so
// that Undo and Redo exchange the entry; Cancel leaves it alone and files
// nothing.
TEST_F (TitleHeaderTasksTest, PartScoreDoneKeepsTheBlockInThePartsEntry)
{
    CScore part;
    TaskFixture::Build (part, 1, 2, {});
    const TaskFixture::TShownPart shown (m_score, part);
    gPageItemDialogLinks.runTitleItemDlg = [] (CEditTitleItemTask& task) {
        task.m_block.m_fonts[2] = { 0, 30, 3, 0 };
        task.SetOffsets (-4, 7);
        task.m_block.m_allPages = 1;
        task.StoreBlock();
        return false;
    };
    EXPECT_FALSE (EditBlock (1));
    const TPartTitleItem& entry = m_score.m_pParts->at (0).titleItems[1];
    EXPECT_EQ (entry.allPages, 0);
    EXPECT_EQ (entry.fonts[2].m_size, 0);
    EXPECT_EQ (m_score.GetNumUndoTasks() + part.GetNumUndoTasks(), 0);

    gPageItemDialogLinks.runTitleItemDlg = [next = gPageItemDialogLinks.runTitleItemDlg] (CEditTitleItemTask& task) {
        next (task);
        return true;
    };
    EXPECT_TRUE (EditBlock (1));
    EXPECT_EQ (entry.allPages, 1);
    EXPECT_EQ (entry.fonts[2].m_size, 30);
    EXPECT_EQ (entry.fonts[2].m_style, 3);
    EXPECT_EQ (entry.x, -64);
    EXPECT_EQ (entry.y, 112);
    EXPECT_EQ (m_score.m_pParts->at (0).titleItems[0].fonts[2].m_size, 0);
    EXPECT_EQ (part.GetNumUndoTasks(), 0);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Instructions");

    // The program closes the part score when the lists are exchanged; the
    // test's own part score is let go of first.
    m_score.m_pParts->at (0).partScore = nullptr;
    m_score.Undo();
    EXPECT_EQ (m_score.m_pParts->at (0).titleItems[1].allPages, 0);
    EXPECT_EQ (m_score.m_pParts->at (0).titleItems[1].fonts[2].m_size, 0);
    m_score.Redo();
    EXPECT_EQ (m_score.m_pParts->at (0).titleItems[1].allPages, 1);
    EXPECT_EQ (m_score.m_pParts->at (0).titleItems[1].x, -64);
}

// Without their dialogs the edits are cancelled and nothing is filed.
TEST_F (TitleHeaderTasksTest, NoDialogCancels)
{
    // Start-up installs the dialogs; an empty entry still cancels.
    gPageItemDialogLinks.runTitleItemDlg = nullptr;
    gPageItemDialogLinks.runHeaderItemDlg = nullptr;
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    EXPECT_FALSE (EditBlock (0));
    EXPECT_FALSE (EditHeader (2));
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
}

// "Break" and "Copyright" insert at the caret of the current line's editor:
// the whole text is set (and its change told), the caret behind the insert.
TEST_F (TitleHeaderTasksTest, InsertTextAtCaretReplacesTheTextAndMovesTheCaret)
{
    struct TListener : juce::TextEditor::Listener
    {
        void textEditorTextChanged (juce::TextEditor&) override { ++changes; }
        int changes = 0;
    };
    juce::TextEditor editor;
    TListener listener;
    editor.addListener (&listener);
    editor.setText ("Words 2026", false);
    editor.setCaretPosition (6);
    InsertTextAtCaret (editor, juce::String::fromUTF8 ("\xc2\xa9 "));
    EXPECT_EQ (editor.getText(), juce::String::fromUTF8 ("Words \xc2\xa9 2026"));
    EXPECT_EQ (editor.getCaretPosition(), 8);
    InsertTextAtCaret (editor, "^");
    EXPECT_EQ (editor.getText(), juce::String::fromUTF8 ("Words \xc2\xa9 ^2026"));
    EXPECT_EQ (editor.getCaretPosition(), 9);
    LoopUntil::Holds ([&listener] { return listener.changes >= 1; });
    EXPECT_GE (listener.changes, 1);
    editor.removeListener (&listener);
}
