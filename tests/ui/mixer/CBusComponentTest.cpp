// The channel strip on a real score graph: what its controls and buttons
// send to the tracks and write to the buses, in MIDI and audio display, and
// what a strip without a bus refuses.

#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "audio/COutputProcessor.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/CCaptureMidi.h"
#include "support/MixerFixture.h"

#include <cmath>

namespace
{
    class CBusComponentTest : public MixerFixture
    {
    protected:
        CBusComponent& Track (int t) { return m_view->m_trackStrips[(size_t) t]; }
        CBusComponent& Group (int g) { return m_view->m_groupStrips[(size_t) g]; }
        CBusComponent& Effect (int e) { return m_view->m_effectStrips[(size_t) e]; }

        void AudioMode()
        {
            m_view->m_bMidiMode = false;
            m_view->Layout();
        }

        // A press on the button with the modifiers held, as the button keeps it.
        static void Press (CBusComponent& strip, CMuteBtn& button, juce::ModifierKeys mods = {})
        {
            button.m_pressMods = mods.getRawFlags();
            strip.buttonClicked (&button);
        }
    };
}

// A track strip past the score's tracks and a group strip past the graph's
// groups change nothing when their controls move or their buttons are
// pressed: no bus, no track, the score stays unmodified.
TEST_F (CBusComponentTest, AStripWithoutABusIgnoresEveryControl)
{
    CBusComponent& orphanTrack = Track (40);
    CBusComponent& orphanGroup = Group (5);
    for (CBusComponent* strip : { &orphanTrack, &orphanGroup })
    {
        ASSERT_EQ (strip->GetInsert(), nullptr);
        strip->m_bMidiDisplay = 1;
        strip->m_gainFader.setValue (12.0, juce::sendNotificationSync);
        strip->m_panKnob.setValue (3.0, juce::sendNotificationSync);
        strip->m_sends[0].setValue (50.0, juce::sendNotificationSync);
        Press (*strip, strip->m_muteBtn);
        Press (*strip, strip->m_soloBtn);
        EXPECT_FALSE (strip->m_muteBtn.getToggleState());
        EXPECT_FALSE (strip->m_soloBtn.getToggleState());
    }
    EXPECT_FALSE (m_score->m_bModified);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ (m_score->GetTrack (t)->m_flags & (CTrack::MUTE | CTrack::SOLO), 0) << t;
}

// In MIDI display a send knob turned to -1 stores -1 ("not set") on every
// voice of the track, while the bus record keeps 0 and the knob shows 0.
TEST_F (CBusComponentTest, ASendAtItsLowestTurnsTheControllerOffAndShowsZero)
{
    CBusComponent& strip = Track (1);
    ASSERT_TRUE (strip.m_bMidiDisplay);
    strip.m_sends[0].setValue (40.0, juce::sendNotificationSync);
    EXPECT_EQ (m_score->GetTrack (1)->m_voices[3].reverb, 40);
    strip.m_sends[0].setValue (-1.0, juce::sendNotificationSync);

    EXPECT_EQ (m_score->GetTrack (1)->m_voices[0].reverb, -1);
    EXPECT_EQ (m_score->GetTrack (1)->m_voices[7].reverb, -1);
    EXPECT_EQ (TrackBus (1).m_controllerValues[2], 0);
    EXPECT_EQ (strip.m_sends[0].getValue(), 0.0);
    EXPECT_TRUE (m_score->m_bModified);
}

// A group strip's fader in MIDI display sends controller 7 on the channel
// of each track routed to the group, and on no other.
TEST_F (CBusComponentTest, AGroupFaderSendsVolumeToItsTracksOnly)
{
    ASSERT_EQ (gAudioEngine->AddGroupBus(), 0);
    m_score->GetTrack (0)->m_groupBus = 0;
    m_score->GetTrack (2)->m_groupBus = 0;
    m_view->Layout();
    CCaptureMidi capture;

    Group (0).m_gainFader.setValue (77.0, juce::sendNotificationSync);

    std::vector<int> channels;
    for (const auto& sent : capture.WithStatus (0xB0, true))
        if (sent.bytes[1] == 7)
        {
            EXPECT_EQ (sent.bytes[2], 77);
            channels.push_back (sent.bytes[0] & 15);
        }
    std::sort (channels.begin(), channels.end());
    channels.erase (std::unique (channels.begin(), channels.end()), channels.end());
    EXPECT_EQ (channels, (std::vector<int> { 0, 2 }));
    EXPECT_EQ (m_score->GetTrack (2)->m_voices[0].volume, 77);
    EXPECT_NE (m_score->GetTrack (1)->m_voices[0].volume, 77);
}

