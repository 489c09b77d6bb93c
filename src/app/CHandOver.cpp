#include "app/CHandOver.h"

#include "app/CMainWindow.h"
#include "app/CProgressBar.h"
#include "app/CommandRouting.h"
#include "app/ContentComp.h"
#include "app/StaverlyApp.h"
#include "commands/DocumentFiles.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "files/ScoreXmlFile.h"
#include "platform/CInstanceLink.h"
#include "render/CArtist.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    const char* const TAKEN = "taken";
    const char* const MISSING = "missing";
    const char* const FULL = "full";
    const char* const SHOWN = "shown";

    // The main window in front, the main view with the keys.
    void BringMainWindowForward()
    {
        if (gMainWindow == nullptr || ! gMainWindow->isShowing())
            return;
        gMainWindow->toFront (true);
        if (gContentComp != nullptr && gContentComp->GetMainView() != nullptr && gContentComp->isShowing())
            gContentComp->GetMainView()->grabKeyboardFocus();
    }

    // The display for the second start's messages.
    juce::String DisplayName()
    {
        const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        return display.isEmpty() ? juce::String ("(none)") : display;
    }
}

// Claims the name or finds the running program listening (it may still be
// starting), sends, and reads the answer.
int CHandOver::HandToRunningProgram (const juce::String& linkName, const juce::StringArray& arguments,
                                     const juce::File& workingFolder, int waitLimitMs, std::FILE* out, std::FILE* err)
{
    if (CInstanceLink::Claim (linkName))
        return START_HERE;

    juce::Array<juce::File> files;
    juce::StringArray paths;
    for (const auto& argument : arguments)
    {
        const auto file = workingFolder.getChildFile (argument);
        if (file.getFullPathName().containsAnyOf ("\r\n"))
        {
            std::fprintf (err, "Staverly: cannot hand \"%s\" to the running Staverly: its name holds a line break.\n",
                          argument.toRawUTF8());
            return EXIT_UNNAMEABLE;
        }
        files.add (file);
        paths.add (file.getFullPathName());
    }

    const auto started = juce::Time::getMillisecondCounter();
    const auto elapsed = [started] { return static_cast<int> (juce::Time::getMillisecondCounter() - started); };
    std::optional<juce::String> answer;

    while (elapsed() < waitLimitMs)
    {
        // The running program ended meanwhile: this start takes its place.
        if (CInstanceLink::Claim (linkName))
            return START_HERE;

        if (CInstanceLink::IsListenedTo (linkName))
        {
            answer = CInstanceLink::Send (linkName, paths.joinIntoString ("\n"), juce::jmax (1, waitLimitMs - elapsed()));
            break;
        }

        juce::Thread::sleep (POLL_MS);
    }

    if (! answer.has_value())
    {
        std::fprintf (err,
                      "Staverly: a Staverly of this user is running on display %s but did not answer;%s "
                      "close it or wait until it is free, then start again.\n",
                      DisplayName().toRawUTF8(), files.isEmpty() ? "" : " no file was handed over to it;");
        return EXIT_NO_ANSWER;
    }

    const auto words = juce::StringArray::fromLines (*answer);

    if (files.isEmpty())
    {
        std::fprintf (out, "Staverly is running on display %s already; its window is brought to the front.\n",
                      DisplayName().toRawUTF8());
        return 0;
    }

    int status = 0;
    for (int i = 0; i < files.size(); ++i)
    {
        const auto& word = words[i];
        const auto name = files[i].getFullPathName().toRawUTF8();

        if (word == TAKEN)
            continue;

        status = EXIT_NOT_TAKEN;
        if (word == MISSING)
            std::fprintf (err, "Staverly: %s was not opened: there is no such file.\n", name);
        else if (word == FULL)
            std::fprintf (err, "Staverly: %s was not opened: the running Staverly has four scores open, "
                               "at most four are open at a time.\n", name);
        else
            std::fprintf (err, "Staverly: %s was not opened: the running Staverly gave no answer for it.\n", name);
    }
    return status;
}

CHandOver::CHandOver() = default;

// Nothing is opened any more.
CHandOver::~CHandOver()
{
    stopTimer();
}

// Counts the room against the open scores and the files already taken.
juce::String CHandOver::Receive (const juce::String& message)
{
    juce::StringArray paths = juce::StringArray::fromLines (message);
    paths.removeEmptyStrings();

    if (paths.isEmpty())
    {
        BringMainWindowForward();
        return SHOWN;
    }

    int room = TOpenScoreList::MAX_OPEN_SCORES - gOpenScores.GetOpenScoreCount() - m_pending.size();
    juce::StringArray answer;

    for (const auto& path : paths)
    {
        const juce::File file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

        if (file == juce::File() || ! file.exists())
        {
            answer.add (MISSING);
        }
        else if (room > 0)
        {
            --room;
            m_pending.add (file);
            answer.add (TAKEN);
            // The start-up's New Score question gives way to it.
            gFromOtherInstance = true;
        }
        else
        {
            m_refused.add (file);
            answer.add (FULL);
        }
    }

    if (! m_pending.isEmpty() || ! m_refused.isEmpty())
        startTimer (POLL_MS);

    return answer.joinIntoString ("\n");
}

// A dialog, a command that has not returned, a file being read or written,
// playing, printing or the quit keeps a handed file waiting; the menu
// commands that open files are disabled for the same reasons. A command's
// dialog may be gone while the command goes on: the New Score dialog's
// cancel then closes its preview score, and a score opened in between would
// go with it.
bool CHandOver::IsProgramFree()
{
    if (gMainWindow == nullptr || ! gMainWindow->isShowing())
        return false;
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return false;
    if (IsCommandRunning() || IsBuildingNewScore())
        return false;
    return ! IsScoreFileBusy() && ! gWritingScore && ! gAutoSaving && ! gPrinting && ! gPlaying && ! gQuitting;
}

// Opening a file runs the message loop, so the lists are taken first; files
// handed over meanwhile wait for the next turn.
void CHandOver::timerCallback()
{
    if (! IsProgramFree())
        return;

    stopTimer();
    const auto opening = std::move (m_pending);
    auto refused = std::move (m_refused);
    m_pending.clear();
    m_refused.clear();

    for (const auto& file : opening)
    {
        // The person opened scores of their own since the file was taken.
        if (gOpenScores.GetOpenScoreCount() >= TOpenScoreList::MAX_OPEN_SCORES)
        {
            refused.add (file);
            continue;
        }
        if (OpenScoreFile (gOpenScores, file, true))
            BringMainWindowForward();
    }

    for (const auto& file : refused)
        ShowNoRoomToOpen (file);
}
