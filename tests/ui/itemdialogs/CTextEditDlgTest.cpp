// The text dialog under Xvfb, opened by the text task through the page
// view's link and worked from timers inside its modal loop, and its field's
// own list of runs: what is typed, deleted and restyled is what the record
// is composed from, a text too long for the record is refused, and each
// control reaches the stored item as one undo step.

#include "app/PageEditing.h"
#include "items/CText.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CEditTextTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "items/TextComposition.h"
#include "ui/itemdialogs/CTextEditDlg.h"
#include "ui/itemdialogs/CTextField.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
    using TextComposition::TContent;
    using TextComposition::TRun;
    using TTextDlgStep = std::function<void (CTextEditDlg&)>;

    TFontInfo Font (int id, int size, int style = 0)
    {
        return { static_cast<std::int16_t> (id), static_cast<std::int16_t> (size), static_cast<std::uint8_t> (style), 0 };
    }

    bool SameFont (const TFontInfo& a, const TFontInfo& b)
    {
        return a.m_id == b.m_id && a.m_size == b.m_size && a.m_style == b.m_style;
    }

    // The runs as "start:id/size/style" words, for a readable comparison.
    std::string RunsText (const std::vector<TRun>& runs)
    {
        std::string out;
        for (const TRun& run : runs)
            out += std::to_string (run.start) + ":" + std::to_string (run.font.m_id) + "/" + std::to_string (run.font.m_size) + "/"
                 + std::to_string (run.font.m_style) + " ";
        return out;
    }

    class CTextFieldTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            ASSERT_GE (gFontNames.size(), 2);
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
    };

    class CTextEditDlgTest : public CTextFieldTest
    {
    protected:
        void SetUp() override
        {
            CTextFieldTest::SetUp();
            gPageItemDialogLinks.runTextEditDlg = RunTextEditDlg;
            TaskFixture::Build (m_score, 1, 3, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
            At (0);
        }

        void At (int bar)
        {
            m_score.SetCurPosition (0, 0, bar, 0);
            m_score.m_context.m_page = 0;
        }

        // The page view's edit of the item, or of a new text of the kind,
        // with the dialog worked by the steps; the last step ends it.
        bool Edit (CScoreItem* item, int kind, std::vector<TTextDlgStep> steps)
        {
            DialogWork::RunSteps (std::move (steps));
            TPageEditRequest request;
            request.name = "Edit Text";
            request.item = item;
            request.point = { 100, 100 };
            request.textType = kind;
            return gPageEditLinks.editText (request);
        }

        // The field's whole text replaced by typing.
        static TTextDlgStep TypeAll (const juce::String& text)
        {
            return [text] (CTextEditDlg& d) {
                d.m_text.selectAll();
                d.m_text.insertTextAtCaret (text);
            };
        }

        static TTextDlgStep Done()
        {
            return [] (CTextEditDlg& d) { d.m_done.triggerClick(); };
        }

        std::vector<CText*> TrackTexts (int bar)
        {
            std::vector<CText*> texts;
            for (CBarItem* item : NoteItemEditing::ItemsOf (m_score, 0, bar, TEXT_OBJ))
                texts.push_back (static_cast<CText*> (item));
            return texts;
        }

        std::vector<CText*> BarTexts (int bar)
        {
            std::vector<CText*> texts;
            CBarItem* cursor = nullptr;
            while (m_score.GetBar (bar)->FindItemAt (cursor, TEXT_OBJ))
                if (! cursor->IsMarkedDeleted())
                    texts.push_back (static_cast<CText*> (cursor));
            return texts;
        }

        // A new measure text typed in the dialog.
        CText& NewMeasureText (const juce::String& text)
        {
            EXPECT_TRUE (Edit (nullptr, CText::MEASURE_TEXT, { TypeAll (text), Done() }));
            EXPECT_EQ (TrackTexts (0).size(), 1u);
            return *TrackTexts (0).front();
        }

        CScore m_score;
    };
}

