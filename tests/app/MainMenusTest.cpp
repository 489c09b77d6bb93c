// The menus of the menu bar: each menu's entries for a program without a
// score and for one with a score, recent files and open scores, the lists
// that follow the program, and the sub-menus that need a score.

#include "app/CommandIds.h"
#include "app/CommandInfo.h"
#include "app/CommandTable.h"
#include "app/MainMenus.h"
#include "app/ProgramGlobals.h"
#include "commands/TOpenScoreList.h"
#include "audio/CAudioEngine.h"
#include "commands/DocumentLinks.h"
#include "prefs/PreferencesStore.h"
#include "support/RecordingTaskMaker.h"
#include "support/MenuBarNames.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    const juce::StringArray& kMenuBarNames = MenuBarNames();

    // The command target the menus' items ask: every registered command,
    // described from a fixture.
    class CFixtureTarget : public juce::ApplicationCommandTarget
    {
    public:
        TCommandContext m_context;
        int m_described = 0;

        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& commands) override
        {
            for (const auto& row : GetCommandRows())
                commands.add (row.id);
        }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            ++m_described;
            DescribeCommand (id, m_context, kMenuBarNames, info);
        }
        bool perform (const InvocationInfo&) override { return true; }
    };

    // A menu as text: ids in hex ("!" after a disabled item when asked),
    // "-" for a separator, a sub-menu as its title ("!" when disabled) and
    // its entries in braces.
    juce::String MenuText (const juce::PopupMenu& menu, bool markItems = true)
    {
        juce::StringArray parts;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            const juce::String disabled = item.isEnabled ? "" : "!";

            if (item.isSeparator)
                parts.add ("-");
            else if (item.subMenu != nullptr)
                parts.add (item.text + disabled + "{" + MenuText (*item.subMenu, markItems) + "}");
            else
                parts.add (juce::String::toHexString (item.itemID) + (markItems ? disabled : juce::String()));
        }

        return parts.joinIntoString (" ");
    }

    // The entries without the marks of disabled items (sub-menus keep theirs).
    juce::String MenuIds (const juce::PopupMenu& menu)
    {
        return MenuText (menu, false);
    }

    class MainMenusTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_manager.registerAllCommandsForTarget (&m_target);
            m_manager.setFirstCommandTarget (&m_target);
        }

        void TearDown() override
        {
            m_manager.setFirstCommandTarget (nullptr);
            ResetProgramGlobals();
        }

        juce::PopupMenu Menu (int index) { return BuildMainMenu (index, m_manager, m_target.m_context, nullptr); }

        CFixtureTarget m_target;
        juce::ApplicationCommandManager m_manager;
    };

    // The menus without a score; "!" marks the sub-menus that need one.
    const char* const kNoScoreMenus[] = {
        "2000 2001 Append Score{} - 2002 2003 2004 2006 2005 - 2010 Export{2011 2012} - 2020 2021 - 2031 - 2060",
        "2100 2101 2152 - 2110 2111 2112 2113 2120 2122 2121 - Select!{2130 2131 By Filter{2133 2134 - 2135 2136 "
        "2137 2138 2139 213a 213b 213c 213d 213e Pedal Marks{2141 2142 2143} 213f 2140} 2132} 2150 2151 - 2160 2161 "
        "2162 2163 2164 - 2171 2170 2172 - 2173 2175 2174",
        "2200 2202 2201 - 2210 2211 2212 - 2220 2221 - 2230 2231",
        "2300 2301 2306 2307 2308 2302 2303 Track Set!{2304 - 2320 2321 2322 2323 2324 2325 2326 2327 2328 2329}",
        "2400 2403 2405 2406 Breaks!{2412 2411 - 2413 2414 2415 - 2416 2417} - 2420 2421 2422 2423 2424 2425 2426 - "
        "2431 2432 2434 2430 2433",
        "Transpose!{2500 2501 2502} 2503 2504 2505 - 2510 2511 - Add Interval!{2520 2521 2522 2523 2524 2525 2526 "
        "2527 - 2530 2531 2532 2533 2534 2535 2536 2537} Delete!{2540 2541 2542} - Beam!{2550 2551 2554 2552 2553 - "
        "2560 2561 2562 2563} Group!{2570 2573 2575 2576 2577 - 2578 2579 257a 257b 257c} Flip!{2580 2581 2582 2583 "
        "2584} Stem!{2590 2591 2595 2592 2593 2594} - 25a0 25a1 25a2 25a3 Notate As!{25b0 25b1 25b2 25b3 25b4 25b5 "
        "25b6 25b9 25ba - 25b7 25b8} - 25c0 25c1 25c2 25c3 - Set To Voice!{25d0 25d1 25d2 25d3 25d4 25d5 25d6 25d7} "
        "Set Playback Channel!{25e0 25e1 25e2 25e3 25e4 25e5 25e6 25e7 25e8 25e9 25ea 25eb 25ec 25ed 25ee 25ef "
        "25f0}",
        "Auto!{2601 2602 2603 2604 2605 2606 2607} Show!{2611 2613 2614 2615 2616 2620 2617 2623 2624 2618 2619 - "
        "2621 2622} MIDI!{2650 2651 2652 2653} 2654 - Metronome!{2630 2631 2632} Play!{2640 2641 2642 - 2643} - 2670 "
        "2671 2680",
        "2800 2801 2802 2803",
        "2920 2921 2929 2928 2922 292a 2923 292b 2925 2924 2927 2926 -",
        "2940 2941",
    };
}

