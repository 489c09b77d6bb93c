// The text page in the running program: in a new Piano score the tool
// panel's "Text" tab opened on its strip, the type "Expression" chosen in
// the type section, an entry of the shipped expression library pressed in
// the list, and a click into the score inserting that expression as one
// undo step, which Undo of the Edit menu takes back; an entry of the list
// and a part-extraction word dragged with the X server's mouse and let go
// over the score; and the type
// "Measure" chosen, the page clicked and the text typed into the text
// dialog, which puts a measure text on the staff.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "items/CExpression.h"
#include "items/CText.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/itemdialogs/CTextEditDlg.h"
#include "ui/palettes/CExprPanel.h"
#include "ui/palettes/CExtractionPanel.h"
#include "ui/palettes/CTextPanel.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/panels/CDragExprFrame.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    class TextPageScenariosTest : public ProgramFixture
    {
    protected:
        // The tool panel's "Text" tab chosen on its strip, once it has come
        // all the way.
        static testing::AssertionResult OpenTextPage()
        {
            if (! RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }))
                return testing::AssertionFailure() << "no tool panel";
            CToolPanel& tools = *gToolPanelPane;
            const int tabWidth = tools.getWidth() / CToolPanel::NUM_TOOL_TABS;
            const juce::Point<int> tab (CToolPanel::TEXT_TAB * tabWidth + tabWidth / 2, 9);
            EXPECT_TRUE (ClickNow (tools, tab));
            auto& animator = juce::Desktop::getInstance().getAnimator();
            if (! RunLoopUntil ([&] { return tools.m_textPage.isShowing() && ! animator.isAnimating(); }))
                return testing::AssertionFailure() << "the Text tab did not show";
            return gTextPanel == &tools.m_textPage ? testing::AssertionSuccess() : testing::AssertionFailure() << "not the page";
        }

        // A click of the pointer on a row of the type section.
        static void ChooseType (int type)
        {
            CTextSection& types = gTextPanel->m_typeSection;
            const auto row = CTextSection::RowBounds (type, types.getWidth()).getCentre();
            EXPECT_TRUE (ClickNow (types, row));
        }

        // The texts of the expressions of measure 0 of the first track.
        static juce::StringArray Expressions()
        {
            juce::StringArray texts;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == EXPRESSION_OBJ)
                    texts.add (static_cast<CExpression*> (item)->GetText());
            return texts;
        }

        // The measure texts of measure 0 of the first track.
        static std::vector<CText*> MeasureTexts()
        {
            std::vector<CText*> texts;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == TEXT_OBJ && static_cast<CText*> (item)->m_textKind == CText::MEASURE_TEXT)
                    texts.push_back (static_cast<CText*> (item));
            return texts;
        }
    };
}

