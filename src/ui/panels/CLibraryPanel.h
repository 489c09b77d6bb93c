#pragma once

#include "commands/InsertLibraryTracks.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CSectionPane.h"
#include "ui/dialogs/CDeviceName.h"
#include "ui/panels/CLibraryItem.h"
#include "ui/panels/CLibraryLF.h"
#include "ui/panels/CPanelContainer.h"
#include "ui/panels/CSearchCtrl.h"
#include "ui/panels/CSearchPane.h"
#include "ui/panels/CTreeView.h"

#include <array>
#include <memory>

// The instrument library, the left side panel with the one tab "Instrument
// Library". The user chooses where new tracks sound (a MIDI device, a
// plug-in instrument a track of the main score owns, or a new plug-in
// instance), a library of that port (one of its device definitions), and
// an instrument in a tree of the library's instruments and of his user
// presets; a double click or a drag onto the page or the track list
// inserts it. Three check boxes travel with every insertion. The main view
// makes the one panel, opens, closes and slides it; it publishes itself in
// gLibraryPanel while it lives.
class CLibraryPanel : public CPanelContainer
{
public:
    static constexpr int OUTPUT_MIDI = 0;
    static constexpr int OUTPUT_EXISTING = 1;
    static constexpr int OUTPUT_SOFTWARE = 2;
    static constexpr int NUM_OUTPUT_TYPES = 3;
    // The remembered library per port key, -2 for a key never chosen.
    static constexpr int NUM_REMEMBERED = 4096;
    static constexpr int NEVER_CHOSEN = -2;
    // The items that add 1 to 16 parts are numbered from here.
    static constexpr int FIRST_PARTS_NUMBER = 30000;
    static constexpr int NUM_PARTS_ITEMS = 16;
    // The "None" of the output and library menus.
    static constexpr int NONE_ID = 10000;

    CLibraryPanel();
    ~CLibraryPanel() override;

    // "Instrument Library" for every tab; the one tab has no page.
    juce::String GetTabName (int tab) override;
    void SelectTab (int, bool) override {}
    juce::Component* GetSubPanel (int) override { return nullptr; }

    // The sections w - 16 wide, the output buttons (w - 30) / 3 wide and
    // overlapping by one pixel, the search and the tree in "Instruments".
    void resized() override;
    // With Ctrl: the user-preset menu of the current track.
    void mouseDown (const juce::MouseEvent& event) override;
    // Either way the slide clears the current score's four tool flags.
    void SlideStart (bool opening) override;
    void SlideEnd (bool opened) override;
    // The output buttons, the library button and the check boxes.
    void buttonClicked (juce::Button* button) override;

    // Rebuilds the tree from the user presets, "Default Track
    // (Multi-timbral)" and the library's instruments; with openFirst the
    // first top-level item opens.
    void UpdateTree (bool openFirst);
    // The port's and the library's names ("None" in italics when empty).
    void UpdateDeviceName();
    // Output button i on exactly when i is the output type.
    void UpdateOutputButtons();
    // The current score changed or closed: an existing instrument (of the
    // old score) becomes the software instrument of the same name.
    void ScoreChanged();

    // The key of a port in the remembered libraries: the port below 3000,
    // else the port of the main score's track owning that instance; -1
    // when there is none or it lies outside the table.
    static int PortKey (int port);
    int GetRememberedLibrary (int port) const;
    void SetRememberedLibrary (int port, int library);

    // The record of the item last clicked (port, library, number, the
    // check boxes, the sound id and percussion flag of the instrument);
    // track, voice and after are left for the caller.
    void FillInstrumentDrop (TInstrumentDrop& drop) const;
    juce::String GetClickedPresetPath() const { return m_clickedPath; }
    // Deletes an existing file (no folder) and rebuilds the tree.
    void DeletePreset (const juce::String& path);
    // Whether a track of the main score owns a plug-in instance, while
    // nothing plays or exports.
    static bool HasExistingInstruments();

    // The tree's root item (hidden; its children form the top level).
    CLibraryItem* GetRootItem() const { return m_pRoot.get(); }

    // Slides begun and ended, for whoever watches the panel.
    int m_slidesStarted = 0;
    int m_slidesEnded = 0;

    CCheckBox m_useFileSettings;
    CCheckBox m_loadInstrument;
    CCheckBox m_changeOutput;
    CTreeView m_tree;
    CLibraryLF m_treeLF;
    CSearchPane m_searchBox;
    CSearchCtrl m_magnifier;
    std::array<CButton, NUM_OUTPUT_TYPES> m_outputButtons;
    CMenuButton m_libraryButton;
    CLabel m_libraryLabel;
    CDeviceName m_deviceName;
    CSectionPane m_optionsSection;
    CSectionPane m_outputSection;
    CSectionPane m_instrumentsSection;

    int m_port = 0;
    int m_outputType = OUTPUT_MIDI;
    int m_library = 0;
    int m_numLibraries = 0;
    int m_clickedNumber = -1;
    juce::String m_clickedPath;
    int m_nextSeq = 0;
    std::array<int, NUM_REMEMBERED> m_rememberedLibrary;

private:
    // A click on output button i.
    void ChooseOutput (int type);
    // A click on the library button.
    void ChooseLibrary();
    // The items of the element's children below the parent, depth first.
    void AddItems (const juce::XmlElement& element, CLibraryItem& parent);
    CLibraryItem& AddItem (const juce::XmlElement& element, CLibraryItem& parent);

    std::unique_ptr<CLibraryItem> m_pRoot;
};

extern CLibraryPanel* gLibraryPanel;
