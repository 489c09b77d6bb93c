/*
 * Holds the shared drag-task maker pointer, null until installed.
 */
#include "model/items/DragTaskLinks.h"

TDragTaskLinks gDragTaskLinks;

// No maker.
void ResetDragTaskLinks()
{
    // The member's default initialiser supplies the null.
    gDragTaskLinks = TDragTaskLinks {};
}
