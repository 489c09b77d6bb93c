// The command table: the registered ids, their categories and default keys,
// and the key texts the table is written in.

#include "app/CommandInfo.h"
#include "app/CommandTable.h"
#include "platform/CKeyLayer.h"
#include "support/MenuBarNames.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    const juce::StringArray& kMenuNames = MenuBarNames();
}

// 402 ids, none twice, in registration order (the blocks interleave where
// the menus list their items); 0x200A is the fourth Append Score entry,
// which four open scores need when the first is shown.
TEST (CommandTableTest, RegistersFourHundredAndTwoIdsInOrder)
{
    const auto rows = GetCommandRows();
    ASSERT_EQ (rows.size(), 402u);

    std::set<int> ids;
    for (const auto& row : rows)
        EXPECT_TRUE (ids.insert (row.id).second) << std::hex << row.id;

    const int start[] = { 0x2000, 0x2001, 0x2100, 0x2101, 0x2002, 0x2003, 0x2004, 0x2005, 0x2010 };
    for (size_t i = 0; i < std::size (start); ++i)
        EXPECT_EQ (rows[i].id, start[i]);

    // Pairs that must come in this order, far from id order.
    const std::pair<int, int> before[] = { { 0x2171, 0x2170 }, { 0x2412, 0x2411 }, { 0x2941, 0x0BA4 },
                                           { 0x0BA4, 0x3000 }, { 0x5312, 0x3200 }, { 0x370B, 0x370A } };
    auto indexOf = [&rows] (int id) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == id)
                return static_cast<int> (i);
        return -1;
    };

    for (const auto& [first, second] : before)
        EXPECT_EQ (indexOf (first) + 1, indexOf (second)) << std::hex << first;

    EXPECT_EQ (rows.back().id, 0x3601);
    EXPECT_EQ (FindCommandRow (0x2305), nullptr);
}

// Each id's category is its menu's name or its block's own; a short menu
// list leaves the menu blocks without a category.
TEST (CommandTableTest, CategoriesFollowTheBlocks)
{
    struct TCase
    {
        int id;
        const char* category;
    };

    const TCase cases[] = {
        { 0x2000, "File" }, { 0x2193, "Edit" }, { 0x2231, "Score" }, { 0x2329, "Tracks" },
        { 0x2434, "Measures" }, { 0x25F0, "Notes" }, { 0x2680, "Options" }, { 0x2718, "View" },
        { 0x2803, "Audio/MIDI" }, { 0x292B, "Windows" }, { 0x2941, "Help" }, { 0x0BA4, "Help" },
        { 0x3085, "Transport" }, { 0x3281, "Tool Panels" }, { 0x370A, "Navigation" },
        { 0x50CF, "Note Palette" }, { 0x5312, "Articulation Palette" }, { 0x3601, "Metakeys" },
        { 0x6000, "" }, { 0x2FFF, "" },
    };

    for (const auto& entry : cases)
        EXPECT_EQ (GetCommandCategory (entry.id, kMenuNames), entry.category) << std::hex << entry.id;

    EXPECT_EQ (GetCommandCategory (0x2941, juce::StringArray { "File", "Edit" }), "");
    EXPECT_EQ (GetCommandCategory (0x2100, juce::StringArray { "File", "Edit" }), "Edit");

    for (const auto& row : GetCommandRows())
        EXPECT_TRUE (GetCommandCategory (row.id, kMenuNames).isNotEmpty()) << std::hex << row.id;
}

// 155 commands have default keys, 17 of them two, and no key press is the
// default of two commands.
TEST (CommandTableTest, DefaultKeysAreUnique)
{
    int withKeys = 0;
    int withTwo = 0;
    juce::Array<juce::KeyPress> all;

    for (const auto& row : GetCommandRows())
    {
        const auto presses = GetDefaultKeyPresses (row.id);
        withKeys += presses.isEmpty() ? 0 : 1;
        withTwo += presses.size() == 2 ? 1 : 0;

        for (const auto& press : presses)
        {
            ASSERT_TRUE (press.isValid()) << std::hex << row.id << " " << row.keys;
            EXPECT_FALSE (all.contains (press)) << std::hex << row.id << " " << row.keys;
            all.add (press);
        }
    }

    EXPECT_EQ (withKeys, 155);
    EXPECT_EQ (withTwo, 17);
}

