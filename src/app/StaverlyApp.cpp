#include "app/StaverlyApp.h"

#include "app/CAlert.h"
#include "app/CHandOver.h"
#include "app/CMIDIkeyboard.h"
#include "app/CMainWindow.h"
#include "app/CProgressBar.h"
#include "app/CSplashScreen.h"
#include "app/ContentComp.h"
#include "app/FileCommandSeam.h"
#include "app/ProgramGlobals.h"
#include "app/ScoreRecovery.h"
#include "app/StartupFonts.h"
#include "audio/CAudioEngine.h"
#include "audio/CMidi.h"
#include "audio/TapeDeckSeams.h"
#include "commands/PlayFollower.h"
#include "commands/CListWnd.h"
#include "commands/DocumentSeams.h"
#include "commands/DocumentFiles.h"
#include "commands/OpenScores.h"
#include "model/items/ExpressionLibrary.h"
#include "model/score/CScore.h"
#include "platform/CInstalledFonts.h"
#include "platform/CInstanceLink.h"
#include "platform/CStartupClock.h"
#include "platform/DataFolders.h"
#include "platform/LoopTurnRoom.h"
#include "prefs/CPreferencesKeeper.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/BundledResources.h"
#include "render/CMeasureGraphics.h"
#include "render/Cursors.h"
#include "render/FontTable.h"
#include "ui/palettes/CDragFrame.h"
#include "ui/panels/CDragExprFrame.h"

#include <cstdio>

TProgramVersion gProgramVersion;
juce::String gVersionText;
juce::String gBinaryScoreExtension;
juce::String gXmlScoreExtension;
char* gWorkBuffer = nullptr;
bool gFromOtherInstance = false;

namespace
{
    const char* const kVersion = "5.5.2";
    constexpr int RELEASE = 5;

    // The folders the music font is looked for in; empty for the layer's own.
    juce::Array<juce::File> gMusicFontFolders;
    bool gMusicFontFoldersSet = false;

