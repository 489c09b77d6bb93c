/*
 * Runs the instrument library panel: it keeps the chosen port, library and output type, and shows
 * the matching instruments and user presets as a tree. Choices in the output and library menus
 * change m_port and m_library, and UpdateTree then brings names, preferences and tree into line
 * with them. Tree items report clicks into m_clickedNumber and m_clickedPath, from which
 * FillInstrumentDrop makes the record for an insertion. Every UpdateTree deletes the old items, so
 * pointers to them must not be kept across it.
 */
#include "ui/panels/CLibraryPanel.h"

#include "audio/PluginMenus.h"
#include "commands/CTrackPresets.h"
#include "commands/PlayFollower.h"
#include "devices/DeviceMenus.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DevicePortLinks.h"
#include "model/score/CScore.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/ToolMenus.h"

CLibraryPanel* gLibraryPanel = nullptr;

namespace
{
    // From port 2000 on the "Load instrument" box can be enabled; from 3000 on PortKey translates
    // the port through the main score instead of using it as the key.
    constexpr int LIBRARY_PLUGIN_PORT = 2000;
    constexpr int LIBRARY_INSTANCE_PORT = 3000;
    constexpr int LIBRARY_PERCUSSION_CLEF = 11;
    constexpr int LIBRARY_PERCUSSION_CLEF2 = 12;
    constexpr int LIBRARY_SECTION_GAP = 10;
    constexpr int LIBRARY_TREE_INDENT = 16;
    constexpr float LIBRARY_TREE_LINE_ALPHA = 0.25f;
    const juce::Rectangle<int> LIBRARY_OPTIONS_BOUNDS (8, 26, 264, 94);
    constexpr int LIBRARY_OUTPUT_HEIGHT = 118;
    constexpr int LIBRARY_INSTRUMENTS_HEIGHT = 600;
    constexpr int LIBRARY_BUTTON_Y = 30;
    constexpr int LIBRARY_BUTTON_WIDTH = 81;
    constexpr int LIBRARY_BUTTON_HEIGHT = 31;

    // The old name of the user presets' folder.
    const char* const LIBRARY_OLD_PRESET_FOLDER = "User Patches";

    // The definition whose instruments the tree shows and the record
    // describes: the port's chosen one, the first "General MIDI" one for
    // "None" (no port or no library).
    const TDeviceDef* LibraryTreeDevice (int port, int library)
    {
        return library < 0 || port < 0 ? FindDevice (-1, 0) : FindDevice (port, library);
    }

    // Makes the same choice as LibraryTreeDevice. The two must agree, since the item numbers in
    // the tree are used as indices into that definition's patches.
    void LibraryAddTreeMenu (int port, int library, juce::XmlElement& root)
    {
        if (library < 0 || port < 0)
            BuildInstrumentTree (-1, 0, root);
        else
            BuildInstrumentTree (port, library, root);
    }
}

