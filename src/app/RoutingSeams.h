#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The handlers the command routing hands commands to that other parts of
// the program carry out: the document layer's dispatchers, the transport
// bar, the main view's panels and floating windows, the tool panel and
// palettes, the in-place text editor, the audio engine's dialogs and
// messages, the key bindings and preferences dialogs. Each is an entry
// that its part installs once it is built (InstallDesktopRoutes,
// app/FileCommandSeam; the main view's when it is built). An entry that is
// still empty answers nothing: the command whose answer it is stays
// disabled (FindCommandAction, app/CommandRouting), and a caller that only
// follows up with it (a repaint, a layout) skips it.
struct TRoutes
{
    // Document layer (on the open scores): id and parameter (-1 from the menus).
    std::function<void (int id, int parameter)> doEditCommand, doScoreCommand, doTracksCommand,
        doMeasuresCommand, doNotesCommand, doCommand;
    std::function<void (int id)> doNavigationCommand, doFileCommand, switchToScore;
    // Makes the position current again (-1 keeps track, staff, measure).
    std::function<void (bool force, int track, int staff, int measure)> moveCursor;
    std::function<void()> exportAudio;
    // From the current measure on, the cursor to the next note outside its
    // track's range (true) or the next measure of incorrect rhythm (false).
    std::function<void (bool range)> findNextError;
    // Closes the in-place text editor when one is open.
    std::function<void()> closeActiveTextEditor;
    // Tool panel and palettes. doPaletteCommand takes every palette id: the
    // two palette keys open the key dialog, the cells' ids go on to the tool
    // panel's own handler, toolPanelCommand, which picks or applies the cell.
    std::function<void (int id)> doPaletteCommand, toolPanelCommand;
    std::function<void (int tab)> showToolPanelTab;
    std::function<void()> toggleStepInput, toggleAddArticulation, storeToolPanelLayout;
    // Transport bar and main view.
    std::function<void (int id)> doViewCommand, doTransportCommand, togglePanel;
    std::function<void (int tool, int second)> setTool;
    std::function<void()> repaintScoreView, repaintMainView, layoutMainView, refreshVideoFrame;
    // Audio engine.
    std::function<void()> showAudioSetup, showMidiSettings, showPluginManager, sendAllNotesOff;
    std::function<void (bool on)> sendLocalControl;
    // Dialogs.
    std::function<void()> showKeyBindings, showPreferences;
    // Opens a file with the desktop's handler and an address in the browser;
    // the help commands use them.
    std::function<bool (const juce::File& file)> openFile;
    std::function<bool (const juce::URL& url, int timeoutMs)> probeUrl;
    std::function<void (const juce::URL& url)> launchUrl;
};

extern TRoutes gRoutes;

// Every entry empty.
void ResetRoutingSeams();
