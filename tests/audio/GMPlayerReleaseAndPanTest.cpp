#include "app/ProgramGlobals.h"
#include "audio/CGMCore.h"
#include "audio/CGMProcessor.h"
#include "support/FluidSynthRender.h"
#include "support/GMSoundsFolder.h"
#include "support/MidiFileBytes.h"
#include "support/Sf2Builder.h"
#include "support/SoundAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// The GM Player's volume release and pan law, measured on rendered notes:
// the release falls at the bank's rate (960 cB over the release time, from
// wherever the envelope stands, whatever the note's own attenuation), and a
// note keeps its loudness wherever it is panned (constant power over the
// sum of the preset's pan and controller 10). The installed FluidSynth is
// the yardstick for the same notes on the same banks.
namespace GMPlayerReleaseAndPan
{
namespace
{
    constexpr int kNoteRate = 44100;
    constexpr int kNoteBlock = 512;

    using TStereo = FluidSynthRender::TStereo;

    // One note as it is played: controller 10 before it (-1 none), held for
    // the seconds, then rendered on to the total.
    struct TNote
    {
        int program = 0;
        int key = 60;
        int velocity = 127;
        int pan = -1;
        double held = 1.0;
        double total = 2.0;
    };

    // The built bank's sine (key 60 plays one period per 100 samples) with
    // the release, initial attenuation and preset pan generators.
    Sf2Builder::Bytes SineBankWith (int releaseTimecents, int attenuation, int presetPan)
    {
        Sf2Builder::TBank bank = Sf2Builder::SineBank();
        auto& instrument = bank.instruments[0].zones[0].gens;
        instrument.insert (instrument.begin(), { Sf2Builder::Gen (38, releaseTimecents), Sf2Builder::Gen (48, attenuation) });
        auto& preset = bank.presets[0].zones[0].gens;
        preset.insert (preset.begin(), Sf2Builder::Gen (17, presetPan));
        return bank.Build();
    }

    // The note through the GM Player over the bank, block by block; the
    // note-off falls on the first block boundary at or after the held time.
    TStereo RenderHere (const juce::File& bank, const TNote& note, size_t& noteOffSample)
    {
        TGMSoundsFolder folder (bank);
        CGMProcessor player (0);
        EXPECT_EQ (player.GetCore().GetBankResult(), 0);
        player.prepareToPlay (kNoteRate, kNoteBlock);

        player.addMidiEvent (0, juce::MidiMessage::controllerEvent (1, 91, 0), 0);
        player.addMidiEvent (0, juce::MidiMessage::controllerEvent (1, 93, 0), 0);
        player.addMidiEvent (0, juce::MidiMessage::programChange (1, note.program), 0);
        if (note.pan >= 0)
            player.addMidiEvent (0, juce::MidiMessage::controllerEvent (1, 10, note.pan), 0);
        player.addMidiEvent (0, juce::MidiMessage::noteOn (1, note.key, static_cast<juce::uint8> (note.velocity)), 0);

        TStereo sound;
        juce::AudioBuffer<float> buffer (2, kNoteBlock);
        juce::MidiBuffer midi;
        noteOffSample = 0;

        while (sound.left.size() < static_cast<size_t> (note.total * kNoteRate))
        {
            if (noteOffSample == 0 && sound.left.size() >= static_cast<size_t> (note.held * kNoteRate))
            {
                noteOffSample = sound.left.size();
                player.addMidiEvent (0, juce::MidiMessage::noteOff (1, note.key), 0);
            }

            player.processBlock (buffer, midi);
            sound.left.insert (sound.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kNoteBlock);
            sound.right.insert (sound.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + kNoteBlock);
        }

        return sound;
    }

