// Each open score plays through a graph of its own: opening makes it,
// showing another score makes that one's current, closing deletes it.

#include "audio/CAudioEngine.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "platform/CSystemFolders.h"
#include "support/DocumentFixture.h"
#include "support/FakeAudioSystem.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    class ScoreGraphsTest : public DocumentFixture
    {
    protected:
        void SetUp() override
        {
            DocumentFixture::SetUp();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("graphs"));
            m_system.Install();
            new CAudioEngine();
        }

        FakeAudioSystem m_system { juce::StringArray() };
    };
}

// Two scores take slots 0 and 1, each current while shown; closing the
// shown one deletes its graph and makes the other's current again.
TEST_F (ScoreGraphsTest, OpenScoresHaveGraphsOfTheirOwn)
{
    ASSERT_TRUE (OpenScoreFile (gOpenScores, WriteFixture ("first"), true));
    CScore* first = gScore;
    EXPECT_EQ (first->m_graphIndex, 0);
    EXPECT_EQ (gAudioEngine->GetCurrentGraph(), gAudioEngine->GetScoreGraph (0));

    ASSERT_TRUE (OpenScoreFile (gOpenScores, WriteFixture ("second"), true));
    CScore* second = gScore;
    EXPECT_EQ (second->m_graphIndex, 1);
    EXPECT_EQ (gAudioEngine->GetCurrentGraph(), gAudioEngine->GetScoreGraph (1));

    SetCurrentScore (*first);
    EXPECT_EQ (gAudioEngine->GetCurrentGraph(), gAudioEngine->GetScoreGraph (0));
    EXPECT_EQ (first->m_graphIndex, 0);

    ReleaseScore (first);
    EXPECT_EQ (gAudioEngine->GetScoreGraph (0), nullptr);
    EXPECT_EQ (gScore, second);
    EXPECT_EQ (gAudioEngine->GetCurrentGraph(), gAudioEngine->GetScoreGraph (1));

    ReleaseScore (second);
    EXPECT_EQ (gAudioEngine->GetScoreGraph (1), nullptr);
    EXPECT_EQ (gAudioEngine->GetCurrentGraph(), nullptr);
}
