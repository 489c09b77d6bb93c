// Device definitions a user added to the "Sound Maps" folder, through the
// assembled program's start-up: the files the fuzzer found load without a
// sanitizer report and in proportion to their size, a file that is refused
// is told in one box naming it and why, and the program starts all the same.

#include "app/CMainWindow.h"
#include "devices/TDeviceDef.h"
#include "model/score/CScore.h"
#include "platform/DataFolders.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    class SoundMapsScenariosTest : public ProgramFixture
    {
    };

    TEST_F (SoundMapsScenariosTest, RefusedDefinitionIsToldAndTheProgramStarts)
    {
        const auto maps = GetSoundMapsFolder();
        ASSERT_TRUE (maps.isDirectory());
        const auto fuzz = TestEnvironment::DataFolder ("devices").getChildFile ("fuzz");
        ASSERT_TRUE (maps.getChildFile ("Mine").createDirectory().wasOk());
        for (const auto& file : fuzz.findChildFiles (juce::File::findFiles, false, "*.xml"))
            ASSERT_TRUE (file.copyFileTo (maps.getChildFile ("Mine").getChildFile (file.getFileName())));
        juce::MemoryBlock huge (17 * 1024 * 1024, true);
        ASSERT_TRUE (maps.getChildFile ("Mine").getChildFile ("huge.xml").replaceWithData (huge.getData(), huge.getSize()));

        juce::String told;
        AnswerWithButton ("the box about the refused file", "OK", [&told] (juce::Component& modal) {
            told = modal.getDescription();
            EXPECT_NE (dynamic_cast<juce::AlertWindow*> (&modal), nullptr) << Describe (modal);
            RunLoopUntil ([&modal] { return modal.isShowing(); });
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-sound-maps-refused.png");
        });
        RestartKeepingTheUserFolder();

        ASSERT_TRUE (RunLoopUntil ([&told] { return told.isNotEmpty(); }, WAIT_LIMIT_MS));
        // The box stands in front of the main window, where a person's
        // click on its OK reaches it, and goes with it.
        ASSERT_TRUE (RunLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        const auto refused = "Mine" + juce::File::getSeparatorString() + "huge.xml: not read: it is larger than 16 MB.";
        EXPECT_TRUE (told.contains ("were not loaded")) << told;
        EXPECT_TRUE (told.contains (refused)) << told;
        EXPECT_FALSE (told.contains ("invalid")) << told; // the fuzzed files themselves load

        // The 256 devices of one file fill the table, each with its one list.
        EXPECT_EQ (gDeviceDefs.count, kMaxDeviceDefs);
        for (int n = 0; n < gDeviceDefs.count; ++n)
            EXPECT_LE (gDeviceDefs.entries[static_cast<std::size_t> (n)].noteNameLists.size(), 1u);

        // The program is there to be used.
        ASSERT_NE (gMainWindow, nullptr);
        EXPECT_TRUE (gMainWindow->isShowing());
        ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
        EXPECT_NE (Score(), nullptr);
    }
}
