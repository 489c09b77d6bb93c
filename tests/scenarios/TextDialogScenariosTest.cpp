// The text dialog in the running program: "Text > Rehearsal..." clicked in
// the page's menu opens it on a new rehearsal mark, whose word typed with
// the keys goes on the page with Done clicked. A double-click on the mark opens it again on the mark:
// the word typed anew with the keys and its tail set larger and bold shows
// live on the page behind the dialog; Done keeps the mark in two fonts as
// one undo step, and Edit > Undo gives the old mark back, byte for byte.

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CText.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TFontSet.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "support/DialogWork.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/edit/CEditTextTask.h"
#include "ui/itemdialogs/CTextEditDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    class TextDialogScenariosTest : public ProgramFixture
    {
    protected:
        // The live rehearsal marks of a measure.
        static std::vector<CText*> Marks (int bar)
        {
            std::vector<CText*> marks;
            CBarItem* cursor = nullptr;
            while (Score()->GetBar (bar)->FindItemAt (cursor, TEXT_OBJ))
                if (! cursor->IsMarkedDeleted() && static_cast<CText*> (cursor)->m_textKind == CText::REHEARSAL_TEXT)
                    marks.push_back (static_cast<CText*> (cursor));
            return marks;
        }

        // Keys typed into the field as the keyboard gives them, through the
        // dialog's window once the field has the keyboard: Ctrl+A, then
        // the characters.
        static void TypeOver (CTextEditDlg& dialog, const juce::String& text)
        {
            EXPECT_TRUE (RunLoopUntil ([&dialog] { return dialog.m_text.hasKeyboardFocus (false); })) << "the field takes no keys";
            EXPECT_TRUE (ScenarioKeys::TypeOver (dialog.m_frame, text)) << text;
        }

        // The dialog's own first-field timer has run and the frame shows.
        static bool Settled (CTextEditDlg& dialog)
        {
            return ! dialog.isTimerRunning() && dialog.m_frame.isShowing();
        }

        static juce::Rectangle<int> MarkBox (int bar)
        {
            Score()->GetBar (bar)->LinkChain();
            juce::Rectangle<int> box;
            if (! Marks (bar).empty())
                Marks (bar).front()->GetBounds (box);
            return box;
        }
    };
}