// The field's list follows what the editor does: typed characters take the
// typing font, a restyled selection keeps its characters and gets its own
// run, a deletion and the editor's own removal close the gaps, and
// neighbours of one font merge.
TEST_F (CTextFieldTest, TheRunListFollowsInsertionsDeletionsAndFontChanges)
{
    const TFontInfo a = Font (0, 12);
    const TFontInfo b = Font (1, 18, 1);
    struct TCase
    {
        const char* name;
        std::function<void (CTextField&)> edit;
        const char* text;
        std::string runs;
    };
    const TCase cases[] = {
        { "typing at the end in another font", [&] (CTextField& f) { f.setCaretPosition (7); f.SetTypingFont (b); f.insertTextAtCaret (" vivo"); },
          "Allegro vivo", "0:0/12/0 7:1/18/1 " },
        { "a selection restyled", [&] (CTextField& f) { f.setHighlightedRegion ({ 2, 4 }); f.ApplyFont (b); },
          "Allegro", "0:0/12/0 2:1/18/1 4:0/12/0 " },
        { "restyled back merges", [&] (CTextField& f) { f.setHighlightedRegion ({ 2, 4 }); f.ApplyFont (b); f.setHighlightedRegion ({ 2, 4 }); f.ApplyFont (a); },
          "Allegro", "0:0/12/0 " },
        { "typing over a selection", [&] (CTextField& f) { f.setHighlightedRegion ({ 1, 6 }); f.SetTypingFont (b); f.insertTextAtCaret ("x"); },
          "Axo", "0:0/12/0 1:1/18/1 2:0/12/0 " },
        { "the editor's own deletion", [&] (CTextField& f) { f.setHighlightedRegion ({ 0, 3 }); f.deleteBackwards (false); },
          "egro", "0:0/12/0 " },
        { "a line break typed", [&] (CTextField& f) { f.setCaretPosition (3); f.insertTextAtCaret ("\r\n"); },
          "All\negro", "0:0/12/0 " },
        { "everything deleted", [&] (CTextField& f) { f.selectAll(); f.insertTextAtCaret ({}); }, "", "" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CTextField field;
        field.setSize (300, 100);
        field.SetContent ({ "Allegro", { { 0, a } }, a });
        c.edit (field);
        const TContent content = field.GetContent();
        EXPECT_EQ (content.text, c.text);
        EXPECT_EQ (RunsText (content.runs), c.runs);
        EXPECT_EQ (field.getText(), c.text) << "the editor shows what the list describes";
    }
}

// A text of two runs comes back with its runs; the font at an index is its
// run's, the typing font past the end.
TEST_F (CTextFieldTest, ContentWithRunsIsShownAndReadBack)
{
    const TFontInfo a = Font (0, 12);
    const TFontInfo b = Font (1, 20, 2);
    CTextField field;
    field.setSize (300, 100);
    field.SetContent ({ "Rit. poco", { { 0, a }, { 5, b } }, a });
    EXPECT_EQ (RunsText (field.GetContent().runs), "0:0/12/0 5:1/20/2 ");
    EXPECT_TRUE (SameFont (field.GetFontAt (4), a));
    EXPECT_TRUE (SameFont (field.GetFontAt (5), b));
    field.SetTypingFont (Font (1, 30));
    EXPECT_TRUE (SameFont (field.GetFontAt (9), Font (1, 30)));
}

// Five thousand lines pasted at once, then more typed: the field keeps what
// composes within the record's limits and refuses the rest, and the
// composition of what it keeps succeeds.
TEST_F (CTextFieldTest, TypingPastTheRecordsLimitIsRefused)
{
    CTextField field;
    field.setSize (300, 100);
    const TFontInfo a = Font (0, 12);
    field.SetContent ({ {}, {}, a });
    juce::String lines;
    for (int i = 0; i < 5000; ++i)
        lines << "x\n";
    field.insertTextAtCaret (lines);
    const TContent kept = field.GetContent();
    EXPECT_GT (kept.text.length(), 0);
    EXPECT_LT (kept.text.length(), lines.length());
    EXPECT_TRUE (TextComposition::Fits (kept));
    EXPECT_LE (TextComposition::ComposedLength (kept), TextComposition::MAX_RECORD_BYTES);

    field.insertTextAtCaret ("\nmore");
    EXPECT_EQ (field.GetContent().text, kept.text) << "typing at the limit is refused";
    field.SetTypingFont (Font (1, 14));
    field.setHighlightedRegion ({ 0, 1 });
    field.ApplyFont (Font (1, 14));
    EXPECT_TRUE (TextComposition::Fits (field.GetContent()));

    std::vector<std::uint8_t> record (static_cast<std::size_t> (CText::RECORD_LENGTH), 0);
    auto& text = *reinterpret_cast<CText*> (record.data());
    text.m_type = TEXT_OBJ;
    text.m_length = CText::RECORD_LENGTH;
    text.m_lineSpacing = 100;
    EXPECT_TRUE (TextComposition::Compose (record, field.GetContent(), 0));
    EXPECT_LE (record.size(), static_cast<std::size_t> (TextComposition::MAX_RECORD_BYTES));
}

// A text in two fonts, or on two lines, is stored with its runs and line
// breaks; the same text in one font on one line with one font and no
// tables. Each is one undo step named after the kind.
TEST_F (CTextEditDlgTest, RunsAndLinesAreStoredOnlyWhenTheTextHasThem)
{
    struct TCase
    {
        const char* name;
        std::vector<TTextDlgStep> steps;
        const char* text;
        int noStyles;
        int runs;
        int lines;
    };
    const std::vector<TCase> cases = {
        { "one font, one line", { TypeAll ("Andante") }, "Andante", 1, 0, 0 },
        { "two fonts", { TypeAll ("Andante"), [] (CTextEditDlg& d) {
              d.m_text.setHighlightedRegion ({ 0, 3 });
              d.SetCurrentFontId (1);
          } }, "Andante", 0, 2, 1 },
        { "a line break", { TypeAll ("Andante\nmosso") }, "Andante\nmosso", 0, 1, 2 },
    };
    for (std::size_t k = 0; k < cases.size(); ++k)
    {
        const TCase& c = cases[k];
        SCOPED_TRACE (c.name);
        const int bar = static_cast<int> (k);
        At (bar);
        std::vector<TTextDlgStep> steps = c.steps;
        steps.push_back (Done());
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Edit (nullptr, CText::MEASURE_TEXT, steps)); });
        EXPECT_EQ (m_score.GetUndoText(), "Undo Measure Text");
        ASSERT_EQ (TrackTexts (bar).size(), 1u);
        const CText& text = *TrackTexts (bar).front();
        EXPECT_EQ (text.GetText(), c.text);
        EXPECT_EQ (text.m_noStyles, c.noStyles);
        if (c.noStyles == 0)
        {
            EXPECT_EQ (text.GetNumStyles(), c.runs);
            EXPECT_EQ (text.GetNumBreaks(), c.lines);
        }
        else
            EXPECT_TRUE (SameFont (*text.GetSingleFont(), m_score.GetActiveFont (TFontSet::MEASURE)));
    }
}

