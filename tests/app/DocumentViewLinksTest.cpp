// The play position the play follower reads from the sequencer: nothing
// while stopped; while playing the sounding bar, its clock, and the
// quarter beat and tick within it.

#include "app/DocumentViewLinks.h"
#include "app/ProgramGlobals.h"
#include "audio/CScorePlayer.h"
#include "commands/DocumentLinks.h"
#include "render/CArtist.h"

#include <gtest/gtest.h>

TEST (DocumentViewLinks, PlayPositionFromTheSequencer)
{
    ResetProgramGlobals();
    ResetScorePlayer();
    gScorePlayer.barLength = 1920;
    gScorePlayer.ringIndex = 0;
    gScorePlayer.PushBarStart (3, 0);
    gScorePlayer.now = 1000;

    TPlayPosition position;
    position.measure = -5;
    EXPECT_FALSE (ReadPlayPosition (position));
    EXPECT_EQ (position.measure, -5) << "stopped: left alone";

    gPlaying = true;
    ASSERT_TRUE (ReadPlayPosition (position));
    EXPECT_EQ (position.measure, 3);
    EXPECT_EQ (position.clock, 1000);
    EXPECT_EQ (position.beat, 2);
    EXPECT_EQ (position.tick, 40);

    gScorePlayer.now = 2000;
    ASSERT_TRUE (ReadPlayPosition (position));
    EXPECT_EQ (position.measure, 4) << "into the next bar";
    EXPECT_EQ (position.clock, 80);
    EXPECT_EQ (position.beat, 0);

    gPlaying = false;
    ResetScorePlayer();
    ResetProgramGlobals();
}