// See the header (the steps in the order the panel needs them).
CLibraryPanel::CLibraryPanel()
{
    setName ("CLibraryPanel");
    gLibraryPanel = this;

    const juce::File presets = CTrackPresets::GetUserPresetFolder();
    const juce::File oldPresets = presets.getSiblingFile (LIBRARY_OLD_PRESET_FOLDER);
    // The old folder is moved before UpdateTree at the end of the constructor reads the presets,
    // so that they appear in the first tree.
    if (oldPresets.isDirectory())
        oldPresets.moveFileTo (presets);

    // The port is found again by its stored name. An unknown device falls back to port 0 and
    // library 0, and an unknown library of a known device to its library 0.
    m_port = FindPortByName (gPrefs.m_lastDevice);
    if (m_port == -1)
    {
        m_port = 0;
        m_library = 0;
    }
    else
        m_library = std::max (0, FindDeviceIndexByName (m_port, gPrefs.m_lastLibrary));

    // Must come before the first UpdateTree, which stores the current library in this table;
    // filling it later would wipe that entry.
    m_rememberedLibrary.fill (NEVER_CHOSEN);

    // Each section is placed from the bottom of the one above: options end at 26 + 94 = 120, so
    // output starts at 130, ends at 248, and the instruments start at 258.
    AddChild (&m_optionsSection, LIBRARY_OPTIONS_BOUNDS);
    m_optionsSection.SetTitle ("Options");
    const std::array<std::pair<CCheckBox*, const char*>, 3> boxes { { { &m_useFileSettings, "Use name, clef, etc. from file" },
                                                                      { &m_changeOutput, "Change output device" },
                                                                      { &m_loadInstrument, "Load instrument if available" } } };
    int y = 30;
    for (auto [box, text] : boxes)
    {
        m_optionsSection.AddButton (*box, this, { 8, y, 250, 16 }, 0, juce::translate (text));
        // The boxes switch themselves and buttonClicked does nothing for them; FillInstrumentDrop
        // reads their state when an insertion needs it. All three start ticked.
        box->setClickingTogglesState (true);
        box->setToggleState (true, juce::dontSendNotification);
        y += 20;
    }
    m_loadInstrument.setEnabled (m_port >= LIBRARY_PLUGIN_PORT);

    AddChild (&m_outputSection, 8, m_optionsSection.getBottom() + LIBRARY_SECTION_GAP, 264, LIBRARY_OUTPUT_HEIGHT);
    m_outputSection.SetTitle ("Output");
    const std::array<const char*, NUM_OUTPUT_TYPES> firstWords { "MIDI", "Existing", "Software" };
    const std::array<const char*, NUM_OUTPUT_TYPES> secondWords { "Device", "Instrument", "Instrument" };
    const std::array<const char*, NUM_OUTPUT_TYPES> tips { "Click to choose a MIDI device",
                                                           "Click to choose an existing instrument's plugin",
                                                           "Click to choose a new plugin instance" };
    const std::array<int, NUM_OUTPUT_TYPES> edges { juce::Button::ConnectedOnRight,
                                                    juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                                                    juce::Button::ConnectedOnLeft };
    for (size_t i = 0; i < m_outputButtons.size(); ++i)
    {
        CButton& button = m_outputButtons[i];
        // A step of 80 with a width of 81 makes neighbours share one pixel column, so the
        // connected buttons show a single border: they start at 8, 88 and 168.
        m_outputSection.AddButton (button, this, { 8 + 80 * static_cast<int> (i), LIBRARY_BUTTON_Y, LIBRARY_BUTTON_WIDTH, LIBRARY_BUTTON_HEIGHT },
                                   0, juce::translate (firstWords[i]) + "\n" + juce::translate (secondWords[i]));
        button.setConnectedEdges (edges[i]);
        button.setTooltip (juce::translate (tips[i]));
    }
    UpdateOutputButtons();
    const int right = m_outputButtons[2].getRight();
    m_outputSection.AddChild (&m_deviceName, 9, 67, right - 9, 20);
    m_outputSection.AddLabel (m_libraryLabel, { 9, 91, 60, 19 }, false, juce::translate ("Library:"),
                              juce::Justification::centredLeft);
    m_libraryLabel.setFont (InterfaceFont (15.0f));
    m_outputSection.AddButton (m_libraryButton, this, { m_libraryLabel.getRight(), 91, right - m_libraryLabel.getRight(), 20 }, 0, {});
    m_libraryButton.setTooltip (juce::translate ("Click to choose a library for this device"));

    AddChild (&m_instrumentsSection, 8, m_outputSection.getBottom() + LIBRARY_SECTION_GAP, 264, LIBRARY_INSTRUMENTS_HEIGHT);
    m_instrumentsSection.SetTitle ("Instruments");
    m_instrumentsSection.AddChild (&m_magnifier);
    m_instrumentsSection.AddEditBox (m_searchBox, this, {}, false);
    m_instrumentsSection.AddChild (&m_tree);

    m_pRoot = std::make_unique<CLibraryItem> ("Root");
    m_tree.setLookAndFeel (&m_treeLF);
    // Neither the tree nor its viewport takes the keyboard focus, so a click on an item leaves the
    // focus where it was.
    m_tree.setWantsKeyboardFocus (false);
    m_tree.setMouseClickGrabsKeyboardFocus (false);
    m_tree.getViewport()->setWantsKeyboardFocus (false);
    m_tree.setBroughtToFrontOnMouseClick (false);
    m_tree.setRootItem (m_pRoot.get());
    m_tree.setRootItemVisible (false);
    m_tree.setIndentSize (LIBRARY_TREE_INDENT);
    m_tree.setColour (juce::TreeView::linesColourId, AlphaOf (juce::Colour (gPrefs.m_theme.panelTextC), LIBRARY_TREE_LINE_ALPHA));

    // Comes last because it fills the device name, the library button and the tree, and lays the
    // panel out, all of which must be set up by now.
    UpdateTree (false);
}

