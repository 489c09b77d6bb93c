// The engine's answers as the program's own start-up installs them: a
// voice that shares its device and channel with a changed one sends the
// settings it was given through the MIDI hub.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/CCaptureMidi.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    using TSentBytes = std::vector<std::vector<int>>;

    constexpr int SHARED_CHANNEL = 4;
    constexpr int MIDI_OUTPUT = 2;
    constexpr int BUILT_IN_PLAYER = 0;

    // Every voice of the score's tracks on a channel of its own, then voice
    // 0 of tracks 0 and 1 on one device and channel with settings that differ.
    void ShareOneChannel (CScore& score, int device)
    {
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            CTrack& track = *score.GetTrack (t);
            track.m_volumeController = 7;
            for (int v = 0; v < CTrack::NUM_VOICES; ++v)
                track.m_voices[v] = TTrackVoice { device, -1, 1, 0, 0, static_cast<std::uint8_t> (8 + v), 0, 0, 64, 64, -1, -1, -1, -1, 0x0000FF01 };
            track.m_voices[0].channel = SHARED_CHANNEL;
        }
        TTrackVoice& source = score.GetTrack (0)->m_voices[0];
        source.patchId = 0x0100FF05;
        source.volume = 90;
        source.pan = 30;
        source.reverb = 40;
        source.modulation = 10;
        source.expression = 70;
    }
}

// The other track's voice sends what it took: bank and program (the
// program alone on a built-in player), volume, pan and the effect
// controllers that are set (chorus is not), all on the shared channel.
TEST (EngineDeviceLinksTest, SharedChannelSettingsReachTheDevice)
{
    struct TCase
    {
        const char* what;
        int device;
        TSentBytes patch;
    };
    const TCase cases[] = {
        { "MIDI output", MIDI_OUTPUT, { { 0xB4, 0, 1 }, { 0xB4, 32, 0 }, { 0xC4, 5 } } },
        { "built-in player", BUILT_IN_PLAYER, { { 0xC4, 5 } } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        ResetProgramGlobals();
        TSentBytes sent;
        {
            CCaptureMidi capture;
            CScore score;
            ScoreFixture::Build (score, 3, 1, 1, 1);
            ShareOneChannel (score, c.device);

            score.SyncChannelSettings (0, 0);

            for (const auto& entry : capture.sent)
                sent.push_back (entry.bytes);
            for (const auto& entry : capture.sent)
                EXPECT_EQ (entry.port, c.device);
            EXPECT_EQ (score.GetTrack (1)->m_voices[0].patchId, 0x0100FF05);
        }
        TSentBytes expected = c.patch;
        const TSentBytes controllers = { { 0xB4, 7, 90 }, { 0xB4, 10, 30 }, { 0xB4, 91, 40 }, { 0xB4, 1, 10 }, { 0xB4, 11, 70 } };
        expected.insert (expected.end(), controllers.begin(), controllers.end());
        // Tracks 1 and 2 each take the settings once.
        TSentBytes twice = expected;
        twice.insert (twice.end(), expected.begin(), expected.end());
        EXPECT_EQ (sent, twice);
    }
    ResetProgramGlobals();
}
