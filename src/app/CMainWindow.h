#pragma once

#include "app/CMainLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ContentComp;

// The program's one document window: the menu bar, the command manager with
// its key mappings, the side borders, the Alt+letter menus and the space bar
// for play and stop. Its close button asks the application to quit. While
// the program is in the background its floating windows are hidden: a
// change of the focus anywhere in the program (the framework reports each,
// and the program's going to the background or coming back) starts one
// look at the foreground FOREGROUND_LOOK_MS later, when the change has
// settled; no timer runs between changes.
class CMainWindow : public juce::DocumentWindow,
                    public juce::DragAndDropContainer,
                    private juce::FocusChangeListener,
                    private juce::Timer
{
public:
    CMainWindow();
    ~CMainWindow() override;

    juce::ApplicationCommandManager& GetCommandManager() { return m_commandManager; }

    // Gives the window's look and feel the theme's colours: the popup menu
    // background (transparent; the menu fills itself), its highlight and
    // text, and the alert windows' background and text.
    void ApplyThemeColours();
    // The menu the last Alt+letter opened (-1 none).
    int GetLastOpenedMenu() const { return m_lastOpenedMenu; }

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void broughtToFront() override;
    juce::BorderSize<int> getBorderThickness() override;
    void closeButtonPressed() override;

    // Whether the look at the foreground is still to come.
    bool IsForegroundLookDue() const { return isTimerRunning(); }
    static constexpr int FOREGROUND_LOOK_MS = 250;

private:
    // The look at the foreground is started again.
    void globalFocusChanged (juce::Component* focusedComponent) override;
    // The floating windows follow the foreground; then no timer.
    void timerCallback() override;
    // Opens a menu of the menu bar.
    void OpenMenu (int index);
    // Handles the space bar: play or stop through the tape deck.
    void StartOrStopPlayback();

    // Hands key presses to the mappings as the key layer translates them.
    struct CMappedKeys : public juce::KeyListener
    {
        explicit CMappedKeys (juce::KeyPressMappingSet& mappings) : m_mappings (mappings) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
        juce::KeyPressMappingSet& m_mappings;
    };

    juce::ApplicationCommandManager m_commandManager;
    CMainLookAndFeel m_lookAndFeel;
    std::unique_ptr<CMappedKeys> m_pMappedKeys;
    juce::int64 m_lastSpaceTime = 0;
    bool m_bSpaceHandledOnce = false;
    bool m_bForeground = true;
    int m_lastOpenedMenu = -1;

    friend void SetUpKeyMappings (CMainWindow& window);
};

extern CMainWindow* gMainWindow;
extern juce::ApplicationCommandManager* gCommandManager;
extern CLookAndFeel* gLookAndFeel;
// The panels are hidden for playback (no side borders then).
extern bool gPlaybackView;
// Cleared while a page-view pop-up menu runs; the close button then does nothing.
extern bool gCloseAllowed;

// Registers the content's commands, sets the default keys (moving the tool
// keys when Selection Tool has none), restores the stored "KEYMAPPINGS" and
// gives every command with defaults but no keys its defaults again (and
// takes plain F10 off the 85 % zoom item), then listens for mapped keys.
void SetUpKeyMappings (CMainWindow& window);

// " (" + the first key's description + ")" for a command with keys; empty
// otherwise.
juce::String GetCommandKeyText (int commandId);

// The window's globals back to none.
void ResetMainWindowGlobals();
