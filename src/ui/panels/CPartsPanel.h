#pragma once

// The "Active Parts" page of the layout panel: the master score and the
// parts of the main score in a table (CPartsTable), the part-list tool bar
// and, below, the settings tabs. The selected row chooses the mode: row 0
// (master mode) edits the shown score and the main score and shows the tabs
// "Page", "Layout", "Title Page", "Header" and "Footer"; a part's row (part
// mode) edits that part's record and shows "Page", "Layout" and "Text".
// One panel lives for the run of the program and publishes itself in
// gPartsPanel.
//
// Built so far: the table with its clicks, the tool bar and its actions, the
// tabs and their pages, the mode switch, the list's height rule, the tool
// bar's enabling, and the "Page", "Title Page",
// "Layout", "Header", "Footer" and part "Text" tabs.

#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CImageBtn.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CSectionPane.h"
#include "ui/controls/CTabbedComponent.h"
#include "ui/panels/CChildPanel.h"
#include "ui/panels/CPartsTable.h"
#include "ui/panels/CSizeSlider.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class CScore;
struct TPart;
struct TPartRow;

class CPartsPanel : public CChildPanel, public juce::Slider::Listener, private juce::Timer
{
public:
    // The controls of the "Header" or the "Footer" tab.
    struct THeaderFooterGroup
    {
        CGroupBox typeBox, textBox;
        std::array<CRadioBtn, 2> records;
        CCheckBox flip;
        CEditBox text;
        CButton font;
        std::array<CRadioBtn, 3> justify;
        CNumeric startingPage, pageOffset;
        // "Starting page:", "Page offset:", the hint.
        std::array<CLabel, 3> labels;
    };
    // The controls of the "Page" tab.
    struct TPageGroup
    {
        CRadioBtn inches, centimetres;
        CGroupBox paperBox, marginBox;
        CComboBox paper;
        CRadioBtn portrait, landscape;
        CLabel widthLabel, heightLabel, marginsLabel;
        CEditBox width, height;
        CRadioBtn same, mirrored;
        // Top, left, right, bottom.
        std::array<CEditBox, 4> margins;
        // The page scale of the shown score, 25-150 %.
        CSizeSlider size;
    };
    // The controls of the "Title Page" tab.
    struct TTitleGroup
    {
        CGroupBox typeBox, textBox;
        std::array<CRadioBtn, TTextBlock::NUM_LINES> blocks;
        std::array<CEditBox, TTextBlock::NUM_LINES> lines;
        std::array<CButton, TTextBlock::NUM_LINES> fonts;
        CButton allPages, locked;
    };

    // The controls of the "Layout" tab. The three pairs of fields are, in
    // order, systems per page, measures per system, multi-measure rest.
    struct TLayoutGroup
    {
        static constexpr int SYSTEMS = 0;
        static constexpr int MEASURES = 1;
        static constexpr int MULTI_RESTS = 2;

        CGroupBox staffBox, measureBox;
        CCheckBox includeChords;
        CComboBox chordTrack;
        CCheckBox leftEdge, clefs, clefsTop, keys, keysTop;
        CLabel pointLabel, minLabel, maxLabel;
        CNumeric pointSize;
        // "Systems per page", "Measures per system", "Multi-measure rest".
        std::array<CCheckBox, 3> counts;
        std::array<CNumeric, 3> mins, maxs;
        CCheckBox evenly, range, below, alternateMeter;
    };

    enum TTool
    {
        PRINT_PART,
        SAVE_PART,
        CREATE_PART,
        DELETE_SELECTED,
        ADD_INSTRUMENT,
        MOVE_UP,
        MOVE_DOWN,
        COPY_MENU,
        NUM_TOOLS
    };
    enum TSection
    {
        PAGE_SECTION,
        LAYOUT_SECTION,
        TITLE_SECTION,
        HEADER_SECTION,
        FOOTER_SECTION,
        PART_FONTS_SECTION,
        NUM_SECTIONS
    };
    static constexpr int TABLE_X = 8;
    static constexpr int TABLE_Y = 6;
    static constexpr int TABLE_WIDTH = 283;
    static constexpr int TABS_WIDTH = 284;
    static constexpr int MAX_SHOWN_LINES = 20;
    static constexpr int TIMER_MS = 250;
    static constexpr int NUM_PART_TABS = 3;
    static constexpr int NUM_MASTER_TABS = 5;

