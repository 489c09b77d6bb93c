/*
 * Turns a click on one of four tool-box cells into a menu, and the picked item into a stored line
 * setting plus an edit of the selected items. ChooseLineOption builds the menu with the current
 * value ticked, runs it and passes the result on to SetLineOption. Everything in between works on
 * a zero-based choice, which serves as menu position, as offset from the option's first command
 * and, except for thickness, as the stored value itself. The name lists, the choice counts and the
 * command ranges therefore have to agree.
 */
#include "ui/palettes/LineOptions.h"

#include "commands/CommandRouter.h"
#include "commands/TOpenScoreList.h"
#include "model/score/CScore.h"
#include "notation/ToolOptions.h"
#include "tasks/core/CSelect.h"
#include "ui/palettes/ToolMenus.h"

namespace
{
    // These numbers must stay within FIRST_LINE_OPTION_CELL to LAST_LINE_OPTION_CELL, since
    // IsLineOptionCell tests that range while the switches below test the single cells.
    constexpr int LINE_STYLE_CELL = 7;
    constexpr int LINE_THICKNESS_CELL = 8;
    constexpr int LINE_OPAQUE_CELL = 9;
    constexpr int LINE_ARROWS_CELL = 10;

    // The first command of each option; choice c sends first + c.
    constexpr int LINE_STYLE_COMMAND = 0x3517;
    // Twelve choices fill 0x351A to 0x3525, right up to the opaque commands, so a further
    // thickness would send 0x3526.
    constexpr int LINE_THICKNESS_COMMAND = 0x351A;
    constexpr int LINE_OPAQUE_COMMAND = 0x3526;
    constexpr int LINE_ARROWS_COMMAND = 0x3528;

    // The thickness menu: "None", three fractions of a point, then whole points.
    constexpr int THICKNESS_FRACTIONS = 3;
    // CountLineOptionChoices adds these counts up, while ThicknessNames writes its fractions out
    // by hand; change both together.
    constexpr int THICKNESS_POINTS = 8;
    constexpr int SIXTEENTHS_PER_POINT = 16;
    constexpr int SIXTEENTHS_PER_QUARTER_POINT = 4;

    // The order in these lists is fixed by meaning: an entry's index is stored in the option's
    // global and added to its first command.
    const char* const LINE_STYLE_NAMES[] = { "Solid", "Dashed", "Dotted" };
    const char* const LINE_OPAQUE_NAMES[] = { "Transparent", "Opaque" };
    const char* const LINE_ARROWS_NAMES[] = { "Plain line", "Arrow at start", "Arrow at end", "Arrow at Both Ends" };

    // The texts of the thickness menu's items.
    juce::StringArray ThicknessNames()
    {
        juce::StringArray names { TRANS ("None") };
        for (const char* fraction : { ".25 ", ".50 ", ".75 " })
            names.add (juce::String (fraction) + TRANS ("point"));
        for (int points = 1; points <= THICKNESS_POINTS; ++points)
            names.add (juce::String (points) + " " + TRANS ("points"));
        return names;
    }

    // The texts of a cell's menu items, in choice order.
    juce::StringArray ChoiceNames (int cell)
    {
        juce::StringArray names;
        switch (cell)
        {
            case LINE_STYLE_CELL: for (const char* name : LINE_STYLE_NAMES) names.add (TRANS (name)); break;
            case LINE_THICKNESS_CELL: names = ThicknessNames(); break;
            case LINE_OPAQUE_CELL: for (const char* name : LINE_OPAQUE_NAMES) names.add (TRANS (name)); break;
            case LINE_ARROWS_CELL: for (const char* name : LINE_ARROWS_NAMES) names.add (TRANS (name)); break;
            default: break;
        }
        return names;
    }
}

// Cells 7-10.
bool IsLineOptionCell (int cell)
{
    return cell >= FIRST_LINE_OPTION_CELL && cell <= LAST_LINE_OPTION_CELL;
}

