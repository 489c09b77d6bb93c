#include "app/ProgramGlobals.h"
#include "audio/CGMCore.h"
#include "audio/CGMProcessor.h"
#include "synth/MSynVoice.h"
#include "synth/MSynVoiceInfo.h"
#include "support/GMSoundsFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// Where in the block a note starts and how loud the player may get, on the
// set-up's General MIDI bank.

namespace
{
    constexpr int kRenderRate = 44100;
    constexpr int kRenderBlock = 512;

    using TTimedEvents = std::vector<std::pair<juce::MidiMessage, int>>;   // message, sample from the start

    // A fresh GM Player over the set-up's bank, prepared for blocks of 512.
    class GMPlayerRenderTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            if (TGMSoundsFolder::InstalledBank() == juce::File())
                GTEST_SKIP() << "the set-up's bank /usr/share/sounds/sf2/TimGM6mb.sf2 (timgm6mb-soundfont) is not installed";

            m_folder = std::make_unique<TGMSoundsFolder> (TGMSoundsFolder::InstalledBank());
        }

        void TearDown() override
        {
            m_folder.reset();
            ResetProgramGlobals();
        }

        static std::unique_ptr<CGMProcessor> NewPlayer()
        {
            auto player = std::make_unique<CGMProcessor> (0);
            EXPECT_EQ (player->GetCore().GetBankResult(), 0);
            player->prepareToPlay (kRenderRate, kRenderBlock);
            return player;
        }

        // Renders the samples in blocks of 512, each event queued for the
        // block it falls in at its place there; the left output, then the
        // right, one after the other per block joined into two tracks.
        static std::pair<std::vector<float>, std::vector<float>> Play (CGMProcessor& player, const TTimedEvents& events,
                                                                      int samples)
        {
            std::vector<float> left, right;
            juce::AudioBuffer<float> buffer (2, kRenderBlock);
            juce::MidiBuffer midi;

            for (int start = 0; start < samples; start += kRenderBlock)
            {
                for (const auto& [message, at] : events)
                    if (at >= start && at < start + kRenderBlock)
                        player.addMidiEvent (0, message, at - start);

                player.processBlock (buffer, midi);
                left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kRenderBlock);
                right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + kRenderBlock);
            }

            return { left, right };
        }

        // The first sample louder than -60 dBFS, or -1.
        static int Onset (const std::vector<float>& samples)
        {
            const auto found = std::find_if (samples.begin(), samples.end(), [] (float s) { return std::abs (s) > 0.001f; });
            return found == samples.end() ? -1 : static_cast<int> (found - samples.begin());
        }

        static float Peak (const std::vector<float>& samples)
        {
            float peak = 0.0f;
            for (const float s : samples)
                peak = std::max (peak, std::abs (s));
            return peak;
        }

        // A chord of count keys from key 36 up on one part at full volume
        // and velocity, with the program.
        static TTimedEvents Chord (int program, int count)
        {
            TTimedEvents events { { juce::MidiMessage::programChange (1, program), 0 },
                             { juce::MidiMessage::controllerEvent (1, 7, 127), 0 },
                             { juce::MidiMessage::controllerEvent (1, 11, 127), 0 } };
            for (int k = 0; k < count; ++k)
                events.push_back ({ juce::MidiMessage::noteOn (1, 36 + k, static_cast<juce::uint8> (127)), 0 });
            return events;
        }

        std::unique_ptr<TGMSoundsFolder> m_folder;
    };
}

// a note-on placed anywhere in a block starts its sound at that sample, as
// far from it as the same note started at the very first sample
TEST_F (GMPlayerRenderTest, NoteSoundsAtItsSampleInTheBlock)
{
    const auto piano = juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100));
    const int attack = Onset (Play (*NewPlayer(), { { piano, 0 } }, kRenderBlock).first);
    ASSERT_GE (attack, 0);
    ASSERT_LT (attack, 256) << "the piano's attack starts at once";

    for (const int at : { 1, 300, 511, kRenderBlock + 300, 3 * kRenderBlock + 17 })
    {
        SCOPED_TRACE ("note-on at sample " + std::to_string (at));
        const auto [left, right] = Play (*NewPlayer(), { { piano, at } }, 4 * kRenderBlock);
        EXPECT_NEAR (Onset (left), at + attack, 2);
        EXPECT_NEAR (Onset (right), at + attack, 2);
    }
}

