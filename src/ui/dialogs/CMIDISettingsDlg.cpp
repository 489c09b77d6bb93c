/*
 * Lets the user switch MIDI devices on and off, test them and give each output an instrument name.
 * Run loads the input and output records from the engine, BuildControls turns them into list rows,
 * and the edits then change the records by row index until Done has the engine save them. Records,
 * list rows and lights therefore have to stay in the same order and number. While the dialog runs,
 * a timer turns the input thread's activity flag into blinking lights, and a press on an arrow
 * plays a note on that row's port.
 */
#include "ui/dialogs/CMIDISettingsDlg.h"

#include "audio/CAudioEngine.h"
#include "audio/CMidi.h"
#include "platform/AudioSystem.h"
#include "platform/DataFolders.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/ToolMenus.h"

// Shared by the two halves of the name choice: MakeInstrumentNameMenu fills it, TakeInstrumentName
// reads and empties it. The name at index i has the menu id i + 2.
juce::StringArray gMidiDeviceNames;

namespace
{
    constexpr float MIDI_SETTINGS_DIM_ALPHA = 0.6f;
    constexpr float MIDI_SETTINGS_HINT_ALPHA = 0.65f;
    constexpr int MIDI_SETTINGS_LIST_ROWS = 12;

    // The device manager of the engine, when there is one.
    void EnableInputDevice (const juce::String& name, bool enable)
    {
        if (gAudioEngine != nullptr)
            gAudioEngine->EnableMidiInput (name, enable);
    }

    // Takes a row's text out of a list and shows the list again.
    void RemoveRow (CDevicesPane& list, int row)
    {
        // The later rows move up by one, so the caller has to take the same row out of the records
        // and the panes.
        list.m_rows.remove (row);
        list.updateContent();
        list.repaint();
    }
}

// Lights follow the rows, however many devices there are.
void CMIDISettingsDlg::CActivityPane::SetRows (int rows)
{
    m_rowCount = std::max (0, rows);
    // Assigning the whole array also puts every light out, so no light stays on at a row that now
    // belongs to another device.
    m_lights.assign (static_cast<size_t> (m_rowCount), 0);
    repaint();
}

// Every light out.
void CMIDISettingsDlg::CActivityPane::ClearLights()
{
    std::fill (m_lights.begin(), m_lights.end(), juce::uint8 { 0 });
}

// A row outside the pane has no light.
void CMIDISettingsDlg::CActivityPane::SetLight (int row, bool lit)
{
    if (juce::isPositiveAndBelow (row, static_cast<int> (m_lights.size())))
        m_lights[static_cast<size_t> (row)] = lit ? 1 : 0;
}

// See the header.
bool CMIDISettingsDlg::CActivityPane::IsLit (int row) const
{
    return juce::isPositiveAndBelow (row, static_cast<int> (m_lights.size())) && m_lights[static_cast<size_t> (row)] != 0;
}

// Boxes 20 wide, 4 shorter than a row, from y 3.
void CMIDISettingsDlg::CActivityPane::paint (juce::Graphics& g)
{
    for (int i = 0; i < m_rowCount; ++i)
    {
        // With rows 20 high the boxes are 16 tall and start at y 3, 23, 43 and so on, in step with
        // the list beside them.
        const juce::Rectangle<int> box (0, 3 + i * m_rowHeight, 20, m_rowHeight - 4);
        if (IsLit (i))
        {
            g.setColour (juce::Colours::red);
            g.fillRect (box);
        }
        else
        {
            g.setColour (juce::Colours::white.withAlpha (MIDI_SETTINGS_DIM_ALPHA));
            g.drawRect (box, 1);
        }
    }
}

// The note goes to the port of the row's own device, so a row whose device
// is gone sends nothing.
void CMIDISettingsDlg::CPlayPane::mouseDown (const juce::MouseEvent& event)
{
    // A row height of 0 gives row -1 instead of a division by zero. With rows 20 high, a press at
    // y 45 hits row 2.
    const int row = m_rowHeight > 0 ? event.y / m_rowHeight : -1;
    if (! juce::isPositiveAndBelow (row, m_rowCount))
    {
        m_pressedRow = -1;
        return;
    }

    m_pressedRow = row;
    // The light shows the press itself, so it comes on even when the port turns out to be -1 and
    // no note is sent.
    SetLight (row, true);
    // The port is kept for mouseUp, which does not look it up again.
    m_pressedPort = m_owner.PortOfOutput (row);
    if (m_pressedPort >= 0 && gAudioEngine != nullptr)
        gAudioEngine->RouteMidiEvent (m_pressedPort, 0,
                                      juce::MidiMessage::noteOn (1, NOTE_KEY, static_cast<juce::uint8> (NOTE_VELOCITY)));
    repaint();
}

