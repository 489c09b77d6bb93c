#pragma once

#include "devices/TDeviceDef.h"
#include "tasks/edit/TInstrumentChoice.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/dialogs/CBrowsePane.h"
#include "ui/dialogs/CDeviceText.h"

#include <optional>

// The picker's request is the chooser record of the track operations. It
// reads m_voice (-1: the whole track) and m_device (the output port, -1
// none) and writes the port, m_libraryIndex (the port's definition, -1
// none), m_instrument (the patch index, -1 none) and the flags:
// m_changed "Use name, clef, etc. from definition file", m_changeDevice
// "Change output device", m_loadFlags "Load instrument if available" (ticked
// and enabled) and m_insertAfter "Insert below the current track".
using TPickInstrumentInfo = TInstrumentChoice;

// The instrument picker: the output (a MIDI device, an existing track's
// instrument, a software instrument), the definition of that output (its
// library) and a patch of the definition, browsed in the columns of the
// browser. Ports as everywhere: below 2000 MIDI outputs and the built-in
// players, 2000-2999 instrument plug-ins, 3000 and up another track's
// instrument, -1 none. With a voice only the browser is offered.
class CPickInstrument : public CDialog
{
public:
    // Which output button is down.
    enum TOutputKind
    {
        KIND_MIDI = 0,
        KIND_EXISTING = 1,
        KIND_SOFTWARE = 2
    };
    static constexpr int NONE_ID = 10000;   // "None" in the output and library menus

    // Built for the request, the name of the patch to start on and whether
    // "Insert below the current track" is offered; registers as
    // gPickInstrument.
    CPickInstrument (const TPickInstrumentInfo& request, const juce::String& patchName, bool showInsertOption);
    ~CPickInstrument() override;

    // Writes the choice into the request (see TPickInstrumentInfo).
    void GetResult (TPickInstrumentInfo& request) const;
    // Applies the current port: its definitions, the remembered library,
    // the patch looked up again, the texts and the browser.
    void SelectPort();
    // The port's name ("None" in italic without one) and the library's.
    void UpdateDeviceText();
    // Counts the port's definitions and rebuilds the browser.
    void RefreshDevices();

    // Done stores the insert option and ends with 1, Cancel with 0; an
    // output button shows its menu, the library button the definitions.
    void buttonClicked (juce::Button* button) override;
    // Return or Enter ends with 1, Escape with 0, without modifiers; every
    // key is taken.
    bool keyPressed (const juce::KeyPress& key) override;

    // The start port of a request: its own, else the previous run's, else
    // the first "Kontakt 5" instrument plug-in's; -1 none.
    static int StartPort (int requestPort);

    juce::String m_patchName;     // the request's patch name
    juce::String m_portName;
    CDeviceText m_deviceText;
    int m_port = -1;
    int m_voice = -1;
    int m_menu = 0;
    int m_subMenu = 0;
    int m_section = 0;
    int m_group = 0;
    int m_patch = -1;
    int m_deviceCount = 0;
    int m_deviceIndex = -1;
    int m_kind = KIND_MIDI;
    TDevicePatch m_curPatch {};
    CGroupBox m_optionsBox;
    CGroupBox m_outputBox;
    CCheckBox m_useDefinition;
    CCheckBox m_insertBelow;
    CCheckBox m_changeOutput;
    CCheckBox m_loadInstrument;
    CButton m_outputButtons[3];
    CLabel m_titleLabel;
    CLabel m_libraryLabel;
    CMenuButton m_libraryButton;
    CBrowsePane m_browser;
    bool m_showInsertOption = false;

private:
    // The output buttons show the kind.
    void ShowKind (int kind);
    // An output button's menu and what its answer does.
    void ChooseOutput (int kind);
    // The library menu and what its answer does.
    void ChooseLibrary();
    // The port's library remembered in the library panel (a track's
    // instrument port remembered under that track's own output).
    void RememberLibrary() const;
};

// The definition index to use on a port with none remembered: the Kontakt
// library's on a "Kontakt 5" port, the Vienna library's on a Vienna port,
// -1 otherwise.
int DefaultDeviceForPort (int port);

// The picker shown at the moment (null when none).
extern CPickInstrument* gPickInstrument;
// The port of the picker's previous run; -1 at start.
extern int gLastPickerPort;
// The last state of "Insert below the current track", stored by Done.
extern bool gInsertBelowTrack;

// Runs the picker for a request titled "Insert Instrument" (with the insert
// option) or "Choose Instrument": as a call-out at a 10 x 10 rectangle at
// the point, else centred; 1 with the choice written into the request.
int RunPickInstrument (TPickInstrumentInfo& request, const juce::String& patchName, const juce::String& title,
                       std::optional<juce::Point<int>> at);

// The patch index of a port's first definition whose name is the name;
// -1 none.
int FindPickerPatchByName (int port, const juce::String& name);

// No picker, no previous run, the insert option off.
void ResetPickInstrumentGlobals();
