// A track put on the in-tree VST3 instrument through the track view's
// device menu, the instrument's one parameter turned, the score saved
// through File > Save As, closed and opened again: the track plays on the
// instrument again (its node takes the track's notes) with the parameter
// as it was saved.

#include "app/CMainView.h"
#include "app/CTrackViewContainer.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/CMidiReceiver.h"
#include "audio/CPluginNode.h"
#include "audio/PluginMenus.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "ui/graphic/CTrackList.h"
#include "ui/graphic/CTrackListCell.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace TestEnvironment
{
    extern const char* const gTestSynthVst3;
}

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
    juce::VST3PluginFormat vst3;
    juce::OwnedArray<juce::PluginDescription> found;
    vst3.findAllTypesForFile (found, TestEnvironment::gTestSynthVst3);
    ASSERT_EQ (found.size(), 1);
    const juce::String synth = found[0]->name;
    gAudioEngine->GetPluginList().addType (*found[0]);

    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CTrackViewContainer& view = gMainView->GetTrackViewContainer();
    ASSERT_TRUE (RunLoopUntil ([&view] { return view.m_list.GetCell (0).isShowing(); }));
    int chosen = 0;
    gPluginMenuLinks.showMenu = [&] (const juce::PopupMenu& menu, juce::Component*) {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID > 2000 && it.getItem().text.contains (synth))
                chosen = it.getItem().itemID;
        return chosen;
    };
    bool clicked = false;
    ScenarioClicks::ClickWithPointer (view.m_list.GetCell (0).m_device, [&] { clicked = true; });
    ASSERT_TRUE (RunLoopUntil ([&] { return clicked && chosen != 0; }));
    gPluginMenuLinks.showMenu = nullptr;
    juce::String name;
    ASSERT_TRUE (RunLoopUntil ([&] { return Score()->GetTrack (0)->GetSoundName (name, false).contains (synth); }))
        << "the track plays on " << name;
    juce::AudioProcessorParameter* parameter = TrackParameter();
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (0.25f);
    const float turned = parameter->getValue();

    const auto file = m_root.getChildFile ("On the synth.stvx");
    AnswerFileChooser (file);
    ASSERT_TRUE (Perform (CMD_SAVE_AS));
    ASSERT_TRUE (file.existsAsFile());
    ASSERT_TRUE (Perform (CMD_CLOSE));
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 0; }));
    ASSERT_TRUE (OpenScore (file));

    CTrack& track = *Score()->GetTrack (0);
    EXPECT_TRUE (track.GetSoundName (name, false).contains (synth)) << "the track plays on " << name;
    juce::AudioProcessor* node = gAudioEngine->GetNodeProcessor (track.GetVoicePluginIndex());
    ASSERT_NE (node, nullptr) << "the track's node is back";
    EXPECT_NE (dynamic_cast<CMidiReceiver*> (node), nullptr) << "the node takes the track's notes";
    parameter = TrackParameter();
    ASSERT_NE (parameter, nullptr);
    EXPECT_FLOAT_EQ (parameter->getValue(), turned) << "the instrument's state is back";
}
