// The instrument library panel under Xvfb on a fake studio (named ports and
// definition files written by the test, a temporary "User Presets" folder):
// the choice of output and library with the remembered library per port,
// the check boxes the port names switch, the preferences, the tree of user
// presets, default tracks and instruments, its search, clicks, double
// clicks and drag descriptions.

#include "app/PageDrops.h"
#include "app/TrackListDrops.h"
#include "audio/PluginMenus.h"
#include "commands/CTrackPresets.h"
#include "commands/DocumentLinks.h"
#include "commands/InsertLibraryTracks.h"
#include "devices/DeviceLookupFixture.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DevicePortLinks.h"
#include "devices/TDeviceDef.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "support/CFontTestSetup.h"
#include "support/LoopUntil.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CTrackList.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/CLibraryItem.h"
#include "ui/panels/CLibraryPanel.h"
#include "ui/panels/LibrarySearch.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    // Two menus: "Winds" with two flutes, "Strings" with a violin behind a
    // separator-free submenu.
    const char* const kLibWinds = "<Instruments>"
                                  "<Menu name=\"Winds\"><Instrument name=\"Flute\" soundID=\"wind.flutes.flute\"/>"
                                  "<Instrument name=\"Alto Flute\" soundID=\"wind.flutes.alto\"/></Menu>"
                                  "<Menu name=\"Strings\"><SubMenu name=\"Solo\"><Instrument name=\"Violin\" soundID=\"strings.violin\"/>"
                                  "</SubMenu></Menu>"
                                  "</Instruments>";
    const char* const kLibPlain = "<Instruments><Instrument name=\"Oboe\" soundID=\"wind.reed.oboe\"/></Instruments>";
    const char* const kLibGM = "<Instruments><Instrument name=\"Grand Piano\" soundID=\"keyboard.piano.grand\"/></Instruments>";

    constexpr int kOutC = 3;

    // The item of that name anywhere below the item, or null.
    CLibraryItem* FindItem (juce::TreeViewItem& item, const juce::String& name)
    {
        for (int n = 0; n < item.getNumSubItems(); ++n)
            if (auto* sub = dynamic_cast<CLibraryItem*> (item.getSubItem (n)))
            {
                if (sub->GetName() == name)
                    return sub;
                if (auto* found = FindItem (*sub, name))
                    return found;
            }
        return nullptr;
    }

    juce::StringArray TopNames (CLibraryPanel& panel)
    {
        juce::StringArray names;
        for (int n = 0; n < panel.GetRootItem()->getNumSubItems(); ++n)
            names.add (static_cast<CLibraryItem*> (panel.GetRootItem()->getSubItem (n))->GetName());
        return names;
    }

    class CLibraryPanelTest : public DeviceLookupFixture
    {
    protected:
        void SetUp() override
        {
            DeviceLookupFixture::SetUp();
            m_presets = CTrackPresets::GetUserPresetFolder();
            m_presets.deleteRecursively();
            m_presets.getSiblingFile ("User Patches").deleteRecursively();
            m_presets.createDirectory();
            // Port "Out B" has three libraries, "Out C" one, the sampler two
            // with its factory library second; "General MIDI" is the fallback.
            Define ("first", "Out B", kLibPlain);
            Define ("second", "Out B", kLibWinds);
            Define ("third", "Out B", kLibPlain);
            Define ("only", "Out C", kLibWinds);
            Define ("A Kontakt Library", "Kontakt 5", kLibPlain);
            Define ("Kontakt Factory Library", "Kontakt 5", kLibWinds);
            Define ("gm", "General MIDI", kLibGM);
            gPluginMenuLinks.showMenu = [this] (const juce::PopupMenu&, juce::Component*) { return m_outputAnswer; };
            gToolMenuLinks.showMenu = [this] (const juce::PopupMenu& menu) {
                m_menus.add (MenuTexts (menu));
                return m_menuAnswer;
            };
        }

        void TearDown() override
        {
            m_panel.reset();
            m_presets.deleteRecursively();
            DeviceLookupFixture::TearDown();
        }

        static juce::String MenuTexts (const juce::PopupMenu& menu)
        {
            juce::StringArray texts;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                texts.add (it.getItem().isSeparator ? "-" : it.getItem().text + "=" + juce::String (it.getItem().itemID));
            return texts.joinIntoString (",");
        }

        CLibraryPanel& MakePanel()
        {
            m_panel = std::make_unique<CLibraryPanel>();
            m_panel->setBounds (0, 0, 280, 900);
            return *m_panel;
        }

        // A click on output button type whose menu answers the item id
        // (a port + 1, 10001 for "None", -1 + 1 = 0 dismissed).
        void ChooseOutput (int type, int itemId)
        {
            m_outputAnswer = itemId;
            m_panel->buttonClicked (&m_panel->m_outputButtons[static_cast<size_t> (type)]);
        }

        void ChooseLibrary (int itemId)
        {
            m_menuAnswer = itemId;
            m_panel->buttonClicked (&m_panel->m_libraryButton);
        }

        // The search box's editing ends with the text typed.
        void Search (const juce::String& text)
        {
            m_panel->m_searchBox.showEditor();
            ASSERT_NE (m_panel->m_searchBox.getCurrentTextEditor(), nullptr);
            m_panel->m_searchBox.getCurrentTextEditor()->setText (text, false);
            m_panel->m_searchBox.hideEditor (false);
        }

        juce::String Selected() const
        {
            auto* item = dynamic_cast<CLibraryItem*> (m_panel->m_tree.getSelectedItem (0));
            return item != nullptr ? item->GetName() : juce::String ("(none)");
        }

        void Click (CLibraryItem& item, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
        {
            item.itemClicked (MouseEvents::At (m_panel->m_tree, {}, mods, clicks));
        }

        CFontTestSetup m_fonts;
        std::unique_ptr<CLibraryPanel> m_panel;
        juce::File m_presets;
        int m_outputAnswer = 0;
        int m_menuAnswer = 0;
        juce::StringArray m_menus;
    };
}

