// The program's entry: checks for a display, hands the command line to the
// program already running for this user, home and display, or starts.

#include "app/CHandOver.h"
#include "app/StaverlyApp.h"
#include "platform/CDisplayProbe.h"
#include "platform/CInstalledFonts.h"
#include "platform/CInstanceLink.h"

#include <cstdio>

namespace
{
    // How long a second start waits for a running program that is still
    // starting up or busy to answer, in all.
    constexpr int HAND_OVER_WAIT_MS = 60000;
}

// Creates the application object for the framework's entry.
static juce::JUCEApplicationBase* CreateApplication()
{
    return new StaverlyApp();
}

// Starts the program, or fails with one line when there is no display.
int main (int argc, char* argv[])
{
    if (! CDisplayProbe::CanOpenDisplay())
    {
        std::fprintf (stderr, "Staverly: cannot open a display (is DISPLAY set?); "
                              "the program needs a graphical desktop.\n");
        return 2;
    }

    // A program already running takes the files of this start, and this
    // start ends with what it was told; otherwise this start holds the
    // link's name and becomes the running program.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String (juce::CharPointer_UTF8 (argv[i])));

    const int handed = CHandOver::HandToRunningProgram (CInstanceLink::DefaultName ("Kestrelbay", "Staverly 5"),
                                                        arguments, juce::File::getCurrentWorkingDirectory(),
                                                        HAND_OVER_WAIT_MS, stdout, stderr);
    if (handed != CHandOver::START_HERE)
        return handed;

    // Before anything draws text: the framework reads the text families'
    // font files, not every font file of the machine.
    CInstalledFonts::NarrowFrameworkFontFolders();

    juce::JUCEApplicationBase::createInstance = &CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
