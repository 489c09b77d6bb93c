#include "app/StaverlyApp.h"

#include "app/CMainWindow.h"
#include "render/CMeasureGraphics.h"
#include "app/ProgramGlobals.h"
#include "platform/CFontLookAndFeel.h"
#include "platform/CInstalledFonts.h"

// Creates the application object; the real work starts in initialise.
StaverlyApp::StaverlyApp() = default;

// Destroys the application object after shutdown.
StaverlyApp::~StaverlyApp() = default;

// Names the application as its data folders and window title use it.
const juce::String StaverlyApp::getApplicationName()
{
    return "Staverly 5";
}

// Gives the program's version.
const juce::String StaverlyApp::getApplicationVersion()
{
    return "5.0.0";
}

// Allows a second process while the instance hand-over is not yet built.
bool StaverlyApp::moreThanOneInstanceAllowed()
{
    return true;
}

// Installs the program's links, registers the fonts and opens the main window.
void StaverlyApp::initialise (const juce::String&)
{
    InstallProgramLinks();
    if (! CInstalledFonts::RegisterMusicFont (CInstalledFonts::DefaultSearchFolders()))
        juce::Logger::writeToLog (CInstalledFonts::MusicFontProblem());

    m_pLookAndFeel = std::make_unique<CFontLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (m_pLookAndFeel.get());

    CMeasureGraphics::Create();
    m_pMainWindow = std::make_unique<CMainWindow> (getApplicationName());
}

// Closes the main window and releases the fonts before the framework goes down.
void StaverlyApp::shutdown()
{
    m_pMainWindow = nullptr;
    CMeasureGraphics::Release();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    m_pLookAndFeel = nullptr;
    CInstalledFonts::Reset();
}

// Quits when the system or the close button asks.
void StaverlyApp::systemRequestedQuit()
{
    quit();
}

// Ignores a second start until the command-line hand-over is built.
void StaverlyApp::anotherInstanceStarted (const juce::String&)
{
}
