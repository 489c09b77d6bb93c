// The text page in the running program: in a new Piano score the tool
// panel's "Text" tab opened on its strip, the type "Expression" chosen in
// the type section, an entry of the shipped expression library pressed in
// the list, and a click into the score inserting that expression as one
// undo step, which Undo of the Edit menu takes back.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "items/CExpression.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/TToolState.h"
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/palettes/CTextPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    class TextPageScenariosTest : public ProgramFixture
    {
    protected:
        // The pane pixel of a clock of measure 0 on a staff position of the
        // upper staff (half spaces from the middle line, up positive).
        static juce::Point<int> ClockPoint (int clock, int staffPos)
        {
            CBar& measure = *Score()->GetBar (0);
            const CStaff& staff = *Score()->GetLine (measure.m_lineIndex)->GetStaff (0);
            return { measure.PosToX (measure.ClockToPos (clock, true)), staff.PosToY (staffPos, 0, 0) };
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
    const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    tools.mouseDown (MouseEvents::At (tools, tab, pressed));
    tools.mouseUp (MouseEvents::At (tools, tab, pressed));
    auto& animator = juce::Desktop::getInstance().getAnimator();
    ASSERT_TRUE (RunLoopUntil ([&] { return tools.m_textPage.isShowing() && ! animator.isAnimating(); }));
    CTextPanel& page = tools.m_textPage;
    ASSERT_EQ (gTextPanel, &page);

    // "Expression" in the type section shows the list alone.
    CTextSection& types = page.m_typeSection;
    const auto row = CTextSection::RowBounds (CTextPanel::EXPRESSION_TYPE, types.getWidth()).getCentre();
    types.mouseDown (MouseEvents::At (types, row, pressed));
    types.mouseUp (MouseEvents::At (types, row, pressed));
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
    list.mouseDown (MouseEvents::At (list, cell, pressed));
    list.mouseUp (MouseEvents::At (list, cell, pressed));
    EXPECT_EQ (gToolState.m_sub, entry);
    const juce::String name = GetExpression (entry).GetName();
    RunLoop (100);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-text-page-expressions.png");

    const TUndoState before = UndoState();
    ClickPage (0, ClockPoint (480, 12));
    ASSERT_TRUE (RunLoopUntil ([] { return Expressions().size() == 1; }));
    EXPECT_EQ (Expressions()[0], name);
    EXPECT_EQ (UndoState().done, before.done + 1);

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_TRUE (Expressions().isEmpty());
}
