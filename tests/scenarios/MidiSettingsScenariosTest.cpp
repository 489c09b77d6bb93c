// The MIDI settings in the running program, on a machine with two MIDI
// inputs and one output: Audio > MIDI Settings opens the dialog over the
// main window, the user clicks an input off and drags through the pop-up
// menu of device definitions to give the output an instrument name, Done
// keeps both in "midiDeviceState", the open score is left as it was, and
// the next start of the program reads the choices back.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "platform/DataFolders.h"
#include "support/DialogWork.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CMIDISettingsDlg.h"

#include <gtest/gtest.h>

namespace
{
    class MidiSettingsScenariosTest : public ProgramFixture
    {
    protected:
        MidiSettingsScenariosTest()
        {
            m_midiOutputNames = { "Synth A" };
            m_midiInputNames = { "Keys 1", "Keys 2" };
        }
    };
}

TEST_F (MidiSettingsScenariosTest, SwitchingAnInputAndNamingAnOutputAreKeptForTheNextStart)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (GetMidiDeviceMapsFolder().getChildFile ("Roland/SC-88.xml").create().wasOk());
    const juce::String scoreBefore = SavedText();
    const TUndoState undoBefore = UndoState();

    ASSERT_TRUE (IsCommandEnabled (CMD_MIDI_SETTINGS));
    juce::Image shown;
    bool done = false;
    // "Keys 2" switched off by a click on its state, then a press on the
    // instrument name of "Synth A", which opens the menu of device
    // definitions.
    AnswerDialog<CMIDISettingsDlg> ("MIDI Settings", [] (CMIDISettingsDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "MIDI Settings");
        EXPECT_EQ (dialog.m_inputList.m_rows, juce::StringArray ({ "Keys 1", "Keys 2" }));
        EXPECT_EQ (dialog.m_outputList.m_rows, juce::StringArray ({ "GM Player 1", "GM Player 2", "Synth A" }));
        auto& inputs = dialog.m_inputList;
        ScenarioClicks::WhenShowing (inputs, [&dialog, &inputs] {
            const auto state = inputs.localPointToGlobal (inputs.getRowPosition (1, true).getCentre().withX (20));
            ScenarioClicks::PointerStroke ({ state, state }, [&dialog] {
                ScenarioClicks::WhenTrue ([&dialog] { return dialog.m_inputs.size() == 2 && ! dialog.m_inputs[1].enabled; }, [&dialog] {
                    auto& names = dialog.m_nameList;
                    ScenarioClicks::PressAndHold (names.localPointToGlobal (names.getRowPosition (2, true).getCentre()));
                });
            });
        });
    });
    // The pointer held through Roland to SC-88; the name in its row, then
    // Done clicked.
    AnswerModal ("the instrument-name menu", [&shown, &done] (juce::Component&) {
        ScenarioClicks::HoldThroughMenu ({ "Roland", "SC-88" }, [&shown, &done] {
            auto* dialog = DialogWork::RunningDialog<CMIDISettingsDlg>();
            if (dialog == nullptr)
            {
                ADD_FAILURE() << "the dialog went with the menu";
                return;
            }
            ScenarioClicks::WhenTrue ([dialog] { return dialog->m_nameList.m_rows[2] == "SC-88"; }, [dialog, &shown, &done] {
                shown = Screenshot (juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                        .getSiblingFile ("MidiSettingsScenario.png"));
                ScenarioClicks::ClickWithPointer (dialog->m_done, [&done] { done = true; });
            });
        });
    });
    ASSERT_TRUE (Perform (CMD_MIDI_SETTINGS));
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));
    EXPECT_TRUE (shown.isValid());

    // Keys 2 was closed at once; both choices are stored.
    EXPECT_EQ (AudioSystem().inputCalls.back(), (std::pair<juce::String, bool> { "Keys 2", false }));
    const auto state = gAudioEngine->GetSettings().getXmlValue ("midiDeviceState");
    ASSERT_NE (state, nullptr);
    const auto* inputs = state->getChildByName ("Inputs");
    const auto* outputs = state->getChildByName ("Outputs");
    ASSERT_TRUE (inputs != nullptr && outputs != nullptr);
    ASSERT_EQ (inputs->getNumChildElements(), 2);
    EXPECT_EQ (inputs->getChildElement (1)->getStringAttribute ("name"), "Keys 2");
    EXPECT_EQ (inputs->getChildElement (1)->getIntAttribute ("enabled", -1), 0);
    ASSERT_EQ (outputs->getNumChildElements(), 3);
    EXPECT_EQ (outputs->getChildElement (2)->getStringAttribute ("userName"), "SC-88");

    // The score and its view are as they were, the dialog gone.
    EXPECT_EQ (SavedText(), scoreBefore);
    EXPECT_EQ (UndoState(), undoBefore);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (gMainView != nullptr && gMainView->isShowing());

    RestartKeepingTheUserFolder();
    ASSERT_EQ (gMidiInputRecords.size(), 2u);
    EXPECT_TRUE (gMidiInputRecords[0].enabled);
    EXPECT_FALSE (gMidiInputRecords[1].enabled);
    ASSERT_EQ (gMidiOutputRecords.size(), 3u);
    EXPECT_EQ (gMidiOutputRecords[2].userName, "SC-88");
    EXPECT_FALSE (AudioSystem().inputCalls.empty());
    EXPECT_EQ (AudioSystem().inputCalls.front(), (std::pair<juce::String, bool> { "Keys 1", true }));
    for (const auto& call : AudioSystem().inputCalls)
        EXPECT_FALSE (call.first == "Keys 2" && call.second);
}