// The size of each menu.
int CountLineOptionChoices (int cell)
{
    switch (cell)
    {
        case LINE_STYLE_CELL: return static_cast<int> (std::size (LINE_STYLE_NAMES));
        case LINE_THICKNESS_CELL: return 1 + THICKNESS_FRACTIONS + THICKNESS_POINTS;
        case LINE_OPAQUE_CELL: return static_cast<int> (std::size (LINE_OPAQUE_NAMES));
        case LINE_ARROWS_CELL: return static_cast<int> (std::size (LINE_ARROWS_NAMES));
        default: return 0;
    }
}

// Quarter points up to choice 3, whole points after.
int LineThicknessOfChoice (int choice)
{
    // Choice 3 gives 3 * 4 = 12, choice 4 gives (4 - 3) * 16 = 16.
    return choice > THICKNESS_FRACTIONS ? (choice - THICKNESS_FRACTIONS) * SIXTEENTHS_PER_POINT
                                        : choice * SIXTEENTHS_PER_QUARTER_POINT;
}

// The inverse of LineThicknessOfChoice on its steps.
int LineThicknessChoice (int thickness)
{
    // The division drops remainders: 20 gives 20 / 16 + 3 = 4, the choice for 16.
    const int choice = thickness >= SIXTEENTHS_PER_POINT ? thickness / SIXTEENTHS_PER_POINT + THICKNESS_FRACTIONS
                                                         : thickness / SIXTEENTHS_PER_QUARTER_POINT;
    // Converting back rejects values between steps, such as 20. The range test is needed as well:
    // 144 gives choice 12, which converts back to 144 but is past the last item, 11.
    const bool onStep = choice >= 0 && choice < CountLineOptionChoices (LINE_THICKNESS_CELL)
                        && LineThicknessOfChoice (choice) == thickness;
    return onStep ? choice : -1;
}

// The option global of the cell, as a choice.
int CurrentLineOptionChoice (int cell)
{
    switch (cell)
    {
        case LINE_STYLE_CELL: return gLineStyle;
        case LINE_THICKNESS_CELL: return LineThicknessChoice (gLineThickness);
        case LINE_OPAQUE_CELL: return gLineOpaque;
        case LINE_ARROWS_CELL: return gLineArrows;
        default: return -1;
    }
}

// Item id = choice + 1.
juce::PopupMenu MakeLineOptionMenu (int cell)
{
    juce::PopupMenu menu;
    const juce::StringArray names = ChoiceNames (cell);
    // With -1 here no item matches, so the menu opens without a tick.
    const int current = CurrentLineOptionChoice (cell);
    for (int choice = 0; choice < names.size(); ++choice)
        menu.addItem (choice + 1, names[choice], true, choice == current);
    return menu;
}

// A dismissed menu (0) changes nothing.
bool ChooseLineOption (int cell)
{
    if (! IsLineOptionCell (cell))
        return false;
    const int chosen = RunToolMenu (MakeLineOptionMenu (cell));
    // An id above the menu's must stop here, because SetLineOption would ignore it silently and
    // true would still be returned.
    if (chosen < 1 || chosen > CountLineOptionChoices (cell))
        return false;
    SetLineOption (cell, chosen - 1);
    return true;
}

// The global first, then the command for the selection.
void SetLineOption (int cell, int choice)
{
    // The count is 0 for a cell without options, so this also turns away every choice for such a
    // cell.
    if (choice < 0 || choice >= CountLineOptionChoices (cell))
        return;

    int command = 0;
    switch (cell)
    {
        case LINE_STYLE_CELL: gLineStyle = choice; command = LINE_STYLE_COMMAND; break;
        // The global takes sixteenths of a point but the command takes the choice: choice 5 stores
        // 32 and sends 0x351F.
        case LINE_THICKNESS_CELL: gLineThickness = LineThicknessOfChoice (choice); command = LINE_THICKNESS_COMMAND; break;
        case LINE_OPAQUE_CELL: gLineOpaque = choice; command = LINE_OPAQUE_COMMAND; break;
        case LINE_ARROWS_CELL: gLineArrows = choice; command = LINE_ARROWS_COMMAND; break;
        default: return;
    }
    // Without a selection the new setting is still kept in the global; only the command is left
    // out.
    if (CSelect::CurrentScoreHasSelection())
        DoCommand (gOpenScores, command + choice, -1);
}
