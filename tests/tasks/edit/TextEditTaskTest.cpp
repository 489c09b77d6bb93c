// The text edit through the page view's link: new and edited texts of the
// kinds, the dialog answered by the test as its controls would (the field's
// content recomposed into the working copy, Done or Cancel), rehearsal
// marks and their sequences, and the edit of an item that is no text.

#include "app/PageEditing.h"
#include "commands/ItemContextMenu.h"
#include "items/CPageText.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CPageItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "render/FontTable.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CEditTextTask.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using TextComposition::TContent;

    bool SameFontRecord (const TFontInfo& a, const TFontInfo& b)
    {
        return a.m_id == b.m_id && a.m_size == b.m_size && a.m_style == b.m_style;
    }

    class TextEditTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void Build (int bars)
        {
            TaskFixture::Build (m_score, 1, bars, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
            At (0);
        }

        void At (int bar)
        {
            m_score.SetCurPosition (0, 0, bar, 0);
            m_score.m_context.m_page = 0;
        }

        // The dialog: the answer runs on the task, Done when it says so.
        void Answer (std::function<bool (CEditTextTask&)> answer)
        {
            gPageItemDialogLinks.runTextEditDlg = [this, answer] (CEditTextTask& task) {
                m_seen = task.GetContent();
                m_seenWorking.assign (task.GetWorking().GetBytes(), task.GetWorking().GetBytes() + CText::RECORD_LENGTH);
                return answer (task);
            };
        }

        // Typed text in one font, then Done.
        void AnswerText (const juce::String& text)
        {
            Answer ([text] (CEditTextTask& task) {
                TContent content = task.GetContent();
                content.text = text;
                content.runs = { { 0, content.font } };
                return task.ApplyToItem (content);
            });
        }

        // The page view's edit of the item, or of a new text of the kind.
        bool Edit (CScoreItem* item, int kind, juce::Point<int> point = { 100, 100 })
        {
            TPageEditRequest request;
            request.name = "Edit Text";
            request.item = item;
            request.point = point;
            request.textType = kind;
            return gPageEditLinks.editText (request);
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

        CText& NewMeasureText (const juce::String& text)
        {
            AnswerText (text);
            EXPECT_TRUE (Edit (nullptr, CText::MEASURE_TEXT));
            EXPECT_EQ (TrackTexts (m_score.m_context.m_measure).size(), 1u);
            return *TrackTexts (m_score.m_context.m_measure).front();
        }

        // A new auto-numbered rehearsal mark of the sequence type at a measure.
        void NewRehearsal (int bar, int type)
        {
            At (bar);
            Answer ([type] (CEditTextTask& task) {
                gRehearsalSequenceType = type;
                return task.ApplyToItem (task.GetContent());
            });
            ASSERT_TRUE (Edit (nullptr, CText::REHEARSAL_TEXT));
        }

        CScore m_score;
        TContent m_seen;
        std::vector<std::uint8_t> m_seenWorking;
    };
}

// A new measure text goes into the current track-bar as one undo step named
// after its kind; editing it replaces it, again as one step.
TEST_F (TextEditTaskTest, NewAndEditedTextsAreOneUndoStepEach)
{
    Build (2);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { NewMeasureText ("Allegro"); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Measure Text");
    CText& text = *TrackTexts (0).front();
    EXPECT_EQ (text.GetText(), "Allegro");
    EXPECT_EQ (text.m_textKind, CText::MEASURE_TEXT);
    EXPECT_EQ (text.m_lineSpacing, 100);
    EXPECT_EQ (text.m_sequenceStart, -1);
    EXPECT_TRUE (SameFontRecord (*text.GetSingleFont(), m_score.GetActiveFont (TFontSet::MEASURE)));

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        AnswerText ("Presto");
        EXPECT_TRUE (Edit (TrackTexts (0).front(), CText::PAGE_TEXT));
    });
    ASSERT_EQ (TrackTexts (0).size(), 1u);
    EXPECT_EQ (TrackTexts (0).front()->GetText(), "Presto");
    EXPECT_EQ (TrackTexts (0).front()->m_textKind, CText::MEASURE_TEXT);
    EXPECT_EQ (m_seen.text, "Allegro");
}

