#include "ui/palettes/ToolMenus.h"

#include "notation/TToolState.h"
#include "notation/ToolOptions.h"
#include "ui/palettes/CGraceNotePane.h"

TToolMenuLinks gToolMenuLinks;

namespace
{
    // The pedal cell's styles, in style order.
    const char* const PEDAL_STYLE_NAMES[] = { "Pedal", "Sostenuto", "Una Corda" };
    constexpr int NUM_PEDAL_STYLES = static_cast<int> (std::size (PEDAL_STYLE_NAMES));
}

// The test's answer, else the modal menu where the mouse is.
int RunToolMenu (const juce::PopupMenu& menu)
{
    if (gToolMenuLinks.showMenu)
        return gToolMenuLinks.showMenu (menu);
#if JUCE_MODAL_LOOPS_PERMITTED
    return juce::PopupMenu (menu).showMenu (juce::PopupMenu::Options().withMousePosition());
#else
    return 0;
#endif
}

// The test's answer, else the modal menu at the point.
int RunToolMenuAt (const juce::PopupMenu& menu, juce::Point<int> screenPoint)
{
    if (gToolMenuLinks.showMenu)
        return gToolMenuLinks.showMenu (menu);
#if JUCE_MODAL_LOOPS_PERMITTED
    return juce::PopupMenu (menu).showMenu (
        juce::PopupMenu::Options().withTargetScreenArea ({ screenPoint.x, screenPoint.y, 1, 1 }));
#else
    juce::ignoreUnused (screenPoint);
    return 0;
#endif
}

// The items copied into a new menu with a break after every full column.
void BreakIntoColumns (juce::PopupMenu& menu, int maxColumns)
{
    const int count = menu.getNumItems();
    if (maxColumns < 2 || count <= 1)
        return;
    const int perColumn = (count + maxColumns - 1) / maxColumns;
    juce::PopupMenu broken;
    int placed = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        juce::PopupMenu::Item item = it.getItem();
        const bool counted = ! item.isSeparator;
        if (counted)
            ++placed;
        if (counted && placed % perColumn == 0 && placed < count)
            item.shouldBreakAfter = true;
        broken.addItem (std::move (item));
    }
    menu = std::move (broken);
}

// Item id = style + 1.
juce::PopupMenu MakePedalStyleMenu()
{
    juce::PopupMenu menu;
    for (int style = 0; style < NUM_PEDAL_STYLES; ++style)
        menu.addItem (style + 1, TRANS (PEDAL_STYLE_NAMES[style]), true, style == gToolState.m_pedalStyle);
    return menu;
}

// Only an id of the menu is stored: 0 (dismissed) keeps the style.
bool ChoosePedalStyle()
{
    const int chosen = RunToolMenu (MakePedalStyleMenu());
    if (chosen < 1 || chosen > NUM_PEDAL_STYLES)
        return false;
    gToolState.m_pedalStyle = chosen - 1;
    return true;
}

// Item id = the count.
juce::PopupMenu MakeGraceCountMenu()
{
    juce::PopupMenu menu;
    for (int count = 1; count <= CGraceNotePane::MAX_COUNT; ++count)
        menu.addCustomItem (count, std::make_unique<CGraceNotePane> (count, count == gGraceCount), nullptr, TRANS ("Grace Notes"));
    return menu;
}

// Only an id of the menu is stored: 0 (dismissed) keeps the count.
bool ChooseGraceCount()
{
    const int chosen = RunToolMenu (MakeGraceCountMenu());
    if (chosen < 1 || chosen > CGraceNotePane::MAX_COUNT)
        return false;
    gGraceCount = chosen;
    return true;
}

// No answer installed.
void ResetToolMenuLinks()
{
    gToolMenuLinks = {};
}