    CPartsPanel();
    ~CPartsPanel() override;

    // Every section from the current score; selects row 0 when no row is
    // selected. Nothing without a current score.
    void UpdateFromScore();
    // The table sized to the lines (at most 20 shown and what the panel's
    // height leaves beside the tallest page), the tabs placed below it.
    void UpdatePartsList (bool force);
    // The mode switch: the row's part and line, the mode's tabs (the
    // current tab kept where it can be).
    void SelectRow (int row);
    // That row repainted and selected alone, scrolled into view.
    void SelectPartRow (int row);

    // The tool bar's states for a number of parts and the selected row's
    // line (none for the master row or a row of no line) in a part of that
    // many lines: the list edits and "Copy" need two parts, "Add Instrument
    // to part" a part row of fewer than seven lines; printing and saving
    // are always possible.
    static std::array<bool, NUM_TOOLS> ToolStates (int parts, const std::optional<TPartRow>& row, int partLines);

    // The timer runs while the page is the one shown.
    void PaneActivated (bool active) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override {}

    // The tab names of the current mode, in order.
    juce::StringArray GetTabNames() const;

    // The "Page" tab from the shown score: unit, lengths, orientation and
    // margin kind (the paper box is left as it is).
    void UpdatePageControls();
    // A length typed: the paper's width or height, or a margin, into the
    // shown score (laid out again) or the part's record (the part shown
    // again). Paper sides stay within 1-100 inches and margins leave room
    // for music. A change of a part's record is filed as "Change Page
    // Setup", as are the orientation, margin-kind and paper-size changes of
    // a part below.
    void OnPageValue (juce::Label* label);
    // The unit, orientation and margin-kind radios.
    void OnPageButton (juce::Button* button);
    // A paper size chosen (not "Custom").
    void OnPaperSize();
    void comboBoxChanged (juce::ComboBox* box) override;
    // The size slider: a drag is one undo step, filed at its start ("Change
    // Size" for a part, "Change Layout" for the master score); a change
    // without a drag (keys, wheel) is filed on its own.
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    // The part's size percent (the part shown again), or the shown score's
    // page scale with its measures flowed again.
    void sliderValueChanged (juce::Slider* slider) override;

    // Title block b shown: its lines and "All pages"; "Locked" only for
    // "Instructions" and "Composer".
    void UpdateTitleControls (int block);
    // The two records of the panel's header and footer indexes shown.
    void UpdateHeaderFooterControls();
    // A title line typed: stored in the shown score's block.
    void OnTitleText (int line);
    // A title-page button: the block radios, "Locked", "All pages", fonts.
    void OnTitleButton (juce::Button* button);
    // The "Text" tab of a part: the part name's font (stored in the main
    // score's active font set) and "Display on all pages" (the main score's
    // instrument-name record); the part is shown again after either.
    void OnPartFontButton (juce::Button* button);
    // A header or footer field typed: text, starting page (shown from 1),
    // page offset; stored, and the shown score shown again.
    void OnHeaderFooterText (juce::Label* label, bool header);
    // A header or footer button: the record radios, justification, font,
    // "Flip on even/odd pages".
    void OnHeaderFooterButton (juce::Button* button, bool header);

    // A tool-bar button (or the right-click menu's item) acted on: printing
    // or saving the shown score, the list edits, the copy menu.
    void OnPartListButton (int tool);
    // A track chosen from the menu ("Current Track", the main score's
    // tracks) becomes a new part before the selected row's part; its first
    // line's row is selected and the part shown. Filed as "Create Part".
    void CreatePart();
    // A track chosen from the menu becomes the next line of the selected
    // row's part, which is renamed after its lines. Filed as "Add Instrument".
    void AddInstrument();
    // Part mode: the selected rows' lines deleted (a part's only line deletes
    // the part, "Delete Parts"); the panel's row follows.
    void DeleteSelected();
    // The first selected row's line, or its whole part, one place up or
    // down. Filed as "Move Part".
    void MoveSelected (bool up);
    // "Page Settings to parts" from the shown score (part mode) or the main
    // score (master mode) into every part record; "Layout Settings to parts"
    // the "Layout" tab's counts and flags with the source's font set. Filed
    // as "Copy Settings to Parts".
    void RunCopyMenu();
    // A click on a cell of a part's row: a double click edits the part's
    // name (column 1, "Change Part Name"), its line's voice (column 2, the
    // menu "All", "1"-"8", "Change Voice") or divisi (column 3, "Change
    // Divisi"), each filed as one step when it changed the record; a right
    // click offers the tool bar's actions.
    void OnCellClicked (int row, int column, int clicks, bool popupClick);
    // The list shown again after its records were exchanged (undo and redo
    // of a part change): sized again, the selection kept where its row still
    // maps to a line, else moved to the last row; nothing is shown again.
    void RefreshParts();
    // The row selected alone and the panel's mode set from it, without
    // showing its score again (the caller showed it); a row that maps to no
    // line selects the last row.
    void MarkRow (int row);

