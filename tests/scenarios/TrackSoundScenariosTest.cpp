// A track's sound follows its output in the engine's graph, through the
// assembled program on a machine with one MIDI output and the two in-tree
// instrument plug-ins: the inspector's device button and the instrument
// picker put the piano track on the test synth (its bus fed by the synth's
// node), then on the MIDI output "Synth A" (the bus marked MIDI-only and no
// longer wired to the synth); Edit > Undo and Redo walk the bus back and
// forth with the track; after undoing both changes a new edit drops them from
// the redo list, and the synth's node that only they knew leaves the graph.

#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/DialogWork.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestAudioEngine.h"
#include "support/XFocusTrace.h"
#include "ui/dialogs/CPickInstrument.h"
#include "ui/panels/CInfoPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    class TrackSoundScenariosTest : public ProgramFixture
    {
    protected:
        TrackSoundScenariosTest() { m_midiOutputNames = { "Synth A" }; }

        // The inspector's device button, the picker, its output button of
        // the kind and, in the menu it opens, the entry at the end of the
        // path, each clicked with the pointer; "Change output device"
        // ticked, Done. An entry of the menu itself is found by the start
        // of its text (a port's entry adds the name a person gave its
        // device). True when the menu offered the entry.
        bool ChooseOutput (int kind, const juce::StringArray& path)
        {
            struct TChoice
            {
                bool offered = false;
                bool done = false;
            };
            auto choice = std::make_shared<TChoice>();
            AnswerDialog<CPickInstrument> ("instrument picker", [kind] (CPickInstrument& picker) {
                ScenarioClicks::ClickWithPointer (picker.m_outputButtons[kind], [] {});
            });
            // "Change output device" ticked and Done, in the picker the menu
            // came from.
            const auto finish = [choice] {
                auto* picker = DialogWork::RunningDialog<CPickInstrument>();
                if (picker == nullptr)
                {
                    ADD_FAILURE() << "the picker went with the menu";
                    return;
                }
                const auto tick = [picker] (std::function<void()> next) {
                    if (picker->m_changeOutput.getToggleState())
                        next();
                    else
                        ScenarioClicks::ClickWithPointer (picker->m_changeOutput, next);
                };
                const auto done = [picker] (std::function<void()> next) { ScenarioClicks::ClickWithPointer (picker->m_done, next); };
                ScenarioClicks::InTurn ({ tick, done }, [choice] { choice->done = true; });
            };
            AnswerModal ("the output menu", [path, choice, finish] (juce::Component&) {
                juce::StringArray shownPath (path);
                for (const auto& entry : ScenarioClicks::ShownMenuEntries())
                    if (entry.startsWith (path[0]))
                    {
                        shownPath.set (0, entry);
                        break;
                    }
                ScenarioClicks::ClickThroughMenu (shownPath, [choice, finish] (bool chosen) {
                    choice->offered = chosen;
                    // A menu without the entry is left with Escape; the caller
                    // fails on what it offered.
                    if (chosen)
                        finish();
                    else
                        ScenarioClicks::CloseMenuWithEscape (finish);
                });
            });
            if (! InFront())
                return false;
            ScenarioClicks::ClickWithPointer (gInfoPanel->m_trackPage.m_deviceButton, [] {});
            if (! RunLoopUntil ([choice] { return choice->done && gOpenDialogs.isEmpty() && juce::Component::getCurrentlyModalComponent() == nullptr; }))
                ADD_FAILURE() << "the choice of " << path.joinIntoString (" > ") << " never ended ("
                              << (choice->done ? "done" : "not done") << "); the front menu offers: "
                              << ScenarioClicks::ShownMenuEntries().joinIntoString (", ") << "; " << XFocusTrace::Recent (65000);
            return choice->offered;
        }

        static CAudioProcessorGraph& Graph() { return *gAudioEngine->GetCurrentGraph(); }

        static bool InGraph (int node)
        {
            return Graph().getNodeForId (juce::AudioProcessorGraph::NodeID ((juce::uint32) node)) != nullptr;
        }

        // Whether the node plays into the bus's first stage.
        static bool Feeds (int node, const CInsert& bus)
        {
            using Id = juce::AudioProcessorGraph::NodeID;
            return bus.GetInputNode() > 0 && Graph().isConnected (Id ((juce::uint32) node), Id ((juce::uint32) bus.GetInputNode()));
        }
    };
}

TEST_F (TrackSoundScenariosTest, BusFollowsTheTrackFromPluginToMidiPortAndBackAndTheDroppedNodeGoes)
{
    const int player = TestAudioEngine::ListTestInstruments();
    ASSERT_GE (player, 0);
    juce::String maker;
    const juce::String synthName = gAudioEngine->GetInstrumentPluginName (1 - player, maker);
    ASSERT_TRUE (synthName.isNotEmpty());

    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    CScore& score = *Score();
    ASSERT_TRUE (Perform (CMD_INSPECTOR_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return gInfoPanel != nullptr && gInfoPanel->isShowing(); }));
    // Undo and redo swap the score's tracks with their copies: the track is
    // looked up again each time.
    const auto track = [&score] () -> CTrack& { return *score.GetTrack (0); };
    ASSERT_NE (track().GetInsert(), nullptr);

    // On the synth: the bus plays its node.
    ASSERT_TRUE (ChooseOutput (CPickInstrument::KIND_SOFTWARE, { maker, synthName }));
    const int synth = track().m_voices[0].pluginIndex;
    ASSERT_GT (synth, 0) << "the track is on a new instance of the synth";
    const CInsert* bus = track().GetInsert();
    ASSERT_NE (bus, nullptr);
    EXPECT_FALSE (bus->m_midiOnly);
    EXPECT_TRUE (Feeds (synth, *bus));

    // On the MIDI output: marked MIDI-only, the synth no longer wired to it.
    ASSERT_TRUE (ChooseOutput (CPickInstrument::KIND_MIDI, { "Synth A" }));
    bus = track().GetInsert();
    EXPECT_EQ (track().m_voices[0].deviceId, 2);
    EXPECT_EQ (track().m_voices[0].pluginIndex, -1);
    EXPECT_TRUE (bus->m_midiOnly);
    EXPECT_FALSE (Feeds (synth, *bus));
    EXPECT_TRUE (InGraph (synth)) << "the undo list still holds the change that made it";

    // Undo: back on the synth, rewired; Redo: MIDI-only again.
    ASSERT_TRUE (Perform (CMD_UNDO));
    bus = track().GetInsert();
    EXPECT_EQ (track().m_voices[0].pluginIndex, synth);
    EXPECT_FALSE (bus->m_midiOnly);
    EXPECT_TRUE (Feeds (synth, *bus));
    EXPECT_EQ (bus->m_sourceNode, synth);

    ASSERT_TRUE (Perform (CMD_REDO));
    bus = track().GetInsert();
    EXPECT_TRUE (bus->m_midiOnly);
    EXPECT_FALSE (Feeds (synth, *bus));

    // Both changes undone, then a new edit frees them: the synth goes.
    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (track().m_voices[0].pluginIndex, -1);
    EXPECT_TRUE (InGraph (synth)) << "redo may still need it";
    TypeInto (gInfoPanel->m_trackPage.m_nameEdit, "Keys");
    EXPECT_EQ (UndoState().undoText, "Undo Edit Track");
    EXPECT_FALSE (InGraph (synth)) << "no task and no track holds it any more";
}