// Without a score the sub-menus that need one are disabled, there is no
// "Recent Scores", nothing to append and no score in the Windows menu; the
// items say what the command table says.
TEST_F (MainMenusTest, MenusWithoutAScore)
{
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ (MenuIds (Menu (index)), kNoScoreMenus[index]) << kMenuBarNames[index];

    // Only Export Audio needs a score; without its dialog MIDI Settings is disabled.
    EXPECT_EQ (MenuText (Menu (7)), "2800 2801 2802 2803!");
    gAudioEngineLinks.runMidiSettingsDialog = nullptr;
    EXPECT_EQ (MenuText (Menu (7)), "2800 2801! 2802 2803!");
    EXPECT_EQ (MenuText (Menu (0)).upToFirstOccurrenceOf (" Append", false, false), "2000 2001");
    EXPECT_TRUE (MenuText (Menu (2)).contains ("2200!"));
    EXPECT_EQ (Menu (10).getNumItems(), 0);
    EXPECT_EQ (Menu (-1).getNumItems(), 0);
}

// With a score of two tracks, two recent files and three open scores (the
// first shown) the lists fill and the sub-menus are enabled; the Chinese
// interface adds its regional help.
TEST_F (MainMenusTest, MenusWithAScore)
{
    auto& c = m_target.m_context;
    c.hasScore = c.hasMainScore = true;
    c.scoreTracks = c.mainTracks = 2;
    c.scoreBars = c.mainBars = 4;
    c.scoreParts = 1;
    c.recentFiles = { "/tmp/A.stvx", "/tmp/B.stvx" };
    c.openScores = 3;
    c.openScoreNames = { "A", "B", "C" };
    c.currentScore = 0;
    c.language = LANGUAGE_CHINESE_SIMPLIFIED;

    for (int index = 0; index < 10; ++index)
    {
        auto expected = juce::String (kNoScoreMenus[index]).replace ("!", "");

        if (index == 0)
            expected = expected.replace ("2001 Append Score{}", "2001 Recent Scores{2040 2041} Append Score{2008 2009}");
        else if (index == 8)
            expected += " 2900 2901 2902";
        else if (index == 9)
            expected += " ba4";

        EXPECT_EQ (MenuIds (Menu (index)), expected) << kMenuBarNames[index];
    }

    EXPECT_TRUE (MenuText (Menu (0)).contains ("2006! 2005!")) << "no extract dialog yet";
    gDocumentLinks.runExtractDialog = [] {};
    const auto file = MenuText (Menu (0));
    EXPECT_TRUE (file.contains ("2006 2005!")) << file;   // parts to extract; a saved, unchanged score
    EXPECT_TRUE (MenuText (Menu (8)).endsWith ("2900 2901 2902"));
}