// a note released inside the block it starts in still sounds from its
// note-on to its note-off and then dies away; a note-off is heard where it
// falls, not at the start of its block
TEST_F (GMPlayerRenderTest, NoteOffTakesEffectAtItsSample)
{
    const auto on = juce::MidiMessage::noteOn (1, 72, static_cast<juce::uint8> (110));
    const auto off = juce::MidiMessage::noteOff (1, 72, static_cast<juce::uint8> (0));
    const auto programme = juce::MidiMessage::programChange (1, 19);   // organ: no decay of its own

    const auto held = Play (*NewPlayer(), { { programme, 0 }, { on, 0 } }, 8 * kRenderBlock).first;
    const int attack = Onset (held);
    ASSERT_GE (attack, 0);
    ASSERT_LT (attack, 300);

    const auto shortNote = Play (*NewPlayer(), { { programme, 0 }, { on, 40 }, { off, 500 } }, 4 * kRenderBlock).first;
    EXPECT_NEAR (Onset (shortNote), 40 + attack, 2);
    EXPECT_GT (Peak ({ shortNote.begin() + 40 + attack, shortNote.begin() + 500 }), 0.01f) << "it sounds until its note-off";

    // The same organ note held over, released at 300 of the third block:
    // until then it is as loud as one never released, and it fades after.
    const int release = 2 * kRenderBlock + 300;
    const auto released = Play (*NewPlayer(), { { programme, 0 }, { on, 0 }, { off, release } }, 8 * kRenderBlock).first;
    for (int i = 0; i < release; ++i)
        ASSERT_EQ (released[static_cast<size_t> (i)], held[static_cast<size_t> (i)]) << "sample " << i;
    EXPECT_NE (std::vector<float> (released.begin() + release, released.begin() + release + 64),
               std::vector<float> (held.begin() + release, held.begin() + release + 64));
    EXPECT_LT (Peak ({ released.end() - kRenderBlock, released.end() }), 0.5f * Peak ({ held.end() - kRenderBlock, held.end() }));
}

// the largest chords a part can play, at full volume and velocity, never
// pass full scale on either output
TEST_F (GMPlayerRenderTest, FullChordsStayWithinFullScale)
{
    for (const auto& [program, keys] : { std::pair { 19, 32 }, std::pair { 19, 64 }, std::pair { 48, 64 }, std::pair { 0, 64 } })
    {
        SCOPED_TRACE ("program " + std::to_string (program) + ", " + std::to_string (keys) + " keys");
        const auto [left, right] = Play (*NewPlayer(), Chord (program, keys), 2 * kRenderRate);
        EXPECT_LE (Peak (left), 1.0f);
        EXPECT_LE (Peak (right), 1.0f);
        EXPECT_GT (Peak (left), 0.5f) << "the chord is loud";
    }
}

// a single note keeps the level it always had: twice the voice pool's
// render of the same note, sample for sample
TEST_F (GMPlayerRenderTest, SingleNoteKeepsItsLevel)
{
    for (const int program : { 0, 19, 48, 73 })
    {
        SCOPED_TRACE ("program " + std::to_string (program));
        const TTimedEvents events { { juce::MidiMessage::programChange (1, program), 0 },
                               { juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (127)), 0 } };
        const auto played = Play (*NewPlayer(), events, kRenderRate / 2).first;

        CGMCore core;
        core.SetSampleRate (static_cast<float> (kRenderRate));
        core.SetBlockSize (kRenderBlock);
        for (const auto& event : events)
        {
            const juce::MidiMessage& message = event.first;
            const std::uint8_t bytes[] { message.getRawData()[1], static_cast<std::uint8_t> (message.getRawDataSize() > 2 ? message.getRawData()[2] : 0), 0 };
            TMidMessage shortMessage;
            shortMessage.status = message.getRawData()[0];
            shortMessage.data = bytes;
            core.ShortMsg (shortMessage);
        }

        std::vector<float> left (played.size()), right (played.size());
        float* outputs[] { left.data(), right.data() };
        for (size_t done = 0; done < left.size(); done += kRenderBlock)
        {
            float* block[] { outputs[0] + done, outputs[1] + done };
            core.Render (block, kRenderBlock);
        }

        const float pool = 2.0f * Peak (left);
        ASSERT_GT (pool, 0.05f);
        EXPECT_NEAR (20.0 * std::log10 (Peak (played) / pool), 0.0, 0.5);
    }
}

// string chords of 32 keys on one part after another until they ask for at
// least 168 voices: every key of every chord keeps a voice (none stolen)
// and the chords sound together
TEST_F (GMPlayerRenderTest, FullStringChordsStealNoVoice)
{
    auto player = NewPlayer();
    CGMCore& core = player->GetCore();
    const auto send = [&core] (int status, int first, int second)
    {
        const std::uint8_t bytes[] { static_cast<std::uint8_t> (first), static_cast<std::uint8_t> (second), 0 };
        TMidMessage message;
        message.status = static_cast<std::uint8_t> (status);
        message.data = bytes;
        core.ShortMsg (message);
    };

    int channels = 0;
    for (; channels < 8 && core.GetActiveList().count < 168; ++channels)
    {
        send (0xC0 | channels, 48 + channels % 4, 0);
        for (int key = 36; key < 68; ++key)
            send (0x90 | channels, key, 100);
    }
    ASSERT_GE (core.GetActiveList().count, 168) << "over " << channels << " parts";
    Play (*player, {}, kRenderBlock);

    for (int channel = 0; channel < channels; ++channel)
        for (int key = 36; key < 68; ++key)
        {
            bool sounding = false;
            for (int p = 0; p < core.GetActiveList().count && ! sounding; ++p)
            {
                const MSynVoice& voice = *core.GetVoice (core.GetActiveList().At (p));
                sounding = voice.GetKey() == key && voice.GetOwner() != nullptr && voice.GetOwner()->channel == channel;
            }
            EXPECT_TRUE (sounding) << "channel " << channel << " key " << key;
        }
}