// The tree lets go of the root before the root and its items go.
CLibraryPanel::~CLibraryPanel()
{
    m_tree.setRootItem (nullptr);
    // m_treeLF is declared after m_tree and therefore destroyed before it, so the tree has to drop
    // its look here.
    m_tree.setLookAndFeel (nullptr);
    m_pRoot.reset();
    if (gLibraryPanel == this)
        gLibraryPanel = nullptr;
}

// See the header.
juce::String CLibraryPanel::GetTabName (int)
{
    return juce::translate ("Instrument Library");
}

// See the header.
void CLibraryPanel::resized()
{
    CPanelContainer::resized();
    const int w = getWidth();
    const int h = getHeight();
    m_optionsSection.setSize (w - 16, m_optionsSection.getHeight());
    m_outputSection.setSize (w - 16, m_outputSection.getHeight());
    // The instruments section takes the height that is left. UpdateTree calls resized even while
    // the panel is being constructed, so the height is held at 0 or above.
    m_instrumentsSection.setSize (w - 16, std::max (0, h - m_instrumentsSection.getY() - LIBRARY_SECTION_GAP));

    // For a width of 280 each button is (280 - 30) / 3 = 83 wide, and they start at 8, 90 and 172.
    // The right edge of the last, 255, then also ends the device name and the library button.
    const int width = (w - 30) / 3;
    int x = m_outputButtons[0].getX();
    for (auto& button : m_outputButtons)
    {
        button.setBounds (x, button.getY(), width, button.getHeight());
        x = button.getRight() - 1;
    }
    const int right = m_outputButtons[2].getRight();
    m_deviceName.setSize (right - m_deviceName.getX(), m_deviceName.getHeight());
    m_libraryButton.setSize (right - m_libraryButton.getX(), m_libraryButton.getHeight());

    const int sectionHeight = m_instrumentsSection.getHeight();
    m_magnifier.setBounds (4, 26, 24, 24);
    m_searchBox.setBounds (30, 28, w - 55, 24);
    m_tree.setBounds (16, 64, w - 34, std::max (0, sectionHeight - 66));
}

// See the header.
void CLibraryPanel::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isCtrlDown())
        CTrackPresets::ShowUserPresetMenu();
}

// The four tool flags are the context's chord-row, lyric, slash-chord and
// dynamics flags.
void CLibraryPanel::SlideStart (bool)
{
    // Counted before the score is tested, so a slide without a current score counts as well.
    ++m_slidesStarted;
    if (gScore == nullptr)
        return;
    auto& flags = gScore->GetContext().m_flags;
    // The loop relies on the four flags having consecutive indices, with the chord rows first and
    // the dynamics last.
    for (int flag = TScoreContext::FLAG_CHORD_ROWS; flag <= TScoreContext::FLAG_DYNAMICS; ++flag)
        flags[static_cast<size_t> (flag)] = 0;
    if (auto* parent = getParentComponent())
        parent->repaint();
}

// Counted.
void CLibraryPanel::SlideEnd (bool)
{
    ++m_slidesEnded;
}

// See the header.
void CLibraryPanel::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < m_outputButtons.size(); ++i)
        if (button == &m_outputButtons[i])
            return ChooseOutput (static_cast<int> (i));
    if (button == &m_libraryButton)
        ChooseLibrary();
}

// See the header.
void CLibraryPanel::UpdateOutputButtons()
{
    for (size_t i = 0; i < m_outputButtons.size(); ++i)
    {
        const bool on = static_cast<int> (i) == m_outputType;
        // The state is set without notification, so showing the type does not count as a click and
        // does not open a menu through buttonClicked.
        m_outputButtons[i].setToggleState (on, juce::dontSendNotification);
        m_outputButtons[i].m_bOn = on;
        m_outputButtons[i].repaint();
    }
}

