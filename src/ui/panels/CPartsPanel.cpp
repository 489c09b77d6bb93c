/*
 * Runs the panel that edits a score and its parts through a table of rows, a tool bar and tabbed
 * pages. The selected row picks the target: row 0 means the score itself, a higher row the TPart
 * record behind it, and SelectRow keeps the row, part and line indices together for the handlers.
 * JUCE's callbacks are sorted by the address of the control and passed to one handler, which
 * changes the score or the record and has the result laid out or shown. Controls are refilled
 * without notification, so a refill never counts as an edit.
 */
#include "ui/panels/CPartsPanel.h"

#include "commands/DocumentFiles.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TFontSet.h"
#include "model/score/TTitleText.h"
#include "platform/DefaultPrinterPaper.h"
#include "render/ChooseFont.h"
#include "render/UiNameTables.h"
#include "tasks/edit/CPartTask.h"
#include "ui/itemdialogs/CEditPartNameDlg.h"
#include "ui/itemdialogs/CPartVoicingDlg.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/PageLengths.h"
#include "ui/panels/PartRows.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>

// The panel built last. It is null before the first one is built and again once the panel it
// points at is destroyed.
CPartsPanel* gPartsPanel = nullptr;

namespace
{
    constexpr juce::uint32 PARTS_PANEL_TAB_COLOUR = 0xff464646;
    constexpr int PARTS_PANEL_STRIP_CELLS = 10;   // "StdToolbar": ten 24-pixel cells
    constexpr int PARTS_PANEL_TOOL_Y = 33;
    constexpr int PARTS_PANEL_GAP = 10;
    // What the panel's height keeps free besides the table and the tallest page.
    constexpr int PARTS_PANEL_RESERVE = 142;

    // The tool bar: x and strip cell of each picture button.
    constexpr int kPartsPanelToolX[] = { 18, 44, 70, 96, 122, 158, 184 };
    // Indexed by tool number like kPartsPanelToolX, so both arrays need an entry for each number
    // below COPY_MENU, in the same order. Tool 0, for example, sits at x 18 and shows cell 6 of
    // the strip.
    constexpr int kPartsPanelToolCell[] = { 6, 2, 0, 7, 4, 8, 9 };
    // The section pages' heights, in TSection order.
    constexpr int kPartsPanelSectionHeight[] = { 306, 368, 272, 304, 304, 80 };
    // Same order as the heights above. The constructor uses one index for the height, the title,
    // the section and its first tab name, so a new section has to be added at the same place in
    // each list.
    const char* const kPartsPanelSectionTitle[] = { "Page Settings", "Layout Settings", "Title Page",
                                                    "Header", "Footer", "Part Fonts" };

    // Every direct change of score data marks the main score changed.
    void PartsPanelMarkChanged()
    {
        if (gMainScore == nullptr)
            return;
        gMainScore->m_bModified = true;
        gMainScore->m_bAutoSaveDirty = true;
    }

    // The score view shows the change.
    void PartsPanelRepaintScore()
    {
        if (gTaskLinks.repaintScoreView != nullptr)
            gTaskLinks.repaintScoreView();
    }

    // A part task filed with the parts list and "Use alternate meter on
    // parts" as they were before the edit.
    void PartsPanelFileList (const juce::String& name, TPartList before, bool alternateBefore)
    {
        if (gMainScore == nullptr || gMainScore->m_pParts == nullptr)
            return;
        bool& alternate = gMainScore->m_settings.useAlternateMeterOnParts;
        // The old state is put into the live score just long enough for FilePartTask to be called
        // on it. The first pair of swaps leaves the edited list in the parameter, and the second
        // pair brings it back, so the score ends as it was on entry. The alternate meter setting
        // takes the same trip, because the step is to cover both.
        std::swap (*gMainScore->m_pParts, before);
        std::swap (alternate, alternateBefore);
        FilePartTask (name);
        std::swap (*gMainScore->m_pParts, before);
        std::swap (alternate, alternateBefore);
    }

    // A part task filed with the parts list as it stands, before a change.
    void PartsPanelFileList (const juce::String& name)
    {
        // Here the list passed as "before" is a copy of the live one, so the swaps exchange equal
        // contents. Callers have to call this ahead of their change; called afterwards it would
        // file the new state as the old one.
        if (gMainScore != nullptr && gMainScore->m_pParts != nullptr)
            PartsPanelFileList (name, *gMainScore->m_pParts, gMainScore->m_settings.useAlternateMeterOnParts);
    }

    // An edit of the parts list made undoable: the list as it was is filed
    // as a part task named so, only when the edit answers that it changed
    // something (a refused edit files nothing and keeps the redo tail).
    template <typename Edit>
    bool PartsPanelFiledEdit (const juce::String& name, Edit edit)
    {
        if (gMainScore == nullptr || gMainScore->m_pParts == nullptr)
            return false;
        // The copy is made before the edit runs, as the edit writes straight into the live list.
        // An edit that answers false must have left the list and the setting untouched, since
        // nothing here puts the copy back.
        TPartList before = *gMainScore->m_pParts;
        const bool alternateBefore = gMainScore->m_settings.useAlternateMeterOnParts;
        if (! edit())
            return false;
        PartsPanelFileList (name, std::move (before), alternateBefore);
        return true;
    }

    // A part's page settings: what the "Page" tab writes into its record.
    auto PartsPanelPageFields (const TPart& part)
    {
        // Used only to compare two states of a record, so a page field left out here could change
        // without an undo step. The size in percent is not among them: the slider handlers file
        // their own step for it.
        return std::make_tuple (part.width, part.height, part.topMargin, part.leftMargin, part.rightMargin,
                                part.bottomMargin, part.marginType, part.landScape);
    }

    // A part's page edit made undoable: the list as it stood before the
    // edit is filed as "Change Page Setup" when the edit changed the page
    // settings of the part's record (a value typed again files nothing).
    void PartsPanelFilePageEdit (const std::optional<TPartList>& before, int partIndex)
    {
        if (! before.has_value() || gMainScore == nullptr || gMainScore->m_pParts == nullptr)
            return;
        const TPartList& live = *gMainScore->m_pParts;
        const auto at = static_cast<std::size_t> (partIndex);
        // Both lists are checked against the index before either is read, and just the one edited
        // record is compared. In master mode the optional is empty and the function has already
        // returned.
        if (partIndex < 0 || at >= live.size() || at >= before->size()
            || PartsPanelPageFields ((*before)[at]) == PartsPanelPageFields (live[at]))
            return;
        // A page edit does not touch the alternate meter setting, so its present value also serves
        // as the value from before.
        PartsPanelFileList (TRANS ("Change Page Setup"), *before, gMainScore->m_settings.useAlternateMeterOnParts);
    }

    // The parts list kept for a page edit of a part; none in master mode.
    std::optional<TPartList> PartsPanelListBefore (const TPart* part)
    {
        if (part == nullptr || gMainScore == nullptr || gMainScore->m_pParts == nullptr)
            return std::nullopt;
        // Returns a copy of the whole list, not of the one part, because an undo step is filed
        // with a complete list. It has to be taken before the handler writes through its pointer
        // to the record.
        return *gMainScore->m_pParts;
    }

    // Radio i of a row on, the others off.
    template <std::size_t N>
    void PartsPanelSetRadios (std::array<CRadioBtn, N>& radios, int on)
    {
        // A number outside the row switches all its radios off, which is what an unexpected stored
        // value leads to. No notification is sent, so setting the row does not call the click
        // handlers again.
        for (std::size_t i = 0; i < N; ++i)
            radios[i].setToggleState (static_cast<int> (i) == on, juce::dontSendNotification);
    }

    // The index of a button in a row, -1 when it is none of them.
    template <typename T, std::size_t N>
    int PartsPanelIndexOf (const std::array<T, N>& row, const void* control)
    {
        // The address decides, so the controls need no ids. The position found is used directly as
        // a tool, block, line, record or justification number, which ties the order of each array
        // to the meaning of its numbers.
        for (std::size_t i = 0; i < N; ++i)
            if (&row[i] == control)
                return static_cast<int> (i);
        return -1;
    }
}

// Table, tool bar, sections, then the tabs with all six pages until the
// first row is selected.
CPartsPanel::CPartsPanel()
{
    setName ("CPartsPanel");
    gPartsPanel = this;

    // The 400 is a provisional height. UpdatePartsList later sets the table's height from the
    // number of rows and the room in the panel, and moves the tabs below it.
    AddChild (&m_table, { TABLE_X, TABLE_Y, TABLE_WIDTH, 400 });
    m_table.SetupColumns();
    // The table reports back through these two callbacks. A selection made in the list thereby
    // reaches SelectRow, where the panel's own indices are set, so code here that wants another
    // row can simply select it in the list.
    m_table.m_onSelectRow = [this] (int row) { SelectRow (row); };
    m_table.m_onCellClicked = [this] (int row, int column, const juce::MouseEvent& event) {
        OnCellClicked (row, column, event.getNumberOfClicks(), event.mods.isPopupMenu());
    };

    const auto tips = GetPartsPanelTips();
    // The tools below COPY_MENU are picture buttons kept in m_tools at their tool number. "Copy"
    // is a text button of its own, which is why it is built, enabled and dispatched separately
    // from this loop.
    for (int i = 0; i < COPY_MENU; ++i)
    {
        CImageBtn& tool = m_tools[static_cast<std::size_t> (i)];
        tool.SetImageStrip ("StdToolbar_png", this, this, PARTS_PANEL_STRIP_CELLS, kPartsPanelToolCell[i]);
        tool.setBounds (kPartsPanelToolX[i], PARTS_PANEL_TOOL_Y, 24, 24);
        tool.setTooltip (TRANS (tips[static_cast<std::size_t> (i)]));
    }
    m_copy.setButtonText (TRANS ("Copy"));
    AddChild (&m_copy, { 220, 35, 60, 20 });
    m_copy.addListener (this);

    for (int i = 0; i < NUM_SECTIONS; ++i)
    {
        CSectionPane& section = m_sections[static_cast<std::size_t> (i)];
        section.setSize (TABS_WIDTH, kPartsPanelSectionHeight[i]);
        section.m_titleHeight = 0;
        section.SetTitle (kPartsPanelSectionTitle[i]);
    }

    BuildLayoutSection();
    BuildPartFontsSection();
    BuildPageSection();
    BuildTitleSection();
    BuildHeaderFooterSection (m_footer, m_sections[FOOTER_SECTION], false);
    BuildHeaderFooterSection (m_header, m_sections[HEADER_SECTION], true);

    m_tabs = std::make_unique<CTabbedComponent> (true);
    AddChild (m_tabs.get(), { TABLE_X, TABLE_Y + 400 + PARTS_PANEL_GAP, TABS_WIDTH, 300 });
    m_tabs->setName ("In Panel");
    const char* const names[] = { "Page", "Layout", "Title", "Header", "Footer", "Text" };
    // All six pages are added at first. Neither mode's tab count matches six, so the first call of
    // ShowModeTabs clears them and builds the set for its mode. The tabs show the sections but the
    // panel owns them as members.
    for (int i = 0; i < NUM_SECTIONS; ++i)
        m_tabs->AddTab (TRANS (names[i]), juce::Colour (PARTS_PANEL_TAB_COLOUR), &m_sections[static_cast<std::size_t> (i)]);

    // The buttons stay off until a timer tick finds a current score and works out their states.
    for (auto& tool : m_tools)
        tool.setEnabled (false);
    m_copy.setEnabled (false);
    // The timer combines each flag with the answer of ToolStates, and a button is enabled when
    // both are true. Starting with true leaves the decision to ToolStates.
    m_answered.fill (true);
}

