// What a track sends through the MIDI hub: the voices' programs and
// controllers, notes played while editing, articulation switches and the
// setters that send as they set.

#include "DeviceLookupFixture.h"
#include "audio/CInsert.h"
#include "notation/CTrkBarServices.h"
#include "model/items/CTrack.h"
#include "model/items/TPlayback.h"
#include "model/items/TrackOutputLinks.h"
#include "support/CCaptureMidi.h"

namespace
{
    // The one insert the tracks of these tests play through.
    CInsert& SendingTestInsert()
    {
        static CInsert insert;
        return insert;
    }

    class TrackSendingTest : public DeviceLookupFixture
    {
    protected:
        using TBytes = std::vector<std::vector<int>>;

        // A pause the track asked for: its length and how many messages
        // had gone out before it.
        struct TPause
        {
            int ms;
            std::size_t sentBefore;
            bool operator== (const TPause&) const = default;
        };

        void SetUp() override
        {
            DeviceLookupFixture::SetUp();
            // After the program's reset, which sets up the program's own hub.
            m_capture = std::make_unique<CCaptureMidi>();
            // The pauses are recorded in the order of the messages, not waited.
            sPausing = this;
            gTrackOutputLinks.pauseBetweenMessages = [] (int ms) { sPausing->m_pauses.push_back ({ ms, sPausing->m_capture->sent.size() }); };
            SendingTestInsert().Init();
            gTrackOutputLinks.getTrackInsert = [] (int index) { return index == 0 ? &SendingTestInsert() : nullptr; };
            m_track.SetDefaults (nullptr);
            m_track.m_engineTrackIndex = 0;
            for (auto& voice : m_track.m_voices)
            {
                voice.deviceId = kOutB;
                voice.port = 1;
                voice.channel = 2;
            }
        }

        // Every message's bytes, in order.
        TBytes Sent() const
        {
            TBytes bytes;
            for (const auto& entry : m_capture->sent)
                bytes.push_back (entry.bytes);
            return bytes;
        }

        void TearDown() override
        {
            sPausing = nullptr;
            m_capture.reset();
            DeviceLookupFixture::TearDown();
        }

        std::unique_ptr<CCaptureMidi> m_capture;
        std::vector<TPause> m_pauses;
        static inline TrackSendingTest* sPausing = nullptr;
        CTrack m_track;
    };
}

// One program change per channel and patch; the volume on the volume
// controller (100 when unset); the effects only where set; the insert
// mirrors voice 0's effects.
TEST_F (TrackSendingTest, VoiceSetup)
{
    for (auto& voice : m_track.m_voices)
    {
        voice.patchId = -1;
        voice.volume = 90;
        voice.reverb = voice.chorus = voice.modulation = voice.expression = -1;
    }
    m_track.m_numVoices = 2;
    m_track.m_voices[0].channel = m_track.m_voices[1].channel = 3;
    m_track.m_voices[0].patchId = m_track.m_voices[1].patchId = 0x0100FF05;
    m_track.m_voices[0].volume = -1;
    m_track.m_voices[0].reverb = 40;
    m_track.m_voices[0].expression = 70;
    m_track.m_volumeController = 11;

    m_track.SendVoiceSetup();

    // Voice 0: bank and program, volume, reverb, expression; voice 1: its volume only.
    const TBytes first = { { 0xB3, 0, 1 }, { 0xB3, 32, 0 }, { 0xC3, 5 }, { 0xB3, 11, 100 }, { 0xB3, 91, 40 }, { 0xB3, 11, 70 }, { 0xB3, 11, 90 } };
    const auto sent = Sent();
    ASSERT_GE (sent.size(), first.size());
    EXPECT_EQ (TBytes (sent.begin(), sent.begin() + (long) first.size()), first);
    EXPECT_EQ (m_capture->WithStatus (0xC0, true).size(), 1u);
    EXPECT_EQ (m_capture->WithStatus (0xB2).size(), 6u);   // the volumes of voices 2-7
    EXPECT_EQ (m_capture->sent[0].port, kOutB);
    EXPECT_EQ (m_capture->sent[0].bus, 1);
    EXPECT_EQ (SendingTestInsert().m_controllerValues[2], 40);
    EXPECT_EQ (SendingTestInsert().m_controllerValues[4], 70);

    // A built-in player takes the program alone, the device's volume controller (7).
    m_capture->sent.clear();
    m_track.m_volumeController = -1;
    for (auto& voice : m_track.m_voices)
        voice.deviceId = 0;
    m_track.SendVoiceSetup();
    ASSERT_GE (Sent().size(), 2u);
    EXPECT_EQ (Sent()[0], (std::vector<int> { 0xC3, 5 }));
    EXPECT_EQ (Sent()[1], (std::vector<int> { 0xB3, 7, 100 }));
}

