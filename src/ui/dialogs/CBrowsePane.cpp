/*
 * Turns the instrument picker's selection into side-by-side list columns and turns a chosen row
 * back into that selection. BuildColumns reads the picker from the top level down, fills m_columns
 * and the per-level counts, then FillLists copies them into the list boxes. RowSelected goes the
 * other way: it writes the row's level or patch into the picker and, for a sub-entry, builds
 * again. Since filling the lists also selects rows, the two can nest, so counts and columns may
 * change in the middle of a fill. In each column sub-entries come before patches, and the stored
 * entry count is the dividing line.
 */
#include "ui/dialogs/CBrowsePane.h"

#include "devices/DeviceMenus.h"
#include "ui/dialogs/CPickInstrument.h"

namespace
{
    // The brighter grey also draws the empty-state frame and its message.
    constexpr juce::uint32 BROWSE_FRAME_FOCUSED = 0xffeeeeee;
    constexpr juce::uint32 BROWSE_FRAME = 0xffb0b0b0;

    // The number of sub-entries below a path of a definition (kind 1: the
    // submenus of a menu, 2: the sections of a submenu, 3: the groups of a
    // section); 0 when a level of the path is not chosen.
    int CountBrowseEntries (int port, int device, int kind, const std::array<int, 4>& p)
    {
        // Each case checks every level above it, so -1 (not chosen) is never passed on as a parent
        // index.
        switch (kind)
        {
            case 0: return CountMenus (port, device);
            case 1: return p[0] >= 0 ? CountSubMenus (port, device, p[0]) : 0;
            case 2: return p[0] >= 0 && p[1] >= 0 ? CountSections (port, device, p[0], p[1]) : 0;
            case 3: return p[0] >= 0 && p[1] >= 0 && p[2] >= 0 ? CountGroups (port, device, p[0], p[1], p[2]) : 0;
            default: return 0;
        }
    }

    // The name of sub-entry n below a path.
    juce::String BrowseEntryName (int port, int device, int kind, const std::array<int, 4>& p, int n)
    {
        // No level is checked here: names are asked only for n below CountBrowseEntries, which is
        // 0 while a parent is not chosen.
        switch (kind)
        {
            case 0: return GetMenuName (port, device, n);
            case 1: return GetSubMenuName (port, device, p[0], n);
            case 2: return GetSectionName (port, device, p[0], p[1], n);
            case 3: return GetGroupName (port, device, p[0], p[1], p[2], n);
            default: return {};
        }
    }
}

// See the header.
CBrowsePane::CBrowsePane()
{
    // The lists start hidden; FillLists shows those that have a column.
    for (size_t i = 0; i < m_lists.size(); ++i)
    {
        auto& list = m_lists[i];
        list.m_column = static_cast<int> (i);
        list.setLookAndFeel (&m_scrollBarLF);
        addChildComponent (list);
    }
}

// The lists let go of the look before it goes.
CBrowsePane::~CBrowsePane()
{
    for (auto& list : m_lists)
        list.setLookAndFeel (nullptr);
}

// See the header. The patch rows at a level are counted only when the
// level's parent is chosen (the top level always).
int CBrowsePane::AddLevelColumn (int kind, int& selection, const std::array<int, 4>& path)
{
    const CPickInstrument& picker = *gPickInstrument;
    const int port = picker.m_port, device = picker.m_deviceIndex;
    const int entries = port < 0 ? 0 : CountBrowseEntries (port, device, kind, path);
    // The reference points into the picker, so clearing it here is already seen when the caller
    // puts together the path of the next level.
    if (entries == 0)
        selection = -1;
    // With an unchosen parent the path equals that of the level above, for example menu 1 without
    // a submenu gives { 1, -1, -1, -1 } for both kind 1 and kind 2, and the same patches would be
    // listed twice.
    const bool parentChosen = kind == 0 || path[static_cast<size_t> (kind - 1)] >= 0;
    const int patches = port < 0 || ! parentChosen ? 0 : CountPatchesAt (port, device, path[0], path[1], path[2], path[3]);
    if (entries == 0 && patches == 0)
        return 0;

    // The next free column is filled in place but counts only once m_columnCount is raised at the
    // end.
    TBrowseColumn& column = m_columns[static_cast<size_t> (m_columnCount)];
    column.kind = kind;
    column.rows.clear();
    column.rows.reserve (static_cast<size_t> (entries + patches));
    for (int n = 0; n < entries; ++n)
    {
        TBrowseRow row;
        // Levels above this one come from the path and deeper ones are -1: kind 2 under { 1, 0,
        // -1, -1 } gives entry 3 the levels { 1, 0, 3, -1 }.
        for (size_t level = 0; level < 4; ++level)
            row.levels[level] = static_cast<int> (level) < kind ? path[level] : -1;
        row.levels[kind] = n;
        row.text = BrowseEntryName (port, device, kind, path, n);
        column.rows.push_back (row);
    }
    // Entries come first, so the level's selection is also its row number; a matching patch below
    // overrides it.
    column.selectedRow = selection;
    for (int n = 0; n < patches; ++n)
    {
        TBrowseRow row;
        for (size_t level = 0; level < 4; ++level)
            row.levels[level] = path[level];
        row.patch = GetPatchIndexAt (port, device, path[0], path[1], path[2], path[3], n);
        row.text = GetPatchNameAt (port, device, path[0], path[1], path[2], path[3], n);
        // Patch rows follow the entries: with 3 entries, the second patch (n = 1) is row 4.
        if (row.patch == picker.m_patch)
            column.selectedRow = entries + n;
        column.rows.push_back (row);
    }
    ++m_columnCount;
    // Only the entries are returned, not the patches, because RowSelected uses this number to tell
    // the two kinds of row apart.
    return entries;
}

