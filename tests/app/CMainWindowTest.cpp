// The main window: restored key mappings, the space bar, the Alt menus, the
// keys the key layer hands the mappings, the side borders and the plug-in
// windows kept on top.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/ShellSeams.h"
#include "app/CommandIds.h"
#include "app/ContentComp.h"
#include "app/ProgramGlobals.h"
#include "commands/CListWnd.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentSeams.h"
#include "files/ScoreXmlFile.h"
#include "notation/TToolState.h"
#include "commands/OpenScores.h"
#include "audio/CReverbProcessor.h"
#include "audio/TapeDeckSeams.h"
#include "model/score/CScore.h"
#include "platform/CKeyLayer.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "support/LoopUntil.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CPluginWindow.h"

#include <gtest/gtest.h>

namespace
{
    class CMainWindowTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("window"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
        }

        void TearDown() override
        {
            delete gMainWindow;
            gScore = nullptr;
            ResetProgramGlobals();
        }

        // A window whose stored preferences hold the key mappings element.
        CMainWindow& OpenWindow (const juce::String& keyMappings)
        {
            if (keyMappings.isNotEmpty())
            {
                const auto file = GetUserDataFile ("Preferences.settings");
                file.getParentDirectory().createDirectory();
                file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"Prefs\">"
                                      "<Prefs Version=\"1284\">" + keyMappings + "</Prefs></VALUE></PROPERTIES>\n");
            }

            InitPreferences();
            new CMainWindow();
            return *gMainWindow;
        }

        static juce::Array<juce::KeyPress> KeysOf (int command)
        {
            return gCommandManager->getKeyMappings()->getKeyPressesAssignedToCommand (command);
        }
    };
}