    // Makes the splash of the start-up picture and shows it.
    void ShowSplash (const juce::Image& picture)
    {
        gSplash = new CSplashScreen (picture);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // Gives the keyboard focus to the main view.
    void FocusMainView()
    {
        if (gContentComp != nullptr && gContentComp->GetMainView() != nullptr && gContentComp->isShowing())
            gContentComp->GetMainView()->grabKeyboardFocus();
    }

    // Opens one file of the start's command line: it must exist and fewer
    // than four scores be open; what is not opened is said on the error
    // stream of the start.
    bool OpenCommandLineFile (const juce::String& parameter)
    {
        if (parameter.isEmpty())
            return false;

        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (parameter.unquoted());

        if (! file.exists())
        {
            std::fprintf (stderr, "Staverly: %s was not opened: there is no such file.\n", file.getFullPathName().toRawUTF8());
            return false;
        }

        if (gOpenScores.GetOpenScoreCount() >= TOpenScoreList::MAX_OPEN_SCORES)
        {
            std::fprintf (stderr, "Staverly: %s was not opened: at most four scores are open at a time.\n",
                          file.getFullPathName().toRawUTF8());
            return false;
        }

        const bool opened = OpenScoreFile (gOpenScores, file, true);
        FocusMainView();
        return opened;
    }
}

// Created by the framework's factory; the work is done in initialise.
StaverlyApp::StaverlyApp() = default;

// Frees the work buffer last, after the main window whose teardown may still
// use it.
StaverlyApp::~StaverlyApp()
{
    stopTimer();
    m_pListWindow = nullptr;
    DeleteFloatingWindows();
    delete gMainWindow;
    gMainWindow = nullptr;
    CMeasureGraphics::Release();
    gFontNames.clear();
    delete[] gWorkBuffer;
    gWorkBuffer = nullptr;
}

// "Staverly 5".
const juce::String StaverlyApp::getApplicationName()
{
    return "Staverly 5";
}

// "5.5.2".
const juce::String StaverlyApp::getApplicationVersion()
{
    return kVersion;
}

// The framework's check is not used: it takes one lock for the whole
// machine, so any running copy, of any user on any display, made every other
// start end at once without a word, and its hand-over does nothing on Linux.
// main decides through the program's own link (CHandOver).
bool StaverlyApp::moreThanOneInstanceAllowed()
{
    return true;
}

// The start-up sequence.
void StaverlyApp::initialise (const juce::String& commandLine)
{
    StartStartupClock();
    // Before any window or modal loop: a loop run inside a file's callback
    // must find room in the framework's list of a turn's callbacks.
    WidenLoopTurns();
    BeginStartupStep ("links, preferences and splash");
    InstallProgramLinks();
    InstallDesktopRoutes();
    SetProgramNames ("Kestrelbay", getApplicationName());
    gVersionText = TRANS ("Version") + " " + kVersion;
    InitPreferences();

    m_pQueueWatch = std::make_unique<CWindowEvents::CQueueWatch>();
    const auto picture = LoadResourceImage ("ST5Splash_png");
    gBinaryScoreExtension = ".stv";
    gXmlScoreExtension = ".stvx";
    ShowSplash (picture);
    SetSplashStatus (TRANS ("Initializing"));

    gProgramVersion = { 0x0552, 0x0500, RELEASE };
    gPlaybackView = false;
    gQuitting = false;

    BeginStartupStep ("fonts");
    CInstalledFonts::RegisterMusicFont (gMusicFontFoldersSet ? gMusicFontFolders
                                                             : CInstalledFonts::DefaultSearchFolders());

    if (! SetUpFirstFonts())
    {
        CAlert::ShowModal (TRANS ("Could not find the Corvane music font"));

        if (gSplash != nullptr)
            gSplash->deleteAfterDelay (juce::RelativeTime::seconds (0), false);

        RequestQuit();
        return;
    }

    BeginStartupStep ("cursors, drag frames and other fonts");
    gWorkBuffer = new char[WORK_BUFFER_SIZE] {};
    CreateCursors();
    MakeDragFramePane();
    MakeDragExprFrame();
    SetUpOtherFonts();

    // Resource paths, theme colours, the recent files and "Prefs".
    BeginStartupStep ("resources and preferences");
    gPrefs.InitResourcePaths();
    gPrefs.SetThemeColours();
    LoadPreferences();
    m_pPrefsKeeper = std::make_unique<CPreferencesKeeper>();

    // A mark left behind: the run before did not end through its quit. Its
    // automatic copies worth offering are carried into this run's mark
    // until the first tick has asked about them.
    m_recoverable.clear();
    if (const auto leftOver = CRunMarker::ReadLeftOver())
        m_recoverable = CRunMarker::FindRecoverable (*leftOver, juce::File::createFileWithoutCheckingPath (gPrefs.m_autoSaveFolder),
                                                     gRecentFiles);
    CRunMarker::Begin (m_recoverable);

    // A box shown before the main window is up would end behind it.
    CAlert::HoldMessages();
    SetSplashStatus (TRANS ("Creating Audio Engine"));

    BeginStartupStep ("audio engine");
    new CAudioEngine();
    // The preferred MIDI output becomes the sync port when it is listed.
    gSyncPort = gAudioEngine->GetPortNames().indexOf (gPrefs.m_syncDevice);

    BeginStartupStep ("main window");
    new CMainWindow();
    BeginStartupStep ("floating windows");
    CreateFloatingWindows();
    m_pListWindow = std::make_unique<CListWnd>();

    if (gSplash != nullptr)
    {
        // Without a window manager nothing keeps the splash above the window.
        gSplash->toFront (false);
        gSplash->deleteAfterDelay (juce::RelativeTime::seconds (1), false);
    }

    // What the start-up had to tell (a file of the "Sound Maps" folder
    // refused) shows now, in front of the windows built meanwhile.
    CAlert::ShowHeldMessages();

    if (commandLine.isNotEmpty())
    {
        BeginStartupStep ("files of the command line");
        OpenCommandLineFiles (commandLine);
    }

    m_pHandOver = std::make_unique<CHandOver>();
    m_pInstanceLink = std::make_unique<CInstanceLink> (
        CInstanceLink::DefaultName (gMakerName, gAppName),
        [handOver = m_pHandOver.get()] (const juce::String& message) { return handOver->Receive (message); });

    // Another process holds the name only when two starts raced; this one
    // runs on without taking files from later starts.
    if (! m_pInstanceLink->Listen())
        std::fprintf (stderr, "Staverly: another Staverly of this user on this display started at the same time; "
                              "files of later starts go to that one.\n");

    BeginStartupStep ("until the window is usable");
    startTimer (100);
}

// Lets the queue watch, the custom cursors, the play line and
// the instance link go while the framework runs.
void StaverlyApp::shutdown()
{
    m_pPrefsKeeper = nullptr;
    m_pInstanceLink = nullptr;
    m_pHandOver = nullptr;
    ResetPlayFollower();
    DeleteDragFramePane();
    DeleteDragExprFrame();
    ReleaseCursors();
    m_pQueueWatch = nullptr;
}

// A command line of quoted full paths, taken as the link's message is: each
// existing file opens once the program is free, while there is room.
void StaverlyApp::anotherInstanceStarted (const juce::String& commandLine)
{
    if (commandLine.trim().isEmpty() || m_pHandOver == nullptr)
        return;

    juce::StringArray paths;
    for (const auto& parameter : juce::StringArray::fromTokens (commandLine, true))
        paths.add (parameter.unquoted());
    m_pHandOver->Receive (paths.joinIntoString ("\n"));
}

// Closes the scores (a cancelled question keeps the program running),
// records the window, saves the preferences and removes the run's mark,
// then quits. While a score
// file is read or written, or an import runs, the quit is refused: the
// reader or writer still works on a score.
void StaverlyApp::systemRequestedQuit()
{
    if (IsScoreFileBusy())
        return;

    if (! CloseAllScores (gOpenScores))
        return;

    if (gMainWindow != nullptr)
    {
        auto* peer = gMainWindow->getPeer();
        gPrefs.m_isFullScreen = peer != nullptr ? peer->isFullScreen() : gMainWindow->isFullScreen();
        gPrefs.m_mainWindowBounds = gMainWindow->getBounds();
    }

    m_pPrefsKeeper = nullptr;
    SavePreferences();
    // A clean end: nothing to offer at the next start.
    CRunMarker::End();
    RequestQuit();
}

// The About splash: the version for a minute or until a click.
void StaverlyApp::ShowAboutSplash()
{
    gSplash = new CSplashScreen (LoadResourceImage ("ST5Splash_png"));
    gSplash->deleteAfterDelay (juce::RelativeTime::seconds (60), true);
    SetSplashStatus (gVersionText + "-" + juce::String (RELEASE));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// Keeps the folders for the next start.
void StaverlyApp::SetMusicFontFolders (const juce::Array<juce::File>& folders)
{
    gMusicFontFolders = folders;
    gMusicFontFoldersSet = true;
}

// The framework's quit.
void StaverlyApp::RequestQuit()
{
    quit();
}

// The framework's parameters, as the process was started.
juce::StringArray StaverlyApp::GetCommandLineParameters (const juce::String& commandLine)
{
    auto parameters = getCommandLineParameterArray();
    return parameters.isEmpty() ? juce::StringArray::fromTokens (commandLine, true) : parameters;
}

// Once: offers the automatic copies of a run that did not end through its
// quit, then a new score when nothing was opened. A file being read lets
// messages run, so the questions wait until it is in (it may be the score).
void StaverlyApp::timerCallback()
{
    if (IsScoreFileBusy())
        return;

    // The question about the copies stands over the window, not the splash.
    if (! m_recoverable.empty() && gSplash != nullptr)
        return;

    stopTimer();

    if (! m_recoverable.empty())
    {
        const auto copies = std::move (m_recoverable);
        m_recoverable.clear();
        if (OfferRecoveredScores (copies) > 0)
            FocusMainView();
        CRunMarker::ForgetCarried();
    }

    if (! gFromOtherInstance && gOpenScores.GetOpenScoreCount() == 0 && gPrefs.m_newDialog && gMainWindow != nullptr)
    {
        // The dialog on the screen ends the start-up clock; the person's
        // time in it is not start-up.
        BeginStartupStep ("until the New Score dialog shows");
        NewScore();
        return;
    }

    // With a score open its first page drawn ends the clock; without one the
    // empty window is usable now.
    if (gOpenScores.GetOpenScoreCount() == 0)
        FinishStartupClock();
}

// Each parameter in order while fewer than four scores are open; missing
// files are passed over.
void StaverlyApp::OpenCommandLineFiles (const juce::String& commandLine)
{
    for (const auto& parameter : GetCommandLineParameters (commandLine))
        if (OpenCommandLineFile (parameter))
            gFromOtherInstance = false;
}

// Before start-up.
void ResetAppGlobals()
{
    gProgramVersion = TProgramVersion {};
    gVersionText.clear();
    gBinaryScoreExtension.clear();
    gXmlScoreExtension.clear();
    gFromOtherInstance = false;
    gMusicFontFolders.clear();
    gMusicFontFoldersSet = false;
}