// A port's library is remembered across other ports; a port chosen for the
// first time gets its only library, or "None" with several or none; the
// sampler without a remembered library takes its factory library.
TEST_F (CLibraryPanelTest, LibrariesAreRememberedPerPort)
{
    CLibraryPanel& panel = MakePanel();
    EXPECT_EQ (panel.GetTabName (0), "Instrument Library");

    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutB + 1);
    EXPECT_EQ (panel.m_port, kOutB);
    EXPECT_EQ (panel.m_library, -1) << "three libraries: none chosen yet";
    EXPECT_EQ (panel.m_libraryButton.getButtonText(), "None");
    EXPECT_EQ (panel.m_libraryButton.m_fontStyle, juce::Font::italic);
    EXPECT_EQ (panel.m_numLibraries, 3);
    EXPECT_EQ (panel.m_libraryButton.m_arrow, 1);

    ChooseLibrary (2);
    EXPECT_EQ (m_menus[m_menus.size() - 1], "None=10000,-,first=1,second=2,third=3");
    EXPECT_EQ (panel.m_library, 1);
    EXPECT_EQ (panel.m_libraryButton.getButtonText(), "second");
    EXPECT_EQ (gPrefs.m_lastLibrary, "second");
    EXPECT_NE (FindItem (*panel.GetRootItem(), "Alto Flute"), nullptr) << "the tree shows the second library";

    ChooseLibrary (0);
    EXPECT_EQ (panel.m_library, 1) << "a dismissed menu changes nothing";

    struct TCase
    {
        int port;
        int library;
        const char* button;
    };
    const TCase cases[] = {
        { kOutC, 0, "only" },                                  // one library: that one
        { kLonely, -1, "None" },                               // none at all
        { kOutB, 1, "second" },                                // back: the remembered one
        { kKontakt, FindKontaktLibraryIndex (kKontakt), "Kontakt Factory Library" }, // two libraries, yet the factory one
    };
    for (const auto& c : cases)
    {
        ChooseOutput (c.port >= kFirstPluginPort ? CLibraryPanel::OUTPUT_SOFTWARE : CLibraryPanel::OUTPUT_MIDI, c.port + 1);
        EXPECT_EQ (panel.m_port, c.port);
        EXPECT_EQ (panel.m_library, c.library) << c.port;
        EXPECT_EQ (panel.m_libraryButton.getButtonText(), c.button) << c.port;
        EXPECT_EQ (gPrefs.m_lastDevice, GetPortName (c.port, false));
    }

    // A dismissed output menu puts the previous button back.
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, 0);
    EXPECT_EQ (panel.m_outputType, CLibraryPanel::OUTPUT_SOFTWARE);
    EXPECT_EQ (panel.m_port, kKontakt);
    EXPECT_TRUE (panel.m_outputButtons[2].getToggleState());
    EXPECT_FALSE (panel.m_outputButtons[0].getToggleState());
}