TEST_F (TextDialogScenariosTest, RehearsalMarkMadeAndRestyledThroughTheTextDialog)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    gArtist = &gScreenArtist;

    // "Text > Rehearsal..." from the menu of a right click above the first
    // measure's upper staff: the dialog opens on a new mark.
    const juce::Point<int> above = PagePoint (0, 480, 12);
    const TFontInfo rehearsalFont = Score()->GetActiveFont (TFontSet::MEASURE + CText::REHEARSAL_TEXT);
    bool madeDone = false;
    int madeHeight = 0;
    AnswerModal ("the page's menu", [] (juce::Component&) { ScenarioClicks::ClickThroughMenu ({ "Text", "Rehearsal..." }, [] {}); });
    AnswerDialog<CTextEditDlg> ("Rehearsal Text", [&] (CTextEditDlg& dialog) {
        madeHeight = dialog.m_frame.getHeight();
        RunLoopUntil ([&] { return Settled (dialog); });
        TypeOver (dialog, "Aria");
        ScenarioClicks::ClickWithPointer (dialog.m_done, [&madeDone] { madeDone = true; });
    });
    ASSERT_TRUE (InFront());
    RightClickPage (0, above);
    ASSERT_TRUE (RunLoopUntil ([&] { return madeDone && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    EXPECT_EQ (madeHeight, CTextEditDlg::REHEARSAL_FRAME_HEIGHT);
    ASSERT_EQ (Marks (0).size(), 1u);
    EXPECT_EQ (Marks (0).front()->GetText(), "Aria");
    EXPECT_EQ (Marks (0).front()->m_noStyles, 1);
    EXPECT_TRUE (std::memcmp (Marks (0).front()->GetSingleFont(), &rehearsalFont, sizeof rehearsalFont) == 0)
        << "a new mark takes the score's rehearsal-text font";
    EXPECT_EQ (Score()->GetUndoText(), "Undo Rehearsal Text");

    // A double-click on the mark opens the dialog on it.
    const juce::Rectangle<int> oldBox = MarkBox (0);
    ASSERT_FALSE (oldBox.isEmpty());
    const juce::Rectangle<int> around = oldBox.withWidth (oldBox.getWidth() * 5).expanded (4, 12);
    const int inkedBefore = InkedIn (around);
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();
    bool editDone = false;
    juce::String shownAtOpen;
    juce::String liveText;
    int liveInk = 0;
    AnswerDialog<CTextEditDlg> ("Rehearsal Text", [&] (CTextEditDlg& dialog) {
        shownAtOpen = dialog.m_text.getText();
        RunLoopUntil ([&] { return Settled (dialog); });
        // "Aria da capo", its last two words 28 points and bold.
        TypeOver (dialog, "Aria da capo");
        // "da capo" taken with Shift+Left from the end, the size typed into
        // its field and the style chosen in its list with the pointer, then
        // the caret put back at the end with a click in the text and End.
        for (int k = 0; k < 7; ++k)
            EXPECT_TRUE (ScenarioKeys::Press (dialog.m_frame, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_EQ (dialog.m_text.getHighlightedRegion(), juce::Range<int> (5, 12));
        const juce::String bold = dialog.m_style.getItemText (dialog.m_style.indexOfItemId (2));
        EXPECT_TRUE (TypeNow (dialog.m_size, "28"));
        EXPECT_TRUE (ChooseNow (dialog.m_style, bold)) << "the style list offers no " << bold;
        EXPECT_TRUE (ClickNow (dialog.m_text));
        EXPECT_TRUE (ScenarioKeys::Press (dialog.m_frame, juce::KeyPress (juce::KeyPress::endKey)));
        // The working copy drawn on the page (or a hung wait), then the screen.
        RunLoopUntil ([&] { return InkedIn (around) > inkedBefore + 50; });
        liveText = Marks (0).empty() ? juce::String ("(hidden)") : Marks (0).front()->GetText();
        liveInk = InkedIn (around);
        PaintPendingNow();
        TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "TextDialogRehearsalMark.png");
        ScenarioClicks::ClickWithPointer (dialog.m_done, [&editDone] { editDone = true; });
    });
    ClickPage (0, oldBox.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return editDone && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    EXPECT_EQ (shownAtOpen, "Aria");
    EXPECT_EQ (liveText, "(hidden)") << "the old mark is hidden while its working copy is drawn";
    EXPECT_GT (liveInk, inkedBefore + 50) << "the longer, larger mark is not drawn live behind the dialog";

    ASSERT_EQ (Marks (0).size(), 1u);
    const CText& mark = *Marks (0).front();
    EXPECT_EQ (mark.GetText(), "Aria da capo");
    ASSERT_EQ (mark.m_noStyles, 0);
    ASSERT_EQ (mark.GetNumStyles(), 2);
    EXPECT_EQ (mark.GetStyle (1)->startPosition, 5);
    EXPECT_EQ (mark.GetStyle (1)->font.m_size, 28);
    EXPECT_EQ (mark.GetStyle (1)->font.m_style & 1, 1);
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Rehearsal Text");
    EXPECT_GT (InkedIn (around), inkedBefore + 50) << "the page does not show the restyled mark after Done";

    // Edit > Undo: the one-font "Aria" again, the page as before.
    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_EQ (Marks (0).size(), 1u);
    EXPECT_EQ (Marks (0).front()->GetText(), "Aria");
    EXPECT_EQ (SavedText(), before);
    EXPECT_LT (InkedIn (around), inkedBefore + 50);
}