TEST_F (TextPageScenariosTest, AnExpressionOfTheListClickedIntoTheScore)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    ASSERT_GT (CountExpressions(), 3) << "the shipped library";

    CToolPanel& tools = *gToolPanelPane;
    const int tabWidth = tools.getWidth() / CToolPanel::NUM_TOOL_TABS;
    const juce::Point<int> tab (CToolPanel::TEXT_TAB * tabWidth + tabWidth / 2, 9);
    EXPECT_TRUE (ClickNow (tools, tab));
    auto& animator = juce::Desktop::getInstance().getAnimator();
    ASSERT_TRUE (RunLoopUntil ([&] { return tools.m_textPage.isShowing() && ! animator.isAnimating(); }));
    CTextPanel& page = tools.m_textPage;
    ASSERT_EQ (gTextPanel, &page);

    // "Expression" in the type section shows the list alone.
    CTextSection& types = page.m_typeSection;
    const auto row = CTextSection::RowBounds (CTextPanel::EXPRESSION_TYPE, types.getWidth()).getCentre();
    EXPECT_TRUE (ClickNow (types, row));
    ASSERT_TRUE (RunLoopUntil ([&page] { return page.m_exprSection.isShowing(); }));
    EXPECT_FALSE (page.m_fontSection.isVisible());
    EXPECT_EQ (gToolState.m_code, CTextPanel::EXPRESSION_TYPE);
    EXPECT_EQ (gToolState.m_tool, TToolState::INSERT_TOOL);
    EXPECT_EQ (page.m_exprSection.getHeight(), CTextPanel::ExpressionListHeight (CountExpressions()));

    // The third cell drawn, pressed.
    CExprPanel& list = page.m_exprSection;
    ASSERT_TRUE (RunLoopUntil ([&list] { return list.m_rows.size() == static_cast<std::size_t> (CountExpressions()); }));
    const auto [cellRow, entry] = list.m_rows[2];
    const juce::Point<int> cell = list.GetCellRect (cellRow).getCentre();
    EXPECT_TRUE (ClickNow (list, cell));
    EXPECT_EQ (gToolState.m_sub, entry);
    const juce::String name = GetExpression (entry).GetName();
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-text-page-expressions.png");

    const TUndoState before = UndoState();
    ClickPage (0, PagePoint (0, 480, 12));
    ASSERT_TRUE (RunLoopUntil ([] { return Expressions().size() == 1; }));
    EXPECT_EQ (Expressions()[0], name);
    EXPECT_EQ (UndoState().done, before.done + 1);

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_TRUE (Expressions().isEmpty());
}

// An entry of the expression list and the part-extraction word "tutti",
// each dragged with the X server's mouse onto the second beat of the first
// measure, are inserted there, each one undo step; a press on a list entry
// that moves less than the threshold selects it without dragging.
TEST_F (TextPageScenariosTest, ExpressionsDraggedFromThePageOntoTheScore)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (OpenTextPage());
    CExprPanel& list = gTextPanel->m_exprSection;
    CExtractionPanel& words = gTextPanel->m_extractionSection;

    struct TCase
    {
        const char* what;
        int type;
        juce::Component& source;
        std::function<juce::Rectangle<int>()> cell;
        std::function<juce::String()> text;
        std::function<bool()> pressed;
    };
    constexpr int tutti = 2;
    const TCase cases[] = {
        { "an expression of the list", CTextPanel::EXPRESSION_TYPE, list,
          [&list] { return list.GetCellRect (list.m_rows[1].first); },
          [&list] { return GetExpression (list.m_rows[1].second).GetName(); },
          [&list] { return list.m_selected == list.m_rows[1].second && gToolState.m_sub == list.m_rows[1].second; } },
        { "the word \"tutti\"", CTextPanel::EXTRACTION_TYPE, words,
          [&words] { return words.GetCellRect (tutti); },
          [] { return juce::String ("tutti"); },
          [&words] { return gToolState.m_sub == tutti && gToolState.m_extractKind == 1 && words.GetSelectedText() == "tutti"; } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        ChooseType (c.type);
        ASSERT_TRUE (RunLoopUntil ([&c] { return c.source.isShowing(); }));
        ASSERT_TRUE (RunLoopUntil ([&list] { return list.m_rows.size() == static_cast<std::size_t> (CountExpressions()); }));
        ASSERT_TRUE (RunLoopUntil ([&c] { return XScreen::ReadyForClick (c.source); }));

        const juce::Point<int> from = c.source.localPointToGlobal (c.cell().getCentre());
        const juce::Point<int> to = PaintedPagePane (0)->localPointToGlobal (PagePoint (0, 480, 12));
        const juce::String text = c.text();
        const TUndoState before = UndoState();
        const int count = Expressions().size();

        XScreen::MovePointer (from);
        if (! XScreen::PressLeftButton (true))
            GTEST_SKIP() << "the X server cannot press its mouse button";
        ASSERT_TRUE (RunLoopUntil (c.pressed)) << "the press reached the cell";
        // Where the held pointer's moves reach the cell pressed (it keeps
        // the drag's events while the button is down).
        struct TDragWatch : juce::MouseListener
        {
            explicit TDragWatch (juce::Component& source) : m_source (source) { m_source.addMouseListener (this, true); }
            ~TDragWatch() override { m_source.removeMouseListener (this); }
            void mouseDrag (const juce::MouseEvent& event) override { draggedTo = event.getScreenPosition(); }
            juce::Component& m_source;
            juce::Point<int> draggedTo;
        } watch (c.source);
        if (&c.source == &list)
        {
            XScreen::MovePointer (from + juce::Point<int> (6, 0));
            ASSERT_TRUE (RunLoopUntil ([&] { return watch.draggedTo == from + juce::Point<int> (6, 0); })) << "the move reached the cell";
            EXPECT_FALSE (list.isDragAndDropActive()) << "six pixels do not start a drag";
        }
        for (int step = 1; step <= 12; ++step)
        {
            const juce::Point<int> at = from + (to - from) * step / 12;
            XScreen::MovePointer (at);
            ASSERT_TRUE (RunLoopUntil ([&] { return watch.draggedTo == at; })) << "the move to " << at.toString() << " reached the drag";
        }
        XScreen::PressLeftButton (false);
        ASSERT_TRUE (RunLoopUntil ([count] { return Expressions().size() == count + 1; })) << "nothing was dropped";
        RunPostedMessages();

        EXPECT_TRUE (Expressions().contains (text)) << Expressions().joinIntoString ("|");
        EXPECT_EQ (UndoState().count, before.count + 1);
        EXPECT_TRUE (gDragExprFrame == nullptr || gDragExprFrame->getParentComponent() == nullptr) << "the drag pane is put away";
    }

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (Expressions().size(), 1);
}