// Cancel after changes gives the score back byte for byte, the edited text
// shown again, and files nothing.
TEST_F (TextEditTaskTest, CancelLeavesTheScoreAsItWas)
{
    Build (2);
    NewMeasureText ("Allegro");
    const int tasks = m_score.GetNumUndoTasks();
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    bool hiddenWhileOpen = false;
    Answer ([&] (CEditTextTask& task) {
        hiddenWhileOpen = TrackTexts (0).empty();
        TContent content = task.GetContent();
        content.text = "Changed\nthoroughly";
        EXPECT_TRUE (task.ApplyToItem (content));
        return false;
    });
    EXPECT_FALSE (Edit (TrackTexts (0).front(), 0));
    EXPECT_TRUE (hiddenWhileOpen);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    ASSERT_EQ (TrackTexts (0).size(), 1u);
    EXPECT_FALSE (TrackTexts (0).front()->IsMarkedDeleted());
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
    const CBarItem* drawnCopy = m_score.GetTrkBar (0, 0)->m_pEditItem;
    EXPECT_EQ (drawnCopy, nullptr);
}

// Choosing "Bold" for a selected word re-inserts exactly those characters
// in the bold font: the text stays, a second run starts at the word.
TEST_F (TextEditTaskTest, RestylingAWordGivesItARunOfItsOwn)
{
    Build (1);
    NewMeasureText ("Hello World");
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Answer ([] (CEditTextTask& task) {
            TContent content = task.GetContent();
            TFontInfo bold = content.font;
            bold.m_style = 1;
            content.runs = { { 0, content.font }, { 6, bold } };
            return task.ApplyToItem (content);
        });
        EXPECT_TRUE (Edit (TrackTexts (0).front(), 0));
    });
    const CText& text = *TrackTexts (0).front();
    EXPECT_EQ (text.GetText(), "Hello World");
    ASSERT_EQ (text.GetNumStyles(), 2);
    EXPECT_EQ (text.GetStyle (0)->font.m_style, 0);
    EXPECT_EQ (text.GetStyle (1)->startPosition, 6);
    EXPECT_EQ (text.GetStyle (1)->font.m_style, 1);
    EXPECT_EQ (text.GetNumBreaks(), 1);
}

// Done with an empty text removes the text; a working copy past the limit
// is refused and the dialog's last good one is what Done inserts.
TEST_F (TextEditTaskTest, EmptyTextIsRemovedAndOversizedInputRefused)
{
    Build (1);
    NewMeasureText ("Gone soon");
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        AnswerText ("");
        EXPECT_TRUE (Edit (TrackTexts (0).front(), 0));
    });
    EXPECT_TRUE (TrackTexts (0).empty());

    Answer ([] (CEditTextTask& task) {
        TContent content = task.GetContent();
        content.runs = { { 0, content.font } };
        content.text = "fits";
        EXPECT_TRUE (task.ApplyToItem (content));
        content.text = juce::String::repeatedString ("x", 70000);
        EXPECT_FALSE (task.ApplyToItem (content));
        EXPECT_EQ (task.GetWorking().GetText(), "fits");
        return true;
    });
    EXPECT_TRUE (Edit (nullptr, 0));
    ASSERT_EQ (TrackTexts (0).size(), 1u);
    EXPECT_EQ (TrackTexts (0).front()->GetText(), "fits");
}

