// Each open score plays through a graph of its own: opening makes it,
// showing another score makes that one's current, closing deletes it; an
// imported score gets its graph and an insert per track.

#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "audio/ScoreGraphs.h"
#include "model/items/CTrack.h"
#include "commands/OpenScores.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "platform/CSystemFolders.h"
#include "support/CCaptureMidi.h"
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

        FakeAudioSystem m_system { { "B" } };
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

// An opened score's tracks each get an insert of its graph, a track on a
// built-in player fed by that player; tracks on the players and on MIDI
// ports (here the output "B", port 2) send their programs and volumes as
// the score opens.
TEST_F (ScoreGraphsTest, OpenedTracksGetInsertsAndSendTheirSetup)
{
    CScore score;
    ScoreFixture::Build (score, 2, 4, 4, 2);
    for (int t = 0; t < 2; ++t)
        for (auto& voice : score.GetTrack (t)->m_voices)
        {
            voice.deviceId = t == 0 ? 1 : 2;
            voice.channel = static_cast<std::uint8_t> (t + 4);
            voice.patchId = -256 | 40;   // program 40 without a bank
        }
    const auto file = m_folder.getChildFile ("sounds.stvx");
    ASSERT_EQ (WriteScoreFile (score, file), ERROR_NONE);

    CCaptureMidi midi;
    ASSERT_TRUE (OpenScoreFile (gOpenScores, file, true));
    auto* graph = gAudioEngine->GetCurrentGraph();
    ASSERT_NE (graph, nullptr);
    const CInsert* player = gScore->GetTrack (0)->GetInsert();
    ASSERT_NE (player, nullptr);
    EXPECT_EQ (player->m_sources[0], graph->m_gmPlayerNode[1]);
    EXPECT_NE (gScore->GetTrack (1)->GetInsert(), nullptr);

    std::vector<std::pair<int, std::vector<int>>> programs;
    for (const auto& sent : midi.WithStatus (0xC0, true))
        programs.push_back ({ sent.port, sent.bytes });
    EXPECT_EQ (programs, (std::vector<std::pair<int, std::vector<int>>> { { 1, { 0xC4, 40 } }, { 2, { 0xC5, 40 } } }));
    EXPECT_EQ (midi.WithStatus (0xB4).front().bytes, (std::vector<int> { 0xB4, 7, 100 }));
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

// The tracks' buses of an imported score are wired with the play order
// rebuilt a fixed number of times, however many tracks there are: rebuilt
// after each wire, a score of many parts took seconds to open.
TEST_F (ScoreGraphsTest, AnImportedScoresBusesRebuildThePlayOrderOnce)
{
    std::vector<int> rebuilds;
    for (const int tracks : { 2, 12 })
    {
        auto score = std::make_unique<CScore>();
        ScoreFixture::Build (*score, tracks, 1, 1, 1);
        AttachImportedScore (*score);
        auto* graph = gAudioEngine->GetCurrentGraph();
        ASSERT_NE (graph, nullptr);
        ASSERT_EQ (graph->m_trackInserts.size(), (size_t) tracks);
        rebuilds.push_back (graph->GetImmediateRebuilds());
    }
    EXPECT_EQ (rebuilds[0], rebuilds[1]) << "2 tracks: " << rebuilds[0] << " rebuilds, 12 tracks: " << rebuilds[1];
}
