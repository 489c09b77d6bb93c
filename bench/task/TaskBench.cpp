// Times one short task as a whole process: a MusicXML file imported and
// written as a Standard MIDI File, then the end. The program has no
// command line for it, so this process runs the steps of the program's
// start-up such a task needs (the framework, the links and preferences,
// the fonts, the resources, the measure graphics and the instrument list;
// no window, no splash, no audio engine), then the import and the MIDI
// export as the program's commands do them, and ends. It prints the time
// of each step from the process's launch (the program's own start-up
// clock); the whole process, exit included, is timed from outside. With
// --framework it only starts and ends the framework: the framework's own
// start, which the task's figure is read against.
//
// Usage: staverly_task_bench FILE.xml OUT.mid
//        staverly_task_bench --framework

#include "app/ProgramGlobals.h"
#include "app/StartupFonts.h"
#include "audio/CMidiFileWriter.h"
#include "interchange/CMusicXmlImport.h"
#include "model/score/CScore.h"
#include "platform/CInstalledFonts.h"
#include "platform/CStartupClock.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/CMeasureGraphics.h"
#include "render/InstrumentList.h"
#include "render/PageViewGlobals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main (int argc, char** argv)
{
    const bool frameworkOnly = argc == 2 && std::strcmp (argv[1], "--framework") == 0;
    if (! frameworkOnly && argc != 3)
    {
        std::fprintf (stderr, "usage: %s FILE.xml OUT.mid | %s --framework\n", argv[0], argv[0]);
        return 1;
    }
    const double launchMs = CStartupClock::MsSinceLaunch();
    CStartupClock clock (true, launchMs);
    // A home of its own: the preferences are read and written there.
    const juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("staverly_task_bench", "");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    clock.Begin ("framework start");
    {
        juce::ScopedJuceInitialiser_GUI framework;
        if (! frameworkOnly)
        {
            clock.Begin ("links and preferences");
            InstallProgramLinks();
            InitPreferences();
            clock.Begin ("fonts");
            CInstalledFonts::RegisterMusicFont (CInstalledFonts::DefaultSearchFolders());
            if (! SetUpFirstFonts())
            {
                std::fprintf (stderr, "the music font is missing\n");
                result = 2;
            }
            SetUpOtherFonts();
            clock.Begin ("resources and preferences");
            gPrefs.InitResourcePaths();
            gPrefs.SetThemeColours();
            LoadPreferences();
            clock.Begin ("measure graphics and instrument list");
            CMeasureGraphics::Create();
            CopyInstrumentTable();

            clock.Begin ("import");
            // The task shows no progress window.
            gMusicXmlLinks.openProgress = nullptr;
            gMusicXmlLinks.updateProgress = nullptr;
            gMusicXmlLinks.closeProgress = nullptr;
            auto score = std::make_unique<CScore>();
            const juce::File source = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
            if (result == 0 && ImportMusicXmlFile (*score, source) != 0)
            {
                std::fprintf (stderr, "%s: not imported\n", argv[1]);
                result = 3;
            }
            clock.Begin ("MIDI export");
            gScore = score.get();
            if (result == 0 && ! ExportMidiFile (*score, juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])))
            {
                std::fprintf (stderr, "%s: not written\n", argv[2]);
                result = 4;
            }
            clock.Begin ("score and globals released");
            gScore = nullptr;
            score = nullptr;
            CMeasureGraphics::Release();
            ResetProgramGlobals();
        }
        clock.Begin ("framework end");
    }
    home.deleteRecursively();
    clock.Finish();
    std::printf ("Task times (ms)\n%9.1f  launch to main\n", launchMs);
    double whole = launchMs;
    for (const auto& step : clock.GetSteps())
    {
        std::printf ("%9.1f  %s\n", step.ms, step.name.toRawUTF8());
        whole += step.ms;
    }
    std::printf ("%9.1f  from launch to the framework's end (the exit follows)\n", whole);
    return result;
}