// The note-off goes where the note-on went.
void CMIDISettingsDlg::CPlayPane::mouseUp (const juce::MouseEvent&)
{
    // -1 means that the press missed the rows, so there is no note to end.
    if (m_pressedRow < 0)
        return;

    if (m_pressedPort >= 0 && gAudioEngine != nullptr)
        gAudioEngine->RouteMidiEvent (m_pressedPort, 0, juce::MidiMessage::noteOff (1, NOTE_KEY, static_cast<juce::uint8> (0)));
    m_pressedRow = -1;
    m_pressedPort = -1;
    ClearLights();
    repaint();
}

// Triangles pointing right, 4 shorter than a row, from y 3.
void CMIDISettingsDlg::CPlayPane::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth());
    for (int i = 0; i < m_rowCount; ++i)
    {
        const float top = static_cast<float> (3 + i * m_rowHeight);
        const float h = static_cast<float> (m_rowHeight - 4);
        juce::Path arrow;
        arrow.addTriangle (0.0f, top, w, top + static_cast<float> ((m_rowHeight - 4) / 2), 0.0f, top + h);
        g.setColour (IsLit (i) ? juce::Colours::red : juce::Colours::white.withAlpha (MIDI_SETTINGS_DIM_ALPHA));
        g.fillPath (arrow);
    }
}

// The controls are built by Run, once the records are known.
CMIDISettingsDlg::CMIDISettingsDlg() : CDialog ({})
{
}

// The lights' timer stops before the panes go.
CMIDISettingsDlg::~CMIDISettingsDlg()
{
    m_timer.stopTimer();
}

// See the header.
bool CMIDISettingsDlg::Run()
{
    // Without an engine there are no devices to load or save; the caller gets the same answer as
    // for Cancel.
    if (gAudioEngine == nullptr)
        return false;

    // This has to come before BuildControls, which takes the rows, the number of lights and the
    // inputs to open from these records.
    CAudioEngine::RestoreMidiDevices (*gAudioEngine, m_inputs, m_outputs);
    BuildControls();
    const int result = RunWithTitle (TRANS ("MIDI Settings"));
    m_timer.stopTimer();

    // Cancel leaves before the save, so the changed records are dropped with the dialog.
    if (result < 1)
        return false;

    gAudioEngine->SaveMidiDeviceState (m_inputs, m_outputs);
    return true;
}

// Two lists of twelve rows above each other, the panes beside them.
void CMIDISettingsDlg::BuildControls()
{
    m_frame.centreWithSize (WIDTH, 480);
    CDialog::BuildControls();
    const int a = MIDI_SETTINGS_LIST_ROWS * m_inputList.getRowHeight();
    const int b = MIDI_SETTINGS_LIST_ROWS * m_outputList.getRowHeight();
    // The 480 above is provisional: the final height follows from the row heights of the two
    // lists. With rows 20 high, a and b are 240 each and the frame becomes 650.
    m_frame.centreWithSize (WIDTH, a + b + 170);

    AddChild (&m_inputList, 16, 30, 290, a);
    AddChild (&m_activityPane, m_inputList.getRight() + 4, 30, 20, a);
    m_activityPane.m_rowHeight = m_inputList.getRowHeight();
    m_activityPane.SetRows (static_cast<int> (m_inputs.size()));

    // The gap of 60 holds the two hint lines under the input list, the lower one 26 below it, and
    // the caption above the output list. With a at 240 the second list starts at y 330.
    const int g = 30 + a + 60;
    AddChild (&m_outputList, 16, g, 290, b);
    AddChild (&m_playPane, m_outputList.getRight() + 10, g, 12, b);
    m_playPane.m_rowHeight = m_outputList.getRowHeight();
    m_playPane.SetRows (static_cast<int> (m_outputs.size()));
    AddChild (&m_nameList, m_outputList.getRight() + 30, g, 230, b);

    m_inputList.m_rows.clear();
    for (const auto& record : m_inputs)
    {
        m_inputList.m_rows.add (record.name);
        // Inputs that are switched on and attached are opened now, so that playing on them can
        // light their row.
        if (record.enabled && record.present)
            EnableInputDevice (record.name, true);
    }

    m_outputList.m_rows.clear();
    m_nameList.m_rows.clear();
    for (const auto& record : m_outputs)
    {
        // Both lists get their row in the same pass, so row i in either stands for m_outputs[i].
        m_outputList.m_rows.add (record.name);
        m_nameList.m_rows.add (record.userName);
    }

    for (auto* list : { &m_inputList, &m_outputList, &m_nameList })
        list->updateContent();

    // Activity from before the dialog is thrown away, otherwise the first tick could light a row
    // for an old note.
    m_bLit = false;
    if (gMidi != nullptr)
        gMidi->m_inputActivity.store (false, std::memory_order_relaxed);
    m_activityPane.ClearLights();
    m_playPane.ClearLights();
    // Started last, when the rows and lights that a tick uses are in place.
    m_timer.startTimer (TICK_MS);
}