// Mute on a track strip mutes that track; with Alt held it mutes every
// track, and the strips light mute from the play state.
TEST_F (CBusComponentTest, AltOnATrackMuteMutesEveryTrack)
{
    Press (Track (1), Track (1).m_muteBtn);
    EXPECT_NE (m_score->GetTrack (1)->m_flags & CTrack::MUTE, 0);
    EXPECT_EQ (m_score->GetTrack (0)->m_flags & CTrack::MUTE, 0);
    EXPECT_TRUE (Track (1).m_muteBtn.getToggleState());

    Press (Track (0), Track (0).m_muteBtn, juce::ModifierKeys::altModifier);
    for (int t = 0; t < 3; ++t)
    {
        EXPECT_NE (m_score->GetTrack (t)->m_flags & CTrack::MUTE, 0) << t;
        EXPECT_TRUE (Track (t).m_muteBtn.getToggleState()) << t;
    }
}

// Solo pressed on a muted effect strip lights solo, puts mute out and lets
// the bus's output processor run again.
TEST_F (CBusComponentTest, SoloOnAMutedEffectStripMakesItAudible)
{
    AudioMode();
    CBusComponent& strip = Effect (0);
    CInsert* bus = strip.GetInsert();
    ASSERT_NE (bus, nullptr);
    auto* output = gAudioEngine->GetNodeProcessor (bus->m_outputNode);
    ASSERT_NE (output, nullptr);

    Press (strip, strip.m_muteBtn);
    EXPECT_TRUE (bus->m_mute);
    EXPECT_TRUE (output->isSuspended());

    Press (strip, strip.m_soloBtn);
    EXPECT_TRUE (strip.m_soloBtn.getToggleState());
    EXPECT_FALSE (strip.m_muteBtn.getToggleState());
    EXPECT_FALSE (bus->m_mute);
    EXPECT_FALSE (output->isSuspended());
}

// Two tracks on one instrument and output pair: in audio mode the second
// strip's controls are off and its bus muted (the sound is heard once); in
// MIDI mode its controls work but the bus stays muted.
TEST_F (CBusComponentTest, ASecondTrackOnTheSameInstrumentIsMuted)
{
    GiveInstrument (1, GiveInstrument (0));

    struct TCase
    {
        bool midi;
        bool enabled;
    };
    for (const TCase c : { TCase { false, false }, TCase { true, true } })
    {
        m_view->m_bMidiMode = c.midi;
        m_view->Layout();
        CBusComponent& strip = Track (1);
        EXPECT_EQ (strip.m_panKnob.isEnabled(), c.enabled) << c.midi;
        EXPECT_EQ (strip.m_gainFader.isEnabled(), c.enabled) << c.midi;
        EXPECT_EQ (strip.m_effectsPane.isEnabled(), c.enabled) << c.midi;
        EXPECT_EQ (strip.m_sends[3].isEnabled(), c.enabled) << c.midi;
        EXPECT_TRUE (TrackBus (1).m_mute) << c.midi;
        EXPECT_TRUE (strip.m_bBusMuted) << c.midi;
        EXPECT_FALSE (TrackBus (0).m_mute) << c.midi;
        EXPECT_TRUE (Track (0).m_gainFader.isEnabled()) << c.midi;
    }
}

// The send knobs' names and ranges follow the display of track and group
// strips.
TEST_F (CBusComponentTest, TheDisplayChangesTheSendNamesAndRanges)
{
    ASSERT_EQ (gAudioEngine->AddGroupBus(), 0);
    GiveInstrument (0);
    struct TCase
    {
        bool midi;
        const char* names[4];
        double low, high;
    };
    const TCase cases[] = {
        { true, { "Reverb", "Chorus", "Modulation", "Expression" }, -1.0, 127.0 },
        { false, { "Send 1", "Send 2", "Send 3", "Send 4" }, 0.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        m_view->m_bMidiMode = c.midi;
        m_view->Layout();
        for (CBusComponent* strip : { &Track (0), &Group (0) })
            for (int i = 0; i < 4; ++i)
            {
                const auto& send = strip->m_sends[(size_t) i];
                EXPECT_EQ (send.getName(), c.names[i]) << c.midi << i;
                EXPECT_EQ (send.getMinimum(), c.low) << c.midi << i;
                EXPECT_EQ (send.getMaximum(), c.high) << c.midi << i;
            }
    }
}

// In audio mode the fader drives the track bus's output processor: at half
// the processor's gain is 0.5 and the rendered tone is quieter by exactly
// the change of its level.
TEST_F (CBusComponentTest, AnAudioFaderAtHalfQuietsWhatIsHeard)
{
    GiveInstrument (0);
    for (int t = 1; t < 3; ++t)
        TrackBus (t).SetMute (true);
    AudioMode();
    CBusComponent& strip = Track (0);
    ASSERT_FALSE (strip.m_bMidiDisplay);
    ASSERT_NEAR (strip.m_gainFader.getValue(), 0.81, 1e-6);

    RenderPeak();
    const float before = RenderPeak();
    ASSERT_GT (before, 0.0f);
    strip.m_gainFader.setValue (0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (TrackBus (0).GetGain(), 0.5f);
    RenderPeak();
    const float after = RenderPeak();

    const double expected = std::pow (10.0, (COutputProcessor::GainToDecibels (0.5f) - COutputProcessor::GainToDecibels (0.81f)) / 20.0);
    EXPECT_NEAR (after / before, expected, 1e-3);
    EXPECT_LT (after, before);
}
