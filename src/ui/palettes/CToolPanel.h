#pragma once

#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CLyricPanel.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CTextPanel.h"
#include "ui/panels/CChildPanel.h"
#include "ui/panels/CPanelContainer.h"

#include <functional>

struct TToolState;

// The tool panel, the left side panel from which the user picks what a
// click into the score inserts: a panel container with the four tabs
// "Symbols", "Text", "Chords" and "Lyrics" over their pages: the symbol
// page with the tool boxes (CSymbolPanel), the text page (CTextPanel), the
// chord page (CChordPanel) and the lyric page (CLyricPanel). The symbol page's palette layout comes from the
// preferences' "ToolPanel" element when the panel is built; without one the
// default layout is stored there. The current tab lives in the tool
// record (gToolState.m_tab, 0-3); the container's m_curTab follows
// it. The main view makes, opens, closes and slides the one panel; it is
// published in gToolPanelPane while it lives, and the main view reaches its
// keys through gHandleToolPanelKey (HandleToolKey). It runs no timer: the
// MIDI input wakes it for chord entry and step entry after each message
// queued, and the main view's look after an event lets it follow the
// insert tool's state.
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
    // The command that opens the quick symbols at the mouse ("P").
    static constexpr int QUICK_SYMBOLS_COMMAND = 0x6000;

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

    // --- The look at the input ---
    // Each look (after a MIDI message, and the main view's): the chord page's MIDI chord input on the Chords tab, else
    // step input while the note box's note value (or double whole rest)
    // is the insert tool (ToolPanelTickFor); the font sections' "Replace
    // in score", the Chords tab's chord entry and the lyric page's "Apply"
    // enabled only while the insert tool is taken (no part shown),
    // and the panel repainted when that changes, so that the rows and cells
    // that choose the insert tool's item are dimmed or not.
    void PanelTick() override;

    // --- Keys ---
    // The main view's keys before its own handling; true when the panel
    // used the key. In this order: with the insert tool the page of the
    // tab takes its keys (typed chord names on the Chords tab, typed
    // expression names on the Text tab with the type "Expression", plain
    // Backspace on the Chords and Text tabs, plain Backspace and space on
    // the Lyrics tab); plain Escape gives the
    // selection tool back and lets go of the selection; "P" (no modifier)
    // opens the quick symbols; with a selection the plain editing keys
    // (Backspace, Delete, arrows) are the main view's; with step entry
    // ready (insert tool on the note box, step input on, not playing) "+"
    // and "-" move the typed pitch, or the first selected note a semitone
    // when "StepEnterTypedPitch" is on, and the other keys go to the note
    // box's step keys.
    bool HandleToolKey (const juce::KeyPress& key);

    // --- The palette layout ---
    // The symbol page's layout into a "ToolPanel" element (the score writer's
    // and the preferences' writer).
    void WriteToolPanelLayout (juce::XmlElement& element) const;
    // A "ToolPanel" element applied to the symbol page (a score's layout).
    void ReadToolPanelLayout (const juce::XmlElement& element);

    // The pages, in tab order.
    CSymbolPanel m_symbolPage;
    CTextPanel m_textPage;
    CChordPanel m_chordPage;
    CLyricPanel m_lyricPage;

    // Slides begun and ended, for whoever watches the panel (tests).
    int m_slidesStarted = 0;
    int m_slidesEnded = 0;

private:
    // Whether the last tick found the insert tool refused.
    bool m_bInsertRefused = false;

    // The key taken by the page of the record's tab while the insert tool
    // is on it.
    bool PageTakesKey (const juce::KeyPress& key);
    // Escape: the selection tool, nothing selected, the views repainted.
    void ChooseSelectionTool();
    // "+" (step 1) or "-" (step -1) while step entry is ready.
    void StepTypedPitch (int step);
    // The first selected note a semitone up or down as the undo step
    // "Transpose"; false when the selection holds no note or nothing could
    // be saved for undo.
    bool TransposeFirstSelected (int step);
};

// What the tool panel's timer does on a tick for a tool record.
enum class EToolTick
{
    NOTHING,
    CHORD_INPUT,    // the Chords tab: MIDI chord input
    STEP_INPUT      // the insert tool on a note value or the double whole rest of the note box
};
EToolTick ToolPanelTickFor (const TToolState& tool);

// Whether step entry takes keys: the insert tool on the note box of the
// Symbols tab, step input on and playback stopped.
bool IsStepEntryReady();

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
