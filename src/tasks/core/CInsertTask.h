#pragma once

// An insertion tool that acts on the notes its rectangle selects, or, for a
// click, on the pressed point: ties, glissandi, tuplets, note heads,
// parentheses, braces and brackets (the command given by the creator).
// After a rectangle the page view runs the command on the selection. A
// click with a brace or bracket on an empty selection inserts the group at
// the pressed place; it is filed only when the group found room.

#include "tasks/core/CDragSelect.h"

struct CBarItem;

class CInsertTask : public CDragSelect
{
public:
    static constexpr int PARENTHESES_COMMAND = 13573;
    static constexpr int BRACE_COMMAND = 13574;
    static constexpr int BRACKET_COMMAND = 13575;
    // The group's defaults: glyph size (points), end slot, and the
    // bracket's offset to the left of its slot (score units).
    static constexpr int GROUP_SIZE = 24;
    static constexpr int GROUP_END_SLOT = 256;
    static constexpr int BRACKET_H_OFFSET = -100;

    // Begins "Insert" on gScore with the pressed item and the command.
    CInsertTask (int command, CScoreItem* item);
    // Selects by the rectangle; a click may insert a brace or bracket.
    void OnMouseUp (TDragInfo& drag) override;

    // The group a click inserted, or null.
    CBarItem* GetInserted() const { return m_pInserted; }

private:
    // Inserts a brace or bracket at the pressed place; null without room.
    CBarItem* AddGroupAtPress (bool bracket);

    CBarItem* m_pInserted = nullptr;
};
