// The program's entry: checks for a display, then hands over to the framework.

#include "app/StaverlyApp.h"
#include "platform/CDisplayProbe.h"
#include "platform/CInstanceLink.h"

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

    // A program already running takes the files of this start and this
    // start ends.
    juce::StringArray parameters;
    for (int i = 1; i < argc; ++i)
        parameters.add (juce::String (juce::CharPointer_UTF8 (argv[i])).quoted());

    if (CInstanceLink::SendToRunningInstance (CInstanceLink::DefaultName ("Kestrelbay", "Staverly 5"),
                                              parameters.joinIntoString (" ")))
        return 0;

    juce::JUCEApplicationBase::createInstance = &CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
