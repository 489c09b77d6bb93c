// Each open score plays through a graph of its own: opening makes it,
// showing another score makes that one's current, closing deletes it; an
// imported score gets its graph and an insert per track.

#include "audio/CAudioEngine.h"
#include "audio/ScoreGraphs.h"
#include "model/items/CTrack.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "platform/CSystemFolders.h"
#include "support/DocumentFixture.h"
#include "support/FakeAudioSystem.h"
#include "support/ScoreFixture.h"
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

// An imported score of three tracks gets a graph made current and a track
// bus per track, each at the track's bus index and fed by the first GM
// Player, on which every voice now plays; deleting the score frees the slot.
TEST_F (ScoreGraphsTest, AnImportedScoreGetsItsGraphAndTrackBuses)
{
    auto score = std::make_unique<CScore>();
    ScoreFixture::Build (*score, 3, 1, 1, 1);
    AttachImportedScore (*score);

    ASSERT_EQ (score->m_graphIndex, 0);
    auto* graph = gAudioEngine->GetCurrentGraph();
    ASSERT_EQ (graph, gAudioEngine->GetScoreGraph (0));
    ASSERT_EQ (graph->m_trackInserts.size(), 3u);
    for (int t = 0; t < 3; ++t)
    {
        const CTrack& track = *score->GetTrack (t);
        EXPECT_EQ (track.m_engineTrackIndex, t);
        EXPECT_EQ (graph->m_trackInserts[(size_t) t].m_sources[0], graph->m_gmPlayerNode[0]) << t;
        for (const auto& voice : track.m_voices)
            EXPECT_EQ (voice.deviceId, 0) << t;
    }

    score.reset();
    EXPECT_EQ (gAudioEngine->GetScoreGraph (0), nullptr);
}
