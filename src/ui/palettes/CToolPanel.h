#pragma once

#include "ui/palettes/CSymbolPanel.h"
#include "ui/panels/CChildPanel.h"
#include "ui/panels/CPanelContainer.h"

#include <functional>

// The tool panel, the left side panel from which the user picks what a
// click into the score inserts: a panel container with the four tabs
// "Symbols", "Text", "Chords" and "Lyrics" over their pages: the symbol
// page with the tool boxes (CSymbolPanel) and, until their contents are
// built, three empty pages. The symbol page's palette layout comes from the
// preferences' "ToolPanel" element when the panel is built; without one the
// default layout is stored there. The current tab lives in the tool
// record (gToolState.m_toolPanelTab, 0-3); the container's m_curTab follows
// it. The main view makes, opens, closes and slides the one panel; it is
// published in gToolPanelPane while it lives, and the main view reaches its
// keys through gHandleToolPanelKey (HandleToolKey).
class CToolPanel : public CPanelContainer
{
public:
    static constexpr int SYMBOLS_TAB = 0;
    static constexpr int TEXT_TAB = 1;
    static constexpr int CHORDS_TAB = 2;
    static constexpr int LYRICS_TAB = 3;
    static constexpr int NUM_TOOL_TABS = 4;
    // The command that opens tab 0; tab n opens with FIRST_TAB_COMMAND + n.
    static constexpr int FIRST_TAB_COMMAND = 0x3200;

    CToolPanel();
    ~CToolPanel() override;

    // --- The container's tabs ---
    // "Symbols", "Text", "Chords", "Lyrics", translated; empty beyond.
    juce::String GetTabName (int tab) override;
    // The page of tab 0-3; null otherwise.
    juce::Component* GetSubPanel (int tab) override;
    // Highlights the tab and, when it is not the tool record's tab yet,
    // makes it so and slides its page in (from the right when the old tab
    // lies left of it). A tab without a page, or the tab already current,
    // changes nothing.
    void SelectTab (int tab, bool animate) override;

    // --- Pane hooks ---
    // Passed on to the page of the tool record's tab.
    void PaneActivated (bool active) override;
    // The main view's slide: sliding out with a score open lets go of the
    // score context's four tool flags and repaints the main view; counted.
    void SlideStart (bool opening) override;
    // Counted; the pages come with the panel.
    void SlideEnd (bool opened) override;

    // --- Component ---
    // The container's visibility rule, then each page below the strip at
    // (0, 19, width, height - 23).
    void resized() override;
    // Over the tab strip the tooltip names the tab's command and its key.
    void mouseMove (const juce::MouseEvent& event) override;
    // A swipe to the left closes the panel through the tool bar's button.
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;

    // --- Keys ---
    // The main view's keys before its own handling: plain Escape goes back
    // to the selection tool and lets go of the score's selection (true).
    // Every other key is left to the main view (false).
    bool HandleToolKey (const juce::KeyPress& key);

    // --- The palette layout ---
    // The symbol page's layout into a "ToolPanel" element (the score writer's
    // and the preferences' writer).
    void WriteToolPanelLayout (juce::XmlElement& element) const;
    // A "ToolPanel" element applied to the symbol page (a score's layout).
    void ReadToolPanelLayout (const juce::XmlElement& element);

    // The pages, in tab order.
    CSymbolPanel m_symbolPage;
    CChildPanel m_textPage, m_chordPage, m_lyricPage;

    // Slides begun and ended, for whoever watches the panel (tests).
    int m_slidesStarted = 0;
    int m_slidesEnded = 0;
};

// Whether a two-axis gesture over the tool panel is the swipe that closes
// it: mostly horizontal (|dx| > |dy|), to the left (dx < 0) and dx < 2 dy.
bool IsToolPanelCloseSwipe (float dx, float dy);

// What the tool panel asks of the program above it; the main view installs
// the entries while it lives. Without them the tab tooltips stay empty and
// a swipe closes nothing.
struct TToolPanelShellLinks
{
    // A command's tooltip text: its short name and, when a key is mapped
    // to it, " (" + the first key's description + ")".
    std::function<juce::String (int command)> describeCommand;
    // A command's key alone: " (" + the first key's description + ")", or
    // empty when no key is mapped to it (the tool boxes' cell tooltips).
    std::function<juce::String (int command)> commandKeyText;
    // Clicks the tool bar's "Open Tools Panel"/"Close Tools Panel" button
    // (posted, as a click of the button is).
    std::function<void()> clickPanelButton;
};

extern TToolPanelShellLinks gToolPanelShellLinks;

extern CToolPanel* gToolPanelPane;