    // The "Layout" tab from the part's record (part mode) or the main
    // score's layout record (master mode): the staff options, the three
    // counts with their pairs (each maximum at least its minimum), the
    // chord-track box refilled without writing anything back.
    void UpdateLayoutControls();
    // The part-only controls (chords, clefs, key signatures, point size)
    // enabled in part mode; in master mode disabled, "Include chords from"
    // unticked.
    void EnablePartControls();
    // A layout field typed: part mode files "Change Layout" and stores the
    // pairs and the point size in the part's record (with Ctrl held at the
    // press, the typed value goes to every part), then shows the part again;
    // master mode (the main score shown) files "Change Layout", stores the
    // pairs in the layout record and flows the measures again.
    void OnLayoutValue (juce::Label* label);
    // A layout check box: as OnLayoutValue for the flags; "Top of page only"
    // couples with its staff box (clefs and key signatures stored 0, 1 or 2),
    // Ctrl copies the clicked staff option to every part; "Use alternate
    // meter on parts" is the main score's.
    void OnLayoutButton (juce::Button* button);
    // The chord-track box chosen: its track (-1 for "None") and the
    // "Include chords from" tick into the part's record, filed as "Change
    // Chord Track".
    void OnChordTrack();

    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;

    int m_selectedRow = 0;
    int m_partIndex = 0;
    int m_entryIndex = 0;
    int m_titleBlock = 0;
    int m_headerIndex = 0;
    int m_footerIndex = 0;
    // The group the last header or footer action used.
    THeaderFooterGroup* m_pActiveTextGroup = nullptr;

    CPartsTable m_table;
    std::array<CImageBtn, COPY_MENU> m_tools;
    CMenuButton m_copy;
    std::array<CSectionPane, NUM_SECTIONS> m_sections;
    std::unique_ptr<CTabbedComponent> m_tabs;
    TPageGroup m_page;
    TLayoutGroup m_layout;
    TTitleGroup m_title;
    CLabel m_partNameLabel;
    CButton m_partNameFont;
    CCheckBox m_partNameAllPages;
    THeaderFooterGroup m_header;
    THeaderFooterGroup m_footer;

private:
    // The sections' controls, once.
    void BuildTitleSection();
    void BuildHeaderFooterSection (THeaderFooterGroup& group, CSectionPane& section, bool header);
    void BuildPartFontsSection();
    void BuildPageSection();
    void BuildLayoutSection();
    // The part record of part mode; null in master mode or without one.
    TPart* ShownPart() const;
    // The shown score's header (or footer) record of the panel's index, and
    // storing it back (its font into the active font set too).
    THeaderFooter GetTextRecord (bool header) const;
    void StoreTextRecord (const THeaderFooter& record, bool header);
    // The enabling (every 250 ms while shown) and the list's size when the
    // shown score changed.
    void timerCallback() override;
    // The tabs of a mode, when the tab row does not hold them already.
    void ShowModeTabs (bool partMode);

    // The table's selected rows, in increasing order.
    std::vector<int> SelectedRows() const;
    // The track menu's choice as a track index; -1 when dismissed.
    int ChooseTrack (bool withHeader, juce::Point<int> screenPoint) const;
    // The list sized again, the row selected (which shows its score).
    void ShowListRow (int row);

    // The tools whose actions are joined; the others stay disabled.
    std::array<bool, NUM_TOOLS> m_answered {};
    const CScore* m_pSeenScore = nullptr;
    // A drag of the size slider is under way (its step filed).
    bool m_sizeDragging = false;
};

extern CPartsPanel* gPartsPanel;