// Unpublished; the tabs go before the pages they show.
CPartsPanel::~CPartsPanel()
{
    stopTimer();
    m_tabs.reset();
    // A panel built later has taken over the global pointer, and destroying an older one must not
    // clear it.
    if (gPartsPanel == this)
        gPartsPanel = nullptr;
}

// See the header.
void CPartsPanel::UpdateFromScore()
{
    if (gScore == nullptr)
        return;
    UpdatePageControls();
    UpdateTitleControls (m_titleBlock);
    UpdateHeaderFooterControls();
    if (gMainScore != nullptr)
    {
        TTitleText name;
        gMainScore->GetInstrumentNameText (name);
        m_partNameAllPages.setToggleState (name.m_allPages != 0, juce::dontSendNotification);
    }
    // The list has to learn the new number of rows before a row is selected in it. With nothing
    // selected it falls back to row 0, the score itself, so that the pages have a target.
    m_table.m_list.updateContent();
    if (m_table.m_list.getNumSelectedRows() == 0)
        m_table.m_list.selectRow (0);
}

// See the header.
void CPartsPanel::UpdatePartsList (bool force)
{
    juce::ignoreUnused (force);
    // Row 0 is taken off before the limit is applied and added again in the next line, so
    // MAX_SHOWN_LINES counts part lines only. Six rows in all give five lines, and the height is
    // then asked for six rows, provided the limit allows five.
    const int shown = std::min (std::max (0, PartRows::CountRows() - 1), MAX_SHOWN_LINES);
    int h = std::min ((shown + 1) * CPartsTable::ROW_HEIGHT,
                      getHeight() - TABLE_Y - m_tabs->GetTallestPageHeight() - PARTS_PANEL_RESERVE);
    // Adds 7 and then cuts down to whole rows, so a height up to 7 pixels short of a full row is
    // rounded up and others down. If rows were 20 pixels high, 113 would become 120, but 112 would
    // become 119 and then 100.
    h += 7;
    h -= h % CPartsTable::ROW_HEIGHT;
    m_table.setBounds (m_table.getX(), m_table.getY(), m_table.getWidth(), h + CPartsTable::FRAME_EXTRA);
    // In a low panel the room left after the tallest page and the reserve can be negative, so the
    // list's height is held at 0 or more.
    m_table.m_list.setBounds (m_table.m_list.getX(), m_table.m_list.getY(), m_table.m_list.getWidth(), std::max (0, h));
    m_tabs->setBounds (TABLE_X, m_table.getBottom() + PARTS_PANEL_GAP, TABS_WIDTH, m_tabs->getHeight());
    m_table.m_list.updateContent();
    m_table.repaint();
}

// See the header.
juce::StringArray CPartsPanel::GetTabNames() const
{
    juce::StringArray names;
    for (int i = 0; i < m_tabs->getNumTabs(); ++i)
        names.add (m_tabs->getTabNames()[i]);
    return names;
}

// Part mode: "Page", "Layout", "Text"; master mode: "Page", "Layout",
// "Title Page", "Header", "Footer".
void CPartsPanel::ShowModeTabs (bool partMode)
{
    const int wanted = partMode ? NUM_PART_TABS : NUM_MASTER_TABS;
    // No current tab gives -1, which is taken as the first one. The index is read before the tabs
    // are cleared, because clearing them loses it.
    const int remembered = std::max (0, m_tabs->getCurrentTabIndex());
    // The number of tabs tells which mode is showing, three for a part and five for the score. The
    // test works only while the two counts differ, and it saves rebuilding the tabs when moving
    // from one part to another.
    if (m_tabs->getNumTabs() != wanted)
    {
        const juce::Colour colour (PARTS_PANEL_TAB_COLOUR);
        m_tabs->clearTabs();
        m_tabs->AddTab (TRANS ("Page"), colour, &m_sections[PAGE_SECTION]);
        m_tabs->AddTab (TRANS ("Layout"), colour, &m_sections[LAYOUT_SECTION]);
        if (partMode)
            m_tabs->AddTab (TRANS ("Text"), colour, &m_sections[PART_FONTS_SECTION]);
        else
        {
            m_tabs->AddTab (TRANS ("Title Page"), colour, &m_sections[TITLE_SECTION]);
            m_tabs->AddTab (TRANS ("Header"), colour, &m_sections[HEADER_SECTION]);
            m_tabs->AddTab (TRANS ("Footer"), colour, &m_sections[FOOTER_SECTION]);
        }
    }
    // The position is kept, not the title. "Layout" is 1 in both modes and stays, but "Footer", 4
    // in master mode, becomes min (4, 2) = 2 in part mode, which is "Text". Going back from there
    // opens "Title Page", also 2.
    m_tabs->setCurrentTabIndex (std::min (remembered, m_tabs->getNumTabs() - 1));
    m_tabs->ResizeToCurrentTab();
}

// A row that maps to no line changes nothing.
void CPartsPanel::SelectRow (int row)
{
    // A negative row leaves the indices and the pages as they are, so an emptied selection does
    // not change what is being edited.
    if (row < 0)
        return;
    if (row > 0)
    {
        // A part with several instruments takes one row for each line, so the row number cannot
        // serve as part index. The entry gives both the part and the line in it, and the three
        // fields are set together or not at all.
        const auto entry = PartRows::FindRowEntry (row);
        if (! entry)
            return;
        m_selectedRow = row;
        m_partIndex = entry->part;
        m_entryIndex = entry->line;
    }
    else
    {
        m_selectedRow = 0;
        m_entryIndex = 0;
        // Row 0 has no part. The handlers test m_selectedRow before they use the record, and pass
        // this -1 on to ShowPart in master mode.
        m_partIndex = -1;
    }
    // These three steps read the selection fields, so they come after them. EnablePartControls
    // also clears "Include chords from" in master mode, a box that UpdateLayoutControls fills only
    // for a part.
    EnablePartControls();
    ShowModeTabs (row > 0);
    UpdateLayoutControls();
}

// See the header.
void CPartsPanel::SelectPartRow (int row)
{
    m_table.m_list.repaintRow (row);
    m_table.m_list.selectRow (row);
}

// See the header.
std::array<bool, CPartsPanel::NUM_TOOLS> CPartsPanel::ToolStates (int parts, const std::optional<TPartRow>& row,
                                                                  int partLines)
{
    // Works from its arguments alone and starts with all tools off. With one part only printing
    // and saving are on. With more, the list tools come on too, and adding an instrument also
    // needs a selected part row and room for another line, so a part that already has
    // MAX_ADDED_LINES lines refuses it.
    std::array<bool, NUM_TOOLS> states {};
    states[PRINT_PART] = states[SAVE_PART] = true;
    const bool several = parts > 1;
    for (TTool tool : { CREATE_PART, DELETE_SELECTED, MOVE_UP, MOVE_DOWN, COPY_MENU })
        states[tool] = several;
    states[ADD_INSTRUMENT] = several && row.has_value() && partLines < PartRows::MAX_ADDED_LINES;
    return states;
}

// See the header.
void CPartsPanel::PaneActivated (bool active)
{
    // The button states are polled by the timer, so it needs to run only while the pane is shown.
    if (active)
        startTimer (TIMER_MS);
    else
        stopTimer();
}

// See the header.
void CPartsPanel::resized()
{
    // The table's height depends on the height of the panel, so it is worked out again at each
    // change of size.
    if (gMainScore != nullptr)
        UpdatePartsList (true);
}

// Only with a current score.
void CPartsPanel::timerCallback()
{
    if (gScore == nullptr)
        return;
    const int parts = gMainScore != nullptr ? gMainScore->CountParts() : 0;
    // Row 0 is not looked up, which leaves the optional empty. ToolStates takes that as no part
    // being selected and gets 0 lines.
    const auto row = m_selectedRow > 0 ? PartRows::FindRowEntry (m_selectedRow) : std::nullopt;
    const TPart* part = row && gMainScore != nullptr ? gMainScore->GetPart (row->part) : nullptr;
    const auto states = ToolStates (parts, row, part != nullptr ? part->numTracks : 0);
    for (int i = 0; i < COPY_MENU; ++i)
        m_tools[static_cast<std::size_t> (i)].setEnabled (states[static_cast<std::size_t> (i)] && m_answered[static_cast<std::size_t> (i)]);
    m_copy.setEnabled (states[COPY_MENU] && m_answered[COPY_MENU]);
    // The list is refreshed when another score has become current. Only the pointers are compared
    // and the old one is not followed here, so it does no harm if that score is gone. A change
    // inside the same score does not show up this way.
    if (gScore != m_pSeenScore)
        UpdatePartsList (true);
    m_pSeenScore = gScore;
}

// The "Title Page" section (284 x 272).
void CPartsPanel::BuildTitleSection()
{
    CSectionPane& section = m_sections[TITLE_SECTION];
    section.AddGroupBox (m_title.typeBox, { 8, 10, 268, 98 }, 0, TRANS ("Type"));
    const char* const names[] = { "Title", "Instructions", "Composer", "Copyright" };
    // NUM_LINES serves as the number of text blocks here and as the number of lines within a block
    // in the loop further down. The list of names needs an entry for each block.
    for (int i = 0; i < TTextBlock::NUM_LINES; ++i)
    {
        const auto at = static_cast<std::size_t> (i);
        section.AddButton (m_title.blocks[at], this, { 16, 30 + 18 * i, 200, 16 }, 0, TRANS (names[i]));
        // A radio does not switch itself on a click. UpdateTitleControls sets the whole row, which
        // keeps exactly one radio on and in step with m_titleBlock.
        m_title.blocks[at].setClickingTogglesState (false);
    }
    section.AddGroupBox (m_title.textBox, { 8, 114, 268, 144 }, 0, TRANS ("Text"));
    for (int i = 0; i < TTextBlock::NUM_LINES; ++i)
    {
        const auto at = static_cast<std::size_t> (i);
        // The boxes lie 24 pixels apart from y 138. A fourth one starts at 210 and ends at 231,
        // just above the two check boxes at 234, so the spacing leaves no room for a further line.
        section.AddEditBox (m_title.lines[at], this, { 16, 138 + 24 * i, 190, 21 }, false);
        section.AddButton (m_title.fonts[at], this, { 210, 137 + 24 * i, 60, 21 }, 0, TRANS ("Font") + "...");
    }
    section.AddButton (m_title.allPages, this, { 30, 234, 130, 16 }, 0, TRANS ("All pages"));
    section.AddButton (m_title.locked, this, { 140, 234, 80, 16 }, 0, TRANS ("Locked"));
    // Unlike the radios these two flip on a click, so OnTitleButton can read the new state from
    // them.
    m_title.allPages.setClickingTogglesState (true);
    m_title.locked.setClickingTogglesState (true);
    PartsPanelSetRadios (m_title.blocks, 0);
}