// The enclosure fields show hundredths of the stored sixteenths: 2.00 is
// stored as 32, -0.50 as -8; the radios and boxes reach the item too.
TEST_F (CTextEditDlgTest, EnclosureFieldsAreStoredInSixteenths)
{
    CText& old = NewMeasureText ("Dolce");
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Edit (&old, 0, {
            [] (CTextEditDlg& d) {
                EXPECT_EQ (d.m_thickness.getText(), "1.00") << "a new text's thickness of 16 shows as 1.00";
                DialogWork::Type (d.m_thickness, "2.00");
                DialogWork::Type (d.m_offsets[CTextEditDlg::X_OFFSET], "-0.50");
                DialogWork::Type (d.m_offsets[CTextEditDlg::Y_OFFSET], "1.25");
                DialogWork::Type (d.m_offsets[CTextEditDlg::WIDTH_MARGIN], "3");
                DialogWork::Type (d.m_spacing, "150");
                DialogWork::Click (d, d.m_enclosure);
                DialogWork::Click (d, d.m_opaque);
                DialogWork::Click (d, d.m_shapes[2]);
                DialogWork::Click (d, d.m_alignments[1]);
                EXPECT_FALSE (d.m_shapes[0].getToggleState()) << "one shape at a time";
            },
            Done() }));
    });
    const CText& text = *TrackTexts (0).front();
    EXPECT_EQ (text.m_enclosure.enclThickness, 32);
    EXPECT_EQ (text.m_enclosure.hShift, -8);
    EXPECT_EQ (text.m_enclosure.vShift, 20);
    EXPECT_EQ (text.m_enclosure.hMargin, 48);
    EXPECT_EQ (text.m_enclosure.enclType, 2);
    EXPECT_EQ (text.m_showEnclosure, 1);
    EXPECT_EQ (text.m_opaque, 1);
    EXPECT_EQ (text.m_align, 1);
    EXPECT_EQ (text.m_lineSpacing, 150);
    EXPECT_EQ (text.GetText(), "Dolce");
}

