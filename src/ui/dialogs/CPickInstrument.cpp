/*
 * Runs the picker that chooses a port, one of its device definitions and a patch, for a track or
 * for a voice. The constructor works out the starting port and patch, builds the controls and ends
 * in SelectPort, which later changes of port or definition go through as well: it looks the patch
 * up again in the new definition and has the browser rebuilt. gPickInstrument points at the open
 * picker so that the browser's lists can end it. The request is written only after a result of 1,
 * but the last port and the remembered definition change while the picker runs.
 */
#include "ui/dialogs/CPickInstrument.h"

#include "audio/CAudioEngine.h"
#include "audio/PluginMenus.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DevicePortLinks.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/CLibraryPanel.h"

CPickInstrument* gPickInstrument = nullptr;
// The port the latest picker showed, however that picker ended; -1 for none.
int gLastPickerPort = -1;
bool gInsertBelowTrack = false;

namespace
{
    constexpr int PICKER_WIDTH = 856;
    constexpr int PICKER_VOICE_HEIGHT = 456;
    constexpr int PICKER_HEIGHT = 488;
    constexpr int PICKER_INSERT_HEIGHT = 508;
    constexpr int PICKER_ITALIC = 2;
    constexpr int PICKER_KEYPAD_ENTER = 0x50003;   // the key code the dialogs take as the keypad Enter

    // The library panel's remembered definition of a port; -1 none.
    int PickerRememberedDevice (int port)
    {
        return gLibraryPanel != nullptr ? gLibraryPanel->GetRememberedLibrary (port) : -1;
    }

    // The key of a patch is all zero when it names no sound.
    bool PickerPatchIsEmpty (const TDevicePatch& patch)
    {
        for (const auto value : patch.soundId.values)
            if (value != 0)
                return false;
        return true;
    }

    // The output menu's mode of an output kind.
    int PickerMenuMode (int kind)
    {
        return kind == CPickInstrument::KIND_EXISTING ? 1 : kind == CPickInstrument::KIND_SOFTWARE ? 2 : 0;
    }
}

// See the header.
int CPickInstrument::StartPort (int requestPort)
{
    // The request's own port wins, then the last picker's, then the first plugin whose name starts
    // with "Kontakt 5": the plugin at k = 2 gives kFirstPluginPort + 2. With none of these the
    // picker opens on -1, no port.
    if (requestPort != -1)
        return requestPort;
    if (gLastPickerPort != -1)
        return gLastPickerPort;
    if (gAudioEngine != nullptr)
        for (int k = 0; k < gAudioEngine->CountInstrumentPlugins(); ++k)
        {
            juce::String maker;
            if (gAudioEngine->GetInstrumentPluginName (k, maker).startsWith ("Kontakt 5"))
                return kFirstPluginPort + k;
        }
    return -1;
}

