/*
 * Plays single notes through the wavetable voice manager with an installed sound bank and measures
 * the left channel for pitch, loudness and decay. One manager and one voice info serve all the
 * cases in turn, so each case starts from what the one before left. For each, the helper selects
 * the program, starts the note, renders, sends the note-off and renders on. The test then measures
 * the two parts.
 */
#include "synth/MSynVoiceInfo.h"
#include "synth/MSynVoicesWtbl.h"
#include "support/Sf2Builder.h"
#include "support/SoundAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
    constexpr int kSoundRate = 44100;

    // A note through the voice manager: the left output of seconds held,
    // then of the seconds after its note-off.
    struct TNoteTake
    {
        std::vector<float> held;
        std::vector<float> after;
    };

    TNoteTake PlayNote (MSynVoicesWtbl& manager, MSynVoiceInfo& info, int program, int key, double heldSeconds,
                        double afterSeconds)
    {
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns a take.
        EXPECT_EQ (manager.ProgramChange (&info, 0, 0, program), 0);
        info.key = key;
        info.velocity = 100;
        info.velocityAttenuation = 41;
        info.noteInstance = 0;
        manager.NoteOn (&info);

        TNoteTake take;
        std::vector<float> left (1024), right (1024);
        float* const outputs[] { left.data(), right.data() };

        for (auto* part : { &take.held, &take.after })
        {
            const auto total = static_cast<size_t> ((part == &take.held ? heldSeconds : afterSeconds) * kSoundRate);

            while (part->size() < total)
            {
                // The last block is cut to what remains: one second is 44100 samples, 43 blocks of
                // 1024 and one of 68. No block may exceed 1024, the length of both buffers.
                const int n = static_cast<int> (std::min<size_t> (1024, total - part->size()));
                manager.Render (outputs, n);
                part->insert (part->end(), left.begin(), left.begin() + n);
            }

            if (part == &take.held)
            {
                // Sent between the two passes, so the second one holds only sound rendered after
                // the note-off.
                info.noteInstance = 1;
                manager.MSynVoices::NoteOff (&info);
            }
        }

        return take;
    }
}

// Programs of the set-up's general MIDI bank sound at their pitch, loud
// enough, and die away (release and reverb tail) after note-off.
TEST (GeneralMidiSoundTest, InstalledBankPlaysAtPitchAndDiesAway)
{
    const std::string path = Sf2Builder::InstalledBankPath();

    if (path.empty())
        GTEST_SKIP() << "the set-up's bank /usr/share/sounds/sf2/TimGM6mb.sf2 (timgm6mb-soundfont) is not installed";

    MSynVoicesWtbl manager;
    ASSERT_EQ (manager.Init(), 0);
    ASSERT_EQ (manager.LoadBank (0, path.c_str()), 0);
    ASSERT_EQ (manager.SetSampleRate (static_cast<float> (kSoundRate)), 0);
    ASSERT_EQ (manager.SetBlockSize (1024), 0);

    MSynVoiceInfo info;
    info.busAttenuation = { 0, 0, 200, 960 };

    struct TSoundCase
    {
        int program, key;
        double hertz;
        bool tail;
    };

    const TSoundCase cases[] {
        { 0, 69, 440.0, true }, { 40, 69, 440.0, true }, { 73, 69, 440.0, true },
        { 0, 60, 261.63, false }, { 0, 72, 523.25, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("program " + std::to_string (c.program) + " key " + std::to_string (c.key));
        const auto take = PlayNote (manager, info, c.program, c.key, 1.0, c.tail ? 5.0 : 0.1);
        // One per cent of 440 Hz is 4.4 Hz, while a semitone is about six per cent, so a
        // neighbouring key fails.
        EXPECT_NEAR (SoundAnalysis::Fundamental (take.held, 8000, kSoundRate), c.hertz, c.hertz * 0.01);
        EXPECT_GT (SoundAnalysis::DecibelsRms (take.held, 0, take.held.size()), -40.0);

        if (c.tail)
        {
            // Measures only the last 4410 samples, the final tenth of the five seconds.
            EXPECT_LT (SoundAnalysis::DecibelsRms (take.after, take.after.size() - 4410, 4410), -90.0) << "silent within five seconds";
        }

        manager.KillAll (&info);
    }
}