// See the header.
void CLibraryPanel::UpdateDeviceName()
{
    const juce::String port = GetPortName (m_port, false);
    if (port.isEmpty())
        m_deviceName.SetText (juce::translate ("None"), juce::Font::italic);
    else
        m_deviceName.SetText (port, juce::Font::plain);

    const juce::String library = GetPortDeviceName (m_port, m_library);
    m_libraryButton.setButtonText (library.isEmpty() ? juce::translate ("None") : library);
    m_libraryButton.m_fontStyle = library.isEmpty() ? juce::Font::italic : juce::Font::plain;
    m_libraryButton.repaint();
}

// See the header.
int CLibraryPanel::PortKey (int port)
{
    if (port < 0)
        return -1;
    // Port 2005 is its own key 2005, while port 3002 becomes the result of TrackIdToIndex, or -1
    // without a main score. The final range test keeps every key a valid index into the table of
    // 4096 entries.
    int key = port;
    if (port >= LIBRARY_INSTANCE_PORT)
        key = gMainScore != nullptr ? gMainScore->TrackIdToIndex (port) : -1;
    return key >= 0 && key < NUM_REMEMBERED ? key : -1;
}

// See the header.
int CLibraryPanel::GetRememberedLibrary (int port) const
{
    const int key = PortKey (port);
    // Two negative results differ: -1 means no key or "None" as the stored library, NEVER_CHOSEN
    // that nothing was stored for this port yet.
    return key < 0 ? -1 : m_rememberedLibrary[static_cast<size_t> (key)];
}

// See the header.
void CLibraryPanel::SetRememberedLibrary (int port, int library)
{
    const int key = PortKey (port);
    if (key >= 0)
        m_rememberedLibrary[static_cast<size_t> (key)] = library;
}

// See the header.
bool CLibraryPanel::HasExistingInstruments()
{
    // While playing or exporting the answer is no, even if tracks own instances, and ChooseOutput
    // then offers only "None".
    if (gPlaying || gExportingAudio || gMainScore == nullptr)
        return false;
    for (int t = 0; t < gMainScore->GetNumTracks(); ++t)
        if (const CTrack* track = gMainScore->GetTrack (t); track != nullptr && track->GetVoicePluginIndex() != -1)
            return true;
    return false;
}

// See the header.
void CLibraryPanel::ChooseOutput (int type)
{
    const int previousType = m_outputType;
    const int previousPort = m_port;
    const int previousLibrary = m_library;
    const int previousKey = PortKey (m_port);
    // The new type is shown before its menu opens, so the clicked button is lit meanwhile. The
    // values saved above serve to undo this and to tell at the end whether the tree has to change.
    m_outputType = type;
    UpdateOutputButtons();

    if (type == OUTPUT_EXISTING && ! HasExistingInstruments())
    {
        // The menu only tells that there is nothing to share.
        juce::PopupMenu menu;
        menu.addItem (1, juce::translate ("None"));
        RunToolMenuAt (menu, m_outputButtons[OUTPUT_EXISTING].getScreenBounds().getBottomLeft());
        m_outputType = OUTPUT_SOFTWARE;
        UpdateOutputButtons();
        return;
    }

    const int result = ShowInstrumentMenu (&m_outputButtons[static_cast<size_t> (type)], type);
    // The menu was left without a choice. Port and library have not been touched yet, so only the
    // type goes back.
    if (result < 0)
    {
        m_outputType = previousType;
        UpdateOutputButtons();
        return;
    }

    m_port = result;
    int key = previousKey;
    if (result == NONE_ID)
    {
        m_loadInstrument.setEnabled (false);
        // "None" among the existing instruments keeps the previous port and library and only
        // changes the type to software. For the other two types it really means no port and no
        // library.
        if (type == OUTPUT_EXISTING)
        {
            m_port = previousPort;
            m_outputType = OUTPUT_SOFTWARE;
            UpdateOutputButtons();
        }
        else
        {
            m_port = -1;
            m_library = -1;
        }
        gPrefs.m_lastDevice.clear();
    }
    else
    {
        const juce::String name = GetPortName (m_port, false);
        key = PortKey (m_port);
        // A port met for the first time gets library 0 if it has exactly one definition. With
        // three, say, it gets -1, and the tree shows the "General MIDI" instruments until the user
        // chooses a library.
        m_library = key < 0 ? -1 : m_rememberedLibrary[static_cast<size_t> (key)];
        if (m_library == NEVER_CHOSEN)
            m_library = CountDevicesForPort (m_port) == 1 ? 0 : -1;
        if (IsViennaEnsemblePro (name))
            m_loadInstrument.setEnabled (false);
        else
        {
            m_loadInstrument.setEnabled (name.startsWith ("ARIA Player")
                                         || (m_outputType == OUTPUT_SOFTWARE && m_port >= LIBRARY_PLUGIN_PORT));
            m_changeOutput.setEnabled (true);
        }
        if (m_library == -1 && name == "Kontakt 5")
            if (const int factory = FindKontaktLibraryIndex (m_port); factory != -1)
                m_library = factory;
        gPrefs.m_lastDevice = name;
    }

    // With the same library and port key the tree is kept, along with its open folders and
    // selection, and only the names are written again.
    if (m_library == previousLibrary && key == previousKey)
        UpdateDeviceName();
    else
        UpdateTree (false);
}