// A stored mapping that removed every key of New gets Ctrl+n back; plain F10
// put on the 85 % zoom item is taken off it; the other stored keys stay.
TEST_F (CMainWindowTest, RestoredMappingsKeepDefaultsAndDropF10)
{
    const juce::KeyPress ctrlN ('n', juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress ctrlShiftF10 (juce::KeyPress::F10Key, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0);
    OpenWindow ("<KEYMAPPINGS basedOnDefaults=\"1\">"
                "<UNMAPPING commandId=\"2000\" description=\"New\" key=\"" + ctrlN.getTextDescription() + "\"/>"
                "<MAPPING commandId=\"2725\" description=\"View 85%\" key=\"F10\"/>"
                "<MAPPING commandId=\"2725\" description=\"View 85%\" key=\"" + ctrlShiftF10.getTextDescription() + "\"/>"
                "<MAPPING commandId=\"2001\" description=\"Open\" key=\"F2\"/>"
                "</KEYMAPPINGS>");

    EXPECT_EQ (KeysOf (CMD_NEW), juce::Array<juce::KeyPress> { ctrlN });
    EXPECT_EQ (KeysOf (CMD_VIEW_ZOOM_85), juce::Array<juce::KeyPress> { ctrlShiftF10 });
    EXPECT_TRUE (KeysOf (CMD_OPEN).contains (juce::KeyPress (juce::KeyPress::F2Key)));
    EXPECT_EQ (GetCommandKeyText (CMD_NEW), " (" + ctrlN.getTextDescription() + ")");
    EXPECT_EQ (GetCommandKeyText (0x2004), "");
}

// Without stored mappings every command has its default keys; the keypad
// Enter and Shift with the 3 key reach Record and "3rd Above" through the
// key layer.
TEST_F (CMainWindowTest, KeyLayerReachesTheMappings)
{
    OpenWindow ({});
    auto* mappings = gCommandManager->getKeyMappings();

    EXPECT_EQ (KeysOf (CMD_NEW).size(), 1);
    EXPECT_EQ (KeysOf (0x5003).size(), 2);

    const auto enter = CKeyLayer::Translate (juce::KeyPress (juce::KeyPress::returnKey), { true, -1, 0 });
    EXPECT_EQ (mappings->findCommandForKeyPress (enter), 0x3004);
    EXPECT_EQ (mappings->findCommandForKeyPress (juce::KeyPress (juce::KeyPress::returnKey)), 0);

    const auto shift3 = CKeyLayer::Translate (juce::KeyPress ('#', juce::ModifierKeys::shiftModifier, '#'), { false, -1, '3' });
    EXPECT_EQ (mappings->findCommandForKeyPress (shift3), 0x2526);

    const auto keypad4 = CKeyLayer::Translate (juce::KeyPress ('4'), { false, 4, '4' });
    EXPECT_EQ (mappings->findCommandForKeyPress (keypad4), 0x5003);
    EXPECT_EQ (mappings->findCommandForKeyPress (juce::KeyPress ('4')), 0x5003);
}

// The space bar twice within 100 ms starts playback once; a score is needed
// for a command but the key is taken either way.
TEST_F (CMainWindowTest, SpaceBarPlaysOnce)
{
    auto& window = OpenWindow ({});
    juce::Array<int> commands;
    gTapeDeckHandler = [&commands] (int command) { commands.add (command); };

    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (commands.isEmpty());

    juce::Thread::sleep (120);
    CScore score;
    ScoreFixture::Build (score, 1, 2, 2, 1);
    gScore = &score;

    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (window.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (commands, juce::Array<int> { CMD_PLAY });
    EXPECT_EQ (gPrefs.m_countBars, 1);

    gPlayState = 1;
    gPrefs.m_playInFullScreen = true;
    juce::Thread::sleep (120);
    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (commands, juce::Array<int> ({ CMD_PLAY, CMD_STOP }));
    EXPECT_FALSE (gPlaybackView);
}

// Alt with a menu letter opens that menu; Alt+1 and Ctrl+Alt+T are not
// taken.
TEST_F (CMainWindowTest, AltLettersOpenMenus)
{
    auto& window = OpenWindow ({});

    EXPECT_TRUE (window.keyPressed (juce::KeyPress ('t', juce::ModifierKeys::altModifier, 0)));
    EXPECT_EQ (window.GetLastOpenedMenu(), 3);
    EXPECT_EQ (gContentComp->GetMenuNames()[3], "Tracks");

    EXPECT_TRUE (window.keyPressed (juce::KeyPress ('W', juce::ModifierKeys::altModifier, 0)));
    EXPECT_EQ (window.GetLastOpenedMenu(), 8);

    EXPECT_FALSE (window.keyPressed (juce::KeyPress ('1', juce::ModifierKeys::altModifier, 0)));
    EXPECT_FALSE (window.keyPressed (juce::KeyPress ('t', juce::ModifierKeys::altModifier | juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (window.GetLastOpenedMenu(), 8);
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
}

// The window's look and feel, the desktop's default, takes the theme's
// popup menu and alert colours.
TEST_F (CMainWindowTest, ThemeColoursReachTheLookAndFeel)
{
    OpenWindow ({});
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0x00ffffff));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff30abd3));
    EXPECT_EQ (lookAndFeel.findColour (juce::AlertWindow::backgroundColourId), juce::Colour (0x99505a6b));
    EXPECT_EQ (lookAndFeel.findColour (juce::AlertWindow::textColourId), juce::Colours::white);
}

// The window is 1280 x 720 at least; with "ShowBorder" its 16-pixel sides
// run from coral at the edge to dark red, and playback view hides them.
TEST_F (CMainWindowTest, SideBordersRunFromCoralToDarkRed)
{
    gPrefs.m_showBorder = true;
    auto& window = OpenWindow ({});
    EXPECT_EQ (window.getWidth(), 1280);
    EXPECT_EQ (window.getHeight(), 720);

    juce::Image image (juce::Image::ARGB, 1280, 720, true);
    {
        juce::Graphics g (image);
        window.paint (g);
    }

    auto close = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) < 12 && std::abs (a.getGreen() - b.getGreen()) < 12
            && std::abs (a.getBlue() - b.getBlue()) < 12;
    };
    EXPECT_TRUE (close (image.getPixelAt (0, 20), juce::Colours::coral));
    EXPECT_TRUE (close (image.getPixelAt (15, 20), juce::Colours::darkred));
    EXPECT_TRUE (close (image.getPixelAt (1279, 20), juce::Colours::coral));
    EXPECT_TRUE (close (image.getPixelAt (1264, 20), juce::Colours::darkred));
    EXPECT_EQ (image.getPixelAt (16, 20), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (1263, 20), juce::Colours::black);

    gPlaybackView = true;
    juce::Graphics g (image);
    window.paint (g);
    EXPECT_EQ (image.getPixelAt (0, 20), juce::Colours::black);
}

