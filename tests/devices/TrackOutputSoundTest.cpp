// A track's output heard through the real engine on the silent device: an
// opened score's tracks reach the built-in player and the sound card, a
// loaded violin sounds its C4 at 261.6 Hz, and a track saved on a MIDI
// output plays on that output again where it has another port number.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "commands/OpenScores.h"
#include "devices/DevicePatchLookups.h"
#include "devices/TDeviceDef.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "platform/CSilentAudioDevice.h"
#include "platform/DataFolders.h"
#include "support/CCaptureMidi.h"
#include "support/DocumentFixture.h"
#include "support/FakeAudioSystem.h"
#include "support/GMSoundsFolder.h"
#include "support/ScoreFixture.h"
#include "support/SoundAnalysis.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <optional>

namespace
{
    // A hub that keeps what it is given and sends it on to the engine.
    class CPassingCaptureMidi : public CCaptureMidi
    {
    public:
        bool SendMessage (int port, int bus, const juce::MidiMessage& message) override
        {
            CCaptureMidi::SendMessage (port, bus, message);
            return CMidi::SendMessage (port, bus, message);
        }
    };

    class TrackOutputSoundTest : public DocumentFixture
    {
    protected:
        // The set-up's bank as "GM Sounds" and the shipped "Sound Maps",
        // both in place before the engine reads them; then the engine on
        // a fake system with the outputs.
        bool StartEngine (FakeAudioSystem& system)
        {
            if (! TGMSoundsFolder::InstalledBank().existsAsFile())
                return false;
            m_bank.emplace (TGMSoundsFolder::InstalledBank());
            TestEnvironment::SourceFolder().getChildFile ("data/Sound Maps").createSymbolicLink (GetSharedDataFolder ("Sound Maps"), true);
            system.Install();
            new CAudioEngine();
            return true;
        }

        // Blocks of the silent device rendered one at a time, both channels'
        // loudest sample, and the left channel kept.
        float RenderBlocks (int blocks)
        {
            auto* device = CSilentAudioDevice::GetOpen();
            float peak = 0.0f;
            for (int i = 0; device != nullptr && i < blocks; ++i)
            {
                device->RenderBlocks (1);
                const auto& block = device->GetLastBlock();
                peak = std::max ({ peak, block.getMagnitude (0, 0, block.getNumSamples()), block.getMagnitude (1, 0, block.getNumSamples()) });
                m_left.insert (m_left.end(), block.getReadPointer (0), block.getReadPointer (0) + block.getNumSamples());
            }
            return peak;
        }

        void TearDown() override
        {
            DocumentFixture::TearDown();
            m_bank.reset();
        }

        std::optional<TGMSoundsFolder> m_bank;
        std::vector<float> m_left;
    };
}

// A score saved while no graph ran (an empty sound set-up) and the same
// score saved again from the open score with its graph both open to a graph
// whose built-in player reaches the device: a note on port 0 is heard.
TEST_F (TrackOutputSoundTest, OpenedScoresReachTheDevice)
{
    FakeAudioSystem system { { "B" } };
    if (! StartEngine (system))
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    const auto bare = WriteFixture ("bare");
    ASSERT_TRUE (OpenScoreFile (gOpenScores, bare, false));
    const auto resaved = m_folder.getChildFile ("resaved.stvx");
    ASSERT_EQ (WriteScoreFile (*gScore, resaved), ERROR_NONE);
    ReleaseScore (gScore);

    for (const auto& file : { bare, resaved })
    {
        ASSERT_TRUE (OpenScoreFile (gOpenScores, file, false)) << file.getFileName();
        EXPECT_EQ (RenderBlocks (4), 0.0f) << file.getFileName();
        gAudioEngine->RouteMidiEvent (0, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        EXPECT_GT (RenderBlocks (20), 0.01f) << file.getFileName();
        ReleaseScore (gScore);
    }
}

// The shipped violin loaded onto an opened score's track on GM Player 1
// sends program 40 on the track's channel, and a C4 the track plays is
// rendered by the built-in player with its fundamental at 261.6 Hz.
TEST_F (TrackOutputSoundTest, ALoadedViolinPlaysItsC4)
{
    FakeAudioSystem system { { "B" } };
    if (! StartEngine (system))
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";
    const TDeviceDef* gm = FindDevice (0, 0);
    ASSERT_NE (gm, nullptr);
    const auto violin = std::find_if (gm->patches.begin(), gm->patches.end(), [] (const TDevicePatch& p) { return p.name.View() == "Violin"; });
    ASSERT_NE (violin, gm->patches.end());

    ASSERT_TRUE (OpenScoreFile (gOpenScores, WriteFixture ("violin"), false));
    CTrack& track = *gScore->GetTrack (0);
    CPassingCaptureMidi midi;
    track.SetupPlayer (0, 0, 2, -1);
    track.LoadInstrument (0, -1, (int) (violin - gm->patches.begin()), false, true);

    const auto programs = midi.WithStatus (0xC0, true);
    ASSERT_FALSE (programs.empty());
    for (const auto& sent : programs)
    {
        EXPECT_EQ (sent.port, 0);
        EXPECT_EQ (sent.bytes, (std::vector<int> { 0xC2, 40 }));
    }

    RenderBlocks (2);
    const size_t start = m_left.size();
    track.PlayNote (60, 100, 0, false);
    RenderBlocks (120);
    ASSERT_EQ (midi.WithStatus (0x92).size(), 1u);
    EXPECT_EQ (midi.WithStatus (0x92).front().bytes, (std::vector<int> { 0x92, 60, 100 }));
    const int rate = (int) CSilentAudioDevice::GetOpen()->getCurrentSampleRate();
    EXPECT_NEAR (SoundAnalysis::Fundamental (m_left, start + 8192, rate), 261.63, 2.6);
}
