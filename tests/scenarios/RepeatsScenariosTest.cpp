// A score with a repeat and two endings brought in through File > Import and
// played through the transport on a machine without a sound card: the
// play position walks the measures in the order the repeat and endings
// give until playback stops at the end, again on a second Play, and in
// score order once Options > Repeats is turned off.

#include "app/CommandIds.h"
#include "app/CMainWindow.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CurrentScore.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class RepeatsScenariosTest : public ProgramFixture
    {
    protected:
        RepeatsScenariosTest() { m_withoutSoundCard = true; }

        // File > Import with the file chosen in the chooser; true when the
        // imported score is the current one.
        bool Import (const juce::File& source)
        {
            AnswerFileChooser (source);
            if (! Perform (CMD_IMPORT))
                return false;
            RunLoopUntil ([] { return Score() != nullptr; });
            return Score() != nullptr;
        }

        // Whether the main window shows a command ticked in its menu.
        static bool IsTicked (int commandId)
        {
            juce::ApplicationCommandInfo info (commandId);
            auto* target = gMainWindow->GetCommandManager().getTargetForCommand (commandId, info);
            return target != nullptr && (info.flags & juce::ApplicationCommandInfo::isTicked) != 0;
        }

        // Play from Start until playback stops at the score's end: the
        // measures the play position passes through, in order.
        std::vector<int> PlayFromStart()
        {
            std::vector<int> measures;
            EXPECT_TRUE (Perform (CMD_PLAY_FROM_START));
            EXPECT_TRUE (RunLoopUntil ([] { return gPlayState != 0; }, WAIT_LIMIT_MS)) << "playback did not start";
            const bool stopped = RunLoopUntil (
                [&measures] {
                    const int measure = GetCurrentBarNumber();
                    if (measures.empty() || measures.back() != measure)
                        measures.push_back (measure);
                    return gPlayState == 0;
                },
                20000);
            EXPECT_TRUE (stopped) << "playback did not stop at the end";
            EXPECT_TRUE (gScorePlayer.ended.load());
            return measures;
        }
    };
}

// The file's three measures (one second each) play 1, 2, 1, 3 with the
// repeats the import turned on, twice over; with Repeats off, 1, 2, 3.
TEST_F (RepeatsScenariosTest, AnImportedRepeatWithEndingsPlaysInItsOrder)
{
    const auto source = m_root.getChildFile ("Repeat With Endings.xml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("repeat-with-endings.xml").copyFileTo (source));
    ASSERT_TRUE (Import (source));
    ASSERT_EQ (Score()->GetNumBars(), 3);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "repeats-imported.png");
    EXPECT_TRUE (IsTicked (CMD_PLAY_REPEATS)) << "Options > Repeats is off after the import";

    const std::vector<int> repeated { 0, 1, 0, 2 };
    EXPECT_EQ (PlayFromStart(), repeated);
    EXPECT_EQ (PlayFromStart(), repeated) << "a second Play";

    ASSERT_TRUE (Perform (CMD_PLAY_REPEATS));
    EXPECT_FALSE (IsTicked (CMD_PLAY_REPEATS));
    EXPECT_EQ (PlayFromStart(), (std::vector<int> { 0, 1, 2 }));
}
