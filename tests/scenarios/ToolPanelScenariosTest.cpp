// The tool panel in the assembled program: closed and opened with the tool
// bar's button, its tabs' tooltips, a tab chosen on its strip sliding that
// tab's page in, Escape going back to the selection tool, and "+" in step
// entry raising the selected note as one undo step. Beside it, every side
// panel's button lit, and its Windows item ticked, while the panel is open.

#include "app/CMainView.h"
#include "app/CTransport.h"
#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "commands/EditKeys.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/core/CSelect.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{
    class ToolPanelScenariosTest : public ProgramFixture
    {
    protected:
        // The tool bar's button closes the panel that New Score opened and
        // opens it again; the panel slides all the way each time.
        static testing::AssertionResult ReopenToolPanel()
        {
            if (gTransport == nullptr || gToolPanelPane == nullptr)
                return testing::AssertionFailure() << "no tool bar or tool panel";
            if (! RunLoopUntil ([] { return gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }))
                return testing::AssertionFailure() << "New Score did not open the tool panel";
            if (! ClickNow (gTransport->m_toolsBtn))
                return testing::AssertionFailure() << "the tool bar's button never had the click";
            if (! RunLoopUntil ([] { return ! gToolPanelPane->isVisible() && gSlidingPanel == nullptr; }))
                return testing::AssertionFailure() << "the tool bar's button did not close the tool panel";
            if (! ClickNow (gTransport->m_toolsBtn))
                return testing::AssertionFailure() << "the tool bar's button never had the second click";
            if (! RunLoopUntil ([] { return gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }))
                return testing::AssertionFailure() << "the tool bar's button did not open the tool panel";
            return testing::AssertionSuccess();
        }

        // Whether the Windows menu, built as the menu bar builds it when it
        // opens, ticks the item of a command.
        static bool WindowsMenuTicks (int commandId)
        {
            auto* bar = gMainWindow != nullptr ? dynamic_cast<juce::MenuBarModel*> (gMainWindow->getContentComponent()) : nullptr;
            if (bar == nullptr)
                return false;
            const juce::PopupMenu menu = bar->getMenuForIndex (MENU_WINDOWS, bar->getMenuBarNames()[MENU_WINDOWS]);
            for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
                if (items.getItem().commandManager != nullptr && items.getItem().itemID == commandId)
                    return items.getItem().isTicked;
            return false;
        }

        // What a component is told of the pointer: the step run right after
        // the component's own handler of the press, and the last point it
        // saw the pointer move to.
        struct TPointerWatch : juce::MouseListener
        {
            std::function<void()> atPress;
            std::optional<juce::Point<int>> lastMove;

            void mouseDown (const juce::MouseEvent&) override
            {
                if (atPress)
                    atPress();
            }
            void mouseMove (const juce::MouseEvent& event) override { lastMove = event.getPosition(); }
        };

        // A click of the server's pointer in the middle of a tab of the
        // panel's strip, waited for; atPress, when given, looks at the
        // panel just after its own handler had the press (before the slide
        // that the press starts moves anything).
        static bool ClickTab (CToolPanel& panel, int tab, std::function<void()> atPress = {})
        {
            const int tabWidth = panel.getWidth() / CToolPanel::NUM_TOOL_TABS;
            TPointerWatch watch;
            watch.atPress = std::move (atPress);
            panel.addMouseListener (&watch, false);
            const bool clicked = ClickNowAt (panel, { tab * tabWidth + tabWidth / 2, CToolPanel::TAB_STRIP_HEIGHT / 2 });
            panel.removeMouseListener (&watch);
            return clicked;
        }

        // The server's pointer moved over a point of the panel, as a person
        // moves the mouse; true once the panel has seen it move there.
        static bool HoverOver (CToolPanel& panel, juce::Point<int> at)
        {
            TPointerWatch watch;
            panel.addMouseListener (&watch, false);
            XScreen::MovePointer (panel.localPointToGlobal (at));
            const bool seen = RunLoopUntil ([&] { return watch.lastMove == at; });
            panel.removeMouseListener (&watch);
            return seen;
        }
    };
}

