// The transport bar's menus: what each offers for the current state, what
// a choice changes, the zoom steps and levels of the View commands, and the
// voice keys that move selected notes while the voice menu only chooses.

#include "app/CMainView.h"
#include "app/CTransport.h"
#include "app/CTransportMenus.h"
#include "app/CommandIds.h"
#include "audio/TapeDeckSeams.h"
#include "commands/DocumentSeams.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "model/score/TScoreContext.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"

#include "support/MainViewFixture.h"
#include "support/RecordingTaskMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
    // One line of a menu as a person reads it.
    struct TMenuLine
    {
        int id = 0;
        juce::String text;
        bool ticked = false;
        bool enabled = true;
        bool bound = false;     // carried out by the command manager as well
        const juce::PopupMenu* subMenu = nullptr;
    };

    // The lines of a menu's top level, separators left out.
    std::vector<TMenuLine> MenuLines (const juce::PopupMenu& menu)
    {
        std::vector<TMenuLine> lines;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                continue;
            lines.push_back ({ item.itemID, item.text, item.isTicked, item.isEnabled, item.commandManager != nullptr,
                               item.subMenu.get() });
        }
        return lines;
    }

    // The line of a text, or an empty line with id 0.
    TMenuLine FindLine (const std::vector<TMenuLine>& lines, const juce::String& text)
    {
        for (const TMenuLine& line : lines)
            if (line.text == text)
                return line;
        return {};
    }

    class CTransportMenusTest : public MainViewFixture
    {
    protected:
        CTransport& Bar() { return m_view->GetTransport(); }
    };

    // Zoom steps of 5 within 5-800 percent, zoom levels, each leaving the fit.
    TEST_F (CTransportMenusTest, ZoomStepsAndLevels)
    {
        struct TCase
        {
            int start, command, expected;
        };
        const TCase cases[] = {
            { 97, CMD_ZOOM_IN, 100 },
            { 800, CMD_ZOOM_IN, 800 },      // 805 is past the end: nothing
            { 7, CMD_ZOOM_OUT, 7 },         // the step gives 0: nothing
            { 100, CMD_ZOOM_OUT, 95 },
            { 100, CMD_VIEW_ZOOM_85, 85 },
            { 100, CMD_VIEW_ZOOM_LAST, 800 },
        };
        for (const TCase& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.start << " " << c.command);
            gScore->SetZoomValue (c.start);
            gScore->m_settings.viewFitType = 2;
            Bar().DoViewCommand (c.command);
            EXPECT_EQ (gScore->GetZoom(), c.expected);
            EXPECT_EQ (gScore->GetViewFitType(), 0);
        }
    }

    // Outside the score view mode a zoom step goes to the graphic editor.
    TEST_F (CTransportMenusTest, ZoomStepOutsideTheScoreViewGoesToTheGraphicEditor)
    {
        std::vector<int> steps;
        gTransportLinks.stepGraphicZoom = [&steps] (int step) { steps.push_back (step); };
        m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
        gScore->SetZoomValue (100);
        Bar().DoViewCommand (CMD_ZOOM_IN);
        Bar().DoViewCommand (CMD_ZOOM_OUT);
        EXPECT_EQ (steps, (std::vector<int> { 1, -1 }));
        EXPECT_EQ (gScore->GetZoom(), 100);
    }

    // Arrangements and fits set the score's view settings.
    TEST_F (CTransportMenusTest, ArrangementAndFitCommands)
    {
        Bar().DoViewCommand (CMD_VERTICAL_PAGES);
        EXPECT_EQ (gScore->GetViewType(), 1);
        Bar().DoViewCommand (CMD_FIT_PAGE_WIDTH + 1);
        EXPECT_EQ (gScore->GetViewFitType(), 2);
        Bar().DoViewCommand (CMD_HORIZONTAL_PAGES);
        EXPECT_EQ (gScore->GetViewType(), 0);
        EXPECT_EQ (gScore->GetViewFitType(), 0);
        Bar().DoViewCommand (CMD_LINEAR_VIEW);
        EXPECT_TRUE (gScore->IsLinearView());
        Bar().DoViewCommand (CMD_PAGE_VIEW);
        EXPECT_FALSE (gScore->IsLinearView());
    }

    // Linear view offers "Page View" and no fits; page view "Linear View"
    // and the three fits; no line is left to the command manager, which
    // would carry the choice out a second time.
    TEST_F (CTransportMenusTest, ViewMenuFollowsTheViewKind)
    {
        gScore->SetLinearView (true, false);
        auto lines = MenuLines (CTransportMenus::BuildViewMenu());
        EXPECT_EQ (FindLine (lines, "Page View").id, CMD_PAGE_VIEW);
        EXPECT_TRUE (FindLine (lines, "Page View").enabled);
        EXPECT_EQ (FindLine (lines, "Linear View").id, 0);
        EXPECT_EQ (FindLine (lines, "Fit Page Width").id, 0);
        EXPECT_EQ (FindLine (lines, "Fit in View").id, 0);

        gScore->SetLinearView (false, false);
        gScore->SetZoomValue (150);
        lines = MenuLines (CTransportMenus::BuildViewMenu());
        EXPECT_EQ (FindLine (lines, "Page View").id, 0);
        EXPECT_EQ (FindLine (lines, "Linear View").id, CMD_LINEAR_VIEW);
        EXPECT_EQ (FindLine (lines, "Fit Page Width").id, CMD_FIT_PAGE_WIDTH);
        EXPECT_EQ (FindLine (lines, "Fit Page Height").id, CMD_FIT_PAGE_WIDTH + 1);
        EXPECT_EQ (FindLine (lines, "Fit in View").id, CMD_FIT_VIEW);
        EXPECT_EQ (FindLine (lines, "10%").id, CMD_VIEW_ZOOM_FIRST);
        EXPECT_TRUE (FindLine (lines, "150%").ticked);
        EXPECT_FALSE (FindLine (lines, "100%").ticked);
        ASSERT_EQ (lines.size(), 23u);
        for (const TMenuLine& line : lines)
            EXPECT_FALSE (line.bound) << line.text;

        m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
        gScore->SetLinearView (true, false);
        EXPECT_FALSE (FindLine (MenuLines (CTransportMenus::BuildViewMenu()), "Page View").enabled);
    }

    // Without a score the menus that need one are empty and the View
    // commands do nothing.
    TEST_F (CTransportMenusTest, NoScoreNoMenus)
    {
        CScore* score = gScore;
        gScore = nullptr;
        EXPECT_EQ (CTransportMenus::BuildViewMenu().getNumItems(), 0);
        EXPECT_EQ (CTransportMenus::BuildVoiceMenu().getNumItems(), 0);
        EXPECT_EQ (CTransportMenus::BuildPartsMenu().getNumItems(), 0);
        Bar().DoViewCommand (CMD_ZOOM_IN);
        gScore = score;
    }

    // The controller sub-menu lists all 128 numbers, named or not, and
    // ticks the current one; a choice makes the insert tool current with it.
    TEST_F (CTransportMenusTest, InsertMenuControllers)
    {
        gToolState.m_cursorState = 64;
        const juce::PopupMenu menu = CTransportMenus::BuildInsertMenu();
        const auto lines = MenuLines (menu);
        ASSERT_EQ (lines.size(), 4u);
        EXPECT_TRUE (FindLine (lines, "Insert Symbols").id == 1 && ! FindLine (lines, "Insert Symbols").ticked);
        ASSERT_NE (lines[3].subMenu, nullptr);
        EXPECT_EQ (lines[3].text, "Insert Controller");
        const auto controllers = MenuLines (*lines[3].subMenu);
        ASSERT_EQ (controllers.size(), 128u);
        EXPECT_EQ (controllers[3].text, "3: ");
        EXPECT_EQ (controllers[7].text, "7: Volume (coarse)");
        EXPECT_EQ (controllers[127].id, 128 + 127);
        EXPECT_TRUE (controllers[64].ticked);
        EXPECT_FALSE (controllers[7].ticked);

        struct TCase
        {
            int result, controller;
            juce::uint32 onColour;
        };
        const juce::uint32 orange = juce::Colours::orange.darker (0.2f).getARGB();
        const TCase cases[] = {
            { 2, 7, orange },
            { 3, 11, orange },
            { 128 + 93, 93, orange },
            { 1, -1, juce::Colours::lime.darker (0.2f).getARGB() },
        };
        for (const TCase& c : cases)
        {
            SCOPED_TRACE (c.result);
            gToolState.m_tool = 0;
            OnTransportMenuResult (c.result, &Bar(), TRANSPORT_MENU_INSERT);
            EXPECT_EQ (gToolState.m_tool, 1);
            EXPECT_EQ (gToolState.m_cursorState, c.controller);
            EXPECT_EQ (Bar().m_insertBtn.m_onColour, c.onColour);
        }
    }

    // While a part is shown the menu offers the symbols alone: volume,
    // expression or a controller drawn there would go into the part's copy
    // of the music, which its next showing builds again.
    TEST_F (CTransportMenusTest, InsertMenuOffersNoDataOnAPart)
    {
        CScore* main = gScore;
        CScore part;
        part.m_pParent = main;
        gScore = &part;
        const juce::PopupMenu menu = CTransportMenus::BuildInsertMenu();
        gScore = main;
        part.m_pParent = nullptr;

        const auto lines = MenuLines (menu);
        ASSERT_EQ (lines.size(), 4u);
        for (const TMenuLine& line : lines)
            EXPECT_EQ (line.enabled, line.text == "Insert Symbols") << line.text;
        ASSERT_NE (lines[3].subMenu, nullptr);
        const auto controllers = MenuLines (*lines[3].subMenu);
        EXPECT_EQ (std::count_if (controllers.begin(), controllers.end(), [] (const TMenuLine& line) { return line.enabled; }), 0)
            << "of " << controllers.size() << " controllers";

        const auto full = MenuLines (CTransportMenus::BuildInsertMenu());
        for (const TMenuLine& line : full)
            EXPECT_TRUE (line.enabled) << "the full score: " << line.text;
    }

    // The tool menu ticks the current tool and makes a chosen one current.
    TEST_F (CTransportMenusTest, ToolMenu)
    {
        gToolState.m_tool = 4;
        const auto lines = MenuLines (CTransportMenus::BuildToolMenu());
        ASSERT_EQ (lines.size(), 4u);
        EXPECT_EQ (lines[0].text, "Select Tool (Esc)");
        EXPECT_TRUE (FindLine (lines, "Hand Tool (H)").ticked);
        EXPECT_FALSE (FindLine (lines, "Zoom Tool (Z)").ticked);
        const int tools[] = { 0, 4, 3, 5 };
        for (int result = 1; result <= 4; ++result)
        {
            gToolState.m_cursorState = 7;
            OnTransportMenuResult (result, &Bar(), TRANSPORT_MENU_TOOL);
            EXPECT_EQ (gToolState.m_tool, tools[result - 1]);
            EXPECT_EQ (gToolState.m_cursorState, -1);
        }
        OnTransportMenuResult (0, &Bar(), TRANSPORT_MENU_TOOL);
        EXPECT_EQ (gToolState.m_tool, 5);
        // While a score file is written or read a choice changes nothing.
        for (bool* busy : { &gWritingScore, &gLoadingScore })
        {
            *busy = true;
            OnTransportMenuResult (1, &Bar(), TRANSPORT_MENU_TOOL);
            OnTransportMenuResult (CMD_VIEW_ZOOM_LAST, &Bar(), TRANSPORT_MENU_VIEW);
            EXPECT_EQ (gToolState.m_tool, 5);
            EXPECT_NE (gScore->GetZoom(), 800);
            *busy = false;
        }
    }

    // The recording filter: only notes and all but notes switch "Notes" on
    // even when it was off; both hands flips.
    TEST_F (CTransportMenusTest, RecordMenu)
    {
        struct TCase
        {
            int result, type;
            bool notesBefore, notesAfter;
        };
        const TCase cases[] = {
            { 1, 0, false, false },
            { 2, 1, false, true },
            { 3, 2, false, true },
        };
        for (const TCase& c : cases)
        {
            gPrefs.m_filterNotes = c.notesBefore;
            OnTransportMenuResult (c.result, &Bar(), TRANSPORT_MENU_RECORD);
            EXPECT_EQ (gPrefs.m_filterType, c.type);
            EXPECT_EQ (gPrefs.m_filterNotes, c.notesAfter);
            EXPECT_TRUE (MenuLines (CTransportMenus::BuildRecordMenu())[static_cast<std::size_t> (c.result - 1)].ticked);
        }
        OnTransportMenuResult (4, &Bar(), TRANSPORT_MENU_RECORD);
        EXPECT_TRUE (gRecordBothHands);
        EXPECT_TRUE (FindLine (MenuLines (CTransportMenus::BuildRecordMenu()), "Record Both Hands").ticked);
        OnTransportMenuResult (4, &Bar(), TRANSPORT_MENU_RECORD);
        EXPECT_FALSE (gRecordBothHands);
    }

    // The swing menu sets and ticks the main score's playback style.
    TEST_F (CTransportMenusTest, SwingMenu)
    {
        for (int result = 3; result >= 1; --result)
        {
            OnTransportMenuResult (result, &Bar(), TRANSPORT_MENU_SWING);
            EXPECT_EQ (gMainScore->m_settings.playStyle, result - 1);
            const auto lines = MenuLines (CTransportMenus::BuildSwingMenu());
            EXPECT_TRUE (lines[static_cast<std::size_t> (result - 1)].ticked);
        }
    }

    // The voice key with notes selected and the insert tool not in plain
    // note entry moves the notes ("Set to voice"); the menu's choice and
    // the key in plain note entry only choose the voice and clear the
    // selection.
    TEST_F (CTransportMenusTest, VoiceKeyMovesNotesWhileTheMenuChooses)
    {
        InstallRecordingMakers();
        CSelect& selection = CSelect::Of (*gScore);
        TScoreContext& context = gScore->GetContext();

        struct TCase
        {
            const char* what;
            bool fromMenu;
            int tool, insertMode;
            bool moves;
        };
        const TCase cases[] = {
            { "key, select tool", false, 0, 0, true },
            { "key, insert tool entering text", false, 1, 15, true },
            { "key, plain note entry", false, 1, 0, false },
            { "menu, select tool", true, 0, 0, false },
        };
        for (const TCase& c : cases)
        {
            SCOPED_TRACE (c.what);
            gRecordedTasks.clear();
            selection.m_numSelected = 1;
            selection.m_numNotes = 1;
            context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 1;
            context.m_voice = 0;
            gToolState.m_tool = c.tool;
            gToolState.m_kind = c.insertMode;
            if (c.fromMenu)
                OnTransportMenuResult (CMD_ALL_VOICES + 3, &Bar(), TRANSPORT_MENU_VIEW);
            else
                Bar().DoViewCommand (CMD_ALL_VOICES + 3);
            if (c.moves)
            {
                ASSERT_EQ (gRecordedTasks.size(), 1u);
                EXPECT_EQ (gRecordedTasks[0].className, "CVoiceTask");
                EXPECT_EQ (gRecordedTasks[0].cmd, 0x25D2);
                EXPECT_EQ (context.m_voice, 0);
            }
            else
            {
                EXPECT_TRUE (gRecordedTasks.empty());
                EXPECT_EQ (context.m_voice, 2);
                EXPECT_EQ (context.m_flags[TScoreContext::FLAG_ALL_VOICES], 0);
                EXPECT_FALSE (selection.HasSelection());
            }
        }

        selection.m_numSelected = 1;
        Bar().DoViewCommand (CMD_ALL_VOICES);
        EXPECT_EQ (context.m_flags[TScoreContext::FLAG_ALL_VOICES], 1);
        EXPECT_EQ (context.m_voice, 0);
        const auto lines = MenuLines (CTransportMenus::BuildVoiceMenu());
        ASSERT_EQ (lines.size(), 9u);
        EXPECT_TRUE (lines[0].ticked);
        EXPECT_EQ (lines[3].text, "Voice 3");
        EXPECT_EQ (lines[3].id, CMD_ALL_VOICES + 3);
    }

    // Each part's line answers one more than the row at which it starts in
    // the parts list; a choice selects that row; one track: no menu.
    TEST_F (CTransportMenusTest, PartsMenuRowsCountEntries)
    {
        EXPECT_EQ (gMainScore->GetNumTracks() == 1, CTransportMenus::BuildPartsMenu().getNumItems() == 0);
        while (gMainScore->GetNumTracks() < 3)
            ASSERT_GE (gMainScore->InsertTrack (-1, true, 0), 0);
        gMainScore->RebuildParts();
        ASSERT_GE (gMainScore->CountParts(), 2);
        gMainScore->GetPart (0)->numTracks = 2;
        std::snprintf (gMainScore->GetPart (0)->name, TPart::NAME_SIZE, "Strings");
        gMainScore->m_curPart = 1;

        const auto lines = MenuLines (CTransportMenus::BuildPartsMenu());
        ASSERT_GE (lines.size(), 3u);
        EXPECT_EQ (lines[0].text, "Master Score");
        EXPECT_EQ (lines[0].id, 1);
        EXPECT_FALSE (lines[0].ticked);
        EXPECT_EQ (lines[1].text, "Strings");
        EXPECT_EQ (lines[1].id, 2);
        EXPECT_EQ (lines[2].id, 4);
        EXPECT_TRUE (lines[2].ticked);

        std::vector<int> rows;
        gTransportLinks.selectPartsRow = [&rows] (int row) { rows.push_back (row); };
        Bar().m_partsMenu.setToggleState (true, juce::dontSendNotification);
        CTransportMenus::ApplyPartsChoice (Bar(), 4);
        CTransportMenus::ApplyPartsChoice (Bar(), 0);
        EXPECT_EQ (rows, std::vector<int> { 3 });
        EXPECT_FALSE (Bar().m_partsMenu.getToggleState());
    }
}
