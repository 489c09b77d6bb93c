#pragma once

// "Insert Symbol" (13614): a free symbol at the press. From the Graphics
// palette it is the symbol chooser's current symbol; from the Bar Lines
// palette a dotted barline (item 4), a measure repeat (item 5, mid-bar) or
// a double measure repeat (item 6, at the barline, its rests and the next
// measure's rests gone). A double measure repeat needs a measure after
// its own: in the score's last measure nothing is inserted and nothing
// filed.

#include "tasks/core/CDragTask.h"

class CSymbolTool : public CDragTask
{
public:
    static constexpr int TOOL_COMMAND = 13614;
    // The palettes and their items.
    static constexpr int GRAPHICS_PALETTE = 9;
    static constexpr int BAR_LINES_PALETTE = 11;
    static constexpr int DOTTED_BARLINE_ITEM = 4;
    static constexpr int MEASURE_REPEAT_ITEM = 5;
    static constexpr int DOUBLE_REPEAT_ITEM = 6;
    static constexpr std::uint16_t MEASURE_REPEAT_GLYPH = 0xE500;
    static constexpr std::uint16_t DOUBLE_REPEAT_GLYPH = 0xE501;
    static constexpr int DOUBLE_REPEAT_H_OFFSET = 100;

    // Begins on gScore at its current position and makes the symbol.
    CSymbolTool();

    // Filed when a symbol was made.
    void OnMouseUp (TDragInfo& drag) override;

private:
    // The symbol of the palette, or none.
    void MakeSymbol();
    // Marks deleted the rests of a track-bar.
    static void DeleteRests (CTrkBar& trkBar);
};
