#pragma once

// "Insert Graphic Item": a rectangle, rounded rectangle, oval, line, curve
// or wedge of the Graphics palette at the press, in the palette's style;
// the pointer is put on the shape's far corner so that the drag sizes it.
// Released with Ctrl the shape keeps its size when the measures move.

#include "tasks/core/CEditTool.h"

class CGraphicTool : public CEditTool
{
public:
    static constexpr int FIRST_TYPE = 65;
    static constexpr int ROUND_RECT_RADIUS = 12;
    // The curve's two control points: along the span (1/1024) and up.
    static constexpr int CURVE_X0 = 256;
    static constexpr int CURVE_X1 = 768;
    static constexpr int CURVE_Y = -300;
    // The shape's far end from the press, score units.
    static constexpr int END_H_OFFSET = 25;

    // Begins on gScore at its current position and makes the shape of the
    // palette's item code (0 rectangle ... 5 wedge).
    CGraphicTool();

    // Stretchable with the measures unless Ctrl is held at the release.
    void OnMouseUp (TDragInfo& drag) override;

protected:
    void MakeItem() override;
};
