#include "app/CMainWindow.h"

#include "app/CMIDIkeyboard.h"
#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/ContentComp.h"
#include "audio/TapeDeckSeams.h"
#include "model/score/CScore.h"
#include "platform/CKeyLayer.h"
#include "platform/DataFolders.h"
#include "platform/KeyText.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/CMeasureGraphics.h"
#include "ui/panels/CPluginWindow.h"
#include "platform/AsciiCase.h"

CMainWindow* gMainWindow = nullptr;
juce::ApplicationCommandManager* gCommandManager = nullptr;
CLookAndFeel* gLookAndFeel = nullptr;
bool gPlaybackView = false;
bool gCloseAllowed = true;

namespace
{
    constexpr int MIN_WIDTH = 1280;
    constexpr int MIN_HEIGHT = 720;
    constexpr int SIDE_BORDER = 16;
    constexpr juce::int64 SPACE_GUARD_MS = 100;

    // The letters of Alt+letter, in menu order.
    const char kMenuLetters[] = "FESTMNOAW";

    // The first registered command that gets each tool key when the
    // selection tool has none, and the tool command that takes them.
    const std::pair<int, int> kToolKeyMoves[] = { { 0x3009, 0x3080 }, { 0x300A, 0x3081 }, { 0x300B, 0x3082 },
                                                   { 0x300C, 0x3083 }, { 0x300D, 0x3084 }, { 0x300E, 0x3085 } };

    // Whether a key press is F10 without Shift, Ctrl or Alt.
    bool IsPlainF10 (const juce::KeyPress& press)
    {
        return press.getKeyCode() == juce::KeyPress::F10Key && ! press.getModifiers().isShiftDown()
            && ! press.getModifiers().isCtrlDown() && ! press.getModifiers().isAltDown();
    }

    // The first "KEYMAPPINGS" child of the stored preferences, any case.
    std::unique_ptr<juce::XmlElement> StoredKeyMappings()
    {
        const auto prefs = ReadPrefsDocument();

        if (prefs == nullptr)
            return nullptr;

        for (auto* child : prefs->getChildIterator())
            if (AsciiCase::Equal (child->getTagName(), "KEYMAPPINGS"))
                return std::make_unique<juce::XmlElement> (*child);

        return nullptr;
    }
}

// The window, its look and feel, the content with its commands and keys;
// then limits, the desktop and the saved bounds.
CMainWindow::CMainWindow()
    : juce::DocumentWindow (gAppName, juce::Colours::grey, juce::DocumentWindow::allButtons, false)
{
    const bool savedFullScreen = gPrefs.m_isFullScreen;
    const auto savedBounds = gPrefs.m_mainWindowBounds;

    setUsingNativeTitleBar (true);
    setResizable (true, false);
    centreWithSize (MIN_WIDTH, MIN_HEIGHT);
    setWantsKeyboardFocus (false);

    ApplyThemeColours();
    juce::LookAndFeel::setDefaultLookAndFeel (&m_lookAndFeel);
    gLookAndFeel = new CLookAndFeel();

    if (gInterfaceFontName.isNotEmpty())
    {
        m_lookAndFeel.setDefaultSansSerifTypefaceName (gInterfaceFontName);
        gLookAndFeel->setDefaultSansSerifTypefaceName (gInterfaceFontName);
    }

    gMainWindow = this;
    gContentComp = new ContentComp (*this);
    SetUpKeyMappings (*this);

    // The main view's tooltips name the keys, which exist only now.
    if (gMainView != nullptr)
        gMainView->UpdatePanelButtons();
    setContentOwned (gContentComp, false);
    setMenuBar (gContentComp);

    // The context texts are measured on outside a paint; the program keeps
    // it until it ends.
    CMeasureGraphics::Create();

    setResizeLimits (MIN_WIDTH, MIN_HEIGHT, 32000, 32000);
    addToDesktop();
    setVisible (true);

    // The main view is the last stop of the keys; it could not take the
    // focus while the window was hidden.
    if (gMainView != nullptr && gMainView->isShowing())
        gMainView->grabKeyboardFocus();

    if (savedFullScreen)
        setFullScreen (true);
    else if (savedBounds.getWidth() > 0 && savedBounds.getHeight() > 0)
        setBounds (savedBounds);

    juce::Desktop::getInstance().addFocusChangeListener (this);
    startTimer (FOREGROUND_LOOK_MS);
}