// White captions 4 above each list; the dimmer hints below the device lists.
void CMIDISettingsDlg::paint (juce::Graphics& g)
{
    g.setFont (InterfaceFont (14.0f));
    g.setColour (juce::Colours::white);
    const auto caption = [&g] (const juce::String& text, const juce::Component& list) {
        g.drawSingleLineText (text + ":", list.getX() + 4, list.getY() - 4);
    };
    caption (TRANS ("Input Devices"), m_inputList);
    caption (TRANS ("Output Devices"), m_outputList);
    caption (TRANS ("Instrument Name"), m_nameList);

    g.setColour (juce::Colours::white.withAlpha (MIDI_SETTINGS_HINT_ALPHA));
    const auto hints = [&g] (const juce::String& first, const juce::String& second, const juce::Component& list) {
        g.drawSingleLineText (first, list.getX() + 6, list.getBottom() + 13);
        g.drawSingleLineText (second, list.getX() + 6, list.getBottom() + 26);
    };
    hints (TRANS ("Play a note on your MIDI keyboard."), TRANS ("A red light should blink beside the device."),
           m_inputList);
    hints (TRANS ("Click the arrow beside a device to play a note."),
           TRANS ("You should hear the note if it was received."), m_outputList);
}

// See the header.
void CMIDISettingsDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// The MIDI input thread writes the flag and the index; only their values
// travel, so relaxed loads and stores suffice.
void CMIDISettingsDlg::TickActivity()
{
    // A tick has three cases: new activity lights a row, the first quiet tick after it puts all
    // lights out, and further quiet ticks return without repainting. Rows lit in successive busy
    // ticks stay lit together until that quiet tick.
    if (gMidi != nullptr && gMidi->m_inputActivity.load (std::memory_order_relaxed))
    {
        m_bLit = true;
        // Cleared before the index is read: an event that comes after the clear sets the flag
        // again and is shown by the next tick.
        gMidi->m_inputActivity.store (false, std::memory_order_relaxed);
        // A device without a row gives -1, which SetLight ignores.
        m_activityPane.SetLight (RowOfInputDevice (gMidi->m_inputDevice.load (std::memory_order_relaxed)), true);
    }
    else if (m_bLit)
    {
        m_activityPane.ClearLights();
        m_bLit = false;
    }
    else
    {
        return;
    }
    repaint();
    m_activityPane.repaint();
}

// See the header.
void CMIDISettingsDlg::ToggleDevice (int kind, int row)
{
    // Any kind other than KIND_INPUTS is taken as the outputs.
    auto& records = kind == CDevicesPane::KIND_INPUTS ? m_inputs : m_outputs;
    if (! juce::isPositiveAndBelow (row, static_cast<int> (records.size())))
        return;

    auto& record = records[static_cast<size_t> (row)];
    record.enabled = ! record.enabled;
    // An input is opened or closed at once, so its light can be tried straight away; for an output
    // just the record changes here.
    if (kind == CDevicesPane::KIND_INPUTS)
        EnableInputDevice (record.name, record.enabled);
    (kind == CDevicesPane::KIND_INPUTS ? m_inputList : m_outputList).repaint();
}

