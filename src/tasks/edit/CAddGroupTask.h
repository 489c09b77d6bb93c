#pragma once

// "Add Parentheses" (13573), "Add Brace" (13574) and "Add Bracket" (13575)
// over the selected notes of each voice: a group item centred on the
// collected positions, sized by their spread. Parentheses on one note
// toggle the parentheses of its selected heads instead (Ctrl adds the item
// all the same); a bracket over several notes becomes the bracket with
// hooks spanning them. Any other command value gives parentheses.

#include "tasks/edit/CAddSlurTask.h"

class CAddGroupTask : public CAddSlurTask
{
public:
    static constexpr int PARENTHESES_COMMAND = 13573;
    static constexpr int BRACE_COMMAND = 13574;
    static constexpr int BRACKET_COMMAND = 13575;

    // A group of the command's kind; the name follows the kind.
    void InitItem() override;
    // Middle, size and offsets; one note or a spanning bracket apart.
    void SetShape() override;
};