// The construction: size, start port, kind, the request's patch, then the
// controls of a voice (title line and browser) or of a track.
CPickInstrument::CPickInstrument (const TPickInstrumentInfo& request, const juce::String& patchName, bool showInsertOption)
    : CDialog ({}), m_patchName (patchName), m_showInsertOption (showInsertOption)
{
    // A voice gets the lowest window, since a single title line takes the place of the two option
    // groups.
    const bool forVoice = request.m_voice != -1;
    const int height = forVoice ? PICKER_VOICE_HEIGHT : showInsertOption ? PICKER_INSERT_HEIGHT : PICKER_HEIGHT;
    SetDialogSize (PICKER_WIDTH, height);
    setSize (PICKER_WIDTH, height);
    CDialog::BuildControls();

    m_port = StartPort (request.m_device);
    gPickInstrument = this;
    // The node ports are tested first because they would pass the plugin test too. A port of -1
    // falls through to MIDI.
    m_kind = m_port >= kFirstAudioNodePort ? KIND_EXISTING : m_port >= kFirstPluginPort ? KIND_SOFTWARE : KIND_MIDI;
    m_deviceIndex = request.m_libraryIndex < 1 ? 0 : request.m_libraryIndex;
    m_voice = request.m_voice;
    m_portName = GetPortName (m_port, false);
    if (m_portName.isEmpty())
        m_portName = "None";

    // The positions set here are provisional: SelectPort, at the end of the constructor, zeroes
    // them and searches again by program and sound. What it needs from this lookup is m_curPatch.
    if (GetPatchByName (m_port, m_deviceIndex, patchName, m_curPatch))
    {
        m_menu = m_curPatch.menuIndex;
        m_subMenu = m_curPatch.subMenuIndex;
        m_section = m_curPatch.sectionIndex;
        m_group = m_curPatch.groupIndex;
        m_patch = m_curPatch.patchIndex;
    }
    else
    {
        m_menu = m_subMenu = m_section = m_group = 0;
        m_patch = -1;
        m_curPatch = {};
    }

    // The browser starts at 70 for a voice, 130 for a track and 150 when the insert box stands
    // above it; the window is 20 taller in that last case to match.
    int browserTop = 70;
    if (forVoice)
    {
        // Voices count from 0 but are shown from 1, so m_voice 0 reads "Voice 1".
        AddLabel (m_titleLabel, { 300, 20, 300, 19 }, true,
                  "Choose instrument for " + m_portName + "-Voice " + juce::String (m_voice + 1),
                  juce::Justification::centredLeft);
    }
    else
    {
        AddGroupBox (m_optionsBox, { 80, 10, 330, 110 }, 1, TRANS ("Options"));
        const std::pair<CCheckBox*, juce::String> boxes[] = {
            { &m_useDefinition, TRANS ("Use name, clef, etc. from definition file") },
            { &m_changeOutput, TRANS ("Change output device") },
            { &m_loadInstrument, TRANS ("Load instrument if available") },
        };
        int y = 30;
        for (const auto& [box, text] : boxes)
        {
            AddButton (*box, this, { 90, y, 310, 16 }, 1, text);
            box->m_bDlgStyle = true;
            box->setWantsKeyboardFocus (true);
            box->setToggleState (true, juce::dontSendNotification);
            box->toFront (false);
            y += 20;
        }
        // The box stays ticked while disabled; GetResult asks for both states, so a disabled box
        // counts as off.
        m_loadInstrument.setEnabled (m_kind == KIND_SOFTWARE);

        AddGroupBox (m_outputBox, { 430, 10, 300, 110 }, 1, TRANS ("Output Device"));
        const juce::String outputTexts[] = { TRANS ("MIDI") + "\n" + TRANS ("Device"), TRANS ("Existing") + "\n" + TRANS ("Instrument"),
                                             TRANS ("Software") + "\n" + TRANS ("Instrument") };
        const int edges[] = { juce::Button::ConnectedOnRight, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                              juce::Button::ConnectedOnLeft };
        for (int i = 0; i < 3; ++i)
        {
            CButton& button = m_outputButtons[i];
            // The step of 82 is one less than the width, so neighbours share a pixel column and
            // the three read as one joined control: they start at 447, 529 and 611.
            AddButton (button, this, { 447 + 82 * i, 30, 83, 32 }, 0, outputTexts[i]);
            button.m_bDlgStyle = false;
            button.setWantsKeyboardFocus (false);
            button.setTriggeredOnMouseDown (true);
            button.setConnectedEdges (edges[i]);
        }
        ShowKind (m_kind);

        AddChild (&m_deviceText, 447, 66, 247, 20);
        const juce::Font labelFont = InterfaceFont (15.0f);
        AddLabel (m_libraryLabel, { 452, 90, 60, 19 }, true, TRANS ("Library:"), juce::Justification::centredLeft, &labelFont);
        // The library button fills the space from its label to the device text's right edge, so
        // both must have been placed by now.
        const int libraryLeft = m_libraryLabel.getRight() + 4;
        AddButton (m_libraryButton, this, { libraryLeft, 90, m_deviceText.getRight() - libraryLeft, 20 }, 0, {});
        m_libraryButton.m_bDlgStyle = false;
        m_libraryButton.setWantsKeyboardFocus (false);

        browserTop = 130;
        if (showInsertOption)
        {
            AddButton (m_insertBelow, this, { 12, 130, 400, 16 }, 1, TRANS ("Insert below the current track"));
            m_insertBelow.m_bDlgStyle = true;
            m_insertBelow.setToggleState (gInsertBelowTrack, juce::dontSendNotification);
            browserTop = 150;
        }
    }

    AddChild (&m_browser, 4, browserTop, 850, 360);
    // Comes last because it needs the port, definition index and patch set above, and fills the
    // browser just added.
    SelectPort();
}

// The pointer does not outlive the picker.
CPickInstrument::~CPickInstrument()
{
    // The check keeps one picker's end from clearing the pointer of another opened after it.
    if (gPickInstrument == this)
        gPickInstrument = nullptr;
}

