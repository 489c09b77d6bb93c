#include "support/TestAudioEngine.h"

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

namespace TestAudioEngine
{
    // Reset, folders, names, system, engine, graph.
    juce::File Start (FakeAudioSystem& system, const char* folderName, bool withScoreGraph)
    {
        ResetProgramGlobals();
        const auto folder = TestEnvironment::MakeTempFolder (folderName);
        CSystemFolders::PointAt (folder);
        SetProgramNames ("Kestrelbay", "Staverly 5");
        system.Install();
        new CAudioEngine();
        if (withScoreGraph)
            gAudioEngine->CreateScoreGraph();
        return folder;
    }
}