// Open menus, menu bar, content (and with it the main view), then the shared
// look and feel and the window's own, which nothing refers to any more.
CMainWindow::~CMainWindow()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    stopTimer();
    juce::PopupMenu::dismissAllActiveMenus();
    setLookAndFeel (nullptr);

    if (m_pMappedKeys != nullptr)
        removeKeyListener (m_pMappedKeys.get());

    setMenuBar (nullptr);
    clearContentComponent();
    delete gLookAndFeel;
    gLookAndFeel = nullptr;
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &m_lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    if (gCommandManager == &m_commandManager)
    {
        gCommandManager = nullptr;
        gKeyMappingsWriter = nullptr;
    }
    if (gMainWindow == this)
        gMainWindow = nullptr;
}

// The popup menu and alert window colours of the theme.
void CMainWindow::ApplyThemeColours()
{
    const auto& theme = gPrefs.m_theme;
    m_lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x00ffffff));
    m_lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, TTheme::C (theme.accentC));
    m_lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    m_lookAndFeel.setColour (juce::AlertWindow::backgroundColourId, TTheme::C (theme.dlgBackC));
    m_lookAndFeel.setColour (juce::AlertWindow::textColourId, juce::Colours::white);
}

// Black, with the coral-to-dark-red side borders when they are on and the
// panels are not hidden for playback.
void CMainWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (! gPrefs.m_showBorder || gPlaybackView)
        return;

    const float width = static_cast<float> (getWidth());
    const int height = getHeight();

    g.setGradientFill (juce::ColourGradient (juce::Colours::coral, 0.0f, 0.0f,
                                             juce::Colours::darkred, static_cast<float> (SIDE_BORDER), 0.0f, false));
    g.fillRect (0, 0, SIDE_BORDER, height);

    g.setGradientFill (juce::ColourGradient (juce::Colours::darkred, width - SIDE_BORDER, 0.0f,
                                             juce::Colours::coral, width, 0.0f, false));
    g.fillRect (getWidth() - SIDE_BORDER, 0, SIDE_BORDER, height);
}

// Nothing while a mouse button is down; Alt+letter opens a menu; the space
// bar plays or stops; the rest goes to the main view.
bool CMainWindow::keyPressed (const juce::KeyPress& key)
{
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
        return true;

    const auto mods = key.getModifiers();

    if (mods.isAltDown() && ! mods.isShiftDown() && ! mods.isCtrlDown())
    {
        const auto letter = AsciiCase::UpperLetter (static_cast<juce::juce_wchar> (key.getKeyCode()));

        for (int i = 0; kMenuLetters[i] != 0; ++i)
        {
            if (letter == static_cast<juce::juce_wchar> (kMenuLetters[i]))
            {
                OpenMenu (i);
                return true;
            }
        }

        return false;
    }

    if (key.getKeyCode() == juce::KeyPress::spaceKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        const auto now = juce::Time::currentTimeMillis();

        if (! m_bSpaceHandledOnce || now - m_lastSpaceTime > SPACE_GUARD_MS)
        {
            if (gScore != nullptr)
                StartOrStopPlayback();

            m_bSpaceHandledOnce = true;
            m_lastSpaceTime = now;
            return true;
        }
    }

    // The rest go to the main view's key chain.
    return gMainView != nullptr && gMainView->HandleKey (key);
}

// With "PluginsOnTop" the shown plug-in windows come back in front of the
// window, the hidden ones stay behind it.
void CMainWindow::broughtToFront()
{
    if (gPrefs.m_pluginsOnTop)
        ArrangePluginWindows();
}

// No border of the window's own.
juce::BorderSize<int> CMainWindow::getBorderThickness()
{
    return juce::BorderSize<int> (0);
}

// Asks the application to quit, unless a page-view pop-up menu runs.
void CMainWindow::closeButtonPressed()
{
    if (! gCloseAllowed)
        return;

    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}