// "None" of the MIDI-device menu: no port, "None" in italics in the port
// box and on the library button, the "General MIDI" instruments in the
// tree. "None" of the existing-instrument menu keeps the port and switches
// to the software instrument; without instruments to share the one-item
// menu does the same.
TEST_F (CLibraryPanelTest, NoneChoices)
{
    CLibraryPanel& panel = MakePanel();
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, CLibraryPanel::NONE_ID + 1);
    EXPECT_EQ (panel.m_port, -1);
    EXPECT_EQ (panel.m_library, -1);
    EXPECT_EQ (panel.m_deviceName.m_text, "None");
    EXPECT_EQ (panel.m_deviceName.m_fontStyle, juce::Font::italic);
    EXPECT_EQ (panel.m_libraryButton.getButtonText(), "None");
    EXPECT_EQ (panel.m_libraryButton.m_fontStyle, juce::Font::italic);
    EXPECT_FALSE (panel.m_loadInstrument.isEnabled());
    EXPECT_EQ (gPrefs.m_lastDevice, "");
    EXPECT_NE (FindItem (*panel.GetRootItem(), "Grand Piano"), nullptr);

    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);
    m_menus.clear();
    ChooseOutput (CLibraryPanel::OUTPUT_EXISTING, 3001);
    EXPECT_EQ (m_menus, juce::StringArray ("None=1")) << "nothing to share: the one-item menu";
    EXPECT_EQ (panel.m_outputType, CLibraryPanel::OUTPUT_SOFTWARE);
    EXPECT_EQ (panel.m_port, kOutC);

    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    score.GetTrack (0)->m_voices[0].pluginIndex = 0;
    ASSERT_TRUE (CLibraryPanel::HasExistingInstruments());
    ChooseOutput (CLibraryPanel::OUTPUT_EXISTING, CLibraryPanel::NONE_ID + 1);
    EXPECT_EQ (panel.m_port, kOutC) << "the port stays";
    EXPECT_EQ (panel.m_outputType, CLibraryPanel::OUTPUT_SOFTWARE);
    EXPECT_TRUE (panel.m_outputButtons[2].getToggleState());
    gScore = gMainScore = nullptr;
}

// An existing instrument belongs to its score: a change of score (the link
// the command layer calls) makes it the software instrument of the same
// name; other types stay.
TEST_F (CLibraryPanelTest, ScoreChangeTurnsAnExistingInstrumentIntoANewInstance)
{
    CLibraryPanel& panel = MakePanel();
    gDevicePortLinks.getAudioNodeName = [] (int node, bool) { return node == 4 ? juce::String ("Kontakt 5") : juce::String(); };
    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    score.GetTrack (0)->m_voices[0].pluginIndex = 4;

    ChooseOutput (CLibraryPanel::OUTPUT_EXISTING, kFirstAudioNodePort + 4 + 1);
    ASSERT_EQ (panel.m_port, kFirstAudioNodePort + 4);
    ASSERT_EQ (panel.m_deviceName.m_text, "Kontakt 5");
    panel.m_loadInstrument.setEnabled (false);
    ASSERT_TRUE (gDocumentLinks.refreshLibraryDevice) << "installed at start-up";
    gDocumentLinks.refreshLibraryDevice();
    EXPECT_EQ (panel.m_outputType, CLibraryPanel::OUTPUT_SOFTWARE);
    EXPECT_EQ (panel.m_port, kKontakt);
    EXPECT_TRUE (panel.m_loadInstrument.isEnabled());
    EXPECT_TRUE (panel.m_outputButtons[2].getToggleState());

    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutB + 1);
    panel.ScoreChanged();
    EXPECT_EQ (panel.m_outputType, CLibraryPanel::OUTPUT_MIDI);
    EXPECT_EQ (panel.m_port, kOutB);
    gScore = gMainScore = nullptr;
}

// "Load instrument if available" follows the port's name: the sample
// player's ports always, the ensemble host never, other plug-ins only as
// new instances.
TEST_F (CLibraryPanelTest, LoadInstrumentFollowsThePortName)
{
    CLibraryPanel& panel = MakePanel();
    struct TCase
    {
        int type;
        int port;
        bool load;
    };
    const TCase cases[] = {
        { CLibraryPanel::OUTPUT_MIDI, kOutB, false },
        { CLibraryPanel::OUTPUT_MIDI, kAria, true },   // "ARIA Player (Multi)" even as a MIDI device
        { CLibraryPanel::OUTPUT_SOFTWARE, kVienna, false },
        { CLibraryPanel::OUTPUT_SOFTWARE, kKontakt, true },
        { CLibraryPanel::OUTPUT_MIDI, kKontakt, false },
    };
    for (const auto& c : cases)
    {
        ChooseOutput (c.type, c.port + 1);
        EXPECT_EQ (panel.m_loadInstrument.isEnabled(), c.load) << c.port << " as type " << c.type;
        EXPECT_TRUE (panel.m_changeOutput.isEnabled() || c.port == kVienna);
    }
}