// The "Header" or "Footer" section (284 x 304).
void CPartsPanel::BuildHeaderFooterSection (THeaderFooterGroup& group, CSectionPane& section, bool header)
{
    section.AddGroupBox (group.typeBox, { 8, 10, 268, 86 }, 0, TRANS ("Type"));
    for (int i = 0; i < 2; ++i)
    {
        // One builder serves both sections, and the flag chooses nothing but the captions. Which
        // record a control edits is settled later by the group it belongs to.
        const juce::String name = TRANS (header ? "Header" : "Footer") + " " + juce::String (i + 1);
        section.AddButton (group.records[static_cast<std::size_t> (i)], this, { 16, 30 + 16 * i, 100, 16 }, 0, name);
        group.records[static_cast<std::size_t> (i)].setClickingTogglesState (false);
    }
    PartsPanelSetRadios (group.records, 0);
    section.AddButton (group.flip, this, { 16, 72, 250, 16 }, 0, TRANS ("Flip on even/odd pages"));
    group.flip.setClickingTogglesState (true);
    section.AddGroupBox (group.textBox, { 8, 102, 268, 190 }, 0, TRANS ("Text"));
    section.AddEditBox (group.text, this, { 16, 122, 190, 21 }, false);
    section.AddButton (group.font, this, { 210, 121, 60, 21 }, 0, TRANS ("Font") + "...");
    const char* const justify[] = { "Left justified", "Center justified", "Right justified" };
    for (int i = 0; i < 3; ++i)
    {
        section.AddButton (group.justify[static_cast<std::size_t> (i)], this, { 16, 162 + 16 * i, 110, 16 }, 0, TRANS (justify[i]));
        group.justify[static_cast<std::size_t> (i)].setClickingTogglesState (false);
    }
    section.AddLabel (group.labels[0], { 136, 160, 100, 21 }, false, TRANS ("Starting page") + ":", juce::Justification::centredRight);
    section.AddNumeric (group.startingPage, this, { 236, 162, 30, 19 }, false, 0);
    // The field counts pages from 1, while the record counts from 0; the conversion is done where
    // the field is filled and read. The page offset below is signed and is stored as shown.
    group.startingPage.SetRange (1, 32767, 1);
    section.AddLabel (group.labels[1], { 136, 184, 100, 21 }, false, TRANS ("Page offset") + ":", juce::Justification::centredRight);
    section.AddNumeric (group.pageOffset, this, { 236, 186, 30, 19 }, false, 0);
    group.pageOffset.SetRange (-32767, 32767, 0);

    const juce::String widest = TRANS ("Use #T for time");
    // The hint's place follows from the width of its last line in the current language, with 60
    // pixels spare for the lines above. A width of 100 gives x = (240 - 100) / 2 = 70 and a label
    // 160 wide.
    const int w = juce::roundToInt (juce::Font (15.0f).getStringWidthFloat (widest));
    const juce::String hint = TRANS ("Use #P for page") + "\n" + TRANS ("Use #L for last page") + "\n"
                              + TRANS ("Use #D for date") + "\n" + widest;
    section.AddLabel (group.labels[2], { (240 - w) / 2, 216, w + 60, 100 }, false, hint, juce::Justification::topLeft);
}

// See the header.
void CPartsPanel::UpdateTitleControls (int block)
{
    if (gScore == nullptr || block < 0 || block >= TTextBlock::NUM_LINES)
        return;
    // The block is remembered because the text and font handlers store into m_titleBlock. It must
    // always be the block whose text is in the boxes, or an edit would go to another one.
    m_titleBlock = block;
    PartsPanelSetRadios (m_title.blocks, block);
    TTextBlock text;
    gScore->GetTitleText (block, text);
    for (int i = 0; i < TTextBlock::NUM_LINES; ++i)
        m_title.lines[static_cast<std::size_t> (i)].setText (GetScoreInfoText (text, i), juce::dontSendNotification);
    m_title.allPages.setToggleState (text.m_allPages != 0, juce::dontSendNotification);
    // The lock is offered for blocks 1 and 2 alone, "Instructions" and "Composer". For the others
    // the box is hidden and keeps its last state, which does not matter as that state is read only
    // when the box is clicked.
    const bool lockable = block == 1 || block == 2;
    m_title.locked.setVisible (lockable);
    if (lockable)
        m_title.locked.setToggleState (text.m_locked != 0, juce::dontSendNotification);
}

// See the header.
THeaderFooter CPartsPanel::GetTextRecord (bool header) const
{
    // Without a current score the record comes back with its default values. Otherwise it is the
    // header or footer picked by the radios, from the score being shown.
    THeaderFooter record;
    if (gScore != nullptr)
    {
        if (header)
            gScore->GetHeaderFooter (m_headerIndex, record);
        else
            gScore->GetFooter (m_footerIndex, record);
    }
    return record;
}

// See the header.
void CPartsPanel::StoreTextRecord (const THeaderFooter& record, bool header)
{
    if (gScore == nullptr)
        return;
    // Writes to the same index that GetTextRecord reads. Handlers fetch a record, change one field
    // and store it here, so the two functions have to agree on how the index is chosen.
    if (header)
        gScore->SetHeaderFooter (m_headerIndex, record);
    else
        gScore->SetFooter (m_footerIndex, record);
    PartsPanelMarkChanged();
}

// See the header.
void CPartsPanel::UpdateHeaderFooterControls()
{
    for (bool header : { true, false })
    {
        THeaderFooterGroup& group = header ? m_header : m_footer;
        const THeaderFooter record = GetTextRecord (header);
        PartsPanelSetRadios (group.records, header ? m_headerIndex : m_footerIndex);
        PartsPanelSetRadios (group.justify, record.m_justification);
        group.text.setText (record.GetText(), juce::dontSendNotification);
        // The box itself stays left aligned whatever the record says; the justification is shown
        // by the radios.
        group.text.setJustificationType (juce::Justification::centredLeft);
        group.flip.setToggleState (record.m_allPages != 0, juce::dontSendNotification);
        // Stored pages start at 0, so a stored 0 is shown as 1. OnHeaderFooterText takes the 1 off
        // again, and both places have to change together.
        group.startingPage.SetRange (1, 32767, record.m_startingPage + 1);
        group.pageOffset.SetValue (record.m_pageOffset);
    }
}

// See the header.
void CPartsPanel::OnTitleText (int line)
{
    if (gScore == nullptr || line < 0 || line >= TTextBlock::NUM_LINES)
        return;
    // The whole block is read, one line replaced and the block written back. That keeps the other
    // lines, the fonts and the flags, which a block built from the boxes alone would lose.
    TTextBlock text;
    gScore->GetTitleText (m_titleBlock, text);
    SetScoreInfoText (text, line, m_title.lines[static_cast<std::size_t> (line)].getText());
    gScore->SetTitleText (m_titleBlock, text);
    PartsPanelMarkChanged();
    PartsPanelRepaintScore();
}

// See the header.
void CPartsPanel::OnTitleButton (juce::Button* button)
{
    if (gScore == nullptr)
        return;
    // Choosing a block changes what the page shows and nothing in the score, so it returns before
    // anything is stored or marked as changed.
    if (const int block = PartsPanelIndexOf (m_title.blocks, button); block >= 0)
    {
        UpdateTitleControls (block);
        return;
    }
    TTextBlock text;
    gScore->GetTitleText (m_titleBlock, text);
    if (button == &m_title.locked)
        text.m_locked = m_title.locked.getToggleState() ? 1 : 0;
    else if (button == &m_title.allPages)
        text.m_allPages = m_title.allPages.getToggleState() ? 1 : 0;
    else if (const int line = PartsPanelIndexOf (m_title.fonts, button); line >= 0)
    {
        // The button is switched off before the font dialog opens, so it does not look pressed
        // meanwhile. If the dialog is cancelled, the function leaves with only its local copy
        // touched, and the score is neither written nor marked.
        button->setToggleState (false, juce::dontSendNotification);
        if (! ChooseFont (GetScoreInfoText (text, line), text.m_fonts[line]))
            return;
    }
    else
        return;
    gScore->SetTitleText (m_titleBlock, text);
    PartsPanelMarkChanged();
    PartsPanelRepaintScore();
}

// See the header.
void CPartsPanel::OnHeaderFooterText (juce::Label* label, bool header)
{
    if (gScore == nullptr)
        return;
    THeaderFooterGroup& group = header ? m_header : m_footer;
    // Notes which of the two groups was used last; the button handler does the same.
    m_pActiveTextGroup = &group;
    THeaderFooter record = GetTextRecord (header);
    if (label == &group.text)
        record.SetText (group.text.getText());
    else if (label == &group.startingPage)
        record.m_startingPage = group.startingPage.GetValue() - 1;
    else if (label == &group.pageOffset)
        record.m_pageOffset = group.pageOffset.GetValue();
    else
        return;
    StoreTextRecord (record, header);
    if (gMainScore != nullptr)
        gMainScore->ShowPart (m_partIndex, false);
    PartsPanelRepaintScore();
}

// See the header.
void CPartsPanel::OnHeaderFooterButton (juce::Button* button, bool header)
{
    if (gScore == nullptr)
        return;
    THeaderFooterGroup& group = header ? m_header : m_footer;
    m_pActiveTextGroup = &group;
    if (const int index = PartsPanelIndexOf (group.records, button); index >= 0)
    {
        (header ? m_headerIndex : m_footerIndex) = index;
        UpdateHeaderFooterControls();
        PartsPanelRepaintScore();
        return;
    }
    THeaderFooter record = GetTextRecord (header);
    if (const int justify = PartsPanelIndexOf (group.justify, button); justify >= 0)
    {
        record.m_justification = justify;
        PartsPanelSetRadios (group.justify, justify);
    }
    else if (button == &group.font)
    {
        // A refused font dialog ends the handler before StoreTextRecord, so the record in the
        // score keeps its font and the score is not marked as changed.
        if (! ChooseFont (record.GetText(), record.m_font))
            return;
    }
    else if (button == &group.flip)
        record.m_allPages = group.flip.getToggleState() ? 1 : 0;
    else
        return;
    StoreTextRecord (record, header);
    PartsPanelRepaintScore();
}