// Notes sound at concert pitch, with velocities above 127 sent as 127; with
// note off the note ends 200 ms later.
TEST_F (TrackSendingTest, PlayedNotes)
{
    m_track.m_flags |= CTrack::TRANSPOSED;
    m_track.m_transposeSteps = 2;
    m_track.PlayNote (62, 200, 0, false);
    m_track.m_voices[3].pitch = 12;
    m_track.m_voices[3].channel = 5;
    m_track.PlayNote (62, 80, 3, false);
    m_track.m_trackType = CTrack::TYPE_DRUM;
    m_track.PlayNote (62, 80, 0, false);
    EXPECT_EQ (Sent(), (TBytes { { 0x92, 60, 127 }, { 0x95, 72, 80 }, { 0x92, 62, 80 } }));

    // A note played with its end: the end follows a 200 ms pause; a silent
    // one (velocity 0) ends at once.
    m_capture->sent.clear();
    m_track.PlayNote (40, 64, 0, true);
    m_track.PlayNote (41, 0, 0, true);
    EXPECT_EQ (Sent(), (TBytes { { 0x92, 40, 64 }, { 0x82, 40, 0 }, { 0x92, 41, 0 }, { 0x82, 41, 0 } }));
    EXPECT_EQ (m_pauses, (std::vector<TPause> { { 200, 1 } }));
}

// An articulation's record picks the channel (5 → channel 4), program,
// key switch (on and off 10 ms apart at velocity 100) and controller;
// notes follow its channel until the effect controllers are sent.
TEST_F (TrackSendingTest, ArticulationSwitchesHoldTheirChannel)
{
    TPlayback record {};
    record.m_channel = 5;
    record.m_prgSwitch[0] = 9;
    record.m_keySwitch[0] = 25;
    record.m_ctrlNum[0] = 33;
    record.m_ctrlValue[0] = 77;
    m_track.SendArticulationSwitches (0, &record);
    EXPECT_EQ (Sent(), (TBytes { { 0xC4, 8 }, { 0x94, 24, 100 }, { 0x84, 24, 100 }, { 0xB4, 32, 77 } }));
    EXPECT_EQ (m_pauses, (std::vector<TPause> { { 10, 2 } })) << "the key is released 10 ms after its press";
    EXPECT_EQ (gArticulationChannel, 4);

    m_capture->sent.clear();
    m_track.m_expressionMap.m_entries[3] = TPlayback {};
    m_track.m_expressionMap.m_entries[3].m_keySwitch[0] = 30;
    m_track.SendArticulationSwitches (3, nullptr);
    m_track.PlayNote (60, 50, 0, false);
    m_track.SendEffectControllers();
    m_track.PlayNote (60, 50, 0, false);
    EXPECT_EQ (Sent(), (TBytes { { 0x94, 29, 100 }, { 0x84, 29, 100 }, { 0x94, 60, 50 }, { 0x92, 60, 50 } }));
    EXPECT_EQ (gArticulationChannel, -1);
}

