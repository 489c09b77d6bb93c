// The main window's command target: a command whose answering part has not
// put its entry into gRoutes is disabled, menu item and keys alike, until
// the entry is there; through the window's command manager the Windows
// menu shows another open score and the Tool Panels switches flip step
// entry.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "app/ContentComp.h"
#include "app/FileCommandSeam.h"
#include "app/ProgramGlobals.h"
#include "app/RoutingSeams.h"
#include "app/ShellSeams.h"
#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "commands/EditKeys.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/PreferencesStore.h"
#include "support/RecordingRoutes.h"
#include "support/TestEnvironment.h"
#include "ui/palettes/CToolBox.h"

#include <gtest/gtest.h>

namespace
{
    class ContentCompTest : public testing::Test
    {
    protected:
        // The window as start-up makes it, its own routes in.
        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("content"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
            InstallDesktopRoutes();
            InitPreferences();
            new CMainWindow();
            // Ticks and states come from the target the framework finds
            // through the keyboard focus, which other tests' windows on the
            // shared display may hold: the content is named.
            gMainWindow->GetCommandManager().setFirstCommandTarget (gContentComp);
        }

        void TearDown() override
        {
            delete gMainWindow;
            gScore = nullptr;
            ResetProgramGlobals();
        }

        static bool Active (int id)
        {
            return gContentComp->isCommandActive (id);
        }

        static bool Ticked (int id)
        {
            juce::ApplicationCommandInfo info (id);
            gContentComp->getCommandInfo (id, info);
            return (info.flags & juce::ApplicationCommandInfo::isTicked) != 0;
        }

        static bool Invoke (int id)
        {
            return gMainWindow->GetCommandManager().invokeDirectly (id, false);
        }
    };

    // A command, the route that answers it, and whether the program has
    // built that answer.
    struct TRouteCase
    {
        int id;
        const char* route;
        std::function<void()> clear;
        std::function<void()> standIn;
        bool built;
    };

    // An entry given an answer that does nothing.
    template <typename Result, typename... Arguments>
    void StandIn (std::function<Result (Arguments...)>& entry)
    {
        entry = [] (Arguments...) { return Result(); };
    }

    // A case of an entry of gRoutes.
    template <typename Signature>
    TRouteCase Case (int id, const char* route, std::function<Signature> TRoutes::*entry, bool built)
    {
        return { id, route, [entry] { gRoutes.*entry = nullptr; }, [entry] { StandIn (gRoutes.*entry); }, built };
    }

    // A palette cell: its route is installed at start-up, and its answer
    // needs the tool boxes of the symbol page as well, which start-up
    // reaches through the tool box host.
    TRouteCase ToolBoxCase()
    {
        return { 0x5001, "toolPanelCommand and the tool boxes",
                 [] {
                     gRoutes.toolPanelCommand = nullptr;
                     gToolBoxHost.findBox = nullptr;
                 },
                 [] {
                     StandIn (gRoutes.toolPanelCommand);
                     gToolBoxHost.findBox = [] (int) { return static_cast<CToolBox*> (nullptr); };
                 },
                 true };
    }
}

// After start-up no route is empty. The main view's routes, the tool
// panel's tabs among them, go with the view.
TEST_F (ContentCompTest, StartUpLeavesOnlyUnbuiltPartsEmpty)
{
    auto emptyRoutes = [] {
        const auto installed = InstalledRouteNames (gRoutes);
        juce::StringArray empty;
        for (const auto& name : InstalledRouteNames (MakeRecordingRoutes()))
            if (! installed.contains (name))
                empty.add (name);
        return empty.joinIntoString (" ");
    };

    EXPECT_EQ (emptyRoutes(), "");

    delete gMainWindow;
    EXPECT_EQ (emptyRoutes(), "showToolPanelTab doViewCommand doTransportCommand togglePanel setTool "
                              "repaintScoreView repaintMainView layoutMainView");
}

