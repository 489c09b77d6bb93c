// The MIDI settings on the fake audio system: the lists and panes built
// from the device records, the activity lights, the test note of an output
// row, switching and forgetting devices, the instrument-name menu, and what
// Done and Cancel keep.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CMidi.h"
#include "platform/DataFolders.h"
#include "prefs/PreferencesStore.h"
#include "support/FakeAudioSystem.h"
#include "support/MouseEvents.h"
#include "support/TestAudioEngine.h"
#include "ui/dialogs/CMIDISettingsDlg.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    using TMessages = std::vector<std::vector<int>>;

    class CMIDISettingsDlgTest : public testing::Test
    {
    protected:
        // A remembered input and output that are not attached, then the engine.
        void SetUp() override
        {
            TestAudioEngine::Start (m_system, "midisettings", false);
            DeleteAudioEngine();
            {
                juce::PropertiesFile settings (GetUserDataFile ("Audio.settings"), GetSettingsOptions());
                const auto state = juce::parseXML (R"(<midiDeviceState>
                    <Inputs><Device enabled="1" name="Old Keys" userName=""/></Inputs>
                    <Outputs><Device enabled="1" name="Old Synth" userName="Pads"/></Outputs></midiDeviceState>)");
                settings.setValue ("midiDeviceState", state.get());
                ASSERT_TRUE (settings.save());
            }
            new CAudioEngine();
            m_system.inputCalls.clear();
        }

        void TearDown() override { ResetProgramGlobals(); }

        // The records from the engine and the controls, as Run makes them.
        static void Build (CMIDISettingsDlg& dialog)
        {
            CAudioEngine::RestoreMidiDevices (*gAudioEngine, dialog.m_inputs, dialog.m_outputs);
            dialog.BuildControls();
        }

        // A click in a list's row at x.
        static void ClickRow (CDevicesPane& list, int row, int x)
        {
            list.listBoxItemClicked (row, MouseEvents::At (list, { x, 5 }));
        }

        // A row of a list painted alone.
        static juce::Image PaintRow (CDevicesPane& list, int row)
        {
            juce::Image image (juce::Image::ARGB, list.getVisibleRowWidth(), list.getRowHeight(), true);
            juce::Graphics g (image);
            list.paintListBoxItem (row, g, image.getWidth(), image.getHeight(), false);
            return image;
        }

        // Whether some pixel of the area is drawn in that colour (any alpha
        // when none is given).
        static bool AnyPixel (const juce::Image& image, juce::Rectangle<int> area, std::optional<juce::Colour> colour = {})
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto pixel = image.getPixelAt (x, y);
                    if (colour ? pixel == *colour : pixel.getAlpha() > 0)
                        return true;
                }
            return false;
        }

        FakeAudioSystem m_system { { "Synth A", "Synth B" }, { "Keys 1", "Keys 2" } };
    };
}

