#pragma once

#include "audio/TMidiDeviceRecord.h"
#include "ui/controls/CDialog.h"
#include "ui/dialogs/CDevicesPane.h"

#include <vector>

// "MIDI Settings": the MIDI input devices with an activity light each, the
// output ports with a test arrow each and the instrument name each port
// plays (one of the device-definition files). A device is switched on or off
// in its row; one that is remembered but not attached can be forgotten.
// Input switches reach the device manager at once (Cancel keeps them); Done
// stores both lists through the audio engine as "midiDeviceState".
class CMIDISettingsDlg : public CDialog
{
public:
    // A column of one light per device row; lit rows are red.
    class CActivityPane : public CPane
    {
    public:
        // The row count, with every light out.
        void SetRows (int rows);
        void ClearLights();
        void SetLight (int row, bool lit);
        bool IsLit (int row) const;

        // Each row's box: filled red when lit, else a dim outline.
        void paint (juce::Graphics& g) override;

        int m_rowCount = 0;
        int m_rowHeight = 15;
        std::vector<juce::uint8> m_lights;   // one per row, nonzero = lit
    };

    // A column of arrows beside the output ports: pressing one plays middle
    // C on its port until the mouse is released.
    class CPlayPane : public CActivityPane
    {
    public:
        explicit CPlayPane (CMIDISettingsDlg& owner) : m_owner (owner) {}

        // The row under the press lights and sends its note-on.
        void mouseDown (const juce::MouseEvent& event) override;
        // The pressed row's note-off; every light out.
        void mouseUp (const juce::MouseEvent& event) override;
        // Each row's arrow: red when lit, else dim.
        void paint (juce::Graphics& g) override;

        CMIDISettingsDlg& m_owner;
        int m_pressedRow = -1;
        int m_pressedPort = -1;   // the port the note-on went to, -1 for none
    };

    static constexpr int WIDTH = 620;
    static constexpr int TICK_MS = 150;
    static constexpr int NOTE_KEY = 60;
    static constexpr int NOTE_VELOCITY = 100;

    CMIDISettingsDlg();
    ~CMIDISettingsDlg() override;

    // Fills the records from the engine, builds the controls and runs the
    // dialog; Done stores the records (true). The timer stops either way.
    bool Run();

    // The frame 620 wide and as high as twelve rows of each list + 170; the
    // lists, panes and names filled from the records; the enabled inputs
    // opened; the lights out and the 150 ms timer started.
    void BuildControls() override;
    // The lists' captions and the hints below them.
    void paint (juce::Graphics& g) override;
    // Done ends with 1, Cancel with 0.
    void buttonClicked (juce::Button* button) override;
    // The light of the input that sent since the last tick goes on; one
    // tick without input puts the lights out.
    void TickActivity();

    // Switches a device on or off (an input at once in the device manager).
    void ToggleDevice (int kind, int row);
    // Forgets a device that is not attached: its record and rows go and the
    // pane beside the list follows. Nothing for an attached device.
    void RemoveMissingDevice (int kind, int row);
    // The instrument-name menu for an output row; a choice becomes its user name.
    void ChooseInstrumentName (int row);
    // The instrument-name menu: "None" (1), then one submenu per folder of
    // device definitions listing its definition files (2 and on, their names
    // kept in gMidiDeviceNames).
    static juce::PopupMenu MakeInstrumentNameMenu();
    // A menu result as an instrument name for the row: 0 nothing, 1 none,
    // 2 and on an entry of gMidiDeviceNames; the names are emptied.
    void TakeInstrumentName (int row, int result);

    // The port an output record's device plays on (found by its name); -1
    // for one that is not attached.
    int PortOfOutput (int row) const;
    // The input row of the device at an index of the machine's input list; -1.
    int RowOfInputDevice (int deviceIndex) const;

    CPlayPane m_playPane { *this };
    CActivityPane m_activityPane;
    bool m_bLit = false;
    CDevicesPane m_inputList { *this, CDevicesPane::KIND_INPUTS };
    CDevicesPane m_outputList { *this, CDevicesPane::KIND_OUTPUTS };
    CDevicesPane m_nameList { *this, CDevicesPane::KIND_NAMES };
    TMidiDeviceList m_inputs;
    TMidiDeviceList m_outputs;

private:
    // The dialog base keeps its own timer for the focus, so the lights have one.
    struct CActivityTimer : juce::Timer
    {
        explicit CActivityTimer (CMIDISettingsDlg& dialog) : m_dialog (dialog) {}
        void timerCallback() override { m_dialog.TickActivity(); }
        CMIDISettingsDlg& m_dialog;
    };
    CActivityTimer m_timer { *this };
};

// The names the instrument-name menu offers while it is open.
extern juce::StringArray gMidiDeviceNames;

// The dialog made, run and gone; whether Done stored the lists.
bool ShowMidiSettingsDialog();
