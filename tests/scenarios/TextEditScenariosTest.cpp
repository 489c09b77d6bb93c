// Texts in the running program: with the insert tool and the tool panel's
// "Text" tab with the type "Page" chosen a click on the page opens the
// text dialog and Done places the typed text; with the selection tool a double-click on that text opens the
// dialog on it and Done replaces it, as one undo step that Edit > Undo
// takes back. The dialog is answered with keys and the pointer.

#include "app/CMainView.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CPageItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "ui/itemdialogs/CTextEditDlg.h"
#include "ui/palettes/CTextPanel.h"
#include "ui/palettes/CTextSection.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    class TextEditScenariosTest : public ProgramFixture
    {
    protected:
        // The live page texts.
        static std::vector<CText*> Texts()
        {
            std::vector<CText*> texts;
            for (CBarItem* item : Score()->m_pPageItems->GetLiveRecords())
                if (item->m_type == PAGETEXT_OBJ)
                    texts.push_back (static_cast<CText*> (item));
            return texts;
        }

        // The text dialog answered as a person answers it: the text it
        // opened on kept, the field's text typed over with the keys, Done
        // clicked with the pointer.
        void TypeIntoTextDialog (const juce::String& typed, juce::String& shown, bool& done)
        {
            done = false;
            AnswerDialog<CTextEditDlg> ("Page Text", [typed, &shown, &done] (CTextEditDlg& dialog) {
                EXPECT_EQ (dialog.m_frame.getName(), "Page Text");
                shown = dialog.m_text.getText();
                RunLoopUntil ([&dialog] { return ! dialog.isTimerRunning() && dialog.m_text.hasKeyboardFocus (false); });
                EXPECT_TRUE (ScenarioKeys::TypeOver (dialog.m_frame, typed));
                ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; });
            });
        }

        // A click of the server's pointer in the middle of a tab of the
        // panel's strip, waited for.
        static bool ClickTab (CToolPanel& panel, int tab)
        {
            const int tabWidth = panel.getWidth() / CToolPanel::NUM_TOOL_TABS;
            return ClickNowAt (panel, { tab * tabWidth + tabWidth / 2, CToolPanel::TAB_STRIP_HEIGHT / 2 });
        }

        // Dark pixels of the screen inside a box of the first page.
        static int InkIn (const juce::Image& shot, juce::Rectangle<int> box)
        {
            const juce::Rectangle<int> onScreen = PagePane (0)->localAreaToGlobal (box);
            int inked = 0;
            for (int y = onScreen.getY(); y < onScreen.getBottom(); ++y)
                for (int x = onScreen.getX(); x < onScreen.getRight(); ++x)
                    inked += shot.getBounds().contains (x, y) && shot.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
            return inked;
        }
    };
}

TEST_F (TextEditScenariosTest, DoubleClickOnATextEditsItAndUndoTakesItBack)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));

    // The text tool: the insert tool and the panel's "Text" tab.
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ASSERT_TRUE (ClickTab (*gToolPanelPane, CToolPanel::TEXT_TAB));
    ASSERT_EQ (gToolState.m_tab, 1);
    // "Page" chosen in the page's type section.
    CTextSection& types = gToolPanelPane->m_textPage.m_typeSection;
    const auto row = CTextSection::RowBounds (CText::PAGE_TEXT, types.getWidth()).getCentre();
    ASSERT_TRUE (ClickNow (types, row));
    ASSERT_EQ (gToolState.m_code, CText::PAGE_TEXT);
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gToolPanelPane); }));

    // A click above the upper staff of the first measure places "Allegro"
    // on the page.
    const juce::Point<int> above = PagePoint (0, 480, 10);
    juce::String shown = "(not opened)";
    bool done = false;
    TypeIntoTextDialog ("Allegro", shown, done);
    const TUndoState empty = UndoState();
    ClickPage (0, above);
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));
    RunPostedMessages();
    ASSERT_EQ (Texts().size(), 1u);
    EXPECT_EQ (Texts().front()->GetText(), "Allegro");
    EXPECT_EQ (shown, "");
    EXPECT_EQ (UndoState().done, empty.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Page Text");

    // The selection tool; a double-click on the text edits it.
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    gArtist = &gScreenArtist;
    juce::Rectangle<int> box;
    Texts().front()->GetBounds (box);
    ASSERT_FALSE (box.isEmpty());
    ASSERT_TRUE (PagePane (0)->getLocalBounds().contains (box)) << box.toString();
    const juce::String beforeEdit = SavedText();
    const TUndoState undoBefore = UndoState();
    TypeIntoTextDialog ("Presto assai", shown, done);
    ClickPage (0, box.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));
    RunPostedMessages();
    EXPECT_EQ (shown, "Allegro") << "the dialog opened on the clicked text";
    ASSERT_EQ (Texts().size(), 1u);
    EXPECT_EQ (Texts().front()->GetText(), "Presto assai");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Page Text");

    // The page shows the longer text: its box is wider and inked.
    juce::Rectangle<int> edited;
    Texts().front()->GetBounds (edited);
    EXPECT_GT (edited.getWidth(), box.getWidth());
    const juce::Image shot = Screenshot();
    TestEnvironment::WritePictureBesideProgram (shot, "scenario-text-edited.png");
    EXPECT_GT (InkIn (shot, edited), 30) << "the edited text is not drawn in " << edited.toString();

    // Edit > Undo gives "Allegro" back, byte for byte, and the page loses
    // the longer words.
    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_EQ (Texts().size(), 1u);
    EXPECT_EQ (Texts().front()->GetText(), "Allegro");
    EXPECT_EQ (SavedText(), beforeEdit);
    EXPECT_EQ (UndoState().done, undoBefore.done);
    const juce::Image undone = Screenshot();
    TestEnvironment::WritePictureBesideProgram (undone, "scenario-text-undone.png");
    EXPECT_LT (InkIn (undone, edited) + 10, InkIn (shot, edited)) << "the shorter text inks less of the edited one's box";
}