// The "Part Fonts" section (284 x 80).
void CPartsPanel::BuildPartFontsSection()
{
    CSectionPane& section = m_sections[PART_FONTS_SECTION];
    const juce::Font font (14.0f);
    section.AddLabel (m_partNameLabel, { 16, 16, 90, 19 }, false, TRANS ("Part name") + ":", juce::Justification::centredLeft, &font);
    section.AddButton (m_partNameFont, this, { m_partNameLabel.getRight() + 4, 16, 60, 21 }, 0, TRANS ("Font") + "...");
    section.AddButton (m_partNameAllPages, this, { 16, 40, 250, 16 }, 0, TRANS ("Display on all pages"));
    m_partNameAllPages.setClickingTogglesState (true);
}

// See the header.
void CPartsPanel::OnPartFontButton (juce::Button* button)
{
    if (gScore == nullptr || gMainScore == nullptr)
        return;
    if (button == &m_partNameFont)
    {
        // The dialog starts with the font now active in the score shown, but the choice is stored
        // in the main score, in the set its font type names.
        TFontInfo font = gScore->GetActiveFont (TFontSet::INSTRUMENT);
        if (! ChooseFont (TRANS ("Part name"), font))
            return;
        // The type is clamped before it is used as an index: a negative one goes to set 0 and one
        // past the end to the last set.
        gMainScore->m_fontSets[std::clamp<int> (gMainScore->m_fontType, 0, CScore::NUM_FONT_SETS - 1)].m_fonts[TFontSet::INSTRUMENT] = font;
    }
    else if (button == &m_partNameAllPages)
    {
        TTitleText name;
        gMainScore->GetInstrumentNameText (name);
        name.m_allPages = m_partNameAllPages.getToggleState() ? 1 : 0;
        gMainScore->SetInstrumentNameText (name);
    }
    else
        return;
    PartsPanelMarkChanged();
    gMainScore->ShowPart (m_partIndex, false);
    PartsPanelRepaintScore();
}

// The tool bar's buttons to OnPartListButton; the sections' controls to
// their handlers.
void CPartsPanel::buttonClicked (juce::Button* button)
{
    if (button == &m_copy)
    {
        OnPartListButton (COPY_MENU);
        return;
    }
    // The position in m_tools is the tool number, so it can be passed on as it is.
    if (const int tool = PartsPanelIndexOf (m_tools, button); tool >= 0)
    {
        OnPartListButton (tool);
        return;
    }
    for (juce::Button* page : { &m_page.inches, &m_page.centimetres, &m_page.portrait, &m_page.landscape, &m_page.same,
                                &m_page.mirrored })
        if (button == page)
        {
            OnPageButton (button);
            return;
        }
    // A click is passed on only if its button is listed. A new check box on the "Layout" page has
    // to be added here as well as to the builder, or its click would reach no handler.
    for (juce::Button* layout : std::initializer_list<juce::Button*> { &m_layout.includeChords, &m_layout.leftEdge, &m_layout.clefs,
                                  &m_layout.clefsTop, &m_layout.keys, &m_layout.keysTop, &m_layout.evenly, &m_layout.range,
                                  &m_layout.below, &m_layout.alternateMeter, &m_layout.counts[0], &m_layout.counts[1],
                                  &m_layout.counts[2] })
        if (button == layout)
        {
            OnLayoutButton (button);
            return;
        }
    if (button == &m_partNameFont || button == &m_partNameAllPages)
        OnPartFontButton (button);
    else if (PartsPanelIndexOf (m_title.blocks, button) >= 0 || PartsPanelIndexOf (m_title.fonts, button) >= 0
             || button == &m_title.allPages || button == &m_title.locked)
        OnTitleButton (button);
    else
        for (bool header : { true, false })
        {
            THeaderFooterGroup& group = header ? m_header : m_footer;
            if (PartsPanelIndexOf (group.records, button) >= 0 || PartsPanelIndexOf (group.justify, button) >= 0
                || button == &group.font || button == &group.flip)
                OnHeaderFooterButton (button, header);
        }
}

// Nothing without a current score.
void CPartsPanel::labelTextChanged (juce::Label* label)
{
    if (gScore == nullptr)
        return;
    // Edit boxes and number fields both arrive as labels. As with the buttons, the address picks
    // the handler, and a label found in none of the groups is ignored.
    if (label == &m_page.width || label == &m_page.height || PartsPanelIndexOf (m_page.margins, label) >= 0)
        OnPageValue (label);
    else if (label == &m_layout.pointSize || PartsPanelIndexOf (m_layout.mins, label) >= 0
             || PartsPanelIndexOf (m_layout.maxs, label) >= 0)
        OnLayoutValue (label);
    else if (const int line = PartsPanelIndexOf (m_title.lines, label); line >= 0)
        OnTitleText (line);
    else if (label == &m_header.text || label == &m_header.startingPage || label == &m_header.pageOffset)
        OnHeaderFooterText (label, true);
    else if (label == &m_footer.text || label == &m_footer.startingPage || label == &m_footer.pageOffset)
        OnHeaderFooterText (label, false);
}

// The "Page Settings" section (284 x 306). The paper box starts on the
// default printer's paper, "Custom" without one.
void CPartsPanel::BuildPageSection()
{
    CSectionPane& section = m_sections[PAGE_SECTION];
    section.AddButton (m_page.inches, this, { 50, 10, 90, 16 }, 0, TRANS ("Inches"));
    section.AddButton (m_page.centimetres, this, { 160, 10, 90, 16 }, 0, TRANS ("Centimeters"));
    section.AddGroupBox (m_page.paperBox, { 8, 36, 268, 140 }, 0, TRANS ("Paper Size"));
    section.AddComboBox (m_page.paper, this, { 20, 60, 150, 18 }, false);
    const auto papers = GetPaperSizes();
    // Item ids start at 1, because JUCE uses 0 for "nothing selected". The rest of the code works
    // with the item index, which equals the position in the table of papers.
    for (std::size_t i = 0; i < papers.size(); ++i)
        m_page.paper.addItem (TRANS (papers[i].name), static_cast<int> (i) + 1);
    const auto printer = GetDefaultPrinterPaper();
    // The last entry of the table stands for a custom size, hence size - 1 when there is no
    // printer. The selection is made without notification, so building the page does not apply
    // that paper to a score.
    const int row = printer ? FindPaperSizeInches (printer->width, printer->height) : static_cast<int> (papers.size()) - 1;
    m_page.paper.setSelectedItemIndex (row, juce::dontSendNotification);
    section.AddButton (m_page.portrait, this, { 180, 54, 90, 16 }, 0, TRANS ("Portrait"));
    section.AddButton (m_page.landscape, this, { 180, 72, 90, 16 }, 0, TRANS ("Landscape"));
    section.AddLabel (m_page.widthLabel, { 42, 98, 60, 19 }, false, TRANS ("Width") + ":", juce::Justification::centredRight);
    section.AddEditBox (m_page.width, this, { m_page.widthLabel.getRight() + 2, 98, 40, 19 }, false);
    section.AddLabel (m_page.heightLabel, { 142, 98, 60, 19 }, false, TRANS ("Height") + ":", juce::Justification::centredRight);
    section.AddEditBox (m_page.height, this, { m_page.heightLabel.getRight() + 2, 98, 40, 19 }, false);
    section.AddChild (&m_page.size, { 25, 118, 225, 50 });
    m_page.size.setRange (25.0, 150.0, 1.0);
    // The value is set before the listener is added and without notification, so the first
    // position of the slider is not taken for an edit.
    m_page.size.setValue (100.0, juce::dontSendNotification);
    m_page.size.addListener (this);
    section.AddGroupBox (m_page.marginBox, { 8, 184, 268, 110 }, 0, TRANS ("Page Margins"));
    section.AddButton (m_page.same, this, { 26, 224, 90, 16 }, 0, TRANS ("Same"));
    section.AddButton (m_page.mirrored, this, { 26, 244, 90, 16 }, 0, TRANS ("Mirrored"));
    section.AddLabel (m_page.marginsLabel, { 150, 204, 100, 19 }, false, TRANS ("Margins") + ":", juce::Justification::centred);
    // The four boxes form a cross below the label. Its middle is 150 + 100 / 2 = 200, so x is 139:
    // top and bottom at 179, left at 139, right at 219. Their order, top, left, right, bottom, is
    // the index order OnPageValue relies on.
    const int x = m_page.marginsLabel.getX() + m_page.marginsLabel.getWidth() / 2 - 61;
    const juce::Rectangle<int> places[] = { { x + 40, 224, 40, 19 }, { x, 244, 40, 19 }, { x + 80, 244, 40, 19 }, { x + 40, 264, 40, 19 } };
    for (std::size_t i = 0; i < m_page.margins.size(); ++i)
        section.AddEditBox (m_page.margins[i], this, places[i], false);
    // The radios are set from the stored values by UpdatePageControls, so a click must not switch
    // them by itself.
    for (CRadioBtn* radio : { &m_page.inches, &m_page.centimetres, &m_page.portrait, &m_page.landscape, &m_page.same, &m_page.mirrored })
        radio->setClickingTogglesState (false);
    m_page.inches.setToggleState (true, juce::dontSendNotification);
    m_page.portrait.setToggleState (true, juce::dontSendNotification);
    m_page.same.setToggleState (true, juce::dontSendNotification);
}

// See the header.
TPart* CPartsPanel::ShownPart() const
{
    // Null has two meanings: row 0 is selected, or a part row has lost its record. Handlers that
    // also work on the score itself therefore test m_selectedRow as well, so that a missing part
    // does not turn into an edit of the score.
    return m_selectedRow > 0 && gMainScore != nullptr ? gMainScore->GetPart (m_partIndex) : nullptr;
}