// With the insert tool, a click on the "Lyrics" tab makes the lyric page the
// tool record's tab and slides it in from the right over the symbol page,
// which leaves to the left; at the end the lyric page is the one shown.
// Escape then gives the selection tool back and lets go of the selection.
TEST_F (ToolPanelScenariosTest, LyricsTabSlidesInAndEscapeSelects)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ASSERT_EQ (gToolState.m_tool, 1);
    ClickPage (0, PagePoint (0, 0, 1));
    ClickPage (0, PagePoint (0, 480, 2));
    ASSERT_TRUE (ReopenToolPanel());

    CToolPanel& panel = *gToolPanelPane;
    const int w = panel.getWidth();
    ASSERT_GT (w, 40);
    EXPECT_EQ (panel.GetTabName (CToolPanel::LYRICS_TAB), "Lyrics");

    // Over a tab the tooltip names the tab's command and its key.
    ASSERT_TRUE (HoverOver (panel, { 5, 9 }));
    EXPECT_EQ (panel.getTooltip(), "Open Symbol Tools (ctrl + shift + S)");
    ASSERT_TRUE (HoverOver (panel, { 3 * (w / 4) + 5, 9 }));
    EXPECT_EQ (panel.getTooltip(), "Open Lyric Tools (ctrl + shift + L)");

    auto& animator = juce::Desktop::getInstance().getAnimator();
    bool pressSeen = false;
    ASSERT_TRUE (ClickTab (panel, CToolPanel::LYRICS_TAB, [&] {
        pressSeen = true;
        EXPECT_EQ (gToolState.m_tab, 3);
        EXPECT_EQ (panel.m_curTab, 3);
        EXPECT_EQ (panel.m_pCurPanel, &panel.m_lyricPage);
        EXPECT_EQ (panel.m_lyricPage.getX(), w) << "the lyric page starts right of the panel";
        EXPECT_EQ (animator.getComponentDestination (&panel.m_lyricPage).getX(), 0);
        EXPECT_EQ (animator.getComponentDestination (&panel.m_symbolPage).getX(), -w);
    }));
    ASSERT_TRUE (pressSeen);

    EXPECT_TRUE (RunLoopUntil ([&animator] { return ! animator.isAnimating(); }));
    EXPECT_EQ (panel.m_lyricPage.getX(), 0);
    EXPECT_TRUE (panel.m_lyricPage.isVisible());
    EXPECT_EQ (panel.m_symbolPage.getX(), -w);
    EXPECT_EQ (gToolState.m_tool, 1) << "choosing a tab keeps the insert tool";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-tool-panel-lyrics.png");

    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    ASSERT_GT (Selection().m_numSelected, 0);

    PressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    RunPostedMessages();
    EXPECT_EQ (gToolState.m_tool, 0);
    EXPECT_TRUE (gTransport->m_selectBtn.getToggleState());
    EXPECT_FALSE (gTransport->m_insertBtn.getToggleState());
    EXPECT_EQ (Selection().m_numSelected, 0);
}

// With the insert tool, the "Text" tab makes the text tool the current one:
// the tool record names the tab and the text kind, the insert tool stays,
// and the text page slides in over the symbol page.
TEST_F (ToolPanelScenariosTest, TextTabMakesTheTextToolCurrent)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ASSERT_TRUE (ReopenToolPanel());

    CToolPanel& panel = *gToolPanelPane;
    ASSERT_TRUE (ClickTab (panel, CToolPanel::TEXT_TAB));
    EXPECT_EQ (gToolState.m_tab, 1);
    EXPECT_EQ (gToolState.m_kind, 15);
    EXPECT_EQ (gToolState.m_tool, 1);
    EXPECT_EQ (panel.m_pCurPanel, &panel.m_textPage);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    EXPECT_TRUE (RunLoopUntil ([&animator] { return ! animator.isAnimating(); }));
    EXPECT_EQ (panel.m_textPage.getX(), 0);
    EXPECT_TRUE (panel.m_textPage.isVisible());
}

