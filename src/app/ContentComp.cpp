#include "app/ContentComp.h"

#include "app/CMainView.h"
#include "app/CProgressBar.h"
#include "app/CMainWindow.h"
#include "app/CSplashScreen.h"
#include "app/CommandInfo.h"
#include "app/CommandIds.h"
#include "app/CommandRouting.h"
#include "app/CommandTable.h"
#include "app/MainMenus.h"
#include "app/StaverlyApp.h"
#include "app/ShellSeams.h"
#include "commands/CommandState.h"
#include "notation/DragState.h"

ContentComp* gContentComp = nullptr;
bool gCommandDown = false;
bool gNudgeHeld = false;

// The menu names, the main view over the whole component.
ContentComp::ContentComp (CMainWindow& window)
    : m_window (window)
{
    for (const char* name : { "File", "Edit", "Score", "Tracks", "Measures", "Notes", "Options", "Audio/MIDI",
                              "Windows", "Help" })
        m_menuNames.add (TRANS (name));

    SetSplashStatus (TRANS ("Creating Main View"));

    // The main view publishes its tool panel, so that the palette commands
    // registered after it are described with their names and keys.
    m_pMainView = std::make_unique<CMainView>();
    addAndMakeVisible (m_pMainView.get());

    setWantsKeyboardFocus (true);
}

// Drops the view, then the look and feel the desktop's windows may still use.
ContentComp::~ContentComp()
{
    m_pMainView = nullptr;
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* component = juce::Desktop::getInstance().getComponent (i))
            component->sendLookAndFeelChange();

    if (gContentComp == this)
        gContentComp = nullptr;
}

// The main view's look wakes; a key release ends a held nudge.
bool ContentComp::keyStateChanged (bool isKeyDown)
{
    WakeMainView();
    if (! isKeyDown && (gNudgeHeld || gNudgeRepeat))
    {
        gNudgeHeld = false;
        gNudgeRepeat = false;
        return true;
    }

    return false;
}

// Keeps the modifier flags.
void ContentComp::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    KeepModifierFlags (modifiers);
}

// See the header.
void KeepModifierFlags (const juce::ModifierKeys& modifiers)
{
    gShiftDown = modifiers.isShiftDown();
    gAltDown = modifiers.isAltDown();
    gCtrlDown = modifiers.isCtrlDown();
    gCommandDown = modifiers.isCtrlDown();
}

// The main view fills the component.
void ContentComp::resized()
{
    if (m_pMainView != nullptr)
        m_pMainView->setBounds (getLocalBounds());
}

// The menu names up to the first empty one.
juce::StringArray ContentComp::getMenuBarNames()
{
    juce::StringArray names;

    for (const auto& name : m_menuNames)
    {
        if (name.isEmpty())
            break;

        names.add (name);
    }

    return names;
}

// Built from the command items as the program stands now; the menu takes
// the shared look and feel, its sub-menus the window's. While the menu bar
// only searches for a command's menu, the menu's shape.
juce::PopupMenu ContentComp::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    if (m_searchContext.has_value())
        return BuildMainMenuShape (topLevelMenuIndex, m_window.GetCommandManager(), *m_searchContext);

    auto menu = BuildMainMenu (topLevelMenuIndex, m_window.GetCommandManager(), ReadCommandContext(),
                               &m_window.getLookAndFeel());
    menu.setLookAndFeel (gLookAndFeel);
    return menu;
}

// The command manager has sent the choice to perform already; About shows
// its splash here too, unless perform's is still up.
void ContentComp::menuItemSelected (int menuItemID, int)
{
    if (menuItemID == CMD_ABOUT && gSplash == nullptr)
        StaverlyApp::ShowAboutSplash();
}

// The menu bar's search for the command's menu, with the state read once.
void ContentComp::applicationCommandInvoked (const InvocationInfo& info)
{
    m_searchContext = ReadCommandContext();
    MenuBarModel::applicationCommandInvoked (info);
    m_searchContext.reset();
}

// The nearest parent that is a command target.
juce::ApplicationCommandTarget* ContentComp::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

// The registered ids in order, added after those already in the array.
void ContentComp::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    const auto rows = GetCommandRows();
    commands.ensureStorageAllocated (commands.size() + static_cast<int> (rows.size()));

    for (const auto& row : rows)
        commands.add (row.id);
}

// Describes the command from the program as it stands now; a command with
// nothing to carry it out (its part not installed) is disabled, so that
// neither its menu item nor its keys do nothing.
void ContentComp::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    DescribeCommand (commandID, ReadCommandContext(), m_menuNames, result);

    if (! FindCommandAction (result, m_menuNames))
        result.setActive (false);
}

// Describes the command as it stands and routes it; every command counts
// as taken. While a score file is written or read none runs. The main
// view's look wakes before and after it (a dialog it runs may outlast the
// look's wake).
bool ContentComp::perform (const InvocationInfo& invocation)
{
    WakeMainView();
    const struct TWakeAfter
    {
        ~TWakeAfter() { WakeMainView(); }
    } wakeAfter;
    if (IsScoreFileBusy())
        return true;
    if (invocation.invocationMethod == InvocationInfo::fromMenu)
        RepaintUnderClosedMenu();
    juce::ApplicationCommandInfo info (invocation.commandID);
    getCommandInfo (invocation.commandID, info);
    RouteCommand (info, m_menuNames);
    return true;
}

// A menu's choice arrives just after its window went; the window's area
// would otherwise be painted only once the command returns, and a command
// that runs a modal dialog would leave the menu's picture on the screen
// behind it meanwhile. The whole window is painted now instead.
void ContentComp::RepaintUnderClosedMenu()
{
    juce::Component* window = getTopLevelComponent();
    juce::ComponentPeer* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return;
    window->repaint();
    peer->performAnyPendingRepaintsNow();
}

// See the header.
void WakeMainView()
{
    if (gMainView != nullptr)
        gMainView->Wake();
}

// Both flags off.
void ResetContentCompGlobals()
{
    gCommandDown = false;
    gNudgeHeld = false;
}
