#pragma once

#include "files/CRunMarker.h"
#include "platform/CWindowEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CListWnd;

class CHandOver;
class CInstanceLink;
class CPreferencesKeeper;

// The application object: start-up in a fixed order (preferences, splash,
// fonts, cursors, libraries, audio engine, main window, the files of the
// command line), the one-shot timer that offers the automatic copies of a
// run that did not end through its quit and then a new score, the quit
// sequence that closes the scores, saves the preferences and removes the
// run's mark, and the destruction of the shell.
class StaverlyApp : public juce::JUCEApplication,
                    private juce::Timer
{
public:
    StaverlyApp();
    ~StaverlyApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    // The About command: the splash with the version for 60 seconds or
    // until a click.
    static void ShowAboutSplash();

    // The folders the music font is looked for in (tests point them at an
    // empty folder); the font layer's own by default.
    static void SetMusicFontFolders (const juce::Array<juce::File>& folders);

protected:
    // Ends the run (the framework's quit); tests replace it.
    virtual void RequestQuit();
    // The command-line parameters (the framework's list of them).
    virtual juce::StringArray GetCommandLineParameters (const juce::String& commandLine);

private:
    void timerCallback() override;
    // Opens the command line's files while fewer than four scores are open.
    void OpenCommandLineFiles (const juce::String& commandLine);

    // Answers a second start and opens its files when the program is free.
    std::unique_ptr<CHandOver> m_pHandOver;
    // The program's own single-instance link (see moreThanOneInstanceAllowed).
    std::unique_ptr<CInstanceLink> m_pInstanceLink;
    // Writes the preferences whenever they change, from their loading to
    // the quit.
    std::unique_ptr<CPreferencesKeeper> m_pPrefsKeeper;
    // The automatic copies of the run before, when it did not end through
    // its quit; offered by the first tick.
    std::vector<CRunMarker::TCopy> m_recoverable;
    // The event list window, made with the main window, hidden until shown.
    std::unique_ptr<CListWnd> m_pListWindow;
    // Hands out at once every event the framework has read and kept, from
    // before the first window to the quit.
    std::unique_ptr<CWindowEvents::CQueueWatch> m_pQueueWatch;
};

// The program's version, copied into every new score: version word, the
// oldest version that reads it, and the release.
struct TProgramVersion
{
    int version = 0;
    int minVersion = 0;
    int release = 0;
};

extern TProgramVersion gProgramVersion;
// "Version 5.5.2", set when the settings are opened.
extern juce::String gVersionText;
// The native score extensions (".stv" binary, ".stvx" XML).
extern juce::String gBinaryScoreExtension;
extern juce::String gXmlScoreExtension;
// 64000 bytes of scratch for the readers and tasks; null before start-up and
// after the application is gone.
extern char* gWorkBuffer;
constexpr int WORK_BUFFER_SIZE = 64000;
// A second start handed a file over: no New Score dialog at start-up.
extern bool gFromOtherInstance;

// Every start-up value back to before start-up.
void ResetAppGlobals();