// Follows the program's foreground state: the floating windows hide in the
// background.
void CMainWindow::timerCallback()
{
    stopTimer();
    const bool foreground = juce::Process::isForegroundProcess();
    if (foreground != m_bForeground)
        HideFloatingWindows (! foreground);
    m_bForeground = foreground;
}

// See the header.
void CMainWindow::globalFocusChanged (juce::Component*)
{
    startTimer (FOREGROUND_LOOK_MS);
}

// Shows the menu through the menu bar.
void CMainWindow::OpenMenu (int index)
{
    m_lastOpenedMenu = index;

    if (auto* bar = dynamic_cast<juce::MenuBarComponent*> (getMenuBarComponent()))
        bar->showMenu (index);
}

// From a stopped transport: one count-in bar and the whole score as the
// range; then play (or stop while playing) through the tape deck.
void CMainWindow::StartOrStopPlayback()
{
    if (gPlayState == 0)
    {
        gPrefs.m_countBars = 1;
        gPlayRange = TPlayRange {};
    }

    const int command = gPlayState != 0 ? CMD_STOP : CMD_PLAY;

    if (gPrefs.m_playInFullScreen)
    {
        gPlaybackView = command == CMD_PLAY;
        repaint();
    }

    HandleRecordCommand (command);
}

// Translates, then lets the mappings fire the command.
bool CMainWindow::CMappedKeys::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    const auto translated = CKeyLayer::Translate (key);

    if (m_mappings.keyPressed (translated, origin))
        return true;

    return ! (translated == key) && m_mappings.keyPressed (key, origin);
}

// Registration, defaults, the tool-key move, the stored mappings and the
// defaults of commands left without keys.
void SetUpKeyMappings (CMainWindow& window)
{
    auto& manager = window.m_commandManager;
    gCommandManager = &manager;
    manager.registerAllCommandsForTarget (gContentComp);
    gContentComp->setApplicationCommandManagerToWatch (&manager);

    auto* mappings = manager.getKeyMappings();
    mappings->resetToDefaultMappings();

    if (mappings->getKeyPressesAssignedToCommand (CMD_SELECTION_TOOL).isEmpty())
    {
        for (const auto& [from, to] : kToolKeyMoves)
        {
            const auto presses = mappings->getKeyPressesAssignedToCommand (from);
            mappings->clearAllKeyPresses (from);

            for (const auto& press : presses)
                mappings->addKeyPress (to, press);
        }
    }

    juce::Array<juce::ApplicationCommandInfo> commands;
    juce::Array<juce::CommandID> ids;
    gContentComp->getAllCommands (ids);

    for (const auto id : ids)
        if (const auto* info = manager.getCommandForID (id))
            commands.add (*info);

    if (const auto stored = StoredKeyMappings())
    {
        KeyText::ReadMappings (*mappings, *stored);

        for (const auto& info : commands)
        {
            const auto presses = mappings->getKeyPressesAssignedToCommand (info.commandID);

            if (! presses.isEmpty())
            {
                if (info.commandID == CMD_VIEW_ZOOM_85)
                    for (int k = presses.size(); --k >= 0;)
                        if (IsPlainF10 (presses[k]))
                            mappings->removeKeyPress (info.commandID, k);
            }
            else
            {
                for (const auto& press : info.defaultKeypresses)
                    mappings->addKeyPress (info.commandID, press);
            }
        }
    }

    gKeyMappingsWriter = [] {
        return gCommandManager != nullptr ? KeyText::WriteMappings (*gCommandManager->getKeyMappings(), true) : nullptr;
    };

    window.m_pMappedKeys = std::make_unique<CMainWindow::CMappedKeys> (*mappings);
    window.addKeyListener (window.m_pMappedKeys.get());
}

// The first key's description in brackets.
juce::String GetCommandKeyText (int commandId)
{
    if (gCommandManager == nullptr)
        return {};

    const auto presses = gCommandManager->getKeyMappings()->getKeyPressesAssignedToCommand (commandId);

    if (presses.isEmpty())
        return {};

    return " (" + CKeyLayer::Describe (presses[0]) + ")";
}

// Nothing shown, closing allowed.
void ResetMainWindowGlobals()
{
    gPlaybackView = false;
    gCloseAllowed = true;
}