// See the header.
void CPartsPanel::UpdatePageControls()
{
    if (gScore == nullptr)
        return;
    const bool cm = gMainScore != nullptr && gMainScore->m_settings.numberSystem == 1;
    m_page.centimetres.setToggleState (cm, juce::dontSendNotification);
    m_page.inches.setToggleState (! cm, juce::dontSendNotification);
    // Top, left, right, bottom, the order of the margin boxes.
    const int margins[] = { gScore->GetTopMarginScaled (true), gScore->GetLeftMarginScaled (true),
                            gScore->GetRightMarginScaled (true), gScore->GetBottomMarginScaled (true) };
    for (std::size_t i = 0; i < m_page.margins.size(); ++i)
        m_page.margins[i].setText (PageLengths::Format (margins[i], cm), juce::dontSendNotification);
    const bool landscape = gScore->m_settings.landScape;
    // The paper is stored upright and the landscape flag turns it. A stored 8.5 by 11 inches is
    // shown 11 wide in landscape, with the stored fields unchanged.
    const int shownWidth = landscape ? gScore->m_paper.height : gScore->m_paper.width;
    m_page.width.setText (PageLengths::Format (shownWidth, cm), juce::dontSendNotification);
    m_page.height.setText (PageLengths::Format (gScore->GetPaperHeight (true), cm), juce::dontSendNotification);
    m_page.landscape.setToggleState (landscape, juce::dontSendNotification);
    m_page.portrait.setToggleState (! landscape, juce::dontSendNotification);
    // Type 1 is mirrored; any other value is shown as "Same", so one of the two radios is on in
    // either case.
    m_page.mirrored.setToggleState (gScore->m_paper.marginType == 1, juce::dontSendNotification);
    m_page.same.setToggleState (gScore->m_paper.marginType != 1, juce::dontSendNotification);
    m_page.size.setValue (gScore->m_pageScale, juce::dontSendNotification);
}

// The value is bounded before it is stored; the paper box follows a typed
// size.
void CPartsPanel::OnPageValue (juce::Label* label)
{
    if (gScore == nullptr || gMainScore == nullptr)
        return;
    TPart* part = ShownPart();
    // A selected part without a record stops the edit here, because a null part further down means
    // that the score itself is to be changed.
    if (m_selectedRow > 0 && part == nullptr)
        return;
    const bool cm = gMainScore->m_settings.numberSystem == 1;
    const int value = PageLengths::Parse (label->getText(), cm);
    TPaper& paper = gScore->m_paper;
    const bool landscape = part != nullptr ? part->landScape != 0 : gScore->m_settings.landScape;
    // The paper's sides as shown (across and down) and where they are kept.
    std::int32_t& across = part != nullptr ? (landscape ? part->height : part->width) : (landscape ? paper.height : paper.width);
    // These are references to the stored fields, so assigning to them is the edit itself. In
    // landscape a typed width of 11 inches goes into the stored height, which keeps the stored
    // paper upright.
    std::int32_t& down = part != nullptr ? (landscape ? part->width : part->height) : (landscape ? paper.width : paper.height);
    std::int32_t* const margins[] = { part != nullptr ? &part->topMargin : &paper.topMargin,
                                      part != nullptr ? &part->leftMargin : &paper.leftMargin,
                                      part != nullptr ? &part->rightMargin : &paper.rightMargin,
                                      part != nullptr ? &part->bottomMargin : &paper.bottomMargin };
    // Pairs each margin with the one facing it by index: top 0 with bottom 3, left 1 with right 2.
    // A margin's limit depends on the facing margin and on the length of the side they share.
    const int opposite[] = { 3, 2, 1, 0 };
    // Taken before the first assignment, because the references above write straight into the live
    // record.
    const std::optional<TPartList> before = PartsPanelListBefore (part);

    if (label == &m_page.width || label == &m_page.height)
    {
        const bool isWidth = label == &m_page.width;
        (isWidth ? across : down) = PageLengths::ClampPaper (value);
        // Margins that no longer leave room shrink with the paper.
        for (int i : { 0, 1 })
        {
            // Index 0 stands for the top and bottom pair, measured along the height, and 1 for
            // left and right, along the width. Within a pair the second margin is bounded against
            // the first one's new value, so the two fit together.
            const int side = i == 0 ? down : across;
            *margins[i] = PageLengths::ClampMargin (*margins[i], *margins[opposite[i]], side);
            *margins[opposite[i]] = PageLengths::ClampMargin (*margins[opposite[i]], *margins[i], side);
        }
        // Only the score is laid out here; a part is redone through ShowPart below. In portrait a
        // typed width is the stored width (true != false) and calls Relayout. In landscape it is
        // the stored height (true != true fails) and calls RelayoutPages, while a typed height
        // then is the stored width and calls Relayout.
        if (part == nullptr)
        {
            // The stored width lays out the systems again, the height the pages.
            if (isWidth != landscape)
                gScore->Relayout();
            else
                gScore->RelayoutPages();
        }
    }
    else
    {
        const int i = PartsPanelIndexOf (m_page.margins, label);
        if (i < 0)
            return;
        // Top and bottom, 0 and 3, are limited by the height, left and right by the width, both as
        // shown and not as stored.
        const int side = i == 0 || i == 3 ? down : across;
        *margins[i] = PageLengths::ClampMargin (value, *margins[opposite[i]], side);
        if (part == nullptr)
        {
            if (i == 2)
                gScore->RelayoutNoPaginate();   // the right margin keeps the pages
            else
                gScore->RelayoutPages();
        }
    }
    // The step is filed once the record holds its new values, since the comparison with the copy
    // decides whether there is anything to undo. For the score itself the copy is empty and no
    // step is filed here.
    PartsPanelFilePageEdit (before, m_partIndex);
    PartsPanelMarkChanged();
    gMainScore->ShowPart (m_partIndex, false);
    // Writes the values back into the boxes, so a length that was cut to its limit is replaced by
    // the one in force.
    UpdatePageControls();
    if (label == &m_page.width || label == &m_page.height)
    {
        // Read again from gScore because a part's edit went into its record, not into these
        // fields. The box is set without notification, which keeps it from calling OnPaperSize and
        // applying the paper a second time.
        const bool shownLandscape = gScore->m_settings.landScape;
        const int shownWidth = shownLandscape ? gScore->m_paper.height : gScore->m_paper.width;
        const int shownHeight = shownLandscape ? gScore->m_paper.width : gScore->m_paper.height;
        m_page.paper.setSelectedItemIndex (FindPaperSize (shownWidth, shownHeight), juce::dontSendNotification);
    }
    PartsPanelRepaintScore();
}

// See the header.
void CPartsPanel::OnPageButton (juce::Button* button)
{
    if (gScore == nullptr || gMainScore == nullptr)
        return;
    TPart* part = ShownPart();
    if (button == &m_page.inches || button == &m_page.centimetres)
    {
        // The unit affects how lengths are shown and read, not the lengths themselves, so nothing
        // is laid out and no undo step is filed. The view is repainted only when its grid is
        // showing.
        gMainScore->m_settings.numberSystem = button == &m_page.centimetres ? 1 : 0;
        PartsPanelMarkChanged();
        UpdatePageControls();
        if (gScore->m_settings.showGrid)
            PartsPanelRepaintScore();
        return;
    }
    if (m_selectedRow > 0 && part == nullptr)
        return;
    const std::optional<TPartList> before = PartsPanelListBefore (part);
    if (button == &m_page.portrait || button == &m_page.landscape)
    {
        const bool landscape = button == &m_page.landscape;
        // For a part only the record's flag is set here, and ShowPart below brings it into view.
        // The score is laid out at once, and only if the orientation really changes. Width and
        // height keep their upright values in both cases.
        if (part != nullptr)
            part->landScape = landscape ? 1 : 0;
        else if (gScore->m_settings.landScape != landscape)
        {
            gScore->m_settings.landScape = landscape;
            gScore->RelayoutPages();
        }
    }
    else if (button == &m_page.same || button == &m_page.mirrored)
    {
        const int type = button == &m_page.mirrored ? 1 : 0;
        // The margin type also goes to the part's record or to the score's paper, and only the
        // score is paginated here.
        if (part != nullptr)
            part->marginType = type;
        else
        {
            gScore->m_paper.marginType = type;
            gScore->Paginate (false, false, nullptr);
        }
    }
    else
        return;
    PartsPanelFilePageEdit (before, m_partIndex);
    PartsPanelMarkChanged();
    if (part != nullptr)
        gMainScore->ShowPart (m_partIndex, false);
    UpdatePageControls();
    PartsPanelRepaintScore();
}

// The focus leaves a field first, so a length being typed is not lost.
void CPartsPanel::OnPaperSize()
{
    if (gScore == nullptr || gMainScore == nullptr)
        return;
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    const auto papers = GetPaperSizes();
    const int index = m_page.paper.getSelectedItemIndex();
    // The last entry has no size of its own, so choosing it changes nothing, as does an empty
    // selection. With ten papers the indices 0 to 8 would be applied and 9 would not.
    if (index < 0 || index >= static_cast<int> (papers.size()) - 1)
        return;
    TPart* part = ShownPart();
    if (m_selectedRow > 0 && part == nullptr)
        return;
    const int w = PaperInchesToUnits (papers[static_cast<std::size_t> (index)].width);
    const int h = PaperInchesToUnits (papers[static_cast<std::size_t> (index)].height);
    if (part != nullptr)
    {
        // The copy has to come before the two assignments. Choosing the size the part already has
        // then files no step, as the records compare equal.
        const std::optional<TPartList> before = PartsPanelListBefore (part);
        part->width = w;
        part->height = h;
        PartsPanelFilePageEdit (before, m_partIndex);
        gMainScore->ShowPart (m_partIndex, false);
    }
    else
    {
        // Relayout follows the new width and RelayoutPages the new height. The pages come second
        // because they are filled from the systems that the width has just laid out.
        gScore->m_paper.width = w;
        gScore->Relayout();
        gScore->m_paper.height = h;
        gScore->RelayoutPages();
    }
    PartsPanelMarkChanged();
    UpdatePageControls();
    PartsPanelRepaintScore();
}

// See the header.
void CPartsPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &m_page.paper)
        OnPaperSize();
    else if (box == &m_layout.chordTrack)
        OnChordTrack();
}

// See the header.
std::vector<int> CPartsPanel::SelectedRows() const
{
    std::vector<int> rows;
    const juce::SparseSet<int> selected = m_table.m_list.getSelectedRows();
    // The sparse set hands out its rows in ascending order, so the first element is the topmost
    // selected row. MoveSelected depends on that.
    for (int i = 0; i < selected.size(); ++i)
        rows.push_back (selected[i]);
    return rows;
}

// "Current Track" and a separator above the tracks when asked; ids 1-n.
int CPartsPanel::ChooseTrack (bool withHeader, juce::Point<int> screenPoint) const
{
    if (gMainScore == nullptr)
        return -1;
    juce::PopupMenu menu;
    if (withHeader)
    {
        menu.addSectionHeader (TRANS ("Current Track"));
        menu.addSeparator();
    }
    for (int t = 0; t < gMainScore->GetNumTracks(); ++t)
        if (const CTrack* track = gMainScore->GetTrack (t))
            menu.addItem (t + 1, CTrackNames::GetName (*track, true));
    const int chosen = withHeader ? RunToolMenuAt (menu, screenPoint) : RunToolMenu (menu);
    return chosen - 1;
}

// Deselected first, so that the same row shows its score again.
void CPartsPanel::ShowListRow (int row)
{
    // The list is brought up to date first, so that a row just added exists by the time it is
    // selected.
    UpdatePartsList (true);
    m_table.m_list.deselectAllRows();
    m_table.m_list.selectRow (std::max (0, row));
    m_table.repaint();
    repaint();
}