// Where the track finds an articulation's record, by code.
TEST_F (TrackSendingTest, ArticulationEvents)
{
    for (int code = 0; code < 64; ++code)
        m_track.m_articulationMap.m_entries[code].m_durValue = static_cast<std::int16_t> (code);
    for (int slot = 0; slot < CTrack::NUM_TECHNIQUES; ++slot)
        m_track.m_expressionMap.m_entries[slot].m_durValue = static_cast<std::int16_t> (500 + slot);

    const struct { int code; bool kept; int duration; } cases[] = {
        { 0, true, 0 },     { 35, true, 35 },    { 40, true, 40 },     { 61, true, 61 }, { 62, true, 62 },
        { 63, false, -1 },  { 36, false, -1 },   { 1000, true, 500 },  { 1015, true, 515 },
        { 1016, true, -1 }, { -1, false, -1 },
    };
    for (const auto& c : cases)
    {
        TPlayback out {};
        out.m_durValue = -1;
        EXPECT_EQ (m_track.GetArticulationEvent (c.code, out), c.kept) << c.code;
        EXPECT_EQ (out.m_durValue, c.duration) << c.code;
    }
}

// The setters: pan and volume once for all voices with the insert's mirror;
// a program the voice already has sends nothing; a bank of -1 sends the
// program alone; the effect setter sends "not set" as 0.
TEST_F (TrackSendingTest, SettersThatSend)
{
    m_track.SetVoicePan (-1, 64, true);
    for (const auto& voice : m_track.m_voices)
        EXPECT_EQ (voice.pan, 64);
    EXPECT_EQ (Sent(), (TBytes { { 0xB2, 10, 64 } }));
    EXPECT_EQ (SendingTestInsert().m_controllerValues[1], 64);

    m_capture->sent.clear();
    m_track.SetVoicePatchId (-1, 0x00020010, false);
    m_track.SetVoiceProgram (-1, 0x10, true);
    EXPECT_TRUE (Sent().empty());
    m_track.SetVoiceProgram (-1, 0x11, true);
    EXPECT_EQ (m_track.m_voices[5].patchId, 0x00020011);
    m_track.SetVoiceBank (4, -1, true);
    m_track.SetVoiceVolume (0, 80, true);
    m_track.SetVoiceController (2, 93, -1, true);
    // The hub sends each byte of the word above the program that is not 255.
    EXPECT_EQ (Sent(), (TBytes { { 0xB2, 0, 0 }, { 0xB2, 32, 2 }, { 0xC2, 0 }, { 0xC2, 17 }, { 0xC2, 17 }, { 0xB2, 7, 80 }, { 0xB2, 93, 0 } }));
    EXPECT_EQ (m_track.m_voices[4].patchId, -256 | 0x11);
    EXPECT_EQ (m_track.m_voices[2].chorus, -1);
    EXPECT_EQ (SendingTestInsert().m_controllerValues[0], 80);
}

// Volume passes through the sample player's velocity curve.
TEST_F (TrackSendingTest, VolumeFollowsTheDeviceCurve)
{
    Define ("tank", "SampleTank 3", "<Instruments><Instrument name=\"Piano\"/></Instruments>");
    for (auto& voice : m_track.m_voices)
        voice.deviceId = kSampleTank;
    // The plug-in's device id is 2000 + the node feeding the insert.
    SendingTestInsert().m_sources[0] = kSampleTank - 2000;
    m_track.SendController (0, 7, 64);
    m_track.SendController (0, 10, 64);
    m_track.SendController (0, -1, 64);
    EXPECT_EQ (Sent(), (TBytes { { 0xB2, 7, 100 }, { 0xB2, 10, 64 } }));
    EXPECT_EQ (m_capture->sent[0].port, kSampleTank);
}

// Through the program's own link, an expression's technique record goes
// out as the track's switches (technique slot 0).
TEST_F (TrackSendingTest, TechniqueSwitchesThroughTheProgramLink)
{
    TPlayback record {};
    record.m_channel = 5;
    record.m_keySwitch[0] = 25;
    ASSERT_NE (gTechniqueLinks.sendSwitches, nullptr);
    gTechniqueLinks.sendSwitches (m_track, record);
    EXPECT_EQ (Sent(), (TBytes { { 0x94, 24, 100 }, { 0x84, 24, 100 } }));
}