// The remembered libraries take only keys inside their table: a port of
// 5000 (an instance no track owns, or no main score at all) is neither
// stored nor read; an instance a track owns counts as that track's port.
TEST_F (CLibraryPanelTest, PortKeysOutsideTheTableAreNeitherStoredNorRead)
{
    CLibraryPanel& panel = MakePanel();
    EXPECT_EQ (panel.GetRememberedLibrary (kOutB), CLibraryPanel::NEVER_CHOSEN);
    panel.SetRememberedLibrary (5000, 1);
    EXPECT_EQ (CLibraryPanel::PortKey (5000), -1);
    EXPECT_EQ (panel.GetRememberedLibrary (5000), -1);
    EXPECT_EQ (CLibraryPanel::PortKey (-1), -1);

    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    score.GetTrack (0)->m_voices[0].deviceId = kKontakt;
    score.GetTrack (0)->m_voices[0].pluginIndex = 7;
    EXPECT_EQ (CLibraryPanel::PortKey (5000), -1);
    EXPECT_GE (CLibraryPanel::PortKey (kFirstAudioNodePort + 7), 0) << "an instance a track owns has a key";
    panel.SetRememberedLibrary (kFirstAudioNodePort + 7, 1);
    EXPECT_EQ (panel.GetRememberedLibrary (kFirstAudioNodePort + 7), 1);
    gScore = gMainScore = nullptr;
    EXPECT_EQ (CLibraryPanel::PortKey (kFirstAudioNodePort + 7), -1) << "no main score: no instance key";
}

// The stored device and library: a device naming no port gives port 0 and
// library 0, a library naming no definition of the port library 0.
TEST_F (CLibraryPanelTest, StoredDeviceAndLibrary)
{
    struct TCase
    {
        const char* device;
        const char* library;
        int port;
        int index;
    };
    const TCase cases[] = {
        { "Nowhere", "second", 0, 0 },
        { "Out B", "nothing", kOutB, 0 },
        { "Out B", "third", kOutB, 2 },
    };
    for (const auto& c : cases)
    {
        gPrefs.m_lastDevice = c.device;
        gPrefs.m_lastLibrary = c.library;
        CLibraryPanel& panel = MakePanel();
        EXPECT_EQ (panel.m_port, c.port) << c.device;
        EXPECT_EQ (panel.m_library, c.index) << c.device << " " << c.library;
        EXPECT_EQ (panel.m_outputType, CLibraryPanel::OUTPUT_MIDI);
        m_panel.reset();
    }
}

// The tree: without presets "Default Track (Multi-timbral)" on top with its
// sixteen items; a preset makes "User Presets" the top folder, open after a
// rebuild that asks for it; an old "User Patches" folder is moved into
// "User Presets" at start-up.
TEST_F (CLibraryPanelTest, TreeContent)
{
    {
        CLibraryPanel& panel = MakePanel();
        ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);
        EXPECT_EQ (TopNames (panel), (juce::StringArray { "Default Track (Multi-timbral)", "Winds", "Strings" }));
        auto* defaults = FindItem (*panel.GetRootItem(), "Default Track (Multi-timbral)");
        ASSERT_EQ (defaults->getNumSubItems(), 16);
        EXPECT_EQ (defaults->m_number, -1);
        for (int n = 0; n < 16; ++n)
        {
            auto* item = static_cast<CLibraryItem*> (defaults->getSubItem (n));
            EXPECT_EQ (item->GetName(), "Add " + juce::String (n + 1) + (n == 0 ? " Part" : " Parts"));
            EXPECT_EQ (item->m_number, 30000 + n);
        }
        EXPECT_EQ (FindItem (*panel.GetRootItem(), "Alto Flute")->m_number, 1);
        EXPECT_GT (static_cast<CLibraryItem*> (defaults->getSubItem (0))->m_seq, FindItem (*panel.GetRootItem(), "Violin")->m_seq)
            << "the parts items are numbered after the library";

        m_presets.getChildFile ("Solo Cello.xml").replaceWithText ("<Patches/>");
        m_presets.getChildFile ("Group").createDirectory();
        m_presets.getChildFile ("Group").getChildFile ("Horns.xml").replaceWithText ("<Patches/>");
        m_presets.getChildFile ("Empty").createDirectory();
        panel.UpdateTree (true);
        EXPECT_EQ (TopNames (panel)[0], "User Presets");
        auto* presets = panel.GetRootItem()->getSubItem (0);
        EXPECT_TRUE (presets->isOpen());
        EXPECT_EQ (presets->getNumSubItems(), 2) << "an empty group is left out";
        EXPECT_EQ (FindItem (*presets, "Group")->m_number, -1);
        EXPECT_EQ (FindItem (*presets, "Solo Cello")->m_path, m_presets.getChildFile ("Solo Cello.xml").getFullPathName());
    }
    m_panel.reset();

    m_presets.deleteRecursively();
    const juce::File old = m_presets.getSiblingFile ("User Patches");
    old.createDirectory();
    old.getChildFile ("Old Harp.xml").replaceWithText ("<Patches/>");
    CLibraryPanel& panel = MakePanel();
    EXPECT_FALSE (old.exists());
    EXPECT_TRUE (m_presets.getChildFile ("Old Harp.xml").existsAsFile());
    EXPECT_NE (FindItem (*panel.GetRootItem(), "Old Harp"), nullptr);

    // A missing folder only leaves the presets out.
    m_presets.deleteRecursively();
    panel.UpdateTree (false);
    EXPECT_EQ (TopNames (panel)[0], "Default Track (Multi-timbral)");
}

