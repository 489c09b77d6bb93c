// The MIDI settings in the running program, on a machine with two MIDI
// inputs and one output: Audio > MIDI Settings opens the dialog over the
// main window, the user switches an input off and gives the output an
// instrument name from the device definitions, Done keeps both in
// "midiDeviceState", the open score is left as it was, and the next start
// of the program reads the choices back.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "platform/DataFolders.h"
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CMIDISettingsDlg.h"
#include "ui/palettes/ToolMenus.h"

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
    gToolMenuLinks.showMenu = [] (const juce::PopupMenu&) { return 2; };   // Roland > SC-88
    AnswerDialog<CMIDISettingsDlg> ("MIDI Settings", [&shown] (CMIDISettingsDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "MIDI Settings");
        EXPECT_EQ (dialog.m_inputList.m_rows, juce::StringArray ({ "Keys 1", "Keys 2" }));
        EXPECT_EQ (dialog.m_outputList.m_rows, juce::StringArray ({ "GM Player 1", "GM Player 2", "Synth A" }));
        auto& inputs = dialog.m_inputList;
        inputs.listBoxItemClicked (1, MouseEvents::At (inputs, { 20, 5 }));
        auto& names = dialog.m_nameList;
        names.listBoxItemClicked (2, MouseEvents::At (names, { 20, 5 }));
        shown = Screenshot (juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                .getSiblingFile ("MidiSettingsScenario.png"));
        dialog.PressDone();
    });
    ASSERT_TRUE (Perform (CMD_MIDI_SETTINGS));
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