    // The same events as a MIDI file (480 per quarter at 120 beats a
    // minute: 960 ticks a second), with a last controller at the total so
    // that the file lasts until then.
    std::vector<std::uint8_t> NoteFile (const TNote& note)
    {
        const auto held = static_cast<std::uint32_t> (std::lround (note.held * 960.0));
        const auto rest = static_cast<std::uint32_t> (std::lround ((note.total - note.held) * 960.0));
        TMidiTrackBytes track;
        track.Event (0, { 0xB0, 91, 0 }).Event (0, { 0xB0, 93, 0 }).Event (0, { 0xC0, note.program });
        if (note.pan >= 0)
            track.Event (0, { 0xB0, 10, note.pan });
        track.NoteOn (0, 0, note.key, note.velocity).NoteOff (held, 0, note.key).Event (rest, { 0xB0, 3, 0 }).End();
        return MidiFileBytes (0, 480, { track });
    }

    // Power of both channels over the samples, in dB.
    double SumLevel (const TStereo& sound, size_t from, size_t count)
    {
        const double left = std::pow (10.0, SoundAnalysis::DecibelsRms (sound.left, from, count) / 10.0);
        const double right = std::pow (10.0, SoundAnalysis::DecibelsRms (sound.right, from, count) / 10.0);
        return 10.0 * std::log10 (left + right + 1e-30);
    }

    // Seconds from the note-off until the level of a window first falls
    // 40 dB under the level of the tenth of a second before the note-off;
    // -1 when it never does.
    double ReleaseToMinus40 (const TStereo& sound, size_t noteOff, size_t window)
    {
        const double held = SumLevel (sound, noteOff - kNoteRate / 10, kNoteRate / 10);

        for (size_t at = noteOff; at + window <= sound.left.size(); at += window)
            if (SumLevel (sound, at, window) < held - 40.0)
                return static_cast<double> (at + window - noteOff) / kNoteRate;

        return -1.0;
    }

    // Where a held note sits: each side's level and their power sum, in dB.
    struct TPlacement
    {
        double left, right, sum;
    };

    TPlacement Placement (const TStereo& sound, double from, double to)
    {
        const auto first = static_cast<size_t> (from * kNoteRate);
        const auto count = static_cast<size_t> ((to - from) * kNoteRate);
        return { SoundAnalysis::DecibelsRms (sound.left, first, count), SoundAnalysis::DecibelsRms (sound.right, first, count),
                 SumLevel (sound, first, count) };
    }

    class GMPlayerReleaseAndPanTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The release cases on the built bank: release generator, initial
    // attenuation generator (0.1 dB steps as banks write it) and velocity.
    struct TReleaseCase
    {
        int timecents;
        int attenuation;
        int velocity;
    };

    const TReleaseCase kReleaseCases[] {
        { -2400, 0, 127 },    // 0.25 s
        { -1200, 0, 127 },    // 0.5 s
        { 0, 0, 127 },        // 1 s
        { 0, 600, 80 },       // 1 s on a note already 60 dB + the velocity's attenuation down
        { 1200, 300, 100 },   // 2 s
    };

    // The pan cases: the preset's pan generator (-500 left .. 500 right)
    // and controller 10, and where their sum places the note.
    struct TPanCase
    {
        int presetPan;
        int controller;
        int position;
    };

    const TPanCase kPanCases[] {
        { 0, 64, 0 }, { 0, 0, -500 }, { 0, 127, 500 },
        { -500, 64, -500 }, { -500, 0, -500 }, { -500, 127, 0 },
        { 500, 64, 500 }, { 500, 0, 0 }, { 500, 127, 500 },
        { 250, 64, 250 },
    };

