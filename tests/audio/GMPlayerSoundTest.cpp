#include "app/ProgramGlobals.h"
#include "audio/CGMCore.h"
#include "audio/CGMProcessor.h"
#include "support/GMSoundsFolder.h"
#include "support/SoundAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr int kRate = 44100;
    constexpr int kSoundBlock = 512;

    // The GM Player over the set-up's General MIDI bank linked in as
    // "GM Sounds", fed through addMidiEvent and rendered block by block.
    class GMPlayerSoundTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            if (TGMSoundsFolder::InstalledBank() == juce::File())
                GTEST_SKIP() << "the set-up's bank /usr/share/sounds/sf2/TimGM6mb.sf2 (timgm6mb-soundfont) is not installed";

            m_folder = std::make_unique<TGMSoundsFolder> (TGMSoundsFolder::InstalledBank());
            m_player = std::make_unique<CGMProcessor> (0);
            ASSERT_EQ (m_player->GetCore().GetBankResult(), 0);
            m_player->prepareToPlay (kRate, kSoundBlock);
        }

        void TearDown() override
        {
            m_player.reset();
            m_folder.reset();
            ResetProgramGlobals();
        }

        void Send (const juce::MidiMessage& message) { m_player->addMidiEvent (0, message, 0); }

        // Renders the seconds into m_left and m_right (replacing them).
        void Play (double seconds)
        {
            m_left.clear();
            m_right.clear();
            juce::AudioBuffer<float> buffer (2, kSoundBlock);
            juce::MidiBuffer midi;

            while (m_left.size() < static_cast<size_t> (seconds * kRate))
            {
                m_player->processBlock (buffer, midi);
                m_left.insert (m_left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kSoundBlock);
                m_right.insert (m_right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + kSoundBlock);
            }
        }

        static double Level (const std::vector<float>& samples)
        {
            return SoundAnalysis::DecibelsRms (samples, 0, samples.size());
        }

        // The level of the last tenth of a second.
        static double EndLevel (const std::vector<float>& samples)
        {
            return SoundAnalysis::DecibelsRms (samples, samples.size() - kRate / 10, kRate / 10);
        }

        std::unique_ptr<TGMSoundsFolder> m_folder;
        std::unique_ptr<CGMProcessor> m_player;
        std::vector<float> m_left, m_right;
    };
}

// A4 sounds at 440 Hz on piano, violin and flute; a full bend up with the
// bend range of 2 raises it by 199 cents (the bank's violin is tuned a
// little flat, so the bend is checked as a ratio, and on the piano as 493.9 Hz)
TEST_F (GMPlayerSoundTest, ProgramsPlayAtPitchAndBendMovesIt)
{
    for (const int program : { 0, 40, 73 })
    {
        SCOPED_TRACE ("program " + std::to_string (program));
        Send (juce::MidiMessage::programChange (1, program));
        Send (juce::MidiMessage::noteOn (1, 69, static_cast<juce::uint8> (100)));
        Play (1.0);
        const double straight = SoundAnalysis::Fundamental (m_left, 8000, kRate);
        EXPECT_NEAR (straight, 440.0, 4.4);
        EXPECT_GT (Level (m_left), -40.0);

        Send (juce::MidiMessage::pitchWheel (1, 16383));
        Play (1.0);
        const double bent = SoundAnalysis::Fundamental (m_left, 4000, kRate);
        EXPECT_NEAR (bent / straight, std::pow (2.0, 199.0 / 1200.0), 0.005);
        if (program == 0)
        {
            EXPECT_NEAR (bent, 493.9, 4.9);
        }

        Send (juce::MidiMessage::pitchWheel (1, 8192));
        Send (juce::MidiMessage::allSoundOff (1));
        Play (0.1);
    }
}

// volume 0 silences the part; pan hard right leaves the left output silent
// (the reverb send is off, so that no reverb reaches the left either)
TEST_F (GMPlayerSoundTest, VolumeAndPanShapeTheOutputs)
{
    Send (juce::MidiMessage::controllerEvent (1, 7, 0));
    Send (juce::MidiMessage::noteOn (1, 69, static_cast<juce::uint8> (100)));
    Play (1.0);
    EXPECT_LT (Level (m_left), -90.0);
    EXPECT_LT (Level (m_right), -90.0);

    Send (juce::MidiMessage::allSoundOff (1));
    Send (juce::MidiMessage::controllerEvent (1, 7, 100));
    Send (juce::MidiMessage::controllerEvent (1, 91, 0));
    Send (juce::MidiMessage::controllerEvent (1, 10, 127));
    Send (juce::MidiMessage::noteOn (1, 69, static_cast<juce::uint8> (100)));
    Play (1.0);
    EXPECT_LT (Level (m_left), -90.0);
    EXPECT_GT (Level (m_right), -40.0);
}

// the drum channel sounds, and a crash cymbal stops with All Notes Off and
// All Sound Off instead of ringing on
TEST_F (GMPlayerSoundTest, DrumsSoundAndStop)
{
    Send (juce::MidiMessage::noteOn (10, 42, static_cast<juce::uint8> (100)));
    Play (0.3);
    // the bank places the hi-hat right of centre
    EXPECT_GT (std::max (SoundAnalysis::DecibelsRms (m_left, 0, kRate / 20), SoundAnalysis::DecibelsRms (m_right, 0, kRate / 20)),
               -40.0)
        << "closed hi-hat";

    Send (juce::MidiMessage::noteOn (10, 49, static_cast<juce::uint8> (110)));
    Play (0.2);
    ASSERT_GT (Level (m_left), -40.0) << "crash cymbal";

    Send (juce::MidiMessage::allNotesOff (10));
    Send (juce::MidiMessage::allSoundOff (10));
    Play (1.5);
    EXPECT_LT (EndLevel (m_left), -90.0);
    EXPECT_LT (EndLevel (m_right), -90.0);
}

// a note-on of velocity 0 releases a piano note exactly as a note-off does
TEST_F (GMPlayerSoundTest, VelocityZeroReleasesAsANoteOff)
{
    CGMProcessor other (0);
    other.prepareToPlay (kRate, kSoundBlock);
    juce::AudioBuffer<float> mine (2, kSoundBlock), theirs (2, kSoundBlock);
    juce::MidiBuffer midi;
    int louder = 0;

    for (int block = 0; block < 2 * kRate / kSoundBlock; ++block)
    {
        if (block == 0)
        {
            Send (juce::MidiMessage::noteOn (1, 69, static_cast<juce::uint8> (100)));
            other.addMidiEvent (0, juce::MidiMessage::noteOn (1, 69, static_cast<juce::uint8> (100)), 0);
        }
        if (block == 40)
        {
            Send (juce::MidiMessage::noteOff (1, 69, static_cast<juce::uint8> (0)));
            other.addMidiEvent (0, juce::MidiMessage::noteOn (1, 69, static_cast<juce::uint8> (0)), 0);
        }

        m_player->processBlock (mine, midi);
        other.processBlock (theirs, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kSoundBlock; ++i)
                ASSERT_EQ (mine.getSample (c, i), theirs.getSample (c, i)) << block;
        louder += mine.getMagnitude (0, kSoundBlock) > 0.001f ? 1 : 0;
    }

    EXPECT_GT (louder, 40) << "the note sounded";
    EXPECT_LT (mine.getMagnitude (0, kSoundBlock), 0.001f) << "and was released";
}
