// The program's entry: checks for a display, then hands over to the framework.

#include "app/StaverlyApp.h"
#include "platform/CDisplayProbe.h"

#include <cstdio>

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

    juce::JUCEApplicationBase::createInstance = &CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