// With the default keys the selection tool keeps "c", so no tool key moves
// and Set Loop keeps Alt+l; Page Down moves to the next page; the shifted
// digits reach the intervals, the keypad and the digit the note values and
// Shift+/ the staccato, through the key layer.
TEST_F (CMainWindowTest, DefaultKeysReachTheirCommands)
{
    OpenWindow ({});
    auto* mappings = gCommandManager->getKeyMappings();
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto ctrlShift = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier;

    EXPECT_EQ (KeysOf (CMD_SELECTION_TOOL), juce::Array<juce::KeyPress> { juce::KeyPress ('c') });
    EXPECT_EQ (KeysOf (CMD_SET_LOOP), juce::Array<juce::KeyPress> { juce::KeyPress ('l', juce::ModifierKeys::altModifier, 0) });
    EXPECT_TRUE (KeysOf (0x3081).isEmpty());
    EXPECT_EQ (mappings->findCommandForKeyPress (juce::KeyPress (juce::KeyPress::pageDownKey)), 0x3708);
    EXPECT_EQ (mappings->findCommandForKeyPress (juce::KeyPress (juce::KeyPress::pageUpKey)), 0x3709);
    EXPECT_EQ (KeysOf (0x2726), juce::Array<juce::KeyPress> { juce::KeyPress (juce::KeyPress::F10Key) });
    EXPECT_EQ (gCommandManager->getNameOfCommand (0x5063), "Toggle Rest");
    EXPECT_EQ (gCommandManager->getNameOfCommand (0x5001), "Whole Note");

    const struct
    {
        juce::KeyPress reported;
        CKeyLayer::TKeyboardState keyboard;
        int command;
    } presses[] = {
        { juce::KeyPress ('#', shift, '#'), { false, -1, '3' }, 0x2526 },
        { juce::KeyPress ('#', ctrlShift, '#'), { false, -1, '3' }, 0x2531 },
        { juce::KeyPress ('1'), { false, 1, '1' }, 0x5001 },
        { juce::KeyPress ('1'), { false, -1, '1' }, 0x5001 },
        { juce::KeyPress ('?', shift, '?'), { false, -1, '/' }, 0x5309 },
        { juce::KeyPress ('/'), { false, -1, '/' }, 0x5300 },
    };

    for (const auto& entry : presses)
        EXPECT_EQ (mappings->findCommandForKeyPress (CKeyLayer::Translate (entry.reported, entry.keyboard)), entry.command)
            << entry.reported.getTextDescription();
}

// The menu bar names the ten menus and builds each from the window's
// command manager as the program stands when it opens.
TEST_F (CMainWindowTest, MenuBarBuildsItsMenusFromTheProgram)
{
    OpenWindow ({});
    // Menu items take their ticks from the command target the framework
    // finds through the keyboard focus; on a display shared with other
    // tests' windows the focus may lie elsewhere, so the content is named.
    gMainWindow->GetCommandManager().setFirstCommandTarget (gContentComp);
    EXPECT_EQ (gContentComp->getMenuBarNames(), juce::StringArray ({ "File", "Edit", "Score", "Tracks", "Measures",
                                                                      "Notes", "Options", "Audio/MIDI", "Windows",
                                                                      "Help" }));

    auto lastItemId = [] (const juce::PopupMenu& menu) {
        int id = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            id = it.getItem().itemID;
        return id;
    };

    EXPECT_EQ (lastItemId (gContentComp->getMenuForIndex (8, "Windows")), 0);   // ends with the separator
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    EXPECT_EQ (lastItemId (gContentComp->getMenuForIndex (8, "Windows")), 0x2901);

    bool ticked = false;
    const auto windows = gContentComp->getMenuForIndex (8, "Windows");
    for (juce::PopupMenu::MenuItemIterator it (windows); it.next();)
        if (it.getItem().itemID == 0x2901)
            ticked = it.getItem().isTicked;
    EXPECT_TRUE (ticked);
    EXPECT_EQ (gContentComp->getMenuForIndex (10, {}).getNumItems(), 0);
}

namespace
{
    // A main window that counts its close-button presses.
    class CCountingWindow : public CMainWindow
    {
    public:
        int m_closes = 0;
        void closeButtonPressed() override { ++m_closes; }
    };
}

