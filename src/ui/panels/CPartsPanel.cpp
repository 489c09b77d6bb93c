#include "ui/panels/CPartsPanel.h"

#include "model/score/CScore.h"
#include "render/UiNameTables.h"
#include "ui/panels/PartRows.h"

#include <algorithm>

CPartsPanel* gPartsPanel = nullptr;

namespace
{
    constexpr juce::uint32 PARTS_PANEL_TAB_COLOUR = 0xff464646;
    constexpr int PARTS_PANEL_STRIP_CELLS = 12;   // "StdToolbar": twelve 24-pixel cells
    constexpr int PARTS_PANEL_TOOL_Y = 33;
    constexpr int PARTS_PANEL_GAP = 10;
    // What the panel's height keeps free besides the table and the tallest page.
    constexpr int PARTS_PANEL_RESERVE = 142;

    // The tool bar: x and strip cell of each picture button.
    constexpr int kPartsPanelToolX[] = { 18, 44, 70, 96, 122, 158, 184 };
    constexpr int kPartsPanelToolCell[] = { 6, 2, 0, 7, 4, 8, 9 };
    // The section pages' heights, in TSection order.
    constexpr int kPartsPanelSectionHeight[] = { 306, 368, 272, 304, 304, 80 };
    const char* const kPartsPanelSectionTitle[] = { "Page Settings", "Layout Settings", "Title Page",
                                                    "Header", "Footer", "Part Fonts" };
}

// Table, tool bar, sections, then the tabs with all six pages until the
// first row is selected.
CPartsPanel::CPartsPanel()
{
    setName ("CPartsPanel");
    gPartsPanel = this;

    AddChild (&m_table, { TABLE_X, TABLE_Y, TABLE_WIDTH, 400 });
    m_table.SetupColumns();
    m_table.m_onSelectRow = [this] (int row) { SelectRow (row); };

    const auto tips = GetPartsPanelTips();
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

    m_tabs = std::make_unique<CTabbedComponent> (true);
    AddChild (m_tabs.get(), { TABLE_X, TABLE_Y + 400 + PARTS_PANEL_GAP, TABS_WIDTH, 300 });
    m_tabs->setName ("In Panel");
    const char* const names[] = { "Page", "Layout", "Title", "Header", "Footer", "Text" };
    for (int i = 0; i < NUM_SECTIONS; ++i)
        m_tabs->AddTab (TRANS (names[i]), juce::Colour (PARTS_PANEL_TAB_COLOUR), &m_sections[static_cast<std::size_t> (i)]);

    for (auto& tool : m_tools)
        tool.setEnabled (false);
    m_copy.setEnabled (false);
}

// Unpublished; the tabs go before the pages they show.
CPartsPanel::~CPartsPanel()
{
    stopTimer();
    m_tabs.reset();
    if (gPartsPanel == this)
        gPartsPanel = nullptr;
}

// See the header.
void CPartsPanel::UpdateFromScore()
{
    if (gScore == nullptr)
        return;
    m_table.m_list.updateContent();
    if (m_table.m_list.getNumSelectedRows() == 0)
        m_table.m_list.selectRow (0);
}

// See the header.
void CPartsPanel::UpdatePartsList (bool force)
{
    juce::ignoreUnused (force);
    const int shown = std::min (std::max (0, PartRows::CountRows() - 1), MAX_SHOWN_LINES);
    int h = std::min ((shown + 1) * CPartsTable::ROW_HEIGHT,
                      getHeight() - TABLE_Y - m_tabs->GetTallestPageHeight() - PARTS_PANEL_RESERVE);
    h += 7;
    h -= h % CPartsTable::ROW_HEIGHT;
    m_table.setBounds (m_table.getX(), m_table.getY(), m_table.getWidth(), h + CPartsTable::FRAME_EXTRA);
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
    const int remembered = std::max (0, m_tabs->getCurrentTabIndex());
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
    m_tabs->setCurrentTabIndex (std::min (remembered, m_tabs->getNumTabs() - 1));
    m_tabs->ResizeToCurrentTab();
}

// A row that maps to no line changes nothing.
void CPartsPanel::SelectRow (int row)
{
    if (row < 0)
        return;
    if (row > 0)
    {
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
        m_partIndex = -1;
    }
    ShowModeTabs (row > 0);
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
    if (active)
        startTimer (TIMER_MS);
    else
        stopTimer();
}

// See the header.
void CPartsPanel::resized()
{
    if (gMainScore != nullptr)
        UpdatePartsList (true);
}

// Only with a current score.
void CPartsPanel::timerCallback()
{
    if (gScore == nullptr)
        return;
    const int parts = gMainScore != nullptr ? gMainScore->CountParts() : 0;
    const auto row = m_selectedRow > 0 ? PartRows::FindRowEntry (m_selectedRow) : std::nullopt;
    const TPart* part = row && gMainScore != nullptr ? gMainScore->GetPart (row->part) : nullptr;
    const auto states = ToolStates (parts, row, part != nullptr ? part->numTracks : 0);
    for (int i = 0; i < COPY_MENU; ++i)
        m_tools[static_cast<std::size_t> (i)].setEnabled (states[static_cast<std::size_t> (i)] && m_answered[static_cast<std::size_t> (i)]);
    m_copy.setEnabled (states[COPY_MENU] && m_answered[COPY_MENU]);
    if (gScore != m_pSeenScore)
        UpdatePartsList (true);
    m_pSeenScore = gScore;
}