// See the header.
void CPickInstrument::GetResult (TPickInstrumentInfo& request) const
{
    // Despite its name, m_changed carries the tick of the definition-file box; it does not tell
    // whether the choice differs from before.
    request.m_changed = m_useDefinition.getToggleState() ? 1 : 0;
    request.m_device = m_port;
    request.m_libraryIndex = m_deviceIndex;
    request.m_instrument = m_patch;
    request.m_changeDevice = m_changeOutput.getToggleState() ? 1 : 0;
    // isEnabled answers false too when a parent is disabled.
    request.m_loadFlags = m_loadInstrument.getToggleState() && m_loadInstrument.isEnabled() ? 1 : 0;
    request.m_insertAfter = m_insertBelow.getToggleState() ? 1 : 0;
}

// See the header.
void CPickInstrument::RememberLibrary() const
{
    if (gLibraryPanel != nullptr)
        gLibraryPanel->SetRememberedLibrary (m_port, m_deviceIndex);
}

// See the header.
void CPickInstrument::SelectPort()
{
    if (m_port == -1)
    {
        m_deviceIndex = -1;
        m_deviceCount = 0;
    }
    else
    {
        RememberLibrary();
        m_deviceCount = CountDevicesForPort (m_port);
        // An index carried over from another port may lie past the end of this port's list and
        // then falls back to the first definition. -1, no definition, passes through unchanged.
        if (m_deviceIndex >= m_deviceCount)
            m_deviceIndex = 0;
    }
    UpdateDeviceText();
    m_menu = m_subMenu = m_section = m_group = 0;

    if (PickerPatchIsEmpty (m_curPatch))
        m_patch = -1;
    else
    {
        // A patch index means something only within one definition, so the patch is matched by
        // program and sound. That keeps the same sound selected when the new definition has it
        // too.
        const int index = FindPatchIndex (m_port, m_deviceIndex, m_curPatch.program, m_curPatch.soundId);
        const TDeviceDef* def = m_port >= 0 ? FindDevice (m_port, m_deviceIndex) : nullptr;
        if (def != nullptr && index >= 0 && index < static_cast<int> (def->patches.size()))
        {
            // A hit takes over this definition's own entry, whose menu positions fit its columns.
            // On a miss only m_patch is cleared; m_curPatch stays, so going back to the earlier
            // definition can find the sound again.
            m_curPatch = def->patches[static_cast<size_t> (index)];
            m_menu = m_curPatch.menuIndex;
            m_subMenu = m_curPatch.subMenuIndex;
            m_section = m_curPatch.sectionIndex;
            m_group = m_curPatch.groupIndex;
            m_patch = index;
        }
        else
            m_patch = -1;
    }

    // Stored on each selection, not just on Done, so the next picker whose request names no port
    // starts here.
    gLastPickerPort = m_port;
    UpdateDeviceText();
    RefreshDevices();
}

// See the header.
void CPickInstrument::UpdateDeviceText()
{
    const juce::String name = GetPortName (m_port, false);
    if (name.isEmpty())
        m_deviceText.SetText ("None", PICKER_ITALIC);
    else
        m_deviceText.SetText (name, 0);

    // Negative ports and indices are kept from the lookup and give an empty name, shown as "None"
    // in italics to set it apart from a real definition's name.
    const juce::String library = m_port >= 0 && m_deviceIndex >= 0 ? GetPortDeviceName (m_port, m_deviceIndex) : juce::String();
    m_libraryButton.m_fontStyle = library.isEmpty() ? juce::Font::italic : juce::Font::plain;
    m_libraryButton.setButtonText (library.isEmpty() ? juce::String ("None") : library);
}

// See the header.
void CPickInstrument::RefreshDevices()
{
    m_deviceCount = m_port >= 0 ? CountDevicesForPort (m_port) : 0;
    m_browser.BuildColumns();
    m_browser.repaint();
}

// See the header.
void CPickInstrument::ShowKind (int kind)
{
    m_kind = kind;
    // The kind doubles as the button's index, so the kind values must follow the order of the
    // buttons. No notification is sent, as a click reported from here would open the output menu
    // again.
    for (int i = 0; i < 3; ++i)
        m_outputButtons[i].setToggleState (i == kind, juce::dontSendNotification);
}

