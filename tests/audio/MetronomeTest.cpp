// The metronome's counters: where the clicks fall in a bar, which are
// accented, when a click ends, and that a bar or beat length of 0 or less
// clicks never and a silent click never ends again.

#include "app/ProgramGlobals.h"
#include "audio/Metronome.h"
#include "audio/SynthAudioSource.h"
#include "prefs/TPrefs.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // (tick, status, note, velocity) of a queued click message.
    using TClick = std::vector<int>;

    class MetronomeTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CreateMetronome();
            gPrefs.m_accentedPitch = 80;
            gPrefs.m_accentedChannel = 9;
            gPrefs.m_accentedDuration = 60;
            gPrefs.m_unaccentedPitch = 74;
            gPrefs.m_unaccentedChannel = 9;
            gPrefs.m_unaccentedDuration = 60;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // Runs the ticks, each one's queued messages taken at once.
        static std::vector<TClick> Run (int ticks)
        {
            std::vector<TClick> clicks;
            for (int tick = 0; tick < ticks; ++tick)
            {
                MetronomeTick();
                Take (clicks, tick);
            }
            return clicks;
        }

        // The messages queued now, as heard at that tick.
        static void Take (std::vector<TClick>& clicks, int tick)
        {
            juce::MidiBuffer block;
            GetMetronomeSource()->TakeBlockOfMessages (block, 512);
            for (const auto meta : block)
            {
                const auto message = meta.getMessage();
                clicks.push_back ({ tick, message.getRawData()[0], message.getNoteNumber(), message.getVelocity() });
            }
        }

        // Only the note-ons.
        static std::vector<TClick> NoteOns (const std::vector<TClick>& clicks)
        {
            std::vector<TClick> ons;
            for (const TClick& click : clicks)
                if (click[1] == 0x99)
                    ons.push_back (click);
            return ons;
        }
    };

    // 4/4 at 480 ticks a beat from the bar start: accented on 0 and 1920,
    // plain between, each click ended 60 ticks on; from tick 720 the first
    // click, plain, comes 240 ticks later.
    TEST_F (MetronomeTest, ClicksFallOnTheBeatsAndAccentTheBar)
    {
        SetMetronome (1920, 480, 0);
        const auto clicks = Run (1921);
        EXPECT_EQ (NoteOns (clicks), (std::vector<TClick> { { 0, 0x99, 80, 127 }, { 480, 0x99, 74, 127 },
                                                            { 960, 0x99, 74, 127 }, { 1440, 0x99, 74, 127 },
                                                            { 1920, 0x99, 80, 127 } }));
        ASSERT_GE (clicks.size(), 2u);
        EXPECT_EQ (clicks[1], (TClick { 60, 0x89, 80, 0 }));
        EXPECT_EQ (clicks.size(), 9u);

        SetMetronome (1920, 480, 720);
        EXPECT_EQ (gMetronome.tickInBeat, 240);
        const auto later = NoteOns (Run (241));
        EXPECT_EQ (later, (std::vector<TClick> { { 240, 0x99, 74, 127 } }));
    }

    // A click longer than the beat is cut by the next beat's click; setting
    // the metronome silences a sounding click.
    TEST_F (MetronomeTest, ALongClickEndsAtTheNextBeat)
    {
        gPrefs.m_accentedDuration = 600;
        SetMetronome (1920, 480, 0);
        const auto clicks = Run (481);
        EXPECT_EQ (clicks, (std::vector<TClick> { { 0, 0x99, 80, 127 }, { 480, 0x89, 80, 0 }, { 480, 0x99, 74, 127 } }));

        std::vector<TClick> silenced;
        SetMetronome (1920, 480, 0);
        Take (silenced, 0);
        EXPECT_EQ (silenced, (std::vector<TClick> { { 0, 0x89, 74, 0 } }));
        EXPECT_EQ (gMetronome.clickTicksLeft, 0);
    }

    // A silent click is not counted down: over 100000 ticks of long bars
    // every note-off follows its own click 60 ticks on, and the count never
    // goes below 0. Bar or beat lengths of 0 or less give no click and no
    // division by zero.
    TEST_F (MetronomeTest, NoClickMeansNoNoteOff)
    {
        SetMetronome (32000, 32000, 1);
        std::vector<TClick> clicks;
        for (int tick = 0; tick < 100000; ++tick)
        {
            MetronomeTick();
            Take (clicks, tick);
            ASSERT_GE (gMetronome.clickTicksLeft, 0) << tick;
        }
        EXPECT_EQ (clicks, (std::vector<TClick> { { 31999, 0x99, 80, 127 }, { 32059, 0x89, 80, 0 },
                                                  { 63999, 0x99, 80, 127 }, { 64059, 0x89, 80, 0 },
                                                  { 95999, 0x99, 80, 127 }, { 96059, 0x89, 80, 0 } }));

        const int lengths[][2] = { { 1920, 0 }, { 0, 480 }, { -1920, 480 }, { 1920, -480 } };
        for (const auto& length : lengths)
        {
            SetMetronome (length[0], length[1], 100);
            EXPECT_TRUE (Run (2000).empty()) << length[0] << " " << length[1];
        }
    }

    // The engine's metronome exists from its construction with the click
    // sound; the reset takes it away.
    TEST_F (MetronomeTest, CreateLoadsTheClickAndResetDestroys)
    {
        ASSERT_NE (GetMetronomeSource(), nullptr);
        EXPECT_EQ (GetMetronomeSource()->GetNumSounds(), 1);
        EXPECT_EQ (GetMetronomeSource()->GetSynth().getNumVoices(), 4);
        ResetMetronome();
        EXPECT_EQ (GetMetronomeSource(), nullptr);
        SetMetronome (1920, 480, 0);
        MetronomeTick();   // no source: the counters run, nothing sounds
        EXPECT_EQ (gMetronome.tickInBar, 1);
    }
}