// See the header.
void CPartsPanel::OnPartListButton (int tool)
{
    if (gScore == nullptr)
        return;
    // The numbers come from the tool bar and, less 1, from the context menu in OnCellClicked, so
    // both lists follow the same tool order.
    switch (tool)
    {
        case PRINT_PART: PrintCurrentScore(); break;
        case SAVE_PART: SaveShownScoreAs(); break;
        case CREATE_PART: CreatePart(); break;
        case DELETE_SELECTED: DeleteSelected(); break;
        case ADD_INSTRUMENT: AddInstrument(); break;
        case MOVE_UP: MoveSelected (true); break;
        case MOVE_DOWN: MoveSelected (false); break;
        case COPY_MENU: RunCopyMenu(); break;
        default: break;
    }
}

// A score of one track or a list without records makes no part.
void CPartsPanel::CreatePart()
{
    if (gMainScore == nullptr || gMainScore->GetNumTracks() == 1 || gMainScore->CountParts() < 1)
        return;
    const int at = m_selectedRow;
    // Places the menu by the selected row: each row moves it down by one row height from a base of
    // 90 pixels.
    const int track = ChooseTrack (true, m_table.localPointToGlobal (juce::Point<int> (6, at * CPartsTable::ROW_HEIGHT + 90)));
    if (track < 0)
        return;
    int row = -1;
    // The lambda keeps the new row in the outer variable. Only a row above 0 counts as success, so
    // a refusal files nothing and leaves the selection alone.
    if (PartsPanelFiledEdit (TRANS ("Create Part"), [&] { return (row = PartRows::CreatePart (at, track)) > 0; }))
        ShowListRow (row);
}

// Only on a part's row.
void CPartsPanel::AddInstrument()
{
    const int at = m_selectedRow;
    if (gMainScore == nullptr || at <= 0 || gMainScore->GetNumTracks() == 1 || ! PartRows::FindRowEntry (at))
        return;
    const int track = ChooseTrack (false, {});
    if (track < 0)
        return;
    // The selected row is shown again after the line has been added; the selection does not move
    // to the new line.
    if (PartsPanelFiledEdit (TRANS ("Add Instrument"), [&] { return PartRows::AddInstrument (at, track); }))
        ShowListRow (at);
}

// A part's only line goes with its part through the main score's own
// "Delete Parts"; when lines of longer parts go too, one "Delete Parts"
// step is filed first for the whole deletion.
void CPartsPanel::DeleteSelected()
{
    if (gMainScore == nullptr || m_selectedRow <= 0)
        return;
    const std::vector<int> rows = SelectedRows();
    // One selected row in a part of more than one line is enough to set this. The row's own part
    // is looked up each time, as neighbouring rows may belong to different parts.
    bool removesLines = false;
    for (int row : rows)
        if (const auto entry = PartRows::FindRowEntry (row))
            if (const TPart* part = gMainScore->GetPart (entry->part); part != nullptr && part->numTracks > 1)
                removesLines = true;
    // Has to come before DeleteRows, because this form of the call files the list as it stands at
    // that moment. The flag is then passed on to DeleteRows.
    if (removesLines && gMainScore->m_pParts != nullptr)
        PartsPanelFileList (TRANS ("Delete Parts"));
    const TPartRowState state = PartRows::DeleteRows (rows, { m_selectedRow, m_partIndex, m_entryIndex }, removesLines);
    // The old indices may name rows that no longer exist, so all three are replaced by the ones
    // handed back before anything is shown again.
    m_selectedRow = state.row;
    m_partIndex = state.part;
    m_entryIndex = state.line;
    ShowListRow (state.row);
}

// The first selected row.
void CPartsPanel::MoveSelected (bool up)
{
    const std::vector<int> rows = SelectedRows();
    // The rows are in ascending order, so a selection that includes row 0 has it in front and
    // nothing is moved. Otherwise the topmost selected row is moved.
    if (rows.empty() || rows.front() < 1)
        return;
    int row = -1;
    if (PartsPanelFiledEdit (TRANS ("Move Part"), [&] { return (row = PartRows::MoveRow (rows.front(), up)) > 0; }))
        ShowListRow (row);
}

// The page settings come from a score, the layout settings from the
// "Layout" tab's controls and the source's font set.
void CPartsPanel::RunCopyMenu()
{
    if (gMainScore == nullptr || gMainScore->m_pParts == nullptr)
        return;
    juce::PopupMenu menu;
    menu.addItem (1, TRANS ("Page Settings to parts"));
    menu.addItem (2, TRANS ("Layout Settings to parts"));
    const int chosen = RunToolMenuAt (menu, m_copy.localPointToGlobal (juce::Point<int> (0, m_copy.getHeight())));
    // With a part selected the settings come from the score now shown, otherwise from the main
    // score. A dismissed menu answers 0 and ends the function in the next line.
    const CScore* source = m_selectedRow > 0 ? gScore : gMainScore;
    if (source == nullptr || (chosen != 1 && chosen != 2))
        return;
    if (chosen == 1)
    {
        PartsPanelFiledEdit (TRANS ("Copy Settings to Parts"), [&] { return PartRows::CopyPageSettings (*source); });
        return;
    }
    const TLayoutGroup& l = m_layout;
    std::array<int, 3> mins {}, maxs {};
    for (std::size_t i = 0; i < 3; ++i)
    {
        mins[i] = l.mins[i].GetValue();
        // A maximum below its minimum is raised to it: with min 4 and max 2 the parts receive 4
        // and 4.
        maxs[i] = std::max (mins[i], l.maxs[i].GetValue());
    }
    const auto on = [] (const juce::Button& box) { return static_cast<std::uint8_t> (box.getToggleState() ? 1 : 0); };
    PartsPanelFiledEdit (TRANS ("Copy Settings to Parts"), [&] {
        // All parts are written in one edit, so a single undo step takes the whole copy back. The
        // edit always answers true, so the step is filed even if the parts already had these
        // values. Clefs, key signatures, point size and chords are not copied.
        for (TPart& part : *gMainScore->m_pParts)
        {
            part.minSystemsPerPage = mins[TLayoutGroup::SYSTEMS];
            part.maxSystemsPerPage = maxs[TLayoutGroup::SYSTEMS];
            part.minBarsPerSystem = mins[TLayoutGroup::MEASURES];
            part.maxBarsPerSystem = maxs[TLayoutGroup::MEASURES];
            part.minMulti = mins[TLayoutGroup::MULTI_RESTS];
            part.maxMulti = maxs[TLayoutGroup::MULTI_RESTS];
            part.multiRests = on (l.counts[TLayoutGroup::MULTI_RESTS]);
            part.barsPerSystem = on (l.counts[TLayoutGroup::MEASURES]);
            part.systemsPerPage = on (l.counts[TLayoutGroup::SYSTEMS]);
            part.barsEvenly = on (l.evenly);
            part.showMRRange = on (l.range);
            part.showMRBelow = on (l.below);
            part.fontType = source->m_fontType;
        }
        return true;
    });
}

// Nothing for row 0 or a row of no line.
void CPartsPanel::OnCellClicked (int row, int column, int clicks, bool popupClick)
{
    const auto entry = row > 0 ? PartRows::FindRowEntry (row) : std::nullopt;
    TPart* part = entry && gMainScore != nullptr ? gMainScore->GetPart (entry->part) : nullptr;
    if (part == nullptr)
        return;
    if (clicks == 2)
    {
        if (column == CPartsTable::NAME_COLUMN)
        {
            // The dialog works on a copy, so cancelling it leaves the part as it was. The copy is
            // assigned inside the edit, after the old list has been kept for the undo step. The
            // divisi dialog is handled in the same way.
            TPart edited = *part;
            if (RunEditPartNameDlg (edited))
                PartsPanelFiledEdit (TRANS ("Change Part Name"), [&] { *part = edited; return true; });
            SelectPartRow (row);
        }
        else if (column == CPartsTable::VOICE_COLUMN)
        {
            juce::PopupMenu menu;
            menu.addItem (1, TRANS ("All"));
            // Id 1 is "All" and is stored as 0; voice v has id v + 1 and is stored as v. Choosing
            // 3 returns 4 and stores 3, and a dismissed menu returns 0 and changes nothing.
            for (int v = 1; v <= 8; ++v)
                menu.addItem (v + 1, juce::String (v));
            const int chosen = RunToolMenu (menu);
            if (chosen < 1)
                return;
            PartsPanelFiledEdit (TRANS ("Change Voice"), [&] {
                // The voice belongs to the clicked line of the part, so the line index from the
                // row is needed here as well as the part.
                part->tracks[entry->line].splitVoices = chosen - 1;
                return true;
            });
            gMainScore->ShowPart (m_partIndex, false);
            m_table.repaint();
            repaint();
        }
        else if (column == CPartsTable::DIVISI_COLUMN)
        {
            TPart edited = *part;
            if (RunDivisiDlg (edited, entry->line))
                PartsPanelFiledEdit (TRANS ("Change Divisi"), [&] { *part = edited; return true; });
            SelectPartRow (row);
        }
        return;
    }
    if (! popupClick)
        return;
    juce::PopupMenu menu;
    const auto tips = GetPartsPanelTips();
    // Offers the picture tools under their tooltips, with ids one above the tool number because 0
    // means dismissed. "Copy" is not in this menu.
    for (int i = 0; i < COPY_MENU; ++i)
        menu.addItem (i + 1, TRANS (tips[static_cast<std::size_t> (i)]));
    if (const int chosen = RunToolMenu (menu); chosen >= 1)
        OnPartListButton (chosen - 1);
}

// See the header.
void CPartsPanel::RefreshParts()
{
    UpdatePartsList (true);
    // Marks the row that was selected before, or the nearest valid one, since the refreshed list
    // may have fewer rows.
    MarkRow (m_selectedRow);
}

// See the header.
void CPartsPanel::MarkRow (int row)
{
    // A row without an entry is replaced by the last one: with five rows in all that is row 4. Row
    // 0 is not looked up, as it is the score and has no entry, and it is also the answer for an
    // empty list.
    if (row > 0 && ! PartRows::FindRowEntry (row))
        row = std::max (0, PartRows::CountRows() - 1);
    row = std::max (0, row);
    // SelectRow is called directly and the list is then marked without notification, so the list
    // does not report the same selection again. The range is half open, so { 3, 4 } marks row 3
    // alone.
    SelectRow (row);
    juce::SparseSet<int> selection;
    selection.addRange ({ row, row + 1 });
    m_table.m_list.setSelectedRows (selection, juce::dontSendNotification);
    m_table.repaint();
    repaint();
}