// With step input on and "StepEnterTypedPitch", "+" typed on the main view
// raises the selected note a semitone; Undo and Redo of the Edit menu give
// the pitch back and raise it again.
TEST_F (ToolPanelScenariosTest, PlusRaisesTheSelectedNoteInStepEntry)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ClickPage (0, PagePoint (0, 0, 1));
    ASSERT_TRUE (Perform (CMD_STEP_INPUT));
    ASSERT_TRUE (gStepInputOn);
    gPrefs.m_stepEnterTypedPitch = true;
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));

    CTrkBar* trkBar = nullptr;
    auto* note = static_cast<CRawNote*> (Selection().FindFirstSelected (true, &trkBar));
    ASSERT_NE (note, nullptr);
    const int pitch = note->GetPart (0)->m_pitch;
    const auto pitchNow = [this] {
        CTrkBar* bar = nullptr;
        Perform (CMD_SELECT_ALL);
        auto* found = static_cast<CRawNote*> (Selection().FindFirstSelected (true, &bar));
        return found != nullptr ? int (found->GetPart (0)->m_pitch) : -1;
    };

    ASSERT_TRUE (PressKey (juce::KeyPress ('+', {}, '+')));
    RunPostedMessages();
    EXPECT_EQ (note->GetPart (0)->m_pitch, pitch + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Transpose");

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (pitchNow(), pitch);
    ASSERT_TRUE (Perform (CMD_REDO));
    EXPECT_EQ (pitchNow(), pitch + 1);
}

// Each side panel closed or opened with its tool-bar button, clicked with
// the pointer, and then put back: the button is lit exactly while its panel
// is open, and the Windows menu ticks the panel's item then and only then.
// Opening the library closes the tool panel and its button goes out too.
TEST_F (ToolPanelScenariosTest, PanelButtonsAndWindowsMenuFollowTheOpenPanels)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && PanelInPlace (gToolPanelPane); }));
    ASSERT_TRUE (CTransport::GetPanelButton (CMD_TOOL_PANEL)->getToggleState()) << "the tool panel New Score opened";

    const struct
    {
        int command;
        int kind;
        const char* name;
    } panels[] = { { CMD_TOOL_PANEL, CMainView::TOOL_PANEL, "tool panel" },
                   { CMD_LIBRARY_PANEL, CMainView::LIBRARY_PANEL, "library" },
                   { CMD_LAYOUT_PANEL, CMainView::LAYOUT_PANEL, "score layout" },
                   { CMD_BROWSER_PANEL, CMainView::BROWSER_PANEL, "browser" },
                   { CMD_INSPECTOR_PANEL, CMainView::INSPECTOR_PANEL, "inspector" } };

    for (const auto& panel : panels)
    {
        juce::Button* button = CTransport::GetPanelButton (panel.command);
        ASSERT_NE (button, nullptr) << panel.name;
        CPane& pane = gMainView->GetPanel (panel.kind);
        const bool wasOpen = pane.isVisible();
        for (const bool open : { ! wasOpen, wasOpen })
        {
            bool clicked = false;
            ScenarioClicks::ClickWithPointer (*button, [&clicked] { clicked = true; });
            ASSERT_TRUE (RunLoopUntil ([&] { return clicked && gSlidingPanel == nullptr && pane.isVisible() == open; }))
                << panel.name << (open ? " did not open" : " did not close");
            EXPECT_EQ (button->getToggleState(), open) << panel.name << "'s button";
            EXPECT_EQ (WindowsMenuTicks (panel.command), open) << panel.name << "'s Windows item";
            if (panel.command == CMD_LIBRARY_PANEL && open)
            {
                EXPECT_FALSE (gToolPanelPane->isVisible());
                EXPECT_FALSE (CTransport::GetPanelButton (CMD_TOOL_PANEL)->getToggleState()) << "tool panel's button";
                EXPECT_FALSE (WindowsMenuTicks (CMD_TOOL_PANEL));
            }
        }
    }

    // The inspector open, its item ticked in the menu a person opens.
    bool clicked = false;
    ScenarioClicks::ClickWithPointer (*CTransport::GetPanelButton (CMD_INSPECTOR_PANEL), [&clicked] { clicked = true; });
    ASSERT_TRUE (RunLoopUntil ([&clicked] {
        return clicked && PanelInPlace (&gMainView->GetPanel (CMainView::INSPECTOR_PANEL));
    }));
    ASSERT_TRUE (OpenMenuByKey ("Alt+w", MENU_WINDOWS));
    PaintPendingNow();
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-windows-menu-inspector-ticked.png");
    EXPECT_TRUE (WindowsMenuTicks (CMD_INSPECTOR_PANEL));
    CloseMenus();
}