// See the header.
void CLibraryPanel::ChooseLibrary()
{
    juce::PopupMenu menu;
    menu.addItem (NONE_ID, juce::translate ("None"));
    menu.addSeparator();
    // Libraries are numbered from 1 because a menu left without a choice returns 0; library j has
    // the id j + 1, and 1 is taken off again below.
    for (int j = 0; j < m_numLibraries; ++j)
        menu.addItem (j + 1, GetDeviceDefName (m_port, j));
    const int result = RunToolMenuAt (menu, m_libraryButton.getScreenBounds().getBottomLeft());
    if (result <= 0)
        return;
    m_library = result == NONE_ID ? -1 : result - 1;
    SetRememberedLibrary (m_port, m_library);
    UpdateTree (false);
}

// See the header.
void CLibraryPanel::ScoreChanged()
{
    if (m_outputType != OUTPUT_EXISTING)
        return;
    // The port number of an existing instrument belongs to the old score, so the port is looked up
    // anew by the name on display. Other output types do not get this far.
    m_outputType = OUTPUT_SOFTWARE;
    m_port = FindPortByName (m_deviceName.m_text);
    m_loadInstrument.setEnabled (true);
    m_changeOutput.setEnabled (true);
    UpdateOutputButtons();
}

// See the header.
void CLibraryPanel::UpdateTree (bool openFirst)
{
    juce::XmlElement root ("Root");

    const juce::File presetFolder = CTrackPresets::GetUserPresetFolder();
    juce::XmlElement* presets = nullptr;
    if (presetFolder.isDirectory())
    {
        presets = root.createNewChildElement ("UserPresets");
        presets->setAttribute ("Name", juce::translate ("User Presets"));
        BuildFolderTreeXml (presetFolder, *presets);
        // An empty preset folder gets no item. The null pointer left behind also tells the code
        // below that the default track is then the first top-level item.
        if (presets->getNumChildElements() == 0)
        {
            root.removeChildElement (presets, true);
            presets = nullptr;
        }
    }
    root.createNewChildElement ("Defaults")->setAttribute ("Name", juce::translate ("Default Track (Multi-timbral)"));

    if (m_port == -1)
    {
        m_library = -1;
        m_numLibraries = 0;
    }
    else
    {
        m_numLibraries = CountDevicesForPort (m_port);
        // An index beyond the port's definitions, such as 3 when there are 2, falls back to 0; -1
        // for "None" passes unchanged.
        if (m_library >= m_numLibraries)
            m_library = 0;
        SetRememberedLibrary (m_port, m_library);
    }

    UpdateDeviceName();
    m_libraryButton.m_arrow = m_numLibraries > 1 ? 1 : 0;
    gPrefs.m_lastLibrary = GetDeviceDefName (m_port, m_library);

    // The selection is cleared while the selected items still exist; the next line deletes them.
    m_tree.clearSelectedItems();
    m_pRoot->clearSubItems();
    LibraryAddTreeMenu (m_port, m_library, root);

    // Sequence numbers start at 0 in every new tree, so a search position from an earlier tree
    // does not name the same item in this one.
    m_nextSeq = 0;
    AddItems (root, *m_pRoot);

    int top = 0;
    // The top level is ordered: user presets if there are any, default track, instruments. So top
    // moves on to 1 only with presets, and the lookup below finds the default track either way.
    if (presets != nullptr)
        if (auto* presetItem = m_pRoot->getSubItem (top++))
            for (int n = 0; n < presetItem->getNumSubItems(); ++n)
                if (auto* item = dynamic_cast<CLibraryItem*> (presetItem->getSubItem (n)))
                    item->m_number = -1;

    if (auto* defaults = dynamic_cast<CLibraryItem*> (m_pRoot->getSubItem (top)))
    {
        defaults->m_number = -1;
        for (int n = 1; n <= NUM_PARTS_ITEMS; ++n)
        {
            auto item = std::make_unique<CLibraryItem> (juce::translate ("Add") + " " + juce::String (n) + " "
                                                        + juce::translate (n == 1 ? "Part" : "Parts"));
            // "Add 1 Part" gets 30000 and "Add 16 Parts" 30015. These items take their sequence
            // numbers after all those made from the XML.
            item->m_number = FIRST_PARTS_NUMBER + n - 1;
            item->m_seq = m_nextSeq++;
            defaults->addSubItem (item.release());
        }
    }

    resized();
    if (openFirst)
        if (auto* first = m_pRoot->getSubItem (0); first != nullptr && ! first->isOpen())
            first->setOpen (true);
    m_tree.repaint();
}

