#pragma once

// One step of a mouse drag as the drag task hands it to an item's MoveTo
// (and the press to its BeginDrag).
struct TDragStep
{
    bool first = false;        // the drag's first step
    bool horizontal = false;   // the drag's first movement was mainly horizontal
    int dH = 0;                // movement since the last step, horizontal offset units
    int dV = 0;                // vertical offset units
    int dx = 0;                // screen pixels
    int dy = 0;
    int dS = 0;                // slots
    int pressX = 0;            // the press point, view units
    int pressY = 0;
    int staffPos = 0;          // the pointer's staff position (half spaces, upward positive)
};
