// A small instrument for the tests: a sine for every held note of its first
// MIDI input, louder the higher the velocity, scaled by its "Level"
// parameter. It has no editor of its own.

#include "TestPluginBase.h"

#include <array>
#include <cmath>

namespace
{
    // Turns MIDI into sound by cutting each block at its events. processBlock renders the stretch
    // before an event, then applies the event to the table of velocities, so a change is heard
    // from its own sample on. Render adds one sine per sounding note into the buffer. Phases and
    // velocities live in the object, so held notes run on smoothly from block to block until
    // prepareToPlay clears them.
    class TestSynthProcessor final : public CTestPluginBase
    {
    public:
        TestSynthProcessor()
            : CTestPluginBase (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                               "level", "Level", 1.0f, 0.8f)
        {
        }

        const juce::String getName() const override { return "Staverly Test Synth"; }
        void prepareToPlay (double sampleRate, int) override { m_rate = sampleRate; m_phase.fill (0.0); m_velocity.fill (0.0f); }

        // Notes switch their sine on and off at their sample; the sines are
        // summed between events.
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
        {
            // Render only adds, so old contents would otherwise stay in the output.
            buffer.clear();
            int start = 0;
            for (const auto event : midi)
            {
                // With events at samples 0 and 100, this renders nothing, then samples 0 to 99;
                // events sharing a position give an empty range.
                Render (buffer, start, event.samplePosition);
                start = event.samplePosition;
                const auto message = event.getMessage();
                // JUCE reports a note-on of velocity 0 as a note-off, so it takes the second
                // branch.
                if (message.isNoteOn())
                    m_velocity[(size_t) message.getNoteNumber()] = message.getFloatVelocity();
                else if (message.isNoteOff())
                    m_velocity[(size_t) message.getNoteNumber()] = 0.0f;
                else if (message.isAllNotesOff() || message.isAllSoundOff())
                    m_velocity.fill (0.0f);
            }
            Render (buffer, start, buffer.getNumSamples());
        }

        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return true; }

    private:
        void Render (juce::AudioBuffer<float>& buffer, int from, int to)
        {
            // At level 0.5 a full-velocity note peaks at 0.1.
            const float level = m_parameter->get() * 0.2f;
            for (size_t note = 0; note < m_velocity.size(); ++note)
            {
                if (m_velocity[note] <= 0.0f)
                    continue;
                // Radians per sample: note 69 is 440 Hz, about 0.0627 at 44100.
                const double step = juce::MathConstants<double>::twoPi
                                  * juce::MidiMessage::getMidiNoteInHertz ((int) note) / m_rate;
                for (int i = from; i < to; ++i)
                {
                    const float sample = (float) std::sin (m_phase[note]) * m_velocity[note] * level;
                    m_phase[note] += step;
                    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                        buffer.addSample (channel, i, sample);
                }
            }
        }

        double m_rate = 44100.0;
        std::array<double, 128> m_phase {};
        // Indexed by note number alone, so the same note on two MIDI channels shares one entry;
        // zero means silent.
        std::array<float, 128> m_velocity {};
    };
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The caller takes ownership.
    return new TestSynthProcessor();
}