// The Score, Tracks and Measures items whose task is not built yet stay in
// their menus, disabled, and are enabled in the same menus once a maker for
// every class is registered; those that run only a dialog wait for it too.
// Clear All Solo and Mutes waits for a soloed or muted track, the track
// sets for their sets; Insert Track is answered by the instrument picker
// from start-up on.
TEST_F (MainMenusTest, ItemsWaitingForTheirTaskStayInTheirMenusDisabled)
{
    auto& c = m_target.m_context;
    c.hasScore = c.hasMainScore = true;
    c.scoreTracks = c.mainTracks = 2;
    c.scoreBars = c.mainBars = 4;
    c.scorePages = 2;
    c.selectedTrackCount = 1;
    c.rebarHasWork = true;

    EXPECT_EQ (MenuText (Menu (2)), "2200 2202 2201 - 2210 2211 2212 - 2220 2221 - 2230 2231");
    EXPECT_EQ (MenuText (Menu (3)), "2300 2301 2306 2307 2308! 2302 2303 Track Set{2304 - 2320 2321! 2322! "
                                    "2323! 2324! 2325! 2326! 2327! 2328! 2329!}");
    EXPECT_EQ (MenuText (Menu (4)), "2400 2403 2405 2406 Breaks{2412 2411 - 2413 2414 2415 - 2416 2417} - "
                                    "2420 2421 2422 2423 2424 2425 2426 - 2431 2432 2434 2430 2433");

    // Hide/Show Staves and Create Track Set wait for their dialogs as well:
    // without them they are disabled.
    gTrackDialogLinks.runOptimizeDialog = nullptr;
    gTrackDialogLinks.runTrackSetDialog = nullptr;
    InstallRecordingMakers();
    // The items that ask their values in a dialog have it.
    gLayoutDialogLinks.runAddBarDlg = [] (CInsertMeasureTask&) { return false; };
    gLayoutDialogLinks.runAddPageDlg = [] (CInsertPageTask&) { return false; };
    gLayoutDialogLinks.runBarNumDlg = [] (CBarNumberTask&) { return false; };
    gPlaybackEditDialogLinks.runTempoDlg = [] (CTempoTask&) { return false; };
    EXPECT_EQ (MenuText (Menu (2)), "2200 2202 2201 - 2210 2211 2212! - 2220 2221 - 2230 2231");
    EXPECT_EQ (MenuText (Menu (3)), "2300 2301 2306 2307 2308! 2302 2303 Track Set{2304! - 2320 2321! 2322! "
                                    "2323! 2324! 2325! 2326! 2327! 2328! 2329!}");
    gTrackDialogLinks.runOptimizeDialog = [] (COptimizeTask&) { return false; };
    gTrackDialogLinks.runExplodeDialog = [] { return false; };
    gTrackDialogLinks.runTrackSetDialog = [] (CTrackSetTask&) { return false; };
    EXPECT_EQ (MenuText (Menu (2)), "2200 2202 2201 - 2210 2211 2212 - 2220 2221 - 2230 2231");
    EXPECT_EQ (MenuText (Menu (3)), "2300 2301 2306 2307 2308! 2302 2303 Track Set{2304 - 2320 2321! 2322! "
                                    "2323! 2324! 2325! 2326! 2327! 2328! 2329!}");
    EXPECT_EQ (MenuText (Menu (4)), "2400 2403 2405 2406 Breaks{2412 2411 - 2413 2414 2415 - 2416 2417} - "
                                    "2420 2421 2422 2423 2424 2425 2426 - 2431 2432 2434 2430 2433");
}