// 620 x (12 input rows + 12 output rows + 170); the attached devices first,
// then the remembered ones; the built-in ports named "General MIDI"; a pane
// row per record; the enabled inputs opened. The picture "MidiSettingsDlg.png"
// is written beside the test program.
TEST_F (CMIDISettingsDlgTest, ListsAndPanesFollowTheRecords)
{
    CMIDISettingsDlg dialog;
    CAudioEngine::RestoreMidiDevices (*gAudioEngine, dialog.m_inputs, dialog.m_outputs);
    m_system.inputCalls.clear();
    dialog.BuildControls();
    const int rowHeight = dialog.m_inputList.getRowHeight();
    EXPECT_EQ (dialog.m_frame.getWidth(), 620);
    EXPECT_EQ (dialog.m_frame.getHeight(), 12 * rowHeight + 12 * dialog.m_outputList.getRowHeight() + 170);

    EXPECT_EQ (dialog.m_inputList.m_rows, juce::StringArray ({ "Keys 1", "Keys 2", "Old Keys" }));
    EXPECT_EQ (dialog.m_outputList.m_rows, juce::StringArray ({ "GM Player 1", "GM Player 2", "Synth A", "Synth B", "Old Synth" }));
    EXPECT_EQ (dialog.m_nameList.m_rows, juce::StringArray ({ "General MIDI", "General MIDI", "", "", "Pads" }));
    EXPECT_EQ (dialog.m_activityPane.m_rowCount, 3);
    EXPECT_EQ (dialog.m_playPane.m_rowCount, 5);

    const int a = 12 * rowHeight;
    EXPECT_EQ (dialog.m_inputList.getBounds(), juce::Rectangle<int> (16, 30, 290, a));
    EXPECT_EQ (dialog.m_activityPane.getBounds(), juce::Rectangle<int> (310, 30, 20, a));
    EXPECT_EQ (dialog.m_outputList.getBounds(), juce::Rectangle<int> (16, 30 + a + 60, 290, a));
    EXPECT_EQ (dialog.m_playPane.getBounds(), juce::Rectangle<int> (316, 30 + a + 60, 12, a));
    EXPECT_EQ (dialog.m_nameList.getBounds(), juce::Rectangle<int> (336, 30 + a + 60, 230, a));
    EXPECT_EQ (m_system.inputCalls, (std::vector<std::pair<juce::String, bool>> { { "Keys 1", true }, { "Keys 2", true } }));

    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("MidiSettingsDlg.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds()), out));
}

// An attached, enabled device reads "Enabled" in yellow and has no box; a
// remembered one that is not attached reads a dim "Disabled" with a crossed
// box at the row's end; an empty instrument name reads a dim "none".
TEST_F (CMIDISettingsDlgTest, RowsShowTheDeviceState)
{
    CMIDISettingsDlg dialog;
    Build (dialog);
    const auto present = PaintRow (dialog.m_inputList, 0);
    const auto missing = PaintRow (dialog.m_inputList, 2);
    const int w = present.getWidth(), h = present.getHeight();
    const juce::Rectangle<int> stateColumn (0, 0, 80, h), boxArea (w - h + 2, 0, h - 2, h);

    EXPECT_TRUE (AnyPixel (present, stateColumn, juce::Colours::yellow));
    EXPECT_FALSE (AnyPixel (missing, stateColumn, juce::Colours::yellow));
    EXPECT_TRUE (AnyPixel (missing, stateColumn));
    EXPECT_FALSE (AnyPixel (present, boxArea));
    EXPECT_TRUE (AnyPixel (missing, boxArea));
    EXPECT_TRUE (AnyPixel (missing, { 80, 0, 60, h }, juce::Colours::yellow));   // the name

    const auto named = PaintRow (dialog.m_nameList, 0);
    const auto unnamed = PaintRow (dialog.m_nameList, 2);
    EXPECT_TRUE (AnyPixel (named, { 0, 0, 60, h }, juce::Colours::yellow));
    EXPECT_FALSE (AnyPixel (unnamed, { 0, 0, 60, h }, juce::Colours::yellow));
    EXPECT_TRUE (AnyPixel (unnamed, { 0, 0, 60, h }));
}

// The state column switches a device (an input at once in the device
// manager); the box at the end forgets a device that is not attached and
// the pane beside the list follows; on an attached device it does nothing.
TEST_F (CMIDISettingsDlgTest, SwitchingAndForgettingDevices)
{
    CMIDISettingsDlg dialog;
    Build (dialog);
    m_system.inputCalls.clear();
    const int end = dialog.m_inputList.getVisibleRowWidth() - 5;

    ClickRow (dialog.m_inputList, 1, 10);
    EXPECT_FALSE (dialog.m_inputs[1].enabled);
    ClickRow (dialog.m_outputList, 3, 10);
    EXPECT_FALSE (dialog.m_outputs[3].enabled);
    EXPECT_EQ (m_system.inputCalls, (std::vector<std::pair<juce::String, bool>> { { "Keys 2", false } }));

    ClickRow (dialog.m_inputList, 0, end);
    ClickRow (dialog.m_outputList, 2, end);
    ClickRow (dialog.m_inputList, 1, 150);   // the name: nothing
    EXPECT_EQ (dialog.m_inputs.size(), 3u);
    EXPECT_EQ (dialog.m_outputs.size(), 5u);
    EXPECT_FALSE (dialog.m_inputs[1].enabled);

    ClickRow (dialog.m_inputList, 2, end);
    EXPECT_EQ (dialog.m_inputList.m_rows, juce::StringArray ({ "Keys 1", "Keys 2" }));
    EXPECT_EQ (dialog.m_inputs.size(), 2u);
    EXPECT_EQ (dialog.m_activityPane.m_rowCount, 2);
    EXPECT_EQ (dialog.m_activityPane.m_lights.size(), 2u);

    ClickRow (dialog.m_outputList, 4, end);
    EXPECT_EQ (dialog.m_outputList.m_rows.size(), 4);
    EXPECT_EQ (dialog.m_nameList.m_rows, juce::StringArray ({ "General MIDI", "General MIDI", "", "" }));
    EXPECT_EQ (dialog.m_outputs.size(), 4u);
    EXPECT_EQ (dialog.m_playPane.m_rowCount, 4);
    EXPECT_EQ (m_system.inputCalls.size(), 1u);
}

// A message from an input lights its device's row at the next tick and the
// tick after puts it out; the row is found by the device, also after a
// remembered input was forgotten; an unknown index lights nothing.
TEST_F (CMIDISettingsDlgTest, InputActivityLightsTheDevicesRow)
{
    CMIDISettingsDlg dialog;
    Build (dialog);
    const auto lights = [&dialog] {
        std::vector<int> lit;
        for (int row = 0; row < dialog.m_activityPane.m_rowCount; ++row)
            if (dialog.m_activityPane.IsLit (row))
                lit.push_back (row);
        return lit;
    };

    dialog.TickActivity();
    EXPECT_TRUE (lights().empty());
    gMidi->m_inputDevice = 1;
    gMidi->m_inputActivity = true;
    dialog.TickActivity();
    EXPECT_EQ (lights(), std::vector<int> { 1 });
    EXPECT_FALSE (gMidi->m_inputActivity.load());
    dialog.TickActivity();
    EXPECT_TRUE (lights().empty());

    dialog.RemoveMissingDevice (CDevicesPane::KIND_INPUTS, 2);
    gMidi->m_inputDevice = 0;
    gMidi->m_inputActivity = true;
    dialog.TickActivity();
    EXPECT_EQ (lights(), std::vector<int> { 0 });
    dialog.TickActivity();

    gMidi->m_inputDevice = 7;
    gMidi->m_inputActivity = true;
    dialog.TickActivity();
    EXPECT_TRUE (lights().empty());
}

// The input thread writes the flag and the index while the dialog's ticks
// read and clear them; under the sanitizers this runs clean.
TEST_F (CMIDISettingsDlgTest, ActivityWrittenFromAnotherThread)
{
    CMIDISettingsDlg dialog;
    Build (dialog);
    std::atomic<bool> done { false };
    std::thread input ([&done] {
        for (int i = 0; i < 20000 && ! done; ++i)
        {
            gMidi->m_inputDevice.store (i % 3, std::memory_order_relaxed);
            gMidi->m_inputActivity.store (true, std::memory_order_relaxed);
        }
    });
    for (int i = 0; i < 2000; ++i)
        dialog.TickActivity();
    done = true;
    input.join();
    for (int row = 0; row < dialog.m_activityPane.m_rowCount; ++row)
        EXPECT_LE (dialog.m_activityPane.m_lights[static_cast<size_t> (row)], 1);
}

// Pressing an output row's arrow plays middle C on that row's own port
// until the release; a port that is not attached, or a press below the
// rows, sends nothing; with the built-in ports left out of the list the
// first row still plays on its own device, not on the port of its number.
TEST_F (CMIDISettingsDlgTest, TheArrowPlaysOnTheRowsOwnPort)
{
    CMIDISettingsDlg dialog;
    Build (dialog);
    auto& pane = dialog.m_playPane;
    const int h = pane.m_rowHeight;
    const auto press = [&pane, h] (int row) {
        pane.mouseDown (MouseEvents::At (pane, { 5, row * h + 5 }));
        const bool lit = pane.IsLit (row);
        pane.mouseUp (MouseEvents::At (pane, { 5, row * h + 5 }));
        return lit;
    };

    EXPECT_TRUE (press (2));
    EXPECT_EQ (m_system.Output ("Synth A")->Messages(), (TMessages { { 0x90, 60, 100 }, { 0x80, 60, 0 } }));
    EXPECT_FALSE (pane.IsLit (2));
    EXPECT_TRUE (press (4));   // "Old Synth": lit, nothing sent
    pane.mouseDown (MouseEvents::At (pane, { 5, 5 * h + 5 }));
    EXPECT_EQ (pane.m_pressedRow, -1);
    pane.mouseUp (MouseEvents::At (pane, { 5, 5 * h + 5 }));
    EXPECT_TRUE (m_system.Output ("Synth B")->Messages().empty());
    EXPECT_EQ (m_system.Output ("Synth A")->Messages().size(), 2u);

    dialog.m_outputs.erase (dialog.m_outputs.begin(), dialog.m_outputs.begin() + 2);
    dialog.BuildControls();
    press (1);
    EXPECT_EQ (m_system.Output ("Synth B")->Messages(), (TMessages { { 0x90, 60, 100 }, { 0x80, 60, 0 } }));
    EXPECT_EQ (m_system.Output ("Synth A")->Messages().size(), 2u);
}

// "None" then a submenu per folder of definitions with its files (a folder
// without any adds none); a choice names the row, "None" empties it, a
// dismissed menu changes nothing; the offered names are gone afterwards.
TEST_F (CMIDISettingsDlgTest, TheInstrumentNameMenu)
{
    const auto maps = GetMidiDeviceMapsFolder();
    for (const char* path : { "Roland/SC-88.xml", "Roland/JV-1080.xml", "Yamaha/MU80.xml", "Empty/readme.txt" })
    {
        const auto file = maps.getChildFile (path);
        ASSERT_TRUE (file.create().wasOk());
    }

    CMIDISettingsDlg dialog;
    Build (dialog);
    std::vector<juce::String> seen;
    int answer = 0;
    gToolMenuLinks.showMenu = [&seen, &answer] (const juce::PopupMenu& menu) {
        seen.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            seen.push_back (juce::String (it.getItem().itemID) + " " + it.getItem().text);
        return answer;
    };

    answer = 3;
    ClickRow (dialog.m_nameList, 2, 10);
    EXPECT_EQ (seen, (std::vector<juce::String> { "1 None", "0 Roland", "2 JV-1080", "3 SC-88", "0 Yamaha", "4 MU80" }));
    EXPECT_EQ (dialog.m_outputs[2].userName, "SC-88");
    EXPECT_EQ (dialog.m_nameList.m_rows[2], "SC-88");
    EXPECT_TRUE (gMidiDeviceNames.isEmpty());

    answer = 0;
    ClickRow (dialog.m_nameList, 2, 10);
    EXPECT_EQ (dialog.m_outputs[2].userName, "SC-88");
    answer = 1;
    ClickRow (dialog.m_nameList, 2, 10);
    EXPECT_EQ (dialog.m_outputs[2].userName, "");
    EXPECT_EQ (dialog.m_nameList.m_rows[2], "");
    answer = 9;   // past the names offered
    ClickRow (dialog.m_nameList, 0, 10);
    EXPECT_EQ (dialog.m_outputs[0].userName, "");
}

// Done stores both lists beside the preferences and the next start reads
// them back; Cancel stores nothing, yet an input switched in the dialog
// stays as switched in the device manager.
TEST_F (CMIDISettingsDlgTest, DoneStoresTheListsAndCancelKeepsOnlyTheInputSwitches)
{
    const auto act = [] (std::function<void (CMIDISettingsDlg&)> action) {
        juce::Timer::callAfterDelay (60, [action] {
            if (gCurDlgFrame != nullptr)
                if (auto* dialog = dynamic_cast<CMIDISettingsDlg*> (gCurDlgFrame->m_pDialog))
                    action (*dialog);
        });
    };

    act ([] (CMIDISettingsDlg& d) {
        d.ToggleDevice (CDevicesPane::KIND_INPUTS, 0);
        d.buttonClicked (&d.m_cancel);
    });
    EXPECT_FALSE (ShowMidiSettingsDialog());
    EXPECT_EQ (m_system.inputCalls.back(), (std::pair<juce::String, bool> { "Keys 1", false }));
    EXPECT_TRUE (gMidiInputRecords[0].enabled);

    act ([] (CMIDISettingsDlg& d) {
        d.ToggleDevice (CDevicesPane::KIND_OUTPUTS, 3);
        gMidiDeviceNames = { "SC-88" };
        d.TakeInstrumentName (2, 2);
        d.RemoveMissingDevice (CDevicesPane::KIND_INPUTS, 2);
        d.PressDone();
    });
    EXPECT_TRUE (ShowMidiSettingsDialog());

    const auto file = GetUserDataFile ("Audio.settings");
    EXPECT_EQ (file.getParentDirectory(), GetUserDataFile ("Preferences.settings").getParentDirectory());
    juce::PropertiesFile stored (file, GetSettingsOptions());
    const auto state = stored.getXmlValue ("midiDeviceState");
    ASSERT_NE (state, nullptr);
    const auto text = [] (const juce::XmlElement* element) {
        return element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    };
    EXPECT_EQ (text (state->getChildByName ("Inputs")),
               R"(<Inputs><Device enabled="1" name="Keys 1" userName=""/><Device enabled="1" name="Keys 2" userName=""/></Inputs>)");
    const auto* outputs = state->getChildByName ("Outputs");
    ASSERT_NE (outputs, nullptr);
    ASSERT_EQ (outputs->getNumChildElements(), 5);
    EXPECT_EQ (text (outputs->getChildElement (2)), R"(<Device enabled="1" name="Synth A" userName="SC-88"/>)");
    EXPECT_EQ (text (outputs->getChildElement (3)), R"(<Device enabled="0" name="Synth B" userName=""/>)");

    DeleteAudioEngine();
    ResetMidiDeviceRecords();
    new CAudioEngine();
    ASSERT_EQ (gMidiInputRecords.size(), 2u);
    ASSERT_EQ (gMidiOutputRecords.size(), 5u);
    EXPECT_EQ (gMidiOutputRecords[2].userName, "SC-88");
    EXPECT_FALSE (gMidiOutputRecords[3].enabled);
    EXPECT_EQ (gMidiOutputRecords[4].name, "Old Synth");
}

// Three hundred devices on each side: every row has its light and arrow,
// the last ones light and paint without reaching past the lists.
TEST_F (CMIDISettingsDlgTest, HundredsOfDevices)
{
    CMIDISettingsDlg dialog;
    for (int i = 0; i < 300; ++i)
    {
        dialog.m_inputs.push_back ({ true, false, "In " + juce::String (i), {} });
        dialog.m_outputs.push_back ({ true, false, "Out " + juce::String (i), {} });
    }
    dialog.BuildControls();
    EXPECT_EQ (dialog.m_playPane.m_rowCount, 300);
    EXPECT_EQ (dialog.m_activityPane.m_rowCount, 300);
    EXPECT_EQ (dialog.m_outputList.getNumRows(), 300);

    auto& pane = dialog.m_playPane;
    pane.mouseDown (MouseEvents::At (pane, { 5, 299 * pane.m_rowHeight + 5 }));
    EXPECT_TRUE (pane.IsLit (299));
    dialog.m_activityPane.SetLight (299, true);
    dialog.m_activityPane.SetLight (300, true);
    pane.setSize (12, 300 * pane.m_rowHeight);
    dialog.m_activityPane.setSize (20, 300 * pane.m_rowHeight);
    const auto arrows = pane.createComponentSnapshot (pane.getLocalBounds());
    const auto lights = dialog.m_activityPane.createComponentSnapshot (dialog.m_activityPane.getLocalBounds());
    EXPECT_EQ (arrows.getPixelAt (2, 299 * pane.m_rowHeight + 8), juce::Colours::red);
    EXPECT_EQ (lights.getPixelAt (10, 299 * pane.m_rowHeight + 8), juce::Colours::red);
    pane.mouseUp (MouseEvents::At (pane, { 5, 299 * pane.m_rowHeight + 5 }));
    EXPECT_FALSE (pane.IsLit (299));
    ClickRow (dialog.m_outputList, 299, dialog.m_outputList.getVisibleRowWidth() - 5);
    EXPECT_EQ (dialog.m_playPane.m_rowCount, 299);
}