// See the header.
void CLibraryPanel::AddItems (const juce::XmlElement& element, CLibraryItem& parent)
{
    for (auto* child : element.getChildIterator())
    {
        // The item is made and numbered before its children, so a parent has a lower sequence
        // number than anything below it.
        CLibraryItem& item = AddItem (*child, parent);
        if (child->getNumChildElements() > 0)
            AddItems (*child, item);
    }
}

// See the header.
CLibraryItem& CLibraryPanel::AddItem (const juce::XmlElement& element, CLibraryItem& parent)
{
    auto item = std::make_unique<CLibraryItem> (element.getStringAttribute ("Name"));
    item->m_number = element.hasAttribute ("Number") ? element.getIntAttribute ("Number") : -1;
    item->m_path = element.getStringAttribute ("Path");
    item->m_seq = m_nextSeq++;
    // The reference is taken before release hands the item to the parent. It stays valid until the
    // parent deletes its sub-items.
    CLibraryItem& added = *item;
    parent.addSubItem (item.release());
    return added;
}

// See the header.
void CLibraryPanel::FillInstrumentDrop (TInstrumentDrop& drop) const
{
    drop.m_port = m_port;
    drop.m_library = m_library;
    drop.m_number = m_clickedNumber;
    drop.m_channel = 0;
    drop.m_bPercussion = 0;
    drop.m_bUseFileSettings = m_useFileSettings.getToggleState() ? 1 : 0;
    // A box that is ticked but disabled counts as off, so the user's tick survives a port for
    // which it does not apply.
    drop.m_bLoadInstrument = m_loadInstrument.getToggleState() && m_loadInstrument.IsEnabledWithParent() ? 1 : 0;
    drop.m_bChangeOutput = m_changeOutput.getToggleState() && m_changeOutput.IsEnabledWithParent() ? 1 : 0;
    drop.m_soundId = {};
    const TDeviceDef* device = LibraryTreeDevice (m_port, m_library);
    // The bounds test leaves the sound id empty and the percussion flag 0 for presets (-1) and for
    // numbers past the patch list, such as 30000 and up in a shorter one.
    if (device != nullptr && m_clickedNumber >= 0 && static_cast<size_t> (m_clickedNumber) < device->patches.size())
    {
        const TDevicePatch& patch = device->patches[static_cast<size_t> (m_clickedNumber)];
        drop.m_soundId = patch.soundId;
        drop.m_bPercussion = patch.clef == LIBRARY_PERCUSSION_CLEF || patch.clef == LIBRARY_PERCUSSION_CLEF2 ? 1 : 0;
    }
}

// See the header.
void CLibraryPanel::DeletePreset (const juce::String& path)
{
    // juce::File expects an absolute path, hence the test before it is made; existsAsFile then
    // rules out folders.
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
        if (const juce::File file (path); file.existsAsFile())
            file.deleteFile();
    // Runs whether or not a file was deleted. Opening the first item keeps the user presets
    // unfolded as long as any are left.
    UpdateTree (true);
}