// "Measure" chosen on the page, the insert tool clicked above the first
// staff: the text dialog opens empty and its text goes into the first
// measure as a measure text, one undo step.
TEST_F (TextPageScenariosTest, AMeasureTextClickedIntoTheScore)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (OpenTextPage());
    ChooseType (CText::MEASURE_TEXT);
    ASSERT_TRUE (RunLoopUntil ([] { return gTextPanel->m_fontSection.isShowing(); }));
    EXPECT_FALSE (gTextPanel->m_exprSection.isVisible());
    EXPECT_EQ (gToolState.m_code, CText::MEASURE_TEXT);
    EXPECT_EQ (gToolState.m_tool, TToolState::INSERT_TOOL);
    EXPECT_EQ (gToolState.m_kind, CTextPanel::TEXT_TOOL_KIND);

    juce::String shown = "(not opened)";
    bool done = false;
    AnswerDialog<CTextEditDlg> ("Measure Text", [&shown, &done] (CTextEditDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Measure Text");
        shown = dialog.m_text.getText();
        RunLoopUntil ([&dialog] { return ! dialog.isTimerRunning() && dialog.m_text.hasKeyboardFocus (false); });
        EXPECT_TRUE (ScenarioKeys::TypeOver (dialog.m_frame, "dolce"));
        // The typed values painted before the screen is read.
        if (auto* peer = dialog.m_frame.getPeer())
            peer->performAnyPendingRepaintsNow();
        TestEnvironment::WritePictureBesideProgram (XScreen::Grab (dialog.m_frame.getScreenBounds()), "scenario-measure-text-dialog.png");
        ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; });
    });
    const TUndoState before = UndoState();
    ClickPage (0, PagePoint (0, 480, 10));
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));
    ASSERT_TRUE (RunLoopUntil ([] { return ! MeasureTexts().empty(); })) << "the dialog showed \"" << shown << "\"";
    EXPECT_EQ (shown, "");
    ASSERT_EQ (MeasureTexts().size(), 1u);
    EXPECT_EQ (MeasureTexts()[0]->GetText(), "dolce");
    EXPECT_EQ (UndoState().done, before.done + 1);

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_TRUE (MeasureTexts().empty());
}
