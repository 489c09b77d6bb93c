// A small effect for the tests: a stereo echo 100 ms late, fed back at its
// "Feedback" parameter, so that a click leaves a tail of repeats.

#include "TestPluginBase.h"

namespace
{
    class TestEchoProcessor final : public CTestPluginBase
    {
    public:
        TestEchoProcessor()
            : CTestPluginBase (BusesProperties()
                                   .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                   .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                               "feedback", "Feedback", 0.9f, 0.5f)
        {
        }

        const juce::String getName() const override { return "Staverly Test Echo"; }

        void prepareToPlay (double sampleRate, int) override
        {
            m_delay.setSize (2, juce::jmax (1, (int) (sampleRate * 0.1)));
            m_delay.clear();
            m_position = 0;
        }

        // Each sample leaves the input plus the delayed signal, which takes
        // in the input and its own repeat scaled by the feedback.
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            const float feedback = m_parameter->get();
            const int length = m_delay.getNumSamples();
            const int channels = juce::jmin (2, buffer.getNumChannels());
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                for (int channel = 0; channel < channels; ++channel)
                {
                    const float in = buffer.getSample (channel, i);
                    const float delayed = m_delay.getSample (channel, m_position);
                    m_delay.setSample (channel, m_position, in + delayed * feedback);
                    buffer.setSample (channel, i, in + delayed);
                }
                m_position = (m_position + 1) % length;
            }
        }

        double getTailLengthSeconds() const override { return 2.0; }
        bool acceptsMidi() const override { return false; }

    private:
        juce::AudioBuffer<float> m_delay;
        int m_position = 0;
    };
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestEchoProcessor();
}