// See the header.
void CBrowsePane::BuildColumns()
{
    // Without a picker everything stays at zero and paint shows the empty message.
    m_columnCount = 0;
    m_menuCount = m_subMenuCount = m_sectionCount = m_groupCount = m_instrumentCount = 0;
    for (auto& column : m_columns)
    {
        column.rows.clear();
        column.selectedRow = -1;
    }
    if (gPickInstrument != nullptr)
    {
        CPickInstrument& picker = *gPickInstrument;
        // The order matters: each call may clear its level in the picker, and the next path is
        // read from the picker after that.
        m_menuCount = AddLevelColumn (0, picker.m_menu, { -1, -1, -1, -1 });
        m_subMenuCount = AddLevelColumn (1, picker.m_subMenu, { picker.m_menu, -1, -1, -1 });
        m_sectionCount = AddLevelColumn (2, picker.m_section, { picker.m_menu, picker.m_subMenu, -1, -1 });
        m_groupCount = AddLevelColumn (3, picker.m_group, { picker.m_menu, picker.m_subMenu, picker.m_section, -1 });
        if (picker.m_group >= 0 && picker.m_port >= 0)
        {
            // The last column lists the group's patches; it selects the
            // picker's patch when the group holds it, nothing otherwise.
            const int port = picker.m_port, device = picker.m_deviceIndex;
            const int m = picker.m_menu, s = picker.m_subMenu, c = picker.m_section, gr = picker.m_group;
            const int count = CountPatchesAt (port, device, m, s, c, gr);
            // At most four columns come before this one, so the index stays within MAX_COLUMNS.
            // Its rows were emptied above.
            TBrowseColumn& column = m_columns[static_cast<size_t> (m_columnCount)];
            column.kind = 4;
            column.selectedRow = -1;
            for (int n = 0; n < count; ++n)
            {
                TBrowseRow row { GetPatchIndexAt (port, device, m, s, c, gr, n), { m, s, c, gr },
                                 GetPatchNameAt (port, device, m, s, c, gr, n) };
                if (row.patch == picker.m_patch)
                    column.selectedRow = n;
                column.rows.push_back (row);
            }
            m_instrumentCount = count;
            // An empty group leaves the column uncounted, so its list is hidden.
            if (count > 0)
                ++m_columnCount;
        }
    }
    FillLists();
}

// Rows and tags replaced, the column's row selected. Selecting a row here
// reaches RowSelected unless a selection is already being applied.
void CBrowsePane::FillLists()
{
    for (int i = 0; i < MAX_COLUMNS; ++i)
    {
        CPanelListBox& list = m_lists[static_cast<size_t> (i)];
        if (i >= m_columnCount)
        {
            list.setVisible (false);
            continue;
        }
        // The list is inset by 4 so that the frame drawn by paint stays visible around it.
        list.setBounds (ColumnRect (i).reduced (4));
        list.setVisible (true);
        // The old selection goes quietly, so that trimming the rows does
        // not report a stale row as chosen.
        const bool wasSelecting = gBrowseSelecting;
        // The earlier value is put back rather than false, so a fill that runs inside a selection
        // does not end the outer guard.
        gBrowseSelecting = true;
        list.deselectAllRows();
        gBrowseSelecting = wasSelecting;
        list.Clear();
        list.m_tags.clear();
        for (const auto& row : m_columns[static_cast<size_t> (i)].rows)
        {
            list.m_rows.add (row.text);
            list.m_tags.push_back (row.patch);
        }
        list.updateContent();
        list.m_column = i;
        // A rebuild of an earlier list may have changed this column.
        if (i >= m_columnCount)
            continue;
        // Read afresh from m_columns, as a nested rebuild may have replaced the contents since the
        // loop began.
        const int selected = m_columns[static_cast<size_t> (i)].selectedRow;
        if (selected >= 0 && selected < list.getNumRows())
        {
            list.selectRow (selected, false, true);
            list.scrollToEnsureRowIsOnscreen (selected);
        }
        else
            list.deselectAllRows();
    }
    repaint();
}