// Cancel after typing gives the score back byte for byte, the old text
// live again; while the dialog was open the page had the working copy in
// its place.
TEST_F (CTextEditDlgTest, CancelAfterTypingLeavesTheScoreAsItWas)
{
    CText& old = NewMeasureText ("Grave");
    const int tasks = m_score.GetNumUndoTasks();
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    juce::String drawnWhileOpen;
    bool hiddenWhileOpen = false;
    EXPECT_FALSE (Edit (&old, 0, {
        TypeAll ("Largo e mesto"),
        [&] (CTextEditDlg&) {
            hiddenWhileOpen = TrackTexts (0).empty();
            const CBarItem* copy = m_score.GetTrkBar (0, 0)->m_pEditItem;
            drawnWhileOpen = copy != nullptr ? static_cast<const CText*> (copy)->GetText() : juce::String();
        },
        [] (CTextEditDlg& d) { d.m_cancel.triggerClick(); } }));
    EXPECT_TRUE (hiddenWhileOpen);
    EXPECT_EQ (drawnWhileOpen, "Largo e mesto");
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    ASSERT_EQ (TrackTexts (0).size(), 1u);
    EXPECT_FALSE (TrackTexts (0).front()->IsMarkedDeleted());
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
}

// Done with the text deleted removes the item, as one undo step.
TEST_F (CTextEditDlgTest, DoneWithAnEmptyTextRemovesTheItem)
{
    CText& old = NewMeasureText ("Fine");
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Edit (&old, 0, { TypeAll ({}), Done() })); });
    EXPECT_TRUE (TrackTexts (0).empty());
}