// The search steps through the matches by their numbers: the end of an
// edit finds the first, the magnifier the next and then the first again;
// the same text continues, another starts again; a match inside a closed
// folder opens it and its parents and closes every other folder; a match
// under "Default Track" comes after the library's.
TEST_F (CLibraryPanelTest, SearchStepsThroughTheMatches)
{
    CLibraryPanel& panel = MakePanel();
    panel.addToDesktop (0);
    panel.setVisible (true);
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);
    auto* winds = FindItem (*panel.GetRootItem(), "Winds");
    auto* strings = FindItem (*panel.GetRootItem(), "Strings");
    auto* solo = FindItem (*panel.GetRootItem(), "Solo");

    Search ("FLUTE");
    EXPECT_EQ (Selected(), "Flute");
    EXPECT_EQ (gSearchText, "FLUTE");
    EXPECT_TRUE (winds->isOpen());
    panel.m_magnifier.mouseDown (MouseEvents::At (panel.m_magnifier, { 5, 5 }));
    EXPECT_TRUE (panel.m_magnifier.m_bPressed);
    panel.m_magnifier.mouseUp (MouseEvents::At (panel.m_magnifier, { 5, 5 }));
    EXPECT_EQ (Selected(), "Alto Flute");
    panel.m_magnifier.FindNextWrapping();
    EXPECT_EQ (Selected(), "Flute") << "past the last match the first again";

    Search ("FLUTE");
    EXPECT_EQ (Selected(), "Alto Flute") << "the same text continues";
    Search ("flute");
    EXPECT_EQ (Selected(), "Flute") << "another text starts again";

    winds->setOpen (true);
    Search ("violin");
    EXPECT_EQ (Selected(), "Violin");
    EXPECT_TRUE (strings->isOpen());
    EXPECT_TRUE (solo->isOpen());
    EXPECT_FALSE (winds->isOpen()) << "the other folders close";

    Search ("add 1");
    EXPECT_EQ (Selected(), "Add 1 Part");
    Search ("add 1");
    EXPECT_EQ (Selected(), "Add 10 Parts");

    Search ("nothing like it");
    EXPECT_EQ (gSearchPos, -1);
    EXPECT_EQ (Selected(), "Add 10 Parts") << "no match leaves the tree";
    panel.m_magnifier.FindNextWrapping();
    EXPECT_EQ (gSearchPos, -1);
}