// The key texts of the table, read into key presses; a letter, written
// small or capital, becomes its capital as the key mappings hold it.
TEST (CommandTableTest, KeyTextsReadAsKeyPresses)
{
    using M = juce::ModifierKeys;

    struct TCase
    {
        const char* text;
        int code;
        int modifiers;
    };

    const TCase cases[] = {
        { "Ctrl+n", 'N', M::ctrlModifier },
        { "Ctrl+Shift+z", 'Z', M::ctrlModifier | M::shiftModifier },
        { "i", 'I', 0 },
        { "Shift+Alt+/", '/', M::shiftModifier | M::altModifier },
        { "Alt+-", '-', M::altModifier },
        { "Ctrl+Shift+^", '^', M::ctrlModifier | M::shiftModifier },
        { ";", ';', 0 },
        { "T", 'T', 0 },
        { "Ctrl+Backslash", '\\', M::ctrlModifier },
        { "Ctrl+Return", juce::KeyPress::returnKey, M::ctrlModifier },
        { "Space", juce::KeyPress::spaceKey, 0 },
        { "F10", juce::KeyPress::F10Key, 0 },
        { "PageUp", juce::KeyPress::pageUpKey, 0 },
        { "Alt+Left", juce::KeyPress::leftKey, M::altModifier },
        { "KeypadEnter", CKeyLayer::KEYPAD_ENTER, 0 },
        { "Numpad7", CKeyLayer::NUMPAD_0 + 7, 0 },
        { "Shift+Alt+Numpad2", CKeyLayer::NUMPAD_0 + 2, M::shiftModifier | M::altModifier },
        { "NumpadPoint", CKeyLayer::NUMPAD_POINT, 0 },
    };

    for (const auto& entry : cases)
    {
        const auto press = ParseKeyText (entry.text);
        EXPECT_EQ (press.getKeyCode(), entry.code) << entry.text;
        EXPECT_EQ (press.getModifiers().getRawFlags(), entry.modifiers) << entry.text;
    }

    for (const char* bad : { "", "Ctrl+", "Shift+Tab", "F13", "Numpad" })
        EXPECT_FALSE (ParseKeyText (bad).isValid()) << bad;
}

// The Record key is the keypad Enter, the 100 % zoom item has F10, and
// "Move to Next Page" answers Page Down and "Move to Previous Page" Page Up.
TEST (CommandTableTest, SpecialKeysSitOnTheirCommands)
{
    EXPECT_EQ (GetDefaultKeyPresses (0x3004)[0].getKeyCode(), CKeyLayer::KEYPAD_ENTER);
    EXPECT_EQ (GetDefaultKeyPresses (0x2726)[0].getKeyCode(), juce::KeyPress::F10Key);
    EXPECT_TRUE (GetDefaultKeyPresses (0x2725).isEmpty());
    EXPECT_EQ (GetDefaultKeyPresses (0x3708)[0].getKeyCode(), juce::KeyPress::pageDownKey);
    EXPECT_EQ (GetDefaultKeyPresses (0x3709)[0].getKeyCode(), juce::KeyPress::pageUpKey);

    const auto quarter = GetDefaultKeyPresses (0x5003);
    ASSERT_EQ (quarter.size(), 2);
    EXPECT_EQ (quarter[0].getKeyCode(), CKeyLayer::NUMPAD_0 + 4);
    EXPECT_EQ (quarter[1].getKeyCode(), '4');
}

// An id between blocks, or one the table does not register, is described
// by nothing; a registered one of an undescribed block gets its row.
TEST (CommandTableTest, UnknownIdsStayEmpty)
{
    const TCommandContext context;

    for (const int id : { 0x2070, 0x2305, 0x5600 })
    {
        juce::ApplicationCommandInfo info (id);
        DescribeCommand (id, context, kMenuNames, info);
        EXPECT_TRUE (info.shortName.isEmpty()) << std::hex << id;
        EXPECT_TRUE (info.categoryName.isEmpty()) << std::hex << id;
        EXPECT_TRUE (info.defaultKeypresses.isEmpty()) << std::hex << id;
        EXPECT_EQ (info.flags, 0) << std::hex << id;
    }

    juce::ApplicationCommandInfo info (0x2726);
    DescribeCommand (0x2726, context, kMenuNames, info);
    EXPECT_EQ (info.shortName, "View 100%");
    EXPECT_EQ (info.categoryName, "View");
    EXPECT_EQ (info.defaultKeypresses.size(), 1);
}
