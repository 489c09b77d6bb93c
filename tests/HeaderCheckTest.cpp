// The build checks that every header of src/ compiles on its own, one step
// per header against a precompiled header of the framework modules the header
// reaches (cmake/StaverlyHeaderCheck.cmake). These tests run that step on
// headers made to fail and to pass: a step that let a header through because
// its precompiled header held more than the header includes, or one that
// failed a header whose module comes through a header of ours, checks nothing.

#include "support/TestEnvironment.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

namespace TestEnvironment
{
    extern const char* const gCMakeCommand;
    extern const char* const gHeaderCheckSettings;
}

namespace
{
    struct TCheckRun
    {
        bool passed = false;        // the step's exit code was 0
        bool stamped = false;       // and it left the stamp the build reads
        juce::String output;        // its output, every run of white space one space
    };

    // The build's step run on one header, in a folder of its own.
    TCheckRun RunHeaderCheck (const juce::File& header)
    {
        const auto folder = TestEnvironment::MakeTempFolder ("header_check");
        const auto unit = folder.getChildFile ("Unit.cpp");
        const auto stamp = folder.getChildFile ("Unit.checked");
        EXPECT_TRUE (unit.replaceWithText ("#include \"" + header.getFullPathName() + "\"\n"));
        const auto script = TestEnvironment::SourceFolder().getChildFile ("cmake/StaverlyCheckHeader.cmake");

        const juce::StringArray command { TestEnvironment::gCMakeCommand,
                                          juce::String ("-DSETTINGS=") + TestEnvironment::gHeaderCheckSettings,
                                          "-DHEADER=" + header.getFullPathName(),
                                          "-DUNIT=" + unit.getFullPathName(),
                                          "-DSTAMP=" + stamp.getFullPathName(),
                                          "-P", script.getFullPathName() };
        TCheckRun run;
        const auto step = ToolRun::Run (command);
        if (! step.started)
        {
            ADD_FAILURE() << "cmake did not start";
            return run;
        }
        auto output = step.output;
        run.passed = step.exitCode == 0;
        run.stamped = stamp.existsAsFile();
        output = output.replaceCharacters ("\r\n\t", "   ");
        while (output.contains ("  "))
            output = output.replace ("  ", " ");
        run.output = output;
        return run;
    }
}

// A header fails when it uses a framework module or a header of ours that
// it does not reach, and the failure names it; one that reaches its module
// through a header of ours passes. Only a pass leaves the stamp.
TEST (HeaderCheckTest, FailsWhatAHeaderDoesNotInclude)
{
    struct TCase
    {
        const char* header;
        bool compiles;
        const char* missing;    // a name the compiler reports as unknown
    };
    const TCase cases[] = {
        { "PanelFromCore.h", false, "Component" },
        { "RunWithoutFont.h", false, "TFontInfo" },
        { "PanelBase.h", true, "" },
        { "PanelThroughBase.h", true, "" },
    };
    const auto data = TestEnvironment::DataFolder ("header_check");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.header);
        const auto run = RunHeaderCheck (data.getChildFile (c.header));
        EXPECT_EQ (run.passed, c.compiles) << run.output;
        EXPECT_EQ (run.stamped, c.compiles);
        if (! c.compiles)
        {
            EXPECT_TRUE (run.output.contains (juce::String (c.header) + " does not compile on its own")) << run.output;
            EXPECT_TRUE (run.output.contains (c.missing)) << run.output;
        }
    }
}