// Clicks: a left click makes an item the clicked one (a folder only opens
// or closes); a right click on a preset offers "Delete", which deletes its
// file and rebuilds the tree; on an instrument nothing is offered. Deleting
// a file that is gone, a folder or a relative path only rebuilds.
TEST_F (CLibraryPanelTest, ClicksAndTheDeleteMenu)
{
    const juce::File preset = m_presets.getChildFile ("Solo Cello.xml");
    preset.replaceWithText ("<Patches/>");
    CLibraryPanel& panel = MakePanel();
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);

    Click (*FindItem (*panel.GetRootItem(), "Alto Flute"));
    EXPECT_EQ (panel.m_clickedNumber, 1);
    EXPECT_EQ (panel.GetClickedPresetPath(), "");
    auto* winds = FindItem (*panel.GetRootItem(), "Winds");
    const bool wasOpen = winds->isOpen();
    Click (*winds);
    EXPECT_NE (winds->isOpen(), wasOpen);
    EXPECT_EQ (panel.m_clickedNumber, 1) << "a folder is never the clicked item";

    Click (*FindItem (*panel.GetRootItem(), "Solo Cello"));
    EXPECT_EQ (panel.m_clickedNumber, -1);
    EXPECT_EQ (panel.GetClickedPresetPath(), preset.getFullPathName());

    m_menus.clear();
    m_menuAnswer = 0;
    Click (*FindItem (*panel.GetRootItem(), "Flute"), juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (m_menus.isEmpty()) << "nothing for an instrument";
    Click (*FindItem (*panel.GetRootItem(), "Solo Cello"), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (m_menus, juce::StringArray ("Delete=1"));
    EXPECT_TRUE (preset.existsAsFile()) << "a dismissed menu deletes nothing";

    m_menuAnswer = 1;
    Click (*FindItem (*panel.GetRootItem(), "Solo Cello"), juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (preset.exists());
    EXPECT_EQ (FindItem (*panel.GetRootItem(), "Solo Cello"), nullptr);
    EXPECT_EQ (TopNames (panel)[0], "Default Track (Multi-timbral)");

    auto* before = FindItem (*panel.GetRootItem(), "Flute");
    panel.DeletePreset (preset.getFullPathName());
    EXPECT_NE (FindItem (*panel.GetRootItem(), "Flute"), before) << "rebuilt all the same";
    panel.DeletePreset (m_presets.getFullPathName());
    EXPECT_TRUE (m_presets.isDirectory()) << "a folder is never deleted";
    const juce::File here = juce::File::getCurrentWorkingDirectory().getChildFile ("Kept Preset.xml");
    ASSERT_TRUE (here.replaceWithText ("<Patches/>"));
    panel.DeletePreset ("Kept Preset.xml");
    EXPECT_TRUE (here.existsAsFile()) << "a relative path names no preset";
    here.deleteFile();
}

// Double clicks insert through "Insert Track" exactly undoable: the item
// adding four parts four tracks, an instrument one; a preset, a folder and
// a separator nothing. The record carries the port, library, number, sound
// and check boxes.
TEST_F (CLibraryPanelTest, DoubleClicksInsertTracks)
{
    const juce::File preset = m_presets.getChildFile ("Solo Cello.xml");
    preset.replaceWithText ("<Patches/>");
    CLibraryPanel& panel = MakePanel();
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);
    CScore score;
    TaskFixture::Build (score, 2, 2, {});

    auto doubleClick = [&] (const char* name) {
        CLibraryItem* item = FindItem (*panel.GetRootItem(), name);
        Click (*item);
        item->itemDoubleClicked (MouseEvents::At (panel.m_tree, {}, juce::ModifierKeys::leftButtonModifier, 2));
    };

    for (const char* nothing : { "Solo Cello", "Winds", "User Presets" })
    {
        doubleClick (nothing);
        EXPECT_EQ (score.GetNumTracks(), 2) << nothing;
    }

    TInstrumentDrop drop;
    Click (*FindItem (*panel.GetRootItem(), "Alto Flute"));
    panel.m_changeOutput.setToggleState (false, juce::dontSendNotification);
    panel.FillInstrumentDrop (drop);
    EXPECT_EQ (drop.m_port, kOutC);
    EXPECT_EQ (drop.m_library, 0);
    EXPECT_EQ (drop.m_number, 1);
    EXPECT_EQ (drop.m_channel, 0);
    EXPECT_EQ (drop.m_bUseFileSettings, 1);
    EXPECT_EQ (drop.m_bChangeOutput, 0);
    EXPECT_EQ (drop.m_bLoadInstrument, 0) << "ticked but disabled for a MIDI device";
    EXPECT_EQ (std::memcmp (&drop.m_soundId, &FindDevice (kOutC, 0)->patches[1].soundId, sizeof (TSoundId)), 0);
    EXPECT_FALSE (IsEmptySoundId (drop.m_soundId));

    TaskFixture::ExpectUndoRedoExact (score, [&] { doubleClick ("Add 4 Parts"); });
    EXPECT_EQ (score.GetNumTracks(), 6);
    EXPECT_EQ (score.GetUndoText(), "Undo Insert Track");
    TaskFixture::ExpectUndoRedoExact (score, [&] { doubleClick ("Flute"); });
    EXPECT_EQ (score.GetNumTracks(), 7);
    gScore = gMainScore = nullptr;
}

// Only items without sub-items are dragged, and only while a main score is
// current: "InstrumentDrop" for instruments and the parts items,
// "UserPresetDrop" for presets; nothing in a part score.
TEST_F (CLibraryPanelTest, DragDescriptions)
{
    m_presets.getChildFile ("Solo Cello.xml").replaceWithText ("<Patches/>");
    CLibraryPanel& panel = MakePanel();
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);
    auto description = [&] (const char* name) { return FindItem (*panel.GetRootItem(), name)->getDragSourceDescription(); };

    EXPECT_TRUE (description ("Flute").isVoid()) << "no score";
    CScore main;
    TaskFixture::Build (main, 2, 1, {});
    EXPECT_EQ (description ("Flute").toString(), "InstrumentDrop");
    EXPECT_EQ (description ("Add 2 Parts").toString(), "InstrumentDrop");
    EXPECT_EQ (description ("Solo Cello").toString(), "UserPresetDrop");
    EXPECT_TRUE (description ("Winds").isVoid());
    {
        CScore part;
        TaskFixture::Build (part, 1, 1, {});
        TaskFixture::TShownPart shown (main, part);
        for (const char* name : { "Flute", "Add 2 Parts", "Solo Cello" })
            EXPECT_TRUE (description (name).isVoid()) << name;
    }
    gScore = gMainScore = nullptr;
}

