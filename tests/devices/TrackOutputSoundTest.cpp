// A track's output heard through the real engine on the silent device: an
// opened score's tracks reach the built-in player and the sound card, a
// loaded violin sounds its C4 at 261.6 Hz, and a track saved on a MIDI
// output plays on that output again where it has another port number.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/TMidiDeviceRecord.h"
#include "commands/OpenScores.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DevicePortLinks.h"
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
        // a fake system with the output "B". False without the bank.
        bool StartEngine()
        {
            if (! TGMSoundsFolder::InstalledBank().existsAsFile())
                return false;
            m_bank.emplace (TGMSoundsFolder::InstalledBank());
            TestEnvironment::SourceFolder().getChildFile ("data/Sound Maps").createSymbolicLink (GetSharedDataFolder ("Sound Maps"), true);
            m_outputB.Install();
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
        // The machines the engine starts on; they outlive it (the reset in
        // TearDown deletes the engine).
        FakeAudioSystem m_outputB { { "B" } };
        FakeAudioSystem m_outputsAB { { "A", "B" } };
    };
}

// A score saved while no graph ran (an empty sound set-up) and the same
// score saved again from the open score with its graph both open to a graph
// whose built-in player reaches the device: a note on port 0 is heard.
TEST_F (TrackOutputSoundTest, OpenedScoresReachTheDevice)
{
    if (! StartEngine())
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
    if (! StartEngine())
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

// A track saved on the output "B" (port 2) with one of two definitions of
// the module the user named "B" after, reopened where "A" comes first and
// "B" is port 3 and only that definition is left: the voices are on port 3
// with it, the opened score sends its program to "B", and a note the track
// plays goes there too.
TEST_F (TrackOutputSoundTest, ReopenedWhereItsOutputIsPort3)
{
    m_bank.emplace();
    const auto maps = GetSharedDataFolder ("Sound Maps");
    ASSERT_TRUE (maps.createDirectory());
    for (const char* name : { "first", "second" })
        maps.getChildFile (juce::String (name) + ".xml")
            .replaceWithText (juce::String ("<VSTNameDocument name=\"") + name + "\"><Device name=\"Strings Module\" usesPatchNames=\"yes\">"
                              "<Instruments><Instrument name=\"Violin\" prgChg=\"41\"/></Instruments></Device></VSTNameDocument>");

    m_outputB.Install();
    new CAudioEngine();
    ASSERT_EQ (FindMidiOutputByName ("B"), 2);
    // The user names the output after the module the definitions describe,
    // which keeps the name with the output's own in the settings.
    auto outputs = gMidiOutputRecords;
    ASSERT_EQ (outputs[2].name, "B");
    outputs[2].userName = "Strings Module";
    gAudioEngine->SaveMidiDeviceState (gMidiInputRecords, outputs);
    // The definition at index 1 is kept; the other is gone when the score
    // is opened again, which moves the kept one to index 0.
    const juce::String kept = GetDeviceDefName (2, 1);
    const juce::String dropped = GetDeviceDefName (2, 0);
    ASSERT_TRUE (kept.isNotEmpty() && dropped.isNotEmpty() && kept != dropped);

    CScore score;
    ScoreFixture::Build (score, 1, 2, 4, 2);
    CTrack& saved = *score.GetTrack (0);
    for (auto& voice : saved.m_voices)
    {
        voice.deviceId = 2;
        voice.channel = 4;
        voice.patchId = -256 | 40;
    }
    saved.SetVoiceLibrary (-1, 1);
    const auto file = m_folder.getChildFile ("on B.stvx");
    ASSERT_EQ (WriteScoreFile (score, file), ERROR_NONE);
    DeleteAudioEngine();

    ASSERT_TRUE (maps.getChildFile (dropped + ".xml").deleteFile());
    m_outputsAB.Install();
    new CAudioEngine();
    ASSERT_EQ (FindMidiOutputByName ("B"), 3);

    ASSERT_TRUE (OpenScoreFile (gOpenScores, file, false));
    CTrack& track = *gScore->GetTrack (0);
    for (const auto& voice : track.m_voices)
    {
        EXPECT_EQ (voice.deviceId, 3);
        EXPECT_EQ (GetDeviceDefName (3, voice.libraryIndex), kept);
    }
    track.PlayNote (60, 90, 0, false);

    const auto sentToB = m_outputsAB.Output ("B")->Messages();
    EXPECT_NE (std::find (sentToB.begin(), sentToB.end(), std::vector<int> { 0xC4, 40 }), sentToB.end());
    EXPECT_NE (std::find (sentToB.begin(), sentToB.end(), std::vector<int> { 0x94, 60, 90 }), sentToB.end());
    for (const auto& message : m_outputsAB.Output ("A")->Messages())
        EXPECT_TRUE ((message[0] & 0xF0) != 0x90 && (message[0] & 0xF0) != 0xC0) << "nothing of the track on A";
}