// "Auto increment" off turns "Start new sequence" off and greys it; on
// again leaves it off but usable. The choices reach the new mark.
TEST_F (CTextEditDlgTest, AutoIncrementGovernsStartNewSequence)
{
    gRehearsalAutoIncrement = true;
    gRehearsalStartNew = false;
    At (1);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Edit (nullptr, CText::REHEARSAL_TEXT, {
            [] (CTextEditDlg& d) {
                EXPECT_EQ (d.getParentComponent()->getHeight(), CTextEditDlg::REHEARSAL_FRAME_HEIGHT);
                EXPECT_TRUE (d.m_autoIncrement.getToggleState());
                EXPECT_TRUE (d.m_startNew.isEnabled());
                DialogWork::Click (d, d.m_startNew);
                EXPECT_TRUE (gRehearsalStartNew);
                DialogWork::Click (d, d.m_autoIncrement);
                EXPECT_FALSE (d.m_startNew.getToggleState());
                EXPECT_FALSE (d.m_startNew.isEnabled());
                EXPECT_FALSE (gRehearsalStartNew);
                DialogWork::Click (d, d.m_autoIncrement);
                EXPECT_FALSE (d.m_startNew.getToggleState()) << "turning it on again leaves it off";
                EXPECT_TRUE (d.m_startNew.isEnabled());
                DialogWork::Click (d, d.m_appendBar);
                d.m_type.setSelectedId (5, juce::sendNotificationSync);
            },
            Done() }));
    });
    ASSERT_EQ (BarTexts (1).size(), 1u);
    const CText& mark = *BarTexts (1).front();
    EXPECT_EQ (mark.m_sequenceStart, 0);
    EXPECT_EQ (mark.m_appendBarNumber, 1);
    EXPECT_EQ (mark.m_sequenceType, 4);
    EXPECT_EQ (gRehearsalSequenceType, 4);
}

// Opening a rehearsal mark in two fonts and pressing Done keeps its
// sequence: the dialog starts from the mark's own choices, not the last
// ones used.
TEST_F (CTextEditDlgTest, AStyledRehearsalMarkKeepsItsSequence)
{
    gRehearsalAutoIncrement = false;
    At (1);
    ASSERT_TRUE (Edit (nullptr, CText::REHEARSAL_TEXT, { TypeAll ("Coda"), [] (CTextEditDlg& d) {
                           d.m_text.setHighlightedRegion ({ 0, 1 });
                           d.SetCurrentFontId (1);
                       }, Done() }));
    ASSERT_EQ (BarTexts (1).size(), 1u);
    ASSERT_EQ (BarTexts (1).front()->m_noStyles, 0);
    EXPECT_EQ (BarTexts (1).front()->m_sequenceStart, -1);
    gRehearsalAutoIncrement = true;
    gRehearsalStartNew = true;
    ASSERT_TRUE (Edit (BarTexts (1).front(), 0, { Done() }));
    ASSERT_EQ (BarTexts (1).size(), 1u);
    EXPECT_EQ (BarTexts (1).front()->m_sequenceStart, -1);
    EXPECT_EQ (BarTexts (1).front()->GetText(), "Coda");
    EXPECT_FALSE (gRehearsalAutoIncrement);
}

// A click that leaves the caret in a run shows that run's font and makes it
// the typing font; the size field restyles the selection only.
TEST_F (CTextEditDlgTest, TheFontRowFollowsTheCaretAndRestylesTheSelection)
{
    TFontInfo first, second;
    CText& old = NewMeasureText ("Piu mosso");
    EXPECT_TRUE (Edit (&old, 0, {
        [] (CTextEditDlg& d) {
            d.m_text.selectAll();
            DialogWork::Type (d.m_size, "14");
            d.m_text.setHighlightedRegion ({ 4, 9 });
            DialogWork::Type (d.m_size, "30");
        },
        [&] (CTextEditDlg& d) {
            d.m_text.setCaretPosition (2);
            d.ShowCaretFont();
            first = d.GetCurrentFont();
            EXPECT_EQ (d.m_size.getText(), "14");
            d.m_text.setCaretPosition (7);
            d.ShowCaretFont();
            second = d.GetCurrentFont();
            EXPECT_EQ (d.m_size.getText(), "30");
        },
        Done() }));
    EXPECT_EQ (first.m_size, 14);
    EXPECT_EQ (second.m_size, 30);
    const CText& text = *TrackTexts (0).front();
    ASSERT_EQ (text.m_noStyles, 0);
    ASSERT_EQ (text.GetNumStyles(), 2);
    EXPECT_EQ (text.GetStyle (1)->startPosition, 4);
    EXPECT_EQ (text.GetStyle (0)->font.m_size, 14);
    EXPECT_EQ (text.GetStyle (1)->font.m_size, 30);
}
