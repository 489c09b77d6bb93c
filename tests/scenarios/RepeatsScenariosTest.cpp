// A score with a repeat and two endings brought in through File > Import and
// played through the transport on a machine without a sound card: the
// measures sound in the order the repeat and endings give until playback
// stops at the end, again on a second Play, and in score order once
// Options > Repeats is turned off; the play position follows them.

#include "app/CommandIds.h"
#include "app/CMainWindow.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CurrentScore.h"
#include "model/score/CScore.h"
#include "support/CCaptureMidi.h"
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

        // What one Play from Start did until playback stopped at the
        // score's end: the measures heard, in order (each of the file's
        // measures holds one pitch: C, D, E), and the measures the play
        // position was seen in as the view followed it.
        struct TPlayed
        {
            std::vector<int> heard;
            std::vector<int> shown;
        };

        TPlayed PlayFromStart()
        {
            TPlayed played;
            CCaptureMidi hub;
            EXPECT_TRUE (Perform (CMD_PLAY_FROM_START));
            EXPECT_TRUE (RunLoopUntil ([] { return gPlayState != 0; }, WAIT_LIMIT_MS)) << "playback did not start";
            const bool stopped = RunLoopUntil (
                [&played] {
                    const int measure = GetCurrentBarNumber();
                    if (played.shown.empty() || played.shown.back() != measure)
                        played.shown.push_back (measure);
                    return gPlayState == 0;
                },
                WAIT_LIMIT_MS);
            EXPECT_TRUE (stopped) << "playback did not stop at the end";
            EXPECT_TRUE (gScorePlayer.ended.load());
            for (const auto& on : hub.WithStatus (0x90, true))
                if (on.bytes.size() >= 3 && on.bytes[2] > 0)
                    played.heard.push_back (on.bytes[1] == 60 ? 0 : on.bytes[1] == 62 ? 1 : on.bytes[1] == 64 ? 2 : -1);
            return played;
        }

        // Whether the measures seen are the ones heard, in their order: a
        // busy machine's view may skip a measure it had no turn to show,
        // never show one out of turn.
        static bool SeenInTurn (const TPlayed& played)
        {
            std::size_t next = 0;
            for (const int measure : played.shown)
            {
                while (next < played.heard.size() && played.heard[next] != measure)
                    ++next;
                if (next == played.heard.size())
                    return false;
            }
            return true;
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
    for (const char* play : { "the first Play", "a second Play" })
    {
        const TPlayed played = PlayFromStart();
        EXPECT_EQ (played.heard, repeated) << play;
        EXPECT_TRUE (SeenInTurn (played)) << play << ": the view showed " << ::testing::PrintToString (played.shown);
    }

    ASSERT_TRUE (Perform (CMD_PLAY_REPEATS));
    EXPECT_FALSE (IsTicked (CMD_PLAY_REPEATS));
    const TPlayed straight = PlayFromStart();
    EXPECT_EQ (straight.heard, (std::vector<int> { 0, 1, 2 }));
    EXPECT_TRUE (SeenInTurn (straight)) << "the view showed " << ::testing::PrintToString (straight.shown);
}
