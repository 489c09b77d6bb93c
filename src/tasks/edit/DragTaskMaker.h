#pragma once

// Makes the drag task an item asks for (its CreateDragTask operation) and
// installs that maker for the items.

#include "model/items/DragTaskLinks.h"

// A new task of the kind; the caller begins it and owns it.
CDragTask* MakeItemDragTask (TDragTaskKind kind);

// gDragTaskLinks.create becomes MakeItemDragTask; part of the program's links.
void InstallDragTaskMaker();