// A new rehearsal mark without "Auto increment" starts as "A" in a 2.00
// rectangle above the staff. Rehearsal marks go into the measure's own list.
TEST_F (TextEditTaskTest, NewRehearsalMarkWithoutAutoIncrementStartsAsA)
{
    Build (3);
    Answer ([] (CEditTextTask& task) { return task.ApplyToItem (task.GetContent()); });
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Edit (nullptr, CText::REHEARSAL_TEXT)); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Rehearsal Text");
    EXPECT_EQ (m_seen.text, "A");
    ASSERT_EQ (BarTexts (0).size(), 1u);
    const CText& fixed = *BarTexts (0).front();
    EXPECT_EQ (fixed.GetDisplayText (0), "A");
    EXPECT_EQ (fixed.m_showEnclosure, 1);
    EXPECT_EQ (fixed.m_enclosure.enclType, 0);
    EXPECT_EQ (fixed.m_enclosure.enclThickness, 32);
    EXPECT_EQ (fixed.m_vOffset, -600);
    EXPECT_EQ (fixed.m_slot, 0);
    EXPECT_EQ (fixed.m_sequenceStart, -1);
    EXPECT_TRUE (TrackTexts (0).empty());

    // A later mark takes its choices from the first one: no sequence.
    gRehearsalAutoIncrement = true;
    At (2);
    EXPECT_TRUE (Edit (nullptr, CText::REHEARSAL_TEXT));
    EXPECT_FALSE (gRehearsalAutoIncrement);
    EXPECT_EQ (m_seen.text, "A");
}

// With "Auto increment" a new mark starts empty and shows the next label
// of its sequence; one put before the others moves their labels on, and
// undo gives them back; "Start new sequence" begins again at "A".
TEST_F (TextEditTaskTest, AutoIncrementedMarksShowTheNextLabel)
{
    Build (4);
    gRehearsalAutoIncrement = true;
    Answer ([] (CEditTextTask& task) { return task.ApplyToItem (task.GetContent()); });
    At (1);
    EXPECT_TRUE (Edit (nullptr, CText::REHEARSAL_TEXT));
    EXPECT_EQ (m_seen.text, "");
    At (2);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Edit (nullptr, CText::REHEARSAL_TEXT)); });
    ASSERT_EQ (BarTexts (1).size(), 1u);
    ASSERT_EQ (BarTexts (2).size(), 1u);
    EXPECT_EQ (BarTexts (1).front()->GetDisplayText (1), "A");
    EXPECT_EQ (BarTexts (2).front()->GetDisplayText (2), "B");
    EXPECT_EQ (BarTexts (2).front()->m_sequenceStart, 0);

    At (0);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Edit (nullptr, CText::REHEARSAL_TEXT)); });
    EXPECT_EQ (BarTexts (0).front()->GetDisplayText (0), "A");
    EXPECT_EQ (BarTexts (1).front()->GetDisplayText (1), "B");
    EXPECT_EQ (BarTexts (2).front()->GetDisplayText (2), "C");
    ASSERT_TRUE (m_score.Undo());
    EXPECT_TRUE (BarTexts (0).empty());
    EXPECT_EQ (BarTexts (1).front()->GetDisplayText (1), "A");
    EXPECT_EQ (BarTexts (2).front()->GetDisplayText (2), "B");
    ASSERT_TRUE (m_score.Redo());

    At (3);
    Answer ([] (CEditTextTask& task) {
        gRehearsalStartNew = true;
        return task.ApplyToItem (task.GetContent());
    });
    EXPECT_TRUE (Edit (nullptr, CText::REHEARSAL_TEXT));
    ASSERT_EQ (BarTexts (3).size(), 1u);
    EXPECT_EQ (BarTexts (3).front()->m_sequenceStart, 1);
    EXPECT_EQ (BarTexts (3).front()->GetDisplayText (3), "A");
}