    // The constant-power balance of a position, left minus right, in dB.
    double ExpectedBalance (int position)
    {
        const double angle = (position + 500) / 1000.0 * juce::MathConstants<double>::halfPi;
        return 20.0 * std::log10 (std::cos (angle) / std::sin (angle));
    }
}

// a released note falls 40 dB in 400/960 of the bank's release time (the
// envelope falls 960 cB over that time), measured from the level it held:
// the note's own attenuation (initial attenuation, velocity) neither
// speeds nor shortens it
TEST_F (GMPlayerReleaseAndPanTest, ReleaseFallsAtTheBanksRate)
{
    for (const auto& c : kReleaseCases)
    {
        SCOPED_TRACE ("release " + std::to_string (c.timecents) + " tc, attenuation " + std::to_string (c.attenuation)
                      + ", velocity " + std::to_string (c.velocity));
        const Sf2Builder::TTempFile bank (SineBankWith (c.timecents, c.attenuation, 0));
        const double expected = 400.0 / 960.0 * std::pow (2.0, c.timecents / 1200.0);
        size_t noteOff = 0;
        const TStereo sound = RenderHere (juce::File (bank.Path()), { 0, 60, c.velocity, -1, 0.5, 0.7 + 1.2 * expected }, noteOff);
        EXPECT_NEAR (ReleaseToMinus40 (sound, noteOff, 100), expected, 0.05 * expected);
    }
}

// wherever a note is panned its power stays within 0.5 dB of the centred
// note's, the far side of a hard pan is silent, and the preset's pan and
// controller 10 add as positions (a preset panned left, moved right by the
// controller, sounds in the centre)
TEST_F (GMPlayerReleaseAndPanTest, PanKeepsThePowerOfTheSummedPosition)
{
    double centre = 0.0;

    for (const auto& c : kPanCases)
    {
        SCOPED_TRACE ("preset pan " + std::to_string (c.presetPan) + ", controller 10 = " + std::to_string (c.controller));
        const Sf2Builder::TTempFile bank (SineBankWith (-12000, 0, c.presetPan));
        size_t noteOff = 0;
        const TPlacement at = Placement (RenderHere (juce::File (bank.Path()), { 0, 60, 127, c.controller, 1.0, 1.0 }, noteOff),
                                         0.2, 0.9);
        if (c.position == 0 && c.presetPan == 0)
            centre = at.sum;

        EXPECT_NEAR (at.sum, centre, 0.5);
        if (c.position == -500)
            EXPECT_LT (at.right, -90.0);
        else if (c.position == 500)
            EXPECT_LT (at.left, -90.0);
        else
            EXPECT_NEAR (at.left - at.right, ExpectedBalance (c.position), 0.5);
    }
}

// FluidSynth plays the built bank's notes with the same release times
// (within 10 %) and the same placements: its centred and panned sums within
// 0.5 dB of each other as ours, its far side at least 30 dB down where ours
// is, the same balance elsewhere (within 1 dB)
TEST_F (GMPlayerReleaseAndPanTest, BuiltBankMatchesFluidSynth)
{
    if (FluidSynthRender::ProgramPath().empty())
        GTEST_SKIP() << "FluidSynth (/usr/bin/fluidsynth, package fluidsynth) is not installed";

    for (const auto& c : kReleaseCases)
    {
        SCOPED_TRACE ("release " + std::to_string (c.timecents) + " tc, attenuation " + std::to_string (c.attenuation));
        const Sf2Builder::TTempFile bank (SineBankWith (c.timecents, c.attenuation, 0));
        const TNote note { 0, 60, c.velocity, -1, 0.5, 0.7 + 1.2 * 400.0 / 960.0 * std::pow (2.0, c.timecents / 1200.0) };
        size_t noteOff = 0;
        const TStereo mine = RenderHere (juce::File (bank.Path()), note, noteOff);
        const double ours = ReleaseToMinus40 (mine, noteOff, 100);
        std::string error;
        const TStereo theirs = FluidSynthRender::Render (juce::File (bank.Path()), NoteFile (note), error);
        ASSERT_TRUE (error.empty()) << error;
        const double yardstick = ReleaseToMinus40 (theirs, static_cast<size_t> (note.held * kNoteRate), 100);
        EXPECT_NEAR (ours, yardstick, 0.1 * yardstick) << "ours " << ours << " s, FluidSynth " << yardstick << " s";
    }

    double ourCentre = 0.0, theirCentre = 0.0;

    for (const auto& c : kPanCases)
    {
        SCOPED_TRACE ("preset pan " + std::to_string (c.presetPan) + ", controller 10 = " + std::to_string (c.controller));
        const Sf2Builder::TTempFile bank (SineBankWith (-12000, 0, c.presetPan));
        const TNote note { 0, 60, 127, c.controller, 1.0, 1.0 };
        size_t noteOff = 0;
        const TPlacement ours = Placement (RenderHere (juce::File (bank.Path()), note, noteOff), 0.2, 0.9);
        std::string error;
        const TPlacement theirs = Placement (FluidSynthRender::Render (juce::File (bank.Path()), NoteFile (note), error), 0.2, 0.9);
        ASSERT_TRUE (error.empty()) << error;

        if (c.position == 0 && c.presetPan == 0)
        {
            ourCentre = ours.sum;
            theirCentre = theirs.sum;
        }

        EXPECT_NEAR (ours.sum - ourCentre, theirs.sum - theirCentre, 0.5);
        if (std::abs (c.position) == 500)
        {
            const bool left = c.position < 0;
            EXPECT_LT ((left ? ours.right - ours.left : ours.left - ours.right), -30.0);
            EXPECT_LT ((left ? theirs.right - theirs.left : theirs.left - theirs.right), -30.0);
        }
        else
        {
            EXPECT_NEAR (ours.left - ours.right, theirs.left - theirs.right, 1.0);
        }
    }
}

// on the installed General MIDI banks, the strings' A2 and the piano's
// middle C fall to -40 dB within 10 % of FluidSynth's time, and panning
// either hard left or right changes its power by what it changes
// FluidSynth's (within 0.5 dB)
TEST_F (GMPlayerReleaseAndPanTest, InstalledBanksMatchFluidSynth)
{
    if (FluidSynthRender::ProgramPath().empty())
        GTEST_SKIP() << "FluidSynth (/usr/bin/fluidsynth, package fluidsynth) is not installed";

    std::vector<juce::File> banks;
    for (const char* path : { "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2" })
        if (juce::File (path).existsAsFile())
            banks.emplace_back (path);
    if (banks.empty())
        GTEST_SKIP() << "no General MIDI bank in /usr/share/sounds/sf2 (timgm6mb-soundfont, fluid-soundfont-gm)";

    struct TVoiceCase
    {
        const char* name;
        int program;
        int key;
    };

    for (const auto& bank : banks)
    {
        for (const TVoiceCase v : { TVoiceCase { "strings A2", 48, 45 }, TVoiceCase { "piano C4", 0, 60 } })
        {
            SCOPED_TRACE (bank.getFileName().toStdString() + ", " + v.name);
            const TNote held { v.program, v.key, 100, -1, 1.0, 3.5 };
            size_t noteOff = 0;
            const TStereo played = RenderHere (bank, held, noteOff);
            const double ours = ReleaseToMinus40 (played, noteOff, kNoteRate / 100);
            std::string error;
            const TStereo theirs = FluidSynthRender::Render (bank, NoteFile (held), error);
            ASSERT_TRUE (error.empty()) << error;
            const double yardstick = ReleaseToMinus40 (theirs, static_cast<size_t> (held.held * kNoteRate), kNoteRate / 100);
            EXPECT_NEAR (ours, yardstick, 0.1 * yardstick) << "ours " << ours << " s, FluidSynth " << yardstick << " s";

            std::vector<TPlacement> mine, fluid;
            for (const int controller : { 64, 0, 127 })
            {
                const TNote note { v.program, v.key, 100, controller, 0.6, 0.6 };
                mine.push_back (Placement (RenderHere (bank, note, noteOff), 0.1, 0.5));
                fluid.push_back (Placement (FluidSynthRender::Render (bank, NoteFile (note), error), 0.1, 0.5));
                ASSERT_TRUE (error.empty()) << error;
            }

            for (size_t side = 1; side < 3; ++side)
            {
                EXPECT_NEAR (mine[side].sum - mine[0].sum, fluid[side].sum - fluid[0].sum, 0.5)
                    << "controller 10 = " << (side == 1 ? 0 : 127) << ": ours " << mine[side].left << " / " << mine[side].right
                    << " dB, FluidSynth " << fluid[side].left << " / " << fluid[side].right << " dB";
            }
        }
    }
}
}