// See the header.
void CBrowsePane::RowSelected (int columnIndex, int row)
{
    if (gPickInstrument == nullptr || columnIndex < 0 || columnIndex >= m_columnCount)
        return;
    CPickInstrument& picker = *gPickInstrument;
    const TBrowseColumn& column = m_columns[static_cast<size_t> (columnIndex)];
    // A row out of range, such as -1 for no selection, leaves the picker as it is.
    if (row < 0 || row >= column.RowCount())
    {
        repaint();
        return;
    }
    const TBrowseRow chosen = column.rows[static_cast<size_t> (row)];
    bool subEntry = false;
    // Indexed by column kind, so one piece of code serves all four levels.
    int* levels[4] = { &picker.m_menu, &picker.m_subMenu, &picker.m_section, &picker.m_group };
    switch (column.kind)
    {
        case 0:
        case 1:
        case 2:
        case 3:
        {
            const int entries = column.kind == 0 ? m_menuCount
                              : column.kind == 1 ? m_subMenuCount
                              : column.kind == 2 ? m_sectionCount
                                                 : m_groupCount;
            if (row < entries)
            {
                subEntry = true;
                *levels[column.kind] = row;
                // Deeper levels fall to their first entry; the checks after the switch clear those
                // that do not exist. Choosing menu 2 gives 2, 0, 0, 0, and if it has no submenus
                // ends as 2, -1, -1, -1.
                for (int deeper = column.kind + 1; deeper < 4; ++deeper)
                    *levels[deeper] = 0;
            }
            else
            {
                // The patch sits directly at this level, so no sub-entry of the level stays chosen
                // beside it.
                picker.m_patch = chosen.patch;
                // A top-level patch leaves the menu chosen as it was.
                if (column.kind > 0)
                    *levels[column.kind] = -1;
            }
            break;
        }
        case 4:
            if (row < m_instrumentCount)
                picker.m_patch = GetPatchIndexAt (picker.m_port, picker.m_deviceIndex, picker.m_menu, picker.m_subMenu,
                                                  picker.m_section, picker.m_group, row);
            break;
        default:
            break;
    }

    // The levels are checked from the top: a level with nothing under its
    // parent is not chosen.
    const int port = picker.m_port, device = picker.m_deviceIndex;
    // Each test looks at the level above first, so one cleared level clears all below it without
    // counting under -1.
    if (port < 0 || CountMenus (port, device) == 0)
        picker.m_menu = -1;
    if (picker.m_menu < 0 || CountSubMenus (port, device, picker.m_menu) == 0)
        picker.m_subMenu = -1;
    if (picker.m_subMenu < 0 || CountSections (port, device, picker.m_menu, picker.m_subMenu) == 0)
        picker.m_section = -1;
    if (picker.m_section < 0 || CountGroups (port, device, picker.m_menu, picker.m_subMenu, picker.m_section) == 0)
        picker.m_group = -1;

    // Only a sub-entry changes what the deeper columns hold; column refers to rows that the
    // rebuild clears, so it must not be used after this.
    if (subEntry)
        BuildColumns();
    repaint();
}

// See the header.
juce::Rectangle<int> CBrowsePane::ColumnRect (int column) const
{
    const int innerWidth = std::max (0, getWidth() - 6);
    const int innerHeight = std::max (0, getHeight() - 6);
    // Whole-pixel division leaves any remainder at the right: a width of 506 with 5 columns gives
    // shares of 100, so column 2 starts at 203 and is 99 wide.
    const int width = m_columnCount > 0 ? innerWidth / m_columnCount : innerWidth;
    return { 3 + column * width, 3, width - 1, innerHeight };
}

// See the header.
void CBrowsePane::paint (juce::Graphics& g)
{
    if (m_columnCount == 0)
    {
        const auto area = getLocalBounds().toFloat().reduced (50.0f).reduced (0.5f);
        g.setColour (juce::Colour (BROWSE_FRAME_FOCUSED));
        g.drawRoundedRectangle (area, 5.0f, 2.0f);
        g.drawText (EmptyMessage(), area, juce::Justification::centred, true);
        return;
    }
    for (int i = 0; i < m_columnCount; ++i)
    {
        // Passing true also counts focus held by a child of the list.
        const bool focused = m_lists[static_cast<size_t> (i)].hasKeyboardFocus (true);
        g.setColour (juce::Colour (focused ? BROWSE_FRAME_FOCUSED : BROWSE_FRAME));
        g.drawRoundedRectangle (ColumnRect (i).toFloat().reduced (0.5f), 5.0f, 2.0f);
    }
}