// Quit, chosen or keyed, goes the way of the window's close button.
TEST_F (CMainWindowTest, QuitGoesTheWayOfTheCloseButton)
{
    InitPreferences();
    auto* window = new CCountingWindow();
    ASSERT_EQ (gMainWindow, window);

    EXPECT_TRUE (gCommandManager->invokeDirectly (CMD_QUIT, false));
    EXPECT_EQ (window->m_closes, 1);
}

// The window's main view names the keys in its tooltips: the close box's
// ends with Close's key; the track boxes have none. Its tool panel is the
// shell's before the commands are registered.
TEST_F (CMainWindowTest, MainViewTooltipsNameTheKeys)
{
    OpenWindow ({});
    ASSERT_NE (gMainView, nullptr);
    EXPECT_EQ (gMainView->GetCloseBox().getTooltip(), "Close Score" + GetCommandKeyText (CMD_CLOSE));
    EXPECT_TRUE (GetCommandKeyText (CMD_CLOSE).isNotEmpty());
    EXPECT_EQ (gMainView->GetTrackBox (true).getTooltip(), "Insert Track");
    EXPECT_EQ (gToolPanel, &gMainView->GetPanel (CMainView::TOOL_PANEL));
}

// Keys the window does not take itself go to the main view's chain:
// Shift+F11 shows the event list window and hides it again.
TEST_F (CMainWindowTest, UnusedKeysReachTheMainView)
{
    CMainWindow& window = OpenWindow ({});
    CListWnd list;
    const juce::KeyPress shiftF11 (juce::KeyPress::F11Key, juce::ModifierKeys::shiftModifier, 0);
    EXPECT_TRUE (window.keyPressed (shiftF11));
    EXPECT_TRUE (list.isVisible());
    EXPECT_TRUE (window.keyPressed (shiftF11));
    EXPECT_FALSE (list.isVisible());
}

// While a score file is written or read (StepProgress lets messages run
// meanwhile), commands and the main view's keys are taken but do nothing;
// afterwards they work again.
TEST_F (CMainWindowTest, CommandsAndKeysWaitWhileAScoreFileIsBusy)
{
    CMainWindow& window = OpenWindow ({});
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    ASSERT_NE (gContentComp, nullptr);
    CListWnd list;
    const juce::KeyPress shiftF11 (juce::KeyPress::F11Key, juce::ModifierKeys::shiftModifier, 0);
    const juce::ApplicationCommandTarget::InvocationInfo pencil (CMD_PENCIL_TOOL);
    gToolState.m_tool = 0;

    for (bool* busy : { &gWritingScore, &gLoadingScore })
    {
        *busy = true;
        EXPECT_TRUE (gContentComp->perform (pencil));
        EXPECT_EQ (gToolState.m_tool, 0);
        EXPECT_TRUE (window.keyPressed (shiftF11));
        EXPECT_FALSE (list.isVisible());
        *busy = false;
    }

    EXPECT_TRUE (gContentComp->perform (pencil));
    EXPECT_EQ (gToolState.m_tool, 1);
    EXPECT_TRUE (window.keyPressed (shiftF11));
    EXPECT_TRUE (list.isVisible());
}

// Brought to the front with "PluginsOnTop" on, the window puts the shown
// plug-in windows back in front of itself; with it off it stays in front.
TEST_F (CMainWindowTest, BroughtToFrontKeepsPluginWindowsOnTop)
{
    CMainWindow& window = OpenWindow ({});
    juce::AudioProcessorGraph graph;
    auto* plugin = CPluginWindow::GetWindowFor (graph.addNode (std::make_unique<CReverbProcessor>()).get());
    ASSERT_NE (plugin, nullptr);
    plugin->Show();
    const auto inFront = [&] {
        auto& desktop = juce::Desktop::getInstance();
        int pluginAt = -1, windowAt = -1;
        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            if (desktop.getComponent (i) == plugin)
                pluginAt = i;
            if (desktop.getComponent (i) == &window)
                windowAt = i;
        }
        return pluginAt > windowAt;
    };

    gPrefs.m_pluginsOnTop = true;
    window.toFront (false);
    EXPECT_TRUE (inFront());

    gPrefs.m_pluginsOnTop = false;
    window.toFront (false);
    EXPECT_FALSE (inFront());
    CloseAllPluginWindows();
}