// Append lists the open scores but the shown one, the fourth included;
// one open score leaves it empty but enabled;
// a main score of one track disables Track Set.
TEST_F (MainMenusTest, ListsFollowTheOpenScores)
{
    auto& c = m_target.m_context;
    c.hasScore = c.hasMainScore = true;
    c.scoreTracks = c.mainTracks = 1;
    c.scoreBars = 4;
    c.openScores = 4;
    c.openScoreNames = { "A", "B", "C", "D" };
    c.currentScore = 0;
    EXPECT_TRUE (MenuIds (Menu (0)).contains ("Append Score{2008 2009 200a}")) << MenuIds (Menu (0));
    EXPECT_TRUE (MenuIds (Menu (8)).endsWith ("- 2900 2901 2902 2903"));
    EXPECT_TRUE (MenuIds (Menu (3)).contains ("Track Set!{"));

    c.currentScore = 2;
    EXPECT_TRUE (MenuIds (Menu (0)).contains ("Append Score{2007 2008 200a}"));

    c.openScores = 1;
    c.currentScore = 0;
    EXPECT_TRUE (MenuIds (Menu (0)).contains ("Append Score{}"));
    EXPECT_TRUE (MenuIds (Menu (8)).endsWith ("- 2900"));

    c.recentFiles = { "/tmp/A.stvx" };
    EXPECT_TRUE (MenuIds (Menu (0)).contains ("Recent Scores{2040}"));
}

// The shapes the menu bar searches after each command hold the same items,
// separators and sub-menus as the menus themselves for every kind of
// state, a command whose registration went included, and ask no command
// for its description.
TEST_F (MainMenusTest, ShapesHoldWhatTheMenusHold)
{
    const std::function<void (TCommandContext&, juce::ApplicationCommandManager&)> kStates[] = {
        [] (TCommandContext&, juce::ApplicationCommandManager&) {},
        [] (TCommandContext& c, juce::ApplicationCommandManager&)
        {
            c.hasScore = c.hasMainScore = true;
            c.scoreTracks = c.mainTracks = 2;
            c.recentFiles = { "/tmp/A.stvx", "/tmp/B.stvx" };
            c.openScores = 3;
            c.openScoreNames = { "A", "B", "C" };
            c.currentScore = 1;
            c.language = LANGUAGE_CHINESE_SIMPLIFIED;
        },
        [] (TCommandContext& c, juce::ApplicationCommandManager&)
        {
            c.hasScore = c.hasMainScore = true;
            c.openScores = TOpenScoreList::MAX_OPEN_SCORES;   // the openers say why they are disabled
            c.openScoreNames = { "A", "B", "C", "D" };
        },
        [] (TCommandContext&, juce::ApplicationCommandManager& m)
        {
            m.removeCommand (CMD_ABOUT);
            m.removeCommand (CMD_OPEN);
        },
    };

    for (size_t state = 0; state < std::size (kStates); ++state)
    {
        SCOPED_TRACE (state);
        m_target.m_context = {};
        kStates[state] (m_target.m_context, m_manager);

        for (int index = 0; index < 10; ++index)
        {
            const int describedBefore = m_target.m_described;
            const auto shape = BuildMainMenuShape (index, m_manager, m_target.m_context);
            EXPECT_EQ (m_target.m_described, describedBefore) << kMenuBarNames[index];

            const auto menu = Menu (index);
            EXPECT_EQ (MenuIds (shape), MenuIds (menu)) << kMenuBarNames[index];

            for (const auto& row : GetCommandRows())
                EXPECT_EQ (shape.containsCommandItem (row.id), menu.containsCommandItem (row.id))
                    << kMenuBarNames[index] << " " << juce::String::toHexString (row.id);
        }
    }

    EXPECT_FALSE (BuildMainMenuShape (9, m_manager, m_target.m_context).containsCommandItem (CMD_ABOUT));
    EXPECT_TRUE (BuildMainMenuShape (9, m_manager, {}).containsCommandItem (CMD_QUICK_HELP));
}