// With a score shown, each command is enabled exactly while its route is
// installed: those the program answers are enabled after start-up and
// disabled once their route is emptied; those whose part is not built are
// disabled until an entry is put in.
TEST_F (ContentCompTest, CommandsWithoutAnAnswerAreDisabled)
{
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));

    const TRouteCase cases[] = {
        Case (CMD_NEW, "doFileCommand", &TRoutes::doFileCommand, true),
        Case (CMD_SELECT_ALL, "doEditCommand", &TRoutes::doEditCommand, true),
        Case (CMD_PREFERENCES, "showPreferences", &TRoutes::showPreferences, true),
        Case (CMD_AUDIO_SETTINGS, "showAudioSetup", &TRoutes::showAudioSetup, true),
        Case (CMD_SCORE_FIRST, "switchToScore", &TRoutes::switchToScore, true),
        Case (CMD_TOOL_PANEL, "togglePanel", &TRoutes::togglePanel, true),
        Case (CMD_PLAY, "doTransportCommand", &TRoutes::doTransportCommand, true),
        Case (CMD_PAGE_VIEW, "doViewCommand", &TRoutes::doViewCommand, true),
        Case (0x3708, "doNavigationCommand", &TRoutes::doNavigationCommand, true),
        Case (CMD_STEP_INPUT, "toggleStepInput", &TRoutes::toggleStepInput, true),
        Case (CMD_ADD_ARTICULATION, "toggleAddArticulation", &TRoutes::toggleAddArticulation, true),
        Case (CMD_EXPRESSIONS_KEY, "doPaletteCommand", &TRoutes::doPaletteCommand, true),
        Case (CMD_EDIT_KEY_COMMANDS, "showKeyBindings", &TRoutes::showKeyBindings, true),
        Case (CMD_OPEN_SYMBOL_TOOLS + 1, "showToolPanelTab", &TRoutes::showToolPanelTab, true),
        ToolBoxCase(),
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (Active (c.id), c.built) << c.route << " at start-up";
        c.clear();
        EXPECT_FALSE (Active (c.id)) << c.route << " emptied";
        c.standIn();
        EXPECT_TRUE (Active (c.id)) << c.route << " installed";
    }

    // A disabled command is not carried out, whichever way it comes.
    gRoutes.toggleStepInput = nullptr;
    EXPECT_FALSE (Invoke (CMD_STEP_INPUT));
    EXPECT_FALSE (gStepInputOn);
}

// Choosing another open score in the Windows menu shows it: the current
// score, the main view's score, the window's title and the menu's tick
// follow; without a score at the index nothing changes.
TEST_F (ContentCompTest, WindowsMenuShowsAnotherOpenScore)
{
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    CScore* first = gOpenScores.m_scores[0];
    CScore* second = gOpenScores.m_scores[1];
    ASSERT_EQ (gScore, second);
    EXPECT_TRUE (Ticked (CMD_SCORE_FIRST + 1));

    ASSERT_TRUE (Invoke (CMD_SCORE_FIRST));
    EXPECT_EQ (gOpenScores.m_current, 0);
    EXPECT_EQ (gScore, first);
    EXPECT_EQ (gMainView->GetShownScore(), first);
    EXPECT_TRUE (gMainWindow->getName().contains (first->GetDocumentName (-1))) << gMainWindow->getName();
    EXPECT_TRUE (Ticked (CMD_SCORE_FIRST));
    EXPECT_FALSE (Ticked (CMD_SCORE_FIRST + 1));

    Invoke (CMD_SCORE_FIRST + 3);
    EXPECT_EQ (gScore, first);

    ASSERT_TRUE (Invoke (CMD_SCORE_FIRST + 1));
    EXPECT_EQ (gScore, second);
    EXPECT_EQ (gMainView->GetShownScore(), second);
}

// Step input switches on with the insert tool and drops the notes played
// before; add articulation arms the step articulation; the menu ticks
// both, and the second command switches each off again.
TEST_F (ContentCompTest, ToolPanelSwitchesFlipStepEntry)
{
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    ASSERT_NE (gMidiInQueue, nullptr);
    ASSERT_TRUE (gMidiInQueue->AddMessage (juce::MidiMessage::noteOn (1, 60, 0.5f)));
    ASSERT_GT (gMidiInQueue->GetCount(), 0);

    ASSERT_TRUE (Invoke (CMD_STEP_INPUT));
    EXPECT_TRUE (gStepInputOn);
    EXPECT_EQ (gToolState.m_tool, 1);
    EXPECT_EQ (gMidiInQueue->GetCount(), 0);
    EXPECT_TRUE (Ticked (CMD_STEP_INPUT));

    ASSERT_TRUE (Invoke (CMD_STEP_INPUT));
    EXPECT_FALSE (gStepInputOn);
    EXPECT_FALSE (Ticked (CMD_STEP_INPUT));

    ASSERT_TRUE (Invoke (CMD_ADD_ARTICULATION));
    EXPECT_NE (gToolState.m_bStepArticulation, 0);
    EXPECT_EQ (gToolState.m_stepArticulation, 16);
    EXPECT_TRUE (Ticked (CMD_ADD_ARTICULATION));

    ASSERT_TRUE (Invoke (CMD_ADD_ARTICULATION));
    EXPECT_EQ (gToolState.m_bStepArticulation, 0);
    EXPECT_FALSE (Ticked (CMD_ADD_ARTICULATION));
}
