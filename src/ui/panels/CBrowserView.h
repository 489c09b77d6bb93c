#pragma once

#include "ui/controls/CColorListener.h"
#include "ui/controls/CScroLLBarLF.h"
#include "ui/controls/CSectionPane.h"
#include "ui/panels/CFileTree.h"
#include "ui/panels/CPanelContainer.h"
#include "ui/panels/CPlayMidiFile.h"

#include <functional>
#include <memory>

// The file browser, a right side panel: a panel container with the tabs
// "Scores", "Templates", "MusicXML" and "MIDI" over one file tree; a tab
// only chooses the tree's root and the files it lists. "Templates" shows
// the shared "Templates" folder and leaving it returns to the folder shown
// before; the other tabs share that folder. A click on a ".mid" file
// previews it through the current track (CPlayMidiFile), a double click
// opens the file as a score while fewer than four are open. The main view
// makes, opens, closes and slides the one browser, which publishes itself
// in gBrowserView while it lives and follows the theme colours.
class CBrowserView : public CPanelContainer, public juce::FileBrowserListener, public CColorListener
{
public:
    static constexpr int SCORES_TAB = 0;
    static constexpr int TEMPLATES_TAB = 1;
    static constexpr int MUSICXML_TAB = 2;
    static constexpr int MIDI_TAB = 3;
    static constexpr int NUM_BROWSER_TABS = 4;

    // The tree starts in the start file's folder (or the folder itself).
    explicit CBrowserView (const juce::File& start);
    ~CBrowserView() override;

    // "Scores", "Templates", "MusicXML", "MIDI", translated; empty beyond.
    juce::String GetTabName (int tab) override;
    // None: the tabs share the tree.
    juce::Component* GetSubPanel (int tab) override;
    // The tab's root and filter; the list is read again. An index outside
    // the tabs changes nothing.
    void SelectTab (int tab, bool animate) override;

    // The section below the tabs and the tree filling it, so that the path
    // box, its go-up button and the list are all shown whole.
    void resized() override;
    // A mostly horizontal swipe to the right closes the panel.
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;
    // The tree's highlight and text colours from the theme.
    void ColoursChanged() override;

    void selectionChanged() override {}
    // Stops a preview; a ".mid" file starts a new one while a score is shown.
    void fileClicked (const juce::File& file, const juce::MouseEvent& event) override;
    // Stops a preview; opens the file while fewer than four scores are open.
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}

    // The folder the tree shows now.
    juce::File GetRoot() const { return m_pTree->getRoot(); }

    CSectionPane m_section;
    juce::String m_savedRoot;   // the folder to go back to when "Templates" is left
    CScroLLBarLF m_look;
    int m_tab = SCORES_TAB;
    std::unique_ptr<CFileTree> m_pTree;
    std::unique_ptr<CPlayMidiFile> m_pPreview;
};

// What the browser asks of the main view, which installs the entry while it
// lives. Empty: the gesture closes nothing.
struct TBrowserShellLinks
{
    // Clicks the tool bar's "Open Browser"/"Close Browser" button.
    std::function<void()> clickPanelButton;
};

extern TBrowserShellLinks gBrowserShellLinks;

extern CBrowserView* gBrowserView;