// The "Layout Settings" section (284 x 368).
void CPartsPanel::BuildLayoutSection()
{
    CSectionPane& section = m_sections[LAYOUT_SECTION];
    TLayoutGroup& l = m_layout;
    section.AddGroupBox (l.staffBox, { 8, 10, 268, 162 }, 0, TRANS ("Staff"));
    const juce::String chordsText = TRANS ("Include chords from") + ":";
    const juce::Font font (15.0f);
    // The caption is measured because its length changes with the language; 24 pixels are added
    // for the tick box. The combo box starts at the right edge of this button and so moves with
    // it.
    const int chordsWidth = juce::roundToInt (font.getStringWidthFloat (chordsText)) + 24;
    section.AddButton (l.includeChords, this, { 16, 30, chordsWidth, 18 }, 0, chordsText);
    section.AddComboBox (l.chordTrack, this, { l.includeChords.getRight(), 30, 60, 16 }, false);
    section.AddButton (l.leftEdge, this, { 16, 48, 200, 16 }, 0, TRANS ("Left edge barline"));
    section.AddButton (l.clefs, this, { 16, 66, 200, 16 }, 0, TRANS ("Staff clefs"));
    section.AddButton (l.clefsTop, this, { 34, 84, 200, 16 }, 0, TRANS ("Top of page only"));
    section.AddButton (l.keys, this, { 16, 106, 200, 16 }, 0, TRANS ("Staff key signatures"));
    section.AddButton (l.keysTop, this, { 34, 124, 200, 16 }, 0, TRANS ("Top of page only"));
    section.AddLabel (l.pointLabel, { 36, 146, 106, 19 }, false, TRANS ("Point Size") + ":", juce::Justification::centredRight);
    section.AddNumeric (l.pointSize, this, { 146, 146, 36, 19 }, false, 0);
    l.pointSize.SetRange (6, 64, 24);

    section.AddGroupBox (l.measureBox, { 8, 178, 268, 176 }, 0, TRANS ("Measure"));
    section.AddLabel (l.minLabel, { 190, 194, 40, 20 }, false, TRANS ("Min") + ":", juce::Justification::centredLeft);
    section.AddLabel (l.maxLabel, { 236, 194, 40, 20 }, false, TRANS ("Max") + ":", juce::Justification::centredLeft);
    const char* const counts[] = { "Systems per page", "Measures per system", "Multi-measure rest" };
    // The steps are uneven to leave room for the options that belong to a pair: "Spread evenly" at
    // 252 under the measures, and the two rest options at 290 and 308 under the multi-measure
    // rest.
    const int ys[] = { 214, 234, 272 };
    for (int i = 0; i < 3; ++i)
    {
        const auto at = static_cast<std::size_t> (i);
        section.AddButton (l.counts[at], this, { 16, ys[i], 150, 16 }, 0, TRANS (counts[i]));
        section.AddNumeric (l.mins[at], this, { 188, ys[i], 30, 19 }, false, 0);
        section.AddNumeric (l.maxs[at], this, { 236, ys[i], 30, 19 }, false, 0);
        // A multi-measure rest covers at least two measures, so its minimum starts at 2 and the
        // others at 1. The maximum's lower bound is only a start value; it is later raised to the
        // current minimum.
        l.mins[at].SetRange (i == TLayoutGroup::MULTI_RESTS ? 2 : 1, 99, 2);
        l.maxs[at].SetRange (1, 99, 2);
    }
    section.AddButton (l.evenly, this, { 34, 252, 150, 16 }, 0, TRANS ("Spread evenly"));
    section.AddButton (l.range, this, { 34, 290, 150, 16 }, 0, TRANS ("Show range"));
    section.AddButton (l.below, this, { 34, 308, 150, 16 }, 0, TRANS ("Below staff"));
    section.AddButton (l.alternateMeter, this, { 16, 332, 250, 16 }, 0, TRANS ("Use alternate meter on parts"));
    // These boxes flip on a click, so OnLayoutButton can read the new states straight from them.
    for (CCheckBox* box : { &l.includeChords, &l.leftEdge, &l.clefs, &l.clefsTop, &l.keys, &l.keysTop, &l.evenly, &l.range,
                            &l.below, &l.alternateMeter, &l.counts[0], &l.counts[1], &l.counts[2] })
        box->setClickingTogglesState (true);
}

// See the header.
void CPartsPanel::EnablePartControls()
{
    const bool partMode = m_selectedRow > 0;
    TLayoutGroup& l = m_layout;
    // These options are kept in the part records, so they are switched off while the score itself
    // is selected. The remaining layout controls work for both.
    for (juce::Component* control : std::initializer_list<juce::Component*> { &l.includeChords, &l.chordTrack, &l.clefs, &l.clefsTop,
                                      &l.keys, &l.keysTop, &l.pointLabel, &l.pointSize })
        control->setEnabled (partMode);
    if (! partMode)
        l.includeChords.setToggleState (false, juce::dontSendNotification);
}

namespace
{
    // The three pairs as the panel shows them: systems per page, measures
    // per system, multi-measure rest.
    struct TPartsPanelCounts
    {
        // Index 0, 1 and 2 of each array belong together and follow the order of the rows on the
        // page, so one loop can fill the controls for a part or for the score.
        std::array<bool, 3> on {};
        std::array<int, 3> mins {}, maxs {};
    };

    TPartsPanelCounts PartsPanelCountsOf (const TPart& part)
    {
        return { { part.systemsPerPage != 0, part.barsPerSystem != 0, part.multiRests != 0 },
                 { part.minSystemsPerPage, part.minBarsPerSystem, part.minMulti },
                 { part.maxSystemsPerPage, part.maxBarsPerSystem, part.maxMulti } };
    }

    TPartsPanelCounts PartsPanelCountsOf (const CScore::TLayout& layout)
    {
        // The score keeps the measures per system under other names than a part does:
        // lowerBarCount is the minimum and barCount the maximum.
        return { { layout.systemsPerPage, layout.barsPerSystem, layout.multiRests },
                 { layout.minSystemsPerPage, layout.lowerBarCount, layout.minMulti },
                 { layout.maxSystemsPerPage, layout.barCount, layout.maxMulti } };
    }

    // A staff option as stored: 2 top of page only, 1 every system, 0 none.
    int PartsPanelStaffOption (bool on, bool topOnly)
    {
        // "Top of page only" wins over the plain tick, so the pair (false, true) also gives 2.
        // Going back, a value other than 0 ticks the main box and 2 ticks the second one as well.
        return topOnly ? 2 : (on ? 1 : 0);
    }
}

// See the header.
void CPartsPanel::UpdateLayoutControls()
{
    if (gMainScore == nullptr)
        return;
    TLayoutGroup& l = m_layout;
    const auto tick = [] (juce::Button& box, bool on) { box.setToggleState (on, juce::dontSendNotification); };
    TPartsPanelCounts counts;
    if (m_selectedRow > 0)
    {
        const TPart* part = ShownPart();
        if (part == nullptr)
            return;
        tick (l.includeChords, part->trackChords != 0);
        l.chordTrack.clear (juce::dontSendNotification);
        // "None" has id -1 because JUCE does not allow 0 as an item id. A track's item has its
        // unique id plus 1, so track id 0 becomes 1, and handlers turn an id above 0 back by
        // subtracting 1.
        l.chordTrack.addItem (TRANS ("None"), -1);
        l.chordTrack.setSelectedId (-1, juce::dontSendNotification);
        for (int t = 0; t < gMainScore->GetNumTracks(); ++t)
        {
            const CTrack* track = gMainScore->GetTrack (t);
            if (track == nullptr)
                continue;
            bool used = false;
            // A track that the part already plays is not offered as a source of chords. The line
            // count is clamped to the size of the array, so a wrong count cannot lead past its
            // end.
            for (int line = 0; line < std::clamp (part->numTracks, 0, TPart::MAX_TRACKS); ++line)
                used = used || part->tracks[line].trackId == track->m_uniqueId;
            if (! used)
                l.chordTrack.addItem (CTrackNames::GetName (*track, true), track->m_uniqueId + 1);
        }
        // If the stored chord track is not in the list, because it is gone or is played by the
        // part, the box stays on "None". The record itself is not changed.
        if (part->chordTrackId >= 0 && l.chordTrack.indexOfItemId (part->chordTrackId + 1) >= 0)
            l.chordTrack.setSelectedId (part->chordTrackId + 1, juce::dontSendNotification);
        tick (l.leftEdge, part->leftEdge != 0);
        tick (l.clefs, part->showClefs != 0);
        tick (l.clefsTop, part->showClefs == 2);
        tick (l.keys, part->showKeySigs != 0);
        tick (l.keysTop, part->showKeySigs == 2);
        tick (l.range, part->showMRRange != 0);
        tick (l.below, part->showMRBelow != 0);
        tick (l.evenly, part->barsEvenly != 0);
        l.pointSize.SetValue (part->size);
        counts = PartsPanelCountsOf (*part);
    }
    else
    {
        const CScore::TLayout& layout = gMainScore->m_layout;
        tick (l.leftEdge, gMainScore->m_settings.leftEdge);
        tick (l.range, layout.showMRRange);
        tick (l.below, layout.showMRBelow);
        tick (l.evenly, layout.barsEvenly);
        counts = PartsPanelCountsOf (layout);
    }
    for (std::size_t i = 0; i < 3; ++i)
    {
        tick (l.counts[i], counts.on[i]);
        l.mins[i].SetValue (counts.mins[i]);
        // The minimum is read back from the field and becomes the lower bound of the maximum. A
        // stored pair of 4 and 2 is thus shown as 4 and 4 as long as the field accepts the 4.
        const int low = l.mins[i].GetValue();
        l.maxs[i].SetRange (low, 99, std::max (low, counts.maxs[i]));
    }
    // This setting belongs to the main score, so it is shown the same for the score and for a
    // part.
    tick (l.alternateMeter, gMainScore->m_settings.useAlternateMeterOnParts);
    TTitleText name;
    gMainScore->GetInstrumentNameText (name);
    tick (m_partNameAllPages, name.m_allPages != 0);
}