// See the header.
void CMIDISettingsDlg::RemoveMissingDevice (int kind, int row)
{
    auto& records = kind == CDevicesPane::KIND_INPUTS ? m_inputs : m_outputs;
    // A device that is present cannot be removed; the call then does nothing, as for a row outside
    // the list.
    if (! juce::isPositiveAndBelow (row, static_cast<int> (records.size())) || records[static_cast<size_t> (row)].present)
        return;

    records.erase (records.begin() + row);
    if (kind == CDevicesPane::KIND_INPUTS)
    {
        RemoveRow (m_inputList, row);
        m_activityPane.SetRows (static_cast<int> (m_inputs.size()));
        // SetRows has put out the lights, so the next quiet tick has nothing to clear.
        m_bLit = false;
    }
    else
    {
        RemoveRow (m_outputList, row);
        // The name list has a row for each output too and must lose the same one, or the names
        // below would slide to the wrong devices.
        RemoveRow (m_nameList, row);
        m_playPane.SetRows (static_cast<int> (m_outputs.size()));
        m_playPane.m_pressedRow = -1;
    }
}

// See the header.
void CMIDISettingsDlg::ChooseInstrumentName (int row)
{
    // The menu is built before the choice is taken, which fills gMidiDeviceNames for the lookup.
    TakeInstrumentName (row, RunToolMenu (MakeInstrumentNameMenu()));
}

// Folders and files in name order.
juce::PopupMenu CMIDISettingsDlg::MakeInstrumentNameMenu()
{
    gMidiDeviceNames.clear();
    juce::PopupMenu menu;
    menu.addItem (1, TRANS ("None"));

    auto folders = GetMidiDeviceMapsFolder().findChildFiles (juce::File::findDirectories, false, "*");
    folders.sort();
    for (const auto& folder : folders)
    {
        auto files = folder.findChildFiles (juce::File::findFiles, false, "*.xml");
        // A folder without map files gets no submenu.
        if (files.isEmpty())
            continue;
        files.sort();
        juce::PopupMenu sub;
        for (const auto& file : files)
        {
            gMidiDeviceNames.add (file.getFileNameWithoutExtension());
            // The name has just been added, so the size is its index plus 1 and the id its index
            // plus 2; id 1 is "None". Two files in the first folder and one in the second get the
            // ids 2, 3 and 4, counted on across the submenus.
            sub.addItem (gMidiDeviceNames.size() + 1, gMidiDeviceNames[gMidiDeviceNames.size() - 1]);
        }
        menu.addSubMenu (folder.getFileName(), sub);
    }
    return menu;
}

// See the header.
void CMIDISettingsDlg::TakeInstrumentName (int row, int result)
{
    // A result of 0, a dismissed menu, leaves the name as it is.
    if (result > 0 && juce::isPositiveAndBelow (row, static_cast<int> (m_outputs.size())))
    {
        // Result 1 gives an empty name, result 2 the name at index 0, result 4 the one at index 2.
        const juce::String name = result >= 2 ? gMidiDeviceNames[result - 2] : juce::String();
        m_outputs[static_cast<size_t> (row)].userName = name;
        if (juce::isPositiveAndBelow (row, m_nameList.m_rows.size()))
            m_nameList.m_rows.set (row, name);
        m_nameList.updateContent();
        m_nameList.repaint();
    }
    // Emptied after a dismissed menu as well, as the ids hold for one menu only.
    gMidiDeviceNames.clear();
}

// The engine's port list holds the attached ports by name.
int CMIDISettingsDlg::PortOfOutput (int row) const
{
    if (gAudioEngine == nullptr || ! juce::isPositiveAndBelow (row, static_cast<int> (m_outputs.size())))
        return -1;
    const auto& record = m_outputs[static_cast<size_t> (row)];
    // -1 stands for no port, be the device missing or its name not in the engine's list; CPlayPane
    // then sends nothing.
    return record.present ? gAudioEngine->GetPortNames().indexOf (record.name) : -1;
}

// The device's name, looked up in the machine's list, finds its row.
int CMIDISettingsDlg::RowOfInputDevice (int deviceIndex) const
{
    if (! gAudioSystem.midiInputNames)
        return -1;
    // The index counts in the machine's list, while the rows can also hold devices that are gone,
    // so the two numbers may differ and the name has to link them.
    const juce::String name = gAudioSystem.midiInputNames()[deviceIndex];
    if (name.isEmpty())
        return -1;
    for (size_t row = 0; row < m_inputs.size(); ++row)
        if (m_inputs[row].present && m_inputs[row].name == name)
            return static_cast<int> (row);
    return -1;
}

// On the stack for one run.
bool ShowMidiSettingsDialog()
{
    CMIDISettingsDlg dialog;
    return dialog.Run();
}