// A picture of the panel, written beside the test program as
// "LibraryPanel.png": the options, "MIDI Device" down, "Out C" and its
// library, the tree with "User Presets" on top and the search's flute
// selected. The selected row is filled with the selection colour.
TEST_F (CLibraryPanelTest, PictureOfThePanel)
{
    m_presets.getChildFile ("Solo Cello.xml").replaceWithText ("<Patches/>");
    CLibraryPanel& panel = MakePanel();
    panel.addToDesktop (0);
    panel.setVisible (true);
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);
    panel.UpdateTree (true);
    Search ("alto");
    ASSERT_EQ (Selected(), "Alto Flute");
    // The tree lays its rows out on the message loop.
    ASSERT_TRUE (LoopUntil::MessagesDelivered());

    const auto picture = panel.createComponentSnapshot (panel.getLocalBounds());
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("LibraryPanel.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));

    auto* selected = FindItem (*panel.GetRootItem(), "Alto Flute");
    const auto row = selected->getItemPosition (true);
    const auto inPanel = panel.getLocalPoint (&panel.m_tree, row.getPosition());
    EXPECT_EQ (picture.getPixelAt (inPanel.x + row.getWidth() - 4, inPanel.y + 2).getARGB(), gPrefs.m_theme.accentC);
}

// The first preset saved from the panel's Ctrl-click menu (the installed
// list refresh) puts "User Presets" at the top of the tree, open.
TEST_F (CLibraryPanelTest, SavingTheFirstPresetShowsTheFolderOpen)
{
    CLibraryPanel& panel = MakePanel();
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);
    ASSERT_EQ (TopNames (panel)[0], "Default Track (Multi-timbral)");
    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    const juce::File saved = m_presets.getChildFile ("First.xml");
    gPresetLinks.showMenu = [] (const juce::PopupMenu&) { return CTrackPresets::SAVE_CURRENT_ITEM; };
    gPresetLinks.chooseSaveFile = [saved] (const juce::File&) { return saved; };

    panel.mouseDown (MouseEvents::At (panel, { 100, 5 }, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (TopNames (panel)[0], "User Presets");
    EXPECT_TRUE (panel.GetRootItem()->getSubItem (0)->isOpen());
    EXPECT_NE (FindItem (*panel.GetRootItem(), "First"), nullptr);
    gScore = gMainScore = nullptr;
}

// The page's drop entries as start-up installs them, fed from the panel:
// the clicked instrument inserted beside a staff ("Insert Track"), none
// while a preset is the clicked item; the clicked preset's file applied
// beside a staff as a new track or on it to that track ("Change Track's
// Instrument"), each exactly undoable; a preset file that is gone changes
// nothing.
TEST_F (CLibraryPanelTest, PageDropEntriesTakeThePanelsItems)
{
    CLibraryPanel& panel = MakePanel();
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);
    CScore score;
    TaskFixture::Build (score, 2, 1, {});
    const juce::File preset = m_presets.getChildFile ("Two.xml");
    ASSERT_TRUE (CTrackPresets::WritePresetFile (preset, { score.GetTrack (0) }));
    panel.UpdateTree (true);

    Click (*FindItem (*panel.GetRootItem(), "Alto Flute"));
    ASSERT_TRUE (gPageDropLinks.libraryInstrument);
    auto request = gPageDropLinks.libraryInstrument();
    ASSERT_TRUE (request.has_value());
    EXPECT_EQ (request->device, kOutC);
    request->track = 0;
    TaskFixture::ExpectUndoRedoExact (score, [&] { gPageDropLinks.insertTrack (*request, true); });
    EXPECT_EQ (score.GetNumTracks(), 3);
    EXPECT_EQ (score.GetUndoText(), "Undo Insert Track");

    Click (*FindItem (*panel.GetRootItem(), "Two"));
    EXPECT_FALSE (gPageDropLinks.libraryInstrument().has_value()) << "a preset is no instrument";
    ASSERT_EQ (gPageDropLinks.libraryPreset(), preset.getFullPathName());
    TaskFixture::ExpectUndoRedoExact (score, [&] { gPageDropLinks.applyPreset (0, false, true, gPageDropLinks.libraryPreset()); });
    EXPECT_EQ (score.GetNumTracks(), 4);
    EXPECT_EQ (score.GetUndoText(), "Undo Change Track's Instrument");
    TaskFixture::ExpectUndoRedoExact (score, [&] { gPageDropLinks.applyPreset (2, true, false, gPageDropLinks.libraryPreset()); });
    EXPECT_EQ (score.GetNumTracks(), 4) << "on a staff the track itself takes it";

    const int undoCount = score.GetNumUndoTasks();
    preset.deleteFile();
    gPageDropLinks.applyPreset (0, false, false, gPageDropLinks.libraryPreset());
    gPageDropLinks.applyPreset (0, false, false, "relative/name.xml");
    EXPECT_EQ (score.GetNumTracks(), 4);
    EXPECT_EQ (score.GetNumUndoTasks(), undoCount);
    gScore = gMainScore = nullptr;
}