// See the header.
void CPartsPanel::OnLayoutValue (juce::Label* label)
{
    if (gScore == nullptr || gMainScore == nullptr)
        return;
    TLayoutGroup& l = m_layout;
    std::array<int, 3> mins {}, maxs {};
    for (std::size_t i = 0; i < 3; ++i)
    {
        mins[i] = l.mins[i].GetValue();
        maxs[i] = std::max (mins[i], l.maxs[i].GetValue());
    }
    if (m_selectedRow > 0)
    {
        TPart* part = ShownPart();
        if (part == nullptr)
            return;
        const auto* field = dynamic_cast<const CNumeric*> (label);
        // Holding the command key while pressing the field applies the change to the other parts
        // too. The modifiers are the ones kept from the press, as the new text may arrive long
        // after it.
        const bool all = field != nullptr && juce::ModifierKeys (field->m_pressMods).isCommandDown();
        const int partIndex = m_partIndex;
        const int pointSize = std::clamp (l.pointSize.GetValue(), 6, 64);
        PartsPanelFiledEdit (TRANS ("Change Layout"), [&] {
            // The shown part takes all the values on the page. Another part takes only the pair or
            // size that was edited, so its remaining settings are not overwritten.
            const auto store = [&] (TPart& record, bool whole) {
                if (whole || label == &l.mins[0] || label == &l.maxs[0])
                {
                    record.minSystemsPerPage = mins[0];
                    record.maxSystemsPerPage = std::max (record.minSystemsPerPage, maxs[0]);
                }
                if (whole || label == &l.mins[1] || label == &l.maxs[1])
                {
                    record.minBarsPerSystem = mins[1];
                    record.maxBarsPerSystem = std::max (record.minBarsPerSystem, maxs[1]);
                }
                if (whole || label == &l.mins[2] || label == &l.maxs[2])
                {
                    record.minMulti = mins[2];
                    record.maxMulti = std::max (record.minMulti, maxs[2]);
                }
                if (whole || label == &l.pointSize)
                    record.size = pointSize;
            };
            store (*part, true);
            if (all)
                for (int p = 0; p < gMainScore->CountParts(); ++p)
                    if (TPart* other = gMainScore->GetPart (p); other != nullptr && p != partIndex)
                        store (*other, false);
            return true;
        });
    }
    else
    {
        // The fields then describe the main score, so nothing is changed while some other score is
        // on view.
        if (gScore != gMainScore)
            return;
        // Filed before the fields are written, in contrast to the parts, where the old list is
        // kept and filed after the edit. ReflowBars follows the last assignment, so that it works
        // with the complete new layout.
        FileLayoutTask (TRANS ("Change Layout"));
        CScore::TLayout& layout = gMainScore->m_layout;
        layout.minSystemsPerPage = static_cast<std::int16_t> (mins[0]);
        layout.maxSystemsPerPage = static_cast<std::int16_t> (maxs[0]);
        layout.lowerBarCount = static_cast<std::int16_t> (mins[1]);
        layout.barCount = static_cast<std::int16_t> (maxs[1]);
        layout.minMulti = static_cast<std::int16_t> (mins[2]);
        layout.maxMulti = static_cast<std::int16_t> (maxs[2]);
        gMainScore->ReflowBars (true, false, 0, nullptr);
        PartsPanelRepaintScore();
    }
    // Each maximum gets the new minimum as its lower bound. Raising a minimum from 2 to 5 with a
    // maximum of 3 leaves the fields at 5 and 5.
    for (std::size_t i = 0; i < 3; ++i)
        l.maxs[i].SetRange (mins[i], 99, maxs[i]);
    if (m_selectedRow > 0)
        gMainScore->ShowPart (m_partIndex, false);
}

// See the header.
void CPartsPanel::OnLayoutButton (juce::Button* button)
{
    if (gScore == nullptr || gMainScore == nullptr)
        return;
    TLayoutGroup& l = m_layout;
    if (m_selectedRow <= 0)
    {
        // The boxes describe the main score when no part is selected, so the click is dropped
        // while another score is shown.
        if (gScore != gMainScore)
            return;
        // The layout is filed before the assignments below replace it. All the boxes are read, not
        // just the one clicked, since each of them shows the current setting.
        FileLayoutTask (TRANS ("Change Layout"));
        CScore::TLayout& layout = gMainScore->m_layout;
        layout.multiRests = l.counts[TLayoutGroup::MULTI_RESTS].getToggleState();
        layout.showMRRange = l.range.getToggleState();
        layout.showMRBelow = l.below.getToggleState();
        layout.barsPerSystem = l.counts[TLayoutGroup::MEASURES].getToggleState();
        layout.barsEvenly = l.evenly.getToggleState();
        layout.systemsPerPage = l.counts[TLayoutGroup::SYSTEMS].getToggleState();
        gMainScore->ReflowBars (true, false, 0, nullptr);
        gMainScore->m_settings.leftEdge = l.leftEdge.getToggleState();
        gMainScore->m_settings.useAlternateMeterOnParts = l.alternateMeter.getToggleState();
        PartsPanelRepaintScore();
        return;
    }

    TPart* part = ShownPart();
    if (part == nullptr)
        return;
    const auto* own = dynamic_cast<const CButton*> (button);
    const bool all = own != nullptr && juce::ModifierKeys (own->m_pressMods).isCommandDown();
    // Keeps each pair of boxes consistent before the edit reads them. Clearing "Staff clefs"
    // clears "Top of page only" too, and ticking the second ticks the first. Clearing only the
    // second leaves the first on, so the stored option goes from 2 to 1. The key signatures follow
    // the same rule.
    if (button == &l.clefs && ! l.clefs.getToggleState())
        l.clefsTop.setToggleState (false, juce::dontSendNotification);
    if (button == &l.clefsTop && l.clefsTop.getToggleState())
        l.clefs.setToggleState (true, juce::dontSendNotification);
    if (button == &l.keys && ! l.keys.getToggleState())
        l.keysTop.setToggleState (false, juce::dontSendNotification);
    if (button == &l.keysTop && l.keysTop.getToggleState())
        l.keys.setToggleState (true, juce::dontSendNotification);
    // "None" is -1 and an empty box gives 0; both become -1, no chord track.
    const int chordTrack = l.chordTrack.getSelectedId() > 0 ? l.chordTrack.getSelectedId() - 1 : -1;
    const int partIndex = m_partIndex;
    PartsPanelFiledEdit (TRANS ("Change Layout"), [&] {
        // The alternate meter is a setting of the main score, so no field of the part is written.
        // It still runs as a filed edit, because the undo step keeps the old setting beside the
        // list.
        if (button == &l.alternateMeter)
        {
            gMainScore->m_settings.useAlternateMeterOnParts = l.alternateMeter.getToggleState();
            return true;
        }
        part->trackChords = l.includeChords.getToggleState() ? 1 : 0;
        part->chordTrackId = chordTrack;
        part->leftEdge = l.leftEdge.getToggleState() ? 1 : 0;
        part->multiRests = l.counts[TLayoutGroup::MULTI_RESTS].getToggleState() ? 1 : 0;
        part->showMRRange = l.range.getToggleState() ? 1 : 0;
        part->showMRBelow = l.below.getToggleState() ? 1 : 0;
        part->barsPerSystem = l.counts[TLayoutGroup::MEASURES].getToggleState() ? 1 : 0;
        part->systemsPerPage = l.counts[TLayoutGroup::SYSTEMS].getToggleState() ? 1 : 0;
        part->barsEvenly = l.evenly.getToggleState() ? 1 : 0;
        part->showClefs = PartsPanelStaffOption (l.clefs.getToggleState(), l.clefsTop.getToggleState());
        part->showKeySigs = PartsPanelStaffOption (l.keys.getToggleState(), l.keysTop.getToggleState());
        if (all)
            for (int p = 0; p < gMainScore->CountParts(); ++p)
            {
                TPart* other = gMainScore->GetPart (p);
                if (other == nullptr || p == partIndex)
                    continue;
                // Other parts receive only the option that was clicked, and only chords, left
                // edge, clefs and key signatures are passed on. For the chords it is just the
                // tick: each part keeps its own chord track.
                if (button == &l.includeChords)
                    other->trackChords = part->trackChords;
                else if (button == &l.leftEdge)
                    other->leftEdge = part->leftEdge;
                else if (button == &l.clefs || button == &l.clefsTop)
                    other->showClefs = part->showClefs;
                else if (button == &l.keys || button == &l.keysTop)
                    other->showKeySigs = part->showKeySigs;
            }
        return true;
    });
    gMainScore->ShowPart (m_partIndex, false);
}

// Only a person's choice reaches here: the refill sends no change.
void CPartsPanel::OnChordTrack()
{
    TPart* part = m_selectedRow > 0 ? ShownPart() : nullptr;
    if (part == nullptr || gMainScore == nullptr)
        return;
    const int id = m_layout.chordTrack.getSelectedId();
    const int chordTrack = id > 0 ? id - 1 : -1;
    // Choosing a track ticks "Include chords from" and choosing "None" clears it, so the box and
    // the tick always agree after a choice.
    m_layout.includeChords.setToggleState (chordTrack != -1, juce::dontSendNotification);
    PartsPanelFiledEdit (TRANS ("Change Chord Track"), [&] {
        // Answering false when both fields already hold these values keeps an undo step without
        // effect from being filed.
        if (part->chordTrackId == chordTrack && part->trackChords == (chordTrack != -1 ? 1 : 0))
            return false;
        part->chordTrackId = chordTrack;
        part->trackChords = chordTrack != -1 ? 1 : 0;
        return true;
    });
}

// Filed once for the drag.
void CPartsPanel::sliderDragStarted (juce::Slider* slider)
{
    if (slider != &m_page.size || gScore == nullptr || gMainScore == nullptr)
        return;
    if (m_selectedRow > 0)
    {
        if (ShownPart() == nullptr || gMainScore->m_pParts == nullptr)
            return;
        // Filed while the part still has its old size, so one undo takes back the whole drag and
        // not just its last movement.
        PartsPanelFileList (TRANS ("Change Size"));
    }
    else
        FileLayoutTask (TRANS ("Change Layout"));
    // Tells sliderValueChanged that the step exists. The early returns above leave it false, as
    // nothing has been filed in those cases.
    m_sizeDragging = true;
}

// See the header.
void CPartsPanel::sliderDragEnded (juce::Slider* slider)
{
    if (slider == &m_page.size)
        m_sizeDragging = false;
}

// A change outside a drag files its own step first.
void CPartsPanel::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &m_page.size || gScore == nullptr || gMainScore == nullptr)
        return;
    // The size is compared and stored in whole percent. A movement that rounds to the present
    // value ends below without an undo step or a new layout.
    const int percent = juce::roundToInt (m_page.size.getValue());
    if (m_selectedRow > 0)
    {
        TPart* part = ShownPart();
        if (part == nullptr || part->scoreSize == percent)
            return;
        // Outside a drag no step has been filed yet, so it is done here, and before the
        // assignment, since the list is filed as it stands.
        if (! m_sizeDragging && gMainScore->m_pParts != nullptr)
            PartsPanelFileList (TRANS ("Change Size"));
        part->scoreSize = percent;
        gMainScore->ShowPart (m_partIndex, false);
    }
    else
    {
        if (gScore->m_pageScale == percent)
            return;
        if (! m_sizeDragging)
            FileLayoutTask (TRANS ("Change Layout"));
        // The new scale is set before the bars are reflowed, so that the reflow works with it.
        gScore->SetPageScale (percent, true);
        gScore->ReflowBars (true, false, 0, nullptr);
    }
    PartsPanelRepaintScore();
}