// A dismissed menu puts the previous kind back and changes nothing else.
void CPickInstrument::ChooseOutput (int kind)
{
    // The new button already shows as chosen while its menu is open, so the old kind has to be
    // saved first.
    const int previous = m_kind;
    ShowKind (kind);
    const int chosen = ShowInstrumentMenu (&m_outputButtons[kind], PickerMenuMode (kind));
    if (chosen < 0)
    {
        ShowKind (previous);
        return;
    }
    // m_curPatch is left alone, so a port chosen afterwards can still find the same sound.
    if (chosen == NONE_ID)
    {
        m_port = -1;
        m_deviceIndex = -1;
        m_loadInstrument.setEnabled (false);
    }
    else
    {
        m_port = chosen;
        // The remembered definition comes first, then the port's first one. -1 remains only when
        // nothing is remembered and the port counts no definitions, and only then is
        // DefaultDeviceForPort asked below.
        const int remembered = PickerRememberedDevice (m_port);
        m_deviceIndex = remembered >= 0 ? remembered : CountDevicesForPort (m_port) > 0 ? 0 : -1;
        const juce::String name = GetPortName (m_port, false);
        // Two plugins are decided by name, whatever the kind: Vienna Ensemble Pro turns loading
        // off and ARIA Player turns it on. Other ports need both the software kind and a port in
        // the plugin range.
        if (IsViennaEnsemblePro (name))
            m_loadInstrument.setEnabled (false);
        else if (name.startsWith ("ARIA Player"))
            m_loadInstrument.setEnabled (true);
        else
        {
            m_loadInstrument.setEnabled (m_kind == KIND_SOFTWARE && m_port >= kFirstPluginPort);
            m_changeOutput.setEnabled (true);
        }
        if (m_deviceIndex == -1)
            m_deviceIndex = DefaultDeviceForPort (m_port);
    }
    SelectPort();
}

// "None" (10000), then the port's definitions from id 1; dismissing
// changes nothing.
void CPickInstrument::ChooseLibrary()
{
    juce::PopupMenu menu;
    menu.addItem (NONE_ID, "None");
    menu.addSeparator();
    const int count = m_port >= 0 ? CountDevicesForPort (m_port) : 0;
    // The ids start at 1 because a popup menu answers 0 when it is dismissed.
    for (int i = 0; i < count; ++i)
        menu.addItem (i + 1, GetDeviceDefName (m_port, i));
    const int chosen = RunToolMenu (menu);
    if (chosen <= 0)
        return;
    // Turns the id back into an index: 3 becomes 2, and "None" becomes -1.
    m_deviceIndex = chosen == NONE_ID ? -1 : chosen - 1;
    RememberLibrary();
    SelectPort();
}

// See the header.
void CPickInstrument::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        gInsertBelowTrack = m_insertBelow.getToggleState();
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
    else if (button == &m_libraryButton)
        ChooseLibrary();
    else
        for (int i = 0; i < 3; ++i)
            if (button == &m_outputButtons[i])
                ChooseOutput (i);
}

// See the header.
bool CPickInstrument::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    if (plain && (key.getKeyCode() == juce::KeyPress::returnKey || key.getKeyCode() == PICKER_KEYPAD_ENTER))
        EndDialog (1);
    else if (plain && key.getKeyCode() == juce::KeyPress::escapeKey)
        EndDialog (0);
    // Taking every key, even those that do nothing here, keeps them from travelling on to the
    // parent components.
    return true;
}

// See the header.
int DefaultDeviceForPort (int port)
{
    // "Kontakt 5 VST_x64" becomes "Kontakt 5". The longer suffix must go first, since removing
    // "x64" first would leave "VST_" behind.
    const juce::String name = GetPortName (port, false).replace ("VST_x64", {}).replace ("x64", {}).trim();
    if (name == "Kontakt 5")
        return FindKontaktLibraryIndex (port);
    if (name == "Vienna Instruments" || name == "Vienna Ensemble")
        return FindViennaDeviceIndex (port);
    return -1;
}

// See the header.
int RunPickInstrument (TPickInstrumentInfo& request, const juce::String& patchName, const juce::String& title,
                       std::optional<juce::Point<int>> at)
{
    // The insert box depends on this exact English title, so a caller that passes a translated or
    // reworded one gets the picker without it.
    CPickInstrument picker (request, patchName, title == "Insert Instrument");
    const int result = at ? picker.RunAtRect (title, { at->x, at->y, 10, 10 }) : picker.RunWithTitle (title);
    // Any other result leaves the caller's request as it was.
    if (result == 1)
        picker.GetResult (request);
    return result;
}

// See the header.
int FindPickerPatchByName (int port, const juce::String& name)
{
    // Searches only the port's first definition, index 0, so the patch index returned belongs to
    // that one.
    TDevicePatch patch;
    return GetPatchByName (port, 0, name, patch) ? patch.patchIndex : -1;
}

// See the header.
void ResetPickInstrumentGlobals()
{
    // The pointer is only forgotten, not ended, so this belongs where no picker is open. The list
    // boxes' selection flag is cleared along with the picker's own globals.
    gPickInstrument = nullptr;
    gLastPickerPort = -1;
    gInsertBelowTrack = false;
    gBrowseSelecting = false;
}
