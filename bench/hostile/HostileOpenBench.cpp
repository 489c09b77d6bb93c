// Times the opening of the native files that once broke the reader
// (tests/files_data/fuzz): each is opened several times with LoadScoreFile
// and the least time is printed with the file's result code. The tests only
// make sure none of them hangs; this says how fast they open.
//
// The files from other programs that broke the MusicXML import, the MIDI
// import and the old binary readers (tests/files_data/fuzz-import) are timed
// after them; the
// import dialog takes what the first pass proposes,
// the question about far MIDI events is answered No and the warning before
// the old Mac and version-2 readers Yes. With a file as third
// argument only that file is opened, once (for a measure of its memory).
//
// The device definition files that broke their reader (tests/devices_data/
// fuzz) are loaded last, each alone in a "Sound Maps" folder as a start
// loads the folder; their line gives the devices read instead of a result.
//
// With --save FOLDER the native text of each score read (after the last
// run, with its result code) goes into the folder, to compare the results
// of two builds.
//
// Usage: staverly_hostile_bench <source folder> [runs] [file] [--save FOLDER]

#include "app/ProgramGlobals.h"
#include "devices/DeviceDefinitionLoader.h"
#include "devices/DevicePortLinks.h"
#include "devices/TDeviceDef.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "interchange/MidiFileImport.h"
#include "model/items/AlertLinks.h"
#include "model/score/CScore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    // Where --save puts the scores' native text; none without it.
    juce::File gSaveFolder;

    // Opens the file the given number of times; prints the least time.
    void Time (const juce::File& file, int runs)
    {
        double best = 1.0e30;
        int result = -1;
        for (int run = 0; run < runs; ++run)
        {
            ResetProgramGlobals();
            gMidiImportLinks.runDialog = [] (TMidiImport&, const juce::String&) { return true; };
            // Far events are not imported: the answer a careful user gives.
            gAlertLinks.askYesNo = [] (const juce::String&, const juce::String&, const juce::String&) { return false; };
            // The old Mac and version-2 files are read: the warning before
            // their partial readers is answered Yes.
            gScoreFileLinks.askYesCancel = [] (const juce::String&, const juce::String&, const juce::String&) { return true; };
            CScore score;
            const auto start = std::chrono::steady_clock::now();
            result = LoadScoreFile (score, file);
            best = std::min (best, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
            if (run == runs - 1 && gSaveFolder != juce::File())
            {
                gScore = &score;
                const auto text = "import result " + juce::String (result) + "\n" + WriteScoreXmlText (score);
                gSaveFolder.getChildFile (file.getFileName() + ".stv.txt").replaceWithText (text);
                gScore = nullptr;
            }
        }
        std::printf ("%-48s %9.1f KB  result %2d  %9.2f ms\n", file.getFileNameWithoutExtension().toRawUTF8(),
                     static_cast<double> (file.getSize()) / 1024.0, result, best * 1000.0);
    }

    // Loads a device definition file alone from a "Sound Maps" folder the
    // given number of times, with an engine that knows the plug-in "x" and
    // the output "Out"; prints the least time and the devices read.
    void TimeDevices (const juce::File& file, const juce::File& home, int runs)
    {
        const juce::File folder = home.getChildFile ("Sound Maps");
        folder.deleteRecursively();
        folder.createDirectory();
        file.copyFileTo (folder.getChildFile (file.getFileName()));
        double best = 1.0e30;
        int devices = 0;
        for (int run = 0; run < runs; ++run)
        {
            ResetProgramGlobals();
            gDevicePortLinks.getInstrumentPluginName = [] (int index, bool) { return index == 0 ? juce::String ("x") : juce::String(); };
            gDevicePortLinks.getMidiOutputName = [] (int port, bool) { return port == 0 ? juce::String ("Out") : juce::String(); };
            const auto start = std::chrono::steady_clock::now();
            LoadDeviceDefinitionsFrom (folder);
            best = std::min (best, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
            devices = gDeviceDefs.count;
            ClearDeviceTable();
        }
        std::printf ("%-48s %9.1f KB  devices %2d %9.2f ms\n", file.getFileNameWithoutExtension().toRawUTF8(),
                     static_cast<double> (file.getSize()) / 1024.0, devices, best * 1000.0);
    }
}

int main (int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], "--save") == 0)
        {
            gSaveFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i + 1]);
            gSaveFolder.createDirectory();
            for (int j = i; j + 2 < argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <source folder> [runs]\n", argv[0]);
        return 1;
    }
    const juce::File source (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const int runs = argc > 2 ? std::max (1, std::atoi (argv[2])) : 5;
    const juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("staverly_hostile_bench", "");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    InstallProgramLinks();
    // An import's progress window is a real window: the windowing code
    // installs its X error handlers only in a program with an application
    // factory, and without them the server's answer to a missing atom ends
    // the process.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    {
        juce::ScopedJuceInitialiser_GUI framework;
        auto files = source.getChildFile ("tests/files_data/fuzz").findChildFiles (juce::File::findFiles, false, "*.stvx");
        files.sort();
        auto imports = source.getChildFile ("tests/files_data/fuzz-import").findChildFiles (juce::File::findFiles, false, "*.mid;*.stv;*.xml;*.mxl");
        imports.sort();
        files.addArray (imports);
        auto deviceFiles = source.getChildFile ("tests/devices_data/fuzz").findChildFiles (juce::File::findFiles, false, "*.xml");
        deviceFiles.sort();
        if (argc > 3)
        {
            const juce::File one = juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]);
            const bool device = one.getFileName().startsWith ("device-");
            files = device ? juce::Array<juce::File>() : juce::Array<juce::File> { one };
            deviceFiles = device ? juce::Array<juce::File> { one } : juce::Array<juce::File>();
        }
        for (const juce::File& file : files)
            Time (file, runs);
        for (const juce::File& file : deviceFiles)
            TimeDevices (file, home, runs);
        ResetProgramGlobals();
    }
    home.deleteRecursively();
    return 0;
}
