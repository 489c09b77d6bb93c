// A track put on the in-tree VST3 instrument through the track view's
// device menu, the instrument's one parameter turned, the score saved
// through File > Save As, closed and opened again: the track plays on the
// instrument again (its node takes the track's notes) with the parameter
// as it was saved.

#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/CMidiReceiver.h"
#include "audio/CPluginNode.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/TestAudioEngine.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    class PluginTrackFileScenariosTest : public ProgramFixture
    {
    protected:
        // The instrument's one parameter on the node the first track plays.
        static juce::AudioProcessorParameter* TrackParameter()
        {
            CScore* score = Score();
            if (score == nullptr || score->GetNumTracks() == 0)
                return nullptr;
            juce::AudioProcessor* node = gAudioEngine->GetNodeProcessor (score->GetTrack (0)->GetVoicePluginIndex());
            if (auto* hosted = dynamic_cast<CPluginNode*> (node))
                node = &hosted->GetPlugin();
            return node != nullptr && ! node->getParameters().isEmpty() ? node->getParameters()[0] : nullptr;
        }
    };
}

TEST_F (PluginTrackFileScenariosTest, ATrackOnAVst3InstrumentReopensOnItWithItsState)
{
    juce::PluginDescription synth;
    ASSERT_TRUE (TestAudioEngine::ReadTestSynth (synth));
    gAudioEngine->GetPluginList().addType (synth);

    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (PlayTrackOnPlugin (0, synth));
    juce::AudioProcessorParameter* parameter = TrackParameter();
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (0.25f);
    const float turned = parameter->getValue();

    const auto file = m_root.getChildFile ("On the synth.stvx");
    ASSERT_TRUE (SaveAsCloseAndOpen (file));

    CTrack& track = *Score()->GetTrack (0);
    juce::String name;
    EXPECT_TRUE (track.GetSoundName (name, false).contains (synth.name)) << "the track plays on " << name;
    juce::AudioProcessor* node = gAudioEngine->GetNodeProcessor (track.GetVoicePluginIndex());
    ASSERT_NE (node, nullptr) << "the track's node is back";
    EXPECT_NE (dynamic_cast<CMidiReceiver*> (node), nullptr) << "the node takes the track's notes";
    parameter = TrackParameter();
    ASSERT_NE (parameter, nullptr);
    EXPECT_FLOAT_EQ (parameter->getValue(), turned) << "the instrument's state is back";
}
