#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// One row of an instrument browser column: a menu row (patch -1) that
// stands for a level of the definition's menu tree, or a patch row.
struct TBrowseRow
{
    std::int32_t patch = -1;                     // patch-list index, -1 for a menu row
    std::int32_t levels[4] = { -1, -1, -1, -1 }; // menu, submenu, section, group; -1 where absent
    juce::String text;
};

// One column of the instrument browser: its kind (0 the top level, 1 a
// menu's contents, 2 a submenu's, 3 a section's, 4 a group's), its rows
// (sub-entries first, then the patches at that level; as many as the
// definition lists) and the selected row (-1 none).
struct TBrowseColumn
{
    std::int32_t kind = 0;
    std::int32_t selectedRow = -1;
    std::vector<TBrowseRow> rows;

    int RowCount() const { return static_cast<int> (rows.size()); }
};