// Sequence type 1 labels the 27th mark "A1" and the 28th "B2"; the other
// types give their own labels.
TEST_F (TextEditTaskTest, SequenceTypesLabelTheMarksInOrder)
{
    Build (28);
    gRehearsalAutoIncrement = true;
    for (int bar = 0; bar < 28; ++bar)
        NewRehearsal (bar, 1);
    EXPECT_EQ (BarTexts (0).front()->GetDisplayText (0), "A");
    EXPECT_EQ (BarTexts (25).front()->GetDisplayText (25), "Z");
    EXPECT_EQ (BarTexts (26).front()->GetDisplayText (26), "A1");
    EXPECT_EQ (BarTexts (27).front()->GetDisplayText (27), "B2");

    struct TCase
    {
        int type;
        const char* label27;
    };
    for (const TCase c : { TCase { 0, "AA" }, TCase { 2, "aa" }, TCase { 3, "a1" }, TCase { 4, "27" } })
    {
        SCOPED_TRACE (c.type);
        for (int bar = 0; bar < 28; ++bar)
            BarTexts (bar).front()->m_sequenceType = static_cast<std::int8_t> (c.type);
        m_score.NumberRehearsalMarks();
        EXPECT_EQ (BarTexts (26).front()->GetDisplayText (26), c.label27);
    }
}

// A new page text lies in the page items, centred on the text area's
// middle where the click was; a page text edited stays in the page items.
TEST_F (TextEditTaskTest, PageTextsArePlacedFromTheTextArea)
{
    Build (1);
    const int centre = m_score.GetPageLeftMargin (0) + (m_score.GetPageWidth() - m_score.GetLeftMargin() - m_score.GetRightMargin()) / 2;
    // While the dialog is open the page draws the working copy.
    bool drawnByThePage = false;
    Answer ([&] (CEditTextTask& task) {
        TContent content = task.GetContent();
        content.text = "Page words";
        const bool applied = task.ApplyToItem (content);
        const CScoreItem* attached = m_score.GetPage (0)->m_pAttachment;
        drawnByThePage = attached == &task.GetWorking();
        return applied;
    });
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Edit (nullptr, CText::PAGE_TEXT, { centre, m_score.GetTopMargin() })); });
    EXPECT_TRUE (drawnByThePage);
    const CScoreItem* attachedAfter = m_score.GetPage (0)->m_pAttachment;
    EXPECT_EQ (attachedAfter, nullptr);
    std::vector<CText*> pageTexts;
    for (CBarItem* item : m_score.m_pPageItems->GetLiveRecords())
        if (item->m_type == PAGETEXT_OBJ)
            pageTexts.push_back (static_cast<CText*> (item));
    ASSERT_EQ (pageTexts.size(), 1u);
    EXPECT_EQ (pageTexts.front()->GetText(), "Page words");
    EXPECT_EQ (pageTexts.front()->m_hOffset, 0);
    EXPECT_EQ (pageTexts.front()->m_vOffset, 0);
    EXPECT_EQ (pageTexts.front()->m_pageAlign, 1);
    EXPECT_EQ (pageTexts.front()->m_pageNumber, 0);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Page Text");
}

// The edit of an item that is no text, or with no dialog, changes nothing
// and files nothing.
TEST_F (TextEditTaskTest, NoTextOrNoDialogChangesNothing)
{
    Build (1);
    NewMeasureText ("Stays");
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int tasks = m_score.GetNumUndoTasks();
    bool asked = false;
    Answer ([&] (CEditTextTask&) { asked = true; return true; });
    EXPECT_FALSE (Edit (TaskFixture::HeadAt (m_score, 0, 0, 0), 0));
    EXPECT_FALSE (asked);
    gPageItemDialogLinks.runTextEditDlg = nullptr;
    EXPECT_FALSE (Edit (TrackTexts (0).front(), 0));
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
}

// A text's context menu offers its properties (the text dialog) only while
// that dialog is there.
TEST_F (TextEditTaskTest, TextPropertiesNeedTheTextDialog)
{
    Build (1);
    CText& text = NewMeasureText ("Dolce");
    TScoreContext context = m_score.GetContext();
    context.m_pItem = &text;
    const auto propertiesEnabled = [&context] {
        for (const TContextMenuEntry& entry : BuildItemContextMenu (context))
            if (entry.id == CONTEXT_PROPERTIES)
                return entry.enabled;
        return false;
    };
    EXPECT_TRUE (propertiesEnabled());
    gPageItemDialogLinks.runTextEditDlg = nullptr;
    EXPECT_FALSE (propertiesEnabled());
}