// The track list, handing its drops on as the track view does, takes the
// panel's clicked instrument through the installed entries: dropped below
// the rows it is appended as a new track ("Insert Track"), dropped on a track's middle third that track plays it ("Change
// Track's Instrument"); each exactly undoable. A preset is no instrument.
TEST_F (CLibraryPanelTest, TrackListDropsTakeThePanelsInstrument)
{
    m_presets.getChildFile ("Solo Cello.xml").replaceWithText ("<Patches/>");
    CLibraryPanel& panel = MakePanel();
    ChooseOutput (CLibraryPanel::OUTPUT_MIDI, kOutC + 1);
    CScore score;
    TaskFixture::Build (score, 2, 1, {});
    for (int t = 0; t < 2; ++t)
        score.GetTrack (t)->m_trackListHeight = 44;
    CTrackList list;
    list.setSize (280, 2 * 44 + 200);
    list.m_acceptsInstrument = [] { return TrackListTakesInstrument(); };
    list.m_dropInstrument = [] (const TInstrumentDropPlace& place) { DropInstrumentOnTrackList (place); };
    list.UpdateCells();
    auto drop = [&list] (int y) {
        const juce::DragAndDropTarget::SourceDetails details { juce::var ("InstrumentDrop"), nullptr, { 150, y } };
        ASSERT_TRUE (list.isInterestedInDragSource (details));
        list.itemDropped (details);
    };

    Click (*FindItem (*panel.GetRootItem(), "Alto Flute"));
    TaskFixture::ExpectUndoRedoExact (score, [&] { drop (2 * 44 + 100); });
    ASSERT_EQ (score.GetNumTracks(), 3);
    EXPECT_EQ (score.GetUndoText(), "Undo Insert Track");

    TaskFixture::ExpectUndoRedoExact (score, [&] { drop (22); });
    EXPECT_EQ (score.GetNumTracks(), 3);
    EXPECT_EQ (score.GetUndoText(), "Undo Change Track's Instrument");

    const int undoCount = score.GetNumUndoTasks();
    Click (*FindItem (*panel.GetRootItem(), "Solo Cello"));
    list.itemDropped ({ juce::var ("InstrumentDrop"), nullptr, { 150, 2 * 44 + 100 } });
    EXPECT_EQ (score.GetNumTracks(), 3);
    EXPECT_EQ (score.GetNumUndoTasks(), undoCount);
    gScore = gMainScore = nullptr;
}

// A move of the old "User Patches" folder that fails (a "User Presets"
// folder with presets of its own is there) loses nothing: both folders stay
// as they were, and the tree shows only what "User Presets" holds.
TEST_F (CLibraryPanelTest, FailedMoveOfTheOldFolderLosesNothing)
{
    const juce::File old = m_presets.getSiblingFile ("User Patches");
    ASSERT_TRUE (old.createDirectory());
    ASSERT_TRUE (old.getChildFile ("Old Harp.xml").replaceWithText ("<Patches/>"));
    ASSERT_TRUE (m_presets.getChildFile ("New Horn.xml").replaceWithText ("<Patches/>"));
    CLibraryPanel& panel = MakePanel();
    EXPECT_TRUE (old.getChildFile ("Old Harp.xml").existsAsFile());
    EXPECT_TRUE (m_presets.getChildFile ("New Horn.xml").existsAsFile());
    EXPECT_EQ (TopNames (panel)[0], "User Presets");
    EXPECT_NE (FindItem (*panel.GetRootItem(), "New Horn"), nullptr);
    EXPECT_EQ (FindItem (*panel.GetRootItem(), "Old Harp"), nullptr);
    old.deleteRecursively();
}
